// SPDX-License-Identifier: GPL-3.0-or-later
// What every command of the editor does besides changing the map: the undo step it takes, the
// buffers and the overlay it refreshes, the Map Info labels, the saved and compiled flags, the
// status text and the name its change goes by. One row per command; a row fails when its command
// drops an effect, or gains one, or changes the document outside a change.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/history/backups.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/problems/problemslist.h"
#include "editing/tabs/map/compilecommand.h"
#include "editing/tabs/map/mappanel.h"
#include "editing/tabs/polygons/clipboard.h"
#include "editing/tabs/polygons/polygons.h"
#include "editing/tabs/polygons/polygontools.h"
#include "editing/tabs/polygons/vertexcolors.h"
#include "editing/tabs/scenery/placing.h"
#include "editing/tabs/scenery/scenerypanel.h"
#include "editing/tabs/waypoints/waypoints.h"
#include "mousetest.h"
#include "support/documentflags.h"

using namespace terramold;
using namespace terramold::test;

namespace {

enum Effect : unsigned {
    Step = 1u << 0,          // one undo step more, and the snapshot file written with it
    StepBack = 1u << 1,      // one undo step fewer
    Buffers = 1u << 2,       // the vertex buffers refreshed
    Overlay = 1u << 3,       // the selection overlay rebuilt
    Info = 1u << 4,          // the Map Info labels written afresh
    Unsaved = 1u << 5,       // the saved flag cleared
    Saved = 1u << 6,         // the saved flag set
    Uncompiled = 1u << 7,    // the compiled flag cleared
    Compiled = 1u << 8,      // the compiled flag set
    NewHistory = 1u << 9,    // the history starts again, at one step
    StepForward = 1u << 10,  // one undo step more, taken from the redo list
    TwoStepsBack = 1u << 11,
    TwoStepsForward = 1u << 12,
};

constexpr const char* StaleLabel = "(stale)";
constexpr const char* StaleStatus = "(status)";

struct Row;

class CommandEffects : public MouseTest, public ::testing::WithParamInterface<Row> {
  public:
    using MouseTest::AddSmall;
    using MouseTest::AddTriangle;
    using MouseTest::E;
    using MouseTest::F;
    using MouseTest::ForgetUndo;
    using MouseTest::LeftClick;
    using MouseTest::M;
    using MouseTest::Press;
    using MouseTest::S;
    using MouseTest::UndoWritten;

    int Selected() {
        const int p = AddSmall(100, 100);
        S.SelectedPolygon = p;
        return p;
    }
    // One large enough for sample points to lie inside it: the sector table must list it.
    int SelectedInSectors() {
        const int p = AddTriangle(100, 100, 140, 100, 100, 140);
        S.SelectedPolygon = p;
        return p;
    }
    // A texture out of place, which Fix Texture mends.
    void Unfixed(int p) { M.Vertices[static_cast<size_t>(p)][0].Tu += 0.25f; }
    void MultiSelected() {
        for (const float x : {100.0f, 200.0f}) {
            const int p = AddSmall(x, 100);
            S.MultiSelection[static_cast<size_t>(++S.MultiSelectionCount)] = p;
        }
    }
    void CursorAt(int32_t x, int32_t y) {
        E.Edit.Camera.CursorMapX = x;
        E.Edit.Camera.CursorMapY = y;
    }
    void ReleaseAt(int32_t x, int32_t y, MouseButton b = MouseButton::Left, KeyModifiers k = {}) {
        CursorAt(x, y);
        ApplyReleaseRules(E, MouseEvent{b, k, 0, 0});
    }
    int Waypoint(int32_t x, int32_t y) {
        S.WaypointMode = true;
        ReleaseAt(x, y, MouseButton::Left, CtrlKey);
        return S.SelectedWaypoint;
    }
    // Polygon 1, clockwise with stale normals, as a file may hold it.
    void Clockwise() {
        const int p = AddSmall(100, 100);
        std::swap(M.Vertices[static_cast<size_t>(p)][0], M.Vertices[static_cast<size_t>(p)][1]);
    }
    // The first problem the Problems list shows now with the fix `fix`, fixed.
    void Fix(ProblemFix fix) {
        for (const MapProblem& p : EditorProblems(E))
            if (FixOf(p) == fix) {
                EXPECT_TRUE(ApplyFix(E, p, {}));
                return;
            }
        ADD_FAILURE() << "no problem listed with that fix";
    }
    // Waypoint 1 with a link of `count` connections, the first to slot `to`.
    void BadLink(int32_t count, int32_t to) {
        const int w = Waypoint(10, 20);
        TMapWaypoint& wp = Writable(E).Map.Waypoints[w];
        wp.ConnectionsNum = count;
        wp.Connections[0] = to;
    }
    std::string Path;  // a file a row's arrangement saved
    std::string MapPath;
    std::string SavedFile(const char* name) {
        F.Dialogs.Answers = {true};  // save although not compiled
        F.Dialogs.Files = {(F.MapsDir() / name).string()};
        EXPECT_TRUE(SaveMap(E));
        return (F.MapsDir() / name).string();
    }
};

using Step_ = std::function<void(CommandEffects&)>;

struct Row {
    const char* Command;  // the test's name
    Step_ Arrange, Act;
    unsigned Effects;
    std::vector<std::string> Changes;  // the names of the changes it went through, in order
    const char* Status = nullptr;      // the status text it leaves; nullptr: left alone
};

// A failing row is named by its command, not dumped as bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.Command;
}

std::string EffectNames(unsigned effects) {
    static const char* names[] = {"Step",           "StepBack",   "Buffers",     "Overlay",
                                  "Info",           "Unsaved",    "Saved",       "Uncompiled",
                                  "Compiled",       "NewHistory", "StepForward", "TwoStepsBack",
                                  "TwoStepsForward"};
    std::string s;
    for (unsigned i = 0; i < std::size(names); ++i)
        if (effects & (1u << i)) s += std::string(s.empty() ? "" : "|") + names[i];
    return s.empty() ? "none" : s;
}

using T = CommandEffects&;

// Arrange steps shared by rows.
void PlaceScenery(T t) {
    AddSceneryEntry(t.E, "rock.bmp");
    t.E.Controls.SceneryEntry = 1;
    ArmScenery(t.E);
    t.ReleaseAt(50, 50);  // places it
    t.ReleaseAt(60, 60);  // fixes it as the preview left it
}
void PlaceSpawn(T t) {
    ArmSpawn(t.E, 0);
    t.ReleaseAt(50, 50);
}
void PlaceCollider(T t) {
    ArmCollider(t.E, 16);
    t.ReleaseAt(50, 50);
}
// Two steps in the history, so that one it starts again with shows.
void TwoSteps(T t) {
    t.Selected();
    for (const int type : {3, 4}) {
        t.E.Controls.NewPolygonType = type;
        SetPolygonType(t.E);
    }
}
void TwoWaypoints(T t) {
    t.Waypoint(10, 20);
    t.Waypoint(100, 20);  // selected
}
// A map saved twice over one file: its first version is a backup. Then another map, changed.
void Backup(T t) {
    t.Selected();
    t.MapPath = t.SavedFile("kept.pmk");
    SetMapName(t.E, "Kept again");
    t.SavedFile("kept.pmk");
    const auto backups = ListBackups(t.E.Paths().BackupsDir, t.MapPath);
    ASSERT_EQ(backups.size(), 1u);
    t.Path = backups.front().string();
    NewMap(t.E);
    TwoSteps(t);
    t.F.Dialogs.Answers = {true};  // discard the changes
}

const Row Rows[] = {
    // The Polygons tab.
    {"Mirror",
     [](T t) { t.Selected(); },
     [](T t) { MirrorSelection(t.E); },
     Step | Buffers | Unsaved | Uncompiled,
     {"Mirror selection"}},
    {"Flip",
     [](T t) { t.MultiSelected(); },
     [](T t) { FlipSelection(t.E); },
     Step | Buffers | Overlay | Unsaved | Uncompiled,
     {"Flip selection"}},
    // Choosing a brush changes nothing; the stroke's press takes its step, and the strokes's
    // frames add to it.
    {"LightenButton", {}, [](T t) { ToggleLighten(t.E); }, 0, {"Choose brush"}},
    {"DarkenButton", {}, [](T t) { ToggleDarken(t.E); }, 0, {"Choose brush"}},
    {"BrushStrokePress",
     [](T t) {
         t.AddSmall(100, 100);
         ToggleLighten(t.E);
     },
     [](T t) { t.Press(MouseButton::Left, 105, 105); },
     Step,
     {"Paint vertices"}},
    {"LightenBrush",
     [](T t) {
         t.AddSmall(100, 100);
         ToggleLighten(t.E);
         t.CursorAt(105, 105);
     },
     [](T t) { VertexBrushStep(t.E); },
     Buffers | Unsaved,
     {"Paint vertices"}},
    {"DarkenBrushOnTheSelectedPolygon",
     [](T t) {
         t.Selected();
         ToggleDarken(t.E);
         t.CursorAt(105, 105);
     },
     [](T t) { VertexBrushStep(t.E); },
     Buffers | Unsaved,
     {"Paint vertices"}},
    {"SetVertexColoursOfTheSelectedPolygon",
     [](T t) { t.Selected(); },
     [](T t) { SetVertexColors(t.E); },
     Step | Buffers | Unsaved,
     {"Set vertex colours"}},
    {"SetVertexColoursOfTheMultiSelection",
     [](T t) { t.MultiSelected(); },
     [](T t) { SetVertexColors(t.E); },
     Step | Buffers | Overlay | Unsaved,
     {"Set vertex colours"}},
    {"PaintColourClearsTheSelection",
     [](T t) {
         t.MultiSelected();
         t.E.Controls.PaintColor = true;
     },
     [](T t) { ApplyPaintColor(t.E); },
     Overlay,
     {}},
    {"FixTextureOfTheSelectedPolygon",
     [](T t) { t.Unfixed(t.Selected()); },
     [](T t) { FixTexture(t.E); },
     Step | Buffers | Unsaved,
     {"Fix texture"}},
    {"FixTextureOfTheMultiSelection",
     [](T t) {
         t.MultiSelected();
         t.Unfixed(t.S.MultiSelection[1]);
     },
     [](T t) { FixTexture(t.E); },
     Step | Buffers | Overlay | Unsaved,
     {"Fix texture"}},
    {"FixTextureOfAllPolygons",
     [](T t) {
         t.Unfixed(t.AddSmall(100, 100));
         t.F.Dialogs.Answers = {true};
     },
     [](T t) { FixTexture(t.E); },
     Step | Buffers | Overlay | Unsaved,
     {"Fix texture"}},
    {"SetPolygonTypeOfTheSelectedPolygon",
     [](T t) {
         t.Selected();
         t.E.Controls.NewPolygonType = 3;
     },
     [](T t) { SetPolygonType(t.E); },
     Step | Unsaved,
     {"Set polygon type"}},
    {"SetPolygonTypeOfTheMultiSelection",
     [](T t) {
         t.MultiSelected();
         t.E.Controls.NewPolygonType = 3;
     },
     [](T t) { SetPolygonType(t.E); },
     Step | Buffers | Overlay | Unsaved,
     {"Set polygon types"}},
    // Behind another polygon: one already at the back goes nowhere, and takes no step.
    {"SendBackTheSelectedPolygon",
     [](T t) {
         t.AddSmall(0, 0);
         t.Selected();
     },
     [](T t) { SendBack(t.E); },
     Step | Buffers | Overlay | Unsaved,
     {"Send polygon back"}},
    {"SendBackTheMultiSelection",
     [](T t) {
         t.AddSmall(0, 0);
         t.MultiSelected();
     },
     [](T t) { SendBack(t.E); },
     Step | Buffers | Overlay | Unsaved,
     {"Send polygons back"}},
    {"Copy", [](T t) { t.MultiSelected(); }, [](T t) { CopySelection(t.E); }, 0, {}},
    {"Paste",
     [](T t) {
         t.Selected();
         CopySelection(t.E);
     },
     [](T t) { PasteSelection(t.E); },
     Step | Buffers | Overlay | Info | Unsaved | Uncompiled,
     {"Paste 1 polygon"}},
    {"DeleteSelectedPolygons",
     [](T t) { t.MultiSelected(); },
     [](T t) { DeleteSelectedPolygons(t.E); },
     Step | Buffers | Overlay | Info | Unsaved,
     {"Delete polygons"}},
    {"DrawTheFirstVertex",
     {},
     [](T t) { t.LeftClick(0, 0, CtrlKey); },
     Step | Info | Unsaved | Uncompiled,
     {"Draw polygon"},
     "- Making Polygon: Vertice 1"},

    // A polygon chosen by its number is put in order when a file held it clockwise.
    {"SelectByNumberOrdersAClockwisePolygon",
     [](T t) {
         t.Clockwise();
         t.F.Dialogs.Inputs = {"1"};
     },
     [](T t) { SelectByNumber(t.E); },
     Step | Buffers | Overlay | Unsaved,
     {"Order polygon vertices"}},
    {"SelectByNumber",
     [](T t) {
         t.AddSmall(100, 100);
         t.F.Dialogs.Inputs = {"1"};
     },
     [](T t) { SelectByNumber(t.E); },
     Overlay,
     {}},

    {"DividePolygon",
     [](T t) { t.Selected(); },
     [](T t) {
         DividePolygon(t.E, {105, 100});
     },
     Step | Buffers | Info | Unsaved | Uncompiled,
     {"Divide polygon"}},

    // The Map tab.
    {"MapName", {}, [](T t) { SetMapName(t.E, "Other"); }, Step | Unsaved, {"Rename map"}},
    // Typing goes on with the step its first key took; so does a bar dragged on.
    {"MapNameTypedOn",
     [](T t) { SetMapName(t.E, "Oth"); },
     [](T t) { SetMapName(t.E, "Other"); },
     Unsaved,
     {"Rename map"}},
    {"MapNameAfterAnotherChange",
     [](T t) {
         SetMapName(t.E, "Oth");
         SelectWeather(t.E, 2);
     },
     [](T t) { SetMapName(t.E, "Other"); },
     Step | Unsaved,
     {"Rename map"}},
    // A pause, or a click in the view, ends the typing: what is typed next is a step of its own.
    {"MapNameAfterAPause",
     [](T t) {
         SetMapName(t.E, "Oth");
         t.F.Now += ContinuedEditMs;
     },
     [](T t) { SetMapName(t.E, "Other"); },
     Step | Unsaved,
     {"Rename map"}},
    {"MapNameAfterAClickInTheView",
     [](T t) {
         SetMapName(t.E, "Oth");
         t.F.Now += ContinuedEditMs / 2;
         t.LeftClick(500, 500);
     },
     [](T t) { SetMapName(t.E, "Other"); },
     Step | Unsaved,
     {"Rename map"}},
    {"Weather", {}, [](T t) { SelectWeather(t.E, 2); }, Step | Unsaved, {"Set weather"}},
    {"Steps", {}, [](T t) { SelectSteps(t.E, 1); }, Step | Unsaved, {"Set steps sound"}},
    {"Grenades", {}, [](T t) { SetGrenadesText(t.E, "3"); }, Step | Unsaved, {"Set grenades"}},
    {"JetItem", {}, [](T t) { SelectJetItem(t.E, 2); }, Step | Unsaved, {"Set jet fuel"}},
    {"JetBar", {}, [](T t) { MoveJetBar(t.E, 100); }, Step | Unsaved, {"Move jet bar"}},
    {"JetBarDraggedOn",
     [](T t) {
         MoveJetBar(t.E, 100);
         t.F.Now += ContinuedEditMs - 1;
     },
     [](T t) { MoveJetBar(t.E, 120); },
     Unsaved,
     {"Move jet bar"}},
    {"JetBarClickedAgainLater",
     [](T t) {
         MoveJetBar(t.E, 100);
         t.F.Now += 3000;
     },
     [](T t) { MoveJetBar(t.E, 120); },
     Step | Unsaved,
     {"Move jet bar"}},
    {"UpperBackground",
     {},
     [](T t) { SelectUpperColor(t.E, ColorBoxValue{ColorBoxBlack}); },
     Step | Buffers | Unsaved,
     {"Set background colour"}},

    {"Medikits", {}, [](T t) { SetMedikitsText(t.E, "2"); }, Step | Unsaved, {"Set medikits"}},
    {"LowerBackground",
     {},
     [](T t) { SelectLowerColor(t.E, ColorBoxValue{ColorBoxBlack}); },
     Step | Buffers | Unsaved,
     {"Set background colour"}},
    {"Texture",
     [](T t) { t.F.Dialogs.Files = {(t.F.Root / "Textures" / "rock.bmp").string()}; },
     [](T t) { ChooseMapTexture(t.E); },
     Step | Unsaved,
     {"Set texture"}},
    {"TextureDialogCancelled", {}, [](T t) { ChooseMapTexture(t.E); }, 0, {}},

    // The Scenery tab.
    {"AddScenery",
     {},
     [](T t) { AddSceneryEntry(t.E, "rock.bmp"); },
     Step | Unsaved,
     {"Add scenery to list"}},
    {"CleanSceneryList",
     [](T t) {
         AddSceneryEntry(t.E, "rock.bmp");
         AddSceneryEntry(t.E, "tree.bmp");
         t.F.Dialogs.Answers = {true};
     },
     [](T t) { CleanSceneryList(t.E); },
     Step | Buffers | Overlay | Info | Unsaved,
     {"Read scenery images again", "Clean scenery list"}},
    {"PlaceScenery",
     [](T t) {
         AddSceneryEntry(t.E, "rock.bmp");
         t.E.Controls.SceneryEntry = 1;
         ArmScenery(t.E);
     },
     [](T t) { t.ReleaseAt(50, 50); },
     Step | Info | Unsaved,
     {"Place scenery"}},
    {"DeleteScenery",
     [](T t) {
         PlaceScenery(t);
         ArmDeleteScenery(t.E);
     },
     [](T t) { t.ReleaseAt(50, 50); },
     Step | Info | Unsaved,
     {"Delete sceneries"}},
    {"RemoveLastScenery",
     PlaceScenery,
     [](T t) { RemoveLastScenery(t.E); },
     Step | Info | Unsaved,
     {"Remove last scenery"}},
    // Between its two clicks the prop turns toward the pointer: the step was its placing's.
    {"TurnScenery",
     [](T t) {
         AddSceneryEntry(t.E, "rock.bmp");
         t.E.Controls.SceneryEntry = 1;
         ArmScenery(t.E);
         t.ReleaseAt(50, 50);
         t.CursorAt(90, 70);
     },
     [](T t) { ScenerySpinPreview(t.E); },
     Unsaved,
     {"Turn scenery"}},

    // Spawn points and colliders.
    {"PlaceSpawnPoint",
     [](T t) { ArmSpawn(t.E, 0); },
     [](T t) { t.ReleaseAt(50, 50); },
     Step | Unsaved,
     {"Place spawn point"}},
    {"DeleteSpawnPoint",
     [](T t) {
         PlaceSpawn(t);
         ArmDeleteSpawn(t.E);
     },
     [](T t) { t.ReleaseAt(50, 50); },
     Step | Unsaved,
     {"Delete spawn points"}},
    {"RemoveLastSpawnPoint",
     PlaceSpawn,
     [](T t) { RemoveLastSpawn(t.E); },
     Step | Unsaved,
     {"Remove last spawn point"}},
    {"PlaceCollider",
     [](T t) { ArmCollider(t.E, 16); },
     [](T t) { t.ReleaseAt(50, 50); },
     Step | Unsaved,
     {"Place collider"}},
    {"DeleteCollider",
     [](T t) {
         PlaceCollider(t);
         ArmDeleteCollider(t.E);
     },
     [](T t) { t.ReleaseAt(50, 50); },
     Step | Unsaved,
     {"Delete colliders"}},

    // Waypoints.
    {"CreateWaypoint",
     [](T t) { t.S.WaypointMode = true; },
     [](T t) { t.ReleaseAt(10, 20, MouseButton::Left, CtrlKey); },
     Step | Info | Unsaved,
     {"Create waypoint"}},
    {"JoinWaypoints",
     TwoWaypoints,
     [](T t) { t.ReleaseAt(10, 20, MouseButton::Right, ShiftKey); },
     Step | Unsaved,
     {"Join waypoints"}},
    {"WaypointFlag",
     [](T t) {
         t.Waypoint(10, 20);
         t.E.Controls.WaypointLeft = true;
     },
     [](T t) { SetWaypointLeft(t.E); },
     Step | Unsaved,
     {"Set waypoint flag left"}},
    {"DeleteWaypoint",
     TwoWaypoints,
     [](T t) { t.ReleaseAt(100, 20, MouseButton::Right, CtrlKey); },
     Step | Info | Unsaved,
     {"Delete waypoint", "Delete waypoint"}},
    {"ClearAllWaypoints",
     TwoWaypoints,
     [](T t) { ClearAllWaypoints(t.E); },
     Step | Info | Unsaved,
     {"Clear all waypoints"}},

    {"DeleteWaypointButton",
     TwoWaypoints,
     [](T t) { DeleteSelectedWaypoint(t.E); },
     Step | Info | Unsaved,
     {"Delete waypoint"}},
    // A drag is one step, taken at the press; its frames add to it.
    {"WaypointDragPress",
     TwoWaypoints,
     [](T t) { t.Press(MouseButton::Left, 10, 20, ShiftKey); },
     Step,
     {"Move waypoint"}},
    {"WaypointAction",
     [](T t) {
         t.Waypoint(10, 20);
         t.E.Controls.WaypointSpecial = 2;
     },
     [](T t) { SetWaypointSpecial(t.E); },
     Step | Unsaved,
     {"Set waypoint action"}},
    {"PutWaypointOnPath2",
     [](T t) {
         t.Waypoint(10, 20);
         t.E.Controls.WaypointPath = 2;
     },
     [](T t) { PutWaypointOnPath2(t.E); },
     Step | Unsaved,
     {"Put waypoint on path"}},

    // The map as a whole.
    {"CompileMap",
     [](T t) { t.Selected(); },
     [](T t) { RunCompileMap(t.E, {}); },
     Step | Buffers | Overlay | Unsaved | Compiled,
     {"Compile map"},
     "- Making Polygons"},
    {"Undo",
     [](T t) {
         t.Selected();
         t.E.Controls.NewPolygonType = 3;
         SetPolygonType(t.E);
     },
     [](T t) { Undo(t.E); },
     StepBack | Buffers | Overlay | Info | Unsaved | Uncompiled,
     {"Undo"}},
    {"Save",
     [](T t) {
         t.Selected();
         t.E.Config.CompileOnSave = false;
     },
     [](T t) { t.SavedFile("saved.pmk"); },
     Saved,
     {"Save map"}},
    // "Compile Map when saving" compiles first, as one step that Undo takes back.
    {"SaveCompilingFirst",
     [](T t) { t.SelectedInSectors(); },
     [](T t) { t.SavedFile("saved.pmk"); },
     Step | Buffers | Overlay | Saved | Compiled,
     {"Compile map", "Save map"},
     "- Making Polygons"},
    {"Open",
     [](T t) {
         t.Selected();
         RunCompileMap(t.E, {});
         t.Path = t.SavedFile("open.pmk");
         NewMap(t.E);
         TwoSteps(t);
     },
     [](T t) { LoadFile(t.E, t.Path); },
     NewHistory | Buffers | Overlay | Info | Saved | Compiled,
     {"Open map"}},
    {"New",
     [](T t) {
         t.Selected();
         TwoSteps(t);
         t.F.Dialogs.Answers = {true};  // discard the changes
     },
     [](T t) { NewMap(t.E); },
     NewHistory | Buffers | Overlay | Info | Saved,
     {"New map"},
     "- Making Polygons"},
    {"Redo",
     [](T t) {
         TwoSteps(t);
         Undo(t.E);
     },
     [](T t) { Redo(t.E); },
     StepForward | Buffers | Overlay | Info | Unsaved | Uncompiled,
     {"Redo"}},
    // The Undo button's menu goes several steps at once, each a change of its own.
    {"UndoTwoSteps",
     TwoSteps,
     [](T t) { UndoSteps(t.E, 2); },
     TwoStepsBack | Buffers | Overlay | Info | Unsaved | Uncompiled,
     {"Undo", "Undo"}},
    {"RedoTwoSteps",
     [](T t) {
         TwoSteps(t);
         UndoSteps(t.E, 2);
     },
     [](T t) { RedoSteps(t.E, 2); },
     TwoStepsForward | Buffers | Overlay | Info | Unsaved | Uncompiled,
     {"Redo", "Redo"}},
    // A backup opens as its map, unsaved, with a history of its own.
    {"OpenBackup",
     Backup,
     [](T t) { EXPECT_TRUE(OpenBackup(t.E, t.Path, t.MapPath)); },
     NewHistory | Buffers | Overlay | Info | Unsaved | Compiled,
     {"Open map", "Open backup"}},

    // The fixes the Problems list offers.
    {"FixByCompilingTheMap",
     [](T t) { t.SelectedInSectors(); },
     [](T t) { t.Fix(ProblemFix::CompileMap); },
     Step | Buffers | Overlay | Unsaved | Compiled,
     {"Compile map"},
     "- Making Polygons"},
    {"FixByCleaningTheSceneryList",
     [](T t) {
         AddSceneryEntry(t.E, "rock.bmp");
         t.F.Dialogs.Answers = {true};
     },
     [](T t) { t.Fix(ProblemFix::CleanSceneryList); },
     Step | Buffers | Overlay | Info | Unsaved,
     {"Read scenery images again", "Clean scenery list"}},
    {"FixByRemovingABrokenWaypointLink",
     [](T t) { t.BadLink(1, 77); },
     [](T t) { t.Fix(ProblemFix::RemoveLink); },
     Step | Unsaved,
     {"Remove waypoint link"}},
    {"FixByRemovingTheLinksOfABadCount",
     [](T t) { t.BadLink(25, 0); },
     [](T t) { t.Fix(ProblemFix::RemoveLink); },
     Step | Unsaved,
     {"Remove waypoint link"}},
    {"FixByDeletingAPolygonWithNoArea",
     [](T t) { t.AddTriangle(0, 0, 10, 10, 20, 20); },
     [](T t) { t.Fix(ProblemFix::DeletePolygon); },
     Step | Buffers | Info | Unsaved,
     {"Delete polygons"}},
};

}  // namespace

TEST_P(CommandEffects, HasItsEffectsAndNoOthers) {
    const Row& row = GetParam();
    // No state of the map counts as saved, so that a change that goes back to the empty map
    // still shows as one; a save or an open says what is saved again. (The saved mark that
    // follows the map's content has tests of its own.)
    E.ForgetSavedState();
    if (row.Arrange) row.Arrange(*this);
    Document& d = Writable(E);
    SetFlag(d.Saved, !(row.Effects & Saved));
    SetFlag(d.MapCompiled, !(row.Effects & Compiled));
    for (InfoLabel* l : {&E.Controls.PolygonCountText, &E.Controls.SceneryCountText,
                         &E.Controls.WaypointCountText})
        l->Caption = StaleLabel;
    E.Controls.ModeText = StaleStatus;
    ForgetUndo();
    const size_t steps = E.History().UndoCount();
    const size_t redoSteps = E.History().RedoNames().size();
    const int refreshes = F.View.Refreshes, overlays = F.View.Overlays;
    std::vector<std::string> changes;
    E.SetChangeListener([&](const std::string& name, unsigned) { changes.push_back(name); });
    // Between the close of one change and the opening of the next the document stays as the
    // last change left it: a write outside every change fails the row.
    uint64_t left = DocumentFingerprint(E.Doc());
    E.SetChangeAudit([&](const Document& doc, bool opening) {
        if (opening)
            EXPECT_EQ(DocumentFingerprint(doc), left) << "changed before a change opened";
        else
            left = DocumentFingerprint(doc);
    });

    row.Act(*this);

    E.SetChangeAudit({});
    EXPECT_EQ(DocumentFingerprint(d), left) << "changed after the last change closed";

    unsigned seen = 0;
    const size_t after = E.History().UndoCount();
    if (after == 1 && steps >= 2 && !E.History().CanRedo())
        seen |= NewHistory;
    else if (after + 2 == steps)
        seen |= TwoStepsBack;
    else if (after == steps + 2 && E.History().RedoNames().size() + 2 == redoSteps)
        seen |= TwoStepsForward;
    else if (after == steps + 1 && E.History().RedoNames().size() + 1 == redoSteps)
        seen |= StepForward;
    else if (after == steps + 1 && UndoWritten())
        seen |= Step;
    else if (after + 1 == steps)
        seen |= StepBack;
    if (F.View.Refreshes > refreshes) seen |= Buffers;
    if (F.View.Overlays > overlays) seen |= Overlay;
    const bool labels[] = {E.Controls.PolygonCountText.Caption != StaleLabel,
                           E.Controls.SceneryCountText.Caption != StaleLabel,
                           E.Controls.WaypointCountText.Caption != StaleLabel};
    if (labels[0] && labels[1] && labels[2]) seen |= Info;
    if (!d.Saved && !(row.Effects & Saved)) seen |= Unsaved;
    if (d.Saved && (row.Effects & Saved)) seen |= Saved;
    if (!d.MapCompiled && !(row.Effects & Compiled)) seen |= Uncompiled;
    if (d.MapCompiled && (row.Effects & Compiled)) seen |= Compiled;

    EXPECT_EQ(EffectNames(seen), EffectNames(row.Effects));
    // Whatever moved the history, the snapshot file holds its newest step.
    if (seen & (Step | StepBack | StepForward | NewHistory | TwoStepsBack | TwoStepsForward)) {
        E.FlushFiles();
        const auto newest = E.History().Newest();
        std::vector<uint8_t> file;
        std::string error;
        const bool read =
            ReadWholeFile(E.Paths().UndoFile().string(), file, error, MaxMapFileBytes);
        UndoHistory::State now;
        ASSERT_TRUE(E.EncodeState(now, error)) << error;
        // With no step left it holds the map as it is, where the history starts now.
        EXPECT_TRUE(read && file == (newest ? newest->Bytes : now.Bytes))
            << "the snapshot file is not the newest step";
    }
    EXPECT_EQ(labels[0], labels[1]) << "the labels are written together";
    EXPECT_EQ(labels[0], labels[2]) << "the labels are written together";
    EXPECT_EQ(changes, row.Changes);
    EXPECT_EQ(E.Controls.ModeText, row.Status ? row.Status : StaleStatus);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandEffects, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& i) { return i.param.Command; });
