// The vertex colour tools of the "Polygons" tab: the three colour boxes, Get Colors and Set
// Colors, the paint brush with its swatch, the three brush toggles (Stretch Texture, Darken and
// Lighten Vertices) and the brush step the idle pass runs while the left button is held.
#pragma once

#include <cstdint>

#include "editing/editor.h"

namespace terramold {

// Brush radii in map units: without a selected polygon every vertex nearer than BrushRadius is
// worked on, and painted when nearer than PaintRadius; on a selected polygon the first vertex
// nearer than LatchRadius is latched and darkened or lightened while nearer than ShadeRadius.
inline constexpr float BrushRadius = 81;
inline constexpr float PaintRadius = 40;
inline constexpr float LatchRadius = 251;
inline constexpr float ShadeRadius = 51;

// A box's colour as a vertex colour: its red, green and blue, opaque.
uint32_t BoxToVertexColor(const ColorBoxValue& box);

// A colour box changed to `box`'s item (ColorBox1..3 and the scenery box): "Custom" opens the
// colour dialog preset to the box's colour, and a confirmed choice becomes the box's colour.
void ColorBox1Change(Editor& e, ColorBoxValue& box);

// Get Colors: the selected polygon's vertex colours into ColorBox1..3 (the first multi-selected
// polygon's when there is a multi-selection).
void Button6Click(Editor& e);
// Set Colors: the boxes' colours into the selected polygon and then into every multi-selected
// one, which ends the multi-selection.
void Button5Click(Editor& e);

// PaintColor was checked or unchecked (`e.Controls.PaintColor` already holds the new state).
void PaintColorClick(Editor& e);
// The swatch was clicked: the colour dialog picks the paint colour.
void ColorVisbleClick(Editor& e);
// The swatch's caption colour, legible on its colour.
void SetColorVisible(EditorControls& c);

// The brush toggles. Each click takes the undo snapshot, so that one drag can be undone, then
// puts its button down (the others up) or up again. Nothing changes when the snapshot cannot be
// written.
enum class BrushToggle { Stretch, Darken, Lighten };
void BrushToggleClick(Editor& e, BrushToggle which);
inline void StretchClick(Editor& e) {
    BrushToggleClick(e, BrushToggle::Stretch);
}
inline void DarkenClick(Editor& e) {
    BrushToggleClick(e, BrushToggle::Darken);
}
inline void SpeedButton6Click(Editor& e) {
    BrushToggleClick(e, BrushToggle::Lighten);
}
// A toggle down or PaintColor checked: the brush works while the left button is held.
bool BrushActive(const EditorControls& c);

// One frame of the brush at the cursor, with the mouse motion since the last frame.
void VertexBrushStep(Editor& e);

}  // namespace terramold
