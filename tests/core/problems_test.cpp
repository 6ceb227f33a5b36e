// SPDX-License-Identifier: GPL-3.0-or-later
// The map's problems: each check on a map that has exactly that problem and on one that has none,
// and validate's reading of a file.
#include "document/problems.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "core/testmaps.h"
#include "document/geometry.h"
#include "document/mapfile.h"
#include "document/safefile.h"
#include "document/validation.h"
#include "tools/compile.h"

namespace terramold::test {
namespace {

void AddPolygon(Document& d, float x0, float y0, float x1, float y1, float x2, float y2) {
    auto& m = d.Map;
    const int i = ++m.PolyCount;
    m.Vertices[static_cast<size_t>(i)] = {FillVertex(0xFFFFFFFF, x0, y0, 1, 1, 0, 0),
                                          FillVertex(0xFFFFFFFF, x1, y1, 1, 1, 0, 0),
                                          FillVertex(0xFFFFFFFF, x2, y2, 1, 1, 0, 0)};
    ComputePolygonNormals(m, i);
}

void Compile(Document& d) {
    float cx = 0, cy = 0;
    ASSERT_TRUE(CompileMap(d, cx, cy).Compiled);
}

void Join(Document& d, int from, int to) {
    TMapWaypoint& w = d.Map.Waypoints[from];
    w.Connections[w.ConnectionsNum++] = to;
}

// A compiled map with nothing wrong: ground, a player spawn, a used scenery and a path of two
// waypoints joined both ways.
std::unique_ptr<Document> SoundMap() {
    auto d = std::make_unique<Document>();
    AddPolygon(*d, -200, 0, 200, 0, 0, 100);
    d->Spawns[1] = {1, {}, 0, -20, 0};
    d->Scenery.Names.push_back("tree.bmp");
    d->Scenery.FileDates.push_back(0);
    d->Props[1].Active = 1;
    d->Props[1].Style = 1;
    d->Props[1].X = 10;
    d->Props[1].Y = -40;
    for (int s : {1, 2}) {
        TMapWaypoint& w = d->Map.Waypoints[s];
        w.Active = 1;
        w.X = s * 40;
        w.Y = -10;
    }
    Join(*d, 1, 2);
    Join(*d, 2, 1);
    d->Recount();
    Compile(*d);
    return d;
}

std::vector<MapProblem> Check(const Document& d, const std::set<std::string>& missing = {}) {
    MapCheckInputs in;
    in.SectorTableCurrent = SectorTableCurrent(d);
    in.MissingImages.assign(static_cast<size_t>(d.SceneryCount()) + 1, 0);
    for (int e = 1; e <= d.SceneryCount(); ++e)
        in.MissingImages[static_cast<size_t>(e)] =
            missing.count(d.Scenery.Names[static_cast<size_t>(e)]) ? 1 : 0;
    return CheckMap(d, in);
}

std::string Lines(const std::vector<MapProblem>& ps) {
    std::string s;
    for (const auto& p : ps) s += ProblemLine(p) + "\n";
    return s;
}

TEST(MapProblems, TheSoundMapHasNone) {
    auto d = SoundMap();
    EXPECT_EQ(Lines(Check(*d)), "");
}

// Each fixture has exactly one problem; the line names the object.
struct OneProblem {
    const char* name;
    std::function<void(Document&)> spoil;
    ProblemKind kind;
    ProblemSeverity severity;
    const char* words;  // part of the line
    std::set<std::string> missing = {};
};

TEST(MapProblems, EachCheckFindsExactlyItsProblem) {
    const OneProblem cases[] = {
        {"a polygon added after the compile",
         [](Document& d) { AddPolygon(d, 0, 0, 50, 0, 20, 40); }, ProblemKind::NotCompiled,
         ProblemSeverity::Error, "since it was last compiled"},
        {"a polygon deleted after the compile, MapCompiled still set",
         [](Document& d) {
             AddPolygon(d, 0, 0, 50, 0, 20, 40);
             Compile(d);
             d.Map.PolyCount = 1;
         },
         ProblemKind::NotCompiled, ProblemSeverity::Error, "Compile Map"},
        {"a sliver between the sample points",
         [](Document& d) {
             AddPolygon(d, 1, 1, 4, 1, 2, 3);
             Compile(d);
         },
         ProblemKind::PolygonInNoSector, ProblemSeverity::Error, "Polygon 2 is in no sector"},
        {"a sector naming a polygon the map lacks",
         [](Document& d) {
             for (int i = -SectorsNum; i <= SectorsNum; ++i)
                 for (int j = -SectorsNum; j <= SectorsNum; ++j)
                     if (TSectorCell& c = d.Map.SectorGrid.Cell(i, j); c.Count > 0) {
                         c.Polys[c.Count++] = 5;
                         return;
                     }
         },
         ProblemKind::SectorTableStale, ProblemSeverity::Error, "lists polygon 5, which the map"},
        {"a polygon with no area",
         [](Document& d) {
             AddPolygon(d, 0, 0, 10, 10, 20, 20);
             d.Map.SectorGridPlacement = PolygonPlacement(d.Map);
         },
         ProblemKind::DegeneratePolygon, ProblemSeverity::Error, "Polygon 2 has no area"},
        {"an image missing",
         [](Document&) {},
         ProblemKind::SceneryImageMissing,
         ProblemSeverity::Error,
         "Scenery \"tree.bmp\" (entry 1 of the list) has no image",
         {"tree.bmp"}},
        {"an entry no prop uses",
         [](Document& d) {
             d.Scenery.Names.push_back("rock.bmp");
             d.Scenery.FileDates.push_back(0);
         },
         ProblemKind::SceneryUnused, ProblemSeverity::Note,
         "\"rock.bmp\" (entry 2 of the list) is used by no"},
        {"a link to a deleted waypoint", [](Document& d) { Join(d, 2, 7); },
         ProblemKind::WaypointBrokenLink, ProblemSeverity::Error,
         "Waypoint 2 leads to waypoint 7, which does not exist"},
        {"a link to itself", [](Document& d) { Join(d, 1, 1); }, ProblemKind::WaypointBrokenLink,
         ProblemSeverity::Error, "Waypoint 1 leads to itself"},
        {"a count a waypoint cannot hold",
         [](Document& d) {
             TMapWaypoint& w = d.Map.Waypoints[9];
             w.Active = 1;
             w.ConnectionsNum = 21;
         },
         ProblemKind::WaypointBadCount, ProblemSeverity::Error, "Waypoint 9 says it has 21"},
        {"a one-way link",
         [](Document& d) {
             TMapWaypoint& w = d.Map.Waypoints[3];
             w.Active = 1;
             w.X = 120;
             w.Y = -10;
             Join(d, 2, 3);
             Join(d, 3, 1);
             Join(d, 1, 3);
         },
         ProblemKind::WaypointOneWay, ProblemSeverity::Note,
         "Waypoint 2 leads to waypoint 3, which does not lead back"},
        {"a waypoint joined to none",
         [](Document& d) {
             TMapWaypoint& w = d.Map.Waypoints[9];
             w.Active = 1;
             w.X = 0;
             w.Y = -30;
         },
         ProblemKind::WaypointAlone, ProblemSeverity::Note, "Waypoint 9 is joined to no other"},
        {"a spawn point beyond the sector square",
         [](Document& d) {
             d.Spawns[4] = {1, {}, 90000, 0, 1};
         },
         ProblemKind::OutsideMap, ProblemSeverity::Warning, "Spawn point 4 lies outside the map"},
        {"a map name too long for the file",
         [](Document& d) { d.Settings.MapName = std::string(39, 'n'); }, ProblemKind::NameTooLong,
         ProblemSeverity::Warning, "long name has 39 characters"},
        {"a texture name too long for the file",
         [](Document& d) { d.TextureName = std::string(25, 't'); }, ProblemKind::NameTooLong,
         ProblemSeverity::Warning, "has 25 characters: the file keeps the first 24"},
        {"colliders nearly at their capacity",
         [](Document& d) {
             for (int s = 1; s <= 116; ++s) {
                 d.Colliders[s].Active = 1;
                 d.Colliders[s].Radius = 10;
             }
         },
         ProblemKind::Capacity, ProblemSeverity::Note, "116 colliders of the 128"},
        {"no player spawn", [](Document& d) { d.Spawns[1].Team = 7; }, ProblemKind::NoPlayerSpawn,
         ProblemSeverity::Warning, "no spawn point for players"},
    };
    for (const OneProblem& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = SoundMap();
        c.spoil(*d);
        const auto found = Check(*d, c.missing);
        ASSERT_EQ(found.size(), 1u) << Lines(found);
        EXPECT_EQ(found[0].Kind, c.kind);
        EXPECT_EQ(found[0].Severity, c.severity);
        EXPECT_NE(ProblemLine(found[0]).find(c.words), std::string::npos) << ProblemLine(found[0]);
    }
}

TEST(MapProblems, AFullSectorAndThePolygonsItRefusedAreNamed) {
    auto d = std::make_unique<Document>();
    // 300 overlapping polygons: the sectors under them fill at 255.
    for (int k = 0; k < 300; ++k) AddPolygon(*d, -100, -100, 100, -100, 0, 100);
    d->Spawns[1] = {1, {}, 0, -120, 0};
    d->Recount();
    Compile(*d);
    const auto found = Check(*d);
    std::set<ProblemKind> kinds;
    for (const auto& p : found) kinds.insert(p.Kind);
    EXPECT_EQ(kinds, (std::set{ProblemKind::PolygonInNoSector, ProblemKind::SectorFull,
                               ProblemKind::MoreOfAKind}))
        << Lines(found);
    // More full sectors than are listed one by one: the last line of the warnings counts them.
    int full = 0;
    for (const auto& p : found) full += p.Kind == ProblemKind::SectorFull;
    EXPECT_EQ(full, MaxProblemsOfAKind);
    const MapProblem& more = found.back();
    EXPECT_EQ(more.Kind, ProblemKind::MoreOfAKind);
    EXPECT_EQ(more.Severity, ProblemSeverity::Warning);
    EXPECT_EQ(DescribeProblem(more),
              "And " + std::to_string(more.Other) + " more full sectors, not listed one by one.");
    EXPECT_GT(more.Other, 0);
    int refused = 0;
    for (const auto& p : found)
        if (p.Kind == ProblemKind::PolygonInNoSector) {
            ++refused;
            EXPECT_GT(p.Number, 255);
            EXPECT_NE(ProblemLine(p).find("was already full"), std::string::npos);
        }
    EXPECT_EQ(refused, 45);
}

TEST(MapProblems, ErrorsComeFirstAndOnlyNotesKeepValidateQuiet) {
    auto d = SoundMap();
    d->Scenery.Names.push_back("rock.bmp");
    d->Scenery.FileDates.push_back(0);
    auto notes = Check(*d);
    EXPECT_FALSE(AnyErrorOrWarning(notes));
    Join(*d, 1, 40);
    auto found = Check(*d);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Severity, ProblemSeverity::Error);
    EXPECT_EQ(found[1].Severity, ProblemSeverity::Note);
    EXPECT_TRUE(AnyErrorOrWarning(found));
}

TEST(MapProblems, ThePolygonBeingDrawnIsNoProblemYet) {
    auto d = SoundMap();
    // Two corners placed: the last slot holds them, the third still at the second.
    AddPolygon(*d, 0, 0, 30, 0, 30, 0);
    d->Map.SectorGridPlacement = PolygonPlacement(d->Map);
    MapCheckInputs in =
        CheckInputsFor(*d, TempDir("drawing"), [](const std::string&) { return false; });
    in.PolygonBeingDrawn = 2;
    EXPECT_EQ(Lines(CheckMap(*d, in)), "");
}

TEST(MapProblems, WithoutASceneryFolderTheImagesAreSaidToBeUnchecked) {
    auto d = SoundMap();
    const auto in =
        CheckInputsFor(*d, TempDir("noscenery") / "Scenery-gfx", [](const std::string&) -> bool {
            ADD_FAILURE();
            return true;
        });
    const auto found = CheckMap(*d, in);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Kind, ProblemKind::SceneryImagesUnchecked);
    EXPECT_FALSE(AnyErrorOrWarning(found));
}

TEST(Validation, ReadsTheFileAsTheEditorDoesAndListsReaderWarningsFirst) {
    const auto dir = TempDir("validation");
    auto d = SoundMap();
    Join(*d, 2, 30);
    const std::string path = PathToUtf8(dir / "broken.pmk");
    ASSERT_TRUE(WriteMapFile(*d, path, nullptr, {1}).Ok);
    auto bytes = ReadBytes(path);
    bytes.push_back(0);
    WriteBytes(path, bytes);
    RecordingHost host;
    host.Missing = {"tree.bmp"};
    const MapValidation v = ValidateMapFile(path, dir, host);
    ASSERT_TRUE(v.Read.Ok) << v.Read.Error;
    EXPECT_EQ(Lines(v.Problems),
              "warning: 1 bytes follow the last block; they are ignored\n"
              "error: Scenery \"tree.bmp\" (entry 1 of the list) has no image: no readable file "
              "of that name is in the scenery folder, so the placed scenery that uses it does "
              "not show in the game.\n"
              "error: Waypoint 2 leads to waypoint 30, which does not exist: bots that follow "
              "it get stuck. Remove the link.\n");

    const MapValidation bad = ValidateMapFile(PathToUtf8(dir / "none.pmk"), dir, host);
    EXPECT_FALSE(bad.Read.Ok);
    EXPECT_FALSE(bad.Read.Error.empty());
}

}  // namespace
}  // namespace terramold::test
