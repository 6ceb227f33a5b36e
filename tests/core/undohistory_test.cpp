// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history: its packing, its rules, its budget, and Undo and Redo on the editor.
#include "editing/history/undohistory.h"

#include <gtest/gtest.h>

#include <random>

#include "core/testmaps.h"
#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/documentchange.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/mapreading.h"
#include "editing/tabs/polygons/polygons.h"
#include "support/fakeview.h"

namespace terramold::test {
namespace {

StateBytes Noise(size_t n, uint32_t seed) {
    std::mt19937 random(seed);
    StateBytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(random());
    return b;
}

TEST(UndoPacking, EveryKindOfDifferenceComesBackExactly) {
    const StateBytes base = Noise(100000, 1);
    auto inserted = base;
    inserted.insert(inserted.begin() + 40000, 137, 0xAB);
    auto removed = base;
    removed.erase(removed.begin() + 10, removed.begin() + 5000);
    auto poked = base;
    for (size_t i = 7; i < poked.size(); i += 9973) poked[i] ^= 0x5A;
    auto headAndTail = base;
    headAndTail[0] ^= 1;
    headAndTail.back() ^= 1;
    const struct {
        const char* what;
        StateBytes target;
    } cases[] = {
        {"same", base},
        {"inserted", inserted},
        {"removed", removed},
        {"poked", poked},
        {"first and last byte", headAndTail},
        {"longer",
         [&] {
             auto b = base;
             b.resize(b.size() + 333, 7);
             return b;
         }()},
        {"empty", {}},
        {"unrelated", Noise(70000, 2)},
    };
    for (const auto& c : cases) {
        const auto packed = PackDifference(base, c.target);
        const auto back = ExpandDifference(base, packed);
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(*back, c.target) << c.what;
    }
    // A small change costs about its own bytes, wherever it is.
    EXPECT_LT(PackDifference(base, inserted).size(), 600u);
    EXPECT_LT(PackDifference(base, poked).size(), 600u);
    // From nothing, too.
    EXPECT_EQ(*ExpandDifference({}, PackDifference({}, base)), base);
}

TEST(UndoPacking, DamagedOrForeignPackingIsRefused) {
    const StateBytes base = Noise(5000, 3);
    auto target = base;
    target[2500] ^= 0xFF;
    const auto packed = PackDifference(base, target);
    for (size_t cut : {size_t{0}, size_t{3}, size_t{20}, packed.size() - 1})
        EXPECT_FALSE(ExpandDifference(base, {packed.begin(), packed.begin() + cut})) << cut;
    auto flipped = packed;
    flipped[flipped.size() / 2 + 14] ^= 0x40;
    EXPECT_FALSE(ExpandDifference(base, flipped));
    EXPECT_FALSE(ExpandDifference(Noise(4000, 4), packed));  // packed against another state
}

UndoHistory::State S(const StateBytes& b, bool compiled = false) {
    return {b, compiled};
}

TEST(UndoRules, StepsGoBackAndForthByNameAndANewChangeDropsThoseAhead) {
    const StateBytes a = Noise(3000, 10), b = Noise(3000, 11), c = Noise(3000, 12),
                     d = Noise(3000, 13);
    UndoHistory h;
    h.Reset(S(a, true));
    EXPECT_TRUE(h.UndoNames().empty());    // the start state is no step yet
    h.Record("Draw polygon", S(a, true));  // the same map: names the start state
    h.Record("Move 2 polygons", S(b));
    EXPECT_EQ(h.UndoNames(), (std::vector<std::string>{"Move 2 polygons", "Draw polygon"}));

    auto back = h.Undo(S(c));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Bytes, b);
    EXPECT_EQ(h.RedoNames(), std::vector<std::string>{"Move 2 polygons"});
    back = h.Undo(S(b));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Bytes, a);
    EXPECT_TRUE(back->Compiled);
    EXPECT_FALSE(h.CanUndo());
    EXPECT_FALSE(h.Undo(S(a)));

    auto ahead = h.Redo(S(a, true));
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->Bytes, b);
    EXPECT_EQ(h.UndoNames(), std::vector<std::string>{"Draw polygon"});
    EXPECT_EQ(h.RedoNames(), std::vector<std::string>{"Move 2 polygons"});

    h.Record("Set colors", S(b));  // the steps ahead go
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.UndoNames(), (std::vector<std::string>{"Set colors", "Draw polygon"}));
    back = h.Undo(S(d));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Bytes, b);
    EXPECT_EQ(h.Redo(S(b))->Bytes, d);
}

TEST(UndoRules, NothingChangedIsNoStepAndTheStartStateStays) {
    const StateBytes a = Noise(2000, 20), b = Noise(2000, 21);
    UndoHistory h;
    h.Reset(S(a));
    // Undo right after opening returns to the map as opened, and keeps it.
    EXPECT_EQ(h.Undo(S(a))->Bytes, a);
    EXPECT_EQ(h.Undo(S(a))->Bytes, a);
    EXPECT_FALSE(h.CanRedo());

    h.Record("Paste", S(a));
    // A step whose change changed nothing: Undo gives it back as it is, as the one snapshot
    // did, and the next Undo goes further.
    h.Record("Draw polygon", S(b));
    EXPECT_EQ(h.Undo(S(b))->Bytes, b);
    EXPECT_FALSE(h.CanRedo());
    EXPECT_EQ(h.Undo(S(b))->Bytes, a);
    EXPECT_EQ(h.RedoNames(), std::vector<std::string>{"Paste"});
    // A change abandoned: its step goes, but only when the map is as it was before it.
    h.Record("Draw polygon", S(a));
    h.Record("Draw polygon", S(b));
    EXPECT_FALSE(h.DropNewestIfSame(a));
    EXPECT_TRUE(h.DropNewestIfSame(b));
    EXPECT_EQ(h.UndoNames(), std::vector<std::string>{"Draw polygon"});

    // Changes that take no step of their own keep the start state as a step with a name.
    UndoHistory g;
    g.Reset(S(a));
    g.Record("Draw polygon", S(b));
    EXPECT_EQ(g.UndoNames(), (std::vector<std::string>{"Draw polygon", EarlierChangesName}));

    // New: only the newest step stays.
    h.Record("Fix texture", S(b));
    h.KeepNewestOnly();
    EXPECT_EQ(h.UndoNames(), std::vector<std::string>{"Fix texture"});
    EXPECT_EQ(h.Undo(S(a))->Bytes, b);
}

TEST(UndoRules, StepsArePackedAndTheBudgetHolds) {
    // 3.4 MB states, each a small change of the one before: 250 steps in far less than the
    // default budget, every one coming back exactly.
    StateBytes state = Noise(3400000, 30);
    auto toggle = [&state](int i) { state[static_cast<size_t>(i) * 13000 + 5] ^= 0x77; };
    UndoHistory h;
    for (int i = 0; i < 250; ++i) {
        h.Record("Step " + std::to_string(i), S(state));
        toggle(i);
    }
    h.Flush();
    EXPECT_EQ(h.UndoNames().size(), 250u);
    EXPECT_LT(h.MemoryBytes(), size_t{16} << 20);
    for (int i = 249; i >= 0; --i) {
        auto back = h.Undo(S(state));
        toggle(i);
        ASSERT_TRUE(back) << i;
        ASSERT_EQ(back->Bytes, state) << i;
    }
    for (int i = 0; i < 249; ++i) {
        auto ahead = h.Redo(S(state));
        toggle(i);
        ASSERT_TRUE(ahead) << i;
        ASSERT_EQ(ahead->Bytes, state) << i;
    }

    // Every step a different map that does not pack: the oldest go, the budget holds, and what
    // is left still comes back.
    UndoHistory small(size_t{20} << 20);
    std::vector<StateBytes> maps;
    for (int i = 0; i < 12; ++i) {
        maps.push_back(Noise(3400000, 100 + static_cast<uint32_t>(i)));
        small.Record("Map " + std::to_string(i), S(maps.back()));
    }
    small.Flush();
    EXPECT_LE(small.MemoryBytes(), small.Budget());
    const size_t kept = small.UndoNames().size();
    EXPECT_GE(kept, 4u);
    EXPECT_LT(kept, 12u);
    EXPECT_EQ(small.UndoNames().front(), "Map 11");
    StateBytes current = Noise(3400000, 99);
    for (size_t i = 0; i < kept; ++i) {
        auto back = small.Undo(S(current));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->Bytes, maps[11 - i]);
        current = back->Bytes;
    }
    EXPECT_LE(small.MemoryBytes(), small.Budget());
}

// The steps ahead alone over the budget: the farthest of them go, never the one step back.
TEST(UndoRules, RedoStepsOverTheBudgetLeaveTheUndoStepAlone) {
    UndoHistory h(size_t{100} << 20);
    std::vector<StateBytes> maps;
    for (uint32_t i = 0; i < 6; ++i) maps.push_back(Noise(3400000, 200 + i));
    for (int i = 0; i < 5; ++i) h.Record("Map " + std::to_string(i), S(maps[i]));
    StateBytes current = maps[5];
    for (int i = 4; i >= 1; --i) {
        auto back = h.Undo(S(current));
        ASSERT_TRUE(back);
        current = back->Bytes;
    }
    ASSERT_EQ(h.UndoCount(), 1u);
    h.SetBudget(size_t{8} << 20);
    h.Flush();
    EXPECT_LE(h.MemoryBytes(), h.Budget());
    ASSERT_TRUE(h.CanUndo());
    EXPECT_TRUE(h.CanRedo());
    auto back = h.Undo(S(current));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Bytes, maps[0]);
}

// On the editor: each named change is a step, Open and New start over, and what re-makes the
// map without changing it is no step.
class UndoEditor : public ::testing::Test {
  protected:
    UndoEditor() : f("undoeditor") { f.StartUp(); }
    Editor& E() { return *f.E; }
    Document& D() { return Writable(*f.E); }
    void AddPolygon(const std::string& name, float x) {
        DocumentChange change(E(), name, Snapshot | Refresh | Info | Uncompile);
        ASSERT_TRUE(change);
        auto& m = D().Map;
        const int i = ++m.PolyCount;
        m.Vertices[static_cast<size_t>(i)] = {FillVertex(0xFFFFFFFF, x, 0, 1, 1, 0, 0),
                                              FillVertex(0xFFFFFFFF, x + 50, 0, 1, 1, 0, 0),
                                              FillVertex(0xFFFFFFFF, x + 20, 40, 1, 1, 0, 0)};
    }
    // As the view's re-making and Clean rebuild the map.
    bool Rebuild() {
        DocumentChange change(E(), "Rebuild", SameMap);
        return change && RebuildDocument(E(), change);
    }
    EditorFixture f;
};

TEST_F(UndoEditor, UndoAndRedoWalkTheNamedChanges) {
    AddPolygon("Draw polygon", 0);
    AddPolygon("Paste", 100);
    EXPECT_EQ(E().History().UndoNames(), (std::vector<std::string>{"Paste", "Draw polygon"}));
    Undo(E());
    EXPECT_EQ(D().Map.PolyCount, 1);
    Undo(E());
    EXPECT_EQ(D().Map.PolyCount, 0);
    Undo(E());  // nothing further back
    EXPECT_EQ(D().Map.PolyCount, 0);
    Redo(E());
    EXPECT_EQ(D().Map.PolyCount, 1);
    EXPECT_FALSE(D().MapCompiled);
    EXPECT_EQ(D().Map.Vertices[1][1].X, 50.0f);
    Redo(E());
    EXPECT_EQ(D().Map.PolyCount, 2);
    Redo(E());
    EXPECT_EQ(D().Map.PolyCount, 2);

    // Several at once, as the Undo button's menu goes.
    UndoSteps(E(), 2);
    EXPECT_EQ(D().Map.PolyCount, 0);
    RedoSteps(E(), 5);
    EXPECT_EQ(D().Map.PolyCount, 2);

    // A new change after Undo drops the steps ahead.
    Undo(E());
    AddPolygon("Draw polygon", 300);
    EXPECT_FALSE(E().History().CanRedo());
    Redo(E());
    EXPECT_EQ(D().Map.Vertices[2][0].X, 300.0f);
}

// The snapshot file is the history's newest step after every move of the history: the map the
// next Undo returns to, read back from the file, has the polygons that step has.
TEST_F(UndoEditor, TheSnapshotFileFollowsTheNewestStepThroughUndoAndRedo) {
    auto filePolygons = [&] {
        E().FlushFiles();
        auto read = std::make_unique<Document>();
        const FileReport r = ReadMapFile(*read, PathToUtf8(E().Paths().UndoFile()), nullptr);
        return r.Ok ? read->Map.PolyCount : -1;
    };
    for (int i = 0; i < 3; ++i) AddPolygon("Draw polygon", 100.0f * static_cast<float>(i));
    EXPECT_EQ(filePolygons(), 2);
    const std::pair<bool, int> moves[] = {{false, 1}, {false, 0}, {true, 1},
                                          {true, 2},  {false, 1}, {true, 2}};
    for (const auto& [forward, expected] : moves) {
        forward ? Redo(E()) : Undo(E());
        EXPECT_EQ(filePolygons(), expected)
            << (forward ? "Redo" : "Undo") << " to " << D().Map.PolyCount << " polygons";
    }
    // Back past the first step: no step is left, and the file holds the map as it is, where the
    // history now starts (other tools may read it).
    UndoSteps(E(), 3);
    ASSERT_EQ(D().Map.PolyCount, 0);
    ASSERT_FALSE(E().History().CanUndo());
    EXPECT_EQ(filePolygons(), 0);
}

// While a polygon is being drawn, the Undo menu lists its step first: choosing that one abandons
// the polygon and takes back nothing else; each further entry goes one step more.
TEST_F(UndoEditor, TheMenuCountsThePolygonBeingDrawnAsItsFirstStep) {
    for (const int steps : {1, 2}) {
        AddPolygon("Draw polygon", 0);
        ASSERT_EQ(D().Map.PolyCount, 1);
        ASSERT_TRUE(PlaceVertex(E(), {200, 200}));  // a second polygon begun
        ASSERT_EQ(E().Edit.DrawnVertexCount, 1);
        ASSERT_EQ(E().History().UndoNames().size(), 2u);
        UndoSteps(E(), steps);
        EXPECT_EQ(E().Edit.DrawnVertexCount, 0);
        EXPECT_EQ(D().Map.PolyCount, 2 - steps) << steps << " steps";
        if (steps == 1) Undo(E());
    }
}

TEST_F(UndoEditor, AbandoningAPolygonOrRebuildingTheMapLosesNoStep) {
    // Reading makes the start-up's transparent background opaque, as the colour boxes have it.
    ASSERT_TRUE(Rebuild());
    AddPolygon("Draw polygon", 0);
    // A polygon being drawn: its first vertex took a step; Undo abandons it and the next Undo
    // takes back the finished polygon.
    AddPolygon("Draw polygon", 100);
    E().Edit.DrawnVertexCount = 1;
    Undo(E());
    EXPECT_EQ(D().Map.PolyCount, 1);
    {
        UndoHistory::State a, b;
        std::string error;
        ASSERT_TRUE(E().EncodeState(a, error));
        ASSERT_TRUE(Rebuild());
        ASSERT_TRUE(E().EncodeState(b, error));
        EXPECT_EQ(a.Bytes, b.Bytes);
    }  // as the view's re-making and Clean rebuild it
    // The abandoned polygon's step went with it; the finished one's stays.
    EXPECT_EQ(E().History().UndoNames(), std::vector<std::string>{"Draw polygon"});
    Undo(E());
    EXPECT_EQ(D().Map.PolyCount, 0);
    Redo(E());
    EXPECT_EQ(D().Map.PolyCount, 1);
    EXPECT_FALSE(E().History().CanRedo());
}

TEST_F(UndoEditor, OpenAndNewStartANewHistory) {
    const std::string path = PathToUtf8(f.MapsDir() / "rich.pmk");
    ASSERT_TRUE(WriteMapFile(*RichDocument(), path, nullptr, {1}).Ok);
    AddPolygon("Draw polygon", 0);
    ASSERT_TRUE(LoadFile(E(), path));
    EXPECT_TRUE(E().History().UndoNames().empty());
    Undo(E());  // returns to the map as opened
    EXPECT_EQ(D().Map.PolyCount, 3);

    AddPolygon("Draw polygon", 0);
    AddPolygon("Paste", 100);
    Undo(E());  // a step to redo, which New drops
    ASSERT_TRUE(E().History().CanRedo());
    f.Dialogs.Answers = {true};  // yes, a new map without saving
    NewMap(E());
    EXPECT_EQ(D().Map.PolyCount, 0);
    EXPECT_FALSE(E().History().CanRedo());
    EXPECT_EQ(E().History().UndoNames(), std::vector<std::string>{"New map"});
    Undo(E());  // brings back the map the user had
    EXPECT_EQ(D().Map.PolyCount, 4);
    EXPECT_FALSE(E().Doc().Saved);
    EXPECT_FALSE(E().History().CanUndo());
    Redo(E());
    EXPECT_EQ(D().Map.PolyCount, 0);
    EXPECT_TRUE(E().Doc().Saved);  // the new map, as it was made

    // New over an empty new map brings nothing back: no step.
    NewMap(E());
    EXPECT_TRUE(E().History().UndoNames().empty());
}

}  // namespace
}  // namespace terramold::test
