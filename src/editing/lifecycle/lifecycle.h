// SPDX-License-Identifier: GPL-3.0-or-later
// The life of the one open document: open, save, new, empty, undo, and the question before the
// window closes. Each command refuses to act while Compile Map runs, and a file that cannot be
// read or written leaves both the open map and the file on disk as they were.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "editing/editor.h"

namespace terramold {

class DocumentChange;

// Opens a map file of any readable format. True when it was read. A backup opens as the map it
// is a backup of, and a recovery copy as the map it was copied from: unsaved, never in the recent
// files, and saved over the map's own file (or, where that is not known, where the user says).
bool LoadFile(Editor& e, const std::string& path);
// What a copy the editor keeps of a map opens as.
struct OwnCopy {
    std::string SaveAs;         // the map's own file; empty when not known
    const char* ChangeName;     // "Open backup"
    bool SavesOver = true;      // Ctrl+S writes SaveAs without asking
    std::string UntitledName;   // the caption's name while it has no file
    bool FromRecovery = false;  // a copy kept against a crash, its table as it was then
};
// Opens `path`, as the map `copy` says when given.
bool OpenFileAs(Editor& e, const std::string& path, const std::optional<OwnCopy>& copy);
// Before another map replaces an unsaved one at the user's command, the user is asked, as New
// and closing ask (when the settings want the question). True when the map may be replaced.
inline constexpr const char* OpenUnsavedQuestion = "You didn't save. Open another map?";
bool ConfirmDiscardChanges(Editor& e);
// "  Load Map " and "Open": asks for a file, then LoadFile.
void OpenMap(Editor& e);
// "  Save Map  " (and Ctrl+Shift+S). True when a file was written.
bool SaveMap(Editor& e);
// Ctrl+S: over the open map's file without the save dialog (the questions before it are asked
// as "  Save Map  " asks them); a map with no file yet gets the dialog.
bool QuickSave(Editor& e);
enum class SaveTarget { AskForName, OpenFile };
// Both saves: the compile warning and the long-name question, then the file chosen in the save
// dialog or the open map's own, written in the format its extension names.
bool SaveMapTo(Editor& e, SaveTarget target);
// "  New Map  ".
void NewMap(Editor& e);
// Empties the document `change` holds open.
void CleanMap(Editor& e, DocumentChange& change);
// "  Undo  ": abandons the polygon being drawn, or goes back one step of the history.
void Undo(Editor& e);
// Ctrl+Y, Ctrl+Shift+Z: forward one step again.
void Redo(Editor& e);
// Several steps back or forward at once (the Undo button's menu). A polygon being drawn is
// abandoned first, which is no step.
void UndoSteps(Editor& e, int steps);
void RedoSteps(Editor& e, int steps);
// The view re-made after a resize or a lost device: `remakeDevice` makes the new device and runs
// the start-up sequence on it, which leaves the map alone; the new device is given the map's
// buffers, texture, images and the selection, and drawing goes on. False, with nothing done,
// while Compile Map runs. No undo step.
bool RemakeView(Editor& e, const std::function<void()>& remakeDevice);
// Opens a backup of `mapPath` as that map, unsaved: Save writes the map's own file.
bool OpenBackup(Editor& e, const std::string& backup, const std::string& mapPath);
// The buttons of the questions about a map file changed on disk.
inline constexpr const char* SaveOverText = "Save Over It";
inline constexpr const char* ReloadText = "Reload";
inline constexpr const char* CancelText = "Cancel";
inline constexpr const char* KeepThisMapText = "Keep This Map";
// When the window comes back to the front: the open map's file changed on disk since it was
// opened or saved here (another program, another editor saved it) is asked about, once per
// change: reload it, or keep the map (a save then asks before writing over the file). A file
// that is gone is said in a notice.
void CheckMapFileOnDisk(Editor& e);
// Whether the window may close now. While Compile Map runs, a Yes asks it to stop. When it may,
// the settings and the recent files are saved.
bool MayCloseWindow(Editor& e);

// Opens the entry of `slot`; an entry whose file has gone is left alone.
void OpenRecentFile(Editor& e, int slot);

// The file name without its folder and extension, as the "Name: " label shows it.
std::string MapNameOfPath(const std::string& path);

}  // namespace terramold
