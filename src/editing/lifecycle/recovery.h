// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's part in the copies of unsaved maps kept against a crash: keeping the copy of the
// open map as the window polls, removing it at a clean close, and offering the copies left by
// editors that ended without saving at the next start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editing/dialogs.h"
#include "editing/history/recoverycopies.h"

namespace terramold {

class Editor;

// At a start: the leftovers of editors that were killed in every folder the editor writes for
// itself (the temporaries of saves, stale undo snapshots), never what a running one holds.
void SweepEditorFolders(const Editor& e);
// The window's poll of the files written in the background: notes the editor's changes and
// writes the copy when it is due. A copy or an undo snapshot that cannot be written says so once
// in the status text.
void KeepRecoveryCopy(Editor& e, uint32_t nowMs);

// A clean close: the copy goes, and is gone before this returns.
void CloseRecovery(Editor& e);
// The editor is told to end (a logout): the copy of an unsaved map is brought up to date now and
// is on disk before this returns, and stays, so the next start offers it.
void KeepRecoveryCopyAtEnd(Editor& e, uint32_t nowMs);

// The question asked at start for a single copy; its default button is No when the map's file
// is newer than the copy.
std::string RecoveryQuestion(const RecoveryCopy& copy);
inline constexpr const char* RecoveryYes = "Yes";
inline constexpr const char* RecoveryNo = "No";
inline constexpr const char* RecoveryDiscard = "Discard";
// The text above the list of several copies.
inline constexpr const char* RecoveryListText =
    "Terramold ended without saving these maps. Open one of them, or keep or discard the chosen "
    "ones: what is kept is offered again at the next start.";
// The rows of that list: map, file, time, size and a note.
std::vector<RecoveredMapRow> RecoveryRows(const std::vector<RecoveryCopy>& copies);
// At a start, the copies left by processes that no longer run, newest first: one copy is asked
// about (Yes opens it as an unsaved map named after its file, No keeps it for the next start,
// Discard removes it); several are shown as one list, to open one, or keep or discard the chosen
// ones or all. The damaged ones are said in one message. Also clears what killed editors left
// in the editor's folders. True when a map was opened.
bool OfferRecoveredMaps(Editor& e);

}  // namespace terramold
