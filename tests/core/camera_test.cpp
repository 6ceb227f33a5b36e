// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/camera.h"

#include <gtest/gtest.h>

#include <limits>

using namespace terramold;

namespace {

ViewCamera Zoomed(float factor, int32_t x, int32_t y) {
    ViewCamera c;
    c.Zoomed = true;
    c.ZoomX = c.ZoomY = factor;
    c.CameraX = x;
    c.CameraY = y;
    return c;
}

TEST(Camera, RoundsHalvesToEvenAndSaturates) {
    const std::pair<double, int32_t> cases[] = {{0.5, 0},
                                                {1.5, 2},
                                                {2.5, 2},
                                                {-0.5, 0},
                                                {-1.5, -2},
                                                {2.4999, 2},
                                                {-2.6, -3},
                                                {1e12, std::numeric_limits<int32_t>::max()},
                                                {-1e12, std::numeric_limits<int32_t>::min()}};
    for (const auto& [in, out] : cases) EXPECT_EQ(RoundToInt32(in), out) << in;
}

TEST(Camera, UnzoomedMouseAndForwardTransformsMeetAtTheReferencePixel) {
    ViewCamera c;
    MouseMove(c, 320, 240);
    EXPECT_EQ(c.CursorMapX, 0);
    EXPECT_EQ(c.CursorMapY, 0);
    c.MouseDeltaX = c.MouseDeltaY = 0;  // a frame took the motion
    MouseMove(c, 0, 0);
    EXPECT_EQ(c.CursorMapX, -320);
    EXPECT_EQ(c.CursorMapY, -240);
    EXPECT_EQ(c.MouseDeltaX, -320.0f);
    EXPECT_EQ(c.MouseDeltaY, -240.0f);
    EXPECT_EQ(c.LastMouseX, 0);
    // Moves before the next frame add up.
    MouseMove(c, 7, -3);
    EXPECT_EQ(c.MouseDeltaX, -313.0f);
    EXPECT_EQ(c.MouseDeltaY, -243.0f);

    c.CameraX = 1000;
    c.CameraY = -70;
    MouseMove(c, 10, 20);
    EXPECT_EQ(c.CursorMapX, 1000 + 10 - 320);
    EXPECT_EQ(c.CursorMapY, -70 + 20 - 240);
    const ScreenPoint s = MapToScreen(c, float(c.CursorMapX), float(c.CursorMapY));
    EXPECT_EQ(s.X, 10.0f);
    EXPECT_EQ(s.Y, 20.0f);
}

TEST(Camera, ZoomedTransformsAreInverse) {
    ViewCamera c = Zoomed(2.0f, 100, 50);
    c.LastMouseX = 290;
    c.LastMouseY = 160;
    MouseMove(c, 300, 150);
    EXPECT_EQ(c.CursorMapX, 200);
    EXPECT_EQ(c.CursorMapY, 100);
    EXPECT_EQ(c.MouseDeltaX, 5.0f);  // map units
    EXPECT_EQ(c.MouseDeltaY, -5.0f);
    const ScreenPoint s = MapToScreen(c, 200, 100);
    EXPECT_EQ(s.X, 300.0f);
    EXPECT_EQ(s.Y, 150.0f);

    // The cursor rounds halves to even: (1 + 0) / 2 and (3 + 0) / 2.
    ViewCamera h = Zoomed(2.0f, 1, 3);
    MouseMove(h, 0, 0);
    EXPECT_EQ(h.CursorMapX, 0);
    EXPECT_EQ(h.CursorMapY, 2);
}

TEST(Camera, DraggingTheViewKeepsTheMapPointUnderThePointerAtAnyZoom) {
    // 15 %, 100 %, 400 %: a hundred pixels in steps of one to seven, where rounding each step
    // would add up to many units.
    for (float zoom : {1.0f, 0.15f, 4.0f}) {
        ViewCamera c = zoom == 1.0f ? ViewCamera{} : Zoomed(zoom, 40, 80);
        MouseMove(c, 100, 100);
        const auto exact = [&](int32_t x) {
            return c.Zoomed ? (c.CameraX + x) / c.ZoomX : c.CameraX + x - 320.0;
        };
        const double grabbed = exact(100);
        BeginPan(c, 100, 100);
        int x = 100;
        for (int step = 0; x < 200; ++step) {
            x = std::min(200, x + 1 + step % 7);
            PanTo(c, x, 100 - step);
            MouseMove(c, x, 100 - step);
        }
        EndPan(c);
        EXPECT_DOUBLE_EQ(exact(200), grabbed) << zoom;
        EXPECT_FALSE(c.Panning);
    }
}

TEST(Camera, EachViewComesBackWhereItWasLeft) {
    ViewCamera c;
    ZoomControls z;
    c.CameraX = 11;
    c.CameraY = 22;
    RememberCamera(c);
    ToggleZoom(c, z);  // zoom in: the zoomed view starts at its own (0, 0)
    EXPECT_TRUE(c.Zoomed);
    EXPECT_EQ(c.CameraX, 0);
    c.CameraX = 500;
    c.CameraY = 600;
    RememberCamera(c);
    ToggleZoom(c, z);
    EXPECT_FALSE(c.Zoomed);
    EXPECT_EQ(c.ZoomX, 1.0f);
    EXPECT_EQ((CameraPoint{c.CameraX, c.CameraY}), (CameraPoint{11, 22}));
    RememberCamera(c);
    ToggleZoom(c, z);
    EXPECT_EQ((CameraPoint{c.CameraX, c.CameraY}), (CameraPoint{500, 600}));

    ResetCamera(c);
    EXPECT_EQ(c.SavedCameraZoomed, CameraPoint{});
    EXPECT_EQ(c.SavedCameraUnzoomed, CameraPoint{});
    EXPECT_EQ(c.CameraX, 0);
}

TEST(Camera, ZoomButtonSwitchesTheStrip) {
    ViewCamera c;
    ZoomControls z;
    z.ZoomBarPosition = 3;
    ToggleZoom(c, z);
    EXPECT_EQ(c.ZoomX, 0.015f);
    EXPECT_EQ(z.ZoomButtonCaption, "Unzoom");
    EXPECT_EQ(z.ZoomLabelCaption, "Zoom:1.5%");
    EXPECT_TRUE(z.ZoomBarEnabled);
    EXPECT_TRUE(z.ZoomBoxEnabled);
    ToggleZoom(c, z);
    EXPECT_EQ(z.ZoomButtonCaption, "Zoom");
    EXPECT_EQ(z.ZoomLabelCaption, "Zoom:");
    EXPECT_FALSE(z.ZoomBarEnabled);
    EXPECT_FALSE(z.ZoomBoxEnabled);

    const std::pair<int, const char*> labels[] = {
        {200, "Zoom:100%"}, {1, "Zoom:0.5%"}, {333, "Zoom:166.5%"}, {2000, "Zoom:1000%"}};
    for (const auto& [pos, label] : labels) {
        ViewCamera c2;
        ZoomControls z2;
        z2.ZoomBarPosition = pos;
        ToggleZoom(c2, z2);
        EXPECT_EQ(z2.ZoomLabelCaption, label);
    }
}

TEST(Camera, ZoomBarKeepsTheTopLeftMapPointInPlace) {
    ViewCamera c;
    ZoomControls z;
    ToggleZoom(c, z);
    c.CameraX = 300;
    c.CameraY = -41;
    const ScreenPoint origin{0, 0};
    const float mapX = (c.CameraX + origin.X) / c.ZoomX, mapY = (c.CameraY + origin.Y) / c.ZoomY;
    SetZoomBarPosition(c, z, 400);
    EXPECT_EQ(c.ZoomX, 2.0f);
    EXPECT_EQ(c.CameraX, 600);
    EXPECT_EQ(c.CameraY, -82);
    EXPECT_EQ(z.ZoomLabelCaption, "Zoom:200%");
    const ScreenPoint s = MapToScreen(c, mapX, mapY);
    EXPECT_FLOAT_EQ(s.X, 0.0f);
    EXPECT_FLOAT_EQ(s.Y, 0.0f);

    SetZoomBarPosition(c, z, 3);
    EXPECT_EQ(z.ZoomLabelCaption, "Zoom:1.5%");
    EXPECT_EQ(c.CameraX, 4);          // 600 * 0.015 / 2 = 4.5, to even
    SetZoomBarPosition(c, z, 99999);  // a track bar stays within its range
    EXPECT_EQ(z.ZoomBarPosition, ZoomBarMax);
    EXPECT_EQ(c.ZoomX, 10.0f);
}

TEST(Camera, ZoomBoxItemsSetTheBar) {
    const std::pair<int, int> cases[] = {{0, 30},  {1, 40},   {2, 100},  {3, 200},
                                         {4, 400}, {5, 1000}, {6, 2000}, {-1, 200}};
    for (const auto& [item, pos] : cases) {
        ViewCamera c;
        ZoomControls z;
        ToggleZoom(c, z);
        SetZoomBarPosition(c, z, 777);
        SelectZoomItem(c, z, item);
        EXPECT_EQ(z.ZoomBarPosition, pos) << item;
        EXPECT_EQ(c.ZoomX, pos / 200.0f) << item;
    }
    ViewCamera c;
    ZoomControls z;
    ToggleZoom(c, z);
    SetZoomBarPosition(c, z, 400);
    SelectZoomItem(c, z, 3);  // "100%"
    EXPECT_EQ(z.ZoomBarPosition, 200);
    EXPECT_EQ(z.ZoomLabelCaption, "Zoom:100%");
    EXPECT_EQ(z.ZoomBoxText, "100%");
}

TEST(Camera, GridMenuSetsLevelsAndLeavesTheMouseAlone) {
    ViewCamera c;
    EXPECT_FALSE(c.GridOn);
    EXPECT_EQ(c.GridLevel, 8);
    const std::pair<GridMenuItem, int> cases[] = {
        {GridMenuItem::On1, 4}, {GridMenuItem::On2, 6}, {GridMenuItem::On3, 8}};
    auto checked = [&] {
        std::vector<int> on;
        const std::vector<MenuItem> items = GridMenuItems(c);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].Checked) on.push_back(int(i));
        return on;
    };
    EXPECT_EQ(checked(), std::vector<int>{0});  // "Off"
    for (const auto& [item, level] : cases) {
        ChooseGridMenuItem(c, static_cast<int>(item));
        EXPECT_TRUE(c.GridOn);
        EXPECT_EQ(c.GridLevel, level);
        // The size shown carries the menu's mark.
        EXPECT_EQ(checked(), std::vector<int>{static_cast<int>(item)});
        MouseMove(c, 123, 45);
        EXPECT_EQ(c.CursorMapX, 123 - 320);
        EXPECT_EQ(c.CursorMapY, 45 - 240);
    }
    ChooseGridMenuItem(c, GridSnapMenuIndex);
    EXPECT_EQ(checked(), (std::vector<int>{3, GridSnapMenuIndex}));
    EXPECT_EQ(GridMenuItems(c)[GridSnapMenuIndex].Text, "Snap to Grid");
    ChooseGridMenuItem(c, GridSnapMenuIndex - 1);  // the separator does nothing
    EXPECT_TRUE(c.GridOn && c.GridSnap);
    ChooseGrid(c, GridMenuItem::Off);
    EXPECT_FALSE(c.GridOn);
    EXPECT_EQ(c.GridLevel, 8);
    EXPECT_EQ(GridTilesPerSide(4), 17);
    EXPECT_EQ(GridTilesPerSide(6), 25);
    EXPECT_EQ(GridTilesPerSide(0), 0);
    EXPECT_EQ(GridTilesPerSide(1000000), 0);
    const GridTile t = GridTileAt(6, 2, 3);
    EXPECT_EQ(t.X, 2 * 225.0f);
    EXPECT_EQ(t.Y, 3 * 180.0f);
    EXPECT_EQ(t.Scale, 1.5f);
}

TEST(Camera, ExtremeCamerasDoNotOverflow) {
    ViewCamera c;
    c.CameraX = std::numeric_limits<int32_t>::min();
    MouseMove(c, 0, 0);
    EXPECT_EQ(c.CursorMapX, std::numeric_limits<int32_t>::min());
    BeginPan(c, 0, 0);
    PanTo(c, 2000000000, 0);
    EXPECT_EQ(c.CameraX, std::numeric_limits<int32_t>::min());
    const ScreenPoint s = UnzoomedScreen(c, 0, 0);
    EXPECT_GT(s.X, 2e9f);
}

}  // namespace

namespace {

TEST(Camera, FitShowsTheWholeRectangleCentred) {
    struct Case {
        MapRect r;
        int w, h;
        bool zoomed;
    };
    const Case cases[] = {{{-100, -50, 300, 150}, 640, 480, false},
                          {{0, 0, 1280, 960}, 640, 480, true},
                          {{-5000, 200, 5000, 400}, 1000, 300, true},
                          {{10, 10, 10, 10}, 64, 48, false}};
    for (const Case& c : cases) {
        const ViewCamera cam = FitCamera(c.r, c.w, c.h, 0);
        EXPECT_EQ(cam.Zoomed, c.zoomed);
        const ScreenPoint tl = MapToScreen(cam, c.r.Left, c.r.Top);
        const ScreenPoint br = MapToScreen(cam, c.r.Right, c.r.Bottom);
        EXPECT_GE(tl.X, -1.0f);
        EXPECT_GE(tl.Y, -1.0f);
        EXPECT_LE(br.X, c.w + 1.0f);
        EXPECT_LE(br.Y, c.h + 1.0f);
        EXPECT_NEAR((tl.X + br.X) / 2, c.w / 2.0f, 1.0f);
        EXPECT_NEAR((tl.Y + br.Y) / 2, c.h / 2.0f, 1.0f);
        if (c.zoomed) {  // and it fills one of the two directions
            EXPECT_TRUE(std::abs(br.X - tl.X - c.w) < 2 || std::abs(br.Y - tl.Y - c.h) < 2);
        }
    }
}

// A thumbnail takes the map's shape, its longer side the size asked for, and the fit fills it.
TEST(Camera, FitPictureSizeTakesTheMapsShapeWithinTheLongestSide) {
    struct Case {
        MapRect r;
        int longest;
        int w, h, margin;
    };
    const Case cases[] = {
        {{-1000, -250, 1000, 250}, 256, 256, 76, 8},  // wide: 240 x 60 inside the margins
        {{0, 0, 100, 4000}, 128, 19, 128, 8},         // tall: the other way round
        {{0, 0, 50, 30}, 256, 66, 46, 8},             // small: never above 100 %
        {{5, 5, 5, 5}, 256, 16, 16, 8},               // one point: the margins alone
        {{0, 0, 3000, 3000}, 32, 32, 32, 2},          // a small picture, a small margin
        {{0, 0, 8000, 10}, 64, 64, 8, 4},             // a flat map keeps some height
        {{0, 0, 640, 480}, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        const PictureSize p = FitPictureSize(c.r, c.longest, 8);
        EXPECT_EQ(p.Width, c.w) << c.longest << " " << c.r.Right;
        EXPECT_EQ(p.Height, c.h) << c.longest << " " << c.r.Right;
        EXPECT_EQ(p.Margin, c.margin) << c.longest;
        EXPECT_LE(std::max(p.Width, p.Height), c.longest);
        // FitCamera, given the picture, shows the whole map within it.
        const ViewCamera cam = FitCamera(c.r, p.Width, p.Height, p.Margin);
        const ScreenPoint tl = MapToScreen(cam, c.r.Left, c.r.Top);
        const ScreenPoint br = MapToScreen(cam, c.r.Right, c.r.Bottom);
        EXPECT_GE(tl.X, -1.0f);
        EXPECT_GE(tl.Y, -1.0f);
        EXPECT_LE(br.X, p.Width + 1.0f);
        EXPECT_LE(br.Y, p.Height + 1.0f);
    }
}

}  // namespace

namespace {

// The map point under a view pixel, not rounded.
std::pair<double, double> Under(const ViewCamera& c, int x, int y) {
    if (c.Zoomed) return {(double(c.CameraX) + x) / c.ZoomX, (double(c.CameraY) + y) / c.ZoomY};
    return {double(c.CameraX) + x - ViewCenterX, double(c.CameraY) + y - ViewCenterY};
}

// After every notch, the point that was under the pointer is drawn within half a pixel of it.
TEST(Camera, TheWheelZoomsInStepsAboutThePointerUpToEachBound) {
    const std::pair<int, int> pointers[] = {{320, 240}, {0, 0}, {639, 479}, {17, 401}};
    for (const auto& [x, y] : pointers) {
        ViewCamera c;
        ZoomControls z;
        c.CameraX = 1234;
        c.CameraY = -567;
        MouseMove(c, x, y);
        std::vector<int> seen;
        // In from 100 % to the top and one notch past it, then out to the bottom and past it.
        for (int notch : {1,  1,  1,  1,  1,  1,  1,  1,  1,  -1, -1, -1, -1,
                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}) {
            const auto [mx, my] = Under(c, x, y);
            const int before = z.ZoomBarPosition;
            const bool changed = WheelZoom(c, z, x, y, notch * WheelNotch);
            ASSERT_TRUE(c.Zoomed);
            EXPECT_EQ(changed, z.ZoomBarPosition != before);
            if (changed) seen.push_back(z.ZoomBarPosition);
            const ScreenPoint s = MapToScreen(c, float(mx), float(my));
            EXPECT_NEAR(s.X, x, 0.5f) << x << "," << y << " at " << z.ZoomBarPosition;
            EXPECT_NEAR(s.Y, y, 0.5f) << x << "," << y << " at " << z.ZoomBarPosition;
            EXPECT_EQ(c.ZoomX, z.ZoomBarPosition / 200.0f);
            // The cursor is the map point under the pointer.
            EXPECT_EQ((CameraPoint{c.CursorMapX, c.CursorMapY}), MapPositionOf(c, x, y));
        }
        const std::vector<int> expected = {300, 400, 600, 800, 1000, 1400, 2000, 1400, 1000, 800,
                                           600, 400, 300, 200, 134,  100,  66,   50,   40,   30};
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(z.ZoomBarPosition, 30);  // 15 %, the zoom box's first item
        EXPECT_EQ(z.ZoomLabelCaption, "Zoom:15%");
        EXPECT_EQ(z.ZoomBoxIndex, 0);
        EXPECT_EQ(z.ZoomButtonCaption, "Unzoom");
        EXPECT_TRUE(z.ZoomBarEnabled && z.ZoomBoxEnabled);
        // "Unzoom" comes back to the unzoomed view the wheel left.
        ToggleZoom(c, z);
        EXPECT_EQ((CameraPoint{c.CameraX, c.CameraY}), (CameraPoint{1234, -567}));
    }
}

TEST(Camera, TheWheelStepsFromAnyBarPositionAndShowsTheFactor) {
    // From a position between steps, below 15 % and at 1000 %.
    const struct {
        int from, delta, to;
        int boxIndex;
        const char* box;
    } cases[] = {{173, WheelNotch, 200, 3, "100%"},    {173, -WheelNotch, 134, -1, "67%"},
                 {5, -WheelNotch, 5, -1, "Zoom"},      {5, WheelNotch, 30, 0, "15%"},
                 {2000, WheelNotch, 2000, -1, "Zoom"}, {200, 3 * WheelNotch, 600, -1, "300%"},
                 {200, -3 * WheelNotch, 66, -1, "33%"}};
    for (const auto& k : cases) {
        ViewCamera c;
        ZoomControls z;
        z.ZoomBarPosition = k.from;
        ToggleZoom(c, z);
        WheelZoom(c, z, 100, 100, k.delta);
        EXPECT_EQ(z.ZoomBarPosition, k.to) << k.from << " " << k.delta;
        EXPECT_EQ(z.ZoomBoxIndex, k.boxIndex) << k.from << " " << k.delta;
        EXPECT_EQ(z.ZoomBoxText, k.box) << k.from << " " << k.delta;
    }
}

TEST(Camera, SmallWheelStepsAddUpToNotchesAndTurningBackStartsAfresh) {
    ViewCamera c;
    ZoomControls z;
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(WheelZoom(c, z, 10, 10, 15));
    EXPECT_FALSE(c.Zoomed);  // seven eighths of a notch
    EXPECT_TRUE(WheelZoom(c, z, 10, 10, 15));
    EXPECT_EQ(z.ZoomBarPosition, 300);
    for (int i = 0; i < 7; ++i) WheelZoom(c, z, 10, 10, 15);
    // Back the other way: the seven eighths already turned in do not eat the way out.
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(WheelZoom(c, z, 10, 10, -15));
    EXPECT_TRUE(WheelZoom(c, z, 10, 10, -15));
    EXPECT_EQ(z.ZoomBarPosition, 200);
    EXPECT_FALSE(WheelZoom(c, z, 10, 10, 0));
    // A flood of turning stops at the last step.
    EXPECT_TRUE(WheelZoom(c, z, 10, 10, 1 << 30));
    EXPECT_EQ(z.ZoomBarPosition, 2000);
}

TEST(Camera, ZoomResetGoesBackToTheUnzoomedViewAboutThePointer) {
    ViewCamera c;
    ZoomControls z;
    c.CameraX = 40;
    c.CameraY = 50;
    for (int i = 0; i < 3; ++i) WheelZoom(c, z, 600, 30, WheelNotch);
    c.CameraX += 777;  // scrolled while zoomed
    const auto [mx, my] = Under(c, 200, 400);
    ZoomReset(c, z, 200, 400);
    EXPECT_FALSE(c.Zoomed);
    EXPECT_EQ(c.ZoomX, 1.0f);
    EXPECT_EQ(z.ZoomButtonCaption, "Zoom");
    EXPECT_FALSE(z.ZoomBarEnabled);
    EXPECT_EQ(z.ZoomBarPosition, ZoomBarDefault);
    const ScreenPoint s = MapToScreen(c, float(mx), float(my));
    EXPECT_NEAR(s.X, 200, 0.5f);
    EXPECT_NEAR(s.Y, 400, 0.5f);
    // Unzoomed already: nothing to do.
    const ViewCamera before = c;
    ZoomReset(c, z, 10, 10);
    EXPECT_EQ(c.CameraX, before.CameraX);
    EXPECT_EQ(c.CameraY, before.CameraY);
}

TEST(Camera, EdgeScrollingFollowsThePointerOutAndStopsInside) {
    struct Case {
        int x, y;
        bool zoomed;
        int signX, signY;
    };
    const Case cases[] = {{-30, 200, false, -1, 0}, {639, 200, false, 1, 0},
                          {300, 0, true, 0, -1},    {700, 600, true, 1, 1},
                          {300, 200, false, 0, 0},  {16, 463, false, 0, 0}};
    for (const Case& k : cases) {
        ViewCamera c;
        if (k.zoomed) c = Zoomed(4.0f, 100, 100);
        MouseMove(c, k.x, k.y);
        c.MouseDeltaX = c.MouseDeltaY = 0;
        const auto [mx, my] = Under(c, k.x, k.y);
        int moves = 0;
        for (int frame = 0; frame < 10; ++frame) moves += EdgeScrollStep(c, 16);
        const auto [nx, ny] = Under(c, k.x, k.y);
        auto sign = [](double v) { return (v > 1e-9) - (v < -1e-9); };
        EXPECT_EQ(sign(nx - mx), k.signX) << k.x << "," << k.y;
        EXPECT_EQ(sign(ny - my), k.signY) << k.x << "," << k.y;
        EXPECT_EQ(moves > 0, k.signX != 0 || k.signY != 0);
        // The motion carries what the pointer now holds along with the map.
        EXPECT_NEAR(c.MouseDeltaX, nx - mx, 1e-3);
        EXPECT_NEAR(c.MouseDeltaY, ny - my, 1e-3);
        EXPECT_EQ((CameraPoint{c.CursorMapX, c.CursorMapY}), MapPositionOf(c, k.x, k.y));
    }
    // Further out is faster, up to the limit; a stall does not throw the view.
    auto distance = [](int x, uint32_t ms) {
        ViewCamera c;
        MouseMove(c, x, 200);
        const int32_t before = c.CameraX;
        EdgeScrollStep(c, ms);
        return c.CameraX - before;
    };
    EXPECT_LT(distance(640, 100), distance(660, 100));
    EXPECT_EQ(distance(700, 100), distance(5000, 100));
    EXPECT_EQ(distance(5000, 100), distance(5000, 60000));
    EXPECT_EQ(distance(5000, 100), EdgeScrollMaxDepth * EdgeScrollPixelsPerSecond / 10);
}

}  // namespace
