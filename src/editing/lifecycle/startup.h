// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor does as it comes up, beside the device: the document's and the panel's
// defaults, the map named on the command line (with the offer to move it into the maps folder),
// and where a screenshot goes.
#pragma once

#include <functional>

#include <filesystem>
#include <optional>
#include <string>

#include "editing/editor.h"
#include "editing/settings/editorpaths.h"

namespace terramold {

// The defaults of the start-up sequence, after the device is ready: the panel's and the editing
// state's. The first start marks the empty map the editor began with as saved; a view re-made
// later leaves the map alone.
void StartupDefaults(Editor& e);

// On a start where no game folder was named and the Maps folder of the one above the program
// cannot be written (an installed editor's demo game), offers to copy the demo game into the
// user's data folder and work there. True when it did: the editor's game folders and the "Game
// folder:" setting name the copy. Runs before the view is made. `writable` tells whether a
// folder can be written.
bool OfferWritableGameFolder(
    Editor& e, const std::function<bool(const std::filesystem::path&)>& writable = FolderWritable);
std::string GameFolderNotWritableText(const std::string& gameFolder, const std::string& copy);

// The map named on the command line, or the most recent one when the settings ask for it.
// `commandLine` is the first argument, if any. Runs once, at the first activation.
void OpenStartupFile(Editor& e, const std::optional<std::string>& commandLine);

// The question asked when the command-line map lies outside the maps folder.
std::string DirectoryIsWrongText(const std::string& mapFolder, const std::string& programFolder,
                                 const std::string& mapsFolder);

// Where the next screenshot goes: ScreenShotN.bmp with the smallest free N. Asks to create the
// Screens folder when it is missing; none when it is not there to write into.
std::optional<std::filesystem::path> PrepareScreenshot(Editor& e);
std::filesystem::path NextScreenshotPath(const std::filesystem::path& screensDir);

}  // namespace terramold
