// SPDX-License-Identifier: GPL-3.0-or-later
// Where the editor keeps its own files and finds the game's. Beside the program, as a game
// folder has it, when the program's folder can be written and the program is not an installed
// one; otherwise the settings, the undo snapshot and the screenshots go to the user's own
// folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "editing/editor.h"

namespace terramold {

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
