// SPDX-License-Identifier: GPL-3.0-or-later
// Moving about the map while editing: the middle and the right button drag the view, a drag that
// reaches the view's edge scrolls it along, and what a drag holds stays under the pointer
// however many moves come between two frames.
#include <gtest/gtest.h>

#include "editing/tabs/polygons/vertexcolors.h"
#include "editing/tabs/waypoints/waypoints.h"
#include "mousetest.h"

namespace terramold::test {
namespace {

class ViewNavigation : public MouseTest {
  protected:
    // Events at view pixels, whatever the view.
    void MoveAt(int x, int y, KeyModifiers k = NoKeys) {
        ViewMouseMove(E, {MouseButton::Other, k, x, y});
    }
    void PressAt(MouseButton b, int x, int y, KeyModifiers k = NoKeys) {
        MoveAt(x, y, k);
        Frame();
        ViewMousePress(E, {b, k, x, y});
    }
    void ReleaseAt(MouseButton b, int x, int y, KeyModifiers k = NoKeys) {
        ViewMouseRelease(E, {b, k, x, y});
    }
    std::pair<double, double> Under(int x, int y) const {
        const ViewCamera& c = E.Edit.Camera;
        if (c.Zoomed) return {(double(c.CameraX) + x) / c.ZoomX, (double(c.CameraY) + y) / c.ZoomY};
        return {double(c.CameraX) + x - ViewCenterX, double(c.CameraY) + y - ViewCenterY};
    }
};

TEST_F(ViewNavigation, TheMiddleButtonDragsTheViewAndChangesNothingElse) {
    AddTriangle(0, 0, 100, 0, 0, 100);
    LeftClick(20, 20);
    ASSERT_EQ(S.SelectedPolygon, 1);
    for (bool zoomed : {false, true}) {
        if (zoomed) WheelZoom(E.Camera(), E.Controls.Zoom, 300, 200, 2 * WheelNotch);
        const PolygonVertices before = V(1);
        // Held keys change nothing: a middle drag is never an edit.
        for (KeyModifiers k : {NoKeys, CtrlKey, ShiftKey}) {
            const auto [mx, my] = Under(100, 100);
            PressAt(MouseButton::Middle, 100, 100, k);
            for (int i = 1; i <= 3; ++i) {
                MoveAt(100 + 20 * i, 100 + 10 * i, k);
                Frame();
            }
            ReleaseAt(MouseButton::Middle, 160, 130, k);
            const ScreenPoint s = MapToScreen(E.Camera(), float(mx), float(my));
            EXPECT_NEAR(s.X, 160, 0.5f) << zoomed;
            EXPECT_NEAR(s.Y, 130, 0.5f) << zoomed;
            EXPECT_FALSE(E.Camera().Panning);
        }
        EXPECT_EQ(M.PolyCount, 1);
        EXPECT_EQ(S.SelectedPolygon, 1);
        EXPECT_EQ(S.DrawnVertexCount, 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(V(1)[size_t(i)].X, before[size_t(i)].X);
        // After the release the view stays where the drag left it.
        const int32_t x = E.Camera().CameraX;
        MoveAt(400, 300);
        Frame();
        EXPECT_EQ(E.Camera().CameraX, x);
    }
}

// Held at or past the edge for a while, what is dragged stays under the pointer as the view
// scrolls along.
TEST_F(ViewNavigation, ADragAtTheViewsEdgeScrollsTheViewAlong) {
    AddTriangle(200, 0, 300, 0, 200, 100);
    LeftClick(220, 20);
    ASSERT_EQ(S.SelectedPolygon, 1);
    Press(MouseButton::Left, 240, 40, ShiftKey);  // far from every vertex: the whole polygon
    const float dx = V(1)[0].X - float(E.Camera().CursorMapX);
    MoveAt(700, 260, ShiftKey);  // past the right edge
    const int32_t camera = E.Camera().CameraX;
    for (int frame = 0; frame < 30; ++frame) FrameSteps(E, 16);
    EXPECT_GT(E.Camera().CameraX, camera + 200);
    EXPECT_EQ(E.Camera().CameraY, 0);
    EXPECT_NEAR(V(1)[0].X - float(E.Camera().CursorMapX), dx, 1.0f);
    EXPECT_FALSE(E.Doc().MapCompiled);
    Release(MouseButton::Left, 0, 0, ShiftKey);
    // Released: the view stays, whatever the pointer does at the edge.
    const int32_t after = E.Camera().CameraX;
    MoveAt(639, 479);
    for (int frame = 0; frame < 10; ++frame) FrameSteps(E, 16);
    EXPECT_EQ(E.Camera().CameraX, after);

    // A vertex drag, zoomed.
    WheelZoom(E.Camera(), E.Controls.Zoom, 0, 0, WheelNotch);
    ASSERT_TRUE(E.Camera().Zoomed);
    // The polygon's second vertex in the middle of the view.
    E.Camera().CameraX = RoundToInt32(V(1)[1].X * E.Camera().ZoomX) - 320;
    E.Camera().CameraY = RoundToInt32(V(1)[1].Y * E.Camera().ZoomY) - 240;
    const float before = V(1)[1].Y;
    const ScreenPoint corner = MapToScreen(E.Camera(), V(1)[1].X, V(1)[1].Y);
    PressAt(MouseButton::Left, int(corner.X), int(corner.Y), ShiftKey);
    Frame();                               // the vertex under the pointer is grabbed
    MoveAt(int(corner.X), -40, ShiftKey);  // above the view
    for (int frame = 0; frame < 30; ++frame) FrameSteps(E, 16);
    EXPECT_EQ(S.GrabbedVertex, 2);
    EXPECT_NEAR(V(1)[1].Y, float(E.Camera().CursorMapY), 1.0f);
    EXPECT_LT(V(1)[1].Y, before - 100.0f);
    ReleaseAt(MouseButton::Left, int(corner.X), -40, ShiftKey);
}

TEST_F(ViewNavigation, AWaypointDragScrollsAlongAndNothingElseDoes) {
    S.WaypointMode = true;
    MoveAt(320, 240);
    ViewMouseRelease(E, {MouseButton::Left, CtrlKey, 320, 240});  // a waypoint at (0, 0)
    ASSERT_EQ(S.SelectedWaypoint, 1);
    PressAt(MouseButton::Left, 320, 240, ShiftKey);
    ASSERT_TRUE(S.DraggingWaypoint);
    MoveAt(5, 240, ShiftKey);  // in the margin at the left edge
    for (int frame = 0; frame < 30; ++frame) FrameSteps(E, 16);
    EXPECT_LT(E.Camera().CameraX, 0);
    EXPECT_EQ(M.Waypoints[1].X, E.Camera().CursorMapX);
    EXPECT_LT(M.Waypoints[1].X, -315);
    ReleaseAt(MouseButton::Left, 5, 240, ShiftKey);

    // No drag: a button held at the edge, a brush, the pointer passing by.
    S.WaypointMode = false;
    E.Camera().CameraX = 0;
    E.Controls.Darken = true;
    PressAt(MouseButton::Left, 2, 2);
    for (int frame = 0; frame < 10; ++frame) FrameSteps(E, 16);
    ReleaseAt(MouseButton::Left, 2, 2);
    PressAt(MouseButton::Right, 2, 2, CtrlKey);
    for (int frame = 0; frame < 10; ++frame) FrameSteps(E, 16);
    ReleaseAt(MouseButton::Right, 2, 2, CtrlKey);
    EXPECT_EQ(E.Camera().CameraX, 0);
    EXPECT_EQ(E.Camera().CameraY, 0);
}

// The right button scrolls as exactly as the middle one: a hundred pixels in ten moves, the
// frames coming after every move, after every third, or not before the release.
TEST_F(ViewNavigation, ARightDragKeepsTheMapPointUnderThePointer) {
    for (int zoomPosition : {ZoomBarDefault, 30, 1000}) {
        if (zoomPosition != ZoomBarDefault)
            ZoomAbout(E.Camera(), E.Controls.Zoom, zoomPosition, 0, 0);
        for (int framesEvery : {1, 3, 100}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoomPosition << ", a frame every "
                                            << framesEvery << " moves");
            const auto [mx, my] = Under(200, 150);
            PressAt(MouseButton::Right, 200, 150);
            for (int i = 1; i <= 10; ++i) {
                MoveAt(200 + 10 * i, 150 + (i % 2));
                if (i % framesEvery == 0) Frame();
            }
            ReleaseAt(MouseButton::Right, 300, 150);
            Frame();
            const auto [nx, ny] = Under(300, 150);
            const double unit = E.Camera().Zoomed ? 1.0 / E.Camera().ZoomX : 1.0;
            EXPECT_NEAR(nx, mx, std::max(1.0, unit / 2));
            EXPECT_NEAR(ny, my, std::max(1.0, unit / 2));
            EXPECT_FALSE(E.Camera().Panning);
        }
    }
    // One jump, released before any frame, scrolls too.
    const int32_t x = E.Camera().CameraX;
    PressAt(MouseButton::Right, 100, 100);
    MoveAt(160, 100);
    ReleaseAt(MouseButton::Right, 160, 100);
    EXPECT_EQ(E.Camera().CameraX, x - 60);
}

// A Shift + left drag holds what it moves under the pointer; the right button held meanwhile
// does not scroll, and scrolls from where the pointer then is once the drag ends.
TEST_F(ViewNavigation, TheRightButtonDoesNotScrollWhileTheSelectionMoves) {
    AddTriangle(0, 0, 100, 0, 0, 100);
    LeftClick(20, 20);
    Press(MouseButton::Left, 20, 20, ShiftKey);
    PressAt(MouseButton::Right, 340, 260, ShiftKey);
    MoveAt(360, 260, ShiftKey);
    Frame();
    EXPECT_EQ(E.Camera().CameraX, 0);
    EXPECT_EQ(V(1)[0].X, 20);
    Release(MouseButton::Left, 40, 20, ShiftKey);
    MoveAt(390, 260);
    Frame();
    EXPECT_EQ(E.Camera().CameraX, -30);
    ReleaseAt(MouseButton::Right, 390, 260);
}

// Sixty moves of five pixels between two frames, as a fast mouse sends them to a slow frame:
// the polygons, the vertex and the waypoint end under the pointer, also when the release comes
// before the next frame.
TEST_F(ViewNavigation, EveryMoveBetweenTwoFramesCounts) {
    for (bool releaseFirst : {false, true}) {
        SCOPED_TRACE(releaseFirst ? "released before the frame" : "a frame, then the release");
        // Pressed at view pixel (x, y), 300 pixels to the right in sixty moves.
        auto drag = [&](int x, int y) {
            PressAt(MouseButton::Left, x, y, ShiftKey);
            Frame();
            for (int i = 1; i <= 60; ++i) MoveAt(x + 5 * i, y, ShiftKey);
            if (!releaseFirst) Frame();
            ReleaseAt(MouseButton::Left, x + 300, y, ShiftKey);
            Frame();
        };
        auto xs = [&](int p) { return std::vector<float>{V(p)[0].X, V(p)[1].X, V(p)[2].X}; };
        auto shifted = [](std::vector<float> v, float by) {
            for (float& x : v) x += by;
            return v;
        };
        M.PolyCount = 0;
        const int a = AddSmall(-300, -100), b = AddSmall(-280, -100);
        const int one = AddTriangle(-300, 0, -240, 0, -300, 60);
        const std::vector<float> a0 = xs(a), b0 = xs(b), one0 = xs(one);
        S.MultiSelection[1] = a;
        S.MultiSelection[2] = b;
        S.MultiSelectionCount = 2;
        drag(22, 142);  // map (-298, -98), inside a
        EXPECT_EQ(xs(a), shifted(a0, 300));
        EXPECT_EQ(xs(b), shifted(b0, 300));
        LeftClick(-280, 20);
        ASSERT_EQ(S.SelectedPolygon, one);
        drag(40, 260);  // far from its corners: the whole polygon
        EXPECT_EQ(xs(one), shifted(one0, 300));
        // Its corner (0, 60) alone, grabbed from 7 units away.
        drag(315, 295);
        EXPECT_EQ(S.GrabbedVertex, 0);
        int moved = 0;
        for (const TMapVertex& v : V(one)) moved += v.X == 300 && v.Y == 60;
        EXPECT_EQ(moved, 1);
        // A waypoint, made at map point (-300, -200).
        S.WaypointMode = true;
        ClearAllWaypoints(E);
        MoveAt(20, 40);
        ViewMouseRelease(E, {MouseButton::Left, CtrlKey, 20, 40});
        ASSERT_EQ(S.SelectedWaypoint, 1);
        drag(20, 40);
        EXPECT_EQ(M.Waypoints[1].X, 0);
        EXPECT_EQ(M.Waypoints[1].Y, -200);
        S.WaypointMode = false;
        // Nothing came near the view's edge.
        EXPECT_EQ(E.Camera().CameraX, 0);
    }
}

// A brush stroke works on every vertex the pointer passed over since the last frame, not only on
// those near where the pointer was at each frame.
TEST_F(ViewNavigation, AFastBrushStrokeWorksOnEveryVertexItPassed) {
    for (int i = 0; i < 6; ++i)
        AddTriangle(-250.0f + 100 * i, 0, -200.0f + 100 * i, 0, -250.0f + 100 * i, 150);
    ToggleBrush(E, BrushToggle::Darken);
    // 40 units above the corners at y = 0, which it darkens; 190 from those at y = 150.
    PressAt(MouseButton::Left, 20, 200);
    for (int x = 60; x <= 620; x += 40) MoveAt(x, 200);  // 560 pixels before the next frame
    Frame();
    ReleaseAt(MouseButton::Left, 620, 200);
    for (int p = 1; p <= 6; ++p)
        for (const TMapVertex& v : V(p))
            EXPECT_EQ(v.Color != 0xFF808080u, v.Y == 0) << v.X << ", " << v.Y;
}

}  // namespace
}  // namespace terramold::test
