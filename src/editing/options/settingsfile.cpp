// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/options/settingsfile.h"

#include <algorithm>

#include "document/safefile.h"
#include "editing/editor.h"
#include "editing/settings/inifile.h"

namespace terramold {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t RgbMask = 0xFFFFFF;

// 0..2; anything else reads as tabs.
int32_t TabStyleOf(int32_t v) {
    return v >= 0 && v <= 2 ? v : 0;
}

DeviceChoice DeviceChoiceOf(int32_t v) {
    return v >= 0 && v <= 2 ? static_cast<DeviceChoice>(v) : DeviceChoice::Automatic;
}

// 0..100; anything else reads as full speed.
int32_t FrameDelayOf(int32_t v) {
    return v >= 0 && v <= 100 ? v : 0;
}

bool ReadColorFile(const fs::path& path, CustomColorList& colors, std::string& error) {
    std::string text;
    switch (ReadSmallFile(path, text, error)) {
        case FileState::Missing:
            return true;
        case FileState::Unreadable:
            return false;
        case FileState::Read:
            ReadColorFileText(text, colors);
            return true;
    }
    return true;
}

}  // namespace

void ReportSettingsWriteFailure(Editor& e, const std::string& error) {
    if (e.Config.WriteFailureShown) return;
    e.Config.WriteFailureShown = true;
    e.Dialogs().OkBox(
        "The settings could not be saved, so they last only until the editor "
        "is closed:\n" +
            error,
        ApplicationTitle, MessageIcon::Warning);
}

bool SaveSettingsFile(Editor& e, const IniFile& ini, std::string problems) {
    std::string error;
    if (!ini.Save(e.Paths().SettingsFile, error)) {
        ReportSettingsWriteFailure(e, problems + error);
        return false;
    }
    if (problems.empty()) return true;
    problems.pop_back();
    // The rest was saved: only this is lost.
    auto& shown = e.Config.NotKeptShown;
    if (std::find(shown.begin(), shown.end(), problems) == shown.end()) {
        shown.push_back(problems);
        e.Dialogs().OkBox("The settings were saved in " + PathToUtf8(e.Paths().SettingsFile) +
                              ", but not all of them:\n" + problems,
                          ApplicationTitle, MessageIcon::Warning);
    }
    return false;
}

void LoadConfig(Editor& e) {
    const IniFile ini = IniFile::Load(e.Paths().SettingsFile);
    if (ini.From() == FileState::Unreadable)
        e.Dialogs().OkBox(
            "The settings file could not be read, so the editor starts with "
            "its default settings:\n" +
                ini.Error(),
            ApplicationTitle, MessageIcon::Warning);
    TConfig& c = e.Config;
    const char* s = OptionSection;
    c.UseGetColor = ini.ReadBool(s, "UseGetColor", true);
    c.ReadLastFile = ini.ReadBool(s, "ReadLastFile", false);
    if (c.ReadLastFile) {
        e.Camera().CameraX = ini.ReadInteger(s, "CameraX", 0);
        e.Camera().CameraY = ini.ReadInteger(s, "CameraY", 0);
    }
    c.RenderNumber = ini.ReadBool(s, "RenderNumber", true);
    c.SaveCustomColor = ini.ReadBool(s, "SaveCustomColor", true);
    c.ConfirmationOfFile = ini.ReadBool(s, "ConfirmationOfFile", true);
    if (c.SaveCustomColor) {
        std::string error;
        if (!ReadColorFile(e.Paths().ColorFile, e.Controls.CustomColors, error))
            e.Dialogs().OkBox("The custom colours could not be read:\n" + error, ApplicationTitle,
                              MessageIcon::Warning);
        const int32_t color = ini.ReadInteger(s, "Color", 0);
        // A value that is no colour (negative, or above white) leaves the swatch black.
        e.Controls.PaintSwatch = color >= 0 && static_cast<uint32_t>(color) <= RgbMask
                                     ? static_cast<uint32_t>(color)
                                     : 0;
        e.Controls.PaintSwatchTextWhite = SwatchTextWhite(e.Controls.PaintSwatch);
    }
    c.LeftSide = ini.ReadBool(s, "LeftSide", false);
    c.TabStyle = TabStyleOf(ini.ReadInteger(s, "TabStyle", 0));
    e.Controls.TabHeight = ini.ReadInteger(s, "TabHeight", 0);
    c.AutoFPS = ini.ReadBool(s, "AutoFPS", true);
    c.FRAMEAT = FrameDelayOf(ini.ReadInteger(s, "FRAMEAT", 0));
    c.DrawOnChange = ini.ReadBool(s, "DrawOnChange", true);
    c.CompileOnSave = ini.ReadBool(s, "CompileOnSave", true);
    c.Device = DeviceChoiceOf(ini.ReadInteger(s, "Device", 0));
    c.GameDir = ini.ReadString(s, "GameDir", "");
    c.Backups = std::clamp(ini.ReadInteger(s, "Backups", 5), 0, 100);
    // Below 16 MB a step of the largest map would hardly fit; 4 GB is more than anyone needs.
    c.UndoMemoryMB = std::clamp(ini.ReadInteger(s, "UndoMemoryMB", 256), 16, 4096);
    c.Window.Normal = {ini.ReadInteger(s, "WindowLeft", 0), ini.ReadInteger(s, "WindowTop", 0),
                       std::max(0, ini.ReadInteger(s, "WindowWidth", 0)),
                       std::max(0, ini.ReadInteger(s, "WindowHeight", 0))};
    c.Window.Maximised = ini.ReadBool(s, "WindowMaximized", false);
    auto toolWindow = [&](const char* name) {
        const std::string n = name;
        return WindowRect{ini.ReadInteger(s, n + "Left", 0), ini.ReadInteger(s, n + "Top", 0),
                          std::max(0, ini.ReadInteger(s, n + "Width", 0)),
                          std::max(0, ini.ReadInteger(s, n + "Height", 0))};
    };
    c.ProblemsWindow = toolWindow("Problems");
    c.HistoryWindow = toolWindow("History");
    c.HistoryDocked = ini.ReadBool(s, "HistoryDocked", false);
    // The grid itself starts hidden, as the view always has; snapping to it is a preference.
    e.Camera().GridSnap = ini.ReadBool(s, "GridSnap", false);
}

bool SaveConfig(Editor& e) {
    IniFile ini = IniFile::Load(e.Paths().SettingsFile);
    const TConfig& c = e.Config;
    const char* s = OptionSection;
    std::string problems;
    ini.WriteBool(s, "UseGetColor", c.UseGetColor);
    ini.WriteBool(s, "ReadLastFile", c.ReadLastFile);
    if (c.ReadLastFile) {
        ini.WriteInteger(s, "CameraX", e.Camera().CameraX);
        ini.WriteInteger(s, "CameraY", e.Camera().CameraY);
    }
    ini.WriteBool(s, "RenderNumber", c.RenderNumber);
    ini.WriteBool(s, "SaveCustomColor", c.SaveCustomColor);
    ini.WriteBool(s, "ConfirmationOfFile", c.ConfirmationOfFile);
    if (c.SaveCustomColor) {
        const std::string text = ColorFileText(e.Controls.CustomColors);
        std::string error;
        if (!WriteFileAtomically(PathToUtf8(e.Paths().ColorFile),
                                 std::vector<uint8_t>(text.begin(), text.end()), error))
            problems += error + "\n";
        ini.WriteInteger(s, "Color", static_cast<int32_t>(e.Controls.PaintSwatch & RgbMask));
    }
    ini.WriteBool(s, "LeftSide", c.LeftSide);
    ini.WriteInteger(s, "TabStyle", c.TabStyle);
    ini.WriteInteger(s, "TabHeight", e.Controls.TabHeight);
    ini.WriteBool(s, "AutoFPS", c.AutoFPS);
    ini.WriteInteger(s, "FRAMEAT", c.FRAMEAT);
    ini.WriteBool(s, "DrawOnChange", c.DrawOnChange);
    ini.WriteBool(s, "CompileOnSave", c.CompileOnSave);
    ini.WriteInteger(s, "Device", static_cast<int32_t>(c.Device));
    if (c.Window.Normal.Width > 0 && c.Window.Normal.Height > 0) {
        ini.WriteInteger(s, "WindowLeft", c.Window.Normal.X);
        ini.WriteInteger(s, "WindowTop", c.Window.Normal.Y);
        ini.WriteInteger(s, "WindowWidth", c.Window.Normal.Width);
        ini.WriteInteger(s, "WindowHeight", c.Window.Normal.Height);
        ini.WriteBool(s, "WindowMaximized", c.Window.Maximised);
    }
    auto toolWindow = [&](const char* name, const WindowRect& r) {
        if (r.Width <= 0 || r.Height <= 0) return;
        const std::string n = name;
        ini.WriteInteger(s, n + "Left", r.X);
        ini.WriteInteger(s, n + "Top", r.Y);
        ini.WriteInteger(s, n + "Width", r.Width);
        ini.WriteInteger(s, n + "Height", r.Height);
    };
    toolWindow("Problems", c.ProblemsWindow);
    toolWindow("History", c.HistoryWindow);
    if (c.HistoryDocked) ini.WriteBool(s, "HistoryDocked", true);
    if (!ini.WriteString(s, "GameDir", c.GameDir))
        problems += "The game folder " + c.GameDir +
                    " is not kept: a settings file cannot hold a name with a line break, or one "
                    "that begins or ends with a blank.\n";
    ini.WriteInteger(s, "Backups", c.Backups);
    ini.WriteInteger(s, "UndoMemoryMB", c.UndoMemoryMB);
    ini.WriteBool(s, "GridSnap", e.Camera().GridSnap);
    return SaveSettingsFile(e, ini, std::move(problems));
}

void ApplyConfig(Editor& e) {
    e.Controls.SidePanelLeft = e.Config.LeftSide;
    e.Controls.TabStyle = e.Config.TabStyle;
    e.History().SetBudget(static_cast<size_t>(e.Config.UndoMemoryMB) << 20);
}

void LoadRecentFiles(Editor& e) {
    // A settings file that cannot be read was reported by the settings themselves.
    e.Recent.Read(IniFile::Load(e.Paths().SettingsFile));
}

bool SaveRecentFiles(Editor& e) {
    IniFile ini = IniFile::Load(e.Paths().SettingsFile);
    std::string problems;
    for (const std::string& path : e.Recent.Write(ini))
        problems += "The recent file " + path +
                    " is not kept in the list: a settings file cannot hold a name with a line "
                    "break, or one that begins or ends with a blank.\n";
    return SaveSettingsFile(e, ini, std::move(problems));
}

}  // namespace terramold
