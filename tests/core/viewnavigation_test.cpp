// SPDX-License-Identifier: GPL-3.0-or-later
// Moving about the map while editing: the middle button drags the view, and a drag that reaches
// the view's edge scrolls it along.
#include <gtest/gtest.h>

#include "editing/waypoints.h"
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

}  // namespace
}  // namespace terramold::test
