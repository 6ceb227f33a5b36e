// The life of the one open document: open, save, new, empty, undo, and the question before the
// window closes. Each command refuses to act while Compile Map runs, and a file that cannot be
// read or written leaves both the open map and the file on disk as they were.
#pragma once

#include <string>

#include "editing/editor.h"

namespace terramold {

inline constexpr const char* MapOpenFilter =
    "Korvan Map File (*.PMK)|*.PMK|Polymap File (*.PMP)|*.PMP";
inline constexpr const char* MapSaveFilter =
    "Korvan Map File (*.PMK)|*.PMK|Old Polymap File (*.PMP)|*.PMP";

// Opens a map file of either format. True when it was read.
bool LoadFile(Editor& e, const std::string& path);
// Before another map replaces an unsaved one at the user's command, the user is asked, as New
// and closing ask (when the settings want the question). True when the map may be replaced.
inline constexpr const char* OpenUnsavedQuestion = "You didn't save. Open another map?";
bool ConfirmDiscardChanges(Editor& e);
// "  Load Map " and "Open": asks for a file, then LoadFile.
void ToolButton1Click(Editor& e);
// "  Save Map  ". True when a file was written.
bool ToolButton2Click(Editor& e);
// "  New Map  ".
void ToolButton3Click(Editor& e);
// Empties the document.
void CleanMap(Editor& e);
// "  Undo  ": abandons the polygon being drawn, or reads the undo snapshot back.
void ToolButton6Click(Editor& e);
// Reads the undo snapshot back into the document, with every count taken afresh. False when
// there is none or it could not be read (the reason is shown).
bool RestoreUndoSnapshot(Editor& e);
// Whether the window may close now. While Compile Map runs, a Yes asks it to stop. When it may,
// the settings and the recent files are saved.
bool FormCloseQuery(Editor& e);

// The file name without its folder and extension, as the "Name: " label shows it.
std::string MapNameOfPath(const std::string& path);

}  // namespace terramold
