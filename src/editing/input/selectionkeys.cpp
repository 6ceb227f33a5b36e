// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/input/selectionkeys.h"

#include <algorithm>

#include "document/rounding.h"

#include "editing/documentchange.h"
#include "editing/tabs/polygons/clipboard.h"
#include "editing/tabs/polygons/polygons.h"
#include "editing/tabs/waypoints/waypoints.h"

namespace terramold {

namespace {

bool AnyPolygonSelected(const Editor& e) {
    return IsPolygon(e.Doc().Map, e.Edit.SelectedPolygon) || MultiSelectionHoldsPolygon(e);
}

bool WaypointSelected(const Editor& e) {
    const int32_t w = e.Edit.SelectedWaypoint;
    return w >= 1 && w <= MaxWaypoints && e.Doc().Map.Waypoints[w].Active != 0;
}

}  // namespace

bool DeleteSelection(Editor& e) {
    if (e.Edit.WaypointMode) {
        if (!WaypointSelected(e)) return false;
        DeleteSelectedWaypoint(e);
        return true;
    }
    if (!AnyPolygonSelected(e)) return false;
    DeleteSelectedPolygons(e);
    return true;
}

bool CutSelection(Editor& e) {
    if (e.Edit.WaypointMode || !AnyPolygonSelected(e) || e.RefuseWhileCompiling()) return false;
    CopySelection(e);
    // What was copied goes, and nothing more: a paste leaves the polygon selected before it
    // selected beside the pasted ones, and the copy took only those.
    if (MultiSelectionHoldsPolygon(e)) e.Edit.SelectedPolygon = 0;
    DeleteSelectedPolygons(e, "Cut polygons");
    return true;
}

void SelectAllPolygons(Editor& e) {
    if (e.Edit.WaypointMode) return;
    // Every polygon lies inside a rectangle round all of them.
    const TPolyMap& m = e.Doc().Map;
    const int last = e.Edit.DrawnVertexCount > 0 ? m.PolyCount - 1 : m.PolyCount;
    if (last < 1) return;
    MapRect all{m.Vertices[1][0].X, m.Vertices[1][0].Y, m.Vertices[1][0].X, m.Vertices[1][0].Y};
    for (int p = 1; p <= last; ++p)
        for (const TMapVertex& v : m.Vertices[static_cast<size_t>(p)]) {
            all.Left = std::min(all.Left, v.X);
            all.Top = std::min(all.Top, v.Y);
            all.Right = std::max(all.Right, v.X);
            all.Bottom = std::max(all.Bottom, v.Y);
        }
    SelectPolygonsInRectangle(e, all, RectSelectMode::Replace);
}

float NudgeStepX(const Editor& e, bool far) {
    const ViewCamera& c = e.Edit.Camera;
    if (!far) return 1;
    if (!c.GridOn || GridTilesPerSide(c.GridLevel) == 0) return NudgeFarUnits;
    // The grid's lines run every half tile, on the screen.
    const float pixels = GridTileAt(c.GridLevel, 1, 1).X / 2;
    return c.Zoomed ? pixels / c.ZoomX : pixels;
}

float NudgeStepY(const Editor& e, bool far) {
    const ViewCamera& c = e.Edit.Camera;
    if (!far) return 1;
    if (!c.GridOn || GridTilesPerSide(c.GridLevel) == 0) return NudgeFarUnits;
    const float pixels = GridTileAt(c.GridLevel, 1, 1).Y / 2;
    return c.Zoomed ? pixels / c.ZoomY : pixels;
}

bool NudgeSelection(Editor& e, int dx, int dy, bool far) {
    const float x = static_cast<float>(dx) * NudgeStepX(e, far);
    const float y = static_cast<float>(dy) * NudgeStepY(e, far);
    if (e.Edit.WaypointMode) {
        if (!WaypointSelected(e)) return false;
        return NudgeSelectedWaypoint(e, RoundToInt32(x), RoundToInt32(y));
    }
    if (!AnyPolygonSelected(e)) return false;
    return NudgeSelectedPolygons(e, x, y);
}

}  // namespace terramold
