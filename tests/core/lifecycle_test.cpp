// SPDX-License-Identifier: GPL-3.0-or-later
// Opening, saving, New, Undo and closing, on an editor over a recording view and scripted
// dialogs.
#include "editing/lifecycle/lifecycle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <type_traits>

#include "core/testmaps.h"
#include "document/mapfile.h"
#include "document/polymapfile.h"
#include "document/safefile.h"
#include "editing/documentchange.h"
#include "editing/lifecycle/startup.h"
#include "editing/tabs/map/compilecommand.h"
#include "editing/tabs/map/mappanel.h"
#include "editing/tabs/polygons/polygons.h"
#include "editing/tabs/polygons/polygontools.h"
#include "editing/tabs/waypoints/waypoints.h"
#include "support/documentflags.h"
#include "support/fakeview.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

class Lifecycle : public ::testing::Test {
  protected:
    Lifecycle() : f("lifecycle") {
        f.StartUp();
        f.E->SaveOptions.RandomId = 4242;
        // Save as the text has it; "Compile Map when saving" has tests of its own.
        f.E->Config.CompileOnSave = false;
    }
    Editor& E() { return *f.E; }
    Document& D() { return Writable(*f.E); }
    // A map file written from the rich test document.
    std::string RichFile(const std::string& name) {
        auto doc = RichDocument();
        const std::string path = PathToUtf8(f.MapsDir() / name);
        EXPECT_TRUE(WriteMapFile(*doc, path, nullptr, {1}).Ok);
        return path;
    }
    // An edit through the one path, as a command makes it.
    void AddPolygonEdit() {
        DocumentChange change(E(), "Add polygon", Snapshot | Refresh | Info);
        ASSERT_TRUE(change);
        auto& m = change.Doc().Map;
        const int i = ++m.PolyCount;
        m.Vertices[static_cast<size_t>(i)] = {FillVertex(0xFFFFFFFF, 0, 0, 1, 1, 0, 0),
                                              FillVertex(0xFFFFFFFF, 50, 0, 1, 1, 0, 0),
                                              FillVertex(0xFFFFFFFF, 20, 40, 1, 1, 0, 0)};
    }

    EditorFixture f;
};

TEST_F(Lifecycle, OpeningAMapShowsItsCountsAndMarksItSavedAndCompiled) {
    const std::string path = RichFile("rich.PMK");  // the extension in any case
    ASSERT_TRUE(LoadFile(E(), path));
    EXPECT_TRUE(D().Saved);
    EXPECT_TRUE(D().MapCompiled);
    EXPECT_FALSE(D().LegacyMode);
    EXPECT_EQ(E().Controls.PolygonCountText.Caption, "Polygons: 3/10000");
    EXPECT_EQ(E().Controls.SceneryCountText.Caption, "Sceneries: 2/500(255)");
    // Waypoints in slots 1, 2, 4 and 5: four of them, drawn up to slot 5.
    EXPECT_EQ(E().Controls.WaypointCountText.Caption, "Waypoints: 4/500");
    EXPECT_EQ(D().WayTop, 5);
    EXPECT_EQ(E().Controls.MapNameText.Caption, "Name: rich");
    EXPECT_EQ(E().Controls.SpawnButtonCaption, "Spawn Point 3/255");
    EXPECT_EQ(E().Controls.ColliderButtonCaption, "Colliders 2/128");
    EXPECT_EQ(E().Controls.TextureHint, "rock.bmp");
    EXPECT_EQ(E().Controls.SaveDialogFileName, path);
    EXPECT_EQ(E().Recent.Path(1), path);
    EXPECT_EQ(E().Controls.Caption, "Korvan Terramold - Now Opening ... rich");
    // The reader took the first snapshot.
    EXPECT_TRUE(E().HasSnapshot());
    E().FlushFiles();
    EXPECT_TRUE(fs::exists(E().Paths().UndoFile()));
    EXPECT_TRUE(f.Dialogs.Shown.empty());
}

TEST_F(Lifecycle, AnOldPolymapShowsTheSmallerLimits) {
    auto doc = RichDocument();
    const std::string path = PathToUtf8(f.MapsDir() / "old.pmp");
    ASSERT_TRUE(WritePolymapFile(*doc, path).Ok);
    ASSERT_TRUE(LoadFile(E(), path));
    EXPECT_TRUE(D().LegacyMode);
    EXPECT_EQ(E().Controls.PolygonCountText.Caption, "Polygons: 3/400");
    EXPECT_EQ(E().Controls.SceneryCountText.Caption, "Sceneries: 2/255");
    NewMap(E());
    EXPECT_EQ(E().Controls.PolygonCountText.Caption, "Polygons: 0/10000");
    EXPECT_EQ(E().Controls.SceneryCountText.Caption, "Sceneries: 0/500(255)");
}

// Files that are not read leave the open map, its name and the recent files as they were.
TEST_F(Lifecycle, RefusedFilesChangeNothing) {
    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    const auto recent = E().Recent;
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"notes.txt", {1, 2, 3}, "\".txt\" is not a map file's"},
        {"noextension", {1, 2, 3}, "the name has no extension"},
        {"short.pmk", {11, 0, 0}, "short.pmk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = f.MapsDir() / c.name;
        WriteBytes(p, c.bytes);
        f.Dialogs.Shown.clear();
        EXPECT_FALSE(LoadFile(E(), PathToUtf8(p)));
        ASSERT_EQ(f.Dialogs.Shown.size(), 1u);
        EXPECT_NE(f.Dialogs.Shown[0].Text.find(PathToUtf8(p)), std::string::npos);
        EXPECT_NE(f.Dialogs.Shown[0].Text.find(c.says), std::string::npos)
            << f.Dialogs.Shown[0].Text;
        EXPECT_EQ(D().Map.PolyCount, 3);
        EXPECT_EQ(D().Settings.MapName, "Rich \xE9tude");
        EXPECT_TRUE(D().Saved);
        EXPECT_EQ(E().Controls.MapNameText.Caption, "Name: rich");
        EXPECT_EQ(E().Recent.Paths, recent.Paths);
    }
    // Opened from the command line or the recent files, the message is all the user sees of
    // the name.
    f.Dialogs.Shown.clear();
    const std::string missing = PathToUtf8(f.MapsDir() / "missing.pmk");
    EXPECT_FALSE(LoadFile(E(), missing));
    EXPECT_EQ(f.Dialogs.Texts(), std::vector<std::string>{"File not found.\n" + missing});
    EXPECT_EQ(f.Dialogs.Shown[0].Icon, MessageIcon::Information);
}

TEST_F(Lifecycle, SavingAsksWhatTheTextAsksAndWritesTheFormatOfTheName) {
    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    SetFlag(D().MapCompiled, false);
    D().Settings.MapName = std::string(39, 'n');
    // Cancel at the compile warning, then No at the long name: nothing is asked further.
    f.Dialogs.Answers = {false, true, false};
    EXPECT_FALSE(SaveMap(E()));
    EXPECT_FALSE(SaveMap(E()));
    EXPECT_EQ(f.Dialogs.Texts(),
              (std::vector<std::string>{
                  "You didn't click Compile Map before saving. Are you sure to save?",
                  "You didn't click Compile Map before saving. Are you sure to save?",
                  "This map's long name is too long. Are you sure to save?"}));
    EXPECT_EQ(f.Dialogs.Shown[0].Caption, "Compile Map warning");
    EXPECT_EQ(f.Dialogs.Shown[0].Icon, MessageIcon::Warning);
    EXPECT_TRUE(f.Dialogs.FileRequests.empty());

    // 38 characters are not asked about.
    SetFlag(D().MapCompiled, true);
    D().Settings.MapName = std::string(38, 'n');
    SetFlag(D().Saved, false);
    f.Dialogs.Shown.clear();
    const std::string out = PathToUtf8(f.MapsDir() / "copy.pmk");
    f.Dialogs.Files = {out};
    ASSERT_TRUE(SaveMap(E()));
    EXPECT_TRUE(f.Dialogs.Texts().empty());
    EXPECT_TRUE(D().Saved);
    EXPECT_EQ(E().Recent.Path(1), out);
    const FileDialogRequest& r = f.Dialogs.FileRequests.back();
    EXPECT_EQ(r.Filters, (std::vector<FileFilter>{{"Korvan Map File (*.PMK)", "*.PMK"},
                                                  {"Old Polymap File (*.PMP)", "*.PMP"}}));
    EXPECT_EQ(r.DefaultExtension, "pmk");
    EXPECT_EQ(r.FileName, PathToUtf8(f.MapsDir() / "rich.pmk"));
    // The file is the document's bytes with the fixed id.
    std::vector<uint8_t> expected;
    ASSERT_TRUE(EncodeMapFile(D(), expected, &E(), {4242}).Ok);
    EXPECT_EQ(ReadBytes(out), expected);
}

TEST_F(Lifecycle, AFailedOrRefusedSaveLeavesTheFileAndTheFlagsAlone) {
    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    AddPolygonEdit();
    ASSERT_FALSE(D().Saved);
    const fs::path old = f.MapsDir() / "old.pmk";
    WriteBytes(old, {9, 9, 9});
    fs::permissions(old, fs::perms::owner_read, fs::perm_options::replace);
    struct Case {
        std::string path;
        std::string says;
    };
    const std::vector<Case> cases = {
        {PathToUtf8(f.MapsDir() / "out.txt"), "\".txt\" is not a map file's"},
        {PathToUtf8(old), PathToUtf8(old)},
        {PathToUtf8(f.Root / "no-such-folder" / "x.pmk"), "no-such-folder"},
    };
    const auto recent = E().Recent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        f.Dialogs.Shown.clear();
        f.Dialogs.Files = {c.path};
        f.Dialogs.Answers = {true};  // go on past the compile warning
        EXPECT_FALSE(SaveMap(E()));
        ASSERT_FALSE(f.Dialogs.Shown.empty());
        EXPECT_NE(f.Dialogs.Shown.back().Text.find(c.says), std::string::npos)
            << f.Dialogs.Shown.back().Text;
        EXPECT_FALSE(D().Saved);
        EXPECT_EQ(E().Recent.Paths, recent.Paths);
    }
    EXPECT_FALSE(fs::exists(f.MapsDir() / "out.txt"));
    EXPECT_EQ(ReadBytes(old), (std::vector<uint8_t>{9, 9, 9}));
}

TEST_F(Lifecycle, CompileMapWhenSavingCompilesAStaleMapAndNeverWarns) {
    E().Config.CompileOnSave = true;
    const std::string out = PathToUtf8(f.MapsDir() / "compiled.pmk");
    // The rich file's table lists polygons where they do not reach: as read, the map counts as
    // compiled, and its table is stale all the same.
    struct Case {
        const char* name;
        std::function<void()> edit;
    } cases[] = {
        {"the table as read, only the name changed", [&] { SetMapName(E(), "Renamed"); }},
        {"a polygon drawn", [&] { AddPolygonEdit(); }},
        {"a polygon deleted",
         [&] {
             E().Edit.SelectedPolygon = 1;
             DeleteSelectedPolygons(E());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
        c.edit();
        ASSERT_TRUE(SectorTableNeedsCompile(D()));
        f.Dialogs.Shown.clear();
        f.Dialogs.Files = {out};
        ASSERT_TRUE(SaveMap(E()));
        EXPECT_TRUE(f.Dialogs.Texts().empty());
        EXPECT_TRUE(SectorTableCurrent(D()));
        EXPECT_FALSE(SectorTableNeedsCompile(D()));
        EXPECT_TRUE(D().Saved);
        ASSERT_FALSE(E().History().UndoNames().empty());
        EXPECT_EQ(E().History().UndoNames().front(), "Compile map");
        // The file is the compiled map, and its table is the one a compile builds.
        std::vector<uint8_t> compiled;
        ASSERT_TRUE(EncodeMapFile(D(), compiled, &E(), {4242}).Ok);
        EXPECT_EQ(ReadBytes(out), compiled);
        Document saved;
        ASSERT_TRUE(ReadMapFile(saved, out).Ok);
        EXPECT_FALSE(SectorTableNeedsCompile(saved));
    }
    // Undo takes the compile back with the save's snapshot.
    Undo(E());
    EXPECT_TRUE(SectorTableNeedsCompile(D()));

    // A table that is the one a compile builds is saved as it is, however the map got it.
    const std::vector<uint8_t> before = ReadBytes(out);
    ASSERT_TRUE(LoadFile(E(), out));
    SetMapName(E(), "Renamed again");
    f.Dialogs.Files = {out};
    ASSERT_TRUE(SaveMap(E()));
    ASSERT_FALSE(E().History().UndoNames().empty());
    EXPECT_NE(E().History().UndoNames().front(), "Compile map");
    EXPECT_EQ(ReadBytes(out).size(), before.size());

    // A map without polygons has no table to build, and nothing to warn of.
    NewMap(E());
    f.Dialogs.Shown.clear();
    f.Dialogs.Files = {out};
    ASSERT_TRUE(SaveMap(E()));
    EXPECT_TRUE(f.Dialogs.Texts().empty());
}

TEST_F(Lifecycle, WithoutCompileMapWhenSavingAStaleMapIsSavedOnlyAfterTheWarning) {
    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    AddPolygonEdit();
    SetFlag(D().MapCompiled, false);
    const std::vector<uint8_t> before = [&] {
        std::vector<uint8_t> b;
        EXPECT_TRUE(EncodeMapFile(D(), b, nullptr, {1}).Ok);
        return b;
    }();
    const std::string out = PathToUtf8(f.MapsDir() / "stale.pmk");
    f.Dialogs.Answers = {false, true};
    f.Dialogs.Files = {out};
    EXPECT_FALSE(SaveMap(E()));
    EXPECT_FALSE(fs::exists(out));
    ASSERT_TRUE(SaveMap(E()));
    EXPECT_EQ(f.Dialogs.Texts(),
              (std::vector<std::string>{
                  "You didn't click Compile Map before saving. Are you sure to save?",
                  "You didn't click Compile Map before saving. Are you sure to save?"}));
    EXPECT_FALSE(D().MapCompiled);
    std::vector<uint8_t> after;
    ASSERT_TRUE(EncodeMapFile(D(), after, nullptr, {1}).Ok);
    EXPECT_EQ(after, before);  // the map as it was, not moved by a compile
}

TEST_F(Lifecycle, SavingAnOldPolymapListsWhatItCannotHoldFirst) {
    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    const std::string out = PathToUtf8(f.MapsDir() / "old.pmp");
    f.Dialogs.Files = {out, out};
    f.Dialogs.Answers = {false, true};
    EXPECT_FALSE(SaveMap(E()));
    EXPECT_FALSE(fs::exists(out));
    ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
    EXPECT_NE(f.Dialogs.Texts()[0].find("The old polymap format cannot hold"), std::string::npos);
    EXPECT_TRUE(SaveMap(E()));
    EXPECT_EQ(fs::file_size(out), PolymapRecordSize);
}

TEST_F(Lifecycle, QuickSaveWritesOverTheOpenFileAfterTheSameQuestions) {
    const std::string path = RichFile("rich.pmk");
    ASSERT_TRUE(LoadFile(E(), path));
    const std::vector<uint8_t> before = ReadBytes(path);
    AddPolygonEdit();
    SetFlag(D().MapCompiled, false);
    D().Settings.MapName = std::string(39, 'n');

    // Cancel at either question writes nothing; no file dialog is shown on the way.
    f.Dialogs.Answers = {false, true, false};
    EXPECT_FALSE(QuickSave(E()));
    EXPECT_FALSE(QuickSave(E()));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_FALSE(D().Saved);

    f.Dialogs.Shown.clear();
    f.Dialogs.Answers = {true, true};
    ASSERT_TRUE(QuickSave(E()));
    EXPECT_EQ(f.Dialogs.Texts(),
              (std::vector<std::string>{
                  "You didn't click Compile Map before saving. Are you sure to save?",
                  "This map's long name is too long. Are you sure to save?"}));
    EXPECT_TRUE(f.Dialogs.FileRequests.empty());
    std::vector<uint8_t> expected;
    ASSERT_TRUE(EncodeMapFile(D(), expected, &E(), {4242}).Ok);
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_NE(expected, before);
    EXPECT_TRUE(D().Saved);
    EXPECT_FALSE(D().MapCompiled);  // saving does not compile
    EXPECT_EQ(E().Recent.Path(1), path);
}

TEST_F(Lifecycle, QuickSaveOfANewMapAsksForANameOnceAndKeepsIt) {
    NewMap(E());
    SetFlag(D().MapCompiled, true);
    AddPolygonEdit();
    const std::string out = PathToUtf8(f.MapsDir() / "first.pmp");
    f.Dialogs.Files = {out};
    ASSERT_TRUE(QuickSave(E()));
    ASSERT_EQ(f.Dialogs.FileRequests.size(), 1u);
    EXPECT_TRUE(f.Dialogs.FileRequests[0].FileName.empty());
    EXPECT_EQ(fs::file_size(out), PolymapRecordSize);
    EXPECT_EQ(E().MapFile, out);

    // The next one goes to the same file in the same format, with no dialog.
    AddPolygonEdit();
    fs::remove(out);
    ASSERT_TRUE(QuickSave(E()));
    EXPECT_EQ(f.Dialogs.FileRequests.size(), 1u);
    EXPECT_EQ(fs::file_size(out), PolymapRecordSize);

    // "  Save Map  " always asks, and a cancelled dialog keeps the file the map belongs to.
    ASSERT_FALSE(SaveMap(E()));
    EXPECT_EQ(f.Dialogs.FileRequests.size(), 2u);
    EXPECT_EQ(E().MapFile, out);

    // New forgets it.
    NewMap(E());
    EXPECT_TRUE(E().MapFile.empty());
}

TEST_F(Lifecycle, TheCaptionNamesTheFileAndMarksUnsavedChanges) {
    const std::string idle = std::string(ApplicationTitle) + " " + VersionText;
    const std::string rate = idle + "  - (FPS: 62 Auto) - ";
    struct Case {
        std::string caption;
        bool open, saved;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {rate, true, true, rate + "rich.pmk"},
        {rate, true, false, rate + "rich.pmk*"},
        {idle, true, false, idle + " - rich.pmk*"},
        {rate, false, true, rate + "untitled"},
        {idle, false, false, idle + " - untitled*"},
        // The captions of loading, opening and compiling stay as they are.
        {"Korvan Terramold - Now Opening ... rich", true, false,
         "Korvan Terramold - Now Opening ... rich"},
        {"Progress... 40%", true, false, "Progress... 40%"},
    };
    const std::string path = RichFile("rich.pmk");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        SetFlag(D().Saved, true);  // no question on the way
        if (c.open)
            ASSERT_TRUE(LoadFile(E(), path));
        else
            NewMap(E());
        SetFlag(D().Saved, c.saved);
        E().Controls.Caption = c.caption;
        EXPECT_EQ(WindowCaption(E()), c.shown);
    }
}

TEST_F(Lifecycle, NewMapAsksWhenUnsavedAndStartsOver) {
    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    ToggleZoom(E().Camera(), E().Controls.Zoom);
    AddPolygonEdit();
    f.Dialogs.Answers = {false};
    NewMap(E());
    EXPECT_EQ(f.Dialogs.Texts(), std::vector<std::string>{"You did'nt save. Make new map?"});
    EXPECT_EQ(D().Map.PolyCount, 4);

    f.Dialogs.Answers = {true};
    NewMap(E());
    EXPECT_EQ(D().Map.PolyCount, 0);
    EXPECT_EQ(D().SceneryCount(), 0);
    EXPECT_EQ(D().PlacedPropCount + D().WaypointCount + D().SpawnTotal + D().ColliderTotal, 0);
    EXPECT_EQ(D().Settings.MapName, "New Korvan Map");
    EXPECT_EQ(D().Settings.Grenades, 7);  // kept, as the texture is
    EXPECT_EQ(D().TextureName, "rock.bmp");
    EXPECT_FALSE(E().Camera().Zoomed);
    EXPECT_EQ(E().Controls.Zoom.ZoomButtonCaption, "Zoom");
    EXPECT_EQ(E().Controls.MapNameText.Caption, "Name: NewMap");
    EXPECT_EQ(E().Controls.SpawnButtonCaption, "Spawn Point 0/255");
    EXPECT_TRUE(E().Controls.SaveDialogFileName.empty());
    EXPECT_TRUE(D().Saved);
    EXPECT_EQ(D().Map.BackgroundColorTop, 0xFFFFFFFFu);

    // Saved: no question.
    f.Dialogs.Shown.clear();
    NewMap(E());
    EXPECT_TRUE(f.Dialogs.Shown.empty());
    // Unsaved with the confirmation setting off: no question either.
    SetFlag(D().Saved, false);
    E().Config.ConfirmationOfFile = false;
    NewMap(E());
    EXPECT_TRUE(f.Dialogs.Shown.empty());
}

// The readers leave the device alone: opening and Undo refresh its buffers once, with the map
// read, and a device that cannot take them ends the program.
TEST_F(Lifecycle, OpeningAndUndoRefreshTheBuffersWithTheMapReadAndAFailureIsFatal) {
    const std::string path = RichFile("rich.pmk");
    int refreshes = f.View.Refreshes;
    ASSERT_TRUE(LoadFile(E(), path));
    EXPECT_EQ(f.View.Refreshes, refreshes + 1);
    EXPECT_EQ(f.View.RefreshedPolyCount, 3);

    AddPolygonEdit();
    refreshes = f.View.Refreshes;
    Undo(E());
    EXPECT_EQ(D().Map.PolyCount, 3);
    EXPECT_EQ(f.View.Refreshes, refreshes + 1);
    EXPECT_EQ(f.View.RefreshedPolyCount, 3);
    EXPECT_FALSE(E().FatalRaised());

    f.View.FailRefresh = true;
    EXPECT_FALSE(LoadFile(E(), path));
    EXPECT_TRUE(E().FatalRaised());
    ASSERT_FALSE(f.Dialogs.Shown.empty());
    EXPECT_EQ(f.Dialogs.Shown.back().Text.substr(0, 29), "Error updating Vertex Buffer.");
}

TEST_F(Lifecycle, UndoReadsTheSnapshotBackAndRecountsEverything) {
    // Before any snapshot Undo does nothing at all.
    Undo(E());
    EXPECT_EQ(f.View.Refreshes, 0);

    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    AddPolygonEdit();
    // Counts changed by hand since the snapshot, as rules that forget would leave them.
    D().Spawns[3].Active = 0;
    D().RecountSpawnPoints();
    D().Map.Waypoints[5].Active = 0;
    D().WaypointCount = 3;
    E().Edit.SelectedPolygon = 2;
    Undo(E());
    EXPECT_EQ(D().Map.PolyCount, 3);
    EXPECT_EQ(D().SpawnTotal, 3);
    EXPECT_EQ(D().WaypointCount, 4);
    EXPECT_EQ(D().WayTop, 5);
    EXPECT_EQ(E().Controls.SpawnButtonCaption, "Spawn Point 3/255");
    EXPECT_EQ(E().Controls.WaypointCountText.Caption, "Waypoints: 4/500");
    EXPECT_EQ(E().Edit.SelectedPolygon, 0);
    EXPECT_TRUE(D().MapCompiled);
    // The map as opened is where the history starts: a further Undo stays there.
    Undo(E());
    EXPECT_EQ(D().Map.PolyCount, 3);
}

// The snapshot's sector table is the one of its moment: it matches its polygons only when the
// map was compiled then.
// Without a writable Temp folder a map still opens and Undo still works (the history is kept in
// memory); the status text names the snapshot file and what is wrong with its folder.
TEST_F(Lifecycle, WithoutAWritableTempTheMapOpensAndTheStatusSaysWhy) {
    const fs::path temp = E().Paths().TempDir;
    fs::remove_all(temp);
    std::ofstream(temp) << "x";
    const std::string path = RichFile("rich.pmk");
    f.Dialogs.Shown.clear();
    ASSERT_TRUE(LoadFile(E(), path));
    EXPECT_TRUE(f.Dialogs.Texts().empty());
    AddPolygonEdit();
    const int32_t count = D().Map.PolyCount;
    E().FlushFiles();
    E().ReportFileFailures();
    const std::string status = E().Controls.NoticeText(NoticeKind::UndoFile);
    EXPECT_NE(status.find(PathToUtf8(temp) + " is a file, not a folder"), std::string::npos)
        << status;
    Undo(E());
    EXPECT_EQ(D().Map.PolyCount, count - 1);
    fs::remove(temp);
}

TEST_F(Lifecycle, UndoKeepsTheCompiledFlagTheSnapshotWasTakenWith) {
    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    {
        DocumentChange change(E(), "Move vertex", Snapshot | Refresh | Info | Uncompile);
        ASSERT_TRUE(change);
        D().Map.Vertices[1][0].X += 30;  // a polygon moved: the table is stale
    }
    AddPolygonEdit();
    Undo(E());
    EXPECT_EQ(D().Map.PolyCount, 3);
    EXPECT_FALSE(D().MapCompiled);
    // Saving it warns again.
    f.Dialogs.Shown.clear();
    EXPECT_FALSE(SaveMap(E()));
    EXPECT_EQ(f.Dialogs.Texts(),
              std::vector<std::string>{
                  "You didn't click Compile Map before saving. Are you sure to save?"});
    // A second Undo goes one step further, to the map as opened, which was compiled.
    Undo(E());
    EXPECT_EQ(D().Map.Vertices[1][0].X, RichDocument()->Map.Vertices[1][0].X);  // unmoved
    EXPECT_TRUE(D().MapCompiled);
}

// Compile Map is a step like any other: Undo takes the map back uncompiled, Redo compiled.
TEST_F(Lifecycle, CompileUndoRedoKeepsTheCompiledFlagOfEachState) {
    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    {
        DocumentChange change(E(), "Move vertex", Snapshot | Refresh | Uncompile);
        D().Map.Vertices[1][0].X += 30;
    }
    ASSERT_FALSE(D().MapCompiled);
    ASSERT_TRUE(RunCompileMap(E(), {}).Compiled);
    ASSERT_TRUE(D().MapCompiled);
    Undo(E());
    EXPECT_FALSE(D().MapCompiled);
    Redo(E());
    EXPECT_TRUE(D().MapCompiled);
    EXPECT_TRUE(SectorTableCurrent(D()));
}

TEST_F(Lifecycle, UndoWhileDrawingOnlyAbandonsThePolygon) {
    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    AddPolygonEdit();  // the snapshot holds three polygons; the drawn one is the fourth
    E().Edit.DrawnVertexCount = 1;
    Undo(E());
    EXPECT_EQ(D().Map.PolyCount, 3);
    EXPECT_EQ(E().Edit.DrawnVertexCount, 0);
    EXPECT_EQ(E().Controls.ModeText, "- Making Polygons");
    EXPECT_EQ(E().Controls.PolygonCountText.Caption, "Polygons: 3/10000");
}

// The flags cannot be set from a bool: only a change (or a reader, or Compile Map) sets them.
static_assert(!std::is_assignable_v<DocumentFlag&, bool>);

// Each change, as it completes, tells the editor's listener its name and effects.
TEST_F(Lifecycle, EveryChangeIsNamedToTheListenerAsItCompletes) {
    std::vector<std::pair<std::string, unsigned>> told;
    E().SetChangeListener(
        [&](const std::string& name, unsigned effects) { told.emplace_back(name, effects); });
    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    E().Edit.SelectedPolygon = 2;
    E().Controls.NewPolygonType = (D().Map.PolyTypes[2] + 1) % PolygonTypeCount;
    SetPolygonType(E());
    EXPECT_FALSE(D().Saved);
    ClearAllWaypoints(E());
    const std::string out = PathToUtf8(f.MapsDir() / "named.pmk");
    f.Dialogs.Files = {out};
    ASSERT_TRUE(SaveMap(E()));
    EXPECT_TRUE(D().Saved);
    Undo(E());
    EXPECT_FALSE(D().Saved);

    const std::vector<std::pair<std::string, unsigned>> expected = {
        {"Open map", MarkSaved},
        {"Set polygon type", Snapshot | Unsave},
        {"Clear all waypoints", Snapshot | Info},
        {"Save map", MarkSaved},
        {"Undo", 0}};
    EXPECT_EQ(told, expected);
    EXPECT_EQ(E().LastChangeName(), "Undo");

    // A change that cannot take its snapshot is not made, and nobody is told of it.
    told.clear();
    D().Scenery.Names.resize(MaxSceneries + 2);
    FixTexture(E());
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(E().LastChangeName(), "Undo");
}

// A new device is given the map as it is in memory: unsaved and uncompiled as it was, the
// polygon being drawn going on, its texture, images, buffers and selection on the new device, and
// no step. The start-up sequence the new device runs leaves the map alone; a map no file could
// hold is carried over as well.
TEST_F(Lifecycle, RemakingTheViewKeepsTheMapAsItIs) {
    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    {
        DocumentChange change(E(), "Move vertex", Snapshot | Refresh | Info | Uncompile);
        ASSERT_TRUE(change);
        change.Doc().Map.Vertices[1][0].X += 30;
    }
    AddPolygonEdit();
    E().Edit.DrawnVertexCount = 2;
    E().Edit.MultiSelection[1] = 2;
    E().Edit.MultiSelectionCount = 1;
    const size_t steps = E().History().UndoCount();
    int remakes = 0;
    const auto remake = [&] {
        ++remakes;
        f.View = RecordingView{};
        StartupDefaults(E());
    };
    ASSERT_TRUE(RemakeView(E(), remake));
    EXPECT_EQ(remakes, 1);
    EXPECT_EQ(D().Map.PolyCount, 4);
    EXPECT_FLOAT_EQ(D().Map.Vertices[1][0].X, RichDocument()->Map.Vertices[1][0].X + 30);
    EXPECT_EQ(E().Edit.DrawnVertexCount, 2);
    EXPECT_FALSE(D().MapCompiled);
    EXPECT_FALSE(D().Saved);
    EXPECT_EQ(E().History().UndoCount(), steps);
    EXPECT_EQ(f.View.Textures, std::vector<std::string>{D().TextureName});
    EXPECT_EQ(f.View.Images,
              (std::vector<std::string>{D().Scenery.Names.begin() + 1, D().Scenery.Names.end()}));
    EXPECT_EQ(f.View.RefreshedPolyCount, 4);
    EXPECT_EQ(f.View.Overlay, std::vector<int32_t>{2});
    EXPECT_EQ(E().Controls.PolygonCountText.Caption, "Polygons: 4/10000");

    D().Scenery.Names.resize(MaxSceneries + 2);
    EXPECT_TRUE(RemakeView(E(), remake));
    EXPECT_EQ(remakes, 2);
    EXPECT_EQ(D().Map.PolyCount, 4);
    EXPECT_FALSE(D().Saved);
}

TEST_F(Lifecycle, ASnapshotThatCannotBeWrittenStopsTheEditBeforeItChangesAnything) {
    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    // The Temp folder is made when missing. The opened map's snapshot is written first, or the
    // writer would be filling the folder while it is removed.
    E().FlushFiles();
    fs::remove_all(E().Paths().TempDir);
    AddPolygonEdit();
    E().FlushFiles();
    EXPECT_TRUE(fs::exists(E().Paths().UndoFile()));
    // A scenery list the file cannot hold makes the snapshot fail: the edit is not made.
    D().Scenery.Names.resize(MaxSceneries + 2);
    const int before = D().Map.PolyCount;
    {
        DocumentChange change(E(), "Any change", Snapshot | Info);
        EXPECT_FALSE(change);
    }
    EXPECT_EQ(D().Map.PolyCount, before);
    ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
    EXPECT_NE(f.Dialogs.Texts()[0].find("the change was not made"), std::string::npos);
}

// A snapshot left from an earlier run is not this map's: only a snapshot written now counts.
TEST_F(Lifecycle, AFailedFirstSnapshotLeavesNothingToUndo) {
    fs::create_directories(E().Paths().TempDir);
    ASSERT_TRUE(WriteMapFile(*RichDocument(), PathToUtf8(E().Paths().UndoFile()), nullptr).Ok);
    D().Scenery.Names.resize(MaxSceneries + 2);
    {
        DocumentChange change(E(), "Any change", Snapshot | Info);
        EXPECT_FALSE(change);
    }
    EXPECT_FALSE(E().HasSnapshot());
    Undo(E());
    EXPECT_EQ(D().Map.PolyCount, 0);
    EXPECT_EQ(f.Dialogs.Texts().size(), 1u);  // the failed snapshot's message only
}

TEST_F(Lifecycle, NothingChangesTheMapWhileCompileMapRuns) {
    ASSERT_TRUE(LoadFile(E(), RichFile("rich.pmk")));
    E().SetCompiling(true);
    {
        DocumentChange change(E(), "Any change", Snapshot | Info);
        EXPECT_FALSE(change);
    }
    NewMap(E());
    Undo(E());
    EXPECT_FALSE(LoadFile(E(), RichFile("other.pmk")));
    // Nor is the half-built sector table written out, whatever MapCompiled says.
    const std::string out = PathToUtf8(f.MapsDir() / "during.pmk");
    f.Dialogs.Files = {out};
    EXPECT_FALSE(SaveMap(E()));
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(D().Map.PolyCount, 3);
    EXPECT_EQ(E().Controls.MapNameText.Caption, "Name: rich");
    EXPECT_EQ(E().Controls.ModeText, CompilingRefusal);
    EXPECT_TRUE(f.Dialogs.Shown.empty());
}

TEST_F(Lifecycle, ClosingAsksAboutUnsavedMapsAndARunningCompile) {
    EXPECT_TRUE(MayCloseWindow(E()));
    SetFlag(D().Saved, false);
    f.Dialogs.Answers = {false, true};
    EXPECT_FALSE(MayCloseWindow(E()));
    EXPECT_TRUE(MayCloseWindow(E()));
    EXPECT_EQ(f.Dialogs.Texts(), (std::vector<std::string>(2, "You did'nt save. Close the form?")));

    E().SetCompiling(true);
    f.Dialogs.Shown.clear();
    f.Dialogs.Answers = {false, true};
    EXPECT_FALSE(MayCloseWindow(E()));
    EXPECT_FALSE(E().StopRequested());
    EXPECT_TRUE(MayCloseWindow(E()));
    EXPECT_TRUE(E().StopRequested());
    EXPECT_EQ(f.Dialogs.Texts(), (std::vector<std::string>(2, "Stop to compile and exit?")));
}

}  // namespace
}  // namespace terramold::test

namespace terramold::test {
namespace {

// Another map replacing an unsaved one at the user's command is asked about, as New is.
TEST(LifecycleOpen, OpeningOverAnUnsavedMapAsksFirst) {
    EditorFixture f("open-unsaved");
    f.StartUp();
    const std::string a = PathToUtf8(f.MapsDir() / "a.pmk");
    ASSERT_TRUE(WriteMapFile(*RichDocument(), a, nullptr, {1}).Ok);
    Editor& e = *f.E;
    SetFlag(Writable(e).Saved, false);
    Writable(e).Map.PolyCount = 1;
    f.Dialogs.Files = {a};
    f.Dialogs.Answers = {false};
    OpenMap(e);
    EXPECT_EQ(f.Dialogs.Texts(), std::vector<std::string>{OpenUnsavedQuestion});
    EXPECT_EQ(e.Doc().Map.PolyCount, 1);
    f.Dialogs.Files = {a};
    f.Dialogs.Answers = {true};
    OpenMap(e);
    EXPECT_EQ(e.Doc().Map.PolyCount, 3);
    // A saved map, or the question turned off in the settings: nothing is asked.
    f.Dialogs.Shown.clear();
    f.Dialogs.Files = {a};
    OpenMap(e);
    SetFlag(Writable(e).Saved, false);
    e.Config.ConfirmationOfFile = false;
    f.Dialogs.Files = {a};
    OpenMap(e);
    EXPECT_TRUE(f.Dialogs.Texts().empty());
    // A cancelled dialog asks nothing either.
    e.Config.ConfirmationOfFile = true;
    OpenMap(e);
    EXPECT_TRUE(f.Dialogs.Texts().empty());
}

}  // namespace
}  // namespace terramold::test
