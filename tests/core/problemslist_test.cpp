// SPDX-License-Identifier: GPL-3.0-or-later
// The window's problems list without the window: it agrees with validate, a click shows the
// problem, and each offered fix goes through a command that Undo takes back.
#include "editing/problemslist.h"

#include <gtest/gtest.h>

#include "core/testmaps.h"
#include "document/geometry.h"
#include "document/mapfile.h"
#include "document/safefile.h"
#include "document/validation.h"
#include "editing/clipboard.h"
#include "editing/dispatch.h"
#include "editing/lifecycle.h"
#include "editing/polygons.h"
#include "support/fakeview.h"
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
    Document& D() { return f.E->Doc(); }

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
