#include "document/document.h"

namespace terramold {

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

int32_t Document::PropCount() const {
    return ActiveCount(Props);
}

int32_t Document::WayCount() const {
    return ActiveCount(Map.Waypoints);
}

void Document::SpawnCount() {
    SpawnTotal = static_cast<uint16_t>(ActiveCount(Spawns));
}

void Document::ColliderCount() {
    ColliderTotal = static_cast<uint16_t>(ActiveCount(Colliders));
}

void Document::SetRenderProp() {
    PropTop = 0;
    for (int s = MaxProps; s >= 1; --s) {
        if (Props[s].Active) {
            PropTop = s;
            break;
        }
    }
}

void Document::SetRenderWay() {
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
    SetRenderProp();
    SetRenderWay();
    SpawnCount();
    ColliderCount();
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

void Document::ApplyBackgroundColorBoxes() {
    Map.BackgroundColorTop = WinColorToARGB(Settings.UpperColor);
    Map.BackgroundColorBottom = WinColorToARGB(Settings.LowerColor);
    RebuildBackground();
}

}  // namespace terramold
