// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/tabs/map/mappanel.h"

#include <algorithm>

#include "document/ansitext.h"
#include "document/safefile.h"
#include "editing/documentchange.h"

namespace terramold {

namespace {

// Each of the panel's commands changes what the file holds: a step, and the map no longer
// saved; none touches the compiled flag, and none may run while Compile Map runs. Typing in a
// box and dragging a bar is one step, however many changes it makes.
constexpr unsigned PanelEffects = Snapshot | Unsave;
constexpr unsigned TypedEffects = PanelEffects | Continues;

void SetBackground(Editor& e, const ColorBoxValue& selected, bool upper) {
    if (e.RefuseWhileCompiling()) return;
    ColorBoxValue box = selected;
    if (!e.Quiet() && box.Item == ColorBoxCustom) {
        if (auto chosen = e.Dialogs().ColorDialog(box.Color(), e.Controls.CustomColors))
            box.SetColor(*chosen);
    }
    const TPolyMap& m = e.Doc().Map;
    const uint32_t before = upper ? m.BackgroundColorTop : m.BackgroundColorBottom;
    // A loader rebuilding the map, or the colour it has already, is no step.
    const bool step = !e.Quiet() && WinColorToARGB(box.Color()) != before;
    DocumentChange change(e, "Set background colour", step ? Snapshot | Refresh : Refresh);
    if (!change) return;
    Document& d = change.Doc();
    if (upper) {
        e.Controls.UpperColorBox = box;
        d.Map.BackgroundColorTop = WinColorToARGB(box.Color());
    } else {
        e.Controls.LowerColorBox = box;
        d.Map.BackgroundColorBottom = WinColorToARGB(box.Color());
    }
    d.RebuildBackground();
    // The file holds the colour: a new one is a change, unless a loader is rebuilding the map.
    const uint32_t after = upper ? d.Map.BackgroundColorTop : d.Map.BackgroundColorBottom;
    if (!e.Quiet() && after != before) change.Add(Unsave);
}

std::optional<std::string> ByteProblem(const char* what, int32_t value) {
    if (value >= 0 && value <= 255) return std::nullopt;
    return std::string(what) + " must be a whole number from 0 to 255, not \"" +
           std::to_string(value) + "\": the map keeps one byte for it. The map was not saved.";
}

}  // namespace

std::string MapNameLengthText(const MapSettings& s) {
    return std::to_string(s.MapName.size()) + "/38";
}

bool MapNameTooLong(const MapSettings& s) {
    return s.MapName.size() > static_cast<size_t>(MapNameCapacity);
}

std::string JetAmountText(const JetControls& s) {
    // An amount from a file that the bar cannot reach is still what the map holds.
    return std::to_string(s.KeptJetAmount ? *s.KeptJetAmount : s.JetBarPosition);
}

void SetMapName(Editor& e, const std::string& name) {
    DocumentChange change(e, "Rename map", TypedEffects);
    if (!change) return;
    change.Doc().Settings.MapName = name;
}

ColorBoxValue UpperColorShown(const Editor& e) {
    return e.Controls.UpperColorBox.Showing(ARGBToWinColor(e.Doc().Map.BackgroundColorTop));
}

ColorBoxValue LowerColorShown(const Editor& e) {
    return e.Controls.LowerColorBox.Showing(ARGBToWinColor(e.Doc().Map.BackgroundColorBottom));
}

void SelectUpperColor(Editor& e, const ColorBoxValue& selected) {
    SetBackground(e, selected, true);
}

void SelectLowerColor(Editor& e, const ColorBoxValue& selected) {
    SetBackground(e, selected, false);
}

void SelectJetItem(Editor& e, int item) {
    if (item < 0 || item >= JetItemCount) return;
    DocumentChange change(e, "Set jet fuel", PanelEffects);
    if (!change) return;
    JetControls& s = e.Controls.Jet;
    s.KeptJetAmount.reset();
    ApplyJetItem(s, item);
    change.Doc().Settings.JetAmount = JetAmountToWrite(s);
}

void MoveJetBar(Editor& e, int position) {
    JetControls& s = e.Controls.Jet;
    if (!s.JetBarEnabled) return;
    DocumentChange change(e, "Move jet bar", TypedEffects);
    if (!change) return;
    s.KeptJetAmount.reset();
    SetJetBarPosition(s, position);
    change.Doc().Settings.JetAmount = JetAmountToWrite(s);
}

void SelectSteps(Editor& e, int item) {
    if (item < 0 || item >= StepItemCount) return;
    DocumentChange change(e, "Set steps sound", PanelEffects);
    if (!change) return;
    change.Doc().Settings.Steps = static_cast<uint8_t>(item);
    // A jet amount kept from the file stays: the user did not choose another.
    JetControls& jet = e.Controls.Jet;
    if (jet.JetItem >= 0 && jet.JetItem < JetItemCount) ApplyJetItem(jet, jet.JetItem);
    change.Doc().Settings.JetAmount = JetAmountToWrite(jet);
}

void SelectWeather(Editor& e, int item) {
    if (item < 0 || item >= WeatherItemCount) return;
    DocumentChange change(e, "Set weather", PanelEffects);
    if (!change) return;
    change.Doc().Settings.Weather = static_cast<uint8_t>(item);
}

// The boxes take only what a map can hold, a whole number from 0 to 255. Other text (a box
// emptied to type anew, letters) is not taken: the setting keeps its number, so every snapshot
// and save can still store it, and the box shows that number again when the user leaves it.
bool TakeByteText(Editor& e, const char* name, std::string EditorControls::*shown,
                  int32_t MapSettings::*field, const std::string& text) {
    int32_t value = 0;
    if (!ParseWholeNumber(text, value) || ByteProblem("", value)) return false;
    if (e.Controls.*shown == text) return true;
    DocumentChange change(e, name, TypedEffects);
    if (!change) return false;
    e.Controls.*shown = text;
    change.Doc().Settings.*field = value;
    return true;
}

bool SetGrenadesText(Editor& e, const std::string& text) {
    return TakeByteText(e, "Set grenades", &EditorControls::GrenadeText, &MapSettings::Grenades,
                        text);
}

bool SetMedikitsText(Editor& e, const std::string& text) {
    return TakeByteText(e, "Set medikits", &EditorControls::MedicText, &MapSettings::Medikits,
                        text);
}

void ChooseMapTexture(Editor& e) {
    if (e.RefuseWhileCompiling()) return;
    const auto path = e.Dialogs().OpenFileDialog({.Filters = ParseFileFilters(TextureFilter),
                                                  .DefaultExtension = "BMP",
                                                  .InitialDir = e.Controls.TexturesDir,
                                                  .FileName = {}});
    // A cancelled dialog changes nothing, and is no step.
    if (!path) return;
    DocumentChange change(e, "Set texture", PanelEffects);
    if (!change) return;
    // A texture that cannot be loaded is reported by the view; the name is taken all the same.
    e.View().LoadMapTextureFile(*path);
    const std::string fileName = PathToUtf8(PathFromUtf8(*path).filename());
    bool lossy = false;
    std::string name = Utf8ToCp1252(fileName, &lossy);
    const bool cut = name.size() > static_cast<size_t>(TextureNameCapacity);
    if (cut) name.resize(TextureNameCapacity);
    change.Doc().TextureName = name;
    e.Controls.TextureHint = name;
    if (!cut && !lossy) return;
    std::string text = "The texture file name \"" + fileName + "\" ";
    text += cut ? "is longer than the 24 characters a map keeps"
                : "has characters a map file cannot hold";
    text += "; the map names its texture \"" + Cp1252ToUtf8(name) +
            "\", and the game looks for a file of that name in the Textures folder.";
    e.Dialogs().OkBox(text, ApplicationTitle, MessageIcon::Warning);
}

std::optional<std::string> MapSettingsSaveProblem(const MapSettings& s) {
    if (auto p = ByteProblem("Grenades", s.Grenades)) return p;
    return ByteProblem("Medikits", s.Medikits);
}

}  // namespace terramold
