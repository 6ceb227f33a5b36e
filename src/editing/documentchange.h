// One edit of the document, from the undo snapshot before it to what follows it: the device
// buffers refreshed, the selection overlay rebuilt, the counts on the labels, and the saved and
// compiled flags. Commands open a DocumentChange, check it, change the map, and let it close:
//
//     DocumentChange change(editor, Snapshot | Refresh | Info);
//     if (!change) return;  // compiling, or no snapshot could be written: nothing changes
//     ...
#pragma once

#include "editing/editor.h"

namespace terramold {

enum ChangeEffect : unsigned {
    Snapshot = 1u << 0,   // the undo snapshot first
    Refresh = 1u << 1,    // the vertex buffers afterwards
    Overlay = 1u << 2,    // the multi-selection overlay afterwards
    Info = 1u << 3,       // the Map Info labels afterwards, which marks the map changed
    Uncompile = 1u << 4,  // the sector table no longer matches
    Unsave = 1u << 5,     // changed without new counts
};

class DocumentChange {
  public:
    DocumentChange(Editor& editor, unsigned effects);
    ~DocumentChange();
    DocumentChange(const DocumentChange&) = delete;
    DocumentChange& operator=(const DocumentChange&) = delete;

    // False when the change must not go ahead: Compile Map is running, or the snapshot could
    // not be written.
    explicit operator bool() const { return ok_; }
    // Nothing was changed after all: no effects at the end.
    void Cancel() { ok_ = false; }
    // More effects for the end, found while changing.
    void Add(unsigned effects) { effects_ |= effects; }

  private:
    Editor& editor_;
    unsigned effects_;
    bool ok_ = true;
};

}  // namespace terramold
