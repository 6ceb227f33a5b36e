// SPDX-License-Identifier: GPL-3.0-or-later
// A map read into the editor, from a file or from bytes it keeps: the document, and what the
// panel, the selection and the labels show of it. Opening, Undo and Redo take their map so, and
// so does a document written out and read back to load its images afresh.
#pragma once

#include <string>

#include "editing/editor.h"

namespace terramold {

class DocumentChange;

// Reads `path` (or, when given, `bytes` named by `path`) into the document `change` holds open,
// keeping the map and the panel as they were when it cannot be read. `anyFormat` picks the reader
// by extension.
bool ReadMapInto(Editor& e, DocumentChange& change, const std::string& path, bool anyFormat,
                 const StateBytes* bytes = nullptr);
// The document becomes `state`, with every count taken afresh, as opening takes them, so that
// no label or button keeps the count of before.
bool RestoreState(Editor& e, const UndoHistory::State& state, DocumentChange& change);
// Writes the map out and reads it back, which rebuilds it from its files; the history keeps no
// step for it. False when it could not (the reason is shown).
bool RebuildDocument(Editor& e, DocumentChange& change);

// What emptying the document does to the "Map" tab: "Normal" jet fuel with its bar, the first
// weather and step sound, white background boxes. Name, grenades and medikits stay.
void ResetMapPanel(Editor& e, Document& d);
// Map Info and the spawn-point and collider buttons, from the counts.
void ShowCounts(Editor& e);
// No polygon selected, none in the multi-selection, no vertex latched.
void ClearSelections(Editor& e);

}  // namespace terramold
