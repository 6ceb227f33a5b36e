// SPDX-License-Identifier: GPL-3.0-or-later
// The recent-file list: its order rule, its stored form and a click on an entry.
#include <gtest/gtest.h>

#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/documentchange.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/options/settingsfile.h"
#include "editing/settings/inifile.h"
#include "editing/settings/recentfiles.h"
#include "support/documentflags.h"
#include "support/fakeview.h"
#include "testmaps.h"

using namespace terramold;
using namespace terramold::test;
namespace fs = std::filesystem;

namespace {

using Slots = std::array<std::string, RecentFileSlots>;

RecentFiles Opened(std::initializer_list<const char*> paths) {
    RecentFiles r;
    for (const char* p : paths) r.PutOnTop(p);
    return r;
}

void WriteText(const fs::path& p, const std::string& s) {
    WriteBytes(p, std::vector<uint8_t>(s.begin(), s.end()));
}

}  // namespace

TEST(RecentFilesTest, TheOrderRule) {
    EXPECT_EQ(Opened({"A", "B", "C", "D", "E", "F"}).Paths, (Slots{"F", "E", "D", "C", "B"}));
    EXPECT_EQ(Opened({"A", "B", "C", "A"}).Paths, (Slots{"A", "C", "B", "", ""}));
    EXPECT_EQ(Opened({"A", "B", "C", "C"}).Paths, (Slots{"C", "B", "A", "", ""}));
    // Equal means equal character for character.
    EXPECT_EQ(Opened({"C:\\Maps\\a.pmk", "c:\\maps\\a.pmk"}).Paths,
              (Slots{"c:\\maps\\a.pmk", "C:\\Maps\\a.pmk", "", "", ""}));
    // With several equal slots the last one counts.
    RecentFiles twice;
    twice.Paths = {"X", "A", "Y", "A", "Z"};
    twice.PutOnTop("A");
    EXPECT_EQ(twice.Paths, (Slots{"A", "X", "A", "Y", "Z"}));
    // An empty slot above leaves the one below as it was, so a gap can double an entry.
    RecentFiles gap;
    gap.Paths = {"", "", "P", "", ""};
    gap.PutOnTop("N");
    EXPECT_EQ(gap.Paths, (Slots{"N", "", "P", "P", ""}));
}

TEST(RecentFilesTest, CaptionsCarryTheSlotAsAccessKey) {
    const RecentFiles r = Opened({"/maps/b.pmk", "/maps/a.pmk"});
    EXPECT_EQ(r.Caption(1), "&1 /maps/a.pmk");
    EXPECT_EQ(r.Caption(2), "&2 /maps/b.pmk");
    EXPECT_EQ(r.Caption(3), "");
}

TEST(RecentFilesTest, StoredFormKeepsGapsAndOlderKeys) {
    EditorFixture f("stored");
    Editor& e = *f.E;
    WriteText(e.Paths().SettingsFile,
              "[Option]\nLeftSide=1\n[RecentFile]\nFile3=/maps/only three.pmk\nFile5=\n");
    LoadRecentFiles(e);
    EXPECT_EQ(e.Recent.Paths, (Slots{"", "", "/maps/only three.pmk", "", ""}));
    EXPECT_EQ(e.Recent.Caption(3), "&3 /maps/only three.pmk");

    e.Recent.Paths = {"/maps/new.pmk", "", "", "", ""};
    ASSERT_TRUE(SaveRecentFiles(e));
    const IniFile ini = IniFile::Load(e.Paths().SettingsFile);
    EXPECT_EQ(ini.ReadString("RecentFile", "File1", ""), "/maps/new.pmk");
    EXPECT_EQ(ini.ReadString("RecentFile", "File3", ""), "/maps/only three.pmk");
    EXPECT_TRUE(ini.ReadBool("Option", "LeftSide", false));
}

TEST(RecentFilesTest, ANameThatWouldBreakTheFileIsNotStored) {
    EditorFixture f("linebreak");
    Editor& e = *f.E;
    e.Recent.Paths = {"/maps/a.pmk", "/maps/x\n[Option]\nLeftSide=1.pmk", "", "", ""};
    EXPECT_FALSE(SaveRecentFiles(e));
    const IniFile ini = IniFile::Load(e.Paths().SettingsFile);
    EXPECT_EQ(ini.ReadString("RecentFile", "File1", ""), "/maps/a.pmk");
    EXPECT_FALSE(ini.Value("RecentFile", "File2").has_value());
    EXPECT_FALSE(ini.Value("Option", "LeftSide").has_value());
    ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
    EXPECT_NE(f.Dialogs.Texts()[0].find("line break"), std::string::npos);
}

TEST(RecentFilesTest, ClickingAnEntryOpensItAndAVanishedOneIsIgnored) {
    EditorFixture f("click");
    f.StartUp();
    Editor& e = *f.E;
    auto doc = RichDocument();
    const std::string a = PathToUtf8(f.MapsDir() / "a.pmk");
    const std::string b = PathToUtf8(f.MapsDir() / "b.pmk");
    ASSERT_TRUE(WriteMapFile(*doc, a, nullptr).Ok);
    ASSERT_TRUE(LoadFile(e, a));
    e.Recent.PutOnTop(b);  // b is listed but has no file
    e.Controls.OpenDialogFileName = "kept";
    const Slots before = e.Recent.Paths;
    const int32_t polys = e.Doc().Map.PolyCount;
    {
        DocumentChange emptied(e, "Empty map", 0);
        CleanMap(e, emptied);
    }

    OpenRecentFile(e, 1);
    EXPECT_EQ(e.Recent.Paths, before);
    EXPECT_EQ(e.Controls.OpenDialogFileName, "kept");
    EXPECT_EQ(e.Doc().Map.PolyCount, 0);
    EXPECT_TRUE(f.Dialogs.Shown.empty());

    OpenRecentFile(e, 2);
    EXPECT_EQ(e.Recent.Paths, (Slots{a, b, "", "", ""}));
    EXPECT_EQ(e.Controls.OpenDialogFileName, a);
    EXPECT_EQ(e.Doc().Map.PolyCount, polys);
    EXPECT_GT(polys, 0);
    OpenRecentFile(e, 4);  // an empty slot
    EXPECT_EQ(e.Recent.Paths, (Slots{a, b, "", "", ""}));

    // Over an unsaved map the user is asked first; No keeps it.
    {
        DocumentChange emptied(e, "Empty map", 0);
        CleanMap(e, emptied);
    }
    SetFlag(Writable(e).Saved, false);
    f.Dialogs.Answers = {false};
    OpenRecentFile(e, 1);
    EXPECT_EQ(f.Dialogs.Texts(), std::vector<std::string>{OpenUnsavedQuestion});
    EXPECT_EQ(e.Doc().Map.PolyCount, 0);
}

TEST(RecentFilesTest, SavingUnderANewNamePutsItOnTop) {
    EditorFixture f("save");
    f.StartUp();
    Editor& e = *f.E;
    e.Recent.Paths = {"/maps/old.pmk", "", "", "", ""};
    const std::string target = PathToUtf8(f.MapsDir() / "renamed.pmk");
    f.Dialogs.Answers = {true};  // save although not compiled
    f.Dialogs.Files = {target};
    ASSERT_TRUE(SaveMap(e));
    EXPECT_EQ(e.Recent.Paths, (Slots{target, "/maps/old.pmk", "", "", ""}));
}
