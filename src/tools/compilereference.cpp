// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/compilereference.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "document/geometry.h"

namespace terramold::compiling {

bool ReferenceSampleLoop(TPolyMap& map, int32_t n, CompileCallbacks* callbacks,
                         std::vector<FullSector>& full, int32_t fromX, int32_t toX) {
    ProgressDisplay progress(callbacks);
    // Polygons that reached a cell after it was full, to tell the user how many were left out.
    std::map<std::pair<int, int>, std::set<int>> leftOut;
    const int32_t half = SectorsNum * n;
    int32_t x = -half;
    while (x < fromX && x <= half) x += SampleStep;
    for (; x <= half && x <= toX; x += SampleStep) {
        for (int32_t y = -half; y <= half; y += SampleStep) {
            progress.Step(SampleProgress(n, x));
            if (callbacks && callbacks->StopCompile()) return false;
            if (callbacks) callbacks->PumpEvents();
            const int count = std::clamp(map.PolyCount, 0, MaxPolygons);
            for (int j = 1; j <= count; ++j) {
                if (!PointInPolygon(map, j, static_cast<float>(x), static_cast<float>(y))) continue;
                const int sx = SectorOf(x, n), sy = SectorOf(y, n);
                TSectorCell& cell = map.SectorGrid.Cell(sx, sy);
                if (std::find(cell.Polys, cell.Polys + cell.Count, j) != cell.Polys + cell.Count)
                    continue;
                if (cell.Count < MaxCellEntries)
                    cell.Polys[cell.Count++] = static_cast<int16_t>(j);
                else
                    leftOut[{sx, sy}].insert(j);
            }
        }
    }
    for (const auto& [where, polygons] : leftOut)
        full.push_back(FullSector{where.first, where.second,
                                  MaxCellEntries + static_cast<int>(polygons.size())});
    return true;
}

}  // namespace terramold::compiling
