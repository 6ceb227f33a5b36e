#include "editing/polygons.h"

#include <cmath>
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

}  // namespace

uint32_t NewVertexColor(const Editor& e, int k) {
    return WinColorToARGB(e.Controls.VertexColors[static_cast<size_t>(k)].Color());
}

bool PolyAreaCheck(const Document& d) {
    const TPolyMap& m = d.Map;
    if (m.PolyCount < 1) return true;
    const PolygonVertices& v = m.Vertices[Slot(m.PolyCount)];
    const bool sameX = v[0].X == v[1].X || v[1].X == v[2].X || v[0].X == v[2].X;
    const bool sameY = v[0].Y == v[1].Y || v[1].Y == v[2].Y || v[0].Y == v[2].Y;
    return !(sameX && sameY);
}

int InsertPolygonSlot(Editor& e) {
    EditingState& s = e.Edit;
    TPolyMap& m = e.Doc().Map;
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
        e.Dialogs().MessageBox(MultiSelectionLimitText, ApplicationTitle, MessageIcon::Warning);
        return true;
    }
    s.MultiSelection[Slot(++s.MultiSelectionCount)] = found;
    e.ShowSelectedNumber();
    e.RebuildSelectionOverlay();
    return true;
}

void DeleteSelectedPolygons(Editor& e) {
    DocumentChange change(e, Snapshot | Info);
    if (!change) return;
    EditingState& s = e.Edit;
    TPolyMap& m = e.Doc().Map;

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
    for (int p = 1; p <= m.PolyCount; ++p) {
        if (drop[Slot(p)]) continue;
        ++kept;
        if (kept == p) continue;
        m.Vertices[Slot(kept)] = m.Vertices[Slot(p)];
        m.Normals[Slot(kept)] = m.Normals[Slot(p)];
        m.PolyTypes[Slot(kept)] = m.PolyTypes[Slot(p)];
    }
    // The polygons after a deleted one moved down: the sector table no longer names them.
    if (kept != m.PolyCount) change.Add(Uncompile);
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
    TPolyMap& m = e.Doc().Map;
    if (!IsPolygon(m, s.SelectedPolygon) || m.PolyCount >= MaxPolygons) return;
    DocumentChange change(e, Snapshot | Uncompile | Refresh | Info);
    if (!change) return;
    // Coincident vertices make an edge of no length; its distance is that to the point, so the
    // choice stays defined.
    const int edge = NearestEdge(m, s.SelectedPolygon, click);
    const int n = InsertPolygonSlot(e);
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
    Document& d = e.Doc();
    TPolyMap& m = d.Map;
    const bool starting = s.DrawnVertexCount == 0;
    if (starting && m.PolyCount >= MaxPolygons) return false;
    // A later vertex changes the map too: it may have been saved with the polygon unfinished.
    DocumentChange change(e, starting ? (Snapshot | Uncompile | Info) : (Uncompile | Unsave));
    if (!change) return false;

    const int n = s.DrawnVertexCount + 1;
    float x = click.X, y = click.Y;
    uint32_t color = NewVertexColor(e, n - 1);
    if (!e.Controls.CheckBox2) {
        // Later vertices are compared with the already snapped position: the last one in
        // visiting order wins.
        const int existing = starting ? m.PolyCount : m.PolyCount - 1;
        for (int p = 1; p <= existing; ++p)
            for (const TMapVertex& v : m.Vertices[Slot(p)])
                if (std::fabs(v.X - x) < SnapDistance && std::fabs(v.Y - y) < SnapDistance) {
                    x = v.X;
                    y = v.Y;
                    if (e.Config.UseGetColor) color = v.Color;
                }
    }
    s.NewVertexX[Slot(n)] = x;
    s.NewVertexY[Slot(n)] = y;
    if (starting) InsertPolygonSlot(e);
    s.DrawnVertexCount = n;

    const int p = m.PolyCount;
    PolygonVertices& v = m.Vertices[Slot(p)];
    v[Slot(n - 1)] = Placed(color, RoundToWhole(x), RoundToWhole(y));
    if (n < 3) return true;

    s.DrawnVertexCount = 0;
    if (PolygonCross(v) < 0) std::swap(v[0], v[1]);
    ComputePolygonNormals(m, p);
    m.PolyTypes[Slot(p)] = static_cast<uint8_t>(e.Controls.PolyBox);
    if (!PolyAreaCheck(d)) {
        e.Dialogs().InfoBox(PolygonTooSmallText);
        --m.PolyCount;
        e.RefreshVertexBuffers();
        change.Add(Info);
    }
    return e.RefreshVertexBuffers();
}

bool PolygonPreviewStep(Editor& e) {
    EditingState& s = e.Edit;
    TPolyMap& m = e.Doc().Map;
    if ((s.DrawnVertexCount != 1 && s.DrawnVertexCount != 2) || m.PolyCount < 1 || e.Compiling)
        return true;
    const TPoint2 c = CursorPoint(e);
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

bool MoveSelectionStep(Editor& e) {
    if (e.Compiling) return false;
    EditingState& s = e.Edit;
    TPolyMap& m = e.Doc().Map;
    const float dx = s.Camera.MouseDeltaX, dy = s.Camera.MouseDeltaY;
    auto moved = [&](const TMapVertex& v) { return Placed(v.Color, v.X, v.Y, v.Tu, v.Tv); };

    if (s.MultiSelectionCount > 0) {
        DocumentChange change(e, Uncompile | Unsave | Overlay | Refresh);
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
    if (!IsPolygon(m, s.SelectedPolygon)) return true;
    DocumentChange change(e, Uncompile | Unsave | Refresh);
    const int p = s.SelectedPolygon;
    PolygonVertices& v = m.Vertices[Slot(p)];
    const TPoint2 c = CursorPoint(e);
    bool one = false;
    for (int i = 1; i <= 3; ++i) {
        const TMapVertex& vi = v[Slot(i - 1)];
        if (s.GrabbedVertex > 0 || PointDistance(c, {vi.X, vi.Y}) < GrabDistance) {
            if (s.GrabbedVertex == 0) s.GrabbedVertex = i;
            TMapVertex& g = v[Slot(s.GrabbedVertex - 1)];
            g.X = g.X + dx;
            g.Y = g.Y + dy;
            // Dragged across the opposite edge, the winding turns and vertices 1 and 2 trade
            // places; the drag goes on with the grabbed slot.
            ComputePolygonNormals(m, p);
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

}  // namespace terramold
