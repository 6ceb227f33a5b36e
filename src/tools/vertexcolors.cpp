#include "tools/vertexcolors.h"

#include <algorithm>
#include <cstring>

#include "document/geometry.h"
#include "document/rounding.h"
#include "editing/config.h"
#include "editing/documentchange.h"

namespace terramold {

namespace {

PolygonVertices& VerticesOf(Document& d, int32_t n) {
    return d.Map.Vertices[static_cast<size_t>(n)];
}

// The vertex built anew with another colour and texture coordinates; coordinates of exactly
// (0, 0) take the automatic mapping.
void Rebuild(TMapVertex& v, uint32_t color, float tu, float tv) {
    v = FillVertex(color, v.X, v.Y, v.Z, v.Rhw, tu, tv);
}

void SetPolygonColors(Document& d, int32_t n, const std::array<ColorBoxValue, 3>& boxes) {
    PolygonVertices& vs = VerticesOf(d, n);
    for (size_t k = 0; k < 3; ++k) Rebuild(vs[k], BoxToVertexColor(boxes[k]), vs[k].Tu, vs[k].Tv);
}

uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

uint32_t Opaque(uint32_t r, uint32_t g, uint32_t b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// One step of the slow brush: each channel one nearer the target's.
uint32_t StepToward(uint32_t c, uint32_t target) {
    return c < target ? c + 1 : c > target ? c - 1 : c;
}

void Paint(TMapVertex& v, const EditorControls& c) {
    const uint32_t target = WinColorToARGB(c.ColorVisble);
    uint32_t color = target;
    if (!c.Quick) {
        color = Opaque(StepToward(Channel(v.Color, 16), Channel(target, 16)),
                       StepToward(Channel(v.Color, 8), Channel(target, 8)),
                       StepToward(Channel(v.Color, 0), Channel(target, 0)));
    }
    Rebuild(v, color, v.Tu, v.Tv);
}

uint32_t Shaded(uint32_t channel, double factor, float distance) {
    // Right under the pointer the pull term grows without bound (a Darken stroke a hundredth of
    // a unit off a vertex would turn it white): nearer than one unit counts as one unit.
    const double d = std::max(1.0, static_cast<double>(distance));
    const double value = static_cast<double>(channel) * factor + 81.0 / d / 70.0;
    return static_cast<uint32_t>(std::clamp(RoundToInt32(value), 0, 255));
}

// Darken or Lighten one vertex at `distance` from the pointer. A stroke ends painting.
void Shade(Editor& e, TMapVertex& v, float distance) {
    EditorControls& c = e.Controls;
    if (c.PaintColor) {
        c.PaintColor = false;
        PaintColorClick(e);
    }
    const double f = c.Darken ? 0.99 : 1.01;
    const uint32_t color =
        Opaque(Shaded(Channel(v.Color, 16), f, distance), Shaded(Channel(v.Color, 8), f, distance),
               Shaded(Channel(v.Color, 0), f, distance));
    Rebuild(v, color, v.Tu, v.Tv);
}

// The texture follows the pointer: a hundredth of its motion, the other way.
void StretchTexture(TMapVertex& v, float dx, float dy) {
    const float tu =
        static_cast<float>(static_cast<double>(v.Tu) - static_cast<double>(dx) / 100.0);
    const float tv =
        static_cast<float>(static_cast<double>(v.Tv) - static_cast<double>(dy) / 100.0);
    Rebuild(v, v.Color, tu, tv);
}

float DistanceTo(const TMapVertex& v, float x, float y) {
    return PointDistance(TPoint2{v.X, v.Y}, TPoint2{x, y});
}

}  // namespace

uint32_t BoxToVertexColor(const ColorBoxValue& box) {
    return WinColorToARGB(box.Color());
}

void ColorBox1Change(Editor& e, ColorBoxValue& box) {
    if (box.Item != ColorBoxCustom) return;
    if (auto chosen = e.Dialogs().ColorDialog(box.Color(), e.Controls.CustomColors))
        box.SetColor(*chosen);
}

void Button6Click(Editor& e) {
    Document& d = e.Doc();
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

void Button5Click(Editor& e) {
    Document& d = e.Doc();
    EditingState& s = e.Edit;
    const auto& boxes = e.Controls.VertexColors;
    if (IsPolygon(d, s.SelectedPolygon)) {
        DocumentChange change(e, Snapshot | Refresh | Unsave);
        if (!change) return;
        SetPolygonColors(d, s.SelectedPolygon, boxes);
    }
    if (s.MultiSelectionCount > 0) {
        DocumentChange change(e, Snapshot | Refresh | Overlay | Unsave);
        if (!change) return;
        for (const int32_t* p = s.MultiBegin(); p != s.MultiEnd(); ++p)
            if (IsPolygon(d, *p)) SetPolygonColors(d, *p, boxes);
        s.MultiSelectionCount = 0;
    }
}

void PaintColorClick(Editor& e) {
    EditorControls& c = e.Controls;
    c.QuickEnabled = c.PaintColor;
    if (!c.PaintColor) return;
    // While painting, clicks paint instead of selecting.
    e.Edit.SelectedPolygon = 0;
    e.Edit.MultiSelectionCount = 0;
    e.RebuildSelectionOverlay();
    e.ShowNoPolygonSelected();
}

void ColorVisbleClick(Editor& e) {
    EditorControls& c = e.Controls;
    if (auto chosen = e.Dialogs().ColorDialog(c.ColorVisble, c.CustomColors)) {
        c.ColorVisble = *chosen & 0xFFFFFF;
        SetColorVisible(c);
    }
}

void SetColorVisible(EditorControls& c) {
    const uint32_t sum =
        (c.ColorVisble & 0xFF) + ((c.ColorVisble >> 8) & 0xFF) + ((c.ColorVisble >> 16) & 0xFF);
    c.ColorVisbleTextWhite = sum <= 381;
}

void BrushToggleClick(Editor& e, BrushToggle which) {
    DocumentChange change(e, Snapshot);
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
    // No snapshot of its own (the toggle's click took it); the compiled flag stays.
    DocumentChange change(e, Refresh);
    if (!change) return;
    Document& d = e.Doc();
    EditingState& s = e.Edit;
    const float px = static_cast<float>(s.Camera.CursorMapX);
    const float py = static_cast<float>(s.Camera.CursorMapY);
    const float dx = s.Camera.MouseDeltaX, dy = s.Camera.MouseDeltaY;
    // A vertex the brush changed is a change of the map, which closing must ask about.
    struct Touch {
        DocumentChange& change;
        bool any = false;
        ~Touch() {
            if (any) change.Add(Unsave);
        }
        void Compare(const TMapVertex& before, const TMapVertex& after) {
            any = any || std::memcmp(&before, &after, sizeof before) != 0;
        }
    } touch{change};

    if (s.SelectedPolygon == 0) {
        for (int32_t p = 1; p <= d.Map.PolyCount; ++p) {
            for (TMapVertex& v : VerticesOf(d, p)) {
                const float dist = DistanceTo(v, px, py);
                if (!(dist < BrushRadius)) continue;
                const TMapVertex before = v;
                if (c.PaintColor && dist < PaintRadius) Paint(v, c);
                if (c.Darken || c.Lighten) Shade(e, v, dist);
                if (c.Stretch) StretchTexture(v, dx, dy);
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
        if (!(DistanceTo(vs[static_cast<size_t>(k - 1)], px, py) < LatchRadius) && latched == 0)
            continue;
        if (latched == 0) latched = k;
        TMapVertex& v = vs[static_cast<size_t>(latched - 1)];
        const TMapVertex before = v;
        if (c.Darken || c.Lighten) {
            const float dist = DistanceTo(v, px, py);
            if (dist < ShadeRadius) Shade(e, v, dist);
        }
        if (c.Stretch) StretchTexture(v, dx, dy);
        touch.Compare(before, v);
    }
}

}  // namespace terramold
