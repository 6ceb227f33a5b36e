// SPDX-License-Identifier: GPL-3.0-or-later
// What the unsaved mark and the undo history say after gestures that change nothing, and after
// Undo and Redo back to the map its file holds: no change, no step and no "*"; the mark follows
// what the map holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/mapfile.h"
#include "document/safefile.h"
#include "document/scenerylist.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/tabs/polygons/vertexcolors.h"
#include "editing/tabs/scenery/placing.h"
#include "editing/tabs/scenery/scenerypanel.h"
#include "mousetest.h"
#include "tools/compile.h"

using namespace terramold;
using namespace terramold::test;

namespace {

class SavedMark : public MouseTest {
  protected:
    // A compiled map with two polygons and a waypoint, saved and opened again: saved, compiled,
    // and a history that starts at it.
    void OpenSavedMap() {
        E.Config.ConfirmationOfFile = false;
        NewMap(E);
        AddSmall(0, 0);
        AddSmall(100, 0);
        Writable(E).Map.Waypoints[1].Active = 1;
        Writable(E).Map.Waypoints[1].X = 300;
        AddCustomScenery(Writable(E), "rock.bmp", &E);
        float cx = 0, cy = 0;
        ASSERT_TRUE(CompileMap(Writable(E), cx, cy).Compiled);
        Path = PathToUtf8(F.MapsDir() / "saved.pmk");
        ASSERT_TRUE(WriteMapFile(E.Doc(), Path).Ok);
        ASSERT_TRUE(LoadFile(E, Path));
        ASSERT_TRUE(E.Doc().Saved);
        ASSERT_TRUE(E.Doc().MapCompiled);
        E.SetChangeListener([this](const std::string& name, unsigned) { Told.push_back(name); });
    }
    std::string Path;
    std::vector<std::string> Told;
};

TEST_F(SavedMark, AGestureThatChangesNothingTakesNoStepAndLeavesTheMapSaved) {
    struct Case {
        const char* What;
        std::function<void()> Gesture;
        bool NothingTold;  // no change went through on the way at all
    };
    const std::vector<Case> cases = {
        {"ctrl + right click over nothing", [this] { RightClick(500, 500, CtrlKey); }, true},
        {"ctrl + right click over nothing on the waypoints tab",
         [this] {
             SwitchTab(E, WaypointsTabIndex);
             RightClick(500, 500, CtrlKey);
             SwitchTab(E, PolygonsTabIndex);
         },
         true},
        {"shift + click on the selection without moving",
         [this] {
             // Inside polygon 1, wherever the compile put the map.
             const int x = static_cast<int>(V(1)[0].X) + 2, y = static_cast<int>(V(1)[0].Y) + 2;
             LeftClick(x, y);
             ASSERT_EQ(S.SelectedPolygon, 1);
             Press(MouseButton::Left, x, y, ShiftKey);
             Frame();
             Frame();
             Release(MouseButton::Left, x, y, ShiftKey);
         },
         false},
        {"a brush click on empty sky",
         [this] {
             ToggleLighten(E);
             Press(MouseButton::Left, 600, 600);
             Frame();
             Release(MouseButton::Left, 600, 600);
         },
         false},
        {"a polygon begun and abandoned with Esc",
         [this] {
             LeftClick(300, 300, CtrlKey);
             MoveTo(330, 310);
             Frame();
             LeftClick(350, 300);
             MoveTo(340, 340);
             Frame();
             EscapeKey(E);
         },
         false},
        {"a polygon begun and taken back with Undo",
         [this] {
             LeftClick(300, 300, CtrlKey);
             LeftClick(350, 300);
             Undo(E);
         },
         false},
        {"a scenery placed, turned and taken back with Esc",
         [this] {
             E.Controls.SceneryEntry = 1;
             ArmScenery(E);
             LeftClick(200, 200);
             MoveTo(260, 230);
             EscapeKey(E);
         },
         false},
    };
    for (const Case& c : cases) {
        OpenSavedMap();
        Told.clear();
        std::vector<uint8_t> before, after;
        ASSERT_TRUE(EncodeMapFile(E.Doc(), before, nullptr, {0}).Ok);
        c.Gesture();
        ASSERT_TRUE(EncodeMapFile(E.Doc(), after, nullptr, {0}).Ok);
        EXPECT_EQ(after, before) << c.What;
        EXPECT_TRUE(E.Doc().Saved) << c.What;
        EXPECT_TRUE(E.Doc().MapCompiled) << c.What;
        EXPECT_TRUE(SectorTableCurrent(E.Doc())) << c.What;
        EXPECT_TRUE(E.History().UndoNames().empty()) << c.What;
        if (c.NothingTold) {
            EXPECT_TRUE(Told.empty()) << c.What << ": " << Told.front();
        }
        // The next Undo has nothing to take back.
        Undo(E);
        EXPECT_TRUE(E.Doc().Saved) << c.What;
        EXPECT_EQ(M.PolyCount, 2) << c.What;
    }
}

TEST_F(SavedMark, UndoAndRedoBackToWhatTheFileHoldsMarkTheMapSaved) {
    OpenSavedMap();
    auto draw = [&](int x) {
        LeftClick(x, 300, CtrlKey);
        LeftClick(x + 50, 300);
        LeftClick(x, 350);
    };
    draw(300);
    ASSERT_EQ(M.PolyCount, 3);
    EXPECT_FALSE(E.Doc().Saved);
    Undo(E);
    EXPECT_EQ(M.PolyCount, 2);
    EXPECT_TRUE(E.Doc().Saved) << "drawing a triangle, then Ctrl+Z";
    EXPECT_TRUE(E.Doc().MapCompiled);
    Redo(E);
    EXPECT_FALSE(E.Doc().Saved);

    // Saved with the triangle: that map is now the one the marks follow.
    E.Config.CompileOnSave = false;
    F.Dialogs.Answers = {true};  // save although not compiled
    ASSERT_TRUE(QuickSave(E));
    draw(500);
    Undo(E);
    EXPECT_TRUE(E.Doc().Saved) << "back to the map saved";
    Undo(E);
    EXPECT_FALSE(E.Doc().Saved) << "before the map saved";
    Redo(E);
    EXPECT_TRUE(E.Doc().Saved) << "Redo back to the map saved";
    Redo(E);
    EXPECT_FALSE(E.Doc().Saved);

    // A recovered map or a backup opened is in no file: going back to it as opened is unsaved.
    const std::string backup = PathToUtf8(F.MapsDir() / "elsewhere.pmk");
    ASSERT_TRUE(WriteMapFile(E.Doc(), backup).Ok);
    E.Config.ConfirmationOfFile = false;
    ASSERT_TRUE(OpenBackup(E, backup, Path));
    EXPECT_FALSE(E.Doc().Saved);
    draw(700);
    Undo(E);
    EXPECT_FALSE(E.Doc().Saved);
}

}  // namespace
