#include "editing/options.h"

#include "editing/config.h"
#include "editing/editor.h"
#include "editing/inifile.h"

namespace terramold {

std::string OptionDialogCaption() {
    return std::string(ApplicationTitle) + " - Options";
}

OptionDialogValues FillOptionDialog(const Editor& e) {
    const TConfig& c = e.Config;
    OptionDialogValues v;
    v.CheckBox1 = c.UseGetColor;
    v.CheckBox2 = c.ReadLastFile;
    v.CheckBox3 = c.RenderNumber;
    v.CheckBox4 = c.SaveCustomColor;
    v.CheckBox5 = c.ConfirmationOfFile;
    v.CheckBox6 = c.LeftSide;
    v.CheckBox7 = c.AutoFPS;
    v.ComboBox1 = c.TabStyle;
    v.Edit1 = std::to_string(e.Controls.TabHeight);
    v.Edit2 = std::to_string(c.FRAMEAT);
    v.GameDirEdit = c.GameDir;
    return v;
}

bool AcceptOptionDialog(Editor& e, const OptionDialogValues& v) {
    TConfig& c = e.Config;
    c.UseGetColor = v.CheckBox1;
    c.ReadLastFile = v.CheckBox2;
    c.RenderNumber = v.CheckBox3;
    c.SaveCustomColor = v.CheckBox4;
    c.ConfirmationOfFile = v.CheckBox5;
    c.LeftSide = v.CheckBox6;
    c.AutoFPS = v.CheckBox7;
    // The list has three items; a style it does not have reads as tabs, as on load.
    c.TabStyle = v.ComboBox1 >= 0 && v.ComboBox1 <= 2 ? v.ComboBox1 : 0;
    if (const auto height = ParseInt32(v.Edit1)) e.Controls.TabHeight = *height;
    const int32_t delay = ParseInt32(v.Edit2).value_or(0);
    c.FRAMEAT = delay >= 0 && delay <= 100 ? delay : 0;
    c.GameDir = v.GameDirEdit;
    return SaveConfig(e);
}

namespace {

void Finish(UserDialogs& dialogs, const std::string& error) {
    if (error.empty())
        dialogs.InfoBox("Complete.");
    else
        dialogs.MessageBox(error, ApplicationTitle, MessageIcon::Error);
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
