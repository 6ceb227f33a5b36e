// SPDX-License-Identifier: GPL-3.0-or-later
// The vertex colour tools of the "Polygons" tab: the three colour boxes, Get Colors and Set
// Colors, the paint brush with its swatch, the three brush toggles (Stretch Texture, Darken and
// Lighten Vertices) and the brush step the idle pass runs while the left button is held.
#pragma once

#include <cstdint>

#include "editing/editor.h"
#include "tools/vertexbrush.h"

namespace terramold {

// A box's colour as a vertex colour: its red, green and blue, opaque.
uint32_t BoxToVertexColor(const ColorBoxValue& box);

// A colour box changed to `box`'s item (ColorBox1..3 and the scenery box): "Custom" opens the
// colour dialog preset to the box's colour, and a confirmed choice becomes the box's colour.
void ChooseBoxColor(Editor& e, ColorBoxValue& box);

// Get Colors: the selected polygon's vertex colours into ColorBox1..3 (the first multi-selected
// polygon's when there is a multi-selection).
void GetVertexColors(Editor& e);
// Set Colors: the boxes' colours into the selected polygon and then into every multi-selected
// one, which ends the multi-selection.
void SetVertexColors(Editor& e);

// PaintColor was checked or unchecked (`e.Controls.PaintColor` already holds the new state).
void ApplyPaintColor(Editor& e);
// The swatch was clicked: the colour dialog picks the paint colour.
void PickPaintColor(Editor& e);
// The swatch's caption colour, legible on its colour.
void SetPaintSwatchText(EditorControls& c);

// The brush toggles. Each click takes the undo snapshot, so that one drag can be undone, then
// puts its button down (the others up) or up again. Nothing changes when the snapshot cannot be
// written.
enum class BrushToggle { Stretch, Darken, Lighten };
void ToggleBrush(Editor& e, BrushToggle which);
inline void ToggleStretch(Editor& e) {
    ToggleBrush(e, BrushToggle::Stretch);
}
inline void ToggleDarken(Editor& e) {
    ToggleBrush(e, BrushToggle::Darken);
}
inline void ToggleLighten(Editor& e) {
    ToggleBrush(e, BrushToggle::Lighten);
}
// A toggle down or PaintColor checked: the brush works while the left button is held.
bool BrushActive(const EditorControls& c);

// One frame of the brush at the cursor, with the mouse motion since the last frame.
void VertexBrushStep(Editor& e);

}  // namespace terramold
