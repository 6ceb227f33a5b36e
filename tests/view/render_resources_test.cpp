// SPDX-License-Identifier: GPL-3.0-or-later
// The view's buffers, icons and textures: capacities, refresh, start-up order and failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "document/scenerylist.h"
#include "support/scripteddialogs.h"
#include "view/render_recordingdevice.h"
#include "view/viewresources.h"

using namespace terramold;
using namespace terramold::test;

namespace {

using ScriptDialogs = ScriptedDialogs;

struct Fixture {
    Fixture() { res.SetImageLoader(FakeGameFolder::Loader()); }
    RecordingDevice dev;
    FakeGameFolder folder;
    ScriptDialogs dialogs;
    ViewResources res{dev, folder.Folders(), &dialogs};
    std::unique_ptr<Document> doc = std::make_unique<Document>();
};

// A new device starts with the map being edited, which it leaves as it is.
TEST(ViewResources, StartUpCreatesTheBuffersAtTheirCapacitiesAndLoadsEverything) {
    Fixture f;
    f.doc->Map.PolyCount = 12;
    f.doc->Map.Vertices[12][2].X = 77;
    ASSERT_EQ(f.res.StartUp(*f.doc), StartupResult::Ready);
    EXPECT_EQ(f.dev.created, (std::vector<size_t>{840000, 168, 42000}));
    EXPECT_EQ(f.doc->Map.PolyCount, 12);
    // Polygon 12's third vertex is the buffer's 36th.
    EXPECT_EQ(static_cast<FakeBuffer*>(f.res.PolygonBuffer.get())->data[35].X, 77.0f);
    EXPECT_EQ(TextureName(f.res.MapTexture.get()), "banana.bmp");
    EXPECT_EQ(TextureName(f.res.Gfx(GfxGrid)), "GRID.BMP");
    EXPECT_EQ(TextureName(f.res.SceneryTextures[0].get()), "LINE.BMP");
    EXPECT_EQ(TextureName(f.res.SpawnIcon(16)), "16.BMP");
    EXPECT_EQ(f.res.SpawnIcon(17), nullptr);
    EXPECT_EQ(TextureName(f.res.SelectionOverlayTexture.get()), "cytryna.bmp");
    EXPECT_NE(f.res.Font, nullptr);
    EXPECT_EQ(f.res.SelectionOverlayCount, 0);
    EXPECT_TRUE(f.dialogs.Shown.empty());
}

TEST(ViewResources, IconsLoadInStartUpOrderAndTheFirstMissingOneStopsSilently) {
    std::vector<std::string> order;
    {
        Fixture f;
        f.res.SetImageLoader([&](GraphicsDevice&, const std::filesystem::path& p, bool key) {
            order.push_back(p.filename().string() + (key ? "" : " (no key)"));
            return std::make_shared<FakeTexture>(p.filename().string(), 8, 8);
        });
        ASSERT_EQ(f.res.StartUp(*f.doc), StartupResult::Ready);
    }
    std::vector<std::string> expected = {
        "banana.bmp (no key)", "WAYPOINT.BMP",  "WAYPOINT2.BMP", "BULLET.BMP",
        "WAYPOINT3.BMP",       "COLLIDER0.BMP", "COLLIDER1.BMP", "COLLIDER2.BMP",
        "COLLIDER3.BMP",       "GRID.BMP",      "VERT.BMP",      "LINE.BMP"};
    for (int i = 0; i <= 16; ++i) expected.push_back(std::to_string(i) + ".BMP");
    expected.push_back("cytryna.bmp (no key)");
    EXPECT_EQ(order, expected);

    Fixture f;
    std::filesystem::remove(f.folder.root / "Terramold/GFX/GRID.BMP");
    EXPECT_EQ(f.res.StartUp(*f.doc), StartupResult::IconMissing);
    EXPECT_EQ(f.res.Gfx(GfxVertex), nullptr);
    EXPECT_EQ(f.res.Font, nullptr);
    EXPECT_EQ(f.res.SelectionOverlayBuffer, nullptr);
    EXPECT_TRUE(f.dialogs.Shown.empty());
    std::string failed;
    EXPECT_FALSE(f.res.LoadGfxTextures(&failed));
    EXPECT_EQ(failed, "GRID.BMP");  // for a caller that reports it
}

TEST(ViewResources, IconNamesAreFoundWithoutRegardToCase) {
    Fixture f;
    // Through another name: a rename that changes only the case is none to wine.
    std::filesystem::rename(f.folder.root / "Terramold/GFX/WAYPOINT.BMP",
                            f.folder.root / "Terramold/GFX/moving.bmp");
    std::filesystem::rename(f.folder.root / "Terramold/GFX/moving.bmp",
                            f.folder.root / "Terramold/GFX/waypoint.bmp");
    EXPECT_EQ(f.res.StartUp(*f.doc), StartupResult::Ready);
    EXPECT_EQ(TextureName(f.res.Gfx(GfxWaypoint)), "waypoint.bmp");
}

TEST(ViewResources, MissingTexturesAreReportedAsStated) {
    Fixture f;
    std::filesystem::remove(f.folder.root / "Textures/banana.bmp");
    std::filesystem::remove(f.folder.root / "Terramold/GFX/cytryna.bmp");
    EXPECT_EQ(f.res.StartUp(*f.doc), StartupResult::OverlayFailed);
    const std::string banana = (f.folder.Folders().TexturesDir() / "banana.bmp").string();
    const std::string cytryna = (f.folder.Folders().GfxDir() / "cytryna.bmp").string();
    // Both name the file that is missing.
    EXPECT_EQ(f.dialogs.Texts(), (std::vector<std::string>{"Cannot load texture " + banana,
                                                           "Cannot load texture " + cytryna}));
    for (const auto& m : f.dialogs.Shown) {
        EXPECT_EQ(m.Caption, "Error");
        EXPECT_EQ(m.Icon, MessageIcon::Error);
    }
    EXPECT_EQ(f.res.MapTexture, nullptr);
    EXPECT_NE(f.res.SelectionOverlayBuffer, nullptr);

    // A texture name from a map file is only ever a name inside the textures folder.
    f.dialogs.Shown.clear();
    f.res.LoadMapTexture("../Terramold/GFX/GRID.BMP");
    EXPECT_EQ(f.res.MapTexture, nullptr);
    ASSERT_EQ(f.dialogs.Shown.size(), 1u);
    f.res.LoadMapTexture("BANANA.BMP");
    EXPECT_EQ(f.dialogs.Shown.size(), 2u);
    f.folder.Touch("Textures", "Moon.png");
    f.res.LoadMapTexture("moon.PNG");
    EXPECT_EQ(TextureName(f.res.MapTexture.get()), "Moon.png");
    EXPECT_EQ(f.dialogs.Shown.size(), 2u);
}

TEST(ViewResources, BuffersFailingAtStartUpAreFatal) {
    Fixture f;
    f.dev.failBuffers = true;
    EXPECT_EQ(f.res.StartUp(*f.doc), StartupResult::BufferFailed);
    EXPECT_FALSE(f.res.RefreshVertexBuffers(*f.doc));
}

TEST(ViewResources, RefreshCopiesTheWholeVertexTableAndTheBackground) {
    Fixture f;
    ASSERT_EQ(f.res.StartUp(*f.doc), StartupResult::Ready);
    auto& m = f.doc->Map;
    m.Vertices[1][0] = FillVertex(0xFF0000FF, 1, 2, 1, 1, 0, 0);
    m.Vertices[MaxPolygons][2] = FillVertex(0xFF00FF00, 7, 8, 1, 1, 0.5f, 0.25f);
    m.BackgroundColorTop = 0xFFAA0000;
    f.doc->RebuildBackground();
    ViewDocumentHost host(f.res, *f.doc);
    ASSERT_TRUE(host.RefreshVertexBuffers());  // as the readers call it, with PolyCount 0
    auto* poly = static_cast<FakeBuffer*>(f.res.PolygonBuffer.get());
    auto* back = static_cast<FakeBuffer*>(f.res.BackgroundBuffer.get());
    ASSERT_EQ(poly->data.size(), 30000u);
    EXPECT_EQ(poly->data[0].Color, 0xFF0000FFu);
    EXPECT_EQ(poly->data[29999].Tu, 0.5f);
    EXPECT_EQ(back->data[0].Color, 0xFFAA0000u);
    EXPECT_FALSE(poly->locked);
    EXPECT_FALSE(back->locked);

    poly->failLocks = true;
    EXPECT_FALSE(host.RefreshVertexBuffers());

    f.res.ReleaseMapBuffers();
    EXPECT_EQ(f.res.PolygonBuffer, nullptr);
    EXPECT_EQ(f.res.MapTexture, nullptr);
}

TEST(ViewResources, SelectionOverlayCopiesTheListedPolygonsWhite) {
    Fixture f;
    ASSERT_EQ(f.res.StartUp(*f.doc), StartupResult::Ready);
    auto& m = f.doc->Map;
    m.PolyCount = 3;
    for (int i = 1; i <= 3; ++i)
        for (int k = 0; k < 3; ++k)
            m.Vertices[i][k] = FillVertex(0xFF112233, float(i * 10 + k), 0, 1, 1, 0, 0);
    const int32_t list[] = {3, 0, 4, -2, 1};
    f.res.RebuildSelectionOverlay(*f.doc, list);
    EXPECT_EQ(f.res.SelectionOverlayCount, 2);
    auto* buf = static_cast<FakeBuffer*>(f.res.SelectionOverlayBuffer.get());
    EXPECT_EQ(buf->data[0].X, 30.0f);
    EXPECT_EQ(buf->data[3].X, 10.0f);
    EXPECT_EQ(buf->data[5].X, 12.0f);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(buf->data[k].Color, 0x00FFFFFFu);
    EXPECT_EQ(m.Vertices[3][0].Color, 0xFF112233u);

    std::vector<int32_t> many(600, 2);
    f.res.RebuildSelectionOverlay(*f.doc, many);
    EXPECT_EQ(f.res.SelectionOverlayCount, 500);
}

TEST(ViewResources, SceneryImagesGoToTheirEntryAndOnlyInsideTheSceneryFolder) {
    Fixture f;
    ASSERT_EQ(f.res.StartUp(*f.doc), StartupResult::Ready);
    f.folder.Touch("Scenery-gfx", "Rock.BMP");
    ViewDocumentHost host(f.res, *f.doc);
    ASSERT_EQ(AddCustomScenery(*f.doc, "rock.bmp", &host), AddSceneryResult::Added);
    EXPECT_EQ(TextureName(f.res.SceneryTexture(1)), "Rock.BMP");
    EXPECT_EQ(f.doc->Scenery.Widths[1], 32);
    EXPECT_TRUE(f.res.SceneryFileDate("ROCK.bmp").has_value());

    int32_t w = -1, h = -1;
    EXPECT_FALSE(f.res.LoadSceneryImage(2, "../Textures/banana.bmp", w, h));
    EXPECT_FALSE(f.res.LoadSceneryImage(0, "Rock.BMP", w, h));  // slot 0 is the line texture
    EXPECT_FALSE(f.res.LoadSceneryImage(1001, "Rock.BMP", w, h));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(TextureName(f.res.SceneryTextures[0].get()), "LINE.BMP");
    EXPECT_EQ(f.res.SceneryTexture(1001), nullptr);
    EXPECT_EQ(f.res.SceneryTexture(0), nullptr);

    // Loading again into a slot releases what it held, even when the new image is missing.
    EXPECT_FALSE(f.res.LoadSceneryImage(1, "gone.bmp", w, h));
    EXPECT_EQ(f.res.SceneryTexture(1), nullptr);
}

// A scenery list names the same few images many times over: during a run each file is decoded
// once and its entries share the texture; outside a run, and in the next one, it is loaded anew.
TEST(ViewResources, EntriesNamingOneFileInARunShareOneTexture) {
    Fixture f;
    ASSERT_EQ(f.res.StartUp(*f.doc), StartupResult::Ready);
    f.folder.Touch("Scenery-gfx", "Rock.BMP");
    f.folder.Touch("Scenery-gfx", "broken.bmp");
    std::vector<std::string> decoded;
    f.res.SetImageLoader([&](GraphicsDevice&, const std::filesystem::path& p, bool) -> TexturePtr {
        decoded.push_back(p.filename().string());
        if (p.filename() == "broken.bmp") return nullptr;
        return std::make_shared<FakeTexture>(p.filename().string(), 8 * decoded.size(), 4);
    });
    int32_t w = 0, h = 0;
    f.res.BeginLookups();
    EXPECT_TRUE(f.res.LoadSceneryImage(1, "Rock.BMP", w, h));
    EXPECT_TRUE(f.res.LoadSceneryImage(2, "rock.bmp", w, h));
    EXPECT_EQ(w, 8);
    EXPECT_FALSE(f.res.LoadSceneryImage(3, "broken.bmp", w, h));
    EXPECT_FALSE(f.res.LoadSceneryImage(4, "BROKEN.BMP", w, h));
    EXPECT_FALSE(f.res.LoadSceneryImage(5, "missing.bmp", w, h));
    EXPECT_TRUE(f.res.LoadSceneryImage(6, "ROCK.BMP", w, h));
    f.res.EndLookups();
    EXPECT_EQ(decoded, (std::vector<std::string>{"Rock.BMP", "broken.bmp"}));
    EXPECT_EQ(f.res.SceneryTexture(1), f.res.SceneryTexture(2));
    EXPECT_EQ(f.res.SceneryTexture(1), f.res.SceneryTexture(6));
    EXPECT_EQ(f.res.SceneryTexture(3), nullptr);
    EXPECT_EQ(f.res.SceneryTexture(4), nullptr);

    EXPECT_TRUE(f.res.LoadSceneryImage(2, "Rock.BMP", w, h));  // no run: read afresh
    EXPECT_EQ(w, 24);
    EXPECT_NE(f.res.SceneryTexture(1), f.res.SceneryTexture(2));
    f.res.BeginLookups();
    EXPECT_TRUE(f.res.LoadSceneryImage(1, "Rock.BMP", w, h));
    f.res.EndLookups();
    EXPECT_EQ(w, 32);
    EXPECT_EQ(decoded.size(), 4u);
}

}  // namespace
