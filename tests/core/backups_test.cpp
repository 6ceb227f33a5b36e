// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of saved maps: kept before a save replaces a file, rotated, and opened again.
#include "editing/backups.h"

#include <gtest/gtest.h>

#include "core/testmaps.h"
#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/lifecycle.h"
#include "support/fakeview.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& p) {
    std::vector<uint8_t> b;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(PathToUtf8(p), b, error, 1 << 20)) << error;
    return b;
}

void Put(const fs::path& p, uint8_t fill) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(PathToUtf8(p), std::vector<uint8_t>(100, fill), error));
}

TEST(Backups, TheNewestAreKeptPerMapAndNothingGoesBesideTheMap) {
    const fs::path root = TempDir("backups");
    const fs::path maps = root / "Maps", dir = root / "data" / "backups";
    fs::create_directories(maps);
    const std::string map = PathToUtf8(maps / "dune.pmk");
    std::string error;
    // No file yet, or backups turned off: nothing is kept, and that is no failure.
    EXPECT_TRUE(KeepBackup(dir, map, 5, error));
    Put(maps / "dune.pmk", 0);
    EXPECT_TRUE(KeepBackup(dir, map, 0, error));
    EXPECT_TRUE(ListBackups(dir, map).empty());

    for (uint8_t save = 1; save <= 7; ++save) {
        ASSERT_TRUE(KeepBackup(dir, map, 5, error)) << error;
        Put(maps / "dune.pmk", save);  // the save itself
    }
    const auto kept = ListBackups(dir, map);
    ASSERT_EQ(kept.size(), 5u);
    for (size_t i = 0; i < kept.size(); ++i)  // newest first: the file before the 7th save...
        EXPECT_EQ(Bytes(kept[i]), std::vector<uint8_t>(100, static_cast<uint8_t>(6 - i))) << i;
    EXPECT_EQ(std::distance(fs::directory_iterator(maps), fs::directory_iterator()), 1);

    // A map of the same name elsewhere has backups of its own.
    fs::create_directories(root / "Other");
    Put(root / "Other" / "dune.pmk", 9);
    ASSERT_TRUE(KeepBackup(dir, PathToUtf8(root / "Other" / "dune.pmk"), 5, error));
    EXPECT_EQ(ListBackups(dir, PathToUtf8(root / "Other" / "dune.pmk")).size(), 1u);
    EXPECT_EQ(ListBackups(dir, map).size(), 5u);

    // A folder that cannot be made says why.
    Put(root / "blocked", 1);
    EXPECT_FALSE(KeepBackup(root / "blocked", map, 5, error));
    EXPECT_FALSE(error.empty());
}

TEST(Backups, SavingKeepsTheOldFileAndABackupOpensAsThatMapUnsaved) {
    EditorFixture f("backupsave");
    f.StartUp();
    Editor& e = *f.E;
    const std::string map = PathToUtf8(f.MapsDir() / "rich.pmk");
    ASSERT_TRUE(WriteMapFile(*RichDocument(), map, nullptr, {1}).Ok);
    ASSERT_TRUE(LoadFile(e, map));
    e.Doc().Settings.MapName = "Changed";
    ASSERT_TRUE(QuickSave(e));
    const auto kept = ListBackups(e.Paths().BackupsDir, map);
    ASSERT_EQ(kept.size(), 1u);
    Document old;
    ASSERT_TRUE(ReadMapFile(old, PathToUtf8(kept[0])).Ok);
    EXPECT_EQ(old.Settings.MapName, RichDocument()->Settings.MapName);

    ASSERT_TRUE(OpenBackup(e, PathToUtf8(kept[0]), map));
    EXPECT_EQ(e.Doc().Settings.MapName, RichDocument()->Settings.MapName);
    EXPECT_FALSE(e.Doc().Saved);
    EXPECT_EQ(e.MapFile, map);
    EXPECT_EQ(e.Controls.MapNameText.Caption, "Name: rich");
    EXPECT_EQ(e.Recent.Path(1), map);
    // Saving it writes the map's own file, keeping the changed one as the newer backup.
    ASSERT_TRUE(QuickSave(e));
    Document back;
    ASSERT_TRUE(ReadMapFile(back, map).Ok);
    EXPECT_EQ(back.Settings.MapName, RichDocument()->Settings.MapName);
    EXPECT_EQ(ListBackups(e.Paths().BackupsDir, map).size(), 2u);

    // Turned off: no backup.
    e.Config.Backups = 0;
    ASSERT_TRUE(QuickSave(e));
    EXPECT_EQ(ListBackups(e.Paths().BackupsDir, map).size(), 2u);
}

}  // namespace
}  // namespace terramold::test
