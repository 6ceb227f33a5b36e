// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>

#include "document/mapformats.h"
#include "document/polymapfile.h"
#include "testmaps.h"

using namespace terramold;
using namespace terramold::test;

namespace {

constexpr size_t PropsAt = 434880;
constexpr size_t WaypointsAt = 444064;

// A hand-built record: 3 polygons, a prop of style 5 with alpha 17, a path-2 waypoint.
std::vector<uint8_t> SmallRecord() {
    std::vector<uint8_t> b(PolymapRecordSize, 0);
    for (int k = 0; k < 9; ++k) {
        TMapVertex v =
            FillVertex(0xFF00FF00u + static_cast<uint32_t>(k), 10.0f * k, 5.0f * k, 1, 1, 0, 0);
        Patch(b, static_cast<size_t>(k) * 28, v);
        Patch(b, 33600 + static_cast<size_t>(k) * 12, TEdgeNormal{0.0f, 1.0f, 0.0f});
    }
    Patch<int32_t>(b, 48000, 3);
    b[48004] = 8;
    std::memcpy(b.data() + 48005, "sand.bmp", 8);
    Patch(b, 48032 + 16, TMapSpawnPoint{1, {}, 40, 50, 6});  // slot 2
    b[48544 + (15 * 31 + 15) * 402 + 400] = 2;               // cell (0, 0)
    Patch<int16_t>(b, 48544 + (15 * 31 + 15) * 402, 3);
    Patch<int16_t>(b, 48544 + (15 * 31 + 15) * 402 + 2, 1);
    Patch<int32_t>(b, 434868, 120);
    Patch<uint32_t>(b, 434872, 0x10203040);
    Patch<uint32_t>(b, 434876, 0xFF506070);
    b[PropsAt] = 1;
    b[PropsAt + 1] = 5;
    Patch<int32_t>(b, PropsAt + 4, 33);
    Patch<float>(b, PropsAt + 12, -7.5f);
    Patch<float>(b, PropsAt + 24, 1.0f);
    b[PropsAt + 32] = 17;
    b[WaypointsAt] = 1;
    Patch<int32_t>(b, WaypointsAt + 4, 1);
    Patch<int32_t>(b, WaypointsAt + 8, -300);
    b[WaypointsAt + 17] = 1;
    b[WaypointsAt + 21] = 6;  // not used by this format
    b[WaypointsAt + 24] = 2;
    Patch<int32_t>(b, WaypointsAt + 28, 1);
    Patch<int32_t>(b, WaypointsAt + 32, 1);
    Patch(b, 500064 + 16 * 127, TMapCollider{1, {}, 5, 6, 24});  // slot 128
    return b;
}

}  // namespace

TEST(PolymapFile, ReadsTheRecord) {
    auto dir = TempDir("read");
    WriteBytes(dir / "OLD.PmP", SmallRecord());
    Document doc;
    RecordingHost host;
    FileReport r = ReadAnyMapFile(doc, (dir / "OLD.PmP").string(), &host);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_TRUE(r.Warnings.empty());
    EXPECT_TRUE(doc.LegacyMode);
    EXPECT_EQ(doc.PolyLimit(), 400);
    EXPECT_FALSE(doc.MapCompiled);
    EXPECT_EQ(doc.Map.PolyCount, 3);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(doc.Map.PolyTypes[static_cast<size_t>(k)], 0);
    EXPECT_EQ(doc.Map.Vertices[3][2].X, 80.0f);
    EXPECT_EQ(doc.SceneryCount(), 72);
    EXPECT_EQ(doc.Scenery.Names[72], "CRATER.BMP");
    EXPECT_EQ(host.Images.size(), 72u);

    const TMapProp& p = doc.Props[1];
    EXPECT_EQ(doc.Scenery.Names[p.Style], "LIANA.BMP");
    EXPECT_EQ(p.Alpha, 255);
    EXPECT_EQ(p.Level, 1);
    EXPECT_EQ(p.Color, 0x00FFFFFFu);
    EXPECT_EQ(p.Width, 33);
    EXPECT_EQ(p.X, -7.5f);

    const TMapWaypoint& w = doc.Map.Waypoints[1];
    EXPECT_EQ(w.Path, 2);
    EXPECT_EQ(w.Special, 0);
    EXPECT_EQ(w.X, -300);
    EXPECT_EQ(w.Right, 1);
    EXPECT_EQ(w.Connections[0], 1);
    EXPECT_EQ(doc.WaypointCount, 1);

    EXPECT_TRUE(doc.Spawns[2].Active);
    EXPECT_EQ(doc.Spawns[2].Team, 6);
    EXPECT_TRUE(doc.Colliders[128].Active);
    EXPECT_EQ(doc.Map.SectorGrid.Cell(0, 0).Count, 2);
    EXPECT_EQ(doc.Map.SectorGrid.Cell(0, 0).Polys[0], 3);
    EXPECT_EQ(doc.Map.SectorsDivision, 120);
    EXPECT_EQ(doc.Map.BackgroundColorTop, 0xFF203040u);  // through the colour boxes
    EXPECT_EQ(doc.TextureName, "sand.bmp");
    EXPECT_EQ(host.Textures, std::vector<std::string>{"sand.bmp"});
    EXPECT_EQ(host.Refreshes, 0);  // the caller's
    // The settings it does not hold stay as they were.
    EXPECT_EQ(doc.Settings.MapName, "New Korvan Map");
}

TEST(PolymapFile, MissingCatalogueImagesAreReportedOnceAndTheRestIsRead) {
    auto dir = TempDir("missing");
    WriteBytes(dir / "a.pmp", SmallRecord());
    Document doc;
    RecordingHost host;
    host.Missing = {"GRASS.BMP", "ROPE.BMP"};
    FileReport r = ReadPolymapFile(doc, (dir / "a.pmp").string(), &host);
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Warnings.size(), 1u);
    EXPECT_NE(r.Warnings[0].find("2 scenery images"), std::string::npos);
    EXPECT_NE(r.Warnings[0].find("GRASS.BMP, ROPE.BMP"), std::string::npos);
    EXPECT_TRUE(doc.Colliders[128].Active);  // read past the missing images
    EXPECT_EQ(host.Textures, std::vector<std::string>{"sand.bmp"});
}

TEST(PolymapFile, RefusesDamagedRecords) {
    struct Case {
        const char* What;
        size_t Offset;
        int32_t Value;  // written as 4 bytes, or 1 byte for a cell count
        bool Byte;
        const char* Says;
    };
    const Case cases[] = {
        {"polygon count", 48000, 401, false, "401 polygons"},
        {"negative polygon count", 48000, -3, false, "-3 polygons"},
        {"cell count", 48544 + 400, 201, true, "at most 200"},
    };
    for (const Case& c : cases) {
        auto b = SmallRecord();
        if (c.Byte) {
            b[c.Offset] = static_cast<uint8_t>(c.Value);
        } else {
            Patch(b, c.Offset, c.Value);
        }
        Document doc;
        FileReport r = ParsePolymapBytes(b, doc);
        EXPECT_FALSE(r.Ok) << c.What;
        EXPECT_NE(r.Error.find(c.Says), std::string::npos) << r.Error;
    }
    auto b = SmallRecord();
    b.pop_back();
    Document doc;
    FileReport r = ParsePolymapBytes(b, doc);
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("502111 bytes"), std::string::npos) << r.Error;
}

TEST(PolymapFile, ReportsStylesOutsideTheCatalogue) {
    for (uint8_t style : {0, 73}) {
        auto b = SmallRecord();
        b[PropsAt + 1] = style;
        Document doc;
        FileReport r = ParsePolymapBytes(b, doc);
        ASSERT_TRUE(r.Ok);
        ASSERT_EQ(r.Warnings.size(), 1u);
        EXPECT_NE(r.Warnings[0].find("catalogue of 72"), std::string::npos);
    }
}

TEST(PolymapFile, RecordRoundTrip) {
    Document doc;
    ASSERT_TRUE(ParsePolymapBytes(SmallRecord(), doc).Ok);
    std::vector<uint8_t> first, second;
    ASSERT_TRUE(EncodePolymapFile(doc, first, {77}).Ok);
    Document back;
    ASSERT_TRUE(ParsePolymapBytes(first, back).Ok);
    ASSERT_TRUE(EncodePolymapFile(back, second, {77}).Ok);
    EXPECT_EQ(first, second);
    EXPECT_EQ(At<int32_t>(first, 444060), 77);
    // The stored alpha was not used; the prop's own 255 is written.
    EXPECT_EQ(first[PropsAt + 32], 255);
}

TEST(PolymapFile, WritesWhatTheOldFormatHolds) {
    auto doc = RichDocument();
    doc->Props[300] = doc->Props[1];
    doc->Props[1].Style = 260;
    std::vector<uint8_t> b;
    ASSERT_TRUE(EncodePolymapFile(*doc, b, {1}).Ok);
    ASSERT_EQ(b.size(), PolymapRecordSize);
    EXPECT_EQ(b[PropsAt + 1], 4);               // the low 8 bits of 260
    EXPECT_EQ(At<int32_t>(b, WaypointsAt), 0);  // no waypoints stored

    Document back;
    ASSERT_TRUE(ParsePolymapBytes(b, back).Ok);
    back.Recount();
    EXPECT_EQ(back.WaypointCount, 0);
    EXPECT_EQ(back.PlacedPropCount, 2);  // slot 300 is not in the file
    EXPECT_EQ(back.Map.PolyCount, 3);
    EXPECT_EQ(back.Map.SectorGrid.Cell(-3, 7).Polys[1], 1);
    EXPECT_EQ(back.Map.SectorGrid.Cell(25, -25).Count, 0);  // outside the old table

    const auto losses = PolymapLosses(*doc);
    auto mentions = [&](const std::string& what) {
        for (const auto& l : losses)
            if (l.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("4 waypoints"));
    EXPECT_TRUE(mentions("1 placed sceneries in slots above 255"));
    EXPECT_TRUE(mentions("scenery numbers above 255"));
    EXPECT_TRUE(mentions("type other than"));
    EXPECT_TRUE(mentions("scenery list is not stored"));
    EXPECT_TRUE(mentions("outside the old 31 x 31"));
    EXPECT_TRUE(mentions("map name and settings"));
}

// An old sector holds 200 polygons: a longer list is named among the losses, and the file
// keeps its first 200, so that the reader takes the file back.
TEST(PolymapFile, ASectorListingMoreThan200PolygonsIsCutAndNamed) {
    Document doc;
    doc.Map.PolyCount = 300;
    TSectorCell& cell = doc.Map.SectorGrid.Cell(2, -3);
    cell.Count = 201;
    for (int k = 0; k < cell.Count; ++k) cell.Polys[k] = static_cast<int16_t>(k + 1);
    const auto losses = PolymapLosses(doc);
    EXPECT_NE(std::find(losses.begin(), losses.end(),
                        "1 sectors list more than the 200 polygons an old sector holds"),
              losses.end());

    auto dir = TempDir("fullsector");
    const std::string path = (dir / "full.pmp").string();
    ASSERT_TRUE(WritePolymapFile(doc, path, {1}).Ok);
    Document back;
    const FileReport r = ReadAnyMapFile(back, path, nullptr);
    ASSERT_TRUE(r.Ok) << r.Error;
    const TSectorCell& read = back.Map.SectorGrid.Cell(2, -3);
    ASSERT_EQ(read.Count, 200);
    EXPECT_EQ(read.Polys[199], 200);
}

// The old format has 32 spawn slots: slot 32 is kept, slot 33 is named as lost.
TEST(PolymapFile, SpawnPointsAboveSlot32AreNamedAmongTheLosses) {
    auto losses = [](int slot) {
        Document doc;
        doc.Spawns[slot].Active = 1;
        return PolymapLosses(doc);
    };
    EXPECT_TRUE(losses(32).empty());
    EXPECT_EQ(losses(33), std::vector<std::string>{"1 spawn points in slots above 32"});
}

TEST(PolymapFile, NothingIsLostFromAMapThatCameFromOne) {
    Document doc;
    ASSERT_TRUE(ParsePolymapBytes(SmallRecord(), doc).Ok);
    EXPECT_EQ(PolymapLosses(doc),
              std::vector<std::string>{"1 waypoints: the old format stores none"});
}

TEST(PolymapFile, RefusesWhatItCannotHold) {
    auto dir = TempDir("limits");
    Document doc;
    doc.Map.PolyCount = 401;
    FileReport r = WritePolymapFile(doc, (dir / "big.pmp").string());
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("401 polygons"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "big.pmp"));

    doc.Map.PolyCount = 0;
    EXPECT_TRUE(WritePolymapFile(doc, (dir / "ABCDEFGHIJKLMNOP.PMP").string()).Ok);
    r = WritePolymapFile(doc, (dir / "ABCDEFGHIJKLMNOPQ.PMP").string());
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, "Map filename too long. Map not saved");
    // Written where the caller said, not in the current folder.
    EXPECT_EQ(std::filesystem::file_size(dir / "ABCDEFGHIJKLMNOP.PMP"), PolymapRecordSize);
}
