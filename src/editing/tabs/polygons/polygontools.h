// SPDX-License-Identifier: GPL-3.0-or-later
// The texture and type tools of the "Polygons" tab: Fix Texture, the "Polygon Type:" Get and
// Set, and SendBack, which moves polygons to the front of the drawing order (behind the rest).
#pragma once

#include <array>

#include "document/maptypes.h"
#include "editing/editor.h"

namespace terramold {

// PolyBox's items, by type.
extern const std::array<const char*, PolygonTypeCount> PolyTypeCaptions;
inline constexpr int PolyTypeLava = 9;

inline constexpr const char* FixAllTexturesQuestion = "Fix all polygon's texture?";

// Fix Texture: the automatic texture mapping for the multi-selected polygons, else the selected
// one, else, when the user agrees, every polygon.
void FixTexture(Editor& e);
// Get: the selected polygon's type into PolyBox (the first multi-selected one's wins).
void GetPolygonType(Editor& e);
// Set: PolyBox's type into the selected polygon and every multi-selected one.
void SetPolygonType(Editor& e);
// SendBack: the multi-selected polygons, in the list's order, or else the selected one, become
// the first polygons; the others keep their order behind them.
void SendBack(Editor& e);

}  // namespace terramold
