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
