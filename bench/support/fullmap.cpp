// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/fullmap.h"

#include "document/geometry.h"
#include "document/scenerylist.h"

namespace terramold::bench {

void PlaceGrid(TPolyMap& m, const GridShape& g) {
    for (int p = 1; p <= MaxPolygons; ++p) {
        const bool stacked = p <= g.Stack;
        const float x = stacked ? -50.0f : static_cast<float>((p % 100) * 40 - 2000);
        const float y = stacked ? -50.0f : static_cast<float>((p / 100) * 40) + g.Top;
        m.Vertices[static_cast<size_t>(p)] = {FillVertex(g.Colors[0], x, y, 1, 1, 0, 0),
                                              FillVertex(g.Colors[1], x + g.Side, y, 1, 1, 0, 0),
                                              FillVertex(g.Colors[2], x, y + g.Side, 1, 1, 0, 0)};
        ComputePolygonNormals(m, p);
    }
    m.PolyCount = MaxPolygons;
}

void FillEverySector(TPolyMap& m) {
    int next = 1;
    for (int i = -SectorsNum; i <= SectorsNum; ++i) {
        for (int j = -SectorsNum; j <= SectorsNum; ++j) {
            TSectorCell& c = m.SectorGrid.Cell(i, j);
            for (int e = 0; e < MaxCellEntries; ++e) {
                c.Polys[e] = static_cast<int16_t>(next);
                next = next % MaxPolygons + 1;
            }
            c.Count = MaxCellEntries;
        }
    }
}

std::unique_ptr<Document> FullDocument() {
    auto doc = std::make_unique<Document>();
    TPolyMap& m = doc->Map;
    PlaceGrid(m, {30, -2000, 0, {0xFFFFFFFF, 0xFFFF8000, 0xFF0080FF}});
    FillEverySector(m);
    for (int e = 1; e <= MaxSceneries; ++e)
        AddCustomScenery(*doc, "scenery" + std::to_string(e) + ".bmp", nullptr);
    for (int s = 1; s <= MaxProps; ++s)
        doc->Props[s] = TMapProp{1,          0,    static_cast<uint16_t>(s % MaxSceneries + 1),
                                 64,         64,   1.0f * s,
                                 2.0f,       0.5f, 1,
                                 1,          255,  {},
                                 0xFFFFFFFF, 1,    {}};
    for (int s = 1; s <= MaxColliders; ++s) doc->Colliders[s] = TMapCollider{1, {}, 1, 2, 16};
    for (int s = 1; s <= MaxSpawns; ++s) doc->Spawns[s] = TMapSpawnPoint{1, {}, s, s, s % 17};
    for (int s = 1; s <= MaxWaypoints - 1; ++s) {
        TMapWaypoint& w = m.Waypoints[s];
        w.Active = 1;
        w.Id = s;
        w.Path = 1;
        w.ConnectionsNum = MaxConnections;
        for (int c = 0; c < MaxConnections; ++c) w.Connections[c] = (s + c) % 4999 + 1;
    }
    return doc;
}

std::unique_ptr<Document> LargestDocument(const std::vector<std::string>& sceneryNames) {
    auto doc = FullDocument();
    for (size_t e = 0; e < doc->Scenery.Names.size() && !sceneryNames.empty(); ++e)
        doc->Scenery.Names[e] = sceneryNames[e % sceneryNames.size()];
    TPolyMap& m = doc->Map;
    const float r = LargestReach;
    const float corners[4][2] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
    const uint32_t colors[4] = {0xFFFFFFFF, 0xFFFF8000, 0xFF0080FF, 0xFF40C040};
    for (int p = 1; p <= MaxPolygons; ++p) {
        const int skip = p % 4;
        auto& v = m.Vertices[static_cast<size_t>(p)];
        size_t k = 0;
        for (int q = 0; q < 4; ++q) {
            if (q == skip) continue;
            const float x = corners[q][0], y = corners[q][1];
            v[k++] = FillVertex(colors[(q + p / 4) % 4], x, y, 1, 1, x / 256, y / 256);
        }
        ComputePolygonNormals(m, p);
    }
    m.SectorsDivision = static_cast<int32_t>((r + 100) / 25);  // as a compile would choose
    // The objects spread over the square, on grids that keep them apart.
    const auto spread = [r](int s, int columns, float& x, float& y) {
        const float step = 2 * r / static_cast<float>(columns);
        x = -r + step * (0.5f + static_cast<float>(s % columns));
        y = -r + step * (0.5f + static_cast<float>(s / columns % columns));
    };
    for (int s = 1; s <= MaxProps; ++s) {
        spread(s - 1, 71, doc->Props[s].X, doc->Props[s].Y);
        doc->Props[s].Level = static_cast<uint8_t>(s % 3);  // behind, among and before the polygons
    }
    for (int s = 1; s <= MaxColliders; ++s)
        spread(s - 1, 12, doc->Colliders[s].X, doc->Colliders[s].Y);
    for (int s = 1; s <= MaxSpawns; ++s) {
        float x, y;
        spread(s - 1, 16, x, y);
        doc->Spawns[s].X = static_cast<int32_t>(x), doc->Spawns[s].Y = static_cast<int32_t>(y);
    }
    for (int s = 1; s <= MaxWaypoints - 1; ++s) {
        float x, y;
        spread(s - 1, 71, x, y);
        m.Waypoints[s].X = static_cast<int32_t>(x), m.Waypoints[s].Y = static_cast<int32_t>(y);
    }
    return doc;
}

}  // namespace terramold::bench
