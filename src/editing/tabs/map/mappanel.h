// SPDX-License-Identifier: GPL-3.0-or-later
// The "Map" tab: the long name with its length label, the two background colours, the jet fuel
// box and bar, grenades, medikits, weather and step sound, and the tool bar's "Load Texture".
// The header's values live in the document's MapSettings; what the boxes and the bar show is the
// editor's, spread from them when a map is read and gathered into them by each command.
#pragma once

#include <optional>
#include <string>

#include "editing/editor.h"

namespace terramold {

inline constexpr const char* TextureFilter = "Bitmap Texture (*.BMP)|*.BMP";

// Label2 beside MapName: the name's length over the 38 characters a map file keeps, shown red
// from 39 on.
std::string MapNameLengthText(const MapSettings& s);
bool MapNameTooLong(const MapSettings& s);
// Label29 beside JetBar: the bar's position, or the amount kept from a file that it cannot show.
std::string JetAmountText(const JetControls& s);

// The name was edited (`name` in Windows-1252, as the document keeps it).
void SetMapName(Editor& e, const std::string& name);

// The background box as it shows the current upper (ColorBox4) or lower (ColorBox5) colour.
ColorBoxValue UpperColorShown(const Editor& e);
ColorBoxValue LowerColorShown(const Editor& e);
// The user selected `selected` in a background box. "Custom" opens the colour dialog unless the
// editor is Quiet; the box's colour, opaque, becomes the background colour and the background is
// rebuilt.
void SelectUpperColor(Editor& e, const ColorBoxValue& selected);
void SelectLowerColor(Editor& e, const ColorBoxValue& selected);

// The user chose jet item `item` (0 "None" .. 8 "Custom").
void SelectJetItem(Editor& e, int item);
// The user moved the jet bar to `position`.
void MoveJetBar(Editor& e, int position);
// The step sound changed; it re-applies the jet box's item, as the two boxes share a handler.
void SelectSteps(Editor& e, int item);
void SelectWeather(Editor& e, int item);
// The text typed into the box; taken only when it is a whole number from 0 to 255 (true): the
// box keeps the text, the document its number.
bool SetGrenadesText(Editor& e, const std::string& text);
bool SetMedikitsText(Editor& e, const std::string& text);

// Load Texture: a bitmap chosen in the textures folder becomes the map texture; the map keeps
// its name without the folder, at most 24 characters.
void ChooseMapTexture(Editor& e);

// What keeps the settings from being saved as they are: grenades and medikits are one byte
// each, so they must be from 0 to 255.
std::optional<std::string> MapSettingsSaveProblem(const MapSettings& s);

}  // namespace terramold
