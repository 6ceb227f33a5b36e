// SPDX-License-Identifier: GPL-3.0-or-later
// What a frame draws, checked call by call on a recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <tuple>

#include "document/geometry.h"
#include "document/scenerylist.h"
#include "support/scripteddialogs.h"
#include "view/render_recordingdevice.h"
#include "view/renderframe.h"

using namespace terramold;
using namespace terramold::test;

namespace {

using RecordingDialogs = ScriptedDialogs;

class RenderRules : public ::testing::Test {
  protected:
    void SetUp() override {
        res.SetImageLoader(FakeGameFolder::Loader());
        ASSERT_EQ(res.StartUp(*doc), StartupResult::Ready);
        for (const char* n : {"rock.bmp", "tree.bmp", "bush.bmp"}) {
            folder.Touch("Scenery-gfx", n);
            ViewDocumentHost host(res, *doc);
            ASSERT_EQ(AddCustomScenery(*doc, n, &host), AddSceneryResult::Added);
        }
    }

    void AddPolygon(float x1, float y1, float x2, float y2, float x3, float y3, uint8_t type = 0) {
        auto& m = doc->Map;
        const int i = ++m.PolyCount;
        m.Vertices[i] = {FillVertex(0xFF102030, x1, y1, 1, 1, 0, 0),
                         FillVertex(0xFF405060, x2, y2, 1, 1, 0, 0),
                         FillVertex(0xFF708090, x3, y3, 1, 1, 0, 0)};
        m.PolyTypes[i] = type;
        ComputePolygonNormals(m, i);
    }
    void AddProp(int slot, int style, uint8_t level, float x = 10, float y = 20) {
        TMapProp& p = doc->Props[slot];
        p = {};
        p.Active = 1;
        p.Style = static_cast<uint16_t>(style);
        p.X = x;
        p.Y = y;
        p.ScaleX = 1.5f;
        p.ScaleY = 0.5f;
        p.Rotation = 0.25f;
        p.Alpha = 77;
        p.Color = 0xFF123456;
        p.Level = level;
        doc->FindPropTop();
    }
    TMapWaypoint& AddWaypoint(int slot, int x, int y, uint8_t path) {
        TMapWaypoint& w = doc->Map.Waypoints[slot];
        w = {};
        w.Active = 1;
        w.Id = slot;
        w.X = x;
        w.Y = y;
        w.Path = path;
        doc->FindWayTop();
        return w;
    }
    static void Connect(TMapWaypoint& w, int32_t target) {
        w.Connections[w.ConnectionsNum++] = target;
    }
    void Frame() {
        ASSERT_TRUE(res.RefreshVertexBuffers(*doc));
        dev.calls.clear();
        RenderFrame(res, *doc, cam, edit);
    }
    void Zoom(float factor, int32_t cx = 0, int32_t cy = 0) {
        cam.Zoomed = true;
        cam.ZoomX = cam.ZoomY = factor;
        cam.CameraX = cx;
        cam.CameraY = cy;
    }

    RecordingDevice dev;
    FakeGameFolder folder;
    RecordingDialogs dialogs;
    ViewResources res{dev, folder.Folders(), &dialogs};
    std::unique_ptr<Document> doc = std::make_unique<Document>();
    ViewCamera cam;
    RenderEditState edit;
};

TEST_F(RenderRules, FrameDrawsItsLayersInOrder) {
    AddPolygon(0, 0, 100, 0, 0, 100);
    AddPolygon(200, 0, 300, 0, 200, 100);
    doc->Colliders[1] = {1, {}, 50, 50, 12};
    AddProp(1, 1, 0);
    AddProp(2, 2, 2);
    doc->Spawns[1] = {1, {}, 5, 5, 3};
    AddWaypoint(1, 0, 0, 1);
    Connect(AddWaypoint(2, 40, 0, 1), 1);
    const int32_t sel[] = {2};
    res.RebuildSelectionOverlay(*doc, sel);
    edit.SelectedPolygon = 1;
    edit.WaypointMode = true;
    edit.PlacingSpawn = true;
    edit.SpawnType = 5;
    edit.Wireframe = true;
    cam.GridOn = true;
    cam.GridLevel = 4;
    Frame();

    std::vector<std::string> seq;
    for (const auto& c : dev.calls) {
        std::string s;
        switch (c.kind) {
            case Call::Clear:
                s = "clear";
                break;
            case Call::BeginScene:
                s = "begin";
                break;
            case Call::EndScene:
                s = "end";
                break;
            case Call::TriangleList:
                s = "list " + std::to_string(c.triangles) + " " + c.texture;
                break;
            case Call::Blended:
                s = "text";
                break;
            case Call::SpriteBegin:
                s = "[";
                break;
            case Call::Sprite:
                s = c.texture;
                break;
            case Call::SpriteEnd:
                s = "]";
                break;
            case Call::Present:
                s = "present";
                break;
        }
        if (seq.empty() || seq.back() != s) seq.push_back(s);  // runs of one kind count once
    }
    const std::vector<std::string> expected = {"clear",
                                               "begin",
                                               "list 2 ",
                                               "[",
                                               "COLLIDER0.BMP",
                                               "rock.bmp",
                                               "]",
                                               "list 2 banana.bmp",
                                               "list 1 cytryna.bmp",
                                               "[",
                                               "GRID.BMP",
                                               "tree.bmp",
                                               "VERT.BMP",
                                               "LINE.BMP",
                                               "3.BMP",
                                               "5.BMP",
                                               "WAYPOINT.BMP",
                                               "BULLET.BMP",
                                               "]",
                                               "text",
                                               "end",
                                               "present"};
    EXPECT_EQ(seq, expected);
    EXPECT_EQ(dev.calls.front().color, 0x00FFFFFFu);
}

TEST_F(RenderRules, TransformWritesScreenPositionsOnlyIntoTheDeviceCopy) {
    AddPolygon(10, 20, 110, 20, 10, 120);
    const TMapVertex master = doc->Map.Vertices[1][0];
    cam.CameraX = 100;
    cam.CameraY = -50;
    Frame();
    const Call* polys = nullptr;
    for (const auto& c : dev.calls)
        if (c.kind == Call::TriangleList && c.texture == "banana.bmp") polys = &c;
    ASSERT_NE(polys, nullptr);
    ASSERT_EQ(polys->vertices.size(), 3u);
    EXPECT_EQ(polys->vertices[0].X, 10 + 320 - 100);
    EXPECT_EQ(polys->vertices[0].Y, 20 + 240 + 50);
    EXPECT_EQ(polys->vertices[0].Color, master.Color);
    EXPECT_EQ(polys->vertices[0].Tu, master.Tu);
    EXPECT_EQ(doc->Map.Vertices[1][0].X, 10.0f);  // the document keeps map units

    Zoom(2.0f, 100, 50);
    Frame();
    for (const auto& c : dev.calls)
        if (c.kind == Call::TriangleList && c.texture == "banana.bmp") polys = &c;
    EXPECT_EQ(polys->vertices[1].X, 2.0f * 110 - 100);
    EXPECT_EQ(polys->vertices[1].Y, 2.0f * 20 - 50);
}

TEST_F(RenderRules, FailedLockSkipsOnlyThatTransform) {
    AddPolygon(10, 20, 110, 20, 10, 120);
    ASSERT_TRUE(res.RefreshVertexBuffers(*doc));
    static_cast<FakeBuffer*>(res.PolygonBuffer.get())->failLocks = true;
    dev.calls.clear();
    RenderFrame(res, *doc, cam, edit);
    EXPECT_EQ(dev.Count(Call::Present), 1);
    for (const auto& c : dev.calls) {
        if (c.kind == Call::TriangleList && c.texture == "banana.bmp") {
            EXPECT_EQ(c.vertices[0].X, 10.0f);  // left as refreshed, in map units
        }
    }
}

TEST_F(RenderRules, CollidersAreDrawnOnlyAtTheFourIconSizes) {
    const std::vector<std::pair<float, std::string>> cases = {{12, "COLLIDER0.BMP"},
                                                              {16, "COLLIDER1.BMP"},
                                                              {24, "COLLIDER2.BMP"},
                                                              {32, "COLLIDER3.BMP"},
                                                              {20, ""},
                                                              {12.5f, "COLLIDER0.BMP"},
                                                              {15.6f, "COLLIDER1.BMP"},
                                                              {23.5f, "COLLIDER2.BMP"},
                                                              {13.5f, ""},
                                                              {0, ""},
                                                              {-12, ""},
                                                              {NAN, ""}};
    for (const auto& [size, icon] : cases) {
        SCOPED_TRACE(size);
        doc->Colliders[7] = {1, {}, 100, 50, size};
        Frame();
        std::vector<Call> drawn;
        for (const auto& c : dev.calls)
            if (c.kind == Call::Sprite && c.texture.rfind("COLLIDER", 0) == 0) drawn.push_back(c);
        if (icon.empty()) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].texture, icon);
        EXPECT_FLOAT_EQ(drawn[0].sprite.X, 100 - size / 2 + 320);
        EXPECT_FLOAT_EQ(drawn[0].sprite.Y, 50 - size / 2 + 240);
        EXPECT_EQ(drawn[0].sprite.Alpha, 80);
    }
}

TEST_F(RenderRules, LinksOnlyToSlotsBelow500AndOnlyFromUsableConnectionCounts) {
    edit.WaypointMode = true;
    AddWaypoint(2, 100, 0, 1);
    AddWaypoint(499, 0, 100, 1);
    AddWaypoint(500, 50, 50, 1);
    AddWaypoint(4999, 60, 60, 1);
    TMapWaypoint& w = AddWaypoint(1, 0, 0, 1);
    for (int32_t t : {2, 499, 500, 4999, 0, -1, 5001, 70000}) Connect(w, t);
    Frame();
    auto links = dev.Sprites("BULLET.BMP");
    ASSERT_EQ(links.size(), 2u);
    const float expectedRot[] = {-PointAngle({320, 240}, {420, 240}),
                                 -PointAngle({320, 240}, {320, 340})};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(links[i].sprite.X, 320);
        EXPECT_EQ(links[i].sprite.Y, 240);
        EXPECT_FLOAT_EQ(links[i].sprite.ScaleX, 100.0f / 5.0f);
        EXPECT_FLOAT_EQ(links[i].sprite.Rotation, expectedRot[i]);
        EXPECT_EQ(links[i].sprite.Rgb, LinkColor);
        EXPECT_EQ(links[i].sprite.Alpha, 125);
    }

    // Twenty connections are all drawn; a count of 21 (or below 0) draws none.
    w.ConnectionsNum = 0;
    for (int i = 0; i < 20; ++i) Connect(w, 2);
    Frame();
    EXPECT_EQ(dev.Sprites("BULLET.BMP").size(), 20u);
    for (int32_t bad : {21, 1000, -1}) {
        w.ConnectionsNum = bad;
        Frame();
        EXPECT_TRUE(dev.Sprites("BULLET.BMP").empty()) << bad;
        EXPECT_EQ(dev.Sprites("WAYPOINT.BMP").size(), 5u) << "icons are still drawn";
    }
}

TEST_F(RenderRules, LinkIsOverdrawnInTheColoursOfTheTargetsMovementFlags) {
    edit.WaypointMode = true;
    TMapWaypoint& a = AddWaypoint(1, 0, 0, 1);
    TMapWaypoint& b = AddWaypoint(2, 30, 40, 1);
    Connect(a, 2);
    a.Right = 1;  // flags of the source do not count
    b.Left = b.Up = b.Down = b.Fly = 1;
    Frame();
    auto links = dev.Sprites("BULLET.BMP");
    ASSERT_EQ(links.size(), 4u);
    const std::pair<uint32_t, int> expected[] = {
        {LinkColor, 125}, {LinkLeftColor, 250}, {LinkUpColor, 250}, {LinkDownColor, 250}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(links[i].sprite.Rgb, expected[i].first);
        EXPECT_EQ(links[i].sprite.Alpha, expected[i].second);
        EXPECT_FLOAT_EQ(links[i].sprite.ScaleX, 50.0f / 5.0f);
    }
    b = {};
    b.Active = 1;
    b.Path = 1;
    b.X = 30;
    b.Right = 1;
    Frame();
    links = dev.Sprites("BULLET.BMP");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1].sprite.Rgb, LinkRightColor);
}

TEST_F(RenderRules, ShowFilterHidesIconsAndSamePathLinksButNeverMixedLinks) {
    edit.WaypointMode = true;
    AddWaypoint(1, 0, 0, 1);
    AddWaypoint(2, 10, 0, 1);
    AddWaypoint(3, 0, 10, 2);
    AddWaypoint(4, 10, 10, 2);
    Connect(doc->Map.Waypoints[1], 2);  // 1 -> 1
    Connect(doc->Map.Waypoints[3], 4);  // 2 -> 2
    Connect(doc->Map.Waypoints[1], 3);  // 1 -> 2
    Connect(doc->Map.Waypoints[4], 2);  // 2 -> 1
    struct Case {
        bool all, p1, p2;
        size_t icons1, icons2, links;
    };
    const Case cases[] = {{true, false, false, 2, 2, 4},
                          {false, true, false, 2, 0, 3},
                          {false, false, true, 0, 2, 3},
                          {false, false, false, 0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.all << c.p1 << c.p2);
        edit.AllC = c.all;
        edit.Path1C = c.p1;
        edit.Path2C = c.p2;
        Frame();
        EXPECT_EQ(dev.Sprites("WAYPOINT.BMP").size(), c.icons1);
        auto p2 = dev.Sprites("WAYPOINT3.BMP");
        EXPECT_EQ(p2.size(), c.icons2);
        for (const auto& s : p2) EXPECT_EQ(s.sprite.Rgb, 0x889988u);
        EXPECT_EQ(dev.Sprites("BULLET.BMP").size(), c.links);
    }
    // Paths other than 1 and 2 (only a file holds them): their icons are path-2 icons, a link
    // between two different paths is always drawn, a link within such a path never.
    AddWaypoint(5, 20, 0, 0);
    AddWaypoint(6, 20, 10, 0);
    AddWaypoint(7, 20, 20, 3);
    Connect(doc->Map.Waypoints[5], 6);  // 0 -> 0
    Connect(doc->Map.Waypoints[6], 7);  // 0 -> 3
    Connect(doc->Map.Waypoints[7], 3);  // 3 -> 2
    const Case odd[] = {{true, false, false, 2, 5, 6},
                        {false, true, false, 2, 0, 5},
                        {false, false, true, 0, 5, 5},
                        {false, false, false, 0, 0, 4}};
    for (const Case& c : odd) {
        SCOPED_TRACE(::testing::Message() << "odd paths " << c.all << c.p1 << c.p2);
        edit.AllC = c.all;
        edit.Path1C = c.p1;
        edit.Path2C = c.p2;
        Frame();
        EXPECT_EQ(dev.Sprites("WAYPOINT.BMP").size(), c.icons1);
        EXPECT_EQ(dev.Sprites("WAYPOINT3.BMP").size(), c.icons2);
        EXPECT_EQ(dev.Sprites("BULLET.BMP").size(), c.links);
    }

    // The selected waypoint is marked whatever the filter, on top of its icon.
    edit.SelectedWaypoint = 3;
    Frame();
    auto sel = dev.Sprites("WAYPOINT2.BMP");
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(sel[0].sprite.X, 0 + 320 - 7);
    EXPECT_EQ(sel[0].sprite.Y, 10 + 240 - 7);
    EXPECT_EQ(sel[0].sprite.Alpha, 255);
}

TEST_F(RenderRules, ZoomedViewOmitsObjectIconsWaypointsAndNumbers) {
    AddPolygon(0, 0, 100, 0, 0, 100);
    doc->Colliders[1] = {1, {}, 50, 50, 16};
    doc->Spawns[1] = {1, {}, 5, 5, 0};
    AddProp(1, 1, 0);
    AddProp(2, 2, 2);
    Connect(AddWaypoint(1, 0, 0, 1), 2);
    AddWaypoint(2, 50, 0, 1);
    edit.WaypointMode = true;
    edit.SelectedPolygon = 1;
    edit.Wireframe = true;
    edit.PlacingCollider = true;
    edit.ColliderSize = 16;
    edit.PlacingSpawn = true;
    edit.SpawnType = 4;
    cam.GridOn = true;
    auto drawn = [&] {
        std::set<std::string> s;
        for (const auto& t : dev.SpriteTextures()) s.insert(t);
        if (dev.Count(Call::Blended)) s.insert("text");
        return s;
    };
    Frame();
    const std::set<std::string> unzoomed = {"COLLIDER1.BMP", "0.BMP",      "4.BMP",    "rock.bmp",
                                            "tree.bmp",      "VERT.BMP",   "LINE.BMP", "GRID.BMP",
                                            "WAYPOINT.BMP",  "BULLET.BMP", "text"};
    EXPECT_EQ(drawn(), unzoomed);
    Zoom(2.0f);
    Frame();
    const std::set<std::string> zoomed = {"4.BMP",    "rock.bmp", "tree.bmp",
                                          "VERT.BMP", "LINE.BMP", "GRID.BMP"};
    EXPECT_EQ(drawn(), zoomed);
    EXPECT_EQ(dev.Count(Call::TriangleList), 3);  // background, polygons, overlay
}

TEST_F(RenderRules, NumbersOnlyInUnzoomedWireframeWithTheSettingOn) {
    AddPolygon(0, 0, 90, 0, 0, 90);
    AddPolygon(100, 100, 190, 100, 100, 190);
    for (int mask = 0; mask < 8; ++mask) {
        const bool zoomed = mask & 1, wire = mask & 2, setting = mask & 4;
        cam = {};
        if (zoomed) Zoom(1.0f);
        edit.Wireframe = wire;
        edit.RenderNumber = setting;
        Frame();
        const bool expected = !zoomed && wire && setting;
        EXPECT_EQ(dev.Count(Call::Blended) > 0, expected) << mask;
    }
    // "1" and "2" at the mean of the corners, less 4, in opaque black.
    cam = {};
    edit.Wireframe = edit.RenderNumber = true;
    dev.SetFillMode(FillMode::Wireframe);
    Frame();
    std::vector<Call> text;
    for (const auto& c : dev.calls)
        if (c.kind == Call::Blended) text.push_back(c);
    // Both numbers in one draw, filled; the view is left in wireframe.
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].vertices.size(), 12u);
    EXPECT_EQ(text[0].fill, FillMode::Solid);
    EXPECT_EQ(dev.GetFillMode(), FillMode::Wireframe);
    EXPECT_EQ(text[0].vertices[0].Color, 0xFF000000u);
    // The first glyph's top-left corner.
    float x = 1e9f, y = 1e9f;
    for (size_t k = 0; k < 6; ++k) {
        x = std::min(x, text[0].vertices[k].X);
        y = std::min(y, text[0].vertices[k].Y);
    }
    EXPECT_NEAR(x, 30 - 4 + 320, 1.0f);
    EXPECT_NEAR(y, 30 - 4 + 240, 1.0f);
}

TEST_F(RenderRules, PropsInSlotOrderWithinTheirPassAndWithTheirOwnTransform) {
    AddProp(1, 1, 1);  // level 1 first ...
    AddProp(2, 2, 0);  // ... then level 0 covers it
    AddProp(3, 3, 2);
    AddProp(4, 1, 3);  // no such level
    AddProp(5, 4, 0);  // past the scenery list
    AddProp(6, 0, 0);  // the placeholder entry
    AddProp(7, 999, 0);
    Frame();
    std::vector<std::string> props;
    int pass = 0;
    for (const auto& c : dev.calls) {
        if (c.kind == Call::SpriteBegin) ++pass;
        if (c.kind == Call::Sprite) props.push_back(std::to_string(pass) + c.texture);
    }
    EXPECT_EQ(props, (std::vector<std::string>{"1rock.bmp", "1tree.bmp", "2bush.bmp"}));
    const auto first = dev.Sprites("rock.bmp").at(0).sprite;
    EXPECT_EQ(first.X, 10 + 320);
    EXPECT_EQ(first.Y, 20 + 240);
    EXPECT_EQ(first.ScaleX, 1.5f);
    EXPECT_EQ(first.ScaleY, 0.5f);
    EXPECT_EQ(first.CenterX, 0.0f);
    EXPECT_EQ(first.CenterY, 0.5f);
    EXPECT_EQ(first.Rotation, 0.25f);
    EXPECT_EQ(first.Rgb, 0x123456u);
    EXPECT_EQ(first.Alpha, 77);

    Zoom(2.0f, 10, 20);
    Frame();
    const auto z = dev.Sprites("rock.bmp").at(0).sprite;
    EXPECT_EQ(z.X, 2 * 10 - 10);
    EXPECT_EQ(z.Y, 2 * 20 - 20);
    EXPECT_EQ(z.ScaleX, 3.0f);
    EXPECT_EQ(z.ScaleY, 1.0f);

    // A prop past PropTop is not visited.
    doc->PropTop = 1;
    Frame();
    EXPECT_TRUE(dev.Sprites("tree.bmp").empty());
}

TEST_F(RenderRules, SelectedPolygonMarksAndTypeColouredEdges) {
    AddPolygon(0, 0, 100, 0, 0, 100, 5);
    AddPolygon(0, 0, 100, 0, 0, 100, 77);
    const auto& v = doc->Map.Vertices[1];
    edit.SelectedPolygon = 1;
    Frame();
    auto marks = dev.Sprites("VERT.BMP");
    ASSERT_EQ(marks.size(), 3u);
    const uint32_t markColors[] = {0x33BB33, 0xBBBB33, 0xBB3333};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(marks[k].sprite.X, v[k].X + 320 - 3);
        EXPECT_EQ(marks[k].sprite.Y, v[k].Y + 240 - 3);
        EXPECT_EQ(marks[k].sprite.Rgb, markColors[k]);
        EXPECT_EQ(marks[k].sprite.Alpha, 240);
    }
    auto edges = dev.Sprites("LINE.BMP");
    ASSERT_EQ(edges.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        const TPoint2 p{v[k].X + 320, v[k].Y + 240},
            q{v[(k + 1) % 3].X + 320, v[(k + 1) % 3].Y + 240};
        EXPECT_EQ(edges[k].sprite.X, p.X);
        EXPECT_EQ(edges[k].sprite.Y, p.Y);
        EXPECT_FLOAT_EQ(edges[k].sprite.ScaleX, PointDistance(p, q) / 10.0f);
        EXPECT_FLOAT_EQ(edges[k].sprite.Rotation, -PointAngle(p, q));
        EXPECT_EQ(edges[k].sprite.Rgb, 0xFF3333u);
        EXPECT_EQ(edges[k].sprite.Alpha, 150);
    }
    Zoom(2.0f);
    Frame();
    EXPECT_EQ(dev.Sprites("VERT.BMP")[0].sprite.X, 2 * v[0].X - 6);
    EXPECT_EQ(dev.Sprites("LINE.BMP")[0].sprite.Alpha, 100);

    edit.SelectedPolygon = 2;  // a type no table has
    Frame();
    EXPECT_EQ(dev.Sprites("LINE.BMP")[0].sprite.Rgb, UnknownPolygonTypeColor);
    for (int bad : {3, 0, -1}) {
        edit.SelectedPolygon = bad;
        Frame();
        EXPECT_TRUE(dev.Sprites("VERT.BMP").empty()) << bad;
    }
}

TEST_F(RenderRules, TheSelectionRectangleIsDrawnWhileADragLasts) {
    Frame();
    EXPECT_TRUE(dev.Sprites("LINE.BMP").empty());
    EditingState s;
    s.RectSelecting = true;
    s.RectAnchorX = 50;
    s.RectAnchorY = 40;
    s.Camera.CursorMapX = -10;  // dragged up and to the left
    s.Camera.CursorMapY = 10;
    // A press that has not left its place yet may still be a click: no rectangle.
    edit = RenderEditStateOf(s, EditorControls{}, TConfig{});
    Frame();
    EXPECT_TRUE(dev.Sprites("LINE.BMP").empty());
    s.RectDragged = true;
    edit = RenderEditStateOf(s, EditorControls{}, TConfig{});
    Zoom(2.0f, 30, 20);
    Frame();
    const auto edges = dev.Sprites("LINE.BMP");
    ASSERT_EQ(edges.size(), 4u);
    // Corner to corner round the rectangle from (-10, 10) to (50, 40), on the zoomed screen.
    const TPoint2 corners[] = {{-50, 0}, {70, 0}, {70, 60}, {-50, 60}};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(edges[k].sprite.X, corners[k].X);
        EXPECT_EQ(edges[k].sprite.Y, corners[k].Y);
        EXPECT_FLOAT_EQ(edges[k].sprite.ScaleX,
                        PointDistance(corners[k], corners[(k + 1) % 4]) / 10.0f);
        EXPECT_EQ(edges[k].sprite.Rgb, SelectionRectangleColor);
    }
}

TEST_F(RenderRules, SpawnIconsByTeamAndTeamsWithoutIconSkipped) {
    doc->Spawns[1] = {1, {}, 100, 50, 16};
    doc->Spawns[2] = {1, {}, 0, 0, 17};
    doc->Spawns[3] = {1, {}, 0, 0, -1};
    doc->Spawns[255] = {1, {}, -10, -20, 0};
    doc->Spawns[4] = {0, {}, 0, 0, 1};
    cam.CameraX = 7;
    Frame();
    EXPECT_EQ(dev.SpriteTextures(), (std::vector<std::string>{"16.BMP", "0.BMP"}));
    auto s = dev.Sprites("16.BMP").at(0).sprite;
    EXPECT_EQ(s.X, 100 + 320 - 7 - 16);
    EXPECT_EQ(s.Y, 50 + 240 - 16);
    EXPECT_EQ(s.Alpha, 250);
}

TEST_F(RenderRules, PlacingCursorsFollowTheMouse) {
    cam.LastMouseX = 200;
    cam.LastMouseY = 100;
    edit.PlacingSpawn = true;
    edit.SpawnType = 9;
    edit.PlacingCollider = true;
    edit.ColliderSize = 24;
    edit.PlacingScenery = true;
    edit.SceneryStyle = 2;
    Frame();
    EXPECT_EQ(dev.SpriteTextures(),
              (std::vector<std::string>{"9.BMP", "COLLIDER2.BMP", "tree.bmp"}));
    EXPECT_EQ(dev.Sprites("9.BMP")[0].sprite.X, 184);
    EXPECT_EQ(dev.Sprites("9.BMP")[0].sprite.Alpha, 130);
    EXPECT_EQ(dev.Sprites("COLLIDER2.BMP")[0].sprite.X, 188);
    EXPECT_EQ(dev.Sprites("COLLIDER2.BMP")[0].sprite.Alpha, 80);
    EXPECT_EQ(dev.Sprites("tree.bmp")[0].sprite.X, 200);
    EXPECT_EQ(dev.Sprites("tree.bmp")[0].sprite.ScaleX, 1.0f);
    EXPECT_EQ(dev.Sprites("tree.bmp")[0].sprite.Alpha, 130);

    Zoom(0.5f);
    Frame();
    EXPECT_EQ(dev.SpriteTextures(), (std::vector<std::string>{"9.BMP", "tree.bmp"}));
    EXPECT_EQ(dev.Sprites("tree.bmp")[0].sprite.ScaleY, 0.5f);

    // Once the scenery is clicked down the cursor goes; styles and types without image draw none.
    edit.SceneryClicks = 1;
    edit.SpawnType = 17;
    Frame();
    EXPECT_TRUE(dev.SpriteTextures().empty());
    edit.SceneryClicks = 0;
    edit.SceneryStyle = 4;
    Frame();
    EXPECT_TRUE(dev.SpriteTextures().empty());
}

TEST_F(RenderRules, GridTilesAreFixedToTheScreen) {
    cam.GridOn = true;
    const std::tuple<GridMenuItem, size_t, float, float, float> cases[] = {
        {GridMenuItem::On1, 17, 150, 120, 1.0f},
        {GridMenuItem::On2, 25, 225, 180, 1.5f},
        {GridMenuItem::On3, 33, 300, 240, 2.0f}};
    for (const auto& [item, side, dx, dy, scale] : cases) {
        ChooseGrid(cam, item);
        for (bool zoomed : {false, true}) {
            cam.Zoomed = zoomed;
            cam.ZoomX = cam.ZoomY = zoomed ? 3.0f : 1.0f;
            cam.CameraX = 1234;
            Frame();
            auto tiles = dev.Sprites("GRID.BMP");
            ASSERT_EQ(tiles.size(), side * side);
            const auto& last = tiles.back().sprite;
            EXPECT_EQ(last.X, dx * static_cast<float>(side - 1));
            EXPECT_EQ(last.Y, dy * static_cast<float>(side - 1));
            EXPECT_EQ(last.ScaleX, scale);
            EXPECT_EQ(last.Alpha, 100);
        }
    }
    ChooseGrid(cam, GridMenuItem::Off);
    Frame();
    EXPECT_TRUE(dev.Sprites("GRID.BMP").empty());
}

TEST_F(RenderRules, WireframeSwitchSetsTheFillMode) {
    ToggleWireframe(edit.Wireframe, &dev);
    EXPECT_TRUE(edit.Wireframe);
    EXPECT_EQ(dev.GetFillMode(), FillMode::Wireframe);
    ToggleWireframe(edit.Wireframe, &dev);
    EXPECT_FALSE(edit.Wireframe);
    EXPECT_EQ(dev.GetFillMode(), FillMode::Solid);
}

}  // namespace

namespace {

TEST(MapContentBounds, HoldsEveryKindOfObjectAndNothingForAnEmptyMap) {
    auto doc = std::make_unique<Document>();
    EXPECT_FALSE(MapContentBounds(*doc).has_value());
    auto& m = doc->Map;
    m.PolyCount = 1;
    m.Vertices[1] = {FillVertex(0, 0, 0, 1, 1, 0, 0), FillVertex(0, 10, 0, 1, 1, 0, 0),
                     FillVertex(0, 0, 10, 1, 1, 0, 0)};
    doc->Spawns[1] = {1, {}, 100, 100, 0};
    doc->Colliders[2] = {1, {}, -50, 0, 20};
    TMapProp& p = doc->Props[3];
    p.Active = 1;
    p.X = 0;
    p.Y = -20;
    p.Width = 40;
    p.Height = 10;
    p.ScaleX = p.ScaleY = 1;
    p.Rotation = 3.14159265f / 2;  // the image's x axis points up the screen
    doc->Map.Waypoints[9].Active = 1;
    doc->Map.Waypoints[9].Y = 300;
    auto r = MapContentBounds(*doc);
    ASSERT_TRUE(r.has_value());
    EXPECT_FLOAT_EQ(r->Left, -60);
    EXPECT_NEAR(r->Top, -60, 0.01);
    EXPECT_FLOAT_EQ(r->Right, 116);
    EXPECT_FLOAT_EQ(r->Bottom, 307);
}

}  // namespace
