// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <filesystem>

#include "document/mapfile.h"
#include "document/safefile.h"
#include "document/scenerylist.h"
#include "editing/tabs/map/mappanel.h"
#include "testmaps.h"

using namespace terramold;
using namespace terramold::test;

namespace {

constexpr size_t HeaderAt = 4;
constexpr size_t PolyCountAt = 88;
constexpr size_t EmptyMapSize = 5322;

std::vector<uint8_t> Encode(Document& doc, int32_t id = 4242) {
    std::vector<uint8_t> bytes;
    FileReport r = EncodeMapFile(doc, bytes, nullptr, WriteOptions{id});
    EXPECT_TRUE(r.Ok) << r.Error;
    return bytes;
}

// Where each block of an encoded file starts.
struct Layout {
    size_t Sectors, Props, Scenery, Colliders, Spawns, Waypoints;
};

Layout Locate(const std::vector<uint8_t>& b) {
    Layout l{};
    size_t p = PolyCountAt + 4 + static_cast<size_t>(At<int32_t>(b, PolyCountAt)) * 121;
    l.Sectors = p;
    const int32_t half = At<int32_t>(b, p + 4);
    p += 8;
    for (int k = 0; k < (2 * half + 1) * (2 * half + 1); ++k) p += 2 + 2 * At<uint16_t>(b, p);
    l.Props = p;
    p += 4 + static_cast<size_t>(At<int32_t>(b, p)) * 44;
    l.Scenery = p;
    p += 4 + static_cast<size_t>(At<int32_t>(b, p)) * 55;
    l.Colliders = p;
    p += 4 + static_cast<size_t>(At<int32_t>(b, p)) * 16;
    l.Spawns = p;
    p += 4 + static_cast<size_t>(At<int32_t>(b, p)) * 16;
    l.Waypoints = p;
    return l;
}

std::unique_ptr<Document> Parse(const std::vector<uint8_t>& bytes, FileReport* report = nullptr) {
    auto doc = std::make_unique<Document>();
    FileReport r = ParseMapBytes(bytes, *doc);
    EXPECT_TRUE(r.Ok) << r.Error;
    if (report) *report = r;
    return doc;
}

}  // namespace

TEST(MapFile, EmptyNewMap) {
    Document doc;
    auto b = Encode(doc, 123456);
    ASSERT_EQ(b.size(), EmptyMapSize);
    EXPECT_EQ(At<int32_t>(b, 0), 11);
    TMapOptions h = At<TMapOptions>(b, HeaderAt);
    EXPECT_EQ(h.Name.Get(), "New Korvan Map");
    EXPECT_EQ(h.Texture.Get(), "banana.bmp");
    EXPECT_EQ(h.BackgroundColorTop, 0xFFFFFFFFu);
    EXPECT_EQ(h.BackgroundColorBottom, 0xFFFFFFFFu);
    EXPECT_EQ(h.JetAmount, 190);
    EXPECT_EQ(h.Grenades, 5);
    EXPECT_EQ(h.Medikits, 5);
    EXPECT_EQ(h.Weather, 0);
    EXPECT_EQ(h.Steps, 0);
    EXPECT_EQ(h.RandomId, 123456);
    EXPECT_EQ(At<int32_t>(b, PolyCountAt), 0);
    EXPECT_EQ(At<int32_t>(b, 92), 300);
    EXPECT_EQ(At<int32_t>(b, 96), 25);
    for (size_t k = 100; k < b.size(); ++k) ASSERT_EQ(b[k], 0) << "byte " << k;
}

TEST(MapFile, RandomIdIsDrawnInRange) {
    for (int i = 0; i < 50; ++i) {
        int32_t id = DrawRandomId();
        EXPECT_GE(id, 0);
        EXPECT_LE(id, 999999);
    }
}

TEST(MapFile, RoundTripKeepsEveryByte) {
    auto doc = RichDocument();
    auto first = Encode(*doc);
    auto back = Parse(first);
    EXPECT_EQ(Encode(*back), first);

    // Waypoints keep their slots; packed tables are packed.
    const TPolyMap& m = back->Map;
    EXPECT_TRUE(m.Waypoints[4].Active);
    EXPECT_FALSE(m.Waypoints[3].Active);
    EXPECT_EQ(m.Waypoints[1].Connections[1], 4);
    EXPECT_EQ(m.Waypoints[2].Reserved[0], 0xAB);
    EXPECT_EQ(back->Spawns[3].Team, 7);
    EXPECT_EQ(back->Props[2].Level, 2);
    EXPECT_EQ(back->Scenery.Names[2], "rock.png");
    EXPECT_EQ(m.Normals[2][0].Z, doc->Map.Normals[2][0].Z);
    EXPECT_EQ(m.SectorGrid.Cell(-3, 7).Polys[0], 2);
    EXPECT_EQ(back->Settings.MapName, "Rich \xE9tude");
    EXPECT_EQ(back->Settings.JetAmount, 500);
    JetControls jet;
    SpreadJetAmount(jet, back->Settings.JetAmount);
    EXPECT_EQ(jet.JetItem, JetItemCustom);
    EXPECT_EQ(jet.JetBarPosition, 500);
    EXPECT_EQ(WeatherItemShown(back->Settings), 3);
    EXPECT_EQ(back->Settings.Grenades, 7);
}

// Files read and written one after another on one thread share a buffer: each file written is
// just its own map, whatever was read or written before it.
TEST(MapFile, FilesReadAndWrittenInTurnAreEachTheirOwn) {
    const auto dir = TempDir("inturn");
    auto rich = RichDocument();
    const auto empty = std::make_unique<Document>();
    const WriteOptions fixed{4242};
    ASSERT_TRUE(WriteMapFile(*rich, PathToUtf8(dir / "rich.pmk"), nullptr, fixed).Ok);
    ASSERT_TRUE(WriteMapFile(*empty, PathToUtf8(dir / "empty.pmk"), nullptr, fixed).Ok);
    auto read = std::make_unique<Document>();
    ASSERT_TRUE(ReadMapFile(*read, PathToUtf8(dir / "rich.pmk")).Ok);
    ASSERT_TRUE(WriteMapFile(*empty, PathToUtf8(dir / "empty2.pmk"), nullptr, fixed).Ok);
    ASSERT_TRUE(WriteMapFile(*read, PathToUtf8(dir / "rich2.pmk"), nullptr, fixed).Ok);
    EXPECT_EQ(ReadBytes(dir / "empty.pmk"), ReadBytes(dir / "empty2.pmk"));
    EXPECT_EQ(ReadBytes(dir / "rich.pmk"), ReadBytes(dir / "rich2.pmk"));
    EXPECT_EQ(ReadBytes(dir / "rich.pmk"), Encode(*rich));
}

TEST(MapFile, ReadRunsTheViewHooksAndMarksCompiled) {
    auto dir = TempDir("read");
    auto doc = RichDocument();
    ASSERT_TRUE(WriteMapFile(*doc, (dir / "rich.pmk").string(), nullptr, {1}).Ok);

    Document target;
    RecordingHost host;
    FileReport r = ReadMapFile(target, (dir / "rich.pmk").string(), &host);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_TRUE(r.Warnings.empty());
    EXPECT_TRUE(target.MapCompiled);
    EXPECT_EQ(host.Textures, std::vector<std::string>{"rock.bmp"});
    EXPECT_EQ(host.Images, (std::vector<std::string>{"tree.bmp", "rock.png"}));
    EXPECT_EQ(target.Scenery.Widths[2], 80);
    // The device's buffers are the caller's to refresh.
    EXPECT_EQ(host.Refreshes, 0);
    EXPECT_EQ(target.Map.BackgroundVertices[0].X, -1000.0f);  // 25 * 40
}

TEST(MapFile, PropsArePackedInSlotOrder) {
    Document doc;
    AddCustomScenery(doc, "a.bmp", nullptr);
    for (int slot : {7, 3}) {
        doc.Props[slot].Active = 1;
        doc.Props[slot].Style = 1;
        doc.Props[slot].X = static_cast<float>(slot);
    }
    auto back = Parse(Encode(doc));
    EXPECT_EQ(back->Props[1].X, 3.0f);
    EXPECT_EQ(back->Props[2].X, 7.0f);
    EXPECT_FALSE(back->Props[3].Active);
}

TEST(MapFile, WaypointTableIsStoredSlotBySlot) {
    Document doc;
    for (int s : {1, 2, 4, 5}) doc.Map.Waypoints[s].Active = 1;
    auto b = Encode(doc);
    Layout l = Locate(b);
    EXPECT_EQ(At<int32_t>(b, l.Waypoints), 5);
    EXPECT_EQ(b.size(), l.Waypoints + 4 + 5 * 112);
    EXPECT_EQ(b[l.Waypoints + 4 + 2 * 112], 0);  // slot 3 stored empty
}

TEST(MapFile, IsolatedWaypointsSurviveASave) {
    Document doc;
    for (int s : {3, 10, 4999}) doc.Map.Waypoints[s].Active = 1;
    auto back = Parse(Encode(doc));
    for (int s : {3, 10, 4999}) EXPECT_TRUE(back->Map.Waypoints[s].Active) << s;
}

TEST(MapFile, LastWaypointSlotIsReportedNotDroppedSilently) {
    Document doc;
    doc.Map.Waypoints[5000].Active = 1;
    std::vector<uint8_t> bytes;
    FileReport r = EncodeMapFile(doc, bytes, nullptr, {1});
    ASSERT_TRUE(r.Ok);
    ASSERT_EQ(r.Warnings.size(), 1u);
    EXPECT_NE(r.Warnings[0].find("5000"), std::string::npos);
}

// The last slot has no room in the file: its neighbour is written, it is not.
TEST(MapFile, TheWaypointInSlot5000IsNeverWritten) {
    Document doc;
    doc.Map.Waypoints[4999] = TMapWaypoint{};
    doc.Map.Waypoints[4999].Active = 1;
    doc.Map.Waypoints[4999].X = 49;
    doc.Map.Waypoints[5000] = doc.Map.Waypoints[4999];
    doc.Map.Waypoints[5000].X = 50;
    const auto b = Encode(doc);
    EXPECT_EQ(At<int32_t>(b, Locate(b).Waypoints), 4999);
    auto back = Parse(b);
    EXPECT_EQ(back->Map.Waypoints[4999].X, 49);
    EXPECT_EQ(back->Map.Waypoints[5000].Active, 0);
}

// A header byte equal to the number of items is the first one the box does not list.
TEST(MapFile, WeatherAndStepsAtTheEdgeOfTheirLists) {
    struct Case {
        uint8_t Weather, Steps;
        int WeatherItem, StepItem;
        size_t Warnings;
    };
    for (const Case& c : {Case{3, 2, 3, 2, 0}, Case{4, 2, -1, 2, 1}, Case{3, 3, 3, -1, 1}}) {
        Document doc;
        auto b = Encode(doc);
        TMapOptions h = At<TMapOptions>(b, HeaderAt);
        h.Weather = c.Weather;
        h.Steps = c.Steps;
        Patch(b, HeaderAt, h);
        FileReport r;
        auto back = Parse(b, &r);
        EXPECT_EQ(WeatherItemShown(back->Settings), c.WeatherItem) << int{c.Weather};
        EXPECT_EQ(StepItemShown(back->Settings), c.StepItem) << int{c.Steps};
        EXPECT_EQ(r.Warnings.size(), c.Warnings);
    }
}

TEST(MapFile, LongNameIsCutTo38Characters) {
    Document doc;
    doc.Settings.MapName = std::string(40, 'n');
    auto b = Encode(doc);
    EXPECT_EQ(b[HeaderAt], 38);
    EXPECT_EQ(Parse(b)->Settings.MapName, std::string(38, 'n'));
}

TEST(MapFile, JetAmounts) {
    struct Case {
        int32_t Amount;
        int Item;
        int Position;
        bool Enabled;
    };
    const Case cases[] = {
        {0, 0, 0, true},
        {190, 4, 190, true},
        {800, 6, 800, true},
        {500, JetItemCustom, 500, true},
        {32766, JetItemInfinite, 32766, false},
        {1000, JetItemCustom, 800, true},
        {-5, JetItemCustom, 0, true},
    };
    for (const Case& c : cases) {
        Document doc;
        auto b = Encode(doc);
        TMapOptions h = At<TMapOptions>(b, HeaderAt);
        h.JetAmount = c.Amount;
        Patch(b, HeaderAt, h);
        auto back = Parse(b);
        EXPECT_EQ(back->Settings.JetAmount, c.Amount);
        JetControls s;
        SpreadJetAmount(s, back->Settings.JetAmount);
        EXPECT_EQ(s.JetItem, c.Item) << c.Amount;
        EXPECT_EQ(s.JetBarPosition, c.Position) << c.Amount;
        EXPECT_EQ(s.JetBarEnabled, c.Enabled) << c.Amount;
        // A plain open and save writes the amount back unchanged.
        EXPECT_EQ(At<TMapOptions>(Encode(*back), HeaderAt).JetAmount, c.Amount) << c.Amount;
    }
}

TEST(MapFile, UnlistedWeatherAndStepsAreKept) {
    Document doc;
    auto b = Encode(doc);
    TMapOptions h = At<TMapOptions>(b, HeaderAt);
    h.Weather = 9;
    h.Steps = 200;
    Patch(b, HeaderAt, h);
    FileReport r;
    auto back = Parse(b, &r);
    EXPECT_EQ(WeatherItemShown(back->Settings), -1);
    EXPECT_EQ(r.Warnings.size(), 2u);
    TMapOptions again = At<TMapOptions>(Encode(*back), HeaderAt);
    EXPECT_EQ(again.Weather, 9);
    EXPECT_EQ(again.Steps, 200);
}

TEST(MapFile, BackgroundAlphaComesBackOpaque) {
    auto dir = TempDir("alpha");
    Document doc;
    doc.Map.BackgroundColorTop = 0x40123456;
    ASSERT_TRUE(WriteMapFile(doc, (dir / "a.pmk").string(), nullptr, {1}).Ok);
    Document back;
    ASSERT_TRUE(ReadMapFile(back, (dir / "a.pmk").string()).Ok);
    EXPECT_EQ(back.Map.BackgroundColorTop, 0xFF123456u);
    EXPECT_EQ(back.Map.BackgroundVertices[0].Color, 0xFF123456u);
    EXPECT_EQ(ARGBToWinColor(back.Map.BackgroundColorTop), 0x563412u);
}

TEST(MapFile, SmallerSectorTableReadsItsOwnLists) {
    // N = 10: 21 x 21 lists; the cells outside stay empty.
    Bytes b;
    Document doc;
    auto full = Encode(doc);
    b.data.assign(full.begin(), full.begin() + 92);
    b.Add<int32_t>(120).Add<int32_t>(10);
    for (int i = -10; i <= 10; ++i)
        for (int j = -10; j <= 10; ++j) {
            if (i == 10 && j == -10) {
                b.Add<uint16_t>(1).Add<int16_t>(1);
            } else {
                b.Add<uint16_t>(0);
            }
        }
    for (int k = 0; k < 5; ++k) b.Add<int32_t>(0);
    FileReport r;
    auto back = Parse(b.data, &r);
    EXPECT_EQ(r.SectorHalfWidth, 10);
    EXPECT_EQ(back->Map.SectorsDivision, 120);
    EXPECT_EQ(back->Map.SectorGrid.Cell(10, -10).Count, 1);
    EXPECT_EQ(back->Map.SectorGrid.Cell(11, -10).Count, 0);
    // Written back with the full table.
    EXPECT_EQ(Encode(*back).size(), EmptyMapSize + 2);
}

// The limits themselves are sound: a full cell, and every table at its capacity but waypoints.
TEST(MapFile, TablesAtCapacityAreRead) {
    Document doc;
    doc.Map.PolyCount = MaxPolygons;
    TSectorCell& cell = doc.Map.SectorGrid.Cell(25, 25);
    for (int e = 0; e < MaxCellEntries; ++e) cell.Polys[e] = static_cast<int16_t>(e + 1);
    cell.Count = MaxCellEntries;
    for (int e = 1; e <= MaxSceneries; ++e) AddCustomScenery(doc, "s.bmp", nullptr);
    for (int s = 1; s <= MaxProps; ++s) doc.Props[s] = TMapProp{1, 0, 1};
    for (int s = 1; s <= MaxColliders; ++s) doc.Colliders[s].Active = 1;
    for (int s = 1; s <= MaxSpawns; ++s) doc.Spawns[s].Active = 1;
    doc.Map.Waypoints[MaxWaypoints - 1].Active = 1;
    const auto b = Encode(doc);
    FileReport r;
    auto back = Parse(b, &r);
    EXPECT_TRUE(r.Warnings.empty());
    EXPECT_EQ(back->Map.SectorGrid.Cell(25, 25).Count, MaxCellEntries);
    EXPECT_EQ(back->Map.SectorGrid.Cell(25, 25).Polys[254], 255);
    back->Recount();
    EXPECT_EQ(back->PlacedPropCount, MaxProps);
    EXPECT_EQ(back->SceneryCount(), MaxSceneries);
    EXPECT_EQ(back->WayTop, MaxWaypoints - 1);
    EXPECT_EQ(Encode(*back), b);
}

// Files the reader must refuse, leaving the open document as it was.
TEST(MapFile, RefusesDamagedFiles) {
    auto rich = RichDocument();
    const auto good = Encode(*rich);
    const Layout l = Locate(good);
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
        const char* Says;
    };
    auto with = [&](size_t offset, int32_t v) {
        auto b = good;
        Patch(b, offset, v);
        return b;
    };
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
    auto cellCount = [&](uint16_t v) {
        auto b = good;
        Patch(b, l.Sectors + 8, v);
        return b;
    };
    const Case cases[] = {
        {"empty file", {}, "version"},
        {"cut in the header", cut(50), "header"},
        {"cut in a polygon", cut(PolyCountAt + 4 + 121 + 60), "polygon 2 of 3"},
        {"cut in the sectors", cut(l.Sectors + 100), "sector"},
        {"cut in the waypoints", cut(good.size() - 1), "waypoint 5 of 5"},
        {"too many polygons", with(PolyCountAt, 10001), "10001 polygons"},
        {"negative polygon count", with(PolyCountAt, -1), "-1 polygons"},
        {"sector table too wide", with(l.Sectors + 4, 26), "26 cells"},
        {"negative half width", with(l.Sectors + 4, -1), "-1 cells"},
        {"cell count above 255", cellCount(256), "256 polygons"},
        {"too many props", with(l.Props, 5001), "5001 placed sceneries"},
        {"too many scenery entries", with(l.Scenery, 1001), "1001 scenery list entries"},
        {"too many colliders", with(l.Colliders, 129), "129 colliders"},
        {"too many spawns", with(l.Spawns, 256), "256 spawn points"},
        {"too many waypoints", with(l.Waypoints, 5001), "5001 waypoints"},
    };
    for (const Case& c : cases) {
        auto doc = RichDocument();
        auto dir = TempDir("bad");
        WriteBytes(dir / "bad.pmk", c.Bytes);
        RecordingHost host;
        FileReport r = ReadMapFile(*doc, (dir / "bad.pmk").string(), &host);
        EXPECT_FALSE(r.Ok) << c.What;
        EXPECT_NE(r.Error.find("bad.pmk"), std::string::npos) << c.What << ": " << r.Error;
        EXPECT_NE(r.Error.find(c.Says), std::string::npos) << c.What << ": " << r.Error;
        EXPECT_EQ(Encode(*doc), good) << c.What;
        EXPECT_EQ(host.Refreshes + host.Textures.size() + host.Images.size(), 0u) << c.What;
    }
}

TEST(MapFile, KeepsButReportsUnsoundReferences) {
    auto rich = RichDocument();
    const auto good = Encode(*rich);
    const Layout l = Locate(good);
    const size_t way1 = l.Waypoints + 4;
    struct Case {
        const char* What;
        size_t Offset;
        int Size;  // 1, 2 or 4 bytes
        int32_t Value;
        const char* Says;
    };
    const Case cases[] = {
        {"prop style past the list", l.Props + 4 + 2, 2, 3, "uses scenery 3 of a list of 2"},
        {"prop style 0", l.Props + 4 + 2, 2, 0, "uses scenery 0"},
        {"prop level", l.Props + 4 + 40, 1, 7, "level 7"},
        {"cell names no polygon", l.Sectors + 8 + 2, 2, 9, "polygon 9"},
        {"connection past the table", way1 + 32, 4, 5001, "leads to 5001"},
        {"too many connections", way1 + 28, 4, 21, "21 connections"},
        {"negative connections", way1 + 28, 4, -1, "-1 connections"},
        {"spawn type", l.Spawns + 4 + 12, 4, 17, "type 17"},
        {"polygon type", PolyCountAt + 4 + 120, 1, 10, "type 10"},
        {"version", 0, 4, 10, "version 10"},
    };
    for (const Case& c : cases) {
        auto b = good;
        if (c.Size == 1) b[c.Offset] = static_cast<uint8_t>(c.Value);
        if (c.Size == 2) Patch(b, c.Offset, static_cast<int16_t>(c.Value));
        if (c.Size == 4) Patch(b, c.Offset, c.Value);
        FileReport r;
        auto back = Parse(b, &r);
        ASSERT_EQ(r.Warnings.size(), 1u) << c.What;
        EXPECT_NE(r.Warnings[0].find(c.Says), std::string::npos) << c.What << ": " << r.Warnings[0];
        // Written back as read; the version is always written as 11.
        if (c.Offset != 0) {
            EXPECT_EQ(Encode(*back), b) << c.What;
        }
    }
    auto trailing = good;
    trailing.push_back(0);
    FileReport r;
    Parse(trailing, &r);
    ASSERT_EQ(r.Warnings.size(), 1u);
    EXPECT_NE(r.Warnings[0].find("1 bytes follow"), std::string::npos);
}

// A save leaves out what is not in use, so such a record in a packed block is reported.
TEST(MapFile, PackedRecordsMarkedUnusedAreReported) {
    auto rich = RichDocument();
    const auto good = Encode(*rich);
    const Layout l = Locate(good);
    const struct {
        size_t Offset;
        const char* Says;
    } cases[] = {
        {l.Props + 4 + 44, "placed scenery 2 is marked unused"},
        {l.Colliders + 4, "collider 1 is marked unused"},
        {l.Spawns + 4 + 2 * 16, "spawn point 3 is marked unused"},
    };
    for (const auto& c : cases) {
        auto b = good;
        b[c.Offset] = 0;
        FileReport r;
        Parse(b, &r);
        ASSERT_EQ(r.Warnings.size(), 1u) << c.Says;
        EXPECT_NE(r.Warnings[0].find(c.Says), std::string::npos) << r.Warnings[0];
    }
}

TEST(MapFile, RepeatedProblemsMakeOneLine) {
    Document doc;
    for (int s = 1; s <= 40; ++s) {
        doc.Props[s].Active = 1;
        doc.Props[s].Style = 9;
    }
    FileReport r;
    Parse(Encode(doc), &r);
    ASSERT_EQ(r.Warnings.size(), 1u);
    EXPECT_NE(r.Warnings[0].find("and 39 more"), std::string::npos);
}

TEST(MapFile, FailedSaveLeavesTheOldFile) {
    auto dir = TempDir("save");
    const auto path = (dir / "map.pmk").string();
    auto doc = RichDocument();
    ASSERT_TRUE(WriteMapFile(*doc, path, nullptr, {1}).Ok);
    const auto before = ReadBytes(path);

    const auto sceneries = doc->Scenery.Names;
    doc->Scenery.Names.resize(MaxSceneries + 2);
    FileReport r = WriteMapFile(*doc, path, nullptr, {1});
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("1001 entries"), std::string::npos) << r.Error;
    EXPECT_EQ(ReadBytes(path), before);

    doc->Scenery.Names = sceneries;
    r = WriteMapFile(*doc, (dir / "missing" / "map.pmk").string());
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("does not exist"), std::string::npos) << r.Error;

    doc->Settings.Grenades = 300;  // low byte kept: 44
    ASSERT_TRUE(WriteMapFile(*doc, path, nullptr, {1}).Ok);
    EXPECT_EQ(At<TMapOptions>(ReadBytes(path), HeaderAt).Grenades, 44);
    // Nothing but the map is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// The scenery names are a plain list that editing code changes directly.
TEST(MapFile, SceneryListOutOfStepOrPastItsCapacity) {
    Document doc;
    doc.Scenery.Names.push_back("late.bmp");  // no date beside it
    std::vector<uint8_t> b;
    ASSERT_TRUE(EncodeMapFile(doc, b, nullptr, {1}).Ok);
    EXPECT_EQ(At<int32_t>(b, Locate(b).Scenery + 4 + 51), 0);

    doc.Scenery.Names.resize(MaxSceneries + 2);
    FileReport r = EncodeMapFile(doc, b, nullptr, {1});
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("1001 entries"), std::string::npos) << r.Error;
}

TEST(MapFile, SceneryDatesComeFromTheImagesOrStayAsRead) {
    class DatedHost : public NullDocumentHost {
      public:
        std::optional<int32_t> SceneryFileDate(const std::string& name) override {
            if (name == "tree.bmp") return 0x11223344;
            return std::nullopt;
        }
    } host;
    auto doc = RichDocument();
    doc->Scenery.FileDates[2] = 0x55667788;
    std::vector<uint8_t> b;
    ASSERT_TRUE(EncodeMapFile(*doc, b, &host, {1}).Ok);
    const size_t entries = Locate(b).Scenery + 4;
    EXPECT_EQ(At<int32_t>(b, entries + 51), 0x11223344);
    EXPECT_EQ(At<int32_t>(b, entries + 55 + 51), 0x55667788);
}
