// SPDX-License-Identifier: GPL-3.0-or-later
// The largest map the document holds, for the benchmarks: 10000 polygons, every sector cell full,
// 1000 scenery entries, 5000 props, every spawn point and collider, 4999 waypoints with 20
// connections each.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"

namespace terramold::bench {

std::unique_ptr<Document> FullDocument();

// The largest legal map, and the costliest to draw: FullDocument's objects and table, but every
// polygon spans the whole square of +-LargestReach (three of its corners), so that each covers
// half of any view of the map and every view point lies under thousands of them. The scenery
// entries name `sceneryNames` in turn when it is given, so that the props draw real images.
inline constexpr float LargestReach = 4000;
std::unique_ptr<Document> LargestDocument(const std::vector<std::string>& sceneryNames = {});

// 10000 triangles in a grid of 100 columns 40 units apart, from x = -2000 and y = Top, each with
// legs of Side units; the first Stack of them all at (-50, -50), one on another.
struct GridShape {
    float Side = 30;
    float Top = -2000;
    int Stack = 0;
    std::array<uint32_t, 3> Colors{0xFF808080, 0xFF808080, 0xFF808080};
};
void PlaceGrid(TPolyMap& map, const GridShape& shape);
// Every sector cell holding its 255 polygons.
void FillEverySector(TPolyMap& map);

}  // namespace terramold::bench
