// SPDX-License-Identifier: GPL-3.0-or-later
// Long random sequences of what a map author does through the window's entry points: every mouse
// rule, the clipboard, the polygon tools, Undo and Redo, Compile Map, opening, New Map, saving
// (now and then into a file that cannot be written) and a kill of the editor with the map then
// recovered at the next start. After every step a map marked compiled must hold a sector table
// that names only its own polygons and is the one a compile of its polygons as they stand gives,
// the map must encode to a file that reads back, no version the user saved is lost (each is the
// map file or one of its backups, newest first) and a map marked saved is what its file holds. A
// failing seed prints the steps that led there; TERRAMOLD_EDIT_SEED=N runs seed N alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/mapfile.h"
#include "document/mapformats.h"
#include "document/polymapfile.h"
#include "document/safefile.h"
#include "editing/history/backups.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/lifecycle/recovery.h"
#include "editing/lifecycle/startup.h"
#include "editing/tabs/map/compilecommand.h"
#include "editing/tabs/polygons/clipboard.h"
#include "editing/tabs/polygons/polygontools.h"
#include "editing/tabs/polygons/vertexcolors.h"
#include "editing/tabs/scenery/placing.h"
#include "mousetest.h"
#include "support/systemfixtures.h"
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
        ASSERT_TRUE(CompileMap(Writable(E), cx, cy).Compiled);
        Pmk = PathToUtf8(F.MapsDir() / "small.pmk");
        Pmp = PathToUtf8(F.MapsDir() / "small.pmp");
        ASSERT_TRUE(WriteMapFile(E.Doc(), Pmk).Ok);
        ASSERT_TRUE(WritePolymapFile(E.Doc(), Pmp).Ok);
        NewMap(E);
    }

    // Ctrl+Shift+S to the seed's file; a save that succeeds is a version the user saved.
    void SaveAs(std::string& what, bool writable) {
        what = writable ? "save as " + Saved : "save as " + Saved + ", which cannot be written";
        const std::filesystem::path file = PathFromUtf8(Saved);
        namespace fs = std::filesystem;
        std::error_code ec;
        if (!writable && fs::exists(file))
            fs::permissions(
                file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove, ec);
        F.Dialogs.Answers = {true, true, true};
        F.Dialogs.Files = {Saved};
        F.Dialogs.ChoiceAnswers = {0};  // over a file changed on disk: save over it
        const bool done = SaveMap(E);
        fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
        F.Dialogs.Answers.clear();
        F.Dialogs.Files.clear();
        F.Dialogs.ChoiceAnswers.clear();
        if (!done) return;
        ++SavesMade;
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(ReadWholeFile(Saved, bytes, error, MaxMapFileBytes)) << error;
        // A save of what the file held already is no new version.
        if (Versions.empty() || !SameMapFile(MapFormat::Pmk, Versions.back(), bytes))
            Versions.push_back(std::move(bytes));
    }

    // The editor is killed and started again: the copy of an unsaved map is offered and opened,
    // and holds the map as it was; a saved map is opened from its file.
    void KillAndRecover(std::string& what) {
        namespace fs = std::filesystem;
        what = "kill, start again and recover";
        // The map as it is, but for a polygon still being drawn, which is no work to give back.
        std::vector<uint8_t> before;
        std::string error;
        WriteOptions asKept;
        asKept.RandomId = 0;
        asKept.PolygonsLeftOut = E.Edit.DrawnVertexCount > 0 ? 1 : 0;
        ASSERT_TRUE(EncodeMapFile(E.Doc(), before, nullptr, asKept).Ok);
        // The poll that runs in the background at work.
        KeepRecoveryCopy(E, F.Now += RecoveryPollMs);
        KeepRecoveryCopy(E, F.Now += RecoveryMaxWaitMs);
        E.Recovery().Flush();
        E.FlushFiles();
        const bool unsaved = !E.Doc().Saved;
        const std::string mapFile = E.MapFile;
        // What the killed process left: its files, under an id no process has.
        RecoveryKeeper& k = E.Recovery();
        ASSERT_EQ(fs::exists(k.MapPath()), unsaved);
        const int64_t dead = EndedProcessId();
        RecoveryCopy left;
        if (unsaved) {
            left.Map = k.MapPath().parent_path() / (std::to_string(dead) + ".pmk");
            left.Sidecar = fs::path(left.Map).replace_extension(".recovery");
            std::vector<uint8_t> side;
            ASSERT_TRUE(ReadWholeFile(PathToUtf8(k.SidecarPath()), side, error, 4096)) << error;
            auto parsed = ParseRecoverySidecar(std::string(side.begin(), side.end()));
            ASSERT_TRUE(parsed);
            parsed->OwnerPid = dead;
            const std::string text = FormatRecoverySidecar(*parsed);
            fs::rename(k.MapPath(), left.Map);
            fs::remove(k.SidecarPath());
            ASSERT_TRUE(WriteFileAtomically(PathToUtf8(left.Sidecar),
                                            std::vector<uint8_t>(text.begin(), text.end()), error));
        }
        // The next start.
        Editor fresh(F.View, F.Dialogs, E.Paths());
        fresh.Clock = [this] { return F.Now; };
        StartupDefaults(fresh);
        fresh.StartupDone();
        F.Dialogs.ChoiceAnswers = {0};  // Yes
        const bool offered = OfferRecoveredMaps(fresh);
        F.Dialogs.ChoiceAnswers.clear();
        // Not offered: saved, or the file holds what the copy held (changes taken back).
        if (!offered && unsaved) {
            std::vector<uint8_t> file;
            ASSERT_FALSE(mapFile.empty()) << "an unsaved map of no file was not offered";
            ASSERT_TRUE(ReadWholeFile(mapFile, file, error, MaxMapFileBytes)) << error;
            ASSERT_TRUE(SameMapFile(FormatOfPath(mapFile), file, before))
                << "an unsaved map was not offered, and its file holds another";
        }
        ASSERT_TRUE(offered || !unsaved || !fs::exists(left.Map));
        if (!offered) {
            if (!mapFile.empty()) {
                ASSERT_TRUE(LoadFile(E, mapFile));
            }
            return;
        }
        UndoHistory::State recovered;
        ASSERT_TRUE(fresh.EncodeState(recovered, error)) << error;
        ASSERT_EQ(recovered.Bytes, before) << "the recovered map is not the map at the kill";
        EXPECT_FALSE(fresh.Doc().Saved);
        // This editor goes on as that start: the recovered map, unsaved, Save asks where.
        ASSERT_TRUE(LoadFile(E, PathToUtf8(left.Map)));
        RemoveRecoveryCopy(left);
        ++MapsRecovered;
    }

    // What is wrong with the saved versions, or empty: the newest ones the user saved are, newest
    // first, the map file and its backups.
    std::string VersionProblem() {
        if (Versions.empty()) return {};
        std::vector<std::filesystem::path> files = {PathFromUtf8(Saved)};
        for (const auto& b : ListBackups(E.Paths().BackupsDir, Saved)) files.push_back(b);
        const size_t expected =
            std::min(Versions.size(), static_cast<size_t>(E.Config.Backups) + 1);
        if (files.size() != expected)
            return std::to_string(files.size()) + " files hold the saved versions, not " +
                   std::to_string(expected);
        for (size_t i = 0; i < expected; ++i) {
            std::vector<uint8_t> bytes;
            std::string error;
            if (!ReadWholeFile(PathToUtf8(files[i]), bytes, error, MaxMapFileBytes)) return error;
            if (!SameMapFile(MapFormat::Pmk, bytes, Versions[Versions.size() - 1 - i]))
                return "the saved version " + std::to_string(i + 1) +
                       " from the newest is not in " + PathToUtf8(files[i]);
        }
        return {};
    }

    // A map marked saved is what its file holds (a polygon being drawn aside: its corners
    // follow the pointer until it is placed).
    std::string SavedMarkProblem() {
        if (!E.Doc().Saved || E.MapFile.empty() || S.DrawnVertexCount > 0) return {};
        auto onDisk = std::make_unique<Document>();
        onDisk->Settings = E.Doc().Settings;
        const FileReport r = ReadAnyMapFile(*onDisk, E.MapFile);
        if (!r.Ok) return "the saved map's file does not read: " + r.Error;
        std::vector<uint8_t> a, b;
        WriteOptions fixed;
        fixed.RandomId = 0;
        if (!EncodeMapFile(*onDisk, a, nullptr, fixed).Ok ||
            !EncodeMapFile(E.Doc(), b, nullptr, fixed).Ok)
            return "a map cannot be encoded";
        return a == b ? std::string() : "marked saved, but its file holds another map";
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
        switch (Rng() % 27) {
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
            case 22:
            case 23:
                what = "redo";
                Redo(E);
                break;
            case 24:
                SaveAs(what, Rng() % 5 != 0);
                break;
            case 25:
                KillAndRecover(what);
                break;
            default:
                what = "new map";
                NewMap(E);
                break;
        }
    }

    std::string Pmk, Pmp, Saved;
    // Every version the user saved into the seed's file, oldest first.
    std::vector<std::vector<uint8_t>> Versions;
    int SavesMade = 0, MapsRecovered = 0, MostVersions = 0;
    std::mt19937 Rng;
};

TEST_F(RandomEdits, ACompiledMapHasTheTableOfItsPolygonsAndNoSavedVersionIsLost) {
    std::vector<unsigned> seeds = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    if (const char* one = std::getenv("TERRAMOLD_EDIT_SEED"))
        seeds = {static_cast<unsigned>(std::strtoul(one, nullptr, 10))};
    constexpr int Steps = 300;
    for (const unsigned seed : seeds) {
        Rng.seed(seed);
        NewMap(E);
        // Each seed saves into a file, and so backups, of its own.
        Saved = PathToUtf8(F.MapsDir() / ("saved-" + std::to_string(seed) + ".pmk"));
        Versions.clear();
        ASSERT_TRUE(LoadFile(E, Rng() % 2 ? Pmk : Pmp));
        std::vector<std::string> log;
        for (int step = 1; step <= Steps; ++step) {
            std::string what;
            Step(what);
            log.push_back(what);
            if (HasFatalFailure()) return;
            std::string problem = CompiledProblem(E.Doc());
            if (problem.empty()) problem = EncodingProblem(Writable(E));
            if (problem.empty()) problem = VersionProblem();
            if (problem.empty()) problem = SavedMarkProblem();
            MostVersions = std::max(MostVersions, static_cast<int>(Versions.size()));
            if (problem.empty()) continue;
            std::ostringstream steps;
            for (size_t k = 0; k < log.size(); ++k) steps << "\n  " << k + 1 << ". " << log[k];
            FAIL() << "seed " << seed << ", step " << step << ": " << problem
                   << "\nsteps from opening the map:" << steps.str();
        }
    }
    // The runs went through what they check: saves past the backups kept, and recoveries.
    if (seeds.size() > 1) {
        EXPECT_GE(SavesMade, 50);
        EXPECT_GT(MostVersions, E.Config.Backups + 1);
        EXPECT_GE(MapsRecovered, 10);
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
// An old polymap's table covers the smaller square its format holds: saved as a .pmk, the map
// gets the whole table a .pmk is read with, or its outer polygons would not collide.
TEST_F(RandomEdits, AnOldPolymapSavedAsAMapGetsTheWholeTable) {
    ASSERT_TRUE(LoadFile(E, Pmp));
    const std::string out = PathToUtf8(F.MapsDir() / "converted.pmk");
    F.Dialogs.Answers = {true, true, true};
    F.Dialogs.Files = {out};
    ASSERT_TRUE(SaveMap(E));
    ASSERT_TRUE(LoadFile(E, out));
    ASSERT_TRUE(E.Doc().MapCompiled);
    EXPECT_EQ(CompiledProblem(E.Doc()), "");
}
