// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "editing/input/dispatch.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/tabs/waypoints/waypoints.h"
#include "support/documentflags.h"
#include "support/fakeview.h"

using namespace terramold;
using namespace terramold::test;

namespace {

MouseEvent Release(MouseButton b, bool shift = false, bool ctrl = false) {
    MouseEvent ev;
    ev.Button = b;
    ev.Keys.Shift = shift;
    ev.Keys.Ctrl = ctrl;
    return ev;
}

struct Waypoints : ::testing::Test {
    EditorFixture f{"waypoints"};
    Editor& e = *f.E;
    Document& d = Writable(e);
    EditorControls& c = e.Controls;
    TPolyMap& m = d.Map;

    void SetUp() override {
        f.StartUp();
        e.Edit.WaypointMode = true;
    }
    void At(int32_t x, int32_t y) {
        e.Edit.Camera.CursorMapX = x;
        e.Edit.Camera.CursorMapY = y;
    }
    bool Up(int32_t x, int32_t y, MouseButton b, bool shift = false, bool ctrl = false) {
        At(x, y);
        return ApplyReleaseRules(e, Release(b, shift, ctrl));
    }
    // Ctrl + left at (x, y): the slot it made.
    int Make(int32_t x, int32_t y) {
        Up(x, y, MouseButton::Left, false, true);
        return e.Edit.SelectedWaypoint;
    }
    std::vector<int32_t> Links(int slot) const {
        const TMapWaypoint& w = m.Waypoints[slot];
        return {w.Connections, w.Connections + w.ConnectionsNum};
    }
    void Filter(bool all, bool path1, bool path2) {
        c.ShowAllPaths = all;
        c.ShowPath1 = path1;
        c.ShowPath2 = path2;
    }
};

TEST_F(Waypoints, CtrlClickCreatesSelectsAndCounts) {
    const int a = Make(10, 20);
    ASSERT_EQ(a, 1);
    const TMapWaypoint& w = m.Waypoints[a];
    EXPECT_TRUE(w.Active);
    EXPECT_EQ(w.Id, 1);
    EXPECT_EQ(w.X, 10);
    EXPECT_EQ(w.Y, 20);
    EXPECT_EQ(w.Path, 1);
    EXPECT_EQ(w.ConnectionsNum, 0);
    EXPECT_EQ(d.WaypointCount, 1);
    EXPECT_EQ(d.WayTop, 1);
    EXPECT_EQ(c.WaypointCountText.Caption, "Waypoints: 1/500");
    EXPECT_TRUE(e.HasSnapshot());
    EXPECT_FALSE(d.Saved);

    // Within 7 units of an older waypoint in a lower slot, the older one ends selected.
    EXPECT_EQ(Make(16, 26), 1);
    EXPECT_TRUE(m.Waypoints[2].Active);
    EXPECT_EQ(d.WaypointCount, 2);
    EXPECT_EQ(Make(17, 13), 3);
}

TEST_F(Waypoints, NewWaypointsGoToThePathBeingShown) {
    Filter(false, false, true);
    c.WaypointPath = 1;
    const int a = Make(0, 0);
    EXPECT_EQ(m.Waypoints[a].Path, 2);
    EXPECT_EQ(c.WaypointPath, 2);
    EXPECT_EQ(e.Edit.SelectedWaypoint, a);  // visible, so a click finds it again

    Filter(false, true, false);
    const int b = Make(100, 0);
    EXPECT_EQ(m.Waypoints[b].Path, 1);
    EXPECT_EQ(c.WaypointPath, 1);

    // Under "All" the radio buttons decide alone.
    Filter(true, false, false);
    c.WaypointPath = 2;
    EXPECT_EQ(m.Waypoints[Make(200, 0)].Path, 2);
}

TEST_F(Waypoints, ThePathButtonsAndTheFilterFollowEachOther) {
    const int a = Make(0, 0);
    Filter(false, true, false);
    c.WaypointPath = 2;
    PutWaypointOnPath2(e);  // the selected waypoint moves to path 2, and the filter with it
    EXPECT_EQ(m.Waypoints[a].Path, 2);
    EXPECT_TRUE(c.ShowPath2);
    EXPECT_FALSE(c.ShowPath1);

    Filter(true, false, false);
    c.WaypointPath = 1;
    PutWaypointOnPath1(e);
    EXPECT_EQ(m.Waypoints[a].Path, 1);
    EXPECT_TRUE(c.ShowAllPaths);
    EXPECT_FALSE(c.ShowPath1);

    // Showing a path with a waypoint selected leaves the radio buttons; with none it sets them.
    Filter(false, false, true);
    ChoosePath2Filter(e);
    EXPECT_EQ(c.WaypointPath, 1);
    Up(500, 500, MouseButton::Left);  // selects nothing
    ASSERT_EQ(e.Edit.SelectedWaypoint, 0);
    ChoosePath2Filter(e);
    EXPECT_EQ(c.WaypointPath, 2);
    Filter(false, true, false);
    ChoosePath1Filter(e);
    EXPECT_EQ(c.WaypointPath, 1);

    // With nothing selected the path buttons edit nothing, and the filter stays.
    c.WaypointPath = 2;
    PutWaypointOnPath2(e);
    EXPECT_TRUE(c.ShowPath1);
    EXPECT_FALSE(c.ShowPath2);
    Filter(false, false, true);
    c.WaypointPath = 1;
    PutWaypointOnPath1(e);
    EXPECT_TRUE(c.ShowPath2);
    EXPECT_FALSE(c.ShowPath1);
}

TEST_F(Waypoints, AClickSelectsTheFirstVisibleWaypointWithinSevenUnits) {
    const int a = 1, b = 2;
    Make(0, 0);
    Make(5, 0);  // selects a, which lies within 7 units
    ASSERT_TRUE(m.Waypoints[b].Active);
    EXPECT_TRUE(Up(3, 0, MouseButton::Left));  // between them: the lower slot
    EXPECT_EQ(e.Edit.SelectedWaypoint, a);
    EXPECT_TRUE(Up(11, 6, MouseButton::Left));
    EXPECT_EQ(e.Edit.SelectedWaypoint, b);
    EXPECT_FALSE(Up(12, 0, MouseButton::Left));  // exactly 7 from b
    EXPECT_EQ(e.Edit.SelectedWaypoint, 0);

    // Hidden waypoints cannot be picked.
    m.Waypoints[a].Path = 2;
    Filter(false, true, false);
    EXPECT_TRUE(Up(3, 0, MouseButton::Left));
    EXPECT_EQ(e.Edit.SelectedWaypoint, b);
}

TEST_F(Waypoints, SelectingShowsTheWaypointAndMissingClearsThePanel) {
    const int a = Make(0, 0);
    TMapWaypoint& w = m.Waypoints[a];
    w.Up = w.Fly = 1;
    w.Special = 4;
    w.Path = 2;
    c.WaypointPath = 1;
    Up(0, 0, MouseButton::Left);
    EXPECT_TRUE(c.WaypointUp);
    EXPECT_TRUE(c.WaypointFly);
    EXPECT_FALSE(c.WaypointLeft);
    EXPECT_EQ(c.WaypointSpecial, 4);
    EXPECT_EQ(c.WaypointPath, 2);

    Up(300, 300, MouseButton::Left);
    EXPECT_FALSE(c.WaypointUp);
    EXPECT_FALSE(c.WaypointFly);
    EXPECT_EQ(c.WaypointSpecial, 0);
    EXPECT_EQ(c.WaypointPath, 2);  // the path radio stays
}

TEST_F(Waypoints, PanelEditsChangeOnlyTheSelectedWaypoint) {
    const int a = Make(0, 0);
    SetFlag(d.Saved, true);
    c.WaypointLeft = true;
    SetWaypointLeft(e);
    EXPECT_FALSE(d.Saved);  // a change closing must ask about
    c.WaypointRight = true;
    SetWaypointRight(e);
    c.WaypointDown = true;
    SetWaypointDown(e);
    c.WaypointSpecial = 6;
    SetWaypointSpecial(e);
    const TMapWaypoint& w = m.Waypoints[a];
    EXPECT_EQ(w.Left, 1);
    EXPECT_EQ(w.Right, 1);
    EXPECT_EQ(w.Down, 1);
    EXPECT_EQ(w.Up, 0);
    EXPECT_EQ(w.Special, 6);
    c.WaypointLeft = false;
    SetWaypointLeft(e);
    EXPECT_EQ(w.Left, 0);

    SetFlag(d.Saved, true);
    e.Edit.SelectedWaypoint = 0;
    c.WaypointUp = true;
    SetWaypointUp(e);
    c.WaypointFly = true;
    SetWaypointFly(e);
    EXPECT_EQ(w.Up, 0);
    EXPECT_EQ(w.Fly, 0);
    EXPECT_TRUE(d.Saved);
}

// Undo and Redo of a flag: the panel shows what the selected waypoint has, not what it had.
TEST_F(Waypoints, ThePanelFollowsTheSelectedWaypointThroughUndoAndRedo) {
    const int a = Make(0, 0);
    c.WaypointDown = true;
    SetWaypointDown(e);
    c.WaypointSpecial = 3;
    SetWaypointSpecial(e);
    Undo(e);
    EXPECT_EQ(e.Edit.SelectedWaypoint, a);
    EXPECT_TRUE(c.WaypointDown);
    EXPECT_EQ(c.WaypointSpecial, 0);
    Undo(e);
    EXPECT_FALSE(c.WaypointDown);
    EXPECT_EQ(m.Waypoints[a].Down, 0);
    Redo(e);
    Redo(e);
    EXPECT_TRUE(c.WaypointDown);
    EXPECT_EQ(c.WaypointSpecial, 3);
    // Taken back past its making, the waypoint is gone: no flags are shown for it.
    UndoSteps(e, 3);
    EXPECT_FALSE(m.Waypoints[a].Active);
    EXPECT_FALSE(c.WaypointDown);
}

TEST_F(Waypoints, ShiftRightJoinsAndTheTargetBecomesTheSelection) {
    const int a = Make(0, 0), b = Make(100, 0), cc = Make(200, 0);
    ASSERT_TRUE(Up(0, 0, MouseButton::Left));
    SetFlag(d.Saved, true);
    EXPECT_TRUE(Up(100, 0, MouseButton::Right, true));
    EXPECT_FALSE(d.Saved);
    EXPECT_EQ(e.Edit.SelectedWaypoint, b);
    EXPECT_TRUE(Up(200, 0, MouseButton::Right, true));
    EXPECT_EQ(e.Edit.SelectedWaypoint, cc);
    EXPECT_EQ(Links(a), std::vector<int32_t>{b});
    EXPECT_EQ(Links(b), std::vector<int32_t>{cc});
    EXPECT_TRUE(Links(cc).empty());

    // On the selected waypoint itself, or on nothing: no join, and the release goes on.
    EXPECT_FALSE(Up(200, 0, MouseButton::Right, true));
    EXPECT_FALSE(Up(600, 0, MouseButton::Right, true));
    EXPECT_TRUE(Links(cc).empty());
    EXPECT_EQ(e.Edit.SelectedWaypoint, cc);
}

TEST_F(Waypoints, AJoinBeyondTwentyConnectionsIsRefused) {
    const int a = Make(0, 0);
    for (int k = 1; k <= MaxConnections; ++k) {
        const int t = Make(100 * k, 0);
        e.Edit.SelectedWaypoint = a;
        ASSERT_TRUE(Up(100 * k, 0, MouseButton::Right, true));
        ASSERT_EQ(e.Edit.SelectedWaypoint, t);
    }
    ASSERT_EQ(m.Waypoints[a].ConnectionsNum, MaxConnections);
    const int last = Make(5000, 0);
    e.Edit.SelectedWaypoint = a;
    // Shift + Ctrl: had the release gone on, Ctrl + right would delete the selection.
    EXPECT_TRUE(Up(5000, 0, MouseButton::Right, true, true));
    EXPECT_EQ(m.Waypoints[a].ConnectionsNum, MaxConnections);
    EXPECT_TRUE(m.Waypoints[a].Active);
    EXPECT_EQ(e.Edit.SelectedWaypoint, a);
    EXPECT_EQ(c.ModeText,
              "- Waypoint 1 already leads to 20 waypoints: not joined to " + std::to_string(last));
}

TEST_F(Waypoints, DeletingRemovesEveryConnectionToTheDeletedSlot) {
    const int a = Make(0, 0), b = Make(100, 0), cc = Make(200, 0), x = Make(300, 0);
    auto join = [&](int from, int to) {
        e.Edit.SelectedWaypoint = from;
        At(m.Waypoints[to].X, m.Waypoints[to].Y);
        ASSERT_TRUE(ApplyReleaseRules(e, Release(MouseButton::Right, true)));
    };
    join(a, b);
    join(a, x);
    join(a, b);
    join(cc, b);
    join(b, cc);
    ASSERT_EQ(Links(a), (std::vector<int32_t>{b, x, b}));

    e.Edit.SelectedWaypoint = b;
    SetFlag(d.Saved, true);
    DeleteSelectedWaypoint(e);
    EXPECT_FALSE(m.Waypoints[b].Active);
    EXPECT_EQ(m.Waypoints[b].ConnectionsNum, 0);
    EXPECT_EQ(m.Waypoints[b].Connections[0], 0);
    EXPECT_EQ(Links(a), std::vector<int32_t>{x});
    EXPECT_EQ(m.Waypoints[a].Connections[1], 0);
    EXPECT_TRUE(Links(cc).empty());
    EXPECT_EQ(d.WaypointCount, 3);
    EXPECT_EQ(d.WayTop, 4);
    EXPECT_FALSE(d.Saved);

    // The last slot goes: the top follows.
    e.Edit.SelectedWaypoint = x;
    DeleteSelectedWaypoint(e);
    EXPECT_EQ(d.WayTop, 3);
    EXPECT_TRUE(Links(a).empty());
    // An empty slot is not deleted twice.
    DeleteSelectedWaypoint(e);
    EXPECT_EQ(d.WaypointCount, 2);
}

TEST_F(Waypoints, ASelectionWhoseWaypointWentActsOnNothing) {
    const int a = Make(0, 0), b = Make(100, 0);
    e.Edit.SelectedWaypoint = a;
    DeleteSelectedWaypoint(e);  // "Delete" keeps the number selected
    ASSERT_EQ(e.Edit.SelectedWaypoint, a);
    SetFlag(d.Saved, true);
    c.WaypointLeft = true;
    SetWaypointLeft(e);
    EXPECT_EQ(m.Waypoints[a].Left, 0);
    EXPECT_TRUE(d.Saved);
    // A join from it would lead nowhere: nothing is joined, the selection stays.
    EXPECT_FALSE(Up(100, 0, MouseButton::Right, true));
    EXPECT_EQ(m.Waypoints[a].ConnectionsNum, 0);
    EXPECT_EQ(e.Edit.SelectedWaypoint, a);
    EXPECT_TRUE(d.Saved);
    // So the show filter sets the path buttons, as with nothing selected.
    c.WaypointPath = 1;
    Filter(false, false, true);
    ChoosePath2Filter(e);
    EXPECT_EQ(c.WaypointPath, 2);

    // Undo while dragging a waypoint that the snapshot does not hold: the drag moves nothing.
    const int n = Make(300, 0);
    MouseEvent press;
    press.Button = MouseButton::Left;
    press.Keys.Shift = true;
    ASSERT_TRUE(WaypointPressRule(e, press));
    ASSERT_EQ(e.Edit.SelectedWaypoint, n);
    // The press took the drag's step, which has moved nothing yet; the Undo after it takes
    // back the waypoint.
    Undo(e);
    ASSERT_TRUE(m.Waypoints[n].Active);
    Undo(e);
    ASSERT_FALSE(m.Waypoints[n].Active);
    ASSERT_TRUE(m.Waypoints[b].Active);
    const int32_t x = m.Waypoints[n].X;
    SetFlag(d.Saved, true);
    At(350, 40);
    WaypointDragStep(e);
    EXPECT_EQ(m.Waypoints[n].X, x);
    EXPECT_TRUE(d.Saved);
}

TEST_F(Waypoints, CtrlRightDeletesTheSelectionAfterASnapshot) {
    const int a = Make(0, 0);
    Make(100, 0);
    std::filesystem::remove(e.Paths().UndoFile());
    e.Edit.SelectedWaypoint = a;
    EXPECT_FALSE(Up(500, 500, MouseButton::Right, false, true));
    EXPECT_FALSE(m.Waypoints[a].Active);
    e.FlushFiles();
    EXPECT_TRUE(std::filesystem::exists(e.Paths().UndoFile()));
    EXPECT_EQ(d.WaypointCount, 1);
}

TEST_F(Waypoints, ClearAllEmptiesEveryThingAndTheNextGoesToSlotOne) {
    for (int k = 0; k < 5; ++k) Make(100 * k, 0);
    ClearAllWaypoints(e);
    EXPECT_EQ(d.WaypointCount, 0);
    EXPECT_EQ(d.WayTop, 0);
    EXPECT_EQ(e.Edit.SelectedWaypoint, 0);
    EXPECT_EQ(d.WayCount(), 0);
    EXPECT_EQ(c.WaypointCountText.Caption, "Waypoints: 0/500");
    const int s = Make(40, 40);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(m.Waypoints[1].Id, 1);
}

TEST_F(Waypoints, ShiftDragMovesTheGrabbedWaypointUntilAnyRelease) {
    const int a = Make(0, 0);
    Make(100, 0);
    MouseEvent press;
    press.Button = MouseButton::Left;
    press.Keys.Shift = true;
    At(3, -3);
    EXPECT_TRUE(WaypointPressRule(e, press));
    EXPECT_EQ(e.Edit.SelectedWaypoint, a);
    EXPECT_TRUE(e.Edit.DraggingWaypoint);
    SetFlag(d.Saved, true);
    WaypointDragStep(e);  // onto the cursor
    EXPECT_EQ(m.Waypoints[a].X, 3);
    EXPECT_FALSE(d.Saved);
    SetFlag(d.Saved, true);
    WaypointDragStep(e);  // the cursor stayed: nothing changes
    EXPECT_TRUE(d.Saved);
    At(40, 50);
    WaypointDragStep(e);
    EXPECT_FALSE(d.Saved);
    EXPECT_EQ(m.Waypoints[a].X, 40);
    EXPECT_EQ(m.Waypoints[a].Y, 50);
    Up(40, 50, MouseButton::Right);
    EXPECT_FALSE(e.Edit.DraggingWaypoint);
    At(90, 90);
    WaypointDragStep(e);
    EXPECT_EQ(m.Waypoints[a].X, 40);

    // Away from every waypoint: the selection goes and nothing moves.
    At(600, 600);
    EXPECT_FALSE(WaypointPressRule(e, press));
    EXPECT_EQ(e.Edit.SelectedWaypoint, 0);
    EXPECT_FALSE(e.Edit.DraggingWaypoint);
    // Outside waypoint mode, or without Shift, the press is not the waypoints'.
    At(40, 50);
    e.Edit.WaypointMode = false;
    EXPECT_FALSE(WaypointPressRule(e, press));
    e.Edit.WaypointMode = true;
    press.Keys.Shift = false;
    EXPECT_FALSE(WaypointPressRule(e, press));
    EXPECT_EQ(e.Edit.SelectedWaypoint, 0);
}

TEST_F(Waypoints, OutsideWaypointModeOnlyTheDragEnds) {
    Make(0, 0);
    e.Edit.WaypointMode = false;
    e.Edit.DraggingWaypoint = true;
    const int32_t count = d.WaypointCount;
    EXPECT_FALSE(Up(300, 0, MouseButton::Left, false, true));
    EXPECT_FALSE(e.Edit.DraggingWaypoint);
    EXPECT_EQ(d.WaypointCount, count);
    EXPECT_EQ(e.Edit.SelectedWaypoint, 1);
}

}  // namespace

namespace {

TEST_F(Waypoints, ThroughTheMouseHandlers) {
    auto ev = [](MouseButton b, bool shift, bool ctrl, int32_t x, int32_t y) {
        MouseEvent event{b, {}, x, y};
        event.Keys.Shift = shift;
        event.Keys.Ctrl = ctrl;
        return event;
    };
    // Ctrl + left at map (10, 0): created, then selected by the select rule; the release ends
    // there, before the status text.
    c.ModeText = "unchanged";
    ViewMouseMove(e, ev(MouseButton::Left, false, true, 330, 240));
    ViewMouseRelease(e, ev(MouseButton::Left, false, true, 330, 240));
    EXPECT_EQ(e.Edit.SelectedWaypoint, 1);
    EXPECT_EQ(c.ModeText, "unchanged");

    // Shift + left press grabs it; the frames drag it; the release lets it go.
    ViewMousePress(e, ev(MouseButton::Left, true, false, 330, 240));
    EXPECT_TRUE(e.Edit.DraggingWaypoint);
    EXPECT_FALSE(e.Edit.LeftDown);  // the press ended with the grab
    ViewMouseMove(e, ev(MouseButton::Left, true, false, 350, 260));
    FrameSteps(e);
    EXPECT_EQ(m.Waypoints[1].X, 30);
    EXPECT_EQ(m.Waypoints[1].Y, 20);
    ViewMouseRelease(e, ev(MouseButton::Left, true, false, 350, 260));
    EXPECT_FALSE(e.Edit.DraggingWaypoint);
    EXPECT_EQ(c.ModeText, "- Making Waypoints");
}

}  // namespace
