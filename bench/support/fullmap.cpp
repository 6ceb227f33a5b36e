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

}  // namespace terramold::bench
