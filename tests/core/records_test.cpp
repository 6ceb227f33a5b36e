// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory records are copied to and from files whole, so their layout is the file's.
#include <gtest/gtest.h>

#include "document/ansitext.h"
#include "document/document.h"
#include "document/maptypes.h"
#include "testmaps.h"

using namespace terramold;
using terramold::test::Bytes;

namespace {

// The whole of `b` as one record.
template <class T>
T FromBytes(const std::vector<uint8_t>& b) {
    EXPECT_EQ(b.size(), sizeof(T));
    return terramold::test::At<T>(b, 0);
}

}  // namespace

TEST(Records, VertexAndPolygon) {
    Bytes b;
    for (int i = 0; i < 3; ++i)
        b.Add(1.5f + i).Add(-2.0f).Add(1.0f).Add(1.0f).Add(0x80FF0000u + i).Add(0.25f).Add(4.0f);
    for (int i = 0; i < 3; ++i) b.Add(0.6f).Add(-0.8f).Add(0.5f * i);
    b.Add<uint8_t>(9);
    auto p = FromBytes<TMapPolygon>(b.data);
    EXPECT_EQ(PolygonVertex(p, 2).X, 3.5f);
    EXPECT_EQ(PolygonVertex(p, 1).Color, 0x80FF0001u);
    EXPECT_EQ(PolygonVertex(p, 0).Tv, 4.0f);
    EXPECT_EQ(PolygonNormal(p, 2).Z, 1.0f);
    EXPECT_EQ(PolygonNormal(p, 1).Y, -0.8f);
    const uint8_t type = p.PolyType;
    EXPECT_EQ(type, 9);
}

TEST(Records, Header) {
    Bytes b;
    b.ShortString("Desert", 38).ShortString("sand.bmp", 24);
    b.Add(0xFF112233u).Add(0x80445566u).Add<int32_t>(32766);
    b.Add<uint8_t>(12).Add<uint8_t>(3).Add<uint8_t>(2).Add<uint8_t>(1).Add<int32_t>(999999);
    auto h = FromBytes<TMapOptions>(b.data);
    EXPECT_EQ(h.Name.Get(), "Desert");
    EXPECT_EQ(h.Texture.Get(), "sand.bmp");
    EXPECT_EQ(h.BackgroundColorTop, 0xFF112233u);
    EXPECT_EQ(h.BackgroundColorBottom, 0x80445566u);
    EXPECT_EQ(h.JetAmount, 32766);
    EXPECT_EQ(h.Grenades, 12);
    EXPECT_EQ(h.Medikits, 3);
    EXPECT_EQ(h.Weather, 2);
    EXPECT_EQ(h.Steps, 1);
    EXPECT_EQ(h.RandomId, 999999);
}

TEST(Records, PropKeepsItsPadding) {
    Bytes b;
    b.Add<uint8_t>(1).Add<uint8_t>(0x5A).Add<uint16_t>(0x1234).Add<int32_t>(64).Add<int32_t>(48);
    b.Add(10.5f).Add(-3.0f).Add(1.25f).Add(2.0f).Add(0.5f);
    b.Add<uint8_t>(200).Add<uint8_t>(1).Add<uint8_t>(2).Add<uint8_t>(3);
    b.Add(0xFFA0B0C0u).Add<uint8_t>(2).Zeros(3);
    auto p = FromBytes<TMapProp>(b.data);
    EXPECT_EQ(p.Active, 1);
    EXPECT_EQ(p.Pad1, 0x5A);
    EXPECT_EQ(p.Style, 0x1234);
    EXPECT_EQ(p.Width, 64);
    EXPECT_EQ(p.Height, 48);
    EXPECT_EQ(p.X, 10.5f);
    EXPECT_EQ(p.ScaleY, 0.5f);
    EXPECT_EQ(p.Alpha, 200);
    EXPECT_EQ(p.Pad2[2], 3);
    EXPECT_EQ(p.Color, 0xFFA0B0C0u);
    EXPECT_EQ(p.Level, 2);
}

TEST(Records, SceneryEntryColliderSpawn) {
    Bytes e;
    e.ShortString("jungletree.bmp", 50).Add<int32_t>(0x5A5B1234);
    auto entry = FromBytes<TSceneryEntry>(e.data);
    EXPECT_EQ(entry.Name.Get(), "jungletree.bmp");
    const int32_t date = entry.FileDate;
    EXPECT_EQ(date, 0x5A5B1234);

    Bytes c;
    c.Add<uint8_t>(1).Zeros(3).Add(1.5f).Add(-2.5f).Add(24.0f);
    auto col = FromBytes<TMapCollider>(c.data);
    EXPECT_EQ(col.X, 1.5f);
    EXPECT_EQ(col.Y, -2.5f);
    EXPECT_EQ(col.Radius, 24.0f);

    Bytes s;
    s.Add<uint8_t>(1).Zeros(3).Add<int32_t>(-40).Add<int32_t>(70).Add<int32_t>(16);
    auto sp = FromBytes<TMapSpawnPoint>(s.data);
    EXPECT_EQ(sp.X, -40);
    EXPECT_EQ(sp.Y, 70);
    EXPECT_EQ(sp.Team, 16);
}

TEST(Records, Waypoint) {
    Bytes b;
    b.Add<uint8_t>(1).Zeros(3).Add<int32_t>(17).Add<int32_t>(-100).Add<int32_t>(250);
    for (uint8_t v : {1, 0, 1, 0, 1}) b.Add<uint8_t>(v);
    b.Add<uint8_t>(2).Add<uint8_t>(6).Add<uint8_t>(0xC1).Add<uint8_t>(0xC2).Zeros(3);
    b.Add<int32_t>(3);
    for (int i = 1; i <= 20; ++i) b.Add<int32_t>(i * 100);
    auto w = FromBytes<TMapWaypoint>(b.data);
    EXPECT_EQ(w.Id, 17);
    EXPECT_EQ(w.X, -100);
    EXPECT_EQ(w.Y, 250);
    EXPECT_EQ(w.Left, 1);
    EXPECT_EQ(w.Right, 0);
    EXPECT_EQ(w.Fly, 1);
    EXPECT_EQ(w.Path, 2);
    EXPECT_EQ(w.Special, 6);
    EXPECT_EQ(w.Reserved[0], 0xC1);
    EXPECT_EQ(w.Reserved[1], 0xC2);
    EXPECT_EQ(w.ConnectionsNum, 3);
    EXPECT_EQ(w.Connections[0], 100);
    EXPECT_EQ(w.Connections[19], 2000);
}

TEST(Records, ShortStringNeverReadsPastItsCapacity) {
    ShortString<4> s;
    s.Set("abcdefg");
    EXPECT_EQ(s.Length, 4);
    EXPECT_EQ(s.Get(), "abcd");
    s.Length = 200;  // as a damaged file may hold
    EXPECT_EQ(s.Get(), "abcd");
    s.Set("x");
    EXPECT_EQ(s.Chars[1], 0);  // unused bytes written as 0
}

TEST(Colours, ConversionBetweenInterfaceAndDocument) {
    EXPECT_EQ(WinColorToARGB(0x0000FF), 0xFFFF0000u);  // pure red
    EXPECT_EQ(ARGBToWinColor(0xFFFF0000u), 0x0000FFu);
    EXPECT_EQ(WinColorToARGB(0x123456), 0xFF563412u);
    EXPECT_EQ(ARGBToWinColor(0x7F563412u), 0x123456u);  // alpha dropped
}

TEST(FillVertexTest, DerivesTextureCoordinatesOnlyFromZero) {
    TMapVertex v = FillVertex(0xFFFFFFFF, 480, 360, 1, 1, 0, 0);
    EXPECT_EQ(v.Tu, 1.0f);
    EXPECT_EQ(v.Tv, 1.0f);
    v = FillVertex(0xFFFFFFFF, 480, 360, 1, 1, 0, 0.5f);
    EXPECT_EQ(v.Tu, 0.0f);
    EXPECT_EQ(v.Tv, 0.5f);
    EXPECT_EQ(v.Rhw, 1.0f);
    EXPECT_EQ(v.Color, 0xFFFFFFFFu);
}

TEST(AnsiText, RoundTripsEveryByte) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    bool lossy = false;
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all), &lossy), all);
    EXPECT_FALSE(lossy);
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");       // euro sign
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD", &lossy), "?");  // no Windows-1252 form
    EXPECT_TRUE(lossy);
    // A broken or overlong sequence becomes one '?' and the text after it is kept.
    EXPECT_EQ(Utf8ToCp1252("\xC3"
                           "A\xE2\x82"
                           "B\xC1\x81"
                           "C\xE2"),
              "?A?B?C?");
}

TEST(SlotTables, NewObjectsTakeTheFirstFreeSlot) {
    Document doc;
    EXPECT_EQ(FreeSlot(doc.Colliders), 1);
    for (int s : {1, 2, 4}) doc.Colliders[s].Active = 1;
    EXPECT_EQ(FreeSlot(doc.Colliders), 3);
    for (int s = 1; s <= MaxColliders; ++s) doc.Colliders[s].Active = 1;
    EXPECT_EQ(FreeSlot(doc.Colliders), 0);
    doc.Map.Waypoints[MaxWaypoints].Active = 0;
    for (int s = 1; s < MaxWaypoints; ++s) doc.Map.Waypoints[s].Active = 1;
    EXPECT_EQ(FreeSlot(doc.Map.Waypoints, MaxWaypoints - 1), 0);  // the last slot is left out
    EXPECT_EQ(FreeSlot(doc.Map.Waypoints), MaxWaypoints);
}
