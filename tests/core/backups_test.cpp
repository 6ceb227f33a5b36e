// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of saved maps: kept before a save replaces a file and only when it succeeds, ordered
// by a number that only grows, rotated among their own names only, and opened as their map.
#include "editing/history/backups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "core/testmaps.h"
#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/documentchange.h"
#include "editing/lifecycle/lifecycle.h"
#include "support/fakeview.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& p) {
    std::vector<uint8_t> b;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(PathToUtf8(p), b, error, 64 << 20)) << error;
    return b;
}

void Put(const fs::path& p, uint8_t fill, size_t size = 100) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(PathToUtf8(p), std::vector<uint8_t>(size, fill), error));
}

// A save of `fill` over `map`, as the editor makes one: the backup first, kept once it is done.
void Save(const fs::path& dir, const fs::path& map, uint8_t fill, int keep = 5) {
    PendingBackup backup;
    std::string error;
    ASSERT_TRUE(backup.Prepare(dir, PathToUtf8(map), keep, error)) << error;
    Put(map, fill);
    backup.Commit();
}

std::vector<std::vector<uint8_t>> Contents(const std::vector<fs::path>& files) {
    std::vector<std::vector<uint8_t>> c;
    for (const fs::path& f : files) c.push_back(Bytes(f));
    return c;
}

TEST(Backups, TheNewestAreKeptPerMapAndNothingGoesBesideTheMap) {
    const fs::path root = TempDir("backups");
    const fs::path maps = root / "Maps", dir = root / "data" / "backups";
    fs::create_directories(maps);
    const fs::path map = maps / "dune.pmk";
    // No file yet, or backups turned off: nothing is kept, and that is no failure.
    Save(dir, map, 0);
    Save(dir, map, 1, 0);
    EXPECT_TRUE(ListBackups(dir, PathToUtf8(map)).empty());

    for (uint8_t save = 2; save <= 8; ++save) Save(dir, map, save);
    const auto kept = ListBackups(dir, PathToUtf8(map));
    ASSERT_EQ(kept.size(), 5u);
    for (size_t i = 0; i < kept.size(); ++i)  // newest first: the file before the last save...
        EXPECT_EQ(Bytes(kept[i]), std::vector<uint8_t>(100, static_cast<uint8_t>(7 - i))) << i;
    EXPECT_EQ(std::distance(fs::directory_iterator(maps), fs::directory_iterator()), 1);

    // A map of the same name elsewhere has backups of its own.
    fs::create_directories(root / "Other");
    Put(root / "Other" / "dune.pmk", 9);
    Save(dir, root / "Other" / "dune.pmk", 10);
    EXPECT_EQ(ListBackups(dir, PathToUtf8(root / "Other" / "dune.pmk")).size(), 1u);
    EXPECT_EQ(ListBackups(dir, PathToUtf8(map)).size(), 5u);

    // A folder that cannot be made says why.
    Put(root / "blocked", 1);
    PendingBackup blocked;
    std::string error;
    EXPECT_FALSE(blocked.Prepare(root / "blocked", PathToUtf8(map), 5, error));
    EXPECT_FALSE(error.empty());
}

// Saves that fail, and saves of a map that did not change, push no older version out: five of
// each leave the backups as they were.
TEST(Backups, AFailedOrUnchangedSavePushesNoVersionOut) {
    EditorFixture f("failedsave");
    f.StartUp();
    Editor& e = *f.E;
    e.Config.CompileOnSave = false;
    const std::string map = PathToUtf8(f.MapsDir() / "rich.pmk");
    ASSERT_TRUE(WriteMapFile(*RichDocument(), map, nullptr, {1}).Ok);
    ASSERT_TRUE(LoadFile(e, map));
    auto rename = [&](const std::string& name) {
        DocumentChange change(e, "Rename map", Snapshot | Unsave);
        Writable(e).Settings.MapName = name;
    };
    auto quickSave = [&] {
        f.Dialogs.Answers = {true, true};  // save although not compiled
        return QuickSave(e);
    };
    for (int v = 1; v <= 6; ++v) {
        rename("Version " + std::to_string(v));
        ASSERT_TRUE(quickSave());
    }
    const auto before = ListBackups(e.Paths().BackupsDir, map);
    ASSERT_EQ(before.size(), 5u);
    const auto contents = Contents(before);

    // A file that cannot be written over: each save fails, and says so.
    fs::permissions(PathFromUtf8(map),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (int i = 0; i < 5; ++i) {
        rename("Not saved " + std::to_string(i));
        f.Dialogs.Shown.clear();
        EXPECT_FALSE(quickSave());
        ASSERT_FALSE(f.Dialogs.Texts().empty());
        EXPECT_NE(f.Dialogs.Texts().back().find("read-only"), std::string::npos);
    }
    EXPECT_EQ(ListBackups(e.Paths().BackupsDir, map), before);
    fs::permissions(PathFromUtf8(map), fs::perms::owner_write, fs::perm_options::add);

    // Saved, then saved again and again with no change: one version, no copies of it.
    ASSERT_TRUE(quickSave());
    const auto saved = ListBackups(e.Paths().BackupsDir, map);
    ASSERT_EQ(saved.size(), 5u);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(quickSave());
    EXPECT_EQ(ListBackups(e.Paths().BackupsDir, map), saved);
    // The backups are Versions 2 to 6 (the file before each save), newest first.
    Document d;
    ASSERT_TRUE(ReadMapFile(d, PathToUtf8(saved[0])).Ok);
    EXPECT_EQ(d.Settings.MapName, "Version 6");
    ASSERT_TRUE(ReadMapFile(d, PathToUtf8(saved[4])).Ok);
    EXPECT_EQ(d.Settings.MapName, "Version 2");
}

// The order is a number that only grows: a save while the clock is behind the one of an earlier
// backup is still the newest, and the oldest goes. (Time zones: tests/core/posix.)
TEST(Backups, TheNewestIsTheLastMadeWhateverTheClock) {
    const fs::path root = TempDir("backuporder");
    const fs::path dir = root / "backups", map = root / "dune.pmk";
    fs::create_directories(root);
    Put(map, 0);
    uint8_t fill = 1;
    for (int i = 0; i < 7; ++i) Save(dir, map, fill++);
    // One made while the clock said the next century.
    const fs::path folder = BackupFolderOf(dir, PathToUtf8(map));
    Put(folder / "20991231-235959-999Z-000008.pmk", 100);
    Save(dir, map, fill++);
    const auto kept = ListBackups(dir, PathToUtf8(map));
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(Bytes(kept[0]), std::vector<uint8_t>(100, 7));    // the file before the last save
    EXPECT_EQ(Bytes(kept[1]), std::vector<uint8_t>(100, 100));  // the one of the next century
    EXPECT_EQ(Bytes(kept[2]), std::vector<uint8_t>(100, 6));
    EXPECT_EQ(Bytes(kept[4]), std::vector<uint8_t>(100, 4));

    // Two backups in one millisecond are two files.
    Save(dir, map, 20, 50);
    Save(dir, map, 21, 50);
    const auto now = ListBackups(dir, PathToUtf8(map));
    ASSERT_GE(now.size(), 2u);
    EXPECT_EQ(Bytes(now[0]), std::vector<uint8_t>(100, 20));
    EXPECT_EQ(Bytes(now[1]), std::vector<uint8_t>(100, fill - 1));
}

TEST(Backups, TheMenuShowsWhenEachWasMadeInLocalTime) {
    // The older form is named in local time already.
    EXPECT_EQ(BackupTimeText("/b/dune-0123456789abcdef/20261225-094107-123-00.pmk"),
              "2026-12-25 09:41:07");
    // The form of now is named in UTC.
    using namespace std::chrono;
    const sys_seconds at = sys_days{2026y / December / 25} + 9h + 41min + 7s;
    const std::tm local = LocalTime(system_clock::to_time_t(at));
    char expected[40];
    std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &local);
    EXPECT_EQ(BackupTimeText("/b/dune-0123456789abcdef/20261225-094107-123Z-000042.pmp"), expected);
    for (const char* name : {"20261225-094107-123Z-000042.pmk", "20261225-094107-123-00.pmp"})
        EXPECT_TRUE(IsBackupName(name)) << name;
    for (const char* name : {"notes.txt", "jungle-good-version.pmk", "20261225-094107-123Z-.pmk",
                             ".20261225-094107-123Z-000042.pmk.saving-0123abcd-0123456789abcdef",
                             "20261225-094107-123Z-000042.txt", "map-path.txt"})
        EXPECT_FALSE(IsBackupName(name)) << name;
}

// What the user put into a backup folder is no backup: never listed, never removed. A folder
// replaced by a link to another is refused, and nothing there is touched.
TEST(Backups, OnlyBackupsAreRotatedAndNeverThroughALink) {
    const fs::path root = TempDir("backuprotate");
    const fs::path dir = root / "backups", map = root / "jungle.pmk";
    fs::create_directories(root);
    Put(map, 0);
    Save(dir, map, 1);
    const fs::path folder = BackupFolderOf(dir, PathToUtf8(map));
    Put(folder / "notes.txt", 50);
    Put(folder / "jungle-good-version.pmk", 51);
    Put(folder / "99999999-999999-999Z-999999.pmk.txt", 52);
    for (uint8_t save = 2; save <= 9; ++save) Save(dir, map, save);
    const auto kept = ListBackups(dir, PathToUtf8(map));
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(Bytes(kept[0]), std::vector<uint8_t>(100, 8));
    for (const char* name : {"notes.txt", "jungle-good-version.pmk",
                             "99999999-999999-999Z-999999.pmk.txt", BackupNoteName})
        EXPECT_TRUE(fs::exists(folder / name)) << name;

    // The folder replaced by a link to another folder: refused, said, and nothing there goes.
    const fs::path other = root / "precious";
    fs::create_directories(other);
    for (const char* name : {"20200101-000000-000Z-000001.pmk", "20200101-000000-000-00.pmk"})
        Put(other / name, 77);
    fs::remove_all(folder);
    std::error_code ec;
    fs::create_directory_symlink(other, folder, ec);
    // A Windows user makes none without the developer mode.
    if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    PendingBackup backup;
    std::string error;
    EXPECT_FALSE(backup.Prepare(dir, PathToUtf8(map), 1, error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    Put(map, 10);
    backup.Commit();
    EXPECT_TRUE(ListBackups(dir, PathToUtf8(map)).empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 2);
}

// A kill while a backup was written leaves a temporary under a name no later backup has: the
// next backup of the map clears it.
TEST(Backups, TheTemporaryOfAKilledBackupGoesAtTheNext) {
    const fs::path root = TempDir("backupleftover");
    const fs::path dir = root / "backups", map = root / "full.pmk";
    fs::create_directories(root);
    Put(map, 0);
    Save(dir, map, 1);
    const fs::path folder = BackupFolderOf(dir, PathToUtf8(map));
    const fs::path leftover =
        folder / SaveTemporaryName("20260101-000000-000Z-000002.pmk", 0x1234567890abcdefull);
    Put(leftover, 3, 3400000);
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    Save(dir, map, 2);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(ListBackups(dir, PathToUtf8(map)).size(), 2u);
}

// A backup opened from the menu, the recent files, the command line, a drop or the open dialog
// is its map, unsaved: the recent files and Save name the map, and a save into the backups
// folder is refused with the reason, asking again where.
TEST(Backups, ABackupOpensAsItsMapAndNothingIsSavedAmongTheBackups) {
    EditorFixture f("backupopen");
    f.StartUp();
    Editor& e = *f.E;
    e.Config.CompileOnSave = false;
    e.Config.ConfirmationOfFile = false;
    const std::string map = PathToUtf8(f.MapsDir() / "rich.pmk");
    ASSERT_TRUE(WriteMapFile(*RichDocument(), map, nullptr, {1}).Ok);
    ASSERT_TRUE(LoadFile(e, map));
    {
        DocumentChange change(e, "Rename map", Snapshot | Unsave);
        Writable(e).Settings.MapName = "Changed";
    }
    f.Dialogs.Answers = {true};
    ASSERT_TRUE(QuickSave(e));
    const auto kept = ListBackups(e.Paths().BackupsDir, map);
    ASSERT_EQ(kept.size(), 1u);
    const std::string backup = PathToUtf8(kept[0]);

    for (const bool fromMenu : {true, false}) {
        ASSERT_TRUE(fromMenu ? OpenBackup(e, backup, map) : LoadFile(e, backup));
        EXPECT_EQ(e.Doc().Settings.MapName, RichDocument()->Settings.MapName);
        EXPECT_FALSE(e.Doc().Saved);
        EXPECT_EQ(e.MapFile, map);
        EXPECT_EQ(e.Controls.MapNameText.Caption, "Name: rich");
        EXPECT_EQ(e.Recent.Path(1), map);
        for (const std::string& p : e.Recent.Paths)
            EXPECT_EQ(p.find(PathToUtf8(e.Paths().BackupsDir)), std::string::npos) << p;
    }
    // Saving it writes the map's own file, keeping the changed one as the newer backup.
    f.Dialogs.Answers = {true};
    ASSERT_TRUE(QuickSave(e));
    Document back;
    ASSERT_TRUE(ReadMapFile(back, map).Ok);
    EXPECT_EQ(back.Settings.MapName, RichDocument()->Settings.MapName);
    EXPECT_EQ(ListBackups(e.Paths().BackupsDir, map).size(), 2u);

    // The save dialog pointed into the backups folder: refused, said why, and asked again
    // from the Maps folder; there the save goes.
    const std::string elsewhere = PathToUtf8(f.MapsDir() / "elsewhere.pmk");
    f.Dialogs.Shown.clear();
    f.Dialogs.Answers = {true, true};
    f.Dialogs.Files = {PathToUtf8(kept[0].parent_path() / "mine.pmk"), elsewhere};
    ASSERT_TRUE(SaveMap(e));
    EXPECT_FALSE(fs::exists(kept[0].parent_path() / "mine.pmk"));
    EXPECT_TRUE(fs::exists(elsewhere));
    bool said = false;
    for (const std::string& t : f.Dialogs.Texts())
        said = said || t.find("where the editor keeps its backups") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_EQ(f.Dialogs.FileRequests.back().FileName, PathToUtf8(f.MapsDir() / "mine.pmk"));

    // An older folder without its note: the backup opens as a map of no file, Save asks.
    fs::remove(kept[0].parent_path() / BackupNoteName);
    ASSERT_TRUE(LoadFile(e, backup));
    EXPECT_TRUE(e.MapFile.empty());
    EXPECT_EQ(e.UntitledName, "rich (backup)");
    EXPECT_EQ(e.Controls.SaveDialogFileName, map);
}

}  // namespace
}  // namespace terramold::test

namespace terramold::test {
namespace {

// Two editors on one file: the second to save is asked before it writes over the first's work,
// and may reload it instead; what it writes over goes into the backups. Coming back to the
// window asks once per change; a file only touched, holding the same map, is no change.
TEST(MapFileOnDisk, ASaveOverAnotherEditorsSaveAsksFirst) {
    EditorFixture a("editor-a"), b("editor-b");
    a.StartUp();
    b.StartUp();
    for (Editor* e : {a.E.get(), b.E.get()}) {
        e->Config.CompileOnSave = false;
        e->Config.ConfirmationOfFile = false;
    }
    const std::string map = PathToUtf8(a.MapsDir() / "shared.pmk");
    ASSERT_TRUE(WriteMapFile(*RichDocument(), map, nullptr, {1}).Ok);
    ASSERT_TRUE(LoadFile(*a.E, map));
    ASSERT_TRUE(LoadFile(*b.E, map));
    auto rename = [](Editor& e, const std::string& name) {
        DocumentChange change(e, "Rename map", Snapshot | Unsave);
        Writable(e).Settings.MapName = name;
    };
    auto nameOnDisk = [&] {
        Document d;
        EXPECT_TRUE(ReadMapFile(d, map).Ok);
        return d.Settings.MapName;
    };
    rename(*a.E, "A's work");
    a.Dialogs.Answers = {true};
    ASSERT_TRUE(QuickSave(*a.E));
    rename(*b.E, "B's work");

    // Cancel: nothing written.
    b.Dialogs.Answers = {true};
    b.Dialogs.ChoiceAnswers = {2};
    EXPECT_FALSE(QuickSave(*b.E));
    EXPECT_EQ(nameOnDisk(), "A's work");
    ASSERT_FALSE(b.Dialogs.Texts().empty());
    EXPECT_NE(b.Dialogs.Texts().back().find(map + " was changed on disk"), std::string::npos);
    EXPECT_EQ(b.Dialogs.Choices.back(),
              (std::vector<std::string>{SaveOverText, ReloadText, CancelText}));
    EXPECT_EQ(b.Dialogs.ChoiceDefaults.back(), 2);

    // Coming back to the window asks once, Keep This Map; not again for the same change.
    b.Dialogs.Shown.clear();
    b.Dialogs.ChoiceAnswers = {1};
    CheckMapFileOnDisk(*b.E);
    CheckMapFileOnDisk(*b.E);
    EXPECT_EQ(b.Dialogs.Texts().size(), 1u);
    EXPECT_EQ(b.E->Doc().Settings.MapName, "B's work");

    // Save over it: B's map is the file, and A's is among B's backups.
    b.Dialogs.Answers = {true};
    b.Dialogs.ChoiceAnswers = {0};
    ASSERT_TRUE(QuickSave(*b.E));
    EXPECT_EQ(nameOnDisk(), "B's work");
    const auto kept = ListBackups(b.E->Paths().BackupsDir, map);
    ASSERT_FALSE(kept.empty());
    Document old;
    ASSERT_TRUE(ReadMapFile(old, PathToUtf8(kept[0])).Ok);
    EXPECT_EQ(old.Settings.MapName, "A's work");

    // A's next save asks in its turn; Reload shows B's map, saved.
    rename(*a.E, "A again");
    a.Dialogs.Answers = {true};
    a.Dialogs.ChoiceAnswers = {1};
    EXPECT_FALSE(QuickSave(*a.E));
    EXPECT_EQ(a.E->Doc().Settings.MapName, "B's work");
    EXPECT_TRUE(a.E->Doc().Saved);
    EXPECT_EQ(nameOnDisk(), "B's work");

    // The file only touched, or written again with the same map: no question.
    fs::last_write_time(PathFromUtf8(map), fs::file_time_type::clock::now());
    Document same;
    ASSERT_TRUE(ReadMapFile(same, map).Ok);
    ASSERT_TRUE(WriteMapFile(same, map, nullptr, {99}).Ok);
    a.Dialogs.Shown.clear();
    CheckMapFileOnDisk(*a.E);
    rename(*a.E, "A once more");
    a.Dialogs.Answers = {true};
    ASSERT_TRUE(QuickSave(*a.E));
    EXPECT_EQ(a.Dialogs.Choices.size(), 1u) << "asked again";
    EXPECT_EQ(nameOnDisk(), "A once more");
}

}  // namespace
}  // namespace terramold::test
