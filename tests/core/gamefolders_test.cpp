// SPDX-License-Identifier: GPL-3.0-or-later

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
    WriteBytes(root / "inner" / PathFromUtf8("caf\xC3\xA9.bmp"),
               {1});  // UTF-8, as callers pass names
    for (const char* name : {"../secret.bmp", "..\\secret.bmp", "..", ".", ""})
        EXPECT_FALSE(FindFileNoCase(root / "inner", name).has_value()) << name;
    const auto found = FindFileNoCase(root / "inner", "CAF\xC3\xA9.BMP");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(PathToUtf8(found->filename()), "caf\xC3\xA9.bmp");
}

// A map's names are matched with the files as Windows, where the game runs, matches them: every
// letter a Windows-1252 name can hold without regard to case, the spaces and dots that end a name
// dropped; the same one by one and in a run.
TEST(GameFoldersTest, NamesMatchAsOnWindows) {
    const auto dir = TempDir("windows");
    for (const char* file : {"caf\xC3\xA9.bmp", "tree.bmp", "\xC5\x93uvre.png", "\xC3\xBF.bmp"})
        WriteBytes(dir / PathFromUtf8(file), {1});
    const struct {
        const char* name;
        const char* finds;  // nullptr: nothing
    } cases[] = {
        {"CAF\xC3\x89.BMP", "caf\xC3\xA9.bmp"},  // É for é
        {"Caf\xC3\xA9.bmp", "caf\xC3\xA9.bmp"},
        {"tree.bmp ", "tree.bmp"},                 // a space at the end
        {"TREE.BMP. .", "tree.bmp"},               // dots and spaces
        {"\xC5\x92UVRE.PNG", "\xC5\x93uvre.png"},  // OE ligature
        {"\xC5\xB8.BMP", "\xC3\xBF.bmp"},          // Y with diaeresis: U+0178 for U+00FF
        {"cafe.bmp", nullptr},                     // an accent is no case
        {" tree.bmp", nullptr},                    // a space in front stays
        {"...", nullptr},
    };
    FolderLookup run(dir);
    run.BeginRun();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = FindFileNoCase(dir, c.name);
        EXPECT_EQ(found.has_value(), c.finds != nullptr);
        if (found && c.finds) {
            EXPECT_EQ(PathToUtf8(found->filename()), c.finds);
        }
        EXPECT_EQ(run.Find(c.name), found);
    }
    run.EndRun();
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
    // Files that arrive during the run are seen when asked for exactly (as the system finds
    // names: on Windows whatever their case), not through the listing.
    WriteBytes(dir / "Late.bmp", {1});
    EXPECT_EQ(lookup.Find("late.bmp").has_value(), fs::exists(dir / "late.bmp"));
    EXPECT_TRUE(lookup.Find("Late.bmp").has_value());
    lookup.EndRun();
    ASSERT_TRUE(lookup.Find("late.bmp").has_value());
    EXPECT_EQ(lookup.Find("late.bmp")->filename(), "Late.bmp");
}

namespace {

// The first bytes of a BMP file of the given size: enough for its size to be read.
std::vector<uint8_t> BmpHeader(int32_t width, int32_t height) {
    std::vector<uint8_t> b(54, 0);
    b[0] = 'B', b[1] = 'M', b[14] = 40;
    for (int k = 0; k < 4; ++k) {
        b[18 + k] = static_cast<uint8_t>(width >> (8 * k));
        b[22 + k] = static_cast<uint8_t>(height >> (8 * k));
    }
    return b;
}

}  // namespace

// Within a run a name is answered as a single lookup answers it, however often it is asked; once
// the run ends, the folder as it is now answers.
TEST(GameFoldersTest, SceneryFolderAnswersARunOnceAndLooksAgainAfterIt) {
    const auto dir = TempDir("sceneryfolder");
    WriteBytes(dir / "Tree.bmp", BmpHeader(64, 32));
    WriteBytes(dir / "notes.bmp", {'h', 'i'});  // no image
    SceneryFolder folder(dir);
    const auto tree = folder.Size("TREE.BMP");
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->Width, 64);
    EXPECT_EQ(tree->Height, 32);
    const auto treeDate = folder.Date("tree.bmp");
    ASSERT_TRUE(treeDate.has_value());
    EXPECT_EQ(treeDate, DosFileDate(dir / "Tree.bmp"));

    folder.BeginRun();
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const auto size = folder.Size("TREE.BMP");
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->Width, 64);
        EXPECT_EQ(folder.Date("TREE.BMP"), treeDate);
        EXPECT_FALSE(folder.Size("notes.bmp").has_value());
        EXPECT_TRUE(folder.Date("notes.bmp").has_value());  // a file, dated, though no image
        EXPECT_FALSE(folder.Size("missing.bmp").has_value());
        EXPECT_FALSE(folder.Date("missing.bmp").has_value());
        EXPECT_FALSE(folder.Size("../Tree.bmp").has_value());
        if (pass == 0) WriteBytes(dir / "Tree.bmp", BmpHeader(10, 20));  // read once per run
    }
    folder.EndRun();
    const auto changed = folder.Size("TREE.BMP");
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->Width, 10);
    EXPECT_EQ(changed->Height, 20);
    std::filesystem::remove(dir / "Tree.bmp");
    EXPECT_FALSE(folder.Size("TREE.BMP").has_value());
}
