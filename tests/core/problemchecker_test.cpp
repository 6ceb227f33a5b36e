// SPDX-License-Identifier: GPL-3.0-or-later
// The problems list's checks on a thread of their own: the result is the editor's list of the
// map as it was asked about, a request with nothing changed costs nothing, the newest request
// wins, and a fix offered by a list a moment old acts only where its problem still is.
#include "editing/problems/problemchecker.h"

#include <gtest/gtest.h>

#include <atomic>

#include "core/testmaps.h"
#include "document/geometry.h"
#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/documentchange.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/problems/problemslist.h"
#include "editing/tabs/polygons/polygons.h"
#include "support/fakeview.h"
#include "support/problemfixtures.h"

namespace terramold::test {
namespace {

std::string Lines(const std::vector<MapProblem>& ps) {
    std::string s;
    for (const auto& p : ps) s += ProblemLine(p) + "\n";
    return s;
}

class Checker : public ::testing::Test {
  protected:
    Checker() : f("checker") {
        f.StartUp();
        auto d = SoundMap();
        Join(*d, 1, 9);  // one broken link, one problem
        path = PathToUtf8(f.MapsDir() / "map.pmk");
        EXPECT_TRUE(WriteMapFile(*d, path, nullptr, {1}).Ok);
        EXPECT_TRUE(LoadFile(E(), path));
    }
    Editor& E() { return *f.E; }
    // Adds a triangle through a change, as a command does.
    void AddPolygon(float x, float y) {
        DocumentChange change(E(), "Add polygon", Snapshot | Info);
        AddTriangle(Writable(E()), x, y, x + 40, y, x, y + 40);
    }
    EditorFixture f;
    std::string path;
};

TEST_F(Checker, GivesTheEditorsListOfTheMapAsAskedAbout) {
    ProblemChecker checker;
    ASSERT_TRUE(checker.Request(E()));
    EXPECT_TRUE(checker.Pending());
    const std::string asked = Lines(EditorProblems(E()));
    checker.Wait();
    const auto found = checker.Take();
    ASSERT_TRUE(found);
    EXPECT_EQ(Lines(*found), asked);
    EXPECT_NE(asked.find("leads to waypoint 9"), std::string::npos);
    EXPECT_FALSE(checker.Pending());
    EXPECT_FALSE(checker.Take());

    // Nothing changed: no check at all.
    EXPECT_FALSE(checker.Request(E()));
    EXPECT_FALSE(checker.Pending());

    // A change is checked anew; what the map was when asked is what is checked, whatever
    // comes after.
    AddPolygon(-60, -80);
    ASSERT_TRUE(checker.Request(E()));
    const std::string later = Lines(EditorProblems(E()));
    Writable(E()).Map.PolyCount = 1;  // straight into the map after the request: not seen
    checker.Wait();
    const auto again = checker.Take();
    ASSERT_TRUE(again);
    EXPECT_EQ(Lines(*again), later);
    EXPECT_NE(later.find("Polygon 2"), std::string::npos);
}

TEST_F(Checker, TheNewestOfManyRequestsIsTheOneShownAndACallSaysWhenItIsReady) {
    std::atomic<int> ready{0};
    ProblemChecker checker([&] { ++ready; });
    for (int k = 0; k < 20; ++k) {
        AddPolygon(static_cast<float>(k * 50 - 500), -90);
        checker.Request(E());
    }
    checker.Wait();
    const auto found = checker.Take();
    ASSERT_TRUE(found);
    EXPECT_EQ(Lines(*found), Lines(EditorProblems(E())));
    EXPECT_GE(ready.load(), 1);
    EXPECT_FALSE(checker.Pending());
}

TEST_F(Checker, GoesQuietlyWithACheckUnfinished) {
    auto checker = std::make_unique<ProblemChecker>();
    for (int k = 0; k < 5; ++k) {
        AddPolygon(static_cast<float>(k * 50), -90);
        checker->Request(E());
    }
    checker.reset();  // joins its thread, whatever it was doing
    SUCCEED();
}

// A fix from a list a moment older than the map: the problem it was offered for may have gone
// or moved to another number.
TEST_F(Checker, AFixActsOnlyWhereItsProblemStillIs) {
    // Two polygons with no area, 2 and 3; the list names 3. Polygon 2 is deleted: 3 is now 2,
    // and polygon 3 is another.
    {
        DocumentChange change(E(), "Add polygons", Snapshot | Info);
        AddTriangle(Writable(E()), 0, -80, 10, -70, 20, -60);
        AddTriangle(Writable(E()), 0, -90, 10, -80, 20, -70);
        AddTriangle(Writable(E()), -60, -80, -20, -80, -60, -40);
    }
    MapProblem flat;
    for (const MapProblem& p : EditorProblems(E()))
        if (p.Kind == ProblemKind::DegeneratePolygon && p.Number == 3) flat = p;
    ASSERT_EQ(flat.Number, 3);
    E().Edit.SelectedPolygon = 2;
    DeleteSelectedPolygons(E());
    ASSERT_EQ(E().Doc().Map.PolyCount, 3);
    EXPECT_FALSE(ApplyFix(E(), flat, {}));
    EXPECT_EQ(E().Doc().Map.PolyCount, 3);

    // The broken link, once its target exists, is a link to keep.
    MapProblem broken;
    for (const MapProblem& p : EditorProblems(E()))
        if (p.Kind == ProblemKind::WaypointBrokenLink) broken = p;
    ASSERT_EQ(broken.Other, 9);
    {
        DocumentChange change(E(), "Add waypoint", Snapshot | Info);
        TMapWaypoint& w = Writable(E()).Map.Waypoints[9];
        w.Active = 1;
        w.Path = 1;
    }
    EXPECT_FALSE(ApplyFix(E(), broken, {}));
    EXPECT_EQ(E().Doc().Map.Waypoints[1].ConnectionsNum, 2);

    // Compile Map, offered while the table was stale, does nothing once it is current.
    MapProblem stale;
    for (const MapProblem& p : EditorProblems(E()))
        if (FixedByCompile(p)) stale = p;
    ASSERT_TRUE(FixedByCompile(stale));
    ASSERT_TRUE(ApplyFix(E(), stale, {}));
    const size_t steps = E().History().UndoCount();
    EXPECT_FALSE(ApplyFix(E(), stale, {}));
    EXPECT_EQ(E().History().UndoCount(), steps);
}

}  // namespace
}  // namespace terramold::test
