// SPDX-License-Identifier: GPL-3.0-or-later
// The window's problems list without the window: it agrees with validate, a click shows the
// problem, and each offered fix goes through a command that Undo takes back.
#include "editing/problems/problemslist.h"

#include <gtest/gtest.h>

#include <map>

#include "core/mousetest.h"
#include "core/testmaps.h"
#include "document/geometry.h"
#include "document/mapfile.h"
#include "document/safefile.h"
#include "document/validation.h"
#include "editing/input/dispatch.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/tabs/polygons/clipboard.h"
#include "editing/tabs/polygons/polygons.h"
#include "support/fakeview.h"
#include "support/problemfixtures.h"
#include "tools/compile.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

std::string Lines(const std::vector<MapProblem>& ps) {
    std::string s;
    for (const auto& p : ps) s += ProblemLine(p) + "\n";
    return s;
}

class ProblemsList : public ::testing::Test {
  protected:
    ProblemsList() : f("problems") {
        f.StartUp();
        f.E->SaveOptions.RandomId = 4242;
    }
    Editor& E() { return *f.E; }
    Document& D() { return Writable(*f.E); }

    // What validate prints for `path`, with the same answers about images as the editor's view.
    std::string Validated(const std::string& path) {
        RecordingHost host;
        host.Missing.assign(f.View.MissingImages.begin(), f.View.MissingImages.end());
        const MapValidation v = ValidateMapFile(path, f.Root / "Scenery-gfx", host);
        EXPECT_TRUE(v.Read.Ok) << v.Read.Error;
        std::vector<MapProblem> own;
        for (const auto& p : v.Problems)
            if (p.Kind != ProblemKind::ReadWarning) own.push_back(p);
        return Lines(own);
    }
    std::string Listed(const std::string& path) {
        EXPECT_TRUE(LoadFile(E(), path));
        return Lines(EditorProblems(E()));
    }
    // A compiled map of two triangles with a path of three waypoints, one link broken, one
    // scenery entry unused and one whose image is missing.
    std::string FaultyFile() {
        auto d = RichDocument();
        float cx = 0, cy = 0;
        EXPECT_TRUE(CompileMap(*d, cx, cy).Compiled);
        auto& wp = d->Map.Waypoints;
        for (int s = 1; s <= MaxWaypoints; ++s) wp[s] = {};
        for (int s : {1, 2, 3}) {
            wp[s].Active = 1;
            wp[s].X = 30 * s;
            wp[s].Y = 10;
        }
        wp[1].Connections[wp[1].ConnectionsNum++] = 2;
        wp[2].Connections[wp[2].ConnectionsNum++] = 1;
        wp[2].Connections[wp[2].ConnectionsNum++] = 3;
        wp[3].Connections[wp[3].ConnectionsNum++] = 2;
        wp[3].Connections[wp[3].ConnectionsNum++] = 9;  // gone
        d->Scenery.Names.push_back("unused.bmp");
        d->Scenery.FileDates.push_back(0);
        const std::string path = PathToUtf8(f.MapsDir() / "faulty.pmk");
        EXPECT_TRUE(WriteMapFile(*d, path, nullptr, {1}).Ok);
        return path;
    }
    const MapProblem* Find(const std::vector<MapProblem>& ps, ProblemKind kind) {
        for (const auto& p : ps)
            if (p.Kind == kind) return &p;
        return nullptr;
    }
    // A problem of the sector table, which Compile Map fixes.
    const MapProblem* Stale(const std::vector<MapProblem>& ps) {
        for (const auto& p : ps)
            if (FixedByCompile(p)) return &p;
        return nullptr;
    }

    EditorFixture f;
};

TEST_F(ProblemsList, AgreesWithValidateOnFixturesAndTheDemoMaps) {
    std::vector<std::string> files = {FaultyFile(), PathToUtf8(f.MapsDir() / "rich.pmk")};
    ASSERT_TRUE(WriteMapFile(*RichDocument(), files[1], nullptr, {1}).Ok);
    const fs::path demo = fs::path(TERRAMOLD_GAME_DIR) / "Maps";
    for (const char* m : {"jungle.pmk", "caves.pmk", "fortress.pmk", "catalogue.pmp"})
        if (fs::exists(demo / m)) files.push_back(PathToUtf8(demo / m));
    // A build without the window draws no game folder; the fixtures are checked all the same.
    if (TERRAMOLD_HAS_DEMO_MAPS && files.size() < 6)
        ADD_FAILURE() << "the demo maps are not in " << demo;
    const auto first = RichDocument();
    f.View.MissingImages = {first->Scenery.Names[1]};
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::string listed = Listed(path);
        EXPECT_EQ(listed, Validated(path));
        // A map not yet compiled since it was opened is still the same map.
        EXPECT_EQ(Lines(EditorProblems(E())), listed);
    }
    // The fixture has what it was made to have.
    const std::string faulty = Listed(files[0]);
    EXPECT_NE(faulty.find("Waypoint 3 at (90, 10) leads to waypoint 9"), std::string::npos)
        << faulty;
}

TEST_F(ProblemsList, StaysCurrentAsTheMapChanges) {
    ASSERT_TRUE(LoadFile(E(), FaultyFile()));
    ASSERT_NE(Find(EditorProblems(E()), ProblemKind::WaypointBrokenLink), nullptr);
    EXPECT_EQ(Stale(EditorProblems(E())), nullptr);
    // Mirroring a polygon keeps MapCompiled, but the table no longer matches.
    E().Edit.SelectedPolygon = 1;
    MirrorSelection(E());
    EXPECT_NE(Stale(EditorProblems(E())), nullptr);
    // Undo brings the compiled map back.
    Undo(E());
    EXPECT_EQ(Stale(EditorProblems(E())), nullptr);
}

TEST_F(ProblemsList, AClickSelectsTheWaypointAndCentresTheViewOnIt) {
    ASSERT_TRUE(LoadFile(E(), FaultyFile()));
    const auto ps = EditorProblems(E());
    const MapProblem* broken = Find(ps, ProblemKind::WaypointBrokenLink);
    ASSERT_NE(broken, nullptr);
    const ShownProblem shown = ShowProblem(E(), *broken);
    EXPECT_TRUE(shown.Centred);
    EXPECT_EQ(shown.Tab, WaypointsTabIndex);
    EXPECT_EQ(E().Edit.SelectedWaypoint, 3);
    const TMapWaypoint& w = D().Map.Waypoints[3];
    const ScreenPoint at =
        MapToScreen(E().Camera(), static_cast<float>(w.X), static_cast<float>(w.Y));
    EXPECT_NEAR(at.X, 320, 1);
    EXPECT_NEAR(at.Y, 240, 1);
}

TEST_F(ProblemsList, EachFixIsUndone) {
    ASSERT_TRUE(LoadFile(E(), FaultyFile()));
    // Mirroring a polygon leaves the table stale: the fix is Compile Map.
    E().Edit.SelectedPolygon = 1;
    MirrorSelection(E());
    struct Case {
        ProblemKind kind;
        ProblemFix fix;
    } cases[] = {{ProblemKind::WaypointBrokenLink, ProblemFix::RemoveLink},
                 {ProblemKind::SceneryUnused, ProblemFix::CleanSceneryList},
                 {ProblemKind::PolygonMissingFromSectors, ProblemFix::CompileMap}};
    for (const Case& c : cases) {
        SCOPED_TRACE(FixCaption(c.fix));
        const std::string before = Lines(EditorProblems(E()));
        const auto listed = EditorProblems(E());
        const MapProblem* p = Find(listed, c.kind);
        ASSERT_NE(p, nullptr);
        const MapProblem problem = *p;
        ASSERT_EQ(FixOf(problem), c.fix);
        f.Dialogs.Answers = {true, true};  // Clean asks first
        ASSERT_TRUE(ApplyFix(E(), problem, {}));
        const std::string after = Lines(EditorProblems(E()));
        EXPECT_EQ(Find(EditorProblems(E()), c.kind), nullptr) << after;
        EXPECT_FALSE(D().Saved);
        Undo(E());
        EXPECT_EQ(Lines(EditorProblems(E())), before);
        ASSERT_TRUE(ApplyFix(E(), problem, {}));
        f.Dialogs.Answers.clear();
    }
}

TEST_F(ProblemsList, ADegeneratePolygonIsDeletedAndTheDeletionUndone) {
    auto d = RichDocument();
    auto& v = d->Map.Vertices[2];
    v[2].X = (v[0].X + v[1].X) / 2;
    v[2].Y = (v[0].Y + v[1].Y) / 2;
    const std::string path = PathToUtf8(f.MapsDir() / "flat.pmk");
    ASSERT_TRUE(WriteMapFile(*d, path, nullptr, {1}).Ok);
    ASSERT_TRUE(LoadFile(E(), path));
    const auto ps = EditorProblems(E());
    const MapProblem* flat = Find(ps, ProblemKind::DegeneratePolygon);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->Number, 2);
    const int32_t count = D().Map.PolyCount;
    ASSERT_TRUE(ApplyFix(E(), *flat, {}));
    EXPECT_EQ(D().Map.PolyCount, count - 1);
    EXPECT_EQ(Find(EditorProblems(E()), ProblemKind::DegeneratePolygon), nullptr);
    Undo(E());
    EXPECT_EQ(D().Map.PolyCount, count);
}

TEST_F(ProblemsList, AMissingImageIsForgottenOnceItLoads) {
    f.View.MissingImages = {RichDocument()->Scenery.Names[1]};
    const std::string path = PathToUtf8(f.MapsDir() / "rich.pmk");
    ASSERT_TRUE(WriteMapFile(*RichDocument(), path, nullptr, {1}).Ok);
    ASSERT_TRUE(LoadFile(E(), path));
    EXPECT_NE(Find(EditorProblems(E()), ProblemKind::SceneryImageMissing), nullptr);
    f.View.MissingImages.clear();
    ASSERT_TRUE(LoadFile(E(), path));
    EXPECT_EQ(Find(EditorProblems(E()), ProblemKind::SceneryImageMissing), nullptr);
}

}  // namespace
}  // namespace terramold::test

namespace terramold::test {
namespace {

// The fix each kind of problem offers: Compile Map for every fault of the table a compile
// mends (a polygon outside it among them), none where a person must decide.
TEST(ProblemFixes, EachProblemOffersItsFix) {
    const std::map<std::string, ProblemFix> fixes = {
        {"a polygon drawn after the compile", ProblemFix::CompileMap},
        {"a polygon moved 20 units after the compile", ProblemFix::CompileMap},
        {"a polygon moved out of every sector", ProblemFix::CompileMap},
        {"a polygon made smaller after the compile", ProblemFix::CompileMap},
        {"a sector naming a polygon the map lacks", ProblemFix::CompileMap},
        {"a sector naming a polygon twice", ProblemFix::CompileMap},
        {"a sector size of nothing", ProblemFix::CompileMap},
        {"a polygon partly beyond the table", ProblemFix::CompileMap},
        {"normals that do not fit the corners", ProblemFix::CompileMap},
        {"a sliver between the sample points", ProblemFix::None},
        {"a 10 x 10 triangle with its corners on the grid", ProblemFix::None},
        {"a polygon with no area", ProblemFix::DeletePolygon},
        {"a full sector", ProblemFix::None},
        {"a polygon left out of one full sector of two", ProblemFix::None},
        {"an entry no placed scenery uses", ProblemFix::CleanSceneryList},
        {"a link to a deleted waypoint", ProblemFix::RemoveLink},
        {"a count a waypoint cannot hold", ProblemFix::RemoveLink},
        {"a spawn point beyond the sector square", ProblemFix::None},
        {"an image missing", ProblemFix::None},
    };
    size_t seen = 0;
    for (const ProblemCase& c : ProblemCases()) {
        const auto want = fixes.find(c.Name);
        if (want == fixes.end()) continue;
        SCOPED_TRACE(c.Name);
        ++seen;
        auto d = SoundMap(c.Legacy);
        c.Spoil(*d);
        MapCheckInputs in;
        in.MissingImages.assign(static_cast<size_t>(d->SceneryCount()) + 1, 0);
        if (!c.Missing.empty()) in.MissingImages[1] = 1;
        const auto found = CheckMap(*d, in);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(FixOf(found[0]), want->second) << ProblemLine(found[0]);
    }
    EXPECT_EQ(seen, fixes.size());
}

class Fixes : public ::testing::Test {
  protected:
    Fixes() : f("fixes") { f.StartUp(); }
    // `d` saved and opened, as the author has it in the editor.
    void Open(const Document& d) {
        const std::string path = PathToUtf8(f.MapsDir() / "fix.pmk");
        ASSERT_TRUE(WriteMapFile(d, path, nullptr, {1}).Ok);
        ASSERT_TRUE(LoadFile(*f.E, path));
    }
    const MapProblem* Find(const std::vector<MapProblem>& ps, ProblemKind kind) {
        for (const auto& p : ps)
            if (p.Kind == kind) return &p;
        return nullptr;
    }
    EditorFixture f;
};

// A polygon with no area is in no sector: deleting it leaves the table exact, and nothing more
// to say; a multi-selection beside it stays in the map.
TEST_F(Fixes, DeletingAPolygonWithNoAreaLeavesTheTableExactAndTheSelectionAlone) {
    auto d = SoundMap();
    AddTriangle(*d, 0, -80, 10, -70, 20, -60);
    AddTriangle(*d, -60, -80, -20, -80, -60, -40);  // after it: its number moves
    BuildTableInPlace(*d);
    Open(*d);
    Editor& e = *f.E;
    const auto listed = EditorProblems(e);
    const MapProblem* flat = Find(listed, ProblemKind::DegeneratePolygon);
    ASSERT_NE(flat, nullptr);
    const MapProblem problem = *flat;
    e.Edit.MultiSelection[1] = 1;
    e.Edit.MultiSelection[2] = 3;
    e.Edit.MultiSelectionCount = 2;
    ASSERT_TRUE(ApplyFix(e, problem, {}));
    EXPECT_EQ(e.Doc().Map.PolyCount, 2);
    EXPECT_EQ(Lines(EditorProblems(e)), "");
    EXPECT_FALSE(SectorTableNeedsCompile(e.Doc()));
    // Validate of the map saved now says the same.
    const std::string out = PathToUtf8(f.MapsDir() / "fixed.pmk");
    f.Dialogs.Files = {out};
    ASSERT_TRUE(SaveMap(e));
    RecordingHost host;
    EXPECT_EQ(Lines(ValidateMapFile(out, f.Root / "Scenery-gfx", host).Problems), "");
}

// A link removed leaves the freed slots of the waypoint's list zeroed, in the map and in the
// file saved.
TEST_F(Fixes, ARemovedLinkLeavesItsFreedSlotsZeroedInTheFile) {
    auto d = SoundMap();
    TMapWaypoint& w = d->Map.Waypoints[1];
    w.ConnectionsNum = 0;
    for (const int32_t to : {9, 2, 9}) w.Connections[w.ConnectionsNum++] = to;
    Open(*d);
    const auto listed = EditorProblems(*f.E);
    const MapProblem* broken = Find(listed, ProblemKind::WaypointBrokenLink);
    ASSERT_NE(broken, nullptr);
    ASSERT_TRUE(ApplyFix(*f.E, *broken, {}));
    const TMapWaypoint& now = f.E->Doc().Map.Waypoints[1];
    ASSERT_EQ(now.ConnectionsNum, 1);
    EXPECT_EQ(now.Connections[0], 2);
    const std::string out = PathToUtf8(f.MapsDir() / "unlinked.pmk");
    f.Dialogs.Files = {out};
    ASSERT_TRUE(SaveMap(*f.E));
    Document saved;
    ASSERT_TRUE(ReadMapFile(saved, out).Ok);
    const TMapWaypoint& kept = saved.Map.Waypoints[1];
    EXPECT_EQ(kept.ConnectionsNum, 1);
    for (int c = 1; c < MaxConnections; ++c) EXPECT_EQ(kept.Connections[c], 0) << c;
}

}  // namespace
}  // namespace terramold::test

namespace terramold::test {
namespace {

// A polygon being drawn is no polygon yet: its first and second corners make no problem; the
// third makes it one, and the list says where the table does not list it.
class DrawingProblems : public MouseTest {};

TEST_F(DrawingProblems, APolygonBeingDrawnIsNoProblemUntilItIsWhole) {
    auto d = SoundMap();
    const std::string path = PathToUtf8(F.MapsDir() / "sound.pmk");
    ASSERT_TRUE(WriteMapFile(*d, path, nullptr, {1}).Ok);
    ASSERT_TRUE(LoadFile(E, path));
    ASSERT_EQ(Lines(EditorProblems(E)), "");
    LeftClick(-60, -90, CtrlKey);
    ASSERT_EQ(S.DrawnVertexCount, 1);
    EXPECT_EQ(Lines(EditorProblems(E)), "");
    LeftClick(-20, -90);
    EXPECT_EQ(Lines(EditorProblems(E)), "");
    LeftClick(-60, -50);
    ASSERT_EQ(S.DrawnVertexCount, 0);
    const auto done = EditorProblems(E);
    ASSERT_EQ(done.size(), 1u) << Lines(done);
    EXPECT_EQ(done[0].Kind, ProblemKind::PolygonInNoSector);
    EXPECT_EQ(done[0].Number, 2);
}

}  // namespace
}  // namespace terramold::test

namespace terramold::test {
namespace {

// What reading the file found, and the map no longer holds, is in the list as validate has it
// for the file, until the map is saved: then the file holds it no more.
TEST(ReadWarningsInTheList, StayUntilTheMapIsSaved) {
    EditorFixture f("readwarnings");
    f.StartUp();
    auto d = SoundMap();
    d->Props[1].Style = 4;  // the reader says so, and the map's check names it: once
    const std::string path = PathToUtf8(f.MapsDir() / "trailing.pmk");
    ASSERT_TRUE(WriteMapFile(*d, path, nullptr, {1}).Ok);
    auto bytes = ReadBytes(path);
    bytes.insert(bytes.end(), {1, 2, 3});
    WriteBytes(path, bytes);
    RecordingHost host;
    const std::string validated =
        Lines(ValidateMapFile(path, f.Root / "Scenery-gfx", host).Problems);
    ASSERT_TRUE(LoadFile(*f.E, path));
    const std::string listed = Lines(EditorProblems(*f.E));
    EXPECT_EQ(listed, validated);
    EXPECT_EQ(listed.find("warning: 3 bytes follow the last block"), 0u) << listed;
    EXPECT_EQ(listed.find("uses scenery 4"), listed.rfind("uses scenery 4"));
    f.Dialogs.Files = {path};
    ASSERT_TRUE(SaveMap(*f.E));
    EXPECT_EQ(Lines(EditorProblems(*f.E)).find("bytes follow"), std::string::npos);
    EXPECT_EQ(Lines(EditorProblems(*f.E)),
              Lines(ValidateMapFile(path, f.Root / "Scenery-gfx", host).Problems));
}

}  // namespace
}  // namespace terramold::test
