// The largest map the document holds, for the benchmarks: 10000 polygons, every sector cell full,
// 1000 scenery entries, 5000 props, every spawn point and collider, 4999 waypoints with 20
// connections each.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "document/document.h"

namespace terramold::bench {

std::unique_ptr<Document> FullDocument();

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
