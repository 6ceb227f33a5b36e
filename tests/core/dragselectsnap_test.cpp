// SPDX-License-Identifier: GPL-3.0-or-later
// What map authors reach for beyond the text's rules: a drag over empty space selecting many
// polygons at once (plainly, with Ctrl or Ctrl + Shift, or with Alt where the window manager
// leaves it free),
// vertices snapping to the grid, and Esc ending what is in progress, through the mouse events
// and the frames of the idle pass.
#include <gtest/gtest.h>

#include "editing/lifecycle/lifecycle.h"
#include "editing/tabs/polygons/polygons.h"
#include "editing/tabs/scenery/placing.h"
#include "editing/tabs/scenery/scenerypanel.h"
#include "editing/tabs/waypoints/waypoints.h"
#include "mousetest.h"

using namespace terramold;
using namespace terramold::test;

namespace {

inline constexpr KeyModifiers AltShift{true, false, true};
inline constexpr KeyModifiers CtrlShift{true, true, false};

class DragSelect : public MouseTest {
  protected:
    // Press at one map point, drag to another over two frames, release there.
    void Drag(int x1, int y1, int x2, int y2, KeyModifiers k) {
        Press(MouseButton::Left, x1, y1, k);
        MoveTo((x1 + x2) / 2, (y1 + y2) / 2);
        Frame();
        MoveTo(x2, y2);
        Frame();
        Release(MouseButton::Left, x2, y2, k);
    }
    std::vector<int32_t> Multi() const { return {S.MultiBegin(), S.MultiEnd()}; }
};

TEST_F(DragSelect, AltDragAddsThePolygonsWhollyInsideAndAltShiftDragTakesThemOut) {
    const int a = AddSmall(0, 0), b = AddSmall(20, 0), c = AddSmall(0, 30);
    const int wide = AddTriangle(-50, 60, 200, 60, -50, 90);  // reaches out of every rectangle
    S.SelectedPolygon = wide;
    struct Case {
        int x1, y1, x2, y2;
        KeyModifiers keys;
        std::vector<int32_t> selected;
    };
    const std::vector<Case> cases = {
        {-5, -5, 35, 15, AltKey, {a, b}},
        // Dragged up and to the left; the edges count as inside, and the polygons listed
        // already keep their places.
        {10, 40, 0, 0, AltKey, {a, b, c}},
        // The others keep their order.
        {-3, -2, 12, 45, AltShift, {b}},
        {300, 300, 400, 400, AltKey, {b}},  // nothing there: nothing changes
        {-60, -10, 210, 100, AltKey, {b, a, c, wide}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.x1 << "," << t.y1 << " to " << t.x2 << "," << t.y2);
        Drag(t.x1, t.y1, t.x2, t.y2, t.keys);
        EXPECT_FALSE(S.RectSelecting);
        EXPECT_EQ(Multi(), t.selected);
        EXPECT_EQ(S.SelectedPolygon, 0);
        EXPECT_EQ(E.Controls.SelectionText,
                  "Selected number: " + std::to_string(t.selected.size()));
        EXPECT_EQ(F.View.Overlay, t.selected);
    }
    // Nothing moved, though Shift was held with the left button over a multi-selection.
    EXPECT_EQ(V(a)[0].X, 0);
    EXPECT_EQ(V(b)[0].X, 20);
    EXPECT_TRUE(F.Dialogs.Shown.empty());
}

// The gestures no window manager takes: a plain drag makes the polygons inside the
// multi-selection, Ctrl adds them, Ctrl + Shift takes them out, Ctrl + Shift + click toggles one.
TEST_F(DragSelect, WithoutAltAPlainDragSelectsCtrlAddsAndCtrlShiftTakesOut) {
    const int a = AddSmall(0, 0), b = AddSmall(20, 0), c = AddSmall(0, 30);
    S.SelectedPolygon = b;
    struct Case {
        int x1, y1, x2, y2;
        KeyModifiers keys;
        std::vector<int32_t> selected;
    };
    const std::vector<Case> cases = {
        {-5, -5, 35, 15, NoKeys, {a, b}}, {0, 0, 10, 40, CtrlKey, {a, b, c}},
        {-3, -2, 12, 45, CtrlShift, {b}}, {-5, 25, 15, 45, NoKeys, {c}},  // the others leave it
        {300, 300, 400, 400, NoKeys, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.x1 << "," << t.y1 << " to " << t.x2 << "," << t.y2);
        Drag(t.x1, t.y1, t.x2, t.y2, t.keys);
        EXPECT_FALSE(S.RectSelecting);
        EXPECT_EQ(Multi(), t.selected);
        EXPECT_EQ(S.SelectedPolygon, 0);
        EXPECT_EQ(E.Controls.SelectionText,
                  t.selected.empty() ? std::string("No Poly Selected")
                                     : "Selected number: " + std::to_string(t.selected.size()));
        EXPECT_EQ(F.View.Overlay, t.selected);
        EXPECT_EQ(S.DrawnVertexCount, 0);
    }
    // One polygon in and out, with the pointer trembling by a pixel: nothing moves.
    for (const std::vector<int32_t>& after : {std::vector<int32_t>{b}, std::vector<int32_t>{}}) {
        Press(MouseButton::Left, 22, 2, CtrlShift);
        MoveTo(23, 3);
        Frame();
        Release(MouseButton::Left, 23, 3, CtrlShift);
        EXPECT_EQ(Multi(), after);
        EXPECT_EQ(V(b)[0].X, 20);
    }
    EXPECT_TRUE(F.Dialogs.Shown.empty());
}

// A press over empty space that moves no more than a few pixels is the click it was: Ctrl +
// click starts a polygon, a plain click selects; nothing shows or scrolls meanwhile, even at the
// view's edge.
TEST_F(DragSelect, APressThatHardlyMovesIsStillAClick) {
    const int a = AddSmall(0, 0);
    const MouseEvent corner = At(MouseButton::Left, -318, -238);  // two pixels from the corner
    const int32_t x = corner.X, y = corner.Y;
    ViewMouseMove(E, {MouseButton::Other, CtrlKey, x, y});
    Frame();
    ViewMousePress(E, {MouseButton::Left, CtrlKey, x, y});
    ViewMouseMove(E, {MouseButton::Other, CtrlKey, x + ClickSlopPixels, y + 1});
    for (int i = 0; i < 10; ++i) FrameSteps(E, 100);
    EXPECT_FALSE(S.RectangleShown());
    EXPECT_EQ(E.Camera().CameraX, 0);
    ViewMouseRelease(E, {MouseButton::Left, CtrlKey, x + ClickSlopPixels, y + 1});
    ASSERT_EQ(S.DrawnVertexCount, 1);
    EXPECT_EQ(V(2)[0].X, -314);  // the first corner, at the release
    EXPECT_EQ(V(2)[0].Y, -237);
    EXPECT_TRUE(EscapeKey(E));

    // One pixel more is a drag.
    Press(MouseButton::Left, 100, 100, CtrlKey);
    MoveTo(100 + ClickSlopPixels + 1, 100);
    EXPECT_TRUE(S.RectangleShown());
    Release(MouseButton::Left, 100 + ClickSlopPixels + 1, 100, CtrlKey);
    EXPECT_EQ(S.DrawnVertexCount, 0);

    // A plain click beside the selected polygon empties the selection, as rule 1 does.
    LeftClick(2, 2);
    ASSERT_EQ(S.SelectedPolygon, a);
    Press(MouseButton::Left, 50, 50);
    MoveTo(52, 49);
    Release(MouseButton::Left, 52, 49);
    EXPECT_EQ(S.SelectedPolygon, 0);
    EXPECT_EQ(E.Controls.SelectionText, "No Poly Selected");
}

TEST_F(DragSelect, AtTheViewsEdgeTheViewScrollsAndTheRectangleGrowsWithIt) {
    const int near = AddSmall(300, 0), far = AddSmall(380, 0);  // the second is off the view
    Press(MouseButton::Left, 200, -20, AltKey);
    ASSERT_TRUE(S.RectSelecting);
    MoveTo(318, 20);  // two pixels from the right edge
    for (int i = 0; i < 20; ++i) FrameSteps(E, 100);
    EXPECT_GT(E.Camera().CameraX, 60);
    EXPECT_GT(S.SelectionRectangle().Right, 390);
    EXPECT_EQ(E.Camera().CameraY, 0);
    // Released where the cursor stayed on the screen.
    Release(MouseButton::Left, 318, 20, AltKey);
    EXPECT_EQ(Multi(), (std::vector<int32_t>{near, far}));
}

TEST_F(DragSelect, TheRectangleStopsAtTheLimitAndSaysSoOnce) {
    for (int i = 0; i < 503; ++i) AddSmall(static_cast<float>(i % 30) * 12, (i / 30) * 12.0f);
    // 498 by Alt + click first.
    for (int p = 1; p <= 498; ++p) S.MultiSelection[++S.MultiSelectionCount] = p;
    Drag(-5, -5, 400, 400, AltKey);
    ASSERT_EQ(S.MultiSelectionCount, MaxMultiSelection);
    EXPECT_EQ(S.MultiSelection[499], 499);
    EXPECT_EQ(S.MultiSelection[500], 500);
    EXPECT_EQ(F.Dialogs.Texts(), std::vector<std::string>{MultiSelectionLimitText});
    EXPECT_EQ(F.Dialogs.Shown[0].Icon, MessageIcon::Warning);
    // Full already: still said, nothing added.
    Drag(-5, -5, 400, 400, AltKey);
    EXPECT_EQ(S.MultiSelectionCount, MaxMultiSelection);
    EXPECT_EQ(F.Dialogs.Texts().size(), 2u);
}

TEST_F(DragSelect, WhereTheRectangleDoesNotStartThePressIsWhatItWas) {
    const int a = AddSmall(0, 0);
    AddSmall(100, 100);
    struct Case {
        const char* what;
        int x, y;
        KeyModifiers keys;
        void (*arm)(Editor&);
    };
    const std::vector<Case> cases = {
        {"over a polygon", 2, 2, AltKey, nullptr},
        {"with Ctrl and Alt", 50, 50, {false, true, true}, nullptr},
        {"with Shift alone", 50, 50, ShiftKey, nullptr},
        {"in waypoint mode", 50, 50, AltKey, [](Editor& e) { SwitchTab(e, 2); }},
        {"with a spawn point armed", 50, 50, AltKey, [](Editor& e) { ArmSpawn(e, 1); }},
        {"with a brush down", 50, 50, AltKey, [](Editor& e) { e.Controls.Darken = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.arm) c.arm(E);
        Press(MouseButton::Left, c.x, c.y, c.keys);
        EXPECT_FALSE(S.RectSelecting);
        EXPECT_TRUE(S.LeftDown);
        Release(MouseButton::Left, c.x, c.y, c.keys);
        EscapeKey(E);
        SwitchTab(E, 0);
        E.Controls.Darken = false;
    }
    // The press over a polygon was an Alt + click: it toggled that polygon.
    EXPECT_EQ(Multi(), std::vector<int32_t>{a});

    // A press without a drag is an Alt + click over empty space: it goes on to the later rules
    // and selects nothing.
    Click(MouseButton::Left, 50, 50, AltKey);
    EXPECT_EQ(Multi(), std::vector<int32_t>{a});
    EXPECT_EQ(E.Controls.ModeText, "- Making Polygons");
}

class GridSnap : public MouseTest {
  protected:
    void SetUp() override {
        MouseTest::SetUp();
        ChooseGrid(E.Camera(), GridMenuItem::On1);  // lines every 75 x 60 pixels
        E.Camera().GridSnap = true;
    }
    void Draw(int x1, int y1, int x2, int y2, int x3, int y3) {
        LeftClick(x1, y1, CtrlKey);
        LeftClick(x2, y2);
        LeftClick(x3, y3);
    }
};

// Unzoomed with the camera at the origin, map x = screen x - 320 and map y = screen y - 240:
// the lines are at x = ... -95, -20, 55, 130 ... and y = ... -60, 0, 60, 120 ...
TEST_F(GridSnap, NewVerticesGoToTheLinesAsDrawnUnlessAVertexIsNearer) {
    const int ground = AddTriangle(-200, 200, 300, 200, 52, 3);  // a vertex at (52, 3)
    Draw(-18, 4, 140, 10, 48, 6);
    ASSERT_EQ(M.PolyCount, 2);
    std::vector<std::pair<float, float>> got;
    for (const TMapVertex& v : V(2)) got.emplace_back(v.X, v.Y);
    // (-18, 4) and (140, 10) to the grid; (48, 6) onto the ground's vertex, which comes first.
    const std::vector<std::pair<float, float>> placed = {{-20, 0}, {130, 0}, {52, 3}};
    for (const auto& p : placed)
        EXPECT_NE(std::find(got.begin(), got.end(), p), got.end()) << p.first << "," << p.second;
    EXPECT_EQ(ground, 1);
}

TEST_F(GridSnap, TheSnapFollowsTheGridLevelTheZoomAndTheSwitches) {
    struct Case {
        const char* what;
        GridMenuItem level;
        bool zoom, gridSnap, dontConnect;
        int x, y;
        float wantX, wantY;
    };
    const std::vector<Case> cases = {
        {"level 1", GridMenuItem::On1, false, true, false, 60, 35, 55, 60},
        // "On - 3": 150 x 120 pixels; lines at x = -170, -20, 130 and y = -120, 0, 120.
        {"level 3", GridMenuItem::On3, false, true, false, 60, 35, 130, 0},
        // Zoomed 2.0 at camera (100, 50): screen = 2 * map - camera.
        {"zoomed", GridMenuItem::On1, true, true, false, 60, 45, 50, 55},
        {"option off", GridMenuItem::On1, false, false, false, 60, 35, 60, 35},
        {"grid hidden", GridMenuItem::Off, false, true, false, 60, 35, 60, 35},
        // Not joining vertices does not stop the grid.
        {"don't connect", GridMenuItem::On1, false, true, true, 58, 2, 55, 0},
    };
    AddTriangle(-300, 300, 300, 300, 57, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChooseGrid(E.Camera(), c.level);
        E.Camera().GridSnap = c.gridSnap;
        E.Controls.DontConnectVertices = c.dontConnect;
        if (c.zoom) {
            ToggleZoom(E.Camera(), E.Controls.Zoom);
            SetZoomBarPosition(E.Camera(), E.Controls.Zoom, 400);
            E.Camera().CameraX = 100;
            E.Camera().CameraY = 50;
        }
        const TPoint2 p{static_cast<float>(c.x), static_cast<float>(c.y)};
        if (c.zoom) {
            // The view pixel of the map point in the zoomed view.
            const int vx = 2 * c.x - 100, vy = 2 * c.y - 50;
            ViewMouseMove(E, {MouseButton::Other, NoKeys, vx, vy});
            ViewMouseRelease(E, {MouseButton::Left, CtrlKey, vx, vy});
        } else {
            LeftClick(static_cast<int>(p.X), static_cast<int>(p.Y), CtrlKey);
        }
        ASSERT_EQ(S.DrawnVertexCount, 1);
        EXPECT_EQ(V(M.PolyCount)[0].X, c.wantX);
        EXPECT_EQ(V(M.PolyCount)[0].Y, c.wantY);
        AbandonPolygonBeingDrawn(E);
        if (E.Camera().Zoomed) ToggleZoom(E.Camera(), E.Controls.Zoom);
    }
}

TEST_F(GridSnap, ADraggedVertexJumpsFromLineToLineAndJoinsANearVertexFirst) {
    const int p = AddTriangle(-20, 0, 130, 0, -20, 120);
    AddTriangle(300, 300, 400, 300, 43, 52);  // a vertex at (43, 52)
    LeftClick(0, 20);
    ASSERT_EQ(S.SelectedPolygon, p);
    auto vertexAt = [&](float x, float y) {
        for (const TMapVertex& v : V(p))
            if (v.X == x && v.Y == y) return true;
        return false;
    };
    Press(MouseButton::Left, -20, 0, ShiftKey);
    MoveTo(-14, 4);  // grabbed, and short of half a line: it stays
    Frame();
    EXPECT_TRUE(vertexAt(-20, 0));
    MoveTo(30, 20);  // past halfway to the next lines
    Frame();
    EXPECT_TRUE(vertexAt(55, 0));
    MoveTo(40, 50);  // within 5 of the other polygon's vertex
    Frame();
    EXPECT_TRUE(vertexAt(43, 52));
    Release(MouseButton::Left, 40, 50, ShiftKey);
    EXPECT_TRUE(vertexAt(130, 0));
    EXPECT_TRUE(vertexAt(-20, 120));

    // Without the option the vertex follows the mouse as it always did.
    E.Camera().GridSnap = false;
    Press(MouseButton::Left, 43, 52, ShiftKey);
    MoveTo(46, 50);
    Frame();
    EXPECT_TRUE(vertexAt(46, 50));
    Release(MouseButton::Left, 46, 50, ShiftKey);
}

class Escape : public MouseTest {};

TEST_F(Escape, EndsWhatIsInProgressAndOnlyThat) {
    AddSmall(200, 200);
    // Nothing in progress: nothing to end.
    EXPECT_FALSE(EscapeKey(E));

    // A polygon being drawn goes as Undo takes it.
    LeftClick(0, 0, CtrlKey);
    LeftClick(50, 0);
    ASSERT_EQ(M.PolyCount, 2);
    EXPECT_TRUE(EscapeKey(E));
    EXPECT_EQ(M.PolyCount, 1);
    EXPECT_EQ(S.DrawnVertexCount, 0);
    EXPECT_EQ(E.Controls.ModeText, "- Making Polygons");
    EXPECT_EQ(E.Controls.PolygonCountText.Caption, "Polygons: 1/10000");

    // Armed modes are disarmed: the next click places or deletes nothing.
    struct Armed {
        const char* what;
        void (*arm)(Editor&);
    };
    const std::vector<Armed> armed = {
        {"spawn point", [](Editor& e) { ArmSpawn(e, 1); }},
        {"collider", [](Editor& e) { ArmCollider(e, 12); }},
        {"deleting spawn points", ArmDeleteSpawn},
        {"deleting colliders", ArmDeleteCollider},
        {"deleting props", ArmDeleteScenery},
    };
    for (const Armed& a : armed) {
        SCOPED_TRACE(a.what);
        a.arm(E);
        ASSERT_TRUE(S.AnyOneShotMode());
        EXPECT_TRUE(EscapeKey(E));
        EXPECT_FALSE(S.AnyOneShotMode());
        EXPECT_EQ(E.Controls.ModeText, "- Making Polygons");
        EXPECT_TRUE(E.Controls.CreateEnabled);
    }
    LeftClick(10, 10);
    EXPECT_EQ(E.Doc().SpawnTotal + E.Doc().ColliderTotal, 0);
}

TEST_F(Escape, TakesBackAPropNotYetFixedAndPutsADraggedWaypointBack) {
    AddSceneryEntry(E, "rock.bmp");
    E.Controls.SceneryEntry = 1;
    // Armed only: disarmed, nothing placed.
    ArmScenery(E);
    EXPECT_TRUE(EscapeKey(E));
    EXPECT_FALSE(S.Armed(OneShot::PlacingScenery));
    // Placed and turning: taken back.
    ArmScenery(E);
    EXPECT_FALSE(E.Controls.DeleteEnabled);
    LeftClick(30, 40);
    ASSERT_EQ(E.Doc().PlacedPropCount, 1);
    MoveTo(80, 40);
    EXPECT_TRUE(EscapeKey(E));
    EXPECT_EQ(E.Doc().PlacedPropCount, 0);
    EXPECT_FALSE(E.Doc().Props[S.LastProp].Active);
    EXPECT_FALSE(S.Armed(OneShot::PlacingScenery));
    EXPECT_TRUE(E.Controls.DeleteEnabled);
    EXPECT_EQ(E.Controls.SceneryCountText.Caption, "Sceneries: 0/500(255)");
    // The next click selects, as it would with nothing armed.
    LeftClick(30, 40);
    EXPECT_EQ(E.Doc().PlacedPropCount, 0);

    SwitchTab(E, WaypointsTabIndex);
    const int w = CreateWaypoint(Writable(E), 50, 50);
    Press(MouseButton::Left, 50, 50, ShiftKey);
    ASSERT_TRUE(S.DraggingWaypoint);
    MoveTo(90, 70);
    Frame();
    ASSERT_EQ(M.Waypoints[w].X, 90);
    EXPECT_TRUE(EscapeKey(E));
    EXPECT_EQ(M.Waypoints[w].X, 50);
    EXPECT_EQ(M.Waypoints[w].Y, 50);
    // The button still held moves it no more.
    MoveTo(120, 80);
    Frame();
    EXPECT_EQ(M.Waypoints[w].X, 50);
    Release(MouseButton::Left, 120, 80, ShiftKey);
    EXPECT_EQ(M.Waypoints[w].X, 50);
}

TEST_F(Escape, DropsARectangleSelection) {
    AddSmall(0, 0);
    Press(MouseButton::Left, -5, -5, AltKey);
    MoveTo(20, 20);
    Frame();
    ASSERT_TRUE(S.RectSelecting);
    EXPECT_TRUE(EscapeKey(E));
    Release(MouseButton::Left, 20, 20, AltKey);
    EXPECT_EQ(S.MultiSelectionCount, 0);
}

}  // namespace
