// What the editor does as it comes up, beside the device: the document's and the panel's
// defaults, the map named on the command line (with the offer to move it into the maps folder),
// and where a screenshot goes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "editing/editor.h"

namespace terramold {

// The defaults of the start-up sequence, after the device is ready.
void StartupDefaults(Editor& e);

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
