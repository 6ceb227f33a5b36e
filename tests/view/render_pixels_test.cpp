// SPDX-License-Identifier: GPL-3.0-or-later
// A few frames drawn for real on the software device: the rotation sense of segments and
// sceneries, and the layering of the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "document/geometry.h"
#include "view/renderframe.h"
#include "view/softwaredevice.h"

using namespace terramold;

namespace {

constexpr uint32_t Red = 0xFFFF0000, Blue = 0xFF0000FF, Green = 0xFF00C000;

uint32_t Rgb(uint32_t argb) {
    return argb & 0xFFFFFF;
}

// Whether the pixel is near `rgb` in every channel.
bool Near(uint32_t pixel, uint32_t rgb, int tolerance = 40) {
    for (int shift : {0, 8, 16}) {
        const int a = (pixel >> shift) & 0xFF, b = (rgb >> shift) & 0xFF;
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

class RenderPixels : public ::testing::Test {
  protected:
    RenderPixels() : res(dev, GameFolders{}, nullptr) {
        Document empty;
        EXPECT_TRUE(res.ResetMapBuffers(empty));
        EXPECT_TRUE(res.CreateSelectionOverlayBuffer());
        res.SceneryTextures[0] = dev.CreateTexture(Image32(10, 3, 0xFFFFFFFF));
        res.GfxTextures[GfxLink] = dev.CreateTexture(Image32(5, 3, 0xFFFFFFFF));
        res.GfxTextures[GfxVertex] = dev.CreateTexture(Image32(6, 6, 0xFFFFFFFF));
    }
    void AddScenery(int w, int h, uint32_t argb) {
        doc->Scenery.Names.push_back("s");
        res.SceneryTextures[static_cast<size_t>(doc->SceneryCount())] =
            dev.CreateTexture(Image32(w, h, argb));
    }
    TMapProp& AddProp(int slot, int style, float x, float y, uint8_t level) {
        TMapProp& p = doc->Props[slot];
        p = {};
        p.Active = 1;
        p.Style = static_cast<uint16_t>(style);
        p.X = x;
        p.Y = y;
        p.ScaleX = p.ScaleY = 1;
        p.Alpha = 255;
        p.Color = 0xFFFFFFFF;
        p.Level = level;
        doc->FindPropTop();
        return p;
    }
    Image32 Frame() {
        EXPECT_TRUE(res.RefreshVertexBuffers(*doc));
        RenderFrame(res, *doc, cam, edit);
        return dev.ReadFrame();
    }

    SoftwareDevice dev{640, 480};
    std::unique_ptr<Document> doc = std::make_unique<Document>();
    ViewResources res;
    ViewCamera cam;
    RenderEditState edit;
};

TEST_F(RenderPixels, SegmentRunsFromItsFirstPointToItsSecond) {
    // Screen directions in turn: right, down, left, up, and two diagonals.
    const std::pair<float, float> dirs[] = {{1, 0},  {0, 1},       {-1, 0},
                                            {0, -1}, {0.6f, 0.8f}, {-0.8f, -0.6f}};
    for (const auto& dir : dirs) {
        // Plain locals: clang 14 cannot capture a structured binding in a lambda.
        const float dx = dir.first, dy = dir.second;
        SCOPED_TRACE(::testing::Message() << dx << "," << dy);
        dev.Clear(0xFF000000);
        dev.SpriteBegin();
        const ScreenPoint p{320, 240}, q{320 + 100 * dx, 240 + 100 * dy};
        DrawSegment(dev, res.SceneryTextures[0].get(), p, q, 10, 0xFF0000, 255);
        dev.SpriteEnd();
        dev.Present();
        const Image32 f = dev.ReadFrame();
        // The texture's 3-pixel height lies to the right of the direction of travel.
        auto at = [&](float t) {
            return f.At(static_cast<int>(std::floor(320 + t * dx - 1.5f * dy)),
                        static_cast<int>(std::floor(240 + t * dy + 1.5f * dx)));
        };
        for (float t : {10.0f, 50.0f, 90.0f}) EXPECT_TRUE(Near(at(t), 0xFF0000)) << t;
        for (float t : {-50.0f, 115.0f}) EXPECT_TRUE(Near(at(t), 0x000000)) << t;
    }
}

TEST_F(RenderPixels, SceneryRotatedTowardsAPointPointsItsXAxisThere) {
    AddScenery(60, 4, Red);
    const TPoint2 P{0, 0};
    const TPoint2 targets[] = {{50, 50}, {-50, 20}, {0, -60}, {-40, -40}};
    for (const TPoint2& C : targets) {
        SCOPED_TRACE(::testing::Message() << C.X << "," << C.Y);
        TMapProp& prop = AddProp(1, 1, P.X, P.Y, 0);
        prop.Rotation = -PointAngle(P, C);
        const Image32 f = Frame();
        const float len = PointDistance(P, C), ux = (C.X - P.X) / len, uy = (C.Y - P.Y) / len;
        // 2 pixels off the axis, inside the 4-pixel-high image; the other way, nothing.
        auto at = [&](float t) {
            return f.At(static_cast<int>(std::floor(320 + t * ux - 2.0f * uy)),
                        static_cast<int>(std::floor(240 + t * uy + 2.0f * ux)));
        };
        for (float t : {8.0f, 30.0f, 52.0f}) EXPECT_TRUE(Near(at(t), 0xFF0000)) << t;
        EXPECT_TRUE(Near(at(-30), 0xFFFFFF));
    }
}

TEST_F(RenderPixels, LayersFromBackgroundToTheSelectedPolygonsEdges) {
    doc->Map.BackgroundColorTop = doc->Map.BackgroundColorBottom = 0xFF202020;
    doc->RebuildBackground();
    auto& m = doc->Map;
    m.PolyCount = 1;
    m.Vertices[1] = {FillVertex(Blue, -100, -100, 1, 1, 0, 0),
                     FillVertex(Blue, 100, -100, 1, 1, 0, 0),
                     FillVertex(Blue, -100, 100, 1, 1, 0, 0)};
    ComputePolygonNormals(m, 1);
    m.PolyTypes[1] = 5;  // "Deadly": red edges
    AddScenery(40, 40, Red);
    AddScenery(40, 40, Green);
    AddProp(1, 1, -80, -80, 1);  // under the polygon: hidden
    AddProp(2, 2, -20, -80, 2);  // over it
    AddProp(3, 1, 150, 150, 0);  // off the polygon: visible over the background
    edit.SelectedPolygon = 1;
    const Image32 f = Frame();
    EXPECT_TRUE(Near(f.At(320 - 60, 240 - 60), Rgb(Blue)));   // level-1 prop covered
    EXPECT_TRUE(Near(f.At(320 + 0, 240 - 60), Rgb(Green)));   // level-2 prop on top
    EXPECT_TRUE(Near(f.At(320 + 170, 240 + 170), Rgb(Red)));  // level-0 prop
    EXPECT_TRUE(Near(f.At(320 + 150, 240 - 150), 0x202020));  // background
    int reddish = 0;  // the top edge, half see-through in the type's colour
    for (int y = 240 - 105; y <= 240 - 95; ++y) reddish += ((f.At(370, y) >> 16) & 0xFF) > 100;
    EXPECT_EQ(reddish, 3);
    EXPECT_TRUE(Near(f.At(5, 5), 0x202020));

    // Zoomed out to half: the same picture at half size about the top-left corner.
    cam.Zoomed = true;
    cam.ZoomX = cam.ZoomY = 0.5f;
    cam.CameraX = -320;
    cam.CameraY = -240;
    const Image32 z = Frame();
    EXPECT_TRUE(Near(z.At(320 - 30, 240 - 30), Rgb(Blue)));
    EXPECT_TRUE(Near(z.At(320 + 85, 240 + 85), Rgb(Red)));
    EXPECT_TRUE(Near(z.At(320 + 60, 240 + 60), 0x202020));
}

TEST_F(RenderPixels, NothingDrawnOutsideTheTablesEvenWithWildValues) {
    doc->Map.PolyCount = 1;
    doc->Map.Vertices[1] = {FillVertex(Blue, NAN, 0, 1, 1, 0, 0),
                            FillVertex(Blue, 1e30f, 0, 1, 1, 0, 0),
                            FillVertex(Blue, 0, -1e30f, 1, 1, 0, 0)};
    AddScenery(8, 8, Red);
    TMapProp& p = AddProp(1, 1, 1e30f, NAN, 0);
    p.ScaleX = INFINITY;
    doc->Spawns[1] = {1, {}, INT32_MAX, INT32_MIN, 3};
    doc->Colliders[1] = {1, {}, NAN, 0, 16};
    doc->Map.Waypoints[1].Active = 1;
    doc->Map.Waypoints[1].X = INT32_MIN;
    doc->Map.Waypoints[1].ConnectionsNum = 1;
    doc->Map.Waypoints[1].Connections[0] = 1;
    doc->FindWayTop();
    edit.WaypointMode = true;
    edit.SelectedPolygon = 1;
    cam.CameraX = INT32_MIN;
    const Image32 f = Frame();
    EXPECT_EQ(f.Width, 640);
}

}  // namespace
