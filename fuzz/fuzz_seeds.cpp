// SPDX-License-Identifier: GPL-3.0-or-later
// Writes seed files for the fuzzers: an empty map and one with a little of everything.
#include <cstdio>
#include <memory>
#include <string>

#include "document/geometry.h"
#include "document/mapfile.h"
#include "document/polymapfile.h"
#include "document/scenerylist.h"

using namespace terramold;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds MAP_DIR POLYMAP_DIR\n");
        return 2;
    }
    const std::string maps = argv[1], polymaps = argv[2];
    auto doc = std::make_unique<Document>();
    bool ok = WriteMapFile(*doc, maps + "/empty.pmk", nullptr, {1}).Ok;
    for (int k = 1; k <= 2; ++k) {
        for (int i = 0; i < 3; ++i)
            doc->Map.Vertices[static_cast<size_t>(k)][static_cast<size_t>(i)] =
                FillVertex(0xFFFFFFFF, 10.0f * k + 50.0f * (i == 1), 20.0f * (i == 2), 1, 1, 0, 0);
        ComputePolygonNormals(doc->Map, k);
    }
    doc->Map.PolyCount = 2;
    doc->Map.SectorGrid.Cell(0, 0).Polys[0] = 1;
    doc->Map.SectorGrid.Cell(0, 0).Count = 1;
    AddCustomScenery(*doc, "tree.bmp", nullptr);
    doc->Props[1] = TMapProp{1, 0, 1, 10, 10, 5, 5, 0, 1, 1, 255, {}, 0xFFFFFFFF, 1, {}};
    doc->Colliders[1] = TMapCollider{1, {}, 1, 2, 16};
    doc->Spawns[1] = TMapSpawnPoint{1, {}, 3, 4, 5};
    doc->Map.Waypoints[1].Active = 1;
    doc->Map.Waypoints[1].ConnectionsNum = 1;
    doc->Map.Waypoints[1].Connections[0] = 2;
    doc->Map.Waypoints[2].Active = 1;
    ok = ok && WriteMapFile(*doc, maps + "/small.pmk", nullptr, {1}).Ok;
    ok = ok && WritePolymapFile(*doc, polymaps + "/small.pmp", {1}).Ok;
    return ok ? 0 : 1;
}
