// SPDX-License-Identifier: GPL-3.0-or-later
// The map named at start-up, the offer to move it into the maps folder, and screenshot names.
#include "editing/lifecycle/startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/testmaps.h"
#include "document/mapfile.h"
#include "document/safefile.h"
#include "support/fakeview.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

class Startup : public ::testing::Test {
  protected:
    Startup() : f("startup") { StartupDefaults(*f.E); }
    std::string WriteMap(const fs::path& path) {
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(WriteMapFile(*RichDocument(), PathToUtf8(path), nullptr, {1}).Ok);
        return PathToUtf8(path);
    }
    Editor& E() { return *f.E; }
    EditorFixture f;
};

TEST_F(Startup, AMapFromTheMapsFolderOpensAndKeepsTheCameraOnlyWhenItIsTheMostRecent) {
    const std::string a = WriteMap(f.MapsDir() / "a.pmk");
    const std::string b = WriteMap(f.MapsDir() / "b.pmk");
    E().Recent.PutOnTop(a);
    E().Camera().CameraX = 77;
    OpenStartupFile(E(), a);
    EXPECT_EQ(E().Camera().CameraX, 77);
    EXPECT_EQ(E().Doc().Map.PolyCount, 3);

    E().Camera().CameraX = 77;
    OpenStartupFile(E(), b);
    EXPECT_EQ(E().Camera().CameraX, 0);
    EXPECT_EQ(E().Recent.Path(1), b);
    EXPECT_TRUE(f.Dialogs.Shown.empty());
}

// A shell passes the name as typed: it enters the recent files as the one full path of the file.
TEST_F(Startup, TheCommandLineNameIsTakenAsItsFullPath) {
    const std::string a = WriteMap(f.MapsDir() / "a.pmk");
    const fs::path cwd = fs::current_path();
    fs::current_path(f.Root / "Terramold");
    for (const fs::path& given :
         {f.Root / "Terramold" / ".." / "Maps" / "a.pmk", fs::path("..") / "Maps" / "a.pmk"}) {
        SCOPED_TRACE(given.string());
        E().Recent = {};
        E().Recent.PutOnTop(a);
        E().Camera().CameraX = 77;
        OpenStartupFile(E(), PathToUtf8(given));
        EXPECT_EQ(E().Doc().Map.PolyCount, 3);
        EXPECT_EQ(E().Camera().CameraX, 77);  // the most recent map: the camera is kept
        EXPECT_EQ(E().Recent.Paths, (RecentFiles{{a}}.Paths));
    }
    fs::current_path(cwd);
    EXPECT_TRUE(f.Dialogs.Shown.empty());
}

TEST_F(Startup, AMapFromElsewhereIsMovedIntoTheMapsFolderWhenTheUserAgrees) {
    const std::string outside = WriteMap(f.Root / "Downloads" / "arena.pmk");
    f.Dialogs.Answers = {false};
    OpenStartupFile(E(), outside);
    ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
    const std::string q = f.Dialogs.Texts()[0];
    EXPECT_EQ(q.rfind("Directory is wrong.\r\rMap file:\r", 0), 0u);
    EXPECT_NE(q.find("Downloads"), std::string::npos);
    EXPECT_NE(q.find("\rMove to:"), std::string::npos);
    EXPECT_EQ(q.substr(q.size() - 19), "\rIs the file moved?");
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(E().Doc().Map.PolyCount, 0);

    f.Dialogs.Answers = {true};
    E().Camera().CameraX = 5;
    OpenStartupFile(E(), outside);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(f.MapsDir() / "arena.pmk"));
    EXPECT_EQ(E().Doc().Map.PolyCount, 3);
    EXPECT_EQ(E().Camera().CameraX, 0);
    EXPECT_EQ(E().Recent.Path(1), PathToUtf8(f.MapsDir() / "arena.pmk"));
}

TEST_F(Startup, AnExistingMapOfTheSameNameIsReplacedOnlyWhenTheUserSaysSo) {
    const std::string outside = WriteMap(f.Root / "Downloads" / "arena.pmk");
    WriteBytes(f.MapsDir() / "arena.pmk", {1, 2, 3});
    f.Dialogs.Answers = {true, false};
    OpenStartupFile(E(), outside);
    EXPECT_EQ(f.Dialogs.Texts().back(),
              "Same name file was there, or directory was'n there.\rIs the file overwrited?");
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(ReadBytes(f.MapsDir() / "arena.pmk"), (std::vector<uint8_t>{1, 2, 3}));

    f.Dialogs.Answers = {true, true};
    OpenStartupFile(E(), outside);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(E().Doc().Map.PolyCount, 3);
}

TEST_F(Startup, ScreenshotsTakeTheSmallestFreeNumber) {
    f.Dialogs.Answers = {false};
    EXPECT_FALSE(PrepareScreenshot(E()));
    EXPECT_EQ(f.Dialogs.Texts(), std::vector<std::string>{"Need 'Screens' Folder.\rCreate it?"});
    EXPECT_FALSE(fs::exists(E().Paths().ScreensDir));

    f.Dialogs.Answers = {true};
    auto first = PrepareScreenshot(E());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->filename(), "ScreenShot1.bmp");
    WriteBytes(*first, {0});
    WriteBytes(E().Paths().ScreensDir / "ScreenShot2.bmp", {0});
    EXPECT_EQ(PrepareScreenshot(E())->filename(), "ScreenShot3.bmp");
    fs::remove(*first);
    EXPECT_EQ(PrepareScreenshot(E())->filename(), "ScreenShot1.bmp");
    EXPECT_EQ(f.Dialogs.Texts().size(), 2u);  // asked only while the folder was missing
}

TEST_F(Startup, TheMostRecentMapOpensWhenTheSettingsAskForIt) {
    const std::string a = WriteMap(f.MapsDir() / "a.pmk");
    E().Recent.PutOnTop(a);
    OpenStartupFile(E(), std::nullopt);
    EXPECT_EQ(E().Doc().Map.PolyCount, 0);
    E().Config.ReadLastFile = true;
    E().Camera().CameraX = 31;
    OpenStartupFile(E(), std::nullopt);
    EXPECT_EQ(E().Doc().Map.PolyCount, 3);
    EXPECT_EQ(E().Camera().CameraX, 31);
}

}  // namespace
}  // namespace terramold::test

namespace terramold::test {
namespace {

// An installed editor's demo game is read-only: the start offers a copy in the user's data
// folder, and on Yes works there (a copy of an earlier start keeps what was saved into it).
TEST(GameFolderOffer, AReadOnlyDemoGameIsOfferedACopyInTheUsersDataFolder) {
    namespace fs = std::filesystem;
    EditorFixture f("offer");
    std::ofstream(f.MapsDir() / "jungle.pmk") << "demo";
    fs::create_directories(f.Root / "Textures" / "more");
    std::ofstream(f.Root / "Textures" / "more" / "rock.bmp") << "rock";
    std::ofstream(f.Root / "Scenery-gfx" / "bush.bmp") << "bush";
    EditorPaths paths = f.E->Paths();
    paths.DataDir = f.Root / "user";
    const fs::path copy = paths.DataDir / "Game";
    const fs::path readOnly = f.MapsDir();
    auto writable = [&](const fs::path& p) { return p != readOnly; };

    struct Case {
        const char* Name;
        bool Named, Writable, Answer, Moves;
        bool Installed = false;  // writable or not, the installed demo game is the package's
    };
    const Case cases[] = {
        {"writable", false, true, true, false},
        {"named by the user", true, false, true, false},
        {"refused", false, false, false, false},
        {"installed, though its folder can be written", false, true, true, true, true},
        {"copied", false, false, true, true},
        {"copied again", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (std::string(c.Name) == "copied again")
            std::ofstream(copy / "Maps" / "jungle.pmk") << "edited";
        EditorPaths p = paths;
        p.Installed = c.Installed;
        if (c.Named) p.Folders.GameDir = f.Root;
        Editor e(f.View, f.Dialogs, p);
        f.Dialogs.Shown.clear();
        f.Dialogs.Answers = {c.Answer};
        EXPECT_EQ(
            OfferWritableGameFolder(e, c.Writable ? [](const fs::path&) { return true; }
                                                  : std::function<bool(const fs::path&)>(writable)),
            c.Moves);
        const bool asked = (!c.Writable || c.Installed) && !c.Named;
        ASSERT_EQ(f.Dialogs.Texts().size(), asked ? 1u : 0u);
        if (asked) {
            EXPECT_EQ(f.Dialogs.Texts()[0],
                      GameFolderNotWritableText(PathToUtf8(f.Root / ""), PathToUtf8(copy / "")));
        }
        if (!c.Moves) {
            EXPECT_EQ(e.Paths().Folders.GameDir, p.Folders.GameDir);
            EXPECT_EQ(e.Config.GameDir, "");
            continue;
        }
        EXPECT_EQ(e.Paths().Folders.MapsDir(), copy / "Maps");
        EXPECT_EQ(e.Paths().Folders.GfxDir(), f.Root / "Terramold" / "GFX");
        EXPECT_EQ(e.Config.GameDir, PathToUtf8(copy));
        EXPECT_TRUE(fs::exists(copy / "Textures" / "more" / "rock.bmp"));
        EXPECT_TRUE(fs::exists(copy / "Scenery-gfx" / "bush.bmp"));
        std::ifstream map(copy / "Maps" / "jungle.pmk");
        std::string text;
        map >> text;
        EXPECT_EQ(text, std::string(c.Name) == "copied again" ? "edited" : "demo");
    }
}

}  // namespace
}  // namespace terramold::test
