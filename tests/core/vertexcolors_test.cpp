// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/tabs/polygons/vertexcolors.h"

#include <gtest/gtest.h>

#include <cmath>

#include "editing/lifecycle/lifecycle.h"
#include "support/documentflags.h"
#include "toolsfixture.h"

using namespace terramold;
using namespace terramold::test;

namespace {

uint32_t Red(uint32_t argb) {
    return (argb >> 16) & 0xFF;
}

}  // namespace

TEST(VertexColors, GetColorsFillsTheBoxesFromTheSelection) {
    ToolsFixture f;
    const int32_t a = f.AddTriangleAt(0, 0, 0xFFFFFFFF);
    const int32_t b = f.AddTriangleAt(100, 0, 0xFF123456);
    f.V(b, 3).Color = 0x80FF0000;  // alpha is dropped: "Red"

    // Nothing selected: the boxes stay as they are.
    f.C().VertexColors[0].SetColor(0x0000FF);
    GetVertexColors(*f.E);
    EXPECT_EQ(f.C().VertexColors[0].Item, 10);  // "Red"

    f.S().SelectedPolygon = a;
    GetVertexColors(*f.E);
    for (const auto& box : f.C().VertexColors) EXPECT_EQ(box.Item, ColorBoxWhite);

    // The first multi-selected polygon wins over the single selection.
    f.MultiSelect({b, a});
    GetVertexColors(*f.E);
    const ColorBoxValue& first = f.C().VertexColors[0];
    EXPECT_EQ(first.Item, ColorBoxCustom);
    EXPECT_EQ(first.Color() & 0xFF, 0x12u);
    EXPECT_EQ((first.Color() >> 8) & 0xFF, 0x34u);
    EXPECT_EQ((first.Color() >> 16) & 0xFF, 0x56u);
    EXPECT_EQ(f.C().VertexColors[2].Item, 10);
    // Setting a box's colour is not choosing "Custom": no dialog opens, and the map is the same.
    EXPECT_TRUE(f.Dialogs.Shown.empty());
    EXPECT_FALSE(f.E->HasSnapshot());
}

TEST(VertexColors, SetColorsMakesEveryVertexOpaque) {
    ToolsFixture f;
    const int32_t a = f.AddTriangleAt(0, 0, 0x80FFFFFF);
    const float tu = f.V(a, 2).Tu;
    f.S().SelectedPolygon = a;
    f.C().VertexColors[1].SetColor(0x00FF00);  // "Lime"
    const int refreshes = f.View.Refreshes;
    SetVertexColors(*f.E);
    EXPECT_EQ(f.V(a, 1).Color, 0xFFFFFFFFu);
    EXPECT_EQ(f.V(a, 2).Color, 0xFF00FF00u);
    EXPECT_EQ(f.V(a, 2).Tu, tu);
    EXPECT_EQ(f.S().SelectedPolygon, a);
    EXPECT_EQ(f.View.Refreshes, refreshes + 1);
    EXPECT_TRUE(f.E->HasSnapshot());

    // With nothing selected nothing happens at all.
    ToolsFixture g("empty");
    g.AddTriangleAt(0, 0);
    SetVertexColors(*g.E);
    EXPECT_FALSE(g.E->HasSnapshot());
    EXPECT_EQ(g.View.Refreshes, 0);
}

TEST(VertexColors, SetColorsOnAMultiSelectionIsUndoneAsOne) {
    ToolsFixture f;
    for (int i = 0; i < 4; ++i) f.AddTriangleAt(100.0f * i, 0, 0xFF000000u + i);
    f.MultiSelect({1, 2, 3});
    for (auto& box : f.C().VertexColors) box.SetColor(0x0000FF);
    SetVertexColors(*f.E);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(f.V(p, 2).Color, 0xFFFF0000u) << p;
    EXPECT_EQ(f.V(4, 2).Color, 0xFF000003u);
    EXPECT_EQ(f.S().MultiSelectionCount, 0);
    EXPECT_TRUE(f.View.Overlay.empty());

    Undo(*f.E);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(f.V(p, 2).Color, 0xFF000000u + (p - 1)) << p;
}

TEST(VertexColors, SetColorsOnBothSelectionsLeavesTheSecondSnapshot) {
    ToolsFixture f;
    f.AddTriangleAt(0, 0, 0xFF000000);
    f.AddTriangleAt(100, 0, 0xFF000000);
    f.S().SelectedPolygon = 1;
    f.MultiSelect({2});
    for (auto& box : f.C().VertexColors) box.SetColor(0xFFFFFF);
    SetVertexColors(*f.E);
    Undo(*f.E);
    // Undo returns to the state between the two steps.
    EXPECT_EQ(f.V(1, 1).Color, 0xFFFFFFFFu);
    EXPECT_EQ(f.V(2, 1).Color, 0xFF000000u);
}

TEST(VertexColors, ChoosingCustomAsksForTheColour) {
    ToolsFixture f;
    ColorBoxValue& box = f.C().VertexColors[0];
    box.Item = 3;  // "Green": no dialog
    ChooseBoxColor(*f.E, box);
    EXPECT_TRUE(f.Dialogs.Shown.empty());

    box.Item = ColorBoxCustom;
    f.Dialogs.Colors = {0x563412u, std::nullopt, 0x0000FFu};
    ChooseBoxColor(*f.E, box);
    ASSERT_EQ(f.Dialogs.Shown.size(), 1u);
    EXPECT_EQ(f.Dialogs.Shown[0].Text, std::to_string(0xFFFFFF));  // preset to the box's colour
    EXPECT_EQ(f.Dialogs.ColorCustoms[0], f.C().CustomColors);
    EXPECT_EQ(box.Item, ColorBoxCustom);
    EXPECT_EQ(box.Color(), 0x563412u);

    // Cancelled: "Custom" keeps the colour it had.
    ChooseBoxColor(*f.E, box);
    EXPECT_EQ(box.Item, ColorBoxCustom);
    EXPECT_EQ(box.Color(), 0x563412u);
    // A named colour chosen in the dialog selects its name.
    ChooseBoxColor(*f.E, box);
    EXPECT_EQ(box.Item, 10);
    EXPECT_EQ(f.Dialogs.Shown[2].Text, std::to_string(0x563412));
}

TEST(VertexColors, PaintColorClearsTheSelectionsAndEnablesQuick) {
    ToolsFixture f;
    f.AddTriangleAt(0, 0);
    f.AddTriangleAt(100, 0);
    f.S().SelectedPolygon = 1;
    f.E->ShowPolygonSelected(1);
    f.MultiSelect({2});
    f.C().PaintColor = true;
    ApplyPaintColor(*f.E);
    EXPECT_TRUE(f.C().QuickEnabled);
    EXPECT_EQ(f.S().SelectedPolygon, 0);
    EXPECT_EQ(f.S().MultiSelectionCount, 0);
    EXPECT_EQ(f.View.Overlays, 1);
    EXPECT_EQ(f.C().SelectionText, "No Poly Selected");
    EXPECT_FALSE(f.C().SelectionChecked);
    f.C().PaintColor = false;
    ApplyPaintColor(*f.E);
    EXPECT_FALSE(f.C().QuickEnabled);
}

TEST(VertexColors, SwatchCaptionIsLegibleOnItsColour) {
    ToolsFixture f;
    struct Case {
        uint32_t Color;
        bool White;
    };
    for (const Case c : {Case{0x000000, true}, Case{0x7F7F7F, true}, Case{0x7F807F, false},
                         Case{0xFF7E00, true}, Case{0xFF7F00, false}, Case{0xFFFFFF, false}}) {
        f.C().PaintSwatch = c.Color;
        SetPaintSwatchText(f.C());
        EXPECT_EQ(f.C().PaintSwatchTextWhite, c.White) << std::hex << c.Color;
    }
    // A click picks the colour in the dialog, preset to the swatch's.
    f.C().PaintSwatch = 0x000000;
    f.Dialogs.Colors = {0xFFFFFFu, std::nullopt};
    PickPaintColor(*f.E);
    EXPECT_EQ(f.C().PaintSwatch, 0xFFFFFFu);
    EXPECT_FALSE(f.C().PaintSwatchTextWhite);
    PickPaintColor(*f.E);
    EXPECT_EQ(f.C().PaintSwatch, 0xFFFFFFu);
    EXPECT_EQ(f.Dialogs.Shown[0].Text, "0");
}

TEST(VertexColors, BrushTogglesAreOneGroupThatMayBeAllUp) {
    ToolsFixture f;
    f.AddTriangleAt(0, 0, 0xFF000000);
    ToggleDarken(*f.E);
    EXPECT_TRUE(f.C().Darken);
    EXPECT_FALSE(f.E->HasSnapshot());  // choosing changes nothing: the stroke takes the step
    ToggleStretch(*f.E);
    EXPECT_TRUE(f.C().Stretch);
    EXPECT_FALSE(f.C().Darken);
    ToggleStretch(*f.E);
    EXPECT_FALSE(f.C().Stretch || f.C().Darken || f.C().Lighten);
    ToggleLighten(*f.E);
    EXPECT_TRUE(f.C().Lighten);

    ToggleLighten(*f.E);
    EXPECT_FALSE(f.C().Lighten);

    // A stroke is one step, taken when its press comes: Undo brings back the colours of then.
    f.V(1, 1).Color = 0xFF0000FF;
    ToggleLighten(*f.E);
    f.Cursor(0, 0);
    ViewMousePress(*f.E, MouseEvent{MouseButton::Left, {}, 0, 0});
    for (int i = 0; i < 3; ++i) f.HeldFrame();
    ViewMouseRelease(*f.E, MouseEvent{MouseButton::Left, {}, 0, 0});
    EXPECT_NE(f.V(1, 1).Color, 0xFF0000FFu);
    EXPECT_FALSE(f.C().Lighten);
    Undo(*f.E);
    EXPECT_EQ(f.V(1, 1).Color, 0xFF0000FFu);

    // A press whose step cannot be taken paints nothing.
    f.BlockSnapshots();
    ToggleDarken(*f.E);
    EXPECT_TRUE(f.C().Darken);
    ViewMousePress(*f.E, MouseEvent{MouseButton::Left, {}, 0, 0});
    EXPECT_FALSE(f.S().LeftDown);
    EXPECT_EQ(f.Dialogs.Shown.back().Icon, MessageIcon::Error);
}

TEST(VertexBrush, SlowPaintTakesAStepPerFrameAndQuickOne) {
    for (bool quick : {false, true}) {
        ToolsFixture f;
        f.AddPolygon({TPoint2{0, 0}, TPoint2{39, 0}, TPoint2{0, 40}}, 0xFF000000);
        f.C().PaintColor = true;
        ApplyPaintColor(*f.E);
        f.C().Quick = quick;
        f.C().PaintSwatch = 0xFFFFFF;
        f.Cursor(0, 0);
        const int frames = quick ? 1 : 255;
        for (int i = 0; i < frames - 1; ++i) f.HeldFrame();
        EXPECT_NE(f.V(1, 1).Color, 0xFFFFFFFFu) << quick;
        f.HeldFrame();
        EXPECT_EQ(f.V(1, 1).Color, 0xFFFFFFFFu) << quick;
        EXPECT_EQ(f.V(1, 2).Color, 0xFFFFFFFFu) << quick;  // 39 from the pointer
        EXPECT_EQ(f.V(1, 3).Color, 0xFF000000u) << quick;  // 40: outside the paint radius
        // The brush takes no snapshot and leaves the compiled flag; what it painted is a change
        // that closing must ask about.
        EXPECT_FALSE(f.E->HasSnapshot());
        EXPECT_FALSE(f.D().Saved);
        EXPECT_EQ(f.View.Refreshes, frames);
    }
}

TEST(VertexBrush, PaintStepsEachChannelTowardTheSwatch) {
    ToolsFixture f;
    f.AddTriangleAt(0, 0, 0x20406080);
    f.C().PaintColor = true;
    f.C().PaintSwatch = 0x806040;  // red 0x40, green 0x60, blue 0x80 as an interface colour
    f.Cursor(0, 0);
    f.HeldFrame();
    EXPECT_EQ(f.V(1, 1).Color, 0xFF406080u);  // already there, and opaque
    f.C().PaintSwatch = 0x000000;
    f.HeldFrame();
    EXPECT_EQ(f.V(1, 1).Color, 0xFF3F5F7Fu);
    // No brush without the left button held.
    f.S().LeftDown = false;
    FrameSteps(*f.E);
    EXPECT_EQ(f.V(1, 1).Color, 0xFF3F5F7Fu);
}

TEST(VertexBrush, DarkenAndLightenFollowTheDistance) {
    struct Case {
        BrushToggle Tool;
        uint32_t Channel;
        float Distance;
        uint32_t Expected;
    };
    const Case cases[] = {
        {BrushToggle::Darken, 100, 40, 99},      // 99 + 0.029
        {BrushToggle::Darken, 100, 1, 100},      // 99 + 1.157: no effect right at the pointer
        {BrushToggle::Darken, 100, 0, 100},      // under the pointer: as at distance 1
        {BrushToggle::Darken, 100, 0.01f, 100},  // nearer than 1: as at 1, not 99 + 115.7
        {BrushToggle::Lighten, 200, 0.5f, 203},  // not 202 + 2.31
        {BrushToggle::Darken, 0, 80, 0},         // 0 + 0.0145
        {BrushToggle::Lighten, 255, 40, 255},    // cut to 255
        {BrushToggle::Lighten, 100, 40, 101},    // 101.03
        {BrushToggle::Lighten, 200, 0, 203},     // 202 + 1.157
        {BrushToggle::Darken, 200, 80.9f, 198},
    };
    for (const Case& c : cases) {
        ToolsFixture f;
        const uint32_t gray = 0xFF000000u | c.Channel * 0x010101u;
        f.AddPolygon({TPoint2{c.Distance, 0}, TPoint2{300, 300}, TPoint2{-300, 300}}, gray);
        ToggleBrush(*f.E, c.Tool);
        f.Cursor(0, 0);
        f.HeldFrame();
        const uint32_t got = f.V(1, 1).Color;
        EXPECT_EQ(got, 0xFF000000u | c.Expected * 0x010101u)
            << c.Channel << " at " << c.Distance << ": " << std::hex << got;
        EXPECT_EQ(f.V(1, 2).Color, gray);  // far away
    }
}

TEST(VertexBrush, RadiusIsStrictlyLessThan81) {
    // (81, 0) is untouched by everything; (80.9, 0) is darkened, lightened and stretched, but
    // not painted.
    for (BrushToggle tool : {BrushToggle::Darken, BrushToggle::Lighten, BrushToggle::Stretch}) {
        ToolsFixture f;
        f.AddPolygon({TPoint2{80.9f, 0}, TPoint2{81, 0}, TPoint2{81, 50}}, 0xFF808080);
        f.C().PaintColor = tool == BrushToggle::Stretch;  // a stroke of the other two unchecks it
        f.C().PaintSwatch = 0xFFFFFF;
        ToggleBrush(*f.E, tool);
        const TMapVertex inside = f.V(1, 1), atEdge = f.V(1, 2);
        ASSERT_EQ(atEdge.X, 81);
        f.Cursor(0, 0);
        f.HeldFrame(10, -20);
        const TMapVertex& i = f.V(1, 1);
        const TMapVertex& e = f.V(1, 2);
        EXPECT_EQ(e.Color, atEdge.Color);
        EXPECT_EQ(e.Tu, atEdge.Tu);
        if (tool == BrushToggle::Stretch) {
            EXPECT_EQ(i.Color, inside.Color);  // not painted
            EXPECT_FLOAT_EQ(i.Tu, inside.Tu - 0.1f);
            EXPECT_FLOAT_EQ(i.Tv, inside.Tv + 0.2f);
        } else {
            EXPECT_NE(i.Color, inside.Color);
            EXPECT_EQ(i.Tu, inside.Tu);
        }
    }
}

TEST(VertexBrush, AStrokeEndsPainting) {
    ToolsFixture f;
    f.AddTriangleAt(0, 0, 0xFF646464);
    f.C().PaintColor = true;
    ApplyPaintColor(*f.E);
    f.C().PaintSwatch = 0xFFFFFF;
    ToggleDarken(*f.E);
    f.Cursor(0, 0);
    f.HeldFrame();
    // The first vertex was painted one step before the stroke unchecked PaintColor.
    EXPECT_FALSE(f.C().PaintColor);
    EXPECT_FALSE(f.C().QuickEnabled);
    EXPECT_EQ(Red(f.V(1, 1).Color), 101u);  // 0x65 * 0.99 + 1.157
    EXPECT_EQ(Red(f.V(1, 2).Color), 99u);   // 100 * 0.99 + 0.116: only darkened
}

TEST(VertexBrush, OnTheSelectedPolygonOnlyTheLatchedVertexIsShaded) {
    ToolsFixture f;
    f.AddTriangleAt(0, 0, 0xFF646464);  // another polygon under the pointer: untouched
    // The winding rule reorders the vertices: (30, 0) becomes vertex 1. (5, 10) is nearer the
    // pointer but comes later.
    const int32_t p = f.AddPolygon({TPoint2{300, 0}, TPoint2{30, 0}, TPoint2{5, 10}}, 0xFF646464);
    ASSERT_EQ(f.V(p, 1).X, 30);
    f.S().SelectedPolygon = p;
    ToggleDarken(*f.E);
    f.Cursor(0, 0);
    auto vertexAt = [&](float x) -> TMapVertex& {
        for (int k = 1; k <= 3; ++k)
            if (f.V(p, k).X == x) return f.V(p, k);
        ADD_FAILURE() << "no vertex at " << x;
        return f.V(p, 1);
    };
    f.HeldFrame();
    // The first vertex within 251 is latched and shaded for k = 1, 2, 3: 99, 98, 97. The
    // nearer third vertex is left alone.
    EXPECT_EQ(Red(vertexAt(30).Color), 97u);
    EXPECT_EQ(Red(vertexAt(5).Color), 100u);
    EXPECT_EQ(Red(vertexAt(300).Color), 100u);
    EXPECT_EQ(Red(f.V(1, 1).Color), 100u);
    // Beyond 51 the latched vertex is not shaded, and the latch is taken afresh every frame
    // while Stretch is up, so the nearer vertex still is not chosen.
    const uint32_t before = vertexAt(30).Color;
    f.Cursor(-30, 0);
    f.HeldFrame();
    EXPECT_EQ(vertexAt(30).Color, before);
    EXPECT_EQ(Red(vertexAt(5).Color), 100u);
}

TEST(VertexBrush, ShadingTheLatchedFirstVertexRunsThreeTimesAFrame) {
    ToolsFixture f;
    const int32_t p = f.AddPolygon({TPoint2{0, 0}, TPoint2{300, 0}, TPoint2{300, 300}}, 0xFFC8C8C8);
    ASSERT_EQ(f.V(p, 1).X, 0);
    f.S().SelectedPolygon = p;
    ToggleLighten(*f.E);
    f.Cursor(0, 20);
    f.HeldFrame();
    // 200 -> 202.06 -> 202 -> 204.08 -> 204 -> 206.10 -> 206
    EXPECT_EQ(Red(f.V(p, 1).Color), 206u);
}

TEST(VertexBrush, StretchKeepsItsLatchedVertexUntilRelease) {
    ToolsFixture f;
    const int32_t p = f.AddPolygon({TPoint2{0, 0}, TPoint2{300, 0}, TPoint2{300, 300}});
    f.S().SelectedPolygon = p;
    const TMapVertex start = f.V(p, 1), other = f.V(p, 2);
    ToggleStretch(*f.E);
    f.Cursor(5, 5);
    f.HeldFrame(1, 2);
    // Vertex 1 latched at k = 1, then worked on for k = 1, 2, 3: three times the motion.
    EXPECT_FLOAT_EQ(f.V(p, 1).Tu, start.Tu - 0.03f);
    EXPECT_FLOAT_EQ(f.V(p, 1).Tv, start.Tv - 0.06f);
    EXPECT_EQ(f.V(p, 2).Tu, other.Tu);
    // Far from every vertex, the drag still works on vertex 1.
    f.Cursor(5000, 5000);
    f.HeldFrame(-1, 0);
    EXPECT_FLOAT_EQ(f.V(p, 1).Tu, start.Tu);
    EXPECT_EQ(f.S().BrushVertex, 1);
    // The release lets it go; the next drag latches afresh, here nothing.
    ViewMouseRelease(*f.E, MouseEvent{});
    EXPECT_EQ(f.S().BrushVertex, 0);
    f.C().Stretch = true;
    f.HeldFrame(-1, 0);
    EXPECT_FLOAT_EQ(f.V(p, 1).Tu, start.Tu);
}

TEST(VertexBrush, StretchLandingOnZeroTakesTheAutomaticMapping) {
    ToolsFixture f;
    f.AddTriangleAt(480, 360);
    TMapVertex& v = f.V(1, 1);
    v = FillVertex(v.Color, v.X, v.Y, v.Z, v.Rhw, 0.5f, 0.25f);
    ToggleStretch(*f.E);
    f.Cursor(480, 360);
    f.HeldFrame(50, 25);
    EXPECT_EQ(f.V(1, 1).Tu, 1.0f);
    EXPECT_EQ(f.V(1, 1).Tv, 1.0f);
}

namespace terramold::test {
namespace {

// A brush that changes no vertex, over empty space or not, leaves the map saved.
TEST(VertexBrush, ABrushThatReachesNoVertexLeavesTheMapSaved) {
    ToolsFixture f;
    f.AddPolygon({TPoint2{0, 0}, TPoint2{39, 0}, TPoint2{0, 40}}, 0xFF000000);
    f.C().Darken = true;
    SetFlag(f.D().Saved, true);
    f.Cursor(500, 500);
    f.HeldFrame();
    EXPECT_TRUE(f.D().Saved);
    f.Cursor(0, 0);
    f.HeldFrame();
    EXPECT_FALSE(f.D().Saved);

    // Within reach but left as it was: painting a vertex the swatch's colour already, or
    // beyond the paint radius, and shading a latched vertex beyond the shading radius.
    f.C().Darken = false;
    f.C().PaintColor = true;
    f.C().PaintSwatch = 0x000000;
    for (auto& v : f.D().Map.Vertices[1]) v.Color = 0xFF000000;
    SetFlag(f.D().Saved, true);
    f.HeldFrame();
    f.Cursor(60, 0);
    f.HeldFrame();
    EXPECT_TRUE(f.D().Saved);
    f.C().PaintColor = false;
    f.C().Darken = true;
    f.S().SelectedPolygon = 1;
    f.Cursor(100, 0);
    f.HeldFrame();
    EXPECT_TRUE(f.D().Saved);
    EXPECT_EQ(f.D().Map.Vertices[1][0].Color, 0xFF000000u);
}

}  // namespace
}  // namespace terramold::test
