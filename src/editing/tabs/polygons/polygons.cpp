// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/tabs/polygons/polygons.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "document/rounding.h"
#include "editing/documentchange.h"

namespace terramold {

namespace {

size_t Slot(int polygon) {
    return static_cast<size_t>(polygon);
}

TPoint2 CursorPoint(const Editor& e) {
    const ViewCamera& c = e.Edit.Camera;
    return {static_cast<float>(c.CursorMapX), static_cast<float>(c.CursorMapY)};
}

// A vertex as moves and new polygons store it: z 1, Rhw 1.
TMapVertex Placed(uint32_t color, float x, float y, float tu = 0, float tv = 0) {
    return FillVertex(color, x, y, 1, 1, tu, tv);
}

TMapVertex Rebuilt(const TMapVertex& v) {
    return Placed(v.Color, v.X, v.Y);
}

bool PolygonInside(const TPolyMap& m, int polygon, const MapRect& r) {
    for (const TMapVertex& v : m.Vertices[Slot(polygon)])
        if (!(v.X >= r.Left && v.X <= r.Right && v.Y >= r.Top && v.Y <= r.Bottom)) return false;
    return true;
}

// Where a vertex dragged to `raw` goes with grid snapping: onto a vertex of another polygon
// within the snapping distance (as a new vertex would, unless "Don't Connect vertices." is
// checked), otherwise onto the grid.
TPoint2 SnappedDragPoint(const Editor& e, int polygon, TPoint2 raw) {
    const TPolyMap& m = e.Doc().Map;
    TPoint2 at = raw;
    bool onVertex = false;
    if (!e.Controls.DontConnectVertices)
        for (int p = 1; p <= m.PolyCount; ++p) {
            // The polygon being drawn has corners that only follow the cursor.
            if (p == polygon || (p == m.PolyCount && e.Edit.DrawnVertexCount > 0)) continue;
            for (const TMapVertex& v : m.Vertices[Slot(p)])
                if (std::fabs(v.X - at.X) < SnapDistance && std::fabs(v.Y - at.Y) < SnapDistance) {
                    at = {v.X, v.Y};
                    onVertex = true;
                }
        }
    if (onVertex) return at;
    const CameraPoint g = SnapToGrid(e.Edit.Camera, raw.X, raw.Y);
    return {static_cast<float>(g.X), static_cast<float>(g.Y)};
}

}  // namespace

uint32_t NewVertexColor(const Editor& e, int k) {
    return WinColorToARGB(e.Controls.VertexColors[static_cast<size_t>(k)].Color());
}

bool LastPolygonHasArea(const Document& d) {
    const TPolyMap& m = d.Map;
    if (m.PolyCount < 1) return true;
    const PolygonVertices& v = m.Vertices[Slot(m.PolyCount)];
    // Twice the area, in double so that the products of the stored singles are exact. A new
    // polygon's vertices are whole map units, so twice its area is a whole number: below one it
    // is zero, the vertices coincident or on one line, and the polygon encloses nothing.
    const double ax = v[1].X - double{v[0].X}, ay = v[1].Y - double{v[0].Y};
    const double bx = v[2].X - double{v[0].X}, by = v[2].Y - double{v[0].Y};
    return std::fabs(ax * by - ay * bx) >= 1.0;  // NaN fails too
}

int InsertPolygonSlot(Editor& e, DocumentChange& change) {
    EditingState& s = e.Edit;
    TPolyMap& m = change.Doc().Map;
    const int last = ++m.PolyCount;
    int slot = last;
    if (s.DrawnVertexCount > 0 && last >= 2) {
        // The polygon being drawn moves up one so that its next vertices still go to the last
        // slot.
        slot = last - 1;
        m.Vertices[Slot(last)] = m.Vertices[Slot(slot)];
        m.Normals[Slot(last)] = m.Normals[Slot(slot)];
        m.PolyTypes[Slot(last)] = m.PolyTypes[Slot(slot)];
        if (s.SelectedPolygon == slot) s.SelectedPolygon = last;
        for (int i = 1; i <= s.MultiSelectionCount; ++i)
            if (s.MultiSelection[Slot(i)] == slot) s.MultiSelection[Slot(i)] = last;
    }
    // A slot past the count may still hold a deleted polygon; a new one starts from nothing,
    // normals with z 0 included.
    m.Vertices[Slot(slot)] = PolygonVertices{};
    m.Normals[Slot(slot)] = PolygonNormals{};
    m.PolyTypes[Slot(slot)] = 0;
    return slot;
}

void SelectPolygonAtCursor(Editor& e) {
    EditingState& s = e.Edit;
    const TPolyMap& m = e.Doc().Map;
    const TPoint2 c = CursorPoint(e);
    s.SelectedPolygon = 0;
    int hits = 0;
    for (int p = 1; p <= m.PolyCount; ++p) {
        if (!PointInPolygon(m, p, c.X, c.Y)) continue;
        ++hits;
        if (hits == 1 && p != s.PickFirst) {
            s.PickFirst = p;
            s.PickCycle = 1;
        }
        if (hits == s.PickCycle) {
            s.SelectedPolygon = p;
            break;
        }
    }
    if (hits > 0 && s.SelectedPolygon == 0) {
        s.SelectedPolygon = s.PickFirst;
        s.PickCycle = 1;
    }
    s.MultiSelectionCount = 0;
    if (s.SelectedPolygon > 0) {
        e.RebuildSelectionOverlay();
        ++s.PickCycle;
        e.ShowPolygonSelected(s.SelectedPolygon);
    } else {
        s.PickCycle = 1;
        e.RebuildSelectionOverlay();
        e.ShowNoPolygonSelected();
    }
}

bool ToggleMultiSelection(Editor& e) {
    EditingState& s = e.Edit;
    const TPolyMap& m = e.Doc().Map;
    const TPoint2 c = CursorPoint(e);
    int found = 0;
    for (int p = 1; p <= m.PolyCount && found == 0; ++p)
        if (PointInPolygon(m, p, c.X, c.Y)) found = p;
    if (found == 0) return false;

    for (int i = 1; i <= s.MultiSelectionCount; ++i) {
        if (s.MultiSelection[Slot(i)] != found) continue;
        s.MultiSelection[Slot(i)] = s.MultiSelection[Slot(s.MultiSelectionCount)];
        --s.MultiSelectionCount;
        e.ShowSelectedNumber();
        e.RebuildSelectionOverlay();
        return true;
    }
    s.SelectedPolygon = 0;
    if (s.MultiSelectionCount >= MaxMultiSelection) {
        e.Dialogs().OkBox(MultiSelectionLimitText, ApplicationTitle, MessageIcon::Warning);
        return true;
    }
    s.MultiSelection[Slot(++s.MultiSelectionCount)] = found;
    e.ShowSelectedNumber();
    e.RebuildSelectionOverlay();
    return true;
}

void SelectPolygonsInRectangle(Editor& e, const MapRect& rect, RectSelectMode mode) {
    EditingState& s = e.Edit;
    const TPolyMap& m = e.Doc().Map;
    const MapRect r{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                    std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)};
    const int last = s.DrawnVertexCount > 0 ? m.PolyCount - 1 : m.PolyCount;

    if (mode == RectSelectMode::Remove) {
        // The rest keep the order they were added in.
        int kept = 0;
        for (int i = 1; i <= s.MultiSelectionCount; ++i) {
            const int32_t p = s.MultiSelection[Slot(i)];
            if (IsPolygon(m, p) && p <= last && PolygonInside(m, p, r)) continue;
            s.MultiSelection[Slot(++kept)] = p;
        }
        if (kept == s.MultiSelectionCount) return;
        s.MultiSelectionCount = kept;
        e.ShowSelectedNumber();
        e.RebuildSelectionOverlay();
        return;
    }
    const bool replace = mode == RectSelectMode::Replace;
    const bool hadSelection = s.SelectedPolygon > 0 || s.MultiSelectionCount > 0;
    if (replace) s.MultiSelectionCount = 0;
    std::vector<char> listed(Slot(std::max(m.PolyCount, 0)) + 1, 0);
    for (const int32_t* p = s.MultiBegin(); p != s.MultiEnd(); ++p)
        if (IsPolygon(m, *p)) listed[Slot(*p)] = 1;
    bool any = false, full = false;
    for (int p = 1; p <= last; ++p) {
        if (listed[Slot(p)] || !PolygonInside(m, p, r)) continue;
        any = true;
        if (s.MultiSelectionCount >= MaxMultiSelection) {
            full = true;
            break;
        }
        s.MultiSelection[Slot(++s.MultiSelectionCount)] = p;
    }
    if (!any && !replace) return;
    s.SelectedPolygon = 0;
    if (full) e.Dialogs().OkBox(MultiSelectionLimitText, ApplicationTitle, MessageIcon::Warning);
    if (s.MultiSelectionCount > 0) {
        e.ShowSelectedNumber();
    } else {
        // A rectangle round nothing empties the selection, as a click on nothing does.
        s.PickCycle = 1;
        if (!hadSelection) return;
        e.ShowNoPolygonSelected();
    }
    e.RebuildSelectionOverlay();
}

bool RectanglePressRule(Editor& e, const MouseEvent& ev) {
    EditingState& s = e.Edit;
    const EditorControls& c = e.Controls;
    const KeyModifiers& k = ev.Keys;
    if (ev.Button != MouseButton::Left || s.WaypointMode || s.AnyOneShotMode() ||
        s.DrawnVertexCount > 0 || c.Stretch || c.Darken || c.Lighten || c.PaintColor)
        return false;
    // Shift alone drags the selection; Ctrl with Alt is no gesture of ours.
    RectSelectMode mode = RectSelectMode::Replace;
    if (k.Ctrl && k.Alt) return false;
    if (k.Ctrl || k.Alt)
        mode = k.Shift ? RectSelectMode::Remove : RectSelectMode::Add;
    else if (k.Shift)
        return false;
    const TPolyMap& m = e.Doc().Map;
    const CameraPoint at = MapPositionOf(s.Camera, ev.X, ev.Y);
    for (int p = 1; p <= m.PolyCount; ++p)
        if (PointInPolygon(m, p, static_cast<float>(at.X), static_cast<float>(at.Y))) return false;
    s.RectSelecting = true;
    s.RectDragged = false;
    s.RectMode = mode;
    s.RectAnchorX = at.X;
    s.RectAnchorY = at.Y;
    s.RectPressX = ev.X;
    s.RectPressY = ev.Y;
    return true;
}

void RectangleMoveRule(Editor& e, const MouseEvent& ev) {
    EditingState& s = e.Edit;
    if (!s.RectSelecting || s.RectDragged) return;
    s.RectDragged = std::abs(int64_t{ev.X} - s.RectPressX) > ClickSlopPixels ||
                    std::abs(int64_t{ev.Y} - s.RectPressY) > ClickSlopPixels;
}

bool EndRectangleSelection(Editor& e, const MouseEvent& ev) {
    EditingState& s = e.Edit;
    if (ev.Button != MouseButton::Left || !s.RectSelecting) return false;
    RectangleMoveRule(e, ev);
    s.RectSelecting = false;
    // A click without a drag, for the rules that follow.
    if (!s.RectDragged) return false;
    s.RectDragged = false;
    SelectPolygonsInRectangle(e, s.SelectionRectangle(), s.RectMode);
    return true;
}

void AbandonPolygonBeingDrawn(Editor& e) {
    if (e.Edit.DrawnVertexCount <= 0) return;
    {
        // A compile while drawing entered it into the table. The step its first vertex took
        // goes with it when the map is as it was then: the next Undo takes back the change
        // before, and the map is saved and compiled as it was.
        DocumentChange change(e, "Abandon polygon", Uncompile | Refresh | Info | Abandons);
        if (!change) return;
        // It already holds the last slot.
        TPolyMap& m = change.Doc().Map;
        if (m.PolyCount > 0) --m.PolyCount;
        e.Edit.DrawnVertexCount = 0;
    }
    e.ShowModeText();
}

void DeleteSelectedPolygons(Editor& e, const char* name) {
    // With nothing selected the map stays as it was, and the change takes no step.
    DocumentChange change(e, name, Snapshot | Info);
    if (!change) return;
    EditingState& s = e.Edit;
    TPolyMap& m = change.Doc().Map;

    // Both selections name polygons by their numbers before the delete, so they are removed in
    // one pass: removing one first would shift the numbers of the others.
    std::vector<char> drop(Slot(m.PolyCount) + 1, 0);
    if (IsPolygon(m, s.SelectedPolygon)) drop[Slot(s.SelectedPolygon)] = 1;
    for (int i = 1; i <= s.MultiSelectionCount; ++i)
        if (IsPolygon(m, s.MultiSelection[Slot(i)])) drop[Slot(s.MultiSelection[Slot(i)])] = 1;
    // The polygon being drawn holds the last slot; deleting it ends the drawing.
    if (s.DrawnVertexCount > 0 && m.PolyCount > 0 && drop[Slot(m.PolyCount)])
        s.DrawnVertexCount = 0;

    int kept = 0;
    std::vector<int16_t> to(Slot(m.PolyCount) + 1, 0);  // each polygon's number after, 0: gone
    for (int p = 1; p <= m.PolyCount; ++p) {
        if (drop[Slot(p)]) continue;
        to[Slot(p)] = static_cast<int16_t>(++kept);
        if (kept == p) continue;
        m.Vertices[Slot(kept)] = m.Vertices[Slot(p)];
        m.Normals[Slot(kept)] = m.Normals[Slot(p)];
        m.PolyTypes[Slot(kept)] = m.PolyTypes[Slot(p)];
    }
    // The sector table follows: the polygons after a deleted one moved down, and the deleted
    // ones are in no sector any more, so a table that matched the polygons still does.
    if (kept != m.PolyCount) {
        for (int i = -SectorsNum; i <= SectorsNum; ++i)
            for (int j = -SectorsNum; j <= SectorsNum; ++j) {
                TSectorCell& cell = m.SectorGrid.Cell(i, j);
                int listed = 0;
                for (int k = 0; k < cell.Count; ++k) {
                    const int16_t p = cell.Polys[k];
                    // A number the map never had stays, for the checks to name.
                    const int16_t now = p >= 1 && p <= m.PolyCount ? to[Slot(p)] : p;
                    if (now != 0) cell.Polys[listed++] = now;
                }
                cell.Count = static_cast<uint8_t>(listed);
            }
    }
    m.PolyCount = kept;

    if (s.SelectedPolygon > 0) {
        s.SelectedPolygon = 0;
        change.Add(Refresh);
    }
    if (s.MultiSelectionCount > 0) {
        s.MultiSelectionCount = 0;
        change.Add(Overlay | Refresh);
    }
    e.ShowNoPolygonSelected();
}

void DividePolygon(Editor& e, TPoint2 click) {
    EditingState& s = e.Edit;
    if (!IsPolygon(e.Doc(), s.SelectedPolygon) || e.Doc().Map.PolyCount >= MaxPolygons) return;
    DocumentChange change(e, "Divide polygon", Snapshot | Uncompile | Refresh | Info);
    if (!change) return;
    TPolyMap& m = change.Doc().Map;
    // Coincident vertices make an edge of no length; its distance is that to the point, so the
    // choice stays defined.
    const int edge = NearestEdge(m, s.SelectedPolygon, click);
    const int n = InsertPolygonSlot(e, change);
    const int sp = s.SelectedPolygon;  // moved if it was the polygon being drawn
    const PolygonVertices v = m.Vertices[Slot(sp)];
    const TMapVertex a = Rebuilt(v[0]), b = Rebuilt(v[1]), c = Rebuilt(v[2]);
    auto at = [&](const TMapVertex& colorOf) { return Placed(colorOf.Color, click.X, click.Y); };
    PolygonVertices& S = m.Vertices[Slot(sp)];
    PolygonVertices& N = m.Vertices[Slot(n)];
    switch (edge) {
        case 1:
            S = {a, at(b), c};
            N = {at(b), b, c};
            break;
        case 2:
            S = {a, b, at(c)};
            N = {a, at(c), c};
            break;
        default:
            S = {at(a), b, c};
            N = {a, b, at(a)};
            break;
    }
    m.PolyTypes[Slot(n)] = m.PolyTypes[Slot(sp)];
    ComputePolygonNormals(m, n);
    ComputePolygonNormals(m, sp);
}

bool PlaceVertex(Editor& e, TPoint2 click) {
    EditingState& s = e.Edit;
    const bool starting = s.DrawnVertexCount == 0;
    if (starting && e.Doc().Map.PolyCount >= MaxPolygons) return false;
    // A later vertex changes the map too: it may have been saved with the polygon unfinished.
    DocumentChange change(e, starting ? "Draw polygon" : "Place vertex",
                          starting ? (Snapshot | Uncompile | Info) : (Uncompile | Unsave));
    if (!change) return false;
    Document& d = change.Doc();
    TPolyMap& m = d.Map;

    const int n = s.DrawnVertexCount + 1;
    float x = click.X, y = click.Y;
    uint32_t color = NewVertexColor(e, n - 1);
    bool onVertex = false;
    if (!e.Controls.DontConnectVertices) {
        // Later vertices are compared with the already snapped position: the last one in
        // visiting order wins.
        const int existing = starting ? m.PolyCount : m.PolyCount - 1;
        for (int p = 1; p <= existing; ++p)
            for (const TMapVertex& v : m.Vertices[Slot(p)])
                if (std::fabs(v.X - x) < SnapDistance && std::fabs(v.Y - y) < SnapDistance) {
                    x = v.X;
                    y = v.Y;
                    onVertex = true;
                    if (e.Config.UseGetColor) color = v.Color;
                }
    }
    // Joining a vertex that is there comes first; the grid only places a free one.
    if (!onVertex && GridSnapActive(s.Camera)) {
        const CameraPoint g = SnapToGrid(s.Camera, x, y);
        x = static_cast<float>(g.X);
        y = static_cast<float>(g.Y);
    }
    s.NewVertexX[Slot(n)] = x;
    s.NewVertexY[Slot(n)] = y;
    if (starting) InsertPolygonSlot(e, change);
    s.DrawnVertexCount = n;

    const int p = m.PolyCount;
    PolygonVertices& v = m.Vertices[Slot(p)];
    v[Slot(n - 1)] = Placed(color, RoundToWhole(x), RoundToWhole(y));
    if (n < 3) return true;

    s.DrawnVertexCount = 0;
    if (PolygonCross(v) < 0) std::swap(v[0], v[1]);
    ComputePolygonNormals(m, p);
    m.PolyTypes[Slot(p)] = static_cast<uint8_t>(e.Controls.NewPolygonType);
    if (!LastPolygonHasArea(d)) {
        e.Dialogs().InfoBox(PolygonTooSmallText);
        --m.PolyCount;
        e.RefreshVertexBuffers();
        change.Add(Info);
    }
    return e.RefreshVertexBuffers();
}

bool PolygonPreviewStep(Editor& e) {
    EditingState& s = e.Edit;
    if ((s.DrawnVertexCount != 1 && s.DrawnVertexCount != 2) || e.Doc().Map.PolyCount < 1 ||
        e.Compiling())
        return true;
    const TPoint2 c = CursorPoint(e);
    // The polygon being drawn follows the cursor: a table compiled meanwhile no longer fits it.
    DocumentChange change(e, "Draw polygon", Uncompile);
    TPolyMap& m = change.Doc().Map;
    PolygonVertices& v = m.Vertices[Slot(m.PolyCount)];
    if (s.DrawnVertexCount == 1) {
        // A sliver from the first vertex to the cursor.
        v[1] = FillVertex(NewVertexColor(e, 1), c.X, c.Y, 0.5f, 1, 0, 0);
        v[2] = FillVertex(NewVertexColor(e, 2), c.X - 1, c.Y + 1, 0.5f, 1, 0, 0);
    } else {
        v[2] = FillVertex(NewVertexColor(e, 2), c.X, c.Y, 0.5f, 1, 0, 0);
    }
    return e.RefreshBuffers();
}

std::string MoveSelectionName(const EditingState& s) {
    if (s.MultiSelectionCount == 1) return "Move 1 polygon";
    if (s.MultiSelectionCount > 0)
        return "Move " + std::to_string(s.MultiSelectionCount) + " polygons";
    return "Move polygon";
}

bool MoveSelectionStep(Editor& e) {
    if (e.Compiling()) return false;
    EditingState& s = e.Edit;
    const TPolyMap& seen = e.Doc().Map;
    const float dx = s.Camera.MouseDeltaX, dy = s.Camera.MouseDeltaY;
    auto moved = [&](const TMapVertex& v) { return Placed(v.Color, v.X, v.Y, v.Tu, v.Tv); };

    if (s.MultiSelectionCount > 0) {
        // A frame without motion moves nothing: no change, so no "*" for a click that did not
        // drag.
        if (dx == 0 && dy == 0) return true;
        DocumentChange change(e, MoveSelectionName(s), Uncompile | Unsave | Overlay | Refresh);
        TPolyMap& m = change.Doc().Map;
        for (const int32_t* p = s.MultiBegin(); p != s.MultiEnd(); ++p) {
            if (!IsPolygon(m, *p)) continue;
            for (TMapVertex& v : m.Vertices[Slot(*p)]) {
                v.X = v.X + dx;
                v.Y = v.Y + dy;
                v = moved(v);
            }
        }
        return true;
    }
    if (s.SelectedPolygon <= 0) return false;
    if (!IsPolygon(seen, s.SelectedPolygon)) return true;
    DocumentChange change(e, MoveSelectionName(s), Uncompile | Unsave | Refresh);
    TPolyMap& m = change.Doc().Map;
    const int p = s.SelectedPolygon;
    PolygonVertices& v = m.Vertices[Slot(p)];
    const PolygonVertices before = v;
    const PolygonNormals normalsBefore = m.Normals[Slot(p)];
    // A frame that left the polygon as it was is no change.
    struct Unchanged {
        DocumentChange& Change;
        const PolygonVertices &Before, &Now;
        const PolygonNormals &NormalsBefore, &Normals;
        ~Unchanged() {
            // The bytes the file stores: a -0 written over 0 is a change too.
            // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
            if (std::memcmp(&Before, &Now, sizeof Now) == 0 &&
                // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
                std::memcmp(&NormalsBefore, &Normals, sizeof Normals) == 0)
                Change.Cancel();
        }
    } unchanged{change, before, v, normalsBefore, m.Normals[Slot(p)]};
    const TPoint2 c = CursorPoint(e);
    bool one = false;
    for (int i = 1; i <= 3; ++i) {
        const TMapVertex& vi = v[Slot(i - 1)];
        if (s.GrabbedVertex > 0 || PointDistance(c, {vi.X, vi.Y}) < GrabDistance) {
            if (s.GrabbedVertex == 0) {
                s.GrabbedVertex = i;
                s.GrabbedRawX = vi.X;
                s.GrabbedRawY = vi.Y;
            }
            TMapVertex& g = v[Slot(s.GrabbedVertex - 1)];
            if (GridSnapActive(s.Camera)) {
                s.GrabbedRawX = s.GrabbedRawX + dx;
                s.GrabbedRawY = s.GrabbedRawY + dy;
                const TPoint2 to = SnappedDragPoint(e, p, {s.GrabbedRawX, s.GrabbedRawY});
                g.X = to.X;
                g.Y = to.Y;
            } else {
                g.X = g.X + dx;
                g.Y = g.Y + dy;
            }
            const TPoint2 placed{g.X, g.Y};
            // Dragged across the opposite edge, the winding turns and vertices 1 and 2 trade
            // places; the drag goes on with the grabbed slot.
            ComputePolygonNormals(m, p);
            // After such a trade the slot holds the other vertex, which goes on from where it is.
            const TMapVertex& now = v[Slot(s.GrabbedVertex - 1)];
            if (now.X != placed.X || now.Y != placed.Y) {
                s.GrabbedRawX = now.X;
                s.GrabbedRawY = now.Y;
            }
            one = true;
            break;
        }
    }
    if (!one)
        for (TMapVertex& vi : v) {
            vi.X = vi.X + dx;
            vi.Y = vi.Y + dy;
        }
    for (TMapVertex& vi : v) vi = moved(vi);
    return true;
}

bool NudgeSelectedPolygons(Editor& e, float dx, float dy) {
    EditingState& s = e.Edit;
    const bool multi = s.MultiSelectionCount > 0;
    if (!multi && !IsPolygon(e.Doc(), s.SelectedPolygon)) return false;
    DocumentChange change(
        e, MoveSelectionName(s),
        Snapshot | Continues | Uncompile | Unsave | Refresh | (multi ? Overlay : 0u));
    if (!change) return false;
    TPolyMap& m = change.Doc().Map;
    auto move = [&](int p) {
        for (TMapVertex& v : m.Vertices[Slot(p)])
            v = Placed(v.Color, v.X + dx, v.Y + dy, v.Tu, v.Tv);
    };
    if (multi) {
        for (const int32_t* p = s.MultiBegin(); p != s.MultiEnd(); ++p)
            if (IsPolygon(m, *p)) move(*p);
    } else {
        move(s.SelectedPolygon);
    }
    return true;
}

}  // namespace terramold
