// SPDX-License-Identifier: GPL-3.0-or-later
// Long random sequences of what a map author does through the window's entry points: every mouse
// rule, the clipboard, the polygon tools, Undo, Compile Map, opening and New Map. After every step
// a map marked compiled must hold a sector table that names only its own polygons and is the one
// a compile of its polygons as they stand gives, and the map must encode to a file that reads
// back. A failing seed prints the steps that led there; TERRAMOLD_EDIT_SEED=N runs seed N alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/mapfile.h"
#include "document/polymapfile.h"
#include "document/safefile.h"
#include "editing/clipboard.h"
#include "editing/compilecommand.h"
#include "editing/lifecycle.h"
#include "editing/placing.h"
#include "editing/polygontools.h"
#include "editing/vertexcolors.h"
#include "mousetest.h"
#include "tools/compilereference.h"

using namespace terramold;
using namespace terramold::test;

namespace {

// What is wrong with the compiled state of `d`, or empty.
std::string CompiledProblem(const Document& d) {
    if (!d.MapCompiled) return {};
    const TPolyMap& m = d.Map;
    static TPolyMap* const fresh = new TPolyMap;  // scratch, too large to build at every step
    fresh->Vertices = m.Vertices;
    fresh->Normals = m.Normals;
    fresh->PolyCount = m.PolyCount;
    fresh->SectorGrid.ClearCounts();
    std::vector<FullSector> full;
    // The fast loop: the compile tests hold it to the reference.
    compiling::FastSampleLoop(*fresh, m.SectorsDivision, nullptr, full, 1);
    for (int i = -SectorsNum; i <= SectorsNum; ++i)
        for (int j = -SectorsNum; j <= SectorsNum; ++j) {
            const TSectorCell& have = m.SectorGrid.Cell(i, j);
            for (int k = 0; k < have.Count; ++k)
                if (have.Polys[k] < 1 || have.Polys[k] > m.PolyCount)
                    return "sector (" + std::to_string(i) + ", " + std::to_string(j) +
                           ") names polygon " + std::to_string(have.Polys[k]) + " of " +
                           std::to_string(m.PolyCount);
            // Send Back renumbers the lists in place, so only the sets must agree.
            const TSectorCell& want = fresh->SectorGrid.Cell(i, j);
            std::vector<int16_t> a(have.Polys, have.Polys + have.Count);
            std::vector<int16_t> b(want.Polys, want.Polys + want.Count);
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            if (a != b)
                return "sector (" + std::to_string(i) + ", " + std::to_string(j) +
                       ") differs from a fresh compile";
        }
    return {};
}

// What is wrong with the map as its files hold it, or empty.
std::string EncodingProblem(Document& d) {
    std::vector<uint8_t> bytes;
    WriteOptions fixed;
    fixed.RandomId = 0;
    const FileReport written = EncodeMapFile(d, bytes, nullptr, fixed);
    if (!written.Ok) return "encoding failed: " + written.Error;
    static Document* const back = new Document;  // scratch
    const FileReport read = ParseMapBytes(bytes, *back);
    if (!read.Ok) return "the encoded map does not read back: " + read.Error;
    if (back->Map.PolyCount != d.Map.PolyCount) return "the encoded map lost polygons";
    if (d.MapCompiled && !read.Warnings.empty()) return "read back with " + read.Warnings[0];
    if (d.LegacyMode && PolymapLosses(d).empty()) {
        bytes.clear();
        if (!EncodePolymapFile(d, bytes).Ok) return "the polymap could not be encoded";
        if (!ParsePolymapBytes(bytes, *back).Ok) return "the encoded polymap does not read back";
    }
    return {};
}

class RandomEdits : public MouseTest {
  protected:
    void SetUp() override {
        MouseTest::SetUp();
        E.Config.ConfirmationOfFile = false;
        // Two small compiled maps, one in each format, with polygons close enough to overlap.
        for (int k = 0; k < 14; ++k) {
            const float x = static_cast<float>(-300 + 45 * k), y = static_cast<float>(k % 4 * 50);
            AddTriangle(x, y, x + 90, y + 10, x + 20, y + 80, 0xFF000000u + k,
                        static_cast<uint8_t>(k % 3));
        }
        float cx = 0, cy = 0;
        ASSERT_TRUE(CompileMap(E.Doc(), cx, cy).Compiled);
        Pmk = PathToUtf8(F.MapsDir() / "small.pmk");
        Pmp = PathToUtf8(F.MapsDir() / "small.pmp");
        ASSERT_TRUE(WriteMapFile(E.Doc(), Pmk).Ok);
        ASSERT_TRUE(WritePolymapFile(E.Doc(), Pmp).Ok);
        NewMap(E);
    }

    // A map point: mostly inside or near a polygon, so that clicks find something.
    std::pair<int, int> Point() {
        if (M.PolyCount > 0 && Rng() % 4 != 0) {
            const auto& v = V(1 + static_cast<int>(Rng() % static_cast<unsigned>(M.PolyCount)));
            const float x = (v[0].X + v[1].X + v[2].X) / 3, y = (v[0].Y + v[1].Y + v[2].Y) / 3;
            return {static_cast<int>(x) + Spread(6), static_cast<int>(y) + Spread(6)};
        }
        return {E.Camera().CameraX + Spread(300), E.Camera().CameraY + Spread(220)};
    }
    int Spread(int r) { return static_cast<int>(Rng() % static_cast<unsigned>(2 * r + 1)) - r; }
    KeyModifiers Keys() {
        const unsigned k = Rng() % 8;
        return {(k & 1) != 0, (k & 2) != 0, (k & 4) != 0 && Rng() % 3 == 0};
    }

    void Step(std::string& what) {
        const auto [x, y] = Point();
        const std::string at = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        switch (Rng() % 23) {
            case 0:
            case 1:
            case 2: {
                const KeyModifiers k = Keys();
                what = std::string("left click") + (k.Shift ? " +shift" : "") +
                       (k.Ctrl ? " +ctrl" : "") + (k.Alt ? " +alt" : "") + at;
                LeftClick(x, y, k);
                break;
            }
            case 3:
            case 4: {
                const KeyModifiers k = Keys();
                what = std::string("right click") + (k.Shift ? " +shift" : "") +
                       (k.Ctrl ? " +ctrl" : "") + (k.Alt ? " +alt" : "") + at;
                RightClick(x, y, k);
                break;
            }
            case 5:
                what = "ctrl + left click" + at;
                LeftClick(x, y, CtrlKey);
                break;
            case 6: {
                const int dx = Spread(40), dy = Spread(40);
                what = "shift drag" + at + " by (" + std::to_string(dx) + ", " +
                       std::to_string(dy) + ")";
                Press(MouseButton::Left, x, y, ShiftKey);
                MoveTo(x + dx / 2, y + dy / 2);
                Frame();
                MoveTo(x + dx, y + dy);
                Frame();
                Release(MouseButton::Left, x + dx, y + dy, ShiftKey);
                break;
            }
            case 7:
                what = "move and frame" + at;
                MoveTo(x, y);
                Frame();
                break;
            case 8:
                what = "copy";
                CopySelection(E);
                break;
            case 9:
                what = "paste";
                PasteSelection(E);
                break;
            case 10:
                what = Rng() % 2 ? (MirrorSelection(E), "mirror") : (FlipSelection(E), "flip");
                break;
            case 11:
                what = "send back";
                SendBack(E);
                break;
            case 12:
                what = "fix texture, set type, set colours";
                F.Dialogs.Answers = {Rng() % 2 == 0};
                FixTexture(E);
                E.Controls.NewPolygonType = static_cast<int>(Rng() % PolygonTypeCount);
                SetPolygonType(E);
                SetVertexColors(E);
                break;
            case 13:
            case 14:
                what = "undo";
                Undo(E);
                break;
            case 15:
            case 16: {
                // Now and then a command arrives while the compile lets events through.
                const bool interfere = Rng() % 3 == 0;
                what = interfere ? "compile map, clicked into" : "compile map";
                RunCompileMap(E, [&, interfere] {
                    if (interfere && Rng() % 50 == 0) {
                        const auto [px, py] = Point();
                        RightClick(px, py, CtrlKey);
                        LeftClick(px, py, CtrlKey);
                        PasteSelection(E);
                        Undo(E);
                    }
                });
                break;
            }
            case 17:
                what = "select by number";
                F.Dialogs.Inputs = {std::to_string(Rng() % 20)};
                SelectByNumber(E);
                break;
            case 18:
                what = Rng() % 2 ? "open small.pmk" : "open small.pmp";
                LoadFile(E, what.back() == 'k' ? Pmk : Pmp);
                break;
            case 19: {
                // The one-shot modes of the status bar: the next left click places or deletes.
                const unsigned k = Rng() % 4;
                what = k == 0 ? "arm spawn point" : k == 1 ? "arm collider" : "arm delete";
                if (k == 0) ArmSpawn(E, static_cast<int32_t>(Rng() % SpawnTypeCount));
                if (k == 1) ArmCollider(E, 30);
                if (k == 2) Rng() % 2 ? ArmDeleteSpawn(E) : ArmDeleteCollider(E);
                break;
            }
            case 20: {
                // The waypoint rules take the clicks on their tab.
                const int tab = Rng() % 3 == 0 ? WaypointsTabIndex : 0;
                what = "switch to tab " + std::to_string(tab);
                SwitchTab(E, tab);
                break;
            }
            case 21:
                what = "escape";
                EscapeKey(E);
                break;
            default:
                what = "new map";
                NewMap(E);
                break;
        }
    }

    std::string Pmk, Pmp;
    std::mt19937 Rng;
};

TEST_F(RandomEdits, ACompiledMapAlwaysHasTheTableOfItsPolygons) {
    std::vector<unsigned> seeds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    if (const char* one = std::getenv("TERRAMOLD_EDIT_SEED"))
        seeds = {static_cast<unsigned>(std::strtoul(one, nullptr, 10))};
    constexpr int Steps = 300;
    for (const unsigned seed : seeds) {
        Rng.seed(seed);
        NewMap(E);
        ASSERT_TRUE(LoadFile(E, Rng() % 2 ? Pmk : Pmp));
        std::vector<std::string> log;
        for (int step = 1; step <= Steps; ++step) {
            std::string what;
            Step(what);
            log.push_back(what);
            std::string problem = CompiledProblem(E.Doc());
            if (problem.empty()) problem = EncodingProblem(E.Doc());
            if (problem.empty()) continue;
            std::ostringstream steps;
            for (size_t k = 0; k < log.size(); ++k) steps << "\n  " << k + 1 << ". " << log[k];
            FAIL() << "seed " << seed << ", step " << step << ": " << problem
                   << "\nsteps from opening the map:" << steps.str();
        }
    }
}

}  // namespace

// The paths the random runs found, each on its own.
TEST_F(RandomEdits, TheFlagFollowsWhatTheTableNoLongerMatches) {
    auto compileWhileDrawing = [&] {
        ASSERT_TRUE(LoadFile(E, Pmk));
        LeftClick(400, 400, CtrlKey);  // the first vertex of a new polygon
        RunCompileMap(E, {});
        ASSERT_TRUE(E.Doc().MapCompiled);
    };
    compileWhileDrawing();
    Undo(E);  // abandons the polygon the table holds
    EXPECT_FALSE(E.Doc().MapCompiled) << "undo while drawing";
    EXPECT_EQ(CompiledProblem(E.Doc()), "");

    compileWhileDrawing();
    EscapeKey(E);
    EXPECT_FALSE(E.Doc().MapCompiled) << "escape while drawing";

    compileWhileDrawing();
    MoveTo(450, 420);
    Frame();  // the preview moves the polygon the table holds
    EXPECT_FALSE(E.Doc().MapCompiled) << "preview";

    // A compiled map open, then an old polymap: its grid is not this editor's, nor is the flag of
    // the map before it, neither now nor after Undo.
    ASSERT_TRUE(LoadFile(E, Pmk));
    ASSERT_TRUE(E.Doc().MapCompiled);
    ASSERT_TRUE(LoadFile(E, Pmp));
    EXPECT_FALSE(E.Doc().MapCompiled) << "polymap";
    Undo(E);
    EXPECT_FALSE(E.Doc().MapCompiled) << "polymap after undo";

    // A saved map whose table names polygons it lacks opens uncompiled, so saving it warns (when
    // Save does not compile it first).
    E.Config.CompileOnSave = false;
    ASSERT_TRUE(LoadFile(E, Pmk));
    M.SectorGrid.Cell(0, 0).Polys[0] = static_cast<int16_t>(M.PolyCount + 1);
    M.SectorGrid.Cell(0, 0).Count = std::max<uint8_t>(M.SectorGrid.Cell(0, 0).Count, 1);
    const std::string stale = PathToUtf8(F.MapsDir() / "stale.pmk");
    F.Dialogs.Answers = {true};
    F.Dialogs.Files = {stale};
    ASSERT_TRUE(SaveMap(E));
    ASSERT_FALSE(F.Dialogs.Texts().empty());
    EXPECT_EQ(F.Dialogs.Texts().back(),
              "You didn't click Compile Map before saving. Are you sure to save?");
    ASSERT_TRUE(LoadFile(E, stale));
    EXPECT_FALSE(E.Doc().MapCompiled) << "stale table";
}
