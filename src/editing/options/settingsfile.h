// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as the editor reads it at start and writes it back at close and on the
// options dialog's OK: the settings of its section "Option" with the colour file, and the recent
// files of its section "RecentFile". What a file could not keep is said once.
#pragma once

#include <string>

namespace terramold {

class Editor;
class IniFile;

// Reads the settings file into the settings, the camera (its position while ReadLastFile, and
// whether vertices snap to the grid) and the side panel's tab height; the colours (while
// SaveCustomColor). A missing file, a missing key or a value that is not a number leaves the
// default.
void LoadConfig(Editor& e);
// Writes them back; the file's other sections and keys stay as they were. False when a file
// could not be written (the first such failure of a run is shown).
bool SaveConfig(Editor& e);
// Places the side panel and sets the page control's style from the settings.
void ApplyConfig(Editor& e);

// Shows a settings file that could not be written, once a run.
void ReportSettingsWriteFailure(Editor& e, const std::string& error);

// Writes `ini` to the settings file. A failed write is reported once a run as settings that last
// only until the editor closes; `problems` (what the file could not keep, one a line, each
// ending in a line feed) as such, each once. True when all was kept.
bool SaveSettingsFile(Editor& e, const IniFile& ini, std::string problems);

// Fills the menu from the settings file.
void LoadRecentFiles(Editor& e);
// Writes the menu to the settings file; false (shown once a run) when it could not.
bool SaveRecentFiles(Editor& e);

}  // namespace terramold
