// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings: what the options dialog edits and the settings file keeps, in its
// section "Option", with the colour dialog's custom colours in a file of their own.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/settings/windowlayout.h"

namespace terramold {

inline constexpr const char* OptionSection = "Option";

// Which device draws the view. Automatic: OpenGL, unless it is only a software rasteriser, which
// our own software device outruns.
enum class DeviceChoice : int32_t { Automatic = 0, OpenGL = 1, Software = 2 };

struct TConfig {
    bool UseGetColor = true;  // a snapped new vertex takes the colour of the vertex it meets
    bool ReadLastFile = false;
    bool RenderNumber = true;  // polygon numbers in wireframe
    bool SaveCustomColor = true;
    bool ConfirmationOfFile = true;  // ask before New and before closing an unsaved map
    bool LeftSide = false;
    bool AutoFPS = true;
    int32_t TabStyle = 0;  // 0 tabs, 1 buttons, 2 flat buttons
    int32_t FRAMEAT = 0;   // milliseconds from one frame to the next, 0 = full speed
    // A frame only when something needs one; otherwise frames one after another, paced.
    bool DrawOnChange = true;
    // Save compiles a map whose sector table is out of date, instead of warning about it.
    bool CompileOnSave = true;
    DeviceChoice Device = DeviceChoice::Automatic;  // read at start-up
    // The game folder (UTF-8); empty for the folder above the program. Read at start-up.
    std::string GameDir;
    // How many backups of each saved map are kept; 0 keeps none.
    int32_t Backups = 5;
    // The memory the undo history may hold, in megabytes; the oldest steps go first.
    int32_t UndoMemoryMB = 256;

    // Where the main window was when it closed.
    WindowPlacement Window;
    // Where the user last put the Problems and History windows (frames; a width of 0: never).
    WindowRect ProblemsWindow;
    WindowRect HistoryWindow;
    // The History window sits in the editor's window, in a column beside the side panel.
    bool HistoryDocked = false;
    // Not a setting: a file that cannot be written is reported once a run, not at every save;
    // and what a written file could not keep, once for each thing.
    bool WriteFailureShown = false;
    std::vector<std::string> NotKeptShown;
};

// The settings file and the colour file are named after the executable: "terramold" (or
// "terramold.exe") uses "terramold.ini" and "terramold_color.dat" beside it.
std::filesystem::path SettingsFileOf(const std::filesystem::path& executable);
std::filesystem::path ColorFileOf(const std::filesystem::path& executable);

// The colour file's form: "ColorA=FFFFFF" .. "ColorP=000000", lines ending in CR LF.
using CustomColorList = std::array<uint32_t, 16>;
std::string ColorFileText(const CustomColorList& colors);
// Takes every readable "ColorX=hex" line of `text`; the other entries keep their colours.
void ReadColorFileText(std::string_view text, CustomColorList& colors);

// The swatch's caption is white on dark colours and black on light ones.
bool SwatchTextWhite(uint32_t color);

}  // namespace terramold
