// SPDX-License-Identifier: GPL-3.0-or-later
// Where the editor keeps its own files and finds the game's. Beside the program, as a game
// folder has it, when the program's folder can be written and the program is not an installed
// one; otherwise the settings, the undo snapshot and the screenshots go to the user's own
// folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "document/gamefolders.h"

namespace terramold {

inline constexpr const char* UndoFileName = "_undo.pmk";

// Where the editor keeps its files.
struct EditorPaths {
    GameFolders Folders;                 // the program's folder and the game's folders beside it
    std::filesystem::path TempDir;       // the undo snapshot
    std::filesystem::path ScreensDir;    // screenshots
    std::filesystem::path SettingsFile;  // the ini file
    std::filesystem::path ColorFile;     // the colour dialog's custom colours
    std::filesystem::path DataDir;       // holds TempDir and ScreensDir
    // Installed (cmake --install, a package): nothing is written beside the program or into the
    // demo game installed with it, whoever runs it, so that removing it leaves nothing behind.
    bool Installed = false;
    // In the user's data folder, never the game's: the backups of saved maps, and the copies
    // of unsaved maps kept against a crash. Empty: none are kept.
    std::filesystem::path BackupsDir;
    std::filesystem::path RecoveryDir;
    // Another editor running from the same folder has a name of its own.
    std::string UndoName = UndoFileName;
    std::filesystem::path UndoFile() const { return TempDir / UndoName; }
};

struct UserFolders {
    std::filesystem::path ConfigDir;  // the settings file and the colour file
    std::filesystem::path DataDir;    // Temp/ and Screens/
};

// The file that `cmake --install` puts beside an installed program (see EditorPaths::Installed).
inline constexpr const char* InstalledMarker = "INSTALLED";

// Whether a file can be made in `folder` (tried, not guessed from the permission bits).
bool FolderWritable(const std::filesystem::path& folder);

EditorPaths ChooseEditorPaths(const std::filesystem::path& executable, const UserFolders& user);

// The game folder: `option` (the command line's --game-dir) before the setting "GameDir" of the
// chosen settings file, before the folder above the program. A relative setting is taken from
// the program's folder. Returns the game folder used, or none for the folder above the program.
std::optional<std::filesystem::path> ChooseGameDir(EditorPaths& paths,
                                                   const std::optional<std::string>& option);

}  // namespace terramold
