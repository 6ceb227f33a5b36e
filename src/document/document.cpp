// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/document.h"

#include <cstring>

namespace terramold {

bool SectorTableNamesOnlyItsPolygons(const TPolyMap& m) {
    for (int i = -SectorsNum; i <= SectorsNum; ++i)
        for (int j = -SectorsNum; j <= SectorsNum; ++j) {
            const TSectorCell& cell = m.SectorGrid.Cell(i, j);
            for (int k = 0; k < cell.Count; ++k)
                if (!IsPolygon(m, cell.Polys[k])) return false;
        }
    return true;
}

TMapVertex FillVertex(uint32_t color, float x, float y, float z, float rhw, float tu, float tv) {
    TMapVertex v;
    v.X = x;
    v.Y = y;
    v.Z = z;
    v.Rhw = rhw;
    v.Color = color;
    if (tu == 0.0f && tv == 0.0f) {
        v.Tu = (x - 320.0f) / 640.0f * 4.0f;
        v.Tv = (y - 240.0f) / 480.0f * 4.0f;
    } else {
        v.Tu = tu;
        v.Tv = tv;
    }
    return v;
}

uint64_t PolygonPlacement(const TPolyMap& map) {
    // FNV-1a over 64-bit words: one x and y pair a step.
    constexpr uint64_t Prime = 0x100000001b3ull;
    uint64_t h = 0xcbf29ce484222325ull ^ static_cast<uint32_t>(map.PolyCount);
    h *= Prime;
    const int count = map.PolyCount < 0             ? 0
                      : map.PolyCount > MaxPolygons ? MaxPolygons
                                                    : map.PolyCount;
    for (int k = 1; k <= count; ++k) {
        for (const TMapVertex& v : map.Vertices[static_cast<size_t>(k)]) {
            uint32_t x, y;
            std::memcpy(&x, &v.X, sizeof x);
            std::memcpy(&y, &v.Y, sizeof y);
            h ^= static_cast<uint64_t>(x) << 32 | y;
            h *= Prime;
        }
    }
    return h;
}

bool SectorTableCurrent(const Document& d) {
    return d.MapCompiled && d.Map.SectorGridPlacement == PolygonPlacement(d.Map);
}

int32_t Document::PropCount() const {
    return ActiveCount(Props);
}

int32_t Document::WayCount() const {
    return ActiveCount(Map.Waypoints);
}

void Document::RecountSpawnPoints() {
    SpawnTotal = static_cast<uint16_t>(ActiveCount(Spawns));
}

void Document::RecountColliders() {
    ColliderTotal = static_cast<uint16_t>(ActiveCount(Colliders));
}

void Document::FindPropTop() {
    PropTop = 0;
    for (int s = MaxProps; s >= 1; --s) {
        if (Props[s].Active) {
            PropTop = s;
            break;
        }
    }
}

void Document::FindWayTop() {
    WayTop = 0;
    for (int s = MaxWaypoints; s >= 1; --s) {
        if (Map.Waypoints[s].Active) {
            WayTop = s;
            break;
        }
    }
}

void Document::Recount() {
    PlacedPropCount = PropCount();
    WaypointCount = WayCount();
    FindPropTop();
    FindWayTop();
    RecountSpawnPoints();
    RecountColliders();
}

Document::Document(EditorStartTag) : Document() {
    Map.BackgroundColorTop = Map.BackgroundColorBottom = 0x00FFFFFF;
}

void Document::RebuildBackground() {
    // Widened first: a division read from a file may be any 32-bit value.
    const float e = static_cast<float>(int64_t{SectorsNum} * Map.SectorsDivision);
    const uint32_t top = Map.BackgroundColorTop, bottom = Map.BackgroundColorBottom;
    auto& b = Map.BackgroundVertices;
    b[0] = FillVertex(top, -e, -e, 0, 1, 0, 0);
    b[1] = FillVertex(top, e, -e, 0, 1, 0, 0);
    b[2] = FillVertex(bottom, e, e, 0, 1, 0, 0);
    b[3] = FillVertex(bottom, e, e, 0, 1, 0, 0);
    b[4] = FillVertex(bottom, -e, e, 0, 1, 0, 0);
    b[5] = FillVertex(top, -e, -e, 0, 1, 0, 0);
}

void Document::MakeBackgroundOpaque() {
    Map.BackgroundColorTop = WinColorToARGB(ARGBToWinColor(Map.BackgroundColorTop));
    Map.BackgroundColorBottom = WinColorToARGB(ARGBToWinColor(Map.BackgroundColorBottom));
    RebuildBackground();
}

}  // namespace terramold
