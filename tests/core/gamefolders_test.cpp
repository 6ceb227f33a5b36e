#include <gtest/gtest.h>

#include "document/gamefolders.h"
#include "document/safefile.h"
#include "testmaps.h"

using namespace terramold;
using namespace terramold::test;

// A game folder named on the command line need not hold the editor's own folder.
TEST(GameFoldersTest, FoldersBesideAProgramFolderThatDoesNotExist) {
    const auto game = TempDir("game");
    std::filesystem::create_directories(game / "Scenery-gfx");
    WriteBytes(game / "Scenery-gfx" / "Tree.BMP", {1});
    const GameFolders folders = GameFolders::FromGameDir(game);
    ASSERT_FALSE(std::filesystem::exists(folders.ProgramDir));
    const auto found = FindFileNoCase(folders.SceneryDir(), "tree.bmp");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->filename(), "Tree.BMP");
}

TEST(GameFoldersTest, NamesAreLookedUpOnlyInsideTheirFolder) {
    const auto root = TempDir("names");
    std::filesystem::create_directories(root / "inner");
    WriteBytes(root / "secret.bmp", {1});
    WriteBytes(root / "inner" / "caf\xC3\xA9.bmp", {1});  // UTF-8, as the callers pass names
    for (const char* name : {"../secret.bmp", "..\\secret.bmp", "..", ".", ""})
        EXPECT_FALSE(FindFileNoCase(root / "inner", name).has_value()) << name;
    const auto found = FindFileNoCase(root / "inner", "CAF\xC3\xA9.BMP");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(PathToUtf8(found->filename()), "caf\xC3\xA9.bmp");
}

// A run of lookups finds what single lookups find, from one listing of the folder; outside a run
// each lookup sees the folder as it is now.
TEST(GameFoldersTest, ARunOfLookupsListsTheFolderOnceAndFindsTheSameFiles) {
    namespace fs = std::filesystem;
    const auto dir = TempDir("run");
    WriteBytes(dir / "Rock.BMP", {1});
    WriteBytes(dir / "tree.bmp", {1});
    fs::create_directories(dir / "Bush.bmp");  // a folder is no image
    fs::create_directories(dir / "sub");
    WriteBytes(dir / "sub" / "leaf.bmp", {1});
    const char* const names[] = {
        "rock.bmp",    "ROCK.BMP",    "Rock.BMP",     "Tree.bmp", "bush.bmp",
        "missing.bmp", "../tree.bmp", "sub/leaf.bmp", ".",        ""};
    FolderLookup lookup(dir);
    lookup.BeginRun();
    lookup.BeginRun();  // nested: still one run
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lookup.Find(name), FindFileNoCase(dir, name));
    }
    lookup.EndRun();
    // Files that arrive during the run are seen when asked for exactly, not through the listing.
    WriteBytes(dir / "Late.bmp", {1});
    EXPECT_FALSE(lookup.Find("late.bmp").has_value());
    EXPECT_TRUE(lookup.Find("Late.bmp").has_value());
    lookup.EndRun();
    ASSERT_TRUE(lookup.Find("late.bmp").has_value());
    EXPECT_EQ(lookup.Find("late.bmp")->filename(), "Late.bmp");
}
