// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/problemfixtures.h"

#include <gtest/gtest.h>

#include "document/geometry.h"
#include "document/polymapfile.h"
#include "document/samplelattice.h"
#include "tools/compile.h"
#include "tools/compilereference.h"

namespace terramold::test {

void AddTriangle(Document& d, float x0, float y0, float x1, float y1, float x2, float y2,
                 uint8_t type) {
    auto& m = d.Map;
    const int i = ++m.PolyCount;
    m.Vertices[static_cast<size_t>(i)] = {FillVertex(0xFFFFFFFF, x0, y0, 1, 1, 0, 0),
                                          FillVertex(0xFFFFFFFF, x1, y1, 1, 1, 0, 0),
                                          FillVertex(0xFFFFFFFF, x2, y2, 1, 1, 0, 0)};
    m.PolyTypes[static_cast<size_t>(i)] = type;
    ComputePolygonNormals(m, i);
}

void CompileDocument(Document& d) {
    float cx = 0, cy = 0;
    ASSERT_TRUE(CompileMap(d, cx, cy).Compiled);
}

void BuildTableInPlace(Document& d) {
    d.Map.SectorGrid.ClearCounts();
    std::vector<FullSector> full;
    ASSERT_TRUE(compiling::FastSampleLoop(d.Map, d.Map.SectorsDivision, nullptr, full));
}

int32_t SectorStart(int s, int32_t n) {
    int32_t y = -SectorsNum * n;
    while (SectorOf(y, n) < s) y += SampleStep;
    return y;
}

void Join(Document& d, int from, int to) {
    TMapWaypoint& w = d.Map.Waypoints[from];
    w.Connections[w.ConnectionsNum++] = to;
}

std::unique_ptr<Document> SoundMap(bool legacy) {
    auto d = std::make_unique<Document>();
    // Small enough for the middle 31 x 31 sectors an old polymap file keeps.
    AddTriangle(*d, -100, 0, 100, 0, 0, 60);
    d->Spawns[1] = {1, {}, 0, -20, 0};
    d->Scenery.Names.push_back(SoundSceneryName);
    d->Scenery.FileDates.push_back(0);
    d->Props[1].Active = 1;
    d->Props[1].Style = 1;
    d->Props[1].X = 10;
    d->Props[1].Y = -40;
    d->Props[1].Alpha = 255;
    d->Props[1].Level = 1;
    d->Props[1].Color = 0x00FFFFFF;
    for (int s : {1, 2}) {
        TMapWaypoint& w = d->Map.Waypoints[s];
        w.Active = 1;
        w.X = s * 40;
        w.Y = -10;
    }
    Join(*d, 1, 2);
    Join(*d, 2, 1);
    d->Recount();
    CompileDocument(*d);
    if (!legacy) return d;
    // Through the old format: its catalogue for a list, no waypoints.
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(EncodePolymapFile(*d, bytes, {1}).Ok);
    auto old = std::make_unique<Document>();
    EXPECT_TRUE(ParsePolymapBytes(bytes, *old).Ok);
    old->LegacyMode = true;
    old->Recount();
    return old;
}

namespace {

using K = ProblemKind;
using S = ProblemSeverity;

void MovePolygon(Document& d, int k, float dx, float dy) {
    for (TMapVertex& v : d.Map.Vertices[static_cast<size_t>(k)]) {
        v.X += dx;
        v.Y += dy;
    }
}

void AddWaypoint(Document& d, int slot, int x, int y) {
    TMapWaypoint& w = d.Map.Waypoints[slot];
    w.Active = 1;
    w.X = x;
    w.Y = y;
    w.Path = 1;
}

// `count` triangles in a grid, each wide enough to hold a sample point wherever it lies, then
// compiled.
void ManyPolygons(Document& d, int count) {
    d.Map.PolyCount = 0;
    for (int k = 0; k < count; ++k) {
        const float x = static_cast<float>(k % 100) * 17 - 850,
                    y = static_cast<float>(k / 100) * 17 - 765;
        AddTriangle(d, x, y, x + 16, y, x, y + 16);
    }
    CompileDocument(d);
}

// A ring of `count` waypoints joined both ways, in the slots 1..count.
void WaypointRing(Document& d, int count) {
    auto& wp = d.Map.Waypoints;
    for (int s = 1; s <= MaxWaypoints; ++s) wp[s] = {};
    for (int s = 1; s <= count; ++s) AddWaypoint(d, s, (s % 30) * 4 - 60, (s / 30) * 4 - 60);
    for (int s = 1; s <= count; ++s) {
        Join(d, s, s % count + 1);
        Join(d, s % count + 1, s);
    }
}

// `count` triangles in the cell whose corner point is (x, y), all holding that point.
void StackAt(Document& d, int count, float x, float y) {
    for (int k = 0; k < count; ++k) AddTriangle(d, x - 1, y - 1, x + 3, y - 1, x - 1, y + 3);
}

}  // namespace

std::vector<ProblemCase> ProblemCases() {
    std::vector<ProblemCase> c;
    const auto add = [&](ProblemCase p) { c.push_back(std::move(p)); };

    // The sector table against what a compile builds.
    add({"the sound map", [](Document&) {}, {}, ""});
    add({"a polygon drawn after the compile",
         [](Document& d) { AddTriangle(d, 0, -80, 50, -80, 20, -40); },
         {{K::PolygonInNoSector, S::Error}},
         "Polygon 2 at (23.3, -66.7) is in no sector"});
    add({"a polygon moved 20 units after the compile",
         [](Document& d) { MovePolygon(d, 1, 20, 0); },
         {{K::PolygonMissingFromSectors, S::Error}},
         "Polygon 1 at (20, -10) is missing from sector ("});
    add({"a polygon moved out of every sector",
         [](Document& d) { MovePolygon(d, 1, 5000, 0); },
         {{K::PolygonInNoSector, S::Error}},
         "it lies outside the sector table"});
    add({"a polygon made smaller after the compile",
         [](Document& d) {
             for (TMapVertex& v : d.Map.Vertices[1]) v.X *= 0.5f;
             ComputePolygonNormals(d.Map, 1);
         },
         {{K::PolygonListedWhereAbsent, S::Warning}},
         "Polygon 1 at (0, -10) is listed in sector ("});
    add({"a sector naming a polygon the map lacks",
         [](Document& d) {
             TSectorCell& cell = d.Map.SectorGrid.Cell(0, 0);
             cell.Polys[cell.Count++] = 5;
         },
         {{K::SectorListsNoPolygon, S::Error}},
         "sector (0, 0) at (0, 0) lists polygon 5, which the map does not have"});
    add({"a sector naming a polygon twice",
         [](Document& d) {
             TSectorCell& cell = d.Map.SectorGrid.Cell(0, 0);
             cell.Polys[cell.Count++] = 1;
         },
         {{K::SectorListsTwice, S::Error}},
         "sector (0, 0) at (0, 0) lists polygon 1 more than once"});
    add({"a sector size of nothing",
         [](Document& d) { d.Map.SectorsDivision = 0; },
         {{K::SectorSizeInvalid, S::Error}},
         "The sector size is 0"});
    add({"a polygon partly beyond the table",
         [](Document& d) {
             AddTriangle(d, 150, -100, 260, -100, 150, -60);
             BuildTableInPlace(d);
         },
         {{K::PolygonPartlyOutside, S::Warning}},
         "Polygon 2 at (186.7, -86.7) reaches beyond the sector table, which ends 200 units"});
    add({"a polygon over the whole table, its corners all beyond it",
         [](Document& d) {
             AddTriangle(d, -300, -300, 600, -300, -300, 600, 3);
             BuildTableInPlace(d);
         },
         {{K::PolygonPartlyOutside, S::Note}},
         "Polygon 2 at (0, 0) reaches beyond the sector table"});
    add({"normals that do not fit the corners",
         [](Document& d) { d.Map.Normals[1] = {}; },
         {{K::PolygonBadNormals, S::Error}},
         "has an edge normal (1 of 3) that does not point into it"});
    add({"normals turned outward",
         [](Document& d) {
             for (TEdgeNormal& n : d.Map.Normals[1]) n.X = -n.X, n.Y = -n.Y;
         },
         {{K::PolygonBadNormals, S::Error}},
         "Polygon 1"});
    add({"a sliver between the sample points",
         [](Document& d) {
             AddTriangle(d, 1, -79, 4, -79, 2, -77);
             BuildTableInPlace(d);
         },
         {{K::PolygonInNoSector, S::Error}},
         "too thin for any point of the compile's 5-unit grid"});
    add({"a 10 x 10 triangle with its corners on the grid",
         [](Document& d) {
             AddTriangle(d, 50, -100, 60, -100, 50, -90);
             BuildTableInPlace(d);
         },
         {{K::PolygonInNoSector, S::Error}},
         "those near it lie on its edges"});
    add({"a sliver that collides with nothing",
         [](Document& d) {
             AddTriangle(d, 1, -79, 4, -79, 2, -77, 3);
             BuildTableInPlace(d);
         },
         {},
         ""});
    add({"a polygon that collides with nothing drawn after the compile",
         [](Document& d) { AddTriangle(d, 0, -80, 50, -80, 20, -40, 3); },
         {{K::PolygonInNoSector, S::Note}},
         "the sector table is older than the polygon"});
    add({"a polygon with no area",
         [](Document& d) {
             AddTriangle(d, 0, -80, 10, -70, 20, -60);
             BuildTableInPlace(d);
         },
         {{K::DegeneratePolygon, S::Error}},
         "Polygon 2 at (10, -70) has no area"});
    add({"a polygon of no known type",
         [](Document& d) { d.Map.PolyTypes[1] = 12; },
         {{K::PolygonBadType, S::Warning}},
         "has type 12, which names no polygon type"});
    // A sector holds 255: one of 256 triangles on the same corner point is left out of the
    // only sector they reach, and a larger one reaching a second sector is left out of the
    // first only.
    add({"a full sector",
         [](Document& d) {
             const int32_t n = d.Map.SectorsDivision;
             StackAt(d, 256, static_cast<float>(SectorStart(3, n)),
                     static_cast<float>(SectorStart(-8, n)));
             BuildTableInPlace(d);
         },
         {{K::PolygonInNoSector, S::Error}},
         "Polygon 257"});
    add({"a polygon left out of one full sector of two",
         [](Document& d) {
             const int32_t n = d.Map.SectorsDivision;
             const auto x = static_cast<float>(SectorStart(3, n)),
                        y = static_cast<float>(SectorStart(-8, n));
             StackAt(d, 255, x, y);
             AddTriangle(d, x - 2, y - 2, x + static_cast<float>(3 * n), y - 2, x - 2, y + 6);
             BuildTableInPlace(d);
         },
         {{K::PolygonLeftOut, S::Warning}},
         "Polygon 257"});
    add({"a sector with exactly the 255 it holds",
         [](Document& d) {
             const int32_t n = d.Map.SectorsDivision;
             StackAt(d, 255, static_cast<float>(SectorStart(3, n)),
                     static_cast<float>(SectorStart(-8, n)));
             BuildTableInPlace(d);
         },
         {},
         ""});

    // Sceneries.
    add({"an image missing",
         [](Document&) {},
         {{K::SceneryImageMissing, S::Error}},
         "Scenery \"BUSH.BMP\" (entry 1 of the list) has no image",
         {SoundSceneryName}});
    add({"an entry no placed scenery uses",
         [](Document& d) {
             d.Scenery.Names.push_back("ROCKS.BMP");
             d.Scenery.FileDates.push_back(0);
         },
         {{K::SceneryUnused, S::Note}},
         "\"ROCKS.BMP\" (entry 2 of the list) is used by no"});
    add({"an unused entry whose image is missing",
         [](Document& d) {
             d.Scenery.Names.push_back("GONE.BMP");
             d.Scenery.FileDates.push_back(0);
         },
         {{K::SceneryUnused, S::Note}},
         "\"GONE.BMP\"",
         {"GONE.BMP"}});
    add({"a placed scenery using entry 7 of a list of 1",
         [](Document& d) { d.Props[1].Style = 7; },
         {{K::PropBadScenery, S::Warning}, {K::SceneryUnused, S::Note}},
         "Placed scenery 1 at (10, -70) uses scenery 7 of a list of 1"});
    add({"a placed scenery on no level",
         [](Document& d) { d.Props[1].Level = 9; },
         {{K::PropBadLevel, S::Warning}},
         "is on level 9"});

    // Spawn points, waypoints, objects outside.
    add({"a spawn point of no known type",
         [](Document& d) {
             d.Spawns[2] = {1, {}, 5, -30, 40};
             d.Recount();
         },
         {{K::SpawnBadType, S::Warning}},
         "Spawn point 2 at (5, -30) has type 40"});
    add({"no player spawn",
         [](Document& d) { d.Spawns[1].Team = 7; },
         {{K::NoPlayerSpawn, S::Warning}},
         "no spawn point for players"});
    add({"the only player spawn is team 4", [](Document& d) { d.Spawns[1].Team = 4; }, {}, ""});
    add({"a link to a deleted waypoint",
         [](Document& d) { Join(d, 2, 7); },
         {{K::WaypointBrokenLink, S::Error}},
         "Waypoint 2 at (80, -40) leads to waypoint 7, which does not exist"});
    add({"a link to itself",
         [](Document& d) { Join(d, 1, 1); },
         {{K::WaypointBrokenLink, S::Error}},
         "Waypoint 1 at (40, -40) leads to itself"});
    add({"a count a waypoint cannot hold",
         [](Document& d) {
             AddWaypoint(d, 3, 0, -60);
             d.Map.Waypoints[3].ConnectionsNum = 21;
         },
         {{K::WaypointBadCount, S::Error}},
         "Waypoint 3 at (0, -60) says it has 21"});
    add({"a waypoint with the 20 connections it holds",
         [](Document& d) {
             for (int s = 3; s <= 21; ++s) {
                 AddWaypoint(d, s, s * 4 - 80, -60);
                 Join(d, 1, s);
                 Join(d, s, 1);
             }
         },
         {},
         ""});
    add({"a one-way link to a dead end",
         [](Document& d) {
             AddWaypoint(d, 3, 0, -60);
             Join(d, 2, 3);
         },
         {{K::WaypointOneWay, S::Note}},
         "Waypoint 2 at (80, -40) leads to waypoint 3, which does not lead back"});
    add({"a waypoint joined to none",
         [](Document& d) { AddWaypoint(d, 3, 0, -60); },
         {{K::WaypointAlone, S::Note}},
         "Waypoint 3 at (0, -60) is joined to no other"});
    add({"a spawn point beyond the sector square",
         [](Document& d) {
             d.Spawns[2] = {1, {}, 90000, 0, 1};
             d.Recount();
         },
         {{K::OutsideMap, S::Warning}},
         "Spawn point 2 at (90000, 0) lies outside the map"});
    add({"a collider beyond the sector square",
         [](Document& d) {
             d.Colliders[1] = {1, {}, -201, 0, 10};
             d.Recount();
         },
         {{K::OutsideMap, S::Warning}},
         "Collider 1 at (-201, 0) lies outside the map"});
    add({"an object just past the polygons of a map not compiled since they moved",
         [](Document& d) {
             // Out of the table's square: the next compile's reaches 100 units past them.
             MovePolygon(d, 1, 0, 5000);
             d.Spawns[2] = {1, {}, 0, 5080, 1};
             d.Recount();
         },
         {{K::PolygonInNoSector, S::Error}},
         "Polygon 1 at (0, 4990) is in no sector"});
    // Names and settings.
    add({"a map name too long for the file",
         [](Document& d) { d.Settings.MapName = std::string(39, 'n'); },
         {{K::NameTooLong, S::Warning}},
         "long name has 39 characters",
         {},
         false,
         false});
    add({"a map name of the 38 characters the file keeps",
         [](Document& d) { d.Settings.MapName = std::string(38, 'n'); },
         {},
         ""});
    add({"a texture name too long for the file",
         [](Document& d) { d.TextureName = std::string(25, 't'); },
         {{K::NameTooLong, S::Warning}},
         "has 25 characters: the file keeps the first 24",
         {},
         false,
         false});
    add({"a jet amount the bar cannot show",
         [](Document& d) { d.Settings.JetAmount = 5000; },
         {{K::SettingUnlisted, S::Warning}},
         "The jet fuel amount 5000"});
    add({"a weather that names none",
         [](Document& d) { d.Settings.Weather = 9; },
         {{K::SettingUnlisted, S::Warning}},
         "The weather number 9 names no weather"});

    // Capacities, at the threshold and one below.
    add({"colliders nearly at their capacity",
         [](Document& d) {
             for (int s = 1; s <= 116; ++s) d.Colliders[s] = {1, {}, 0, -10, 10};
             d.Recount();
         },
         {{K::Capacity, S::Note}},
         "116 colliders of the 128"});
    add({"colliders one below nearly full",
         [](Document& d) {
             for (int s = 1; s <= 115; ++s) d.Colliders[s] = {1, {}, 0, -10, 10};
             d.Recount();
         },
         {},
         ""});
    add({"9000 polygons",
         [](Document& d) { ManyPolygons(d, 9000); },
         {{K::Capacity, S::Note}},
         "9000 polygons of the 10000"});
    add({"8999 polygons", [](Document& d) { ManyPolygons(d, 8999); }, {}, ""});
    add({"450 waypoints",
         [](Document& d) { WaypointRing(d, 450); },
         {{K::Capacity, S::Note}},
         "450 waypoints of the 500"});
    add({"449 waypoints", [](Document& d) { WaypointRing(d, 449); }, {}, ""});
    // 900 entries of the 1000, each used by a placed scenery of its own.
    const auto entries = [](Document& d, int count) {
        for (int e = 2; e <= count; ++e) {
            d.Scenery.Names.push_back(SoundSceneryName);
            d.Scenery.FileDates.push_back(0);
        }
        for (int s = 1; s <= count; ++s) {
            d.Props[s] = d.Props[1];
            d.Props[s].Style = static_cast<uint16_t>(s);
        }
        d.Recount();
    };
    // (More than 500 placed sceneries are a warning of their own.)
    add({"900 scenery list entries",
         [=](Document& d) { entries(d, 900); },
         {{K::Capacity, S::Warning}, {K::Capacity, S::Note}},
         "900 placed sceneries"});
    add({"899 scenery list entries",
         [=](Document& d) { entries(d, 899); },
         {{K::Capacity, S::Warning}},
         "899 placed sceneries"});
    add({"256 placed sceneries",
         [](Document& d) {
             for (int s = 1; s <= 256; ++s) d.Props[s] = d.Props[1];
             d.Recount();
         },
         {{K::Capacity, S::Note}},
         "256 placed sceneries: older versions of the game show only 255"});
    add({"500 placed sceneries",
         [](Document& d) {
             for (int s = 1; s <= 500; ++s) d.Props[s] = d.Props[1];
             d.Recount();
         },
         {{K::Capacity, S::Note}},
         "500 placed sceneries"});
    add({"501 placed sceneries",
         [](Document& d) {
             for (int s = 1; s <= 501; ++s) d.Props[s] = d.Props[1];
             d.Recount();
         },
         {{K::Capacity, S::Warning}},
         "501 placed sceneries: the game shows at most 500"});

    // An old polymap file, by what its format holds.
    ProblemCase old{"an old polymap map as it was read", [](Document&) {}, {}, ""};
    old.Legacy = true;
    add(old);
    old = {"an old polymap map with 256 placed sceneries",
           [](Document& d) {
               for (int s = 1; s <= 256; ++s) d.Props[s] = d.Props[1];
               d.Recount();
           },
           {{K::Capacity, S::Warning}},
           "256 placed sceneries"};
    old.Legacy = true;
    old.FileKeepsIt = false;  // the old format keeps 255
    add(old);
    old = {"an old polymap sector holds 200",
           [](Document& d) {
               const int32_t n = d.Map.SectorsDivision;
               StackAt(d, 201, static_cast<float>(SectorStart(3, n)),
                       static_cast<float>(SectorStart(-8, n)));
               BuildTableInPlace(d);
           },
           {{K::PolygonInNoSector, S::Error}},
           "Polygon 202"};
    old.Legacy = true;
    add(old);
    old = {"an old polymap map reaching beyond its 31 x 31 sectors",
           [](Document& d) {
               const int32_t n = d.Map.SectorsDivision;
               const auto x = static_cast<float>(SectorStart(20, n));
               AddTriangle(d, x, -20, x + 30, -20, x, 10);
               BuildTableInPlace(d);
           },
           {{K::OldFormatOuterSectors, S::Note}},
           "1 polygon reaches sectors beyond the middle 31 x 31"};
    old.Legacy = true;
    add(old);
    return c;
}

}  // namespace terramold::test
