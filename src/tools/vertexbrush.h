// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic of the vertex brush and the colour tools on plain vertices: painting toward a
// colour, darkening and lightening by the distance to the pointer, stretching the texture.
#pragma once

#include <cstdint>

#include "document/geometry.h"
#include "document/maptypes.h"

namespace terramold {

// Brush radii in map units: without a selected polygon every vertex nearer than BrushRadius is
// worked on, and painted when nearer than PaintRadius; on a selected polygon the first vertex
// nearer than LatchRadius is latched and darkened or lightened while nearer than ShadeRadius.
inline constexpr float BrushRadius = 81;
inline constexpr float PaintRadius = 40;
inline constexpr float LatchRadius = 251;
inline constexpr float ShadeRadius = 51;

// The vertex built anew with another colour and texture coordinates; coordinates of exactly
// (0, 0) take the automatic mapping.
void RebuildVertex(TMapVertex& v, uint32_t color, float tu, float tv);
// Paints `v` toward `target` (ARGB): at once when `quick`, else each channel one step nearer.
void PaintVertex(TMapVertex& v, uint32_t target, bool quick);
// Darkens (or lightens) `v`, `distance` from the pointer.
void ShadeVertex(TMapVertex& v, bool darken, float distance);
// The texture follows the pointer's motion: a hundredth of it, the other way.
void StretchVertexTexture(TMapVertex& v, float dx, float dy);
// Inline: the brush asks it of every vertex of the map each frame.
inline float VertexDistance(const TMapVertex& v, float x, float y) {
    return PointDistance(TPoint2{v.X, v.Y}, TPoint2{x, y});
}

}  // namespace terramold
