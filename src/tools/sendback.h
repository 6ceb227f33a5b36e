// SPDX-License-Identifier: GPL-3.0-or-later
// SendBack's reordering: polygons moved to the front of the drawing order (drawn first, so
// behind the rest), with their types and normals; the sector table follows the new numbers, so a
// compiled map stays compiled.
#pragma once

#include <cstdint>
#include <vector>

#include "document/document.h"

namespace terramold {

// `listed` (existing polygons, each once) become polygons 1.. in the list's order; the others
// keep their order behind them.
void SendPolygonsBack(Document& d, const std::vector<int32_t>& listed);
// `polygon` becomes polygon 1; those before it move up by one.
void SendPolygonBack(Document& d, int32_t polygon);

}  // namespace terramold
