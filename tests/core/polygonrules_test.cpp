// SPDX-License-Identifier: GPL-3.0-or-later
// The release rules for polygons as a map author meets them: drawing, selecting, the
// multi-selection, deleting, dividing and dragging, through the mouse events and the frames of
// the idle pass.
#include <gtest/gtest.h>

#include <cmath>

#include "editing/lifecycle/lifecycle.h"
#include "editing/tabs/polygons/polygons.h"
#include "mousetest.h"
#include "support/documentflags.h"

using namespace terramold;
using namespace terramold::test;

namespace {

class PolygonRules : public MouseTest {};

void ExpectAt(const TMapVertex& v, float x, float y, const char* what) {
    EXPECT_EQ(v.X, x) << what;
    EXPECT_EQ(v.Y, y) << what;
}

// Texture coordinates derived from the position, as a new vertex gets them.
void ExpectDerivedTexture(const TMapVertex& v) {
    const TMapVertex d = FillVertex(0, v.X, v.Y, 1, 1, 0, 0);
    EXPECT_EQ(v.Tu, d.Tu);
    EXPECT_EQ(v.Tv, d.Tv);
}

TEST_F(PolygonRules, DrawingAcbStoresCabWithTheColoursOfTheirPickers) {
    // A (0, 0), B (100, 0), C (50, 100) run clockwise on the screen; the author clicks A, C, B.
    E.Controls.VertexColors[0].Item = 2;  // three different named colours
    E.Controls.VertexColors[1].Item = 3;
    E.Controls.VertexColors[2].Item = 4;
    const uint32_t c1 = NewVertexColor(E, 0), c2 = NewVertexColor(E, 1), c3 = NewVertexColor(E, 2);
    EXPECT_EQ(c1 >> 24, 0xFFu);
    E.Controls.NewPolygonType = 3;
    SetFlag(Writable(E).MapCompiled, true);
    SetFlag(Writable(E).Saved, true);

    LeftClick(0, 0, CtrlKey);
    EXPECT_EQ(E.Controls.ModeText, "- Making Polygon: Vertice 1");
    EXPECT_EQ(M.PolyCount, 1);  // the polygon being drawn holds its slot already
    EXPECT_TRUE(UndoWritten());
    EXPECT_FALSE(E.Doc().MapCompiled);
    EXPECT_FALSE(E.Doc().Saved);
    EXPECT_EQ(E.Controls.PolygonCountText.Caption, "Polygons: 1/10000");

    // The preview: vertex 2 at the cursor, vertex 3 beside it, halfway in depth.
    MoveTo(40, 30);
    Frame();
    ExpectAt(V(1)[1], 40, 30, "preview 2");
    ExpectAt(V(1)[2], 39, 31, "preview 3");
    EXPECT_EQ(V(1)[1].Z, 0.5f);
    EXPECT_EQ(V(1)[2].Color, c3);

    ForgetUndo();
    LeftClick(50, 100);  // a plain click goes on with the polygon
    EXPECT_EQ(E.Controls.ModeText, "- Making Polygon: Vertice 2");
    EXPECT_FALSE(UndoWritten());  // only the first vertex takes a snapshot
    MoveTo(90, 10);
    Frame();
    ExpectAt(V(1)[2], 90, 10, "preview 3 after vertex 2");

    LeftClick(100, 0);
    EXPECT_EQ(E.Controls.ModeText, "- Making Polygons");
    EXPECT_EQ(S.DrawnVertexCount, 0);
    ASSERT_EQ(M.PolyCount, 1);
    ExpectAt(V(1)[0], 50, 100, "C");
    ExpectAt(V(1)[1], 0, 0, "A");
    ExpectAt(V(1)[2], 100, 0, "B");
    EXPECT_EQ(V(1)[0].Color, c2);
    EXPECT_EQ(V(1)[1].Color, c1);
    EXPECT_EQ(V(1)[2].Color, c3);
    for (const TMapVertex& v : V(1)) {
        EXPECT_EQ(v.Z, 1.0f);
        EXPECT_EQ(v.Rhw, 1.0f);
        ExpectDerivedTexture(v);
    }
    EXPECT_GE(PolygonCross(V(1)), 0.0f);
    EXPECT_TRUE(PointInPolygon(M, 1, 50, 30));
    EXPECT_EQ(M.PolyTypes[1], 3);
    EXPECT_TRUE(F.Dialogs.Shown.empty());
    // Frames after the polygon is finished leave it alone.
    MoveTo(300, 300);
    Frame();
    ExpectAt(V(1)[0], 50, 100, "finished");
}

TEST_F(PolygonRules, AMapSavedWhileAPolygonIsDrawnIsUnsavedByItsNextVertices) {
    LeftClick(0, 0, CtrlKey);
    // Saved halfway: the file holds an unfinished polygon, so each later vertex is a change.
    for (const int x : {100, 40}) {
        F.Dialogs.Answers = {true};  // save although not compiled
        F.Dialogs.Files = {(F.MapsDir() / "half.pmk").string()};
        ASSERT_TRUE(SaveMap(E));
        ASSERT_TRUE(E.Doc().Saved);
        LeftClick(x, x == 100 ? 10 : 90);
        EXPECT_FALSE(E.Doc().Saved) << x;
    }
    EXPECT_EQ(S.DrawnVertexCount, 0);
    EXPECT_EQ(M.PolyCount, 1);
}

TEST_F(PolygonRules, ANewVertexSnapsOntoTheLastNearbyVertexUnlessToldNotTo) {
    AddTriangle(100, 100, 200, 100, 100, 200, 0xFF112233);
    AddTriangle(102, 103, 300, 100, 102, 300, 0xFF445566);
    struct Case {
        int X, Y;
        bool DontConnect, UseGetColor;
        float WantX, WantY;
        bool TakesColor;
        uint32_t Color;
    };
    const Case cases[] = {
        // (100, 100) is met first, then (102, 103) is within 5 of the snapped position: it wins.
        {98, 99, false, true, 102, 103, true, 0xFF445566},
        {98, 99, false, false, 102, 103, false, 0},
        {98, 99, true, true, 98, 99, false, 0},
        // Exactly 5 away is not near; (200, 100) is 5 off on x alone.
        {205, 100, false, true, 205, 100, false, 0},
        {204, 96, false, true, 200, 100, true, 0xFF112233},
    };
    for (const Case& c : cases) {
        E.Controls.DontConnectVertices = c.DontConnect;
        E.Config.UseGetColor = c.UseGetColor;
        LeftClick(c.X, c.Y, CtrlKey);
        ASSERT_EQ(S.DrawnVertexCount, 1);
        const TMapVertex& v = V(M.PolyCount)[0];
        EXPECT_EQ(v.X, c.WantX) << c.X << "," << c.Y;
        EXPECT_EQ(v.Y, c.WantY) << c.X << "," << c.Y;
        EXPECT_EQ(v.Color, c.TakesColor ? c.Color : NewVertexColor(E, 0)) << c.X << "," << c.Y;
        Undo(E);  // abandons the polygon
        ASSERT_EQ(M.PolyCount, 2);
    }
    // The polygon being drawn is not a snapping target for its own next vertex.
    E.Controls.DontConnectVertices = false;
    LeftClick(500, 500, CtrlKey);
    LeftClick(502, 502);
    ExpectAt(V(3)[1], 502, 502, "own vertex");
}

TEST_F(PolygonRules, PolyAreaCheckRefusesOnlyPolygonsThatEncloseNothing) {
    struct Case {
        float X1, Y1, X2, Y2, X3, Y3;
        bool Passes;
    };
    const Case cases[] = {
        {100, 350, 500, 350, 500, 450, true},             // the first ground slab, axis-aligned
        {0, 0, 100, 0, 0, 100, true},                     // another right triangle
        {0, 10, 50, 10, 50, 80, true},                    // equal x in one pair, equal y in another
        {0, 0, 50, 10, 0, 20, true},                      // equal x only
        {0, 0, 1, 0, 0, 1, true},                         // the smallest whole-unit triangle
        {0, 0, 1, 0, 2, 100, true},                       // a sliver, but it encloses something
        {-4e6f, 1e6f, 4e6f, 1e6f, 4e6f, 1e6f + 1, true},  // far out and thin
        {5, 5, 5, 5, 5, 5, false},                        // one point
        {0, 0, 0, 50, 0, 100, false},                     // a vertical line
        {0, 7, 30, 7, 90, 7, false},                      // a horizontal line
        {0, 0, 10, 20, 30, 60, false},                    // a slanting line
        {0, 0, 0, 0, 40, 40, false},                      // two coincide
        {-9e6f, -9e6f, 3e6f, 3e6f, 9e6f, 9e6f, false},    // a long line far out
    };
    for (const Case& c : cases) {
        M.PolyCount = 1;
        M.Vertices[1] = {FillVertex(0, c.X1, c.Y1, 1, 1, 0, 0),
                         FillVertex(0, c.X2, c.Y2, 1, 1, 0, 0),
                         FillVertex(0, c.X3, c.Y3, 1, 1, 0, 0)};
        EXPECT_EQ(LastPolygonHasArea(E.Doc()), c.Passes) << c.X1 << " " << c.Y1 << " " << c.X2;
    }
}

TEST_F(PolygonRules, ATooSmallPolygonIsTakenAwayAgainWithItsMessage) {
    AddSmall(1000, 1000);
    for (int i = 0; i < 3; ++i) LeftClick(10, 10, i == 0 ? CtrlKey : NoKeys);
    EXPECT_EQ(M.PolyCount, 1);
    ASSERT_EQ(F.Dialogs.Shown.size(), 1u);
    EXPECT_EQ(F.Dialogs.Shown[0].Text,
              "New polygon you made is too small.\rIt is insignificant.\rSo, program delete it.");
    EXPECT_EQ(F.Dialogs.Shown[0].Caption, ApplicationTitle);
    EXPECT_EQ(F.View.RefreshedPolyCount, 1);
    EXPECT_EQ(E.Controls.PolygonCountText.Caption, "Polygons: 1/10000");
    EXPECT_EQ(E.Controls.ModeText, "- Making Polygons");
    // The snapshot of the first vertex stays: Undo gives back the map before the attempt.
    EXPECT_TRUE(E.HasSnapshot());

    // A new author's first ground slab stays.
    LeftClick(100, 350, CtrlKey);
    LeftClick(500, 350);
    LeftClick(500, 450);
    EXPECT_EQ(M.PolyCount, 2);
    EXPECT_EQ(F.Dialogs.Shown.size(), 1u);
}

TEST_F(PolygonRules, TheLimitRefusesANewPolygonButLetsAStartedOneEnd) {
    M.PolyCount = MaxPolygons - 1;
    LeftClick(0, 0, CtrlKey);
    LeftClick(50, 10);
    EXPECT_EQ(M.PolyCount, MaxPolygons);
    LeftClick(10, 60);
    EXPECT_EQ(M.PolyCount, MaxPolygons);
    EXPECT_EQ(S.DrawnVertexCount, 0);

    const int refreshes = F.View.Refreshes;
    E.Controls.ModeText = "before";
    LeftClick(0, 0, CtrlKey);
    EXPECT_EQ(M.PolyCount, MaxPolygons);
    EXPECT_EQ(S.DrawnVertexCount, 0);
    EXPECT_EQ(E.Controls.ModeText, "before");  // drawing stopped the handler
    EXPECT_EQ(F.View.Refreshes, refreshes);
    EXPECT_TRUE(F.Dialogs.Shown.empty());
}

TEST_F(PolygonRules, ClicksOnThreeStackedPolygonsTakeThemInTurn) {
    for (int i = 0; i < 3; ++i) AddTriangle(0, 0, 100, 0, 0, 100);
    AddTriangle(500, 0, 600, 0, 500, 100);
    const int want[] = {1, 2, 3, 1, 2};
    for (int w : want) {
        LeftClick(10, 10);
        EXPECT_EQ(S.SelectedPolygon, w);
        EXPECT_EQ(E.Controls.SelectionText, "Selected Poly: " + std::to_string(w));
        EXPECT_TRUE(E.Controls.SelectionChecked);
    }
    // A click whose first hit is another polygon starts again.
    LeftClick(510, 10);
    EXPECT_EQ(S.SelectedPolygon, 4);
    LeftClick(10, 10);
    EXPECT_EQ(S.SelectedPolygon, 1);
    // Empty space selects nothing and restarts the cycle.
    S.MultiSelection[1] = 4;
    S.MultiSelectionCount = 1;
    LeftClick(300, 300);
    EXPECT_EQ(S.SelectedPolygon, 0);
    EXPECT_EQ(S.PickCycle, 1);
    EXPECT_EQ(S.MultiSelectionCount, 0);
    EXPECT_TRUE(F.View.Overlay.empty());
    EXPECT_EQ(E.Controls.SelectionText, "No Poly Selected");
    EXPECT_FALSE(E.Controls.SelectionChecked);
}

TEST_F(PolygonRules, APlainClickWithABrushArmedSelectsNothingAndDisarmsIt) {
    AddTriangle(0, 0, 100, 0, 0, 100);
    E.Controls.Stretch = true;
    LeftClick(10, 10);
    EXPECT_EQ(S.SelectedPolygon, 0);
    EXPECT_FALSE(E.Controls.Stretch);
    EXPECT_EQ(M.PolyCount, 1);
    LeftClick(10, 10);
    EXPECT_EQ(S.SelectedPolygon, 1);
    // The paint box stays checked: it is no one-press tool.
    E.Controls.PaintColor = true;
    LeftClick(10, 10);
    EXPECT_EQ(S.SelectedPolygon, 1);
    EXPECT_TRUE(E.Controls.PaintColor);
}

TEST_F(PolygonRules, AltTogglesTheMultiSelectionUpTo500) {
    for (int i = 0; i < 501; ++i) AddSmall(float(i * 20), 0);
    LeftClick(2, 2);
    ASSERT_EQ(S.SelectedPolygon, 1);
    LeftClick(22, 2, AltKey);
    EXPECT_EQ(S.SelectedPolygon, 0);  // adding clears the single selection
    LeftClick(2, 2, AltKey);
    LeftClick(42, 2, AltKey);
    EXPECT_EQ(S.MultiSelectionCount, 3);
    EXPECT_EQ(F.View.Overlay, (std::vector<int32_t>{2, 1, 3}));
    EXPECT_EQ(E.Controls.SelectionText, "Selected number: 3");
    // Taking one out moves the last into its place.
    LeftClick(22, 2, AltKey);
    EXPECT_EQ(F.View.Overlay, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(E.Controls.SelectionText, "Selected number: 2");

    for (int i = 3; i < 500; ++i) LeftClick(i * 20 + 2, 2, AltKey);
    LeftClick(22, 2, AltKey);
    ASSERT_EQ(S.MultiSelectionCount, 500);
    EXPECT_TRUE(F.Dialogs.Shown.empty());
    const int overlays = F.View.Overlays;
    LeftClick(500 * 20 + 2, 2, AltKey);  // the 501st
    EXPECT_EQ(S.MultiSelectionCount, 500);
    EXPECT_EQ(F.View.Overlays, overlays);
    ASSERT_EQ(F.Dialogs.Shown.size(), 1u);
    EXPECT_EQ(F.Dialogs.Shown[0].Text, "Selecting polygons limit is 500");
    EXPECT_EQ(F.Dialogs.Shown[0].Caption, ApplicationTitle);
    EXPECT_EQ(F.Dialogs.Shown[0].Icon, MessageIcon::Warning);
    // A plain click empties it.
    LeftClick(2, 2);
    EXPECT_EQ(S.MultiSelectionCount, 0);
    EXPECT_TRUE(F.View.Overlay.empty());
}

TEST_F(PolygonRules, AltOverEmptySpaceFallsThroughToTheLaterRules) {
    AddTriangle(0, 0, 100, 0, 0, 100);
    E.Controls.ModeText = "before";
    LeftClick(500, 500, AltKey);
    EXPECT_EQ(S.MultiSelectionCount, 0);
    EXPECT_EQ(M.PolyCount, 1);
    EXPECT_EQ(E.Controls.ModeText, "- Making Polygons");  // the handler reached its end
    // With a polygon being drawn, it places that polygon's next vertex.
    LeftClick(300, 300, CtrlKey);
    LeftClick(400, 300, AltKey);
    EXPECT_EQ(S.DrawnVertexCount, 2);
    ExpectAt(V(2)[1], 400, 300, "vertex 2");
    EXPECT_EQ(E.Controls.ModeText, "- Making Polygon: Vertice 2");
    // Over a polygon Alt multi-selects and stops, even while drawing.
    LeftClick(10, 10, AltKey);
    EXPECT_EQ(S.DrawnVertexCount, 2);
    EXPECT_EQ(S.MultiSelectionCount, 1);
}

TEST_F(PolygonRules, CtrlRightDeletesBothSelectionsByTheirNumbersBeforeTheDelete) {
    for (int i = 0; i < 6; ++i)
        AddTriangle(float(i * 20), 0, float(i * 20 + 10), 0, float(i * 20), 10, 0xFF000000,
                    uint8_t(i));
    SetFlag(Writable(E).MapCompiled, true);
    // Polygon 2 selected and 5, 4, 2 multi-selected, as a paste beside a selection leaves it.
    S.SelectedPolygon = 2;
    S.MultiSelection[1] = 5;
    S.MultiSelection[2] = 4;
    S.MultiSelection[3] = 2;
    S.MultiSelectionCount = 3;
    // A sector listing them all, and one a number the map never had.
    TSectorCell& cell = M.SectorGrid.Cell(3, 3);
    cell.Count = 0;
    for (const int16_t p : {6, 1, 2, 3, 4, 5, 9}) cell.Polys[cell.Count++] = p;
    RightClick(300, 300, CtrlKey);
    ASSERT_EQ(M.PolyCount, 3);
    EXPECT_EQ(M.PolyTypes[1], 0);
    EXPECT_EQ(M.PolyTypes[2], 2);
    EXPECT_EQ(M.PolyTypes[3], 5);
    ExpectAt(V(3)[0], 100, 0, "polygon 6 moved down");
    EXPECT_EQ(S.SelectedPolygon, 0);
    EXPECT_EQ(S.MultiSelectionCount, 0);
    EXPECT_TRUE(F.View.Overlay.empty());
    EXPECT_EQ(F.View.RefreshedPolyCount, 3);
    EXPECT_EQ(E.Controls.SelectionText, "No Poly Selected");
    EXPECT_EQ(E.Controls.PolygonCountText.Caption, "Polygons: 3/10000");
    // The sector table follows the polygons that moved down and leaves the deleted ones out: a
    // table that matched the map still does.
    EXPECT_EQ(std::vector<int16_t>(cell.Polys, cell.Polys + cell.Count),
              (std::vector<int16_t>{3, 1, 2, 9}));
    EXPECT_TRUE(E.Doc().MapCompiled);
    EXPECT_FALSE(E.Doc().Saved);
    EXPECT_TRUE(UndoWritten());
    Undo(E);
    EXPECT_EQ(M.PolyCount, 6);

    // The last polygon: only the count goes down.
    LeftClick(102, 2);
    ASSERT_EQ(S.SelectedPolygon, 6);
    RightClick(102, 2, CtrlKey);
    EXPECT_EQ(M.PolyCount, 5);
    EXPECT_EQ(M.PolyTypes[5], 4);
}

TEST_F(PolygonRules, CtrlRightWithNothingSelectedTakesNoStepAndUpdatesTheCaptions) {
    AddSmall(0, 0);
    E.Controls.PolygonCountText.Caption = "stale";
    SetFlag(Writable(E).Saved, true);
    const int refreshes = F.View.Refreshes;
    RightClick(2, 2, CtrlKey);
    EXPECT_EQ(M.PolyCount, 1);
    EXPECT_EQ(E.Controls.PolygonCountText.Caption, "Polygons: 1/10000");
    EXPECT_TRUE(E.Doc().Saved);
    EXPECT_TRUE(E.History().UndoNames().empty());
    EXPECT_EQ(F.View.Refreshes, refreshes);
}

TEST_F(PolygonRules, ShiftRightDividesAlongTheNearestEdgeAtTheClick) {
    struct Case {
        int X, Y;
        TPoint2 S[3], N[3];
        int ColorOf;  // the vertex whose colour the new corner takes
    };
    // (0, 0), (100, 0), (0, 100): edge 1 along the top, 2 the slope, 3 the left side.
    const Case cases[] = {
        {50, 0, {{0, 0}, {50, 0}, {0, 100}}, {{50, 0}, {100, 0}, {0, 100}}, 1},
        {45, 45, {{0, 0}, {100, 0}, {45, 45}}, {{0, 0}, {45, 45}, {0, 100}}, 2},
        {5, 50, {{5, 50}, {100, 0}, {0, 100}}, {{0, 0}, {100, 0}, {5, 50}}, 0},
    };
    for (const Case& c : cases) {
        M.PolyCount = 0;
        AddTriangle(0, 0, 100, 0, 0, 100, 0, 7);
        M.Vertices[1][0].Color = 0xFF0000AA;
        M.Vertices[1][1].Color = 0xFF00BB00;
        M.Vertices[1][2].Color = 0xFFCC0000;
        M.Vertices[1][1].Tu = 0.25f;  // stretched by hand; the halves get derived ones
        const uint32_t colorOfM = V(1)[size_t(c.ColorOf)].Color;
        LeftClick(20, 20);
        ASSERT_EQ(S.SelectedPolygon, 1);
        SetFlag(Writable(E).MapCompiled, true);
        RightClick(c.X, c.Y, ShiftKey);
        ASSERT_EQ(M.PolyCount, 2) << c.X;
        EXPECT_EQ(S.SelectedPolygon, 1);
        for (int k = 0; k < 3; ++k) {
            ExpectAt(V(1)[size_t(k)], c.S[k].X, c.S[k].Y, "S");
            ExpectAt(V(2)[size_t(k)], c.N[k].X, c.N[k].Y, "N");
            ExpectDerivedTexture(V(1)[size_t(k)]);
            ExpectDerivedTexture(V(2)[size_t(k)]);
        }
        for (int p : {1, 2})
            for (const TMapVertex& v : V(p))
                if (v.X == float(c.X) && v.Y == float(c.Y)) {
                    EXPECT_EQ(v.Color, colorOfM);
                }
        EXPECT_EQ(M.PolyTypes[2], 7);
        EXPECT_FALSE(E.Doc().MapCompiled);
        EXPECT_EQ(E.Controls.PolygonCountText.Caption, "Polygons: 2/10000");
    }
    // On the edge the halves cover the triangle exactly.
    M.PolyCount = 0;
    AddTriangle(0, 0, 100, 0, 0, 100);
    LeftClick(20, 20);
    RightClick(50, 0, ShiftKey);
    EXPECT_EQ(PolygonCross(V(1)) + PolygonCross(V(2)), 10000.0f);
    EXPECT_TRUE(PointInPolygon(M, 1, 10, 10));
    EXPECT_TRUE(PointInPolygon(M, 2, 60, 10));
}

TEST_F(PolygonRules, DivideOfAPolygonWithCoincidentVerticesGivesDefinedHalves) {
    M.PolyCount = 1;
    M.Vertices[1] = {FillVertex(0xFF000000, 0, 0, 1, 1, 0, 0),
                     FillVertex(0xFF000000, 0, 0, 1, 1, 0, 0),
                     FillVertex(0xFF000000, 100, 50, 1, 1, 0, 0)};
    ComputePolygonNormals(M, 1);
    S.SelectedPolygon = 1;
    RightClick(50, 0, ShiftKey);
    ASSERT_EQ(M.PolyCount, 2);
    for (int p : {1, 2}) {
        for (const TMapVertex& v : V(p)) EXPECT_TRUE(std::isfinite(v.X) && std::isfinite(v.Tu));
        for (const TEdgeNormal& n : M.Normals[size_t(p)]) EXPECT_TRUE(std::isfinite(n.X));
    }
    // The slope v2-v3 is nearer than the point the zero-length edge stands for: the new half is
    // a real triangle.
    EXPECT_GT(PolygonCross(V(2)), 0.0f);
}

TEST_F(PolygonRules, AShiftRightDragScrollsWhileHeldAndDividesOnRelease) {
    AddTriangle(0, 0, 100, 0, 0, 100);
    LeftClick(20, 20);
    Press(MouseButton::Right, 300, 300, ShiftKey);
    ViewMouseMove(E, {MouseButton::Other, ShiftKey, 620 - 30, 540});  // 30 pixels left
    Frame();
    EXPECT_EQ(E.Camera().CameraX, 30);
    EXPECT_EQ(M.PolyCount, 1);
    Release(MouseButton::Right, 50, 0, ShiftKey);
    EXPECT_EQ(M.PolyCount, 2);
    ExpectAt(V(2)[0], 50, 0, "divided at the release");
}

TEST_F(PolygonRules, ShiftDragMovesTheSelectedPolygonOrItsGrabbedVertex) {
    AddTriangle(0, 0, 100, 0, 50, 100);
    const PolygonVertices before = V(1);
    LeftClick(50, 30);
    ASSERT_EQ(S.SelectedPolygon, 1);
    SetFlag(Writable(E).Saved, true);
    SetFlag(Writable(E).MapCompiled, true);

    // Far from every vertex: the whole polygon, keeping its texture coordinates.
    ForgetUndo();
    Press(MouseButton::Left, 50, 30, ShiftKey);
    EXPECT_TRUE(UndoWritten());  // the press takes the snapshot for the drag
    MoveTo(55, 40);
    MoveTo(60, 35);  // two moves in one frame: both count
    Frame();
    ExpectAt(V(1)[0], 10, 5, "v1");
    ExpectAt(V(1)[2], 60, 105, "v3");
    EXPECT_EQ(V(1)[0].Tu, before[0].Tu);
    EXPECT_FALSE(E.Doc().Saved);
    EXPECT_FALSE(E.Doc().MapCompiled);
    Frame();  // no motion since the last frame
    ExpectAt(V(1)[0], 10, 5, "still");
    Release(MouseButton::Left, 60, 35, ShiftKey);
    MoveTo(90, 90);
    Frame();
    ExpectAt(V(1)[0], 10, 5, "after release");
    Undo(E);
    ExpectAt(V(1)[0], 0, 0, "undone");

    // Within 10 of vertex 3 it moves alone, across the opposite edge: vertices 1 and 2 trade
    // places and the drag goes on with slot 3.
    LeftClick(50, 30);
    Press(MouseButton::Left, 50, 95, ShiftKey);
    Frame();  // the first frame of the drag latches the vertex
    EXPECT_EQ(S.GrabbedVertex, 3);
    MoveTo(50, -100);
    Frame();
    EXPECT_EQ(S.GrabbedVertex, 3);
    ExpectAt(V(1)[0], 100, 0, "v1 after the exchange");
    ExpectAt(V(1)[1], 0, 0, "v2 after the exchange");
    ExpectAt(V(1)[2], 50, -95, "grabbed");
    EXPECT_TRUE(PointInPolygon(M, 1, 50, -30));
    MoveTo(60, -110);
    Frame();
    ExpectAt(V(1)[2], 60, -105, "grabbed goes on");
    ExpectAt(V(1)[0], 100, 0, "v1 stays");
    Release(MouseButton::Left, 60, -110, ShiftKey);
    EXPECT_EQ(S.GrabbedVertex, 0);
}

TEST_F(PolygonRules, ShiftDragMovesTheMultiSelectionAndMarksTheMapChanged) {
    AddSmall(0, 0);
    AddSmall(100, 0);
    AddSmall(200, 0);
    LeftClick(2, 2, AltKey);
    LeftClick(202, 2, AltKey);
    SetFlag(Writable(E).Saved, true);
    SetFlag(Writable(E).MapCompiled, true);
    const int overlays = F.View.Overlays;
    // Well inside the view: at its edge the drag would scroll it too.
    Press(MouseButton::Left, 250, 200, ShiftKey);
    MoveTo(257, 197);
    Frame();
    ExpectAt(V(1)[0], 7, -3, "first");
    ExpectAt(V(3)[0], 207, -3, "third");
    ExpectAt(V(2)[0], 100, 0, "not selected");
    EXPECT_GT(F.View.Overlays, overlays);
    EXPECT_FALSE(E.Doc().Saved);  // a moved map is a changed one: closing asks
    EXPECT_FALSE(E.Doc().MapCompiled);
    // The right button held as well scrolls nothing while the move applies.
    ViewMousePress(E, At(MouseButton::Right, 257, 197));
    MoveTo(267, 197);
    Frame();
    EXPECT_EQ(E.Camera().CameraX, 0);
    ExpectAt(V(1)[0], 17, -3, "moved again");
}

TEST_F(PolygonRules, ADragWhoseSnapshotCannotBeWrittenMovesNothing) {
    AddSmall(0, 0);
    LeftClick(2, 2);
    BlockUndo();
    Press(MouseButton::Left, 2, 2, ShiftKey);
    ASSERT_EQ(F.Dialogs.Shown.size(), 1u);
    EXPECT_EQ(F.Dialogs.Shown[0].Icon, MessageIcon::Error);
    MoveTo(40, 40);
    Frame();
    ExpectAt(V(1)[0], 0, 0, "unmoved");
    // Nothing selected: no snapshot is asked for.
    LeftClick(500, 500);
    Press(MouseButton::Left, 500, 500, ShiftKey);
    EXPECT_EQ(F.Dialogs.Shown.size(), 1u);
}

TEST_F(PolygonRules, WhileCompileMapRunsOnlyTheViewMoves) {
    AddTriangle(0, 0, 100, 0, 0, 100);
    LeftClick(20, 20);
    E.SetCompiling(true);
    const PolygonVertices before = V(1);
    LeftClick(300, 300, CtrlKey);
    EXPECT_EQ(M.PolyCount, 1);
    EXPECT_EQ(E.Controls.ModeText, CompilingRefusal);
    RightClick(20, 20, CtrlKey);
    RightClick(50, 0, ShiftKey);
    EXPECT_EQ(M.PolyCount, 1);
    EXPECT_FALSE(UndoWritten());
    Press(MouseButton::Left, 20, 20, ShiftKey);
    ViewMousePress(E, At(MouseButton::Right, 20, 20));
    MoveTo(30, 20);
    Frame();
    ExpectAt(V(1)[0], before[0].X, before[0].Y, "not dragged");
    EXPECT_EQ(E.Camera().CameraX, -10);  // but scrolled
    EXPECT_FALSE(UndoWritten());
}

TEST_F(PolygonRules, APreviewTheBuffersCannotTakeIsFatal) {
    LeftClick(0, 0, CtrlKey);
    F.View.FailRefresh = true;
    MoveTo(50, 50);
    Frame();
    ASSERT_FALSE(F.Dialogs.Shown.empty());
    EXPECT_EQ(F.Dialogs.Shown[0].Text.rfind("Error updating Vertex Buffer.", 0), 0u);
    EXPECT_EQ(F.Dialogs.Shown[0].Caption, "Error");
    EXPECT_TRUE(E.FatalRaised());
}

TEST_F(PolygonRules, ThePolygonBeingDrawnKeepsTheLastSlotThroughDivideAndDelete) {
    AddTriangle(0, 0, 100, 0, 0, 100);
    LeftClick(20, 20);
    LeftClick(300, 300, CtrlKey);
    ASSERT_EQ(M.PolyCount, 2);
    RightClick(50, 0, ShiftKey);  // the new half goes before the polygon being drawn
    ASSERT_EQ(M.PolyCount, 3);
    ExpectAt(V(2)[0], 50, 0, "the new half");
    ExpectAt(V(3)[0], 300, 300, "drawn, moved up");
    LeftClick(400, 310);
    LeftClick(310, 400);
    ASSERT_EQ(M.PolyCount, 3);
    ExpectAt(V(2)[1], 100, 0, "the new half unharmed");
    EXPECT_TRUE(PointInPolygon(M, 3, 330, 330));

    // Deleting the polygon being drawn ends the drawing.
    LeftClick(500, 500, CtrlKey);
    ASSERT_EQ(M.PolyCount, 4);
    S.SelectedPolygon = 4;
    RightClick(900, 900, CtrlKey);
    EXPECT_EQ(M.PolyCount, 3);
    EXPECT_EQ(S.DrawnVertexCount, 0);
    LeftClick(330, 330);
    EXPECT_EQ(S.SelectedPolygon, 3);
    EXPECT_EQ(M.PolyCount, 3);
}

TEST_F(PolygonRules, NewVerticesTakeTheEventsOwnPositionInTheZoomedViewToo) {
    ViewCamera& c = E.Camera();
    ToggleZoom(c, E.Controls.Zoom);
    SetZoomBarPosition(c, E.Controls.Zoom, 400);  // factor 2
    c.CameraX = 100;
    c.CameraY = 50;
    ViewMouseMove(E, {MouseButton::Other, NoKeys, 300, 150});
    // Released at another pixel than the last move: the release's own position counts.
    ViewMousePress(E, {MouseButton::Left, CtrlKey, 300, 150});
    ViewMouseRelease(E, {MouseButton::Left, CtrlKey, 301, 150});
    ASSERT_EQ(S.DrawnVertexCount, 1);
    ExpectAt(V(1)[0], 200, 100, "(100 + 301) / 2 rounds to even");
    // Shift keeps a left release from placing a vertex, even while drawing.
    ViewMouseRelease(E, {MouseButton::Left, ShiftKey, 320, 150});
    EXPECT_EQ(S.DrawnVertexCount, 1);
    ViewMouseRelease(E, {MouseButton::Left, NoKeys, 320, 150});
    EXPECT_EQ(S.DrawnVertexCount, 2);
    ExpectAt(V(1)[1], 210, 100, "second");
}

}  // namespace
