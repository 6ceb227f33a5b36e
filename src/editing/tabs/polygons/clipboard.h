// SPDX-License-Identifier: GPL-3.0-or-later
// The "Selection:" group and "Select by num": copying the selection into the window's clipboard
// and pasting it back as new polygons, mirroring and flipping the selection in place, and
// selecting a polygon by its number. Each acts on the multi-selection when there is one,
// otherwise on the selected polygon.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editing/editor.h"

namespace terramold {

inline constexpr const char* SelectByNumberPrompt = "Write the number.";
inline constexpr const char* SelectByNumberEmpty = "Please write number.";

// Whether the multi-selection holds a polygon: then Copy and Cut take it, else the selected
// polygon.
bool MultiSelectionHoldsPolygon(const Editor& e);
// "Copy": positions are kept relative to the camera, so a paste lands at the same place in the
// view.
void CopySelection(Editor& e);
// "Paste": the copies become the multi-selection. What does not fit under the polygon limit is
// left out, and the user is told how much.
void PasteSelection(Editor& e);
// "Mirror" reflects x, "Flip" reflects y, about the centre of the first selected polygon.
void MirrorSelection(Editor& e);
void FlipSelection(Editor& e);
// "Select by num".
void SelectByNumber(Editor& e);

// The text of the number box as a number: 0 for empty or non-numeric text.
int32_t NumberOfText(const std::string& text);

// The message shown when a paste did not fit: `left` of `copied` polygons were left out.
std::string PasteOverflowText(int32_t left, int32_t copied);

}  // namespace terramold
