// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/tabs/polygons/vertexcolors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "document/geometry.h"
#include "editing/documentchange.h"
#include "editing/settings/config.h"
#include "tools/vertexbrush.h"

namespace terramold {

namespace {

PolygonVertices& VerticesOf(Document& d, int32_t n) {
    return d.Map.Vertices[static_cast<size_t>(n)];
}
const PolygonVertices& VerticesOf(const Document& d, int32_t n) {
    return d.Map.Vertices[static_cast<size_t>(n)];
}

void SetPolygonColors(Document& d, int32_t n, const std::array<ColorBoxValue, 3>& boxes) {
    PolygonVertices& vs = VerticesOf(d, n);
    for (size_t k = 0; k < 3; ++k)
        RebuildVertex(vs[k], BoxToVertexColor(boxes[k]), vs[k].Tu, vs[k].Tv);
}

// Darken or Lighten one vertex at `distance` from the pointer. A stroke ends painting.
void Shade(Editor& e, TMapVertex& v, float distance) {
    EditorControls& c = e.Controls;
    if (c.PaintColor) {
        c.PaintColor = false;
        ApplyPaintColor(e);
    }
    ShadeVertex(v, c.Darken, distance);
}

// How near the pointer came to `v` since the brush last worked: the distance to the trail it
// left, or to the cursor when it has none.
float TrailDistance(const EditingState& s, const TMapVertex& v) {
    const ViewCamera& c = s.Camera;
    if (s.BrushTrailCount <= 1)
        return VertexDistance(v, static_cast<float>(c.CursorMapX),
                              static_cast<float>(c.CursorMapY));
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 1; i < s.BrushTrailCount; ++i) {
        const CameraPoint a = s.BrushTrail[static_cast<size_t>(i - 1)];
        const CameraPoint b = s.BrushTrail[static_cast<size_t>(i)];
        const double ax = a.X, ay = a.Y, bx = double(b.X) - ax, by = double(b.Y) - ay;
        const double px = double(v.X) - ax, py = double(v.Y) - ay;
        const double len = bx * bx + by * by;
        const double t = len > 0 ? std::clamp((px * bx + py * by) / len, 0.0, 1.0) : 0.0;
        const double d = std::hypot(px - t * bx, py - t * by);
        nearest = std::min(nearest, static_cast<float>(d));
    }
    return nearest;
}

}  // namespace

uint32_t BoxToVertexColor(const ColorBoxValue& box) {
    return WinColorToARGB(box.Color());
}

void ChooseBoxColor(Editor& e, ColorBoxValue& box) {
    if (box.Item != ColorBoxCustom) return;
    if (auto chosen = e.Dialogs().ColorDialog(box.Color(), e.Controls.CustomColors))
        box.SetColor(*chosen);
}

void GetVertexColors(Editor& e) {
    const Document& d = e.Doc();
    const EditingState& s = e.Edit;
    const bool single = IsPolygon(d, s.SelectedPolygon);
    const bool multi = s.MultiSelectionCount > 0;
    if (!single && !multi) return;
    auto& boxes = e.Controls.VertexColors;
    for (auto& b : boxes) b.Item = ColorBoxWhite;
    auto take = [&](int32_t n) {
        const PolygonVertices& vs = VerticesOf(d, n);
        for (size_t k = 0; k < 3; ++k) boxes[k].SetColor(ARGBToWinColor(vs[k].Color));
    };
    if (single) take(s.SelectedPolygon);
    // The first multi-selected polygon wins over the single selection.
    if (multi && IsPolygon(d, s.MultiSelection[1])) take(s.MultiSelection[1]);
}

void SetVertexColors(Editor& e) {
    EditingState& s = e.Edit;
    const auto& boxes = e.Controls.VertexColors;
    if (IsPolygon(e.Doc(), s.SelectedPolygon)) {
        DocumentChange change(e, "Set vertex colours", Snapshot | Refresh | Unsave);
        if (!change) return;
        SetPolygonColors(change.Doc(), s.SelectedPolygon, boxes);
    }
    if (s.MultiSelectionCount > 0) {
        DocumentChange change(e, "Set vertex colours", Snapshot | Refresh | Overlay | Unsave);
        if (!change) return;
        Document& d = change.Doc();
        for (const int32_t* p = s.MultiBegin(); p != s.MultiEnd(); ++p)
            if (IsPolygon(d, *p)) SetPolygonColors(d, *p, boxes);
        s.MultiSelectionCount = 0;
    }
}

void ApplyPaintColor(Editor& e) {
    EditorControls& c = e.Controls;
    c.QuickEnabled = c.PaintColor;
    if (!c.PaintColor) return;
    // While painting, clicks paint instead of selecting.
    e.Edit.SelectedPolygon = 0;
    e.Edit.MultiSelectionCount = 0;
    e.RebuildSelectionOverlay();
    e.ShowNoPolygonSelected();
}

void PickPaintColor(Editor& e) {
    EditorControls& c = e.Controls;
    if (auto chosen = e.Dialogs().ColorDialog(c.PaintSwatch, c.CustomColors)) {
        c.PaintSwatch = *chosen & 0xFFFFFF;
        SetPaintSwatchText(c);
    }
}

void SetPaintSwatchText(EditorControls& c) {
    const uint32_t sum =
        (c.PaintSwatch & 0xFF) + ((c.PaintSwatch >> 8) & 0xFF) + ((c.PaintSwatch >> 16) & 0xFF);
    c.PaintSwatchTextWhite = sum <= 381;
}

void ToggleBrush(Editor& e, BrushToggle which) {
    // Choosing changes nothing of the map: the stroke takes its step when it starts.
    DocumentChange change(e, "Choose brush", 0);
    if (!change) return;
    EditorControls& c = e.Controls;
    bool& button = which == BrushToggle::Stretch  ? c.Stretch
                   : which == BrushToggle::Darken ? c.Darken
                                                  : c.Lighten;
    const bool down = !button;
    c.Stretch = c.Darken = c.Lighten = false;
    button = down;
}

bool BrushActive(const EditorControls& c) {
    return c.Stretch || c.Darken || c.Lighten || c.PaintColor;
}

void VertexBrushStep(Editor& e) {
    EditorControls& c = e.Controls;
    if (!BrushActive(c)) return;
    // No step of its own (the press that began the stroke took it); the compiled flag stays.
    DocumentChange change(e, "Paint vertices", Refresh);
    if (!change) return;
    Document& d = change.Doc();
    EditingState& s = e.Edit;
    const float dx = s.Camera.MouseDeltaX, dy = s.Camera.MouseDeltaY;
    // A vertex the brush changed is a change of the map, which closing must ask about.
    struct Touch {
        DocumentChange& change;
        bool any = false;
        // A frame that touched no vertex is no change at all.
        ~Touch() {
            if (any)
                change.Add(Unsave);
            else
                change.Cancel();
        }
        void Compare(const TMapVertex& before, const TMapVertex& after) {
            // The bytes the file stores: a -0 written over 0 is a change too.
            // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
            any = any || std::memcmp(&before, &after, sizeof before) != 0;
        }
    } touch{change};

    if (s.SelectedPolygon == 0) {
        for (int32_t p = 1; p <= d.Map.PolyCount; ++p) {
            for (TMapVertex& v : VerticesOf(d, p)) {
                const float dist = TrailDistance(s, v);
                if (!(dist < BrushRadius)) continue;
                const TMapVertex before = v;
                if (c.PaintColor && dist < PaintRadius)
                    PaintVertex(v, WinColorToARGB(c.PaintSwatch), c.Quick);
                if (c.Darken || c.Lighten) Shade(e, v, dist);
                if (c.Stretch) StretchVertexTexture(v, dx, dy);
                touch.Compare(before, v);
            }
        }
        return;
    }
    if (!IsPolygon(d, s.SelectedPolygon)) return;
    // The selected polygon: the brush latches one of its vertices. Once latched, the latched
    // vertex is worked on for each remaining k of the frame, as the loop is written.
    PolygonVertices& vs = VerticesOf(d, s.SelectedPolygon);
    int32_t& latched = s.BrushVertex;
    if (!c.Stretch || latched < 0 || latched > 3) latched = 0;
    for (int k = 1; k <= 3; ++k) {
        if (!(TrailDistance(s, vs[static_cast<size_t>(k - 1)]) < LatchRadius) && latched == 0)
            continue;
        if (latched == 0) latched = k;
        TMapVertex& v = vs[static_cast<size_t>(latched - 1)];
        const TMapVertex before = v;
        if (c.Darken || c.Lighten) {
            const float dist = TrailDistance(s, v);
            if (dist < ShadeRadius) Shade(e, v, dist);
        }
        if (c.Stretch) StretchVertexTexture(v, dx, dy);
        touch.Compare(before, v);
    }
}

}  // namespace terramold
