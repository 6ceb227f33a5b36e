// SPDX-License-Identifier: GPL-3.0-or-later
// Every place where records close up or move: the packed tables of a map file (read back by Undo
// and by opening a saved map), deleting polygons and Send Back. Records that stay must stay whole
// wherever the gaps are: before, between or after them, and when a record keeps its own place.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/safefile.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/tabs/polygons/polygontools.h"
#include "mousetest.h"
#include "support/documentflags.h"

using namespace terramold;
using namespace terramold::test;

namespace {

// Which slots hold a record: 'x' a record, '-' an empty slot (or, for polygons, one that goes).
const std::vector<std::string> Patterns = {"x",   "-x",  "x-",    "xx-",
                                           "-xx", "x-x", "xx-x-", "--x-xx--"};

template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T, int N>
std::vector<T> Active(const SlotTable<T, N>& table) {
    std::vector<T> records;
    for (int s = 1; s <= N; ++s)
        if (table[s].Active) records.push_back(table[s]);
    return records;
}

template <class T>
void ExpectSameRecords(const std::vector<T>& got, const std::vector<T>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < got.size(); ++k) EXPECT_TRUE(SameBytes(got[k], want[k])) << what << k;
}

class Compaction : public MouseTest {
  protected:
    void SetUp() override {
        MouseTest::SetUp();
        E.Config.ConfirmationOfFile = false;  // New Map asks nothing
        // The props' images are in the list.
        Writable(E).Scenery.Names = {"", "a.bmp", "b.bmp"};
        Writable(E).Scenery.FileDates = {0, 0, 0};
    }

    // Records with fields told apart by their slot, in the slots the pattern marks.
    void Fill(const std::string& pattern) {
        Document& d = Writable(E);
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] != 'x') continue;
            const int s = static_cast<int>(i) + 1;
            const auto f = static_cast<float>(s);
            TMapProp& p = d.Props[s];
            p.Active = 1;
            p.Style = static_cast<uint16_t>(1 + s % 2);
            p.Width = 10 + s;
            p.Height = 20 + s;
            p.X = 3 * f, p.Y = -f, p.Rotation = f / 8, p.ScaleX = 1 + f, p.ScaleY = 2;
            p.Alpha = static_cast<uint8_t>(200 + s);
            p.Color = 0xFF000000u | static_cast<uint32_t>(s);
            p.Level = static_cast<uint8_t>(s % 3);
            d.Spawns[s] = {1, {}, 7 * s, -s, s % 17};
            d.Colliders[s] = {1, {}, f, 2 * f, 10 + f};
            TMapWaypoint& w = d.Map.Waypoints[s];
            w.Active = 1;
            w.Id = s;
            w.X = 11 * s;
            w.Y = s;
            w.Path = static_cast<uint8_t>(1 + s % 2);
            w.ConnectionsNum = 1;
            w.Connections[0] = s;
        }
        d.Recount();
    }
};

TEST_F(Compaction, PackedTablesComeBackWholeThroughUndoAndThroughASavedMap) {
    for (const std::string& pattern : Patterns) {
        SCOPED_TRACE(pattern);
        NewMap(E);
        Fill(pattern);
        const auto props = Active(E.Doc().Props);
        const auto spawns = Active(E.Doc().Spawns);
        const auto colliders = Active(E.Doc().Colliders);
        const auto waypoints = E.Doc().Map.Waypoints;
        auto expectWhole = [&](const char* when) {
            SCOPED_TRACE(when);
            ExpectSameRecords(Active(E.Doc().Props), props, "prop ");
            ExpectSameRecords(Active(E.Doc().Spawns), spawns, "spawn point ");
            ExpectSameRecords(Active(E.Doc().Colliders), colliders, "collider ");
            // Waypoints keep their slots: connections name them.
            for (int s = 1; s <= static_cast<int>(pattern.size()); ++s) {
                const TMapWaypoint& w = E.Doc().Map.Waypoints[s];
                if (waypoints[s].Active)
                    EXPECT_TRUE(SameBytes(w, waypoints[s])) << "waypoint " << s;
                else
                    EXPECT_FALSE(w.Active) << "waypoint " << s;
            }
        };

        ASSERT_TRUE(E.WriteUndoSnapshot());
        Undo(E);
        expectWhole("after Undo");

        const std::string path = PathToUtf8(F.MapsDir() / "packed.pmk");
        F.Dialogs.Answers = {true};  // saved although not compiled
        F.Dialogs.Files = {path};
        ASSERT_TRUE(SaveMap(E));
        NewMap(E);
        ASSERT_TRUE(LoadFile(E, path));
        expectWhole("after saving and opening again");
    }
}

// Polygons 1..n of the pattern's length, each with its own place, colours and type.
struct PolygonRecord {
    PolygonVertices Vertices;
    PolygonNormals Normals;
    uint8_t Type;
};

TEST_F(Compaction, DeletingPolygonsLeavesTheOthersWholeAndInOrder) {
    for (const std::string& pattern : Patterns) {
        SCOPED_TRACE(pattern);
        NewMap(E);
        std::vector<PolygonRecord> kept;
        S.MultiSelectionCount = 0;
        for (size_t i = 0; i < pattern.size(); ++i) {
            const int p = AddTriangle(40.0f * static_cast<float>(i), 0,
                                      40.0f * static_cast<float>(i) + 30, 5, 40.0f * float(i), 25,
                                      0xFF000000u + static_cast<uint32_t>(i), uint8_t(i));
            if (pattern[i] == 'x')
                kept.push_back({M.Vertices[p], M.Normals[p], M.PolyTypes[p]});
            else
                S.MultiSelection[++S.MultiSelectionCount] = p;
        }
        SetFlag(Writable(E).MapCompiled, true);
        RightClick(-500, -500, CtrlKey);
        ASSERT_EQ(M.PolyCount, static_cast<int>(kept.size()));
        for (size_t k = 0; k < kept.size(); ++k) {
            const int p = static_cast<int>(k) + 1;
            EXPECT_TRUE(SameBytes(M.Vertices[p], kept[k].Vertices)) << p;
            EXPECT_TRUE(SameBytes(M.Normals[p], kept[k].Normals)) << p;
            EXPECT_EQ(M.PolyTypes[p], kept[k].Type) << p;
        }
        // The sector table follows the numbers that moved: the map stays compiled.
        EXPECT_TRUE(E.Doc().MapCompiled);
    }
}

TEST_F(Compaction, SendBackMovesWholePolygonsAndKeepsTheOthersInOrder) {
    // 'x' marks the polygons sent back; they go first in the order of the list.
    for (const std::string& pattern : Patterns) {
        SCOPED_TRACE(pattern);
        NewMap(E);
        std::vector<PolygonRecord> front, back;
        S.MultiSelectionCount = 0;
        for (size_t i = 0; i < pattern.size(); ++i) {
            const int p = AddTriangle(40.0f * static_cast<float>(i), 0,
                                      40.0f * static_cast<float>(i) + 30, 5, 40.0f * float(i), 25,
                                      0xFF000000u + static_cast<uint32_t>(i), uint8_t(i));
            (pattern[i] == 'x' ? front : back)
                .push_back({M.Vertices[p], M.Normals[p], M.PolyTypes[p]});
            if (pattern[i] == 'x') S.MultiSelection[++S.MultiSelectionCount] = p;
        }
        SendBack(E);
        front.insert(front.end(), back.begin(), back.end());
        ASSERT_EQ(M.PolyCount, static_cast<int>(front.size()));
        for (size_t k = 0; k < front.size(); ++k) {
            const int p = static_cast<int>(k) + 1;
            EXPECT_TRUE(SameBytes(M.Vertices[p], front[k].Vertices)) << p;
            EXPECT_TRUE(SameBytes(M.Normals[p], front[k].Normals)) << p;
            EXPECT_EQ(M.PolyTypes[p], front[k].Type) << p;
        }
    }
}

}  // namespace
