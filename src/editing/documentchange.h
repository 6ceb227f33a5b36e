// SPDX-License-Identifier: GPL-3.0-or-later
// One edit of the document, from the undo snapshot before it to what follows it: the device
// buffers refreshed, the selection overlay rebuilt, the counts on the labels, and the saved and
// compiled flags. Every change of the map goes through one: the editor hands out the document
// only as const, and the one writable reference is the change's `Doc()`, so a write without a
// change does not compile. Only a DocumentChange sets the saved and compiled flags. Commands open
// a DocumentChange with a short name of what they do, check it, change the map, and let it close:
//
//     DocumentChange change(editor, "Draw polygon", Snapshot | Refresh | Info);
//     if (!change) return;  // compiling, or no snapshot could be written: nothing changes
//     change.Doc().Map.PolyCount++;
//     ...
//
// When it closes, the editor keeps its name and tells its listener (the undo history) of it.
// A change that took a step and left the map as it was takes none: no step, no change, and the
// flags as they were. The saved flag follows what the map holds: a change (or Undo, Redo) that
// brings the map back to what its file holds marks it saved again.
#pragma once

#include <string>

#include "editing/editor.h"

namespace terramold {

enum ChangeEffect : unsigned {
    Snapshot = 1u << 0,      // the undo snapshot first
    Refresh = 1u << 1,       // the vertex buffers afterwards
    Overlay = 1u << 2,       // the multi-selection overlay afterwards
    Info = 1u << 3,          // the Map Info labels afterwards, which marks the map changed
    Uncompile = 1u << 4,     // the sector table no longer matches
    Unsave = 1u << 5,        // changed without new counts
    MarkSaved = 1u << 6,     // the map is now what its file holds (open, save, new): last of all
    SameMap = 1u << 7,       // the map is as it was: its snapshot only carried it over (a new
                             // device, images read afresh), so it is no step to undo
    Continues = 1u << 8,     // with Snapshot: a change right after one of the same name adds to
                             // its step (typing in a box, a slider dragged) rather than taking one
    Begins = 1u << 9,        // with Snapshot: the step of a gesture whose changes follow (a drag, a
                             // brush stroke); EndsGesture, when the button goes up, weighs it
    Abandons = 1u << 10,     // the change takes back what the newest step began (a polygon half
                             // drawn, a drag put back): when the map is as it was before that step,
                             // the step goes and the map is compiled and saved as it was then
    EndsGesture = 1u << 11,  // the gesture's step goes when its changes left the map as it was
};

class DocumentChange {
  public:
    DocumentChange(Editor& editor, std::string name, unsigned effects);
    ~DocumentChange();
    DocumentChange(const DocumentChange&) = delete;
    DocumentChange& operator=(const DocumentChange&) = delete;

    // False when the change must not go ahead: Compile Map is running, or the snapshot could
    // not be written.
    explicit operator bool() const { return ok_; }
    // The document, to change while this change is open; only for the change's own lifetime.
    Document& Doc() { return *editor_.doc_; }
    // Nothing was changed after all: no effects at the end.
    void Cancel() { ok_ = false; }
    // More effects for the end, found while changing.
    void Add(unsigned effects) { effects_ |= effects; }
    // The name, once the change knows what it did ("Move 12 polygons").
    void Rename(std::string name) { name_ = std::move(name); }
    // Whether the sector table matches the map at the end, whatever it was before (a map read
    // back through the snapshot is compiled only if it was when the snapshot was written).
    void SetCompiled(bool compiled) { compiled_ = compiled ? 1 : 0; }
    // Whether the map holds what its file does at the end, whatever the effects say.
    void SetSaved(bool saved) { saved_ = saved ? 1 : 0; }

  private:
    void Close();
    Editor& editor_;
    std::string name_;
    unsigned effects_;
    int compiled_ = -1;  // -1: as the effects leave it
    int saved_ = -1;     // -1: as the effects leave it
    size_t step_ = 0;    // the history's length with this change's step; 0: none taken
    bool ok_ = true;
};

}  // namespace terramold
