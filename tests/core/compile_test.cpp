// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/compile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "document/geometry.h"
#include "document/mapfile.h"
#include "editing/tabs/map/compilecommand.h"
#include "support/documentflags.h"
#include "support/scripteddialogs.h"
#include "testmaps.h"
#include "tools/compilereference.h"
#include "toolsfixture.h"

using namespace terramold;

namespace {

const char* MethodName(CompileMethod method) {
    return method == CompileMethod::Fast ? "fast compile" : "reference compile";
}

class RecordingCallbacks : public CompileCallbacks {
  public:
    void Started() override { Events.push_back("started"); }
    void Progress(int percent, const std::string& caption) override {
        Percents.push_back(percent);
        Events.push_back(caption);
    }
    void PumpEvents() override { ++Pumps; }
    bool StopCompile() override {
        return StopAfter >= 0 && static_cast<int>(Percents.size()) >= StopAfter;
    }
    void Finished() override { Events.push_back("finished"); }

    std::vector<std::string> Events;
    std::vector<int> Percents;
    int Pumps = 0;
    int StopAfter = -1;  // stop once this many captions were shown
};

void SetPolygon(Document& d, int j, std::initializer_list<float> xy, float z = 0) {
    auto& v = d.Map.Vertices[static_cast<size_t>(j)];
    const float* c = xy.begin();
    for (int k = 0; k < 3; ++k)
        v[static_cast<size_t>(k)] = FillVertex(0xFF000000u + static_cast<uint32_t>(j * 7 + k),
                                               c[2 * k], c[2 * k + 1], 1, 1, 0, 0);
    d.Map.Normals[static_cast<size_t>(j)] = PolygonNormals{};
    d.Map.Normals[static_cast<size_t>(j)][0].Z = z;
    d.Map.PolyCount = std::max(d.Map.PolyCount, j);
}

std::vector<uint8_t> Encode(Document& d) {
    std::vector<uint8_t> bytes;
    FileReport r = EncodeMapFile(d, bytes, nullptr, WriteOptions{4242});
    EXPECT_TRUE(r.Ok) << r.Error;
    return bytes;
}

std::vector<int> List(const Document& d, int i, int j) {
    const TSectorCell& c = d.Map.SectorGrid.Cell(i, j);
    return std::vector<int>(c.Polys, c.Polys + c.Count);
}

struct Compiled {
    CompileResult Result;
    std::vector<uint8_t> Bytes;
    float CameraX, CameraY;
};

Compiled CompileCopy(const Document& original, CompileMethod method, float camX = 0,
                     float camY = 0) {
    auto d = std::make_unique<Document>(original);
    Compiled c{CompileMap(*d, camX, camY, nullptr, nullptr, method), {}, camX, camY};
    c.Bytes = Encode(*d);
    return c;
}

// Returns the number of full sectors, so that callers can see what their maps exercised.
size_t ExpectSameCompile(const Document& doc, const std::string& what, float camX = 0,
                         float camY = 0) {
    const Compiled fast = CompileCopy(doc, CompileMethod::Fast, camX, camY);
    const Compiled ref = CompileCopy(doc, CompileMethod::Reference, camX, camY);
    EXPECT_TRUE(ref.Result.Compiled) << what << ": " << ref.Result.Message;
    EXPECT_TRUE(fast.Result.Compiled) << what;
    EXPECT_EQ(fast.Result.SectorsDivision, ref.Result.SectorsDivision) << what;
    EXPECT_EQ(fast.Result.FilledSectors, ref.Result.FilledSectors) << what;
    EXPECT_EQ(fast.Result.LongestList, ref.Result.LongestList) << what;
    EXPECT_EQ(fast.Result.FullSectors.size(), ref.Result.FullSectors.size()) << what;
    for (size_t k = 0; k < ref.Result.FullSectors.size() && k < fast.Result.FullSectors.size();
         ++k) {
        EXPECT_EQ(fast.Result.FullSectors[k].X, ref.Result.FullSectors[k].X) << what;
        EXPECT_EQ(fast.Result.FullSectors[k].Y, ref.Result.FullSectors[k].Y) << what;
        EXPECT_EQ(fast.Result.FullSectors[k].Candidates, ref.Result.FullSectors[k].Candidates)
            << what;
    }
    EXPECT_EQ(fast.CameraX, ref.CameraX) << what;
    EXPECT_EQ(fast.CameraY, ref.CameraY) << what;
    size_t diff = 0;
    while (diff < ref.Bytes.size() && diff < fast.Bytes.size() &&
           fast.Bytes[diff] == ref.Bytes[diff])
        ++diff;
    EXPECT_TRUE(diff == ref.Bytes.size() && diff == fast.Bytes.size())
        << what << ": files differ from byte " << diff;
    return ref.Result.FullSectors.size();
}

}  // namespace

TEST(CompileMap, NoPolygonsChangesNothing) {
    for (CompileMethod method : {CompileMethod::Fast, CompileMethod::Reference}) {
        SCOPED_TRACE(MethodName(method));
        auto doc = test::RichDocument();
        doc->Map.PolyCount = 0;
        test::SetFlag(doc->MapCompiled, false);
        const std::vector<uint8_t> before = Encode(*doc);
        RecordingCallbacks callbacks;
        test::RecordingHost host;
        float cx = 17, cy = -3;
        CompileResult r = CompileMap(*doc, cx, cy, &callbacks, &host, method);
        EXPECT_FALSE(r.Compiled);
        EXPECT_EQ(r.Message, "Put the polygon.");
        EXPECT_TRUE(callbacks.Events.empty());
        EXPECT_EQ(host.Refreshes, 0);
        EXPECT_FALSE(doc->MapCompiled);
        EXPECT_EQ(cx, 17);
        EXPECT_EQ(cy, -3);
        EXPECT_EQ(Encode(*doc), before);
    }
}

TEST(CompileMap, WorkedExample) {
    for (CompileMethod method : {CompileMethod::Fast, CompileMethod::Reference}) {
        SCOPED_TRACE(MethodName(method));
        Document d;
        SetPolygon(d, 1, {0, 0, 100, 0, 0, 100});
        d.Map.BackgroundColorTop = 0x00FF0000;  // red, made opaque as the colour box gives it
        d.Map.BackgroundColorBottom = 0x000000FF;
        test::RecordingHost host;
        float cx = 0, cy = 0;
        CompileResult r = CompileMap(d, cx, cy, nullptr, &host, method);
        ASSERT_TRUE(r.Compiled);
        EXPECT_EQ(r.SectorsDivision, 6);
        EXPECT_EQ(d.Map.SectorsDivision, 6);
        EXPECT_EQ(r.ShiftX, -50);
        EXPECT_EQ(r.ShiftY, -50);
        const auto& v = d.Map.Vertices[1];
        EXPECT_EQ(v[0].X, -50);
        EXPECT_EQ(v[0].Y, -50);
        EXPECT_EQ(v[1].X, 50);
        EXPECT_EQ(v[1].Y, -50);
        EXPECT_EQ(v[2].X, -50);
        EXPECT_EQ(v[2].Y, 50);
        EXPECT_EQ(cx, -50);
        EXPECT_EQ(cy, -50);
        // (-45, -45) is inside and -45 / 6 = -7.5 rounds to -8.
        EXPECT_EQ(List(d, -8, -8), std::vector<int>{1});
        EXPECT_EQ(List(d, -9, -9), std::vector<int>{});   // only (-50, -50), a corner
        EXPECT_EQ(List(d, 7, -8), std::vector<int>{1});   // (40, -45)
        EXPECT_EQ(List(d, -1, -1), std::vector<int>{1});  // (-5, -5)
        // Sector (0, 0) holds the one sample point (0, 0), and sector (8, -8) the points (45, -45)
        // and (50, -45): on the long edge or beyond it, so outside.
        EXPECT_EQ(List(d, 0, 0), std::vector<int>{});
        EXPECT_EQ(List(d, 8, -8), std::vector<int>{});
        EXPECT_EQ(r.LongestList, 1);
        EXPECT_TRUE(d.MapCompiled);
        EXPECT_EQ(host.Refreshes, 1);
        EXPECT_TRUE(d.Saved);  // Saved is left alone
        const auto& b = d.Map.BackgroundVertices;
        EXPECT_EQ(b[0].X, -150);
        EXPECT_EQ(b[0].Y, -150);
        EXPECT_EQ(b[2].X, 150);
        EXPECT_EQ(b[2].Y, 150);
        EXPECT_EQ(b[0].Color, 0xFFFF0000u);
        EXPECT_EQ(b[2].Color, 0xFF0000FFu);
    }
}

TEST(CompileMap, SectorSizeRoundsHalvesToEven) {
    const struct {
        float R;
        int32_t N;
    } cases[] = {{12.5f, 4}, {37.5f, 6}, {62.5f, 6}, {0.5f, 4}, {87.5f, 8}};
    for (const auto& c : cases) {
        Document d;
        SetPolygon(d, 1, {-c.R, -c.R, c.R, -c.R, -c.R, c.R});
        float cx = 0, cy = 0;
        CompileResult r = CompileMap(d, cx, cy);
        ASSERT_TRUE(r.Compiled);
        EXPECT_EQ(r.ShiftX, 0) << c.R;  // already centred
        EXPECT_EQ(d.Map.Vertices[1][0].X, -c.R);
        EXPECT_EQ(r.SectorsDivision, c.N) << "R = " << c.R;
    }
}

// A map lying at positive x with a centre on a half: every kind of object is rounded with halves
// going to the even number, polygons keep their fractions, inactive slots stay where they were.
TEST(CompileMap, MovesEveryKindOfObject) {
    Document d;
    SetPolygon(d, 1, {100, -50, 301, -50, 100, 50});
    d.Props[1].Active = 1, d.Props[1].X = 0.5f, d.Props[1].Y = 0.5f;
    d.Props[2].Active = 1, d.Props[2].X = 1.5f, d.Props[2].Y = -0.5f;
    d.Props[3].Active = 0, d.Props[3].X = 0.5f, d.Props[3].Y = 0.5f;
    d.Colliders[1] = TMapCollider{1, {}, 2.5f, 7.25f, 10};
    d.Spawns[1] = TMapSpawnPoint{1, {}, 7, 3, 0};
    d.Spawns[2] = TMapSpawnPoint{1, {}, 8, -4, 1};
    d.Spawns[3] = TMapSpawnPoint{0, {}, 8, -4, 1};
    d.Map.Waypoints[7].Active = 1, d.Map.Waypoints[7].X = 9, d.Map.Waypoints[7].Y = 1;
    float cx = 3, cy = 0.5f;
    CompileResult r = CompileMap(d, cx, cy);
    ASSERT_TRUE(r.Compiled);
    // x: +100, then -(100 + 301) / 2 = -200.5; y: +50, then -50.
    EXPECT_EQ(r.ShiftX, -100.5f);
    EXPECT_EQ(r.ShiftY, 0);
    EXPECT_EQ(d.Map.Vertices[1][0].X, -0.5f);
    EXPECT_EQ(d.Map.Vertices[1][1].X, 200.5f);
    const struct {
        const char* What;
        float Got, Want;
    } cases[] = {
        {"prop 1 x: 100.5 -> 100, -200.5 -> -100.5 -> -100", d.Props[1].X, -100},
        {"prop 1 y: 50.5 -> 50, -50", d.Props[1].Y, 0},
        {"prop 2 x: 101.5 -> 102, -98.5 -> -98", d.Props[2].X, -98},
        {"prop 2 y: 49.5 -> 50", d.Props[2].Y, 0},
        {"inactive prop", d.Props[3].X, 0.5f},
        {"collider x: 102.5 -> 102", d.Colliders[1].X, -98},
        {"collider y: 57.25 -> 57", d.Colliders[1].Y, 7},
        {"collider radius", d.Colliders[1].Radius, 10},
        {"spawn 1 x: 107 - 200.5 = -93.5", static_cast<float>(d.Spawns[1].X), -94},
        {"spawn 2 x: 108 - 200.5 = -92.5", static_cast<float>(d.Spawns[2].X), -92},
        {"spawn 2 y", static_cast<float>(d.Spawns[2].Y), -4},
        {"inactive spawn", static_cast<float>(d.Spawns[3].X), 8},
        {"waypoint x: 109 - 200.5 = -91.5", static_cast<float>(d.Map.Waypoints[7].X), -92},
        {"camera x: 103 - 200.5 = -97.5", cx, -98},
        {"camera y: 50.5 -> 50", cy, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Got, c.Want) << c.What;

    // The box now holds 0 on x but is not centred: a second compile moves it by -100, a third
    // not at all.
    r = CompileMap(d, cx, cy);
    EXPECT_EQ(r.ShiftX, -100);
    EXPECT_EQ(d.Map.Vertices[1][0].X, -100.5f);
    EXPECT_EQ(d.Map.Vertices[1][1].X, 100.5f);
    r = CompileMap(d, cx, cy);
    EXPECT_EQ(r.ShiftX, 0);
    EXPECT_EQ(d.Map.Vertices[1][0].X, -100.5f);
}

// The centre lies on (50.3, 50.4): a collider, a prop and the camera at 50 end up 0.3 or 0.4 short
// of 0, and a float field gets the whole number 0, which is +0.0 in the file, never -0.0.
TEST(CompileMap, AValueThatRoundsToZeroIsStoredAsPlusZero) {
    for (CompileMethod method : {CompileMethod::Fast, CompileMethod::Reference}) {
        SCOPED_TRACE(MethodName(method));
        auto d = std::make_unique<Document>();
        SetPolygon(*d, 1, {0, 0, 100.6f, 0, 0, 100.8f});
        d->Colliders[1] = TMapCollider{1, {}, 50, 50, 10};
        d->Props[1].Active = 1, d->Props[1].X = 50, d->Props[1].Y = 50;
        float camX = 50, camY = 50;
        ASSERT_TRUE(CompileMap(*d, camX, camY, nullptr, nullptr, method).Compiled);
        const float moved[] = {
            d->Colliders[1].X, d->Colliders[1].Y, d->Props[1].X, d->Props[1].Y, camX, camY};
        for (float v : moved) {
            EXPECT_EQ(v, 0.0f);
            EXPECT_FALSE(std::signbit(v));
        }
        auto plain = std::make_unique<Document>(*d);
        plain->Colliders[1].X = plain->Colliders[1].Y = plain->Props[1].X = plain->Props[1].Y =
            0.0f;
        EXPECT_EQ(Encode(*d), Encode(*plain));
    }
}

// Two triangles share the edge x + y = 0; a sliver between the sample columns 0 and 5.
TEST(CompileMap, SharedEdgesAndSlivers) {
    Document d;
    SetPolygon(d, 1, {-100, -100, 100, -100, -100, 100});
    SetPolygon(d, 2, {100, -100, 100, 100, -100, 100});
    SetPolygon(d, 3, {1, -100, 4, -100, 1, 100});
    for (CompileMethod method : {CompileMethod::Fast, CompileMethod::Reference}) {
        SCOPED_TRACE(MethodName(method));
        auto doc = std::make_unique<Document>(d);
        float cx = 0, cy = 0;
        CompileResult r = CompileMap(*doc, cx, cy, nullptr, nullptr, method);
        ASSERT_TRUE(r.Compiled);
        ASSERT_EQ(r.SectorsDivision, 8);
        // Sector (0, 0) holds the one sample point (0, 0), on the shared edge.
        EXPECT_EQ(List(*doc, 0, 0), std::vector<int>{});
        // (5, -10) lies in polygon 1, (5, -5) and (10, -10) on the edge, (10, -5) in polygon 2.
        EXPECT_EQ(List(*doc, 1, -1), (std::vector<int>{1, 2}));
        for (int i = -SectorsNum; i <= SectorsNum; ++i)
            for (int j = -SectorsNum; j <= SectorsNum; ++j) {
                const std::vector<int> list = List(*doc, i, j);
                EXPECT_EQ(std::count(list.begin(), list.end(), 3), 0) << i << ", " << j;
                EXPECT_LE(std::count(list.begin(), list.end(), 1), 1) << i << ", " << j;
            }
        EXPECT_EQ(r.LongestList, 2);
    }
}

// Normals are recomputed where the polygons stand before the move, winding included: taken
// after it, these fractional positions would give other normals.
TEST(CompileMap, RecomputesNormalsBeforeMoving) {
    Document d;
    // Counter-clockwise, with a z as a file may carry.
    SetPolygon(d, 1, {1000.1f, 3.3f, 1000.3f, 97.9f, 1090.7f, 4.1f}, 0.5f);
    const uint32_t firstColor = d.Map.Vertices[1][0].Color,
                   secondColor = d.Map.Vertices[1][1].Color;
    PolygonVertices before = d.Map.Vertices[1];
    PolygonNormals expected{};
    expected[0].Z = 0.5f;
    ComputePolygonNormals(before, expected);
    float cx = 0, cy = 0;
    ASSERT_TRUE(CompileMap(d, cx, cy).Compiled);
    EXPECT_EQ(d.Map.Vertices[1][0].Color, secondColor);  // vertices 1 and 2 swapped
    EXPECT_EQ(d.Map.Vertices[1][1].Color, firstColor);
    PolygonVertices after = d.Map.Vertices[1];
    PolygonNormals late{};
    late[0].Z = 0.5f;
    ComputePolygonNormals(after, late);
    ASSERT_NE(late[0].Y, expected[0].Y);  // the case tells the two apart
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(d.Map.Normals[1][k].X, expected[k].X) << k;
        EXPECT_EQ(d.Map.Normals[1][k].Y, expected[k].Y) << k;
        EXPECT_EQ(d.Map.Normals[1][k].Z, expected[k].Z) << k;
    }
}

// 300 polygons reach sector (0, 0); the polygons 151..300 lie to the left, so they are found
// first. The cell keeps 151..300 and then 1..105, and the sector is reported.
TEST(CompileMap, FullSectorKeepsTheFirst255Found) {
    Document d;
    for (int j = 1; j <= 150; ++j) SetPolygon(d, j, {5, 1, 15, 1, 5, 11});
    for (int j = 151; j <= 300; ++j) SetPolygon(d, j, {-15, 1, -5, 1, -15, 11});
    SetPolygon(d, 301, {-950, -950, -940, -950, -950, -940});
    SetPolygon(d, 302, {950, 950, 940, 950, 950, 940});
    std::vector<int> expected;
    for (int j = 151; j <= 300; ++j) expected.push_back(j);
    for (int j = 1; j <= 105; ++j) expected.push_back(j);
    for (CompileMethod method : {CompileMethod::Fast, CompileMethod::Reference}) {
        SCOPED_TRACE(MethodName(method));
        auto doc = std::make_unique<Document>(d);
        float cx = 0, cy = 0;
        CompileResult r = CompileMap(*doc, cx, cy, nullptr, nullptr, method);
        ASSERT_TRUE(r.Compiled);
        ASSERT_EQ(r.SectorsDivision, 42);
        EXPECT_EQ(List(*doc, 0, 0), expected);
        ASSERT_EQ(r.FullSectors.size(), 1u);
        EXPECT_EQ(r.FullSectors[0].X, 0);
        EXPECT_EQ(r.FullSectors[0].Y, 0);
        EXPECT_EQ(r.FullSectors[0].Candidates, 300);
        EXPECT_EQ(r.LongestList, 255);
        EXPECT_NE(FullSectorsMessage(r).find("sector (0, 0): 300 polygons"), std::string::npos);
        // The file holds what the cell holds.
        std::vector<uint8_t> bytes = Encode(*doc);
        auto back = std::make_unique<Document>();
        ASSERT_TRUE(ParseMapBytes(bytes, *back).Ok);
        EXPECT_EQ(List(*back, 0, 0), expected);
    }
}

TEST(CompileMap, ProgressClimbsByOneAndStopLeavesTheMapUncompiled) {
    Document d;
    SetPolygon(d, 1, {0, 0, 100, 0, 0, 100});
    SetPolygon(d, 2, {10, 10, 60, 10, 10, 60});
    for (CompileMethod method : {CompileMethod::Fast, CompileMethod::Reference}) {
        SCOPED_TRACE(MethodName(method));
        auto doc = std::make_unique<Document>(d);
        RecordingCallbacks cb;
        float cx = 0, cy = 0;
        ASSERT_TRUE(CompileMap(*doc, cx, cy, &cb, nullptr, method).Compiled);
        std::vector<std::string> expected{"started"};
        for (int p = 0; p <= 100; ++p) expected.push_back("Progress... " + std::to_string(p) + "%");
        expected.push_back("finished");
        EXPECT_EQ(cb.Events, expected);
        EXPECT_GE(cb.Pumps, 2);
        if (method == CompileMethod::Reference) {
            EXPECT_EQ(cb.Pumps, 1 + 61 * 61);
        }

        for (int stopAfter : {1, 40}) {
            auto stopped = std::make_unique<Document>(d);
            test::SetFlag(stopped->MapCompiled, true);
            test::RecordingHost host;
            RecordingCallbacks stopper;
            stopper.StopAfter = stopAfter;
            float sx = 0, sy = 0;
            CompileResult r = CompileMap(*stopped, sx, sy, &stopper, &host, method);
            EXPECT_FALSE(r.Compiled);
            EXPECT_TRUE(r.Stopped);
            EXPECT_FALSE(stopped->MapCompiled);
            EXPECT_EQ(static_cast<int>(stopper.Percents.size()), stopAfter);
            EXPECT_EQ(stopper.Events.back(), "Progress... " + std::to_string(stopAfter - 1) + "%");
            EXPECT_EQ(host.Refreshes, 0);
            EXPECT_EQ(stopped->Map.Vertices[1][0].X, -50);  // the map stays moved
            EXPECT_EQ(sx, -50);
            if (stopAfter == 1) {  // stopped at the first sample point: nothing entered yet
                int entries = 0;
                for (int i = -SectorsNum; i <= SectorsNum; ++i)
                    for (int j = -SectorsNum; j <= SectorsNum; ++j)
                        entries += stopped->Map.SectorGrid.Cell(i, j).Count;
                EXPECT_EQ(entries, 0);
            }
        }
    }
}

// Events let through while compiling that add a polygon leave a table that cannot match.
TEST(CompileMap, PolygonsAddedWhileCompilingLeaveTheMapUncompiled) {
    class AddingPump : public CompileCallbacks {
      public:
        explicit AddingPump(Document& d) : doc(d) {}
        void PumpEvents() override {
            if (++pumps == 3) SetPolygon(doc, doc.Map.PolyCount + 1, {0, 0, 10, 0, 0, 10});
        }
        Document& doc;
        int pumps = 0;
    };
    for (CompileMethod method : {CompileMethod::Fast, CompileMethod::Reference}) {
        SCOPED_TRACE(MethodName(method));
        Document d;
        SetPolygon(d, 1, {0, 0, 100, 0, 0, 100});
        test::SetFlag(d.MapCompiled, true);
        AddingPump pump(d);
        float cx = 0, cy = 0;
        CompileResult r = CompileMap(d, cx, cy, &pump, nullptr, method);
        EXPECT_FALSE(r.Compiled);
        EXPECT_EQ(r.Message, PolygonsChangedMessage);
        EXPECT_FALSE(d.MapCompiled);
    }
}

// Positions a float -> integer conversion cannot hold, or a sector table could not cover, are
// refused before anything moves.
TEST(CompileMap, RefusesMapsItCannotCompile) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* What;
        void (*Make)(Document&, float&, float&);
        const char* Says;
    };
    const Case cases[] = {
        {"NaN vertex",
         [](Document& d, float&, float&) {
             SetPolygon(d, 2, {0, 0, 10, 0, 0, 10});
             d.Map.Vertices[2][1].Y = std::numeric_limits<float>::quiet_NaN();
         },
         "polygon 2 has a vertex whose position is not a finite number"},
        {"infinite vertex",
         [](Document& d, float&, float&) {
             d.Map.Vertices[1][0].X = -std::numeric_limits<float>::infinity();
         },
         "polygon 1 has a vertex"},
        {"extent too large",
         [](Document& d, float&, float&) {
             SetPolygon(d, 2, {0, 0, 2e6f, 0, 0, 2e6f});
         },
         "reach 1000000 units from the centre, and the sector table covers at most 999912"},
        {"extent overflows",
         [](Document& d, float&, float&) {
             SetPolygon(d, 2, {-3e38f, 0, 3e38f, 0, 0, 1});
         },
         "reach inf units"},
        {"spawn beyond 32 bits",
         [](Document& d, float&, float&) {
             d.Spawns[4] = TMapSpawnPoint{1, {}, 2147483000, 0, 0};
             SetPolygon(d, 2, {-5000, 0, -4000, 0, -5000, 100});
         },
         "spawn point 4 would move beyond the range of a 32-bit whole number"},
        {"waypoint beyond 32 bits",
         [](Document& d, float&, float&) {
             d.Map.Waypoints[9].Active = 1;
             d.Map.Waypoints[9].Y = -2147483000;
             SetPolygon(d, 2, {0, 5000, 10, 5000, 0, 5010});
         },
         "waypoint 9 would move"},
        {"camera beyond 32 bits", [](Document&, float& cx, float&) { cx = 3e9f; },
         "the camera would move"},
    };
    (void)nan, (void)inf;
    for (const Case& c : cases) {
        Document d;
        SetPolygon(d, 1, {0, 0, 100, 0, 0, 100});
        float cx = 1, cy = 2;
        c.Make(d, cx, cy);
        const float cx0 = cx, cy0 = cy;
        test::SetFlag(d.MapCompiled, false);
        const std::vector<uint8_t> before = Encode(d);
        RecordingCallbacks cb;
        CompileResult r = CompileMap(d, cx, cy, &cb, nullptr);
        EXPECT_FALSE(r.Compiled) << c.What;
        EXPECT_NE(r.Message.find(c.Says), std::string::npos) << c.What << ": " << r.Message;
        EXPECT_TRUE(cb.Events.empty()) << c.What;
        EXPECT_FALSE(d.MapCompiled) << c.What;
        EXPECT_EQ(Encode(d), before) << c.What;
        EXPECT_EQ(cx, cx0) << c.What;
        EXPECT_EQ(cy, cy0) << c.What;
    }
}

// The largest map accepted: a sector size of 40000 and sample points a million units out.
TEST(CompileMap, LargestAcceptedExtent) {
    Document d;
    SetPolygon(d, 1, {-999900, -999900, 999900, -999900, -999900, 999900});
    float cx = 0, cy = 0;
    CompileResult r = CompileMap(d, cx, cy);
    ASSERT_TRUE(r.Compiled) << r.Message;
    EXPECT_EQ(r.SectorsDivision, 40000);
    EXPECT_EQ(List(d, -25, -25), std::vector<int>{1});
    EXPECT_EQ(List(d, 0, -1), std::vector<int>{1});
    EXPECT_EQ(List(d, 1, 1), std::vector<int>{});
    EXPECT_EQ(List(d, 25, 25), std::vector<int>{});
    // The diagonal cells are cut by the hypotenuse: listed when a sample point lies below it.
    for (int i = -25; i <= 25; ++i)
        for (int j = -25; j <= 25; ++j)
            if (i + j <= 0) {
                EXPECT_EQ(List(d, i, j), std::vector<int>{1}) << i << "," << j;
            } else if (i + j >= 2) {
                EXPECT_EQ(List(d, i, j), std::vector<int>{}) << i << "," << j;
            }
    // The boundary: Round((999912.5 + 100) / 25) = Round(40000.5) = 40000; one more half unit
    // is a sector size of 40001.
    for (const float reach : {999912.5f, 999913.0f}) {
        Document e;
        SetPolygon(e, 1, {-reach, -reach, reach, -reach, -reach, reach});
        EXPECT_EQ(CompileMap(e, cx, cy).Compiled, reach < 999913.0f) << reach;
    }
}

// Rounding lets the inside test of a polygon whose vertices are collinear hold at sample points
// far from it: the table lists it there, and the fast loop must find those points too.
TEST(CompileMap, DegeneratePolygonIsListedWhereRoundingAcceptsIt) {
    Document d;
    SetPolygon(d, 1, {-15, -22, -5, -34, -30, -4});
    SetPolygon(d, 2, {-300, -300, 300, -300, -300, 300});  // centred: nothing moves, n = 16
    {
        Document probe = d;
        ComputePolygonNormals(probe.Map, 1);
        ASSERT_TRUE(PointInPolygon(probe.Map, 1, -200, 200));
    }
    for (CompileMethod method : {CompileMethod::Fast, CompileMethod::Reference}) {
        SCOPED_TRACE(MethodName(method));
        auto doc = std::make_unique<Document>(d);
        float cx = 0, cy = 0;
        CompileResult r = CompileMap(*doc, cx, cy, nullptr, nullptr, method);
        ASSERT_TRUE(r.Compiled);
        ASSERT_EQ(r.ShiftX, 0);
        ASSERT_EQ(r.ShiftY, 0);
        EXPECT_EQ(r.SectorsDivision, 16);
        // -200 / 16 = -12.5 and 200 / 16 = 12.5 round to -12 and 12. Polygon 2 reaches that
        // sector at an earlier sample point, so it comes first.
        EXPECT_EQ(List(*doc, -12, 12), (std::vector<int>{2, 1}));
    }
    ExpectSameCompile(d, "degenerate polygon");
}

// Degenerate and all but degenerate shapes, each kind alone and all together, against the
// reference byte for byte: points, collinear vertices along sample columns, rows and diagonals
// (on sample points, a hair beside them, on sector borders), lines through sample points far from
// their vertices, slivers a hair wide and triangles whose edges lie on sector borders. The frame
// reaches 150: the sector size is 10, so the borders (odd multiples of 5) are sample columns and
// rows, where rounding halves to even chooses the sector.
TEST(CompileMap, FastEqualsReferenceOnDegenerateShapes) {
    using Triangle = std::array<float, 6>;
    const auto line = [](float x, float y, float dx, float dy, float f) {
        return Triangle{x, y, x + dx, y + dy, x + f * dx, y + f * dy};
    };
    const auto point = [](float x, float y) { return Triangle{x, y, x, y, x, y}; };
    // The third vertex e off the middle of the line, across it.
    const auto sliver = [](float x, float y, float dx, float dy, float e) {
        const float len = std::hypot(dx, dy);
        return Triangle{x, y, x + dx, y + dy, x + dx / 2 - e * dy / len, y + dy / 2 + e * dx / len};
    };
    const float fs[] = {0.5f, 1.7f, -0.6f};  // the third vertex between, beyond, before
    std::vector<std::pair<const char*, std::vector<Triangle>>> cases;
    cases.push_back({"points",
                     {point(0, 0), point(5, 5), point(2.5f, 7.5f), point(15, -5), point(-15, -15),
                      point(5.0001f, 0)}});
    std::vector<Triangle> columns, rows, diagonals, slivers;
    for (const float at : {5.0f, 0.0f, -15.0f, 7.0f, 2.5f, 5.0001f, -4.9999f})
        for (const float f : fs) {
            columns.push_back(line(at, -60, 0, 100, f));
            rows.push_back(line(-60, at, 100, 0, f));
        }
    const float slopes[][2] = {{100, 100}, {100, -100}, {50, 100}, {90, -30}, {70, 30}, {35, -49}};
    for (const auto& d : slopes)
        for (const float off : {0.0f, 2.5f, 0.0001f})
            for (const float f : fs)
                diagonals.push_back(
                    line(-50 + off, d[1] < 0 ? 50.0f : -50.0f, d[0], d[1] * 0.9f, f));
    // Whole-number vertices on lines that pass through sample points far away.
    for (const Triangle& t :
         {line(-15, -22, 10, -12, -1.5f), line(-13, 7, 9, -4, 1.7f), line(3, -11, -7, 13, 0.5f),
          line(-21, -8, 11, 6, 1.7f), line(1, 2, 3, 4, -0.6f), line(-7, 9, 13, -11, 0.5f)})
        diagonals.push_back(t);
    std::mt19937 rng(515);
    std::uniform_real_distribution<float> place(-80, 80), reach(0, 40);
    for (int k = 0; k < 60; ++k)
        diagonals.push_back(line(place(rng), place(rng), reach(rng), reach(rng), fs[k % 3]));
    for (const float e : {1e-5f, 1e-3f, 0.1f, 2.0f, -1e-3f})
        for (const Triangle& t : {sliver(-100, 0, 200, 0, e), sliver(5, -100, 0, 200, e),
                                  sliver(-100, -100, 200, 200, e), sliver(-85, -30, 170, 60, e)})
            slivers.push_back(t);
    cases.push_back({"lines along sample columns", columns});
    cases.push_back({"lines along sample rows", rows});
    cases.push_back({"diagonal lines", diagonals});
    cases.push_back({"slivers", slivers});
    cases.push_back({"triangles on sector borders",
                     {{5, -5, 45, -5, 5, 35},
                      {-15, -15, -15, 15, 15, -15},
                      {-5, -5, 5, -5, 5, 5},
                      {4.9f, -5, 5.1f, -5, 5, -4.9f},
                      {4.9f, -5.1f, 5.1f, -5.1f, 5, -4.9f},
                      {-25, 15, 25, 15, -25, 15.0001f}}});
    std::vector<Triangle> all;
    for (const auto& [name, triangles] : cases)
        all.insert(all.end(), triangles.begin(), triangles.end());
    cases.push_back({"all of them", all});

    const auto mapOf = [&](const std::vector<Triangle>& triangles) {
        auto d = std::make_unique<Document>();
        int j = 0;
        for (const Triangle& t : triangles)
            SetPolygon(*d, ++j, {t[0], t[1], t[2], t[3], t[4], t[5]});
        SetPolygon(*d, ++j, {-150, -150, 150, -150, -150, 150});
        return d;
    };
    for (const auto& [name, triangles] : cases) {
        ASSERT_LT(triangles.size(), static_cast<size_t>(MaxPolygons));
        ExpectSameCompile(*mapOf(triangles), name);
    }

    // Rounding lists some of the collinear polygons somewhere, so that their search is tried.
    auto d = mapOf(all);
    float cx = 0, cy = 0;
    const CompileResult ref = CompileMap(*d, cx, cy, nullptr, nullptr, CompileMethod::Reference);
    ASSERT_EQ(ref.SectorsDivision, 10);
    ASSERT_EQ(ref.ShiftX, 0);
    int collinearListed = 0;
    for (int i = -SectorsNum; i <= SectorsNum; ++i)
        for (int k = -SectorsNum; k <= SectorsNum; ++k)
            for (const int j : List(*d, i, k)) {
                const Triangle& t = all[static_cast<size_t>(j - 1)];
                if (j <= static_cast<int>(all.size()) &&
                    (double(t[2]) - t[0]) * (double(t[5]) - t[1]) ==
                        (double(t[4]) - t[0]) * (double(t[3]) - t[1]))
                    ++collinearListed;
            }
    EXPECT_GT(collinearListed, 0);
    // The same table on any number of threads, the columns cut into pieces or not.
    const std::pair<int, int32_t> runs[] = {{1, 0}, {3, 0}, {51, 0}, {2, 1}, {4, 3}};
    for (const auto& [threads, pieceColumns] : runs) {
        auto fast = std::make_unique<Document>(*d);
        fast->Map.SectorGrid.ClearCounts();
        std::vector<FullSector> full;
        ASSERT_TRUE(compiling::FastSampleLoop(fast->Map, ref.SectorsDivision, nullptr, full,
                                              threads, pieceColumns));
        EXPECT_EQ(Encode(*fast), Encode(*d)) << threads << " threads, pieces of " << pieceColumns;
    }
}

// Thin polygons inside at many sample points, and lines through a sample point in every column
// of a large map: searched otherwise than the others, they give the reference's table too.
TEST(CompileMap, FastEqualsReferenceOnThinPolygonsInsideAtManyPoints) {
    Document hugging;  // slivers a hair wide around sample rows, inside along them
    SetPolygon(hugging, 1, {-990, -0.001f, 990, -0.001f, 0, 0.002f});
    SetPolygon(hugging, 2, {-990, 5.002f, 990, 5.002f, 0, 4.999f});
    SetPolygon(hugging, 3, {-1000, -1000, 1000, -1000, -1000, 1000});
    ExpectSameCompile(hugging, "slivers along sample rows");
    Document lines;  // collinear vertices along a sample row, a column and a diagonal
    SetPolygon(lines, 1, {-10500, 0, 10500, 0, 0, 0});
    SetPolygon(lines, 2, {0, -10500, 0, 10500, 0, 5});
    SetPolygon(lines, 3, {-10500, -10500, 10500, 10500, 5, 5});
    SetPolygon(lines, 4, {-10500, 10500, 10500, -10500, -10500, 10500.001f});
    ExpectSameCompile(lines, "lines through a sample point in every column");
}

// The sector columns shared among any number of threads, whole or cut into runs of columns
// searched apart, give the reference's table: big and small triangles, slivers and a crowd that
// fills sectors.
TEST(CompileMap, FastOnAnyNumberOfThreadsGivesTheReferenceTable) {
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> place(-600, 600), turn(0, 6.2831853f);
    auto d = std::make_unique<Document>();
    for (int j = 1; j <= 600; ++j) {
        const float cx = j <= 300 ? place(rng) : place(rng) / 40;
        const float cy = j <= 300 ? place(rng) : place(rng) / 40;
        const float r = j % 50 == 0 ? 500.0f : (j <= 300 ? 30.0f : 25.0f);
        const float a = turn(rng), thin = j % 7 == 0 ? 0.002f : 2.0f;
        SetPolygon(
            *d, j,
            {cx + r * std::cos(a), cy + r * std::sin(a), cx - r * std::cos(a), cy - r * std::sin(a),
             cx + thin * r * std::cos(a + 1.5f), cy + thin * r * std::sin(a + 1.5f)});
    }
    float cx = 0, cy = 0;
    const CompileResult ref = CompileMap(*d, cx, cy, nullptr, nullptr, CompileMethod::Reference);
    ASSERT_TRUE(ref.Compiled);
    ASSERT_FALSE(ref.FullSectors.empty());
    const std::pair<int, int32_t> runs[] = {{1, 0}, {2, 0}, {5, 0}, {51, 0},
                                            {1, 1}, {1, 3}, {3, 2}, {5, 7}};
    for (const auto& [threads, pieceColumns] : runs) {
        SCOPED_TRACE(std::to_string(threads) + " threads, pieces of " +
                     std::to_string(pieceColumns));
        auto fast = std::make_unique<Document>(*d);
        fast->Map.SectorGrid.ClearCounts();
        std::vector<FullSector> full;
        ASSERT_TRUE(compiling::FastSampleLoop(fast->Map, ref.SectorsDivision, nullptr, full,
                                              threads, pieceColumns));
        EXPECT_EQ(Encode(*fast), Encode(*d));
        ASSERT_EQ(full.size(), ref.FullSectors.size());
        for (size_t k = 0; k < full.size(); ++k) {
            EXPECT_EQ(full[k].X, ref.FullSectors[k].X);
            EXPECT_EQ(full[k].Y, ref.FullSectors[k].Y);
            EXPECT_EQ(full[k].Candidates, ref.FullSectors[k].Candidates);
        }
    }
}

// Random maps of every shape that could tell the two loops apart.
TEST(CompileMap, FastEqualsReferenceOnRandomMaps) {
    std::mt19937 rng(20261224);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    enum Shape {
        Whole,
        Fraction,
        Lattice,
        Mesh,
        Slivers,
        Degenerate,
        WithZ,
        Positive,
        Negative,
        Crowded,
        ShapeCount
    };
    const char* names[] = {"whole",      "fraction", "lattice",  "mesh",     "slivers",
                           "degenerate", "normal z", "positive", "negative", "crowded"};
    size_t fullSectors = 0;
    for (int round = 0; round < 30; ++round) {
        for (int shape = 0; shape < ShapeCount; ++shape) {
            Document d;
            const int count = shape == Crowded ? whole(200, 320) : whole(1, 40);
            const float reach = shape == Crowded ? 40.0f : uniform(20, 220);
            float ox = 0, oy = 0;
            if (shape == Positive) ox = uniform(300, 900), oy = uniform(10, 500);
            if (shape == Negative) ox = -uniform(300, 900), oy = -uniform(10, 500);
            for (int j = 1; j <= count; ++j) {
                float c[6];
                float z = 0;
                switch (shape) {
                    case Whole:
                        for (float& v : c)
                            v = static_cast<float>(
                                whole(static_cast<int>(-reach), static_cast<int>(reach)));
                        break;
                    case Crowded:  // whole-number triangles around the centre: full sectors
                        for (int k = 0; k < 3; ++k) {
                            const float a = 2.0943951f * static_cast<float>(k) + uniform(0, 1.5f);
                            const float r = uniform(10, reach);
                            c[2 * k] = std::round(r * std::cos(a));
                            c[2 * k + 1] = std::round(r * std::sin(a));
                        }
                        break;
                    case Lattice:  // vertices on sample points and a hair beside them
                        for (float& v : c) {
                            v = 5.0f * static_cast<float>(whole(-40, 40));
                            if (whole(0, 2) == 0) v += whole(0, 1) ? 1e-4f : -1e-4f;
                        }
                        break;
                    case Mesh: {  // squares of a 5- or 10-unit grid, cut along a diagonal
                        const float s = whole(0, 1) ? 5.0f : 10.0f;
                        const float x = s * static_cast<float>(whole(-15, 15));
                        const float y = s * static_cast<float>(whole(-15, 15));
                        if (j % 2) {
                            const float t[6] = {x, y, x + s, y, x, y + s};
                            std::memcpy(c, t, sizeof t);
                        } else {
                            const float t[6] = {x + s, y, x + s, y + s, x, y + s};
                            std::memcpy(c, t, sizeof t);
                        }
                        break;
                    }
                    case Slivers: {
                        const float x = uniform(-reach, reach), y = uniform(-reach, reach);
                        const float dx = uniform(-reach, reach), dy = uniform(-reach, reach);
                        const float w = uniform(0.001f, 3.0f);
                        const float t[6] = {
                            x, y, x + dx, y + dy, x + dx * 0.5f + w, y + dy * 0.5f - w};
                        std::memcpy(c, t, sizeof t);
                        break;
                    }
                    case Degenerate: {  // collinear vertices and needles along sample lines
                        const float x = 5.0f * static_cast<float>(whole(-20, 20));
                        const float y = 5.0f * static_cast<float>(whole(-20, 20));
                        const float dx = 5.0f * static_cast<float>(whole(-10, 10));
                        const float dy = 5.0f * static_cast<float>(whole(-10, 10));
                        const float f = whole(0, 1) ? 0.5f : 1.3f;
                        const float e = whole(0, 2) == 0 ? 0.0f : uniform(-1e-3f, 1e-3f);
                        const float t[6] = {x, y, x + dx, y + dy, x + dx * f + e, y + dy * f};
                        std::memcpy(c, t, sizeof t);
                        break;
                    }
                    case WithZ:
                        for (float& v : c) v = uniform(-reach, reach);
                        z = whole(0, 3) == 0 ? 0.0f : uniform(-3, 3);
                        break;
                    default:
                        for (float& v : c) v = uniform(-reach, reach);
                }
                for (int k = 0; k < 6; k += 2) c[k] += ox, c[k + 1] += oy;
                SetPolygon(d, j, {c[0], c[1], c[2], c[3], c[4], c[5]}, z);
            }
            for (int s = 1; s <= 3; ++s)
                d.Spawns[s] = TMapSpawnPoint{1, {}, whole(-500, 500), whole(-500, 500), 0};
            d.Props[1].Active = 1, d.Props[1].X = uniform(-500, 500), d.Props[1].Y = 0.5f;
            d.Colliders[2] = TMapCollider{1, {}, uniform(-50, 50), -7.5f, 3};
            d.Map.Waypoints[3].Active = 1, d.Map.Waypoints[3].X = whole(-99, 99);
            const float camX = static_cast<float>(whole(-300, 300)), camY = 0;
            fullSectors += ExpectSameCompile(
                d, std::string(names[shape]) + " map " + std::to_string(round), camX, camY);
            if (shape == Positive && round % 5 == 0) {  // and a second compile of its result
                Document again = d;
                float ax = camX, ay = camY;
                ASSERT_TRUE(CompileMap(again, ax, ay).Compiled);
                ExpectSameCompile(again, "second compile " + std::to_string(round), ax, ay);
            }
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(fullSectors, 0u);  // the crowded maps reach the limit of a sector
}

namespace terramold::test {
namespace {

// " Compile Map " in the editor: the button and the quiet flag come back, the camera moves with
// the map, and a compile that changed what the file holds is a change closing asks about.
// With the window's clock, the compile's many calls reach the window's events only every
// CompileEventsInterval, each time with a frame wanted; the table is the same.
TEST(RunCompileMap, EventsAreLetThroughAtMostEveryIntervalAndTheTableIsTheSame) {
    auto compiled = [](const std::function<uint32_t()>& clock, int& pumps, int& framesWanted) {
        ToolsFixture f;
        f.AddPolygon({TPoint2{0, 0}, TPoint2{100, 0}, TPoint2{0, 100}});
        f.AddPolygon({TPoint2{-300, 40}, TPoint2{500, 60}, TPoint2{20, 700}});
        pumps = framesWanted = 0;
        const CompileResult r = RunCompileMap(
            *f.E,
            [&] {
                ++pumps;
                if (f.E->FrameWanted()) ++framesWanted;
                f.E->FrameDrawn();
            },
            CompileMethod::Fast, clock);
        EXPECT_TRUE(r.Compiled);
        std::vector<uint8_t> bytes;
        WriteOptions fixed;
        fixed.RandomId = 0;
        EXPECT_TRUE(EncodeMapFile(f.D(), bytes, nullptr, fixed).Ok);
        return bytes;
    };
    int everyCall = 0, wanted = 0;
    const auto reference = compiled({}, everyCall, wanted);
    ASSERT_GT(everyCall, 100);  // at least one per percent
    EXPECT_GT(wanted, 100);     // every percent is a new caption

    struct Case {
        uint32_t MsPerCall;
        int Pumps;
    };
    for (const Case c : {Case{0, 1}, Case{CompileEventsInterval, everyCall},
                         Case{1, everyCall / static_cast<int>(CompileEventsInterval)}}) {
        uint32_t now = 7;
        int pumps = 0;
        const auto file = compiled([&] { return now += c.MsPerCall; }, pumps, wanted);
        EXPECT_NEAR(pumps, c.Pumps, 2) << c.MsPerCall;
        EXPECT_TRUE(file == reference) << c.MsPerCall;
    }
}

// The box of full sectors is the compile's end: the window shows the last caption, 100 %, not
// the one its events last saw.
TEST(RunCompileMap, ItsBoxComesUnderItsLastCaption) {
    ToolsFixture f;
    for (int k = 0; k < 300; ++k) f.AddPolygon({TPoint2{0, 0}, TPoint2{100, 0}, TPoint2{0, 100}});
    std::string shown;
    const CompileResult r = RunCompileMap(
        *f.E, [&] { shown = WindowCaption(*f.E); }, CompileMethod::Fast, [] { return 7u; });
    ASSERT_TRUE(r.Compiled);
    ASSERT_FALSE(r.FullSectors.empty());
    ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
    EXPECT_EQ(shown, "Progress... 100%");
}

TEST(RunCompileMap, ACompileThatChangedTheMapLeavesItUnsaved) {
    ToolsFixture f;
    f.AddPolygon({TPoint2{0, 0}, TPoint2{100, 0}, TPoint2{0, 100}});
    test::SetFlag(f.D().Saved, true);
    f.E->Camera().CameraX = 10;
    int pumps = 0;
    const CompileResult r = RunCompileMap(*f.E, [&] {
        ++pumps;
        EXPECT_FALSE(f.C().SectorsEnabled);
        EXPECT_TRUE(f.E->Compiling());
    });
    ASSERT_TRUE(r.Compiled);
    EXPECT_GT(pumps, 0);
    EXPECT_TRUE(f.C().SectorsEnabled);
    EXPECT_FALSE(f.E->Compiling() || f.E->Quiet());
    EXPECT_TRUE(f.D().MapCompiled);
    EXPECT_EQ(f.E->Camera().CameraX, -40);
    EXPECT_EQ(f.E->History().UndoNames().front(), "Compile map");  // a step Undo takes back
    EXPECT_FALSE(f.D().Saved);

    // Compiled again, the centred map and its table stay as they are: nothing to ask about.
    test::SetFlag(f.D().Saved, true);
    ASSERT_TRUE(RunCompileMap(*f.E, {}).Compiled);
    EXPECT_TRUE(f.D().Saved);
}

// The editor shows what the compile says: why it refused the map, or the sectors it filled.
TEST(RunCompileMap, ShowsTheRefusalOrTheFullSectors) {
    ToolsFixture f;
    EXPECT_FALSE(RunCompileMap(*f.E, {}).Compiled);
    EXPECT_EQ(f.Dialogs.Texts(), std::vector<std::string>{NoPolygonsMessage});

    f.Dialogs.Shown.clear();
    for (int j = 1; j <= 300; ++j) SetPolygon(f.D(), j, {5, 1, 15, 1, 5, 11});
    const CompileResult r = RunCompileMap(*f.E, {});
    ASSERT_TRUE(r.Compiled);
    ASSERT_FALSE(r.FullSectors.empty());
    EXPECT_EQ(f.Dialogs.Texts(), std::vector<std::string>{FullSectorsMessage(r)});
}

}  // namespace
}  // namespace terramold::test
