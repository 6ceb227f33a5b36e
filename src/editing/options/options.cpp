// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/options/options.h"

#include "editing/editor.h"
#include "editing/options/settingsfile.h"
#include "editing/settings/config.h"
#include "editing/settings/inifile.h"

namespace terramold {

std::string OptionDialogCaption() {
    return std::string(ApplicationTitle) + " - Options";
}

OptionDialogValues FillOptionDialog(const Editor& e) {
    const TConfig& c = e.Config;
    OptionDialogValues v;
    v.UseGetColor = c.UseGetColor;
    v.ReadLastFile = c.ReadLastFile;
    v.RenderNumber = c.RenderNumber;
    v.SaveCustomColor = c.SaveCustomColor;
    v.ConfirmationOfFile = c.ConfirmationOfFile;
    v.LeftSide = c.LeftSide;
    v.AutoFPS = c.AutoFPS;
    v.TabStyle = c.TabStyle;
    v.TabHeight = std::to_string(e.Controls.TabHeight);
    v.FrameDelay = std::to_string(c.FRAMEAT);
    v.GameDir = c.GameDir;
    v.DrawOnChange = c.DrawOnChange;
    v.CompileOnSave = c.CompileOnSave;
    v.Device = static_cast<int>(c.Device);
    return v;
}

bool AcceptOptionDialog(Editor& e, const OptionDialogValues& v) {
    TConfig& c = e.Config;
    c.UseGetColor = v.UseGetColor;
    c.ReadLastFile = v.ReadLastFile;
    c.RenderNumber = v.RenderNumber;
    c.SaveCustomColor = v.SaveCustomColor;
    c.ConfirmationOfFile = v.ConfirmationOfFile;
    c.LeftSide = v.LeftSide;
    c.AutoFPS = v.AutoFPS;
    // The list has three items; a style it does not have reads as tabs, as on load.
    c.TabStyle = v.TabStyle >= 0 && v.TabStyle <= 2 ? v.TabStyle : 0;
    if (const auto height = ParseInt32(v.TabHeight)) e.Controls.TabHeight = *height;
    const int32_t delay = ParseInt32(v.FrameDelay).value_or(0);
    c.FRAMEAT = delay >= 0 && delay <= 100 ? delay : 0;
    c.GameDir = v.GameDir;
    c.DrawOnChange = v.DrawOnChange;
    c.CompileOnSave = v.CompileOnSave;
    if (v.Device >= 0 && v.Device <= 2) c.Device = static_cast<DeviceChoice>(v.Device);
    return SaveConfig(e);
}

namespace {

void Finish(UserDialogs& dialogs, const std::string& error) {
    if (error.empty())
        dialogs.InfoBox("Complete.");
    else
        dialogs.OkBox(error, ApplicationTitle, MessageIcon::Error);
}

}  // namespace

void RelatePmk(UserDialogs& dialogs, FileAssociationService& association) {
    if (!dialogs.ConfirmBox("Relate the PMK files?")) return;
    Finish(dialogs, association.Relate());
}

void ReleasePmk(UserDialogs& dialogs, FileAssociationService& association) {
    if (!dialogs.ConfirmBox("Release?")) return;
    Finish(dialogs, association.Release());
}

}  // namespace terramold
