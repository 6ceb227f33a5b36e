// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <fstream>

#include "document/mapfile.h"
#include "document/safefile.h"
#include "document/scenerylist.h"
#include "editing/documentchange.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/tabs/scenery/placing.h"
#include "editing/tabs/scenery/scenerypanel.h"
#include "support/documentflags.h"
#include "support/fakeview.h"

using namespace terramold;
using namespace terramold::test;

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& p) {
    std::ofstream(p) << "x";
}

struct SceneryTab : ::testing::Test {
    EditorFixture f{"scenery"};
    Editor& e = *f.E;
    Document& d = Writable(e);

    void SetUp() override { f.StartUp(); }
    fs::path SceneryDir() const { return f.Root / "Scenery-gfx"; }
    // Files in the scenery folder, listed into the tab.
    void Files(std::initializer_list<const char*> names) {
        for (const char* n : names) Touch(SceneryDir() / PathFromUtf8(n));
        RefreshSceneryFiles(e);
    }
    void SelectFile(const std::string& name) {
        const auto& files = e.Controls.SceneryFiles;
        const auto at = std::find(files.begin(), files.end(), name);
        ASSERT_NE(at, files.end()) << name;
        SelectSceneryFile(e, static_cast<int>(at - files.begin()));
    }
    void Place(int slot, int style) {
        d.Props[slot].Active = 1;
        d.Props[slot].Style = static_cast<uint16_t>(style);
    }
};

TEST_F(SceneryTab, ListsTheFolderImagesWhateverTheirLetterCase) {
    Files({"rock.bmp", "Bush.PNG", "tree.Jpg", "notes.txt", "photo.jpeg", "a.gif"});
    fs::create_directories(SceneryDir() / "dir.bmp");
    RefreshSceneryFiles(e);
    EXPECT_EQ(e.Controls.SceneryFiles,
              (std::vector<std::string>{"Bush.PNG", "rock.bmp", "tree.Jpg"}));
    EXPECT_TRUE(ListSceneryFiles(f.Root / "no such folder").empty());
}

TEST_F(SceneryTab, ChoosingAFileShowsThePlaceholderInTheList) {
    Files({"rock.bmp"});
    e.Controls.SceneryEntry = 3;
    SelectFile("rock.bmp");
    EXPECT_EQ(e.Controls.SceneryEntry, 0);
    ASSERT_TRUE(SelectedSceneryFile(e));
    EXPECT_EQ(*SelectedSceneryFile(e), "rock.bmp");
}

TEST_F(SceneryTab, AddToListRefusesADuplicateAndCreateReusesIt) {
    Files({"rock.bmp"});
    SelectFile("rock.bmp");
    AddSceneryFileToList(e);
    ASSERT_EQ(d.SceneryCount(), 1);
    EXPECT_EQ(d.Scenery.Names[1], "rock.bmp");
    EXPECT_EQ(e.Controls.SceneryEntry, 1);
    EXPECT_EQ(d.Scenery.Widths[1], 40);  // the image's size, as the view loaded it
    EXPECT_FALSE(d.Saved);               // the list is stored in the map
    EXPECT_TRUE(f.Dialogs.Shown.empty());

    AddSceneryFileToList(e);
    EXPECT_EQ(d.SceneryCount(), 1);
    ASSERT_EQ(f.Dialogs.Texts(), std::vector<std::string>{"Scenery file already in list"});
    EXPECT_EQ(f.Dialogs.Shown[0].Caption, ApplicationTitle);

    SelectFile("rock.bmp");  // the list shows its placeholder again
    ArmScenery(e);
    EXPECT_EQ(d.SceneryCount(), 1);
    EXPECT_EQ(e.Edit.SceneryStyle, 1);
    EXPECT_EQ(e.Controls.SceneryEntry, 1);
    EXPECT_TRUE(e.Edit.Armed(OneShot::PlacingScenery));
    EXPECT_EQ(e.Edit.SceneryClicks, 0);
    EXPECT_FALSE(e.Controls.DeleteEnabled);
    EXPECT_EQ(e.Controls.ModeText, "- Making Scenery");
}

TEST_F(SceneryTab, CreateAddsANewFileOrTakesTheChosenEntry) {
    Files({"rock.bmp", "tree.bmp"});
    SelectFile("rock.bmp");
    ArmScenery(e);
    EXPECT_EQ(d.SceneryCount(), 1);
    EXPECT_EQ(e.Edit.SceneryStyle, 1);

    SelectFile("tree.bmp");
    ArmScenery(e);
    EXPECT_EQ(d.SceneryCount(), 2);
    EXPECT_EQ(e.Edit.SceneryStyle, 2);
    EXPECT_EQ(e.Controls.SceneryEntry, 2);

    // The entry chosen in the list wins over the selected file.
    e.Controls.SceneryEntry = 1;
    ArmScenery(e);
    EXPECT_EQ(e.Edit.SceneryStyle, 1);
    EXPECT_EQ(d.SceneryCount(), 2);

    // Neither an entry nor a file: nothing is armed.
    e.Edit.Disarm(OneShot::PlacingScenery);
    e.Controls.SceneryEntry = 0;
    SelectSceneryFile(e, -1);
    ArmScenery(e);
    EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingScenery));
}

TEST_F(SceneryTab, CreateRefusesAt500PlacedSceneries) {
    Files({"rock.bmp"});
    SelectFile("rock.bmp");
    d.PlacedPropCount = 500;
    ArmScenery(e);
    EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingScenery));
    EXPECT_EQ(d.SceneryCount(), 0);
    ASSERT_EQ(f.Dialogs.Texts(), std::vector<std::string>{TooManySceneries});
    EXPECT_EQ(f.Dialogs.Shown[0].Icon, MessageIcon::Warning);
    d.PlacedPropCount = 499;
    ArmScenery(e);
    EXPECT_TRUE(e.Edit.Armed(OneShot::PlacingScenery));
}

TEST_F(SceneryTab, ChoosingAnEntryArmsItAndPreviewsItsFile) {
    Files({"rock.bmp"});
    AddSceneryEntry(e, "gone.bmp");  // not in the folder listing
    AddSceneryEntry(e, "rock.bmp");

    SelectSceneryEntry(e, 2);
    EXPECT_EQ(*SelectedSceneryFile(e), "rock.bmp");
    EXPECT_EQ(e.Controls.SceneryEntry, 2);  // found again by the file's name
    EXPECT_EQ(e.Edit.SceneryStyle, 2);
    EXPECT_TRUE(e.Edit.Armed(OneShot::PlacingScenery));

    e.Edit.Disarm(OneShot::PlacingScenery);
    SelectSceneryFile(e, -1);
    SelectSceneryEntry(e, 1);
    EXPECT_TRUE(e.Edit.Armed(OneShot::PlacingScenery));
    EXPECT_EQ(e.Edit.SceneryStyle, 1);
    EXPECT_EQ(d.SceneryCount(), 2);
}

TEST_F(SceneryTab, ThePreviewOpensOnlyASelectedFileOfTheFolder) {
    Files({"rock.bmp"});
    EXPECT_FALSE(SceneryImageToOpen(e));
    SelectFile("rock.bmp");
    ASSERT_TRUE(SceneryImageToOpen(e));
    EXPECT_EQ(*SceneryImageToOpen(e), SceneryDir() / "rock.bmp");
    fs::remove(SceneryDir() / "rock.bmp");
    EXPECT_FALSE(SceneryImageToOpen(e));
}

TEST_F(SceneryTab, TheListRefusesA1001stEntryAndNamesAMapCannotStore) {
    for (int k = 1; k <= MaxSceneries; ++k) ASSERT_TRUE(AddSceneryEntry(e, "s.bmp"));
    Files({"one more.bmp", "\xC5\xBB\xC3\xB3\xC5\x82w.png" /* a Polish name, not Windows-1252 */});
    SelectFile("one more.bmp");
    ArmScenery(e);
    EXPECT_EQ(d.SceneryCount(), MaxSceneries);
    EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingScenery));
    ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
    EXPECT_NE(f.Dialogs.Texts()[0].find("The scenery list is full"), std::string::npos);
    EXPECT_NE(f.Dialogs.Texts()[0].find("one more.bmp was not added"), std::string::npos);

    d.Scenery.Clear();
    SelectFile("\xC5\xBB\xC3\xB3\xC5\x82w.png");
    AddSceneryFileToList(e);
    EXPECT_EQ(d.SceneryCount(), 0);
    ASSERT_EQ(f.Dialogs.Texts().size(), 2u);
    EXPECT_NE(f.Dialogs.Texts()[1].find("cannot go into the scenery list"), std::string::npos);
}

TEST_F(SceneryTab, CleanRemovesUnusedEntriesAndRenumbersTheProps) {
    for (const char* n : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}) AddSceneryEntry(e, n);
    for (int s = 1; s <= 4; ++s) {
        d.Scenery.Widths[static_cast<size_t>(s)] = 10 * s;
        d.Scenery.Heights[static_cast<size_t>(s)] = s;
    }
    Place(1, 4);
    Place(2, 2);
    Place(5, 4);
    d.Recount();
    SetFlag(d.MapCompiled, false);
    f.View.Images.clear();
    f.View.FailImages = true;  // the images are gone from the folder: the sizes must follow
    f.Dialogs.Answers = {true};

    CleanSceneryList(e);

    ASSERT_EQ(f.Dialogs.Texts(),
              (std::vector<std::string>{"These items aren't used. Delete it?\r\ra.bmp c.bmp\r\n",
                                        CleanComplete}));
    EXPECT_EQ(d.Scenery.Names, (std::vector<std::string>{"", "b.bmp", "d.bmp"}));
    EXPECT_EQ(d.Props[1].Style, 2);
    EXPECT_EQ(d.Props[2].Style, 1);
    EXPECT_EQ(d.Props[3].Style, 2);  // read back packed, from slot 5
    EXPECT_EQ(d.Scenery.Widths[1], 20);
    EXPECT_EQ(d.Scenery.Widths[2], 40);
    EXPECT_EQ(d.Scenery.Heights[2], 4);
    // Rebuilt through the snapshot: the images of the new list were loaded again.
    EXPECT_EQ(f.View.Images, (std::vector<std::string>{"b.bmp", "d.bmp"}));
    EXPECT_EQ(e.Controls.Caption, "Please wait...");
    EXPECT_FALSE(d.MapCompiled);
    EXPECT_FALSE(d.Saved);
    EXPECT_EQ(d.PlacedPropCount, 3);

    // One step, whose rebuilding is none of its own: Undo brings the whole list back, Redo
    // the cleaned one.
    const std::vector<std::string> cleaned = d.Scenery.Names;
    Undo(e);
    EXPECT_EQ(d.Scenery.Names, (std::vector<std::string>{"", "a.bmp", "b.bmp", "c.bmp", "d.bmp"}));
    Redo(e);
    EXPECT_EQ(d.Scenery.Names, cleaned);
}

// Unused entries before, between and after the used ones; a used entry that has no unused one
// below it stays in its own slot. Each kept entry keeps its name, date and size (the images are
// gone, so the sizes must travel with the entries) and each prop its image, after Clean, after
// Undo and Redo, and after the map is saved and opened again.
TEST(SceneryClean, KeepsEveryUsedEntryWhereverTheUnusedOnesAre) {
    int run = 0;
    for (const std::string pattern : {"-uu", "u-u", "uu-", "uu-u", "-u-u-", "u--uu-u"}) {
        SCOPED_TRACE(pattern);
        EditorFixture f("clean" + std::to_string(++run));
        f.StartUp();
        Editor& e = *f.E;
        Document& d = Writable(e);
        struct Entry {
            std::string Name;
            int32_t Date, Width, Height;
        };
        std::vector<Entry> kept;
        int slot = 1;
        for (size_t k = 1; k <= pattern.size(); ++k) {
            const Entry entry{"s" + std::to_string(k) + ".bmp", int32_t(0x5A000000 + k),
                              int32_t(10 * k), int32_t(k)};
            ASSERT_TRUE(AddSceneryEntry(e, entry.Name));
            d.Scenery.FileDates[k] = entry.Date;
            d.Scenery.Widths[k] = entry.Width;
            d.Scenery.Heights[k] = entry.Height;
            if (pattern[k - 1] != 'u') continue;
            kept.push_back(entry);
            // Two props of each used entry, with empty slots between: x tells which entry.
            for (int copy = 0; copy < 2; ++copy, slot += 2) {
                d.Props[slot].Active = 1;
                d.Props[slot].Style = static_cast<uint16_t>(k);
                d.Props[slot].X = static_cast<float>(100 * kept.size());
            }
        }
        d.Recount();
        f.View.FailImages = true;

        auto expectKept = [&](const char* when) {
            SCOPED_TRACE(when);
            ASSERT_EQ(d.SceneryCount(), static_cast<int>(kept.size()));
            for (size_t k = 1; k <= kept.size(); ++k) {
                EXPECT_EQ(d.Scenery.Names[k], kept[k - 1].Name);
                EXPECT_EQ(d.Scenery.FileDates[k], kept[k - 1].Date);
                EXPECT_EQ(d.Scenery.Widths[k], kept[k - 1].Width);
                EXPECT_EQ(d.Scenery.Heights[k], kept[k - 1].Height);
            }
            int props = 0;
            for (int p = 1; p <= MaxProps; ++p) {
                if (!d.Props[p].Active) continue;
                ++props;
                EXPECT_EQ(d.Props[p].Style, d.Props[p].X / 100) << "prop " << p;
            }
            EXPECT_EQ(props, static_cast<int>(2 * kept.size()));
        };

        f.Dialogs.Answers = {true};
        CleanSceneryList(e);
        ASSERT_EQ(f.Dialogs.Texts().back(), CleanComplete);
        expectKept("after Clean");

        // Undo takes the whole Clean back; Redo makes it again.
        Undo(e);
        EXPECT_EQ(d.SceneryCount(), static_cast<int>(pattern.size()));
        Redo(e);
        expectKept("after Undo and Redo");

        const std::string path = PathToUtf8(f.MapsDir() / "cleaned.pmk");
        f.Dialogs.Answers = {true};  // saved although not compiled
        f.Dialogs.Files = {path};
        ASSERT_TRUE(SaveMap(e));
        NewMap(e);
        ASSERT_EQ(d.SceneryCount(), 0);
        ASSERT_TRUE(LoadFile(e, path));
        expectKept("after saving and opening again");
    }
}

TEST_F(SceneryTab, CleanWithoutASnapshotFileStillCleansAndSaysSoOnce) {
    for (const char* n : {"a.bmp", "b.bmp"}) AddSceneryEntry(e, n);
    Place(1, 2);
    e.FlushFiles();  // the placing's snapshot first: the writer must not be filling the folder
    fs::remove_all(e.Paths().TempDir);
    { std::ofstream(e.Paths().TempDir) << "x"; }  // a file where the folder should be
    f.View.Images.clear();
    f.Dialogs.Answers = {true};
    CleanSceneryList(e);
    EXPECT_EQ(d.Scenery.Names, (std::vector<std::string>{"", "b.bmp"}));
    EXPECT_EQ(d.Props[1].Style, 1);
    EXPECT_EQ(f.View.Images, std::vector<std::string>{"b.bmp"});
    EXPECT_EQ(e.Controls.SceneryEntry, 1);
    const auto texts = f.Dialogs.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], CleanComplete);
    // The step is held in memory; the file that could not be written is said in a notice,
    // once.
    EXPECT_TRUE(e.History().CanUndo());
    e.FlushFiles();
    e.ReportFileFailures();
    EXPECT_NE(e.Controls.NoticeText(NoticeKind::UndoFile).find("Could not write"),
              std::string::npos);
    e.Controls.Notices.clear();
    ASSERT_TRUE(e.WriteUndoSnapshot());
    e.FlushFiles();
    e.ReportFileFailures();
    EXPECT_TRUE(e.Controls.Notices.empty());
}

TEST_F(SceneryTab, CleanAsksWithFiveNamesALineAndNoChangesNothing) {
    for (const char* n : {"a", "b", "c", "d", "used", "e", "f", "g"}) AddSceneryEntry(e, n);
    Place(1, 5);
    const size_t steps = e.History().UndoCount();
    f.Dialogs.Answers = {false};
    CleanSceneryList(e);
    ASSERT_EQ(
        f.Dialogs.Texts(),
        std::vector<std::string>{"These items aren't used. Delete it?\r\ra b c d e\r\nf g\r\n"});
    EXPECT_EQ(d.SceneryCount(), 8);
    EXPECT_EQ(d.Props[1].Style, 5);
    EXPECT_EQ(e.History().UndoCount(), steps);
    EXPECT_EQ(CleanQuestion({"1", "2", "3", "4", "5"}),
              "These items aren't used. Delete it?\r\r1 2 3 4 5\r\n");
}

TEST_F(SceneryTab, CleanWithEveryEntryUsedSaysSoAndChangesNothing) {
    AddSceneryEntry(e, "a.bmp");
    AddSceneryEntry(e, "b.bmp");
    Place(3, 2);
    Place(4, 1);
    const size_t steps = e.History().UndoCount();
    CleanSceneryList(e);
    EXPECT_EQ(f.Dialogs.Texts(), std::vector<std::string>{NothingToClean});
    EXPECT_EQ(d.SceneryCount(), 2);
    EXPECT_EQ(e.History().UndoCount(), steps);
}

TEST_F(SceneryTab, CleanTakesAwayAnArmedSceneryWhoseEntryWent) {
    AddSceneryEntry(e, "a.bmp");
    AddSceneryEntry(e, "b.bmp");
    AddSceneryEntry(e, "c.bmp");
    Place(1, 3);
    e.Controls.SceneryEntry = 3;
    ArmScenery(e);
    f.Dialogs.Answers = {true};
    CleanSceneryList(e);
    EXPECT_TRUE(e.Edit.Armed(OneShot::PlacingScenery));
    EXPECT_EQ(e.Edit.SceneryStyle, 1);  // c, renumbered

    e.Controls.SceneryEntry = 0;
    AddSceneryEntry(e, "unused.bmp");
    e.Controls.SceneryEntry = 2;
    ArmScenery(e);
    f.Dialogs.Answers = {true};
    CleanSceneryList(e);
    EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingScenery));
    EXPECT_TRUE(e.Controls.DeleteEnabled);
}

TEST_F(SceneryTab, AnImageThatFailsToLoadKeepsItsSlotsSizeAlsoWhenAMapIsRead) {
    AddSceneryEntry(e, "rock.bmp");
    ASSERT_EQ(d.Scenery.Widths[1], 40);
    const std::string path = PathToUtf8(f.MapsDir() / "m.pmk");
    ASSERT_TRUE(WriteMapFile(d, path, nullptr).Ok);

    f.View.FailImages = true;
    ASSERT_TRUE(LoadFile(e, path));
    ASSERT_EQ(d.SceneryCount(), 1);
    EXPECT_EQ(e.Controls.SceneryEntry, 1);  // the last entry read stays selected
    EXPECT_EQ(d.Scenery.Widths[1], 40);
    EXPECT_EQ(d.Scenery.Heights[1], 30);
    DocumentChange place(e, "Place scenery", 0);
    const int slot = CreateProp(e, place, 0, 0, 1);
    EXPECT_EQ(d.Props[slot].Width, 40);
}

TEST_F(SceneryTab, TheTransparencyBarShowsItsPosition) {
    SetSceneryAlpha(e, 17);
    EXPECT_EQ(e.Controls.SceneryAlpha, 17);
    EXPECT_EQ(e.Controls.SceneryAlphaText, "17");
}

}  // namespace
