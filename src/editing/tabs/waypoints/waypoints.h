// SPDX-License-Identifier: GPL-3.0-or-later
// Bot waypoints on the "Waypoints" tab: creating, selecting, dragging, joining and deleting them
// with the mouse, and the panel that edits the selected one. Slot numbers are a waypoint's
// identity: connections name slots, so nothing here ever moves a waypoint to another slot.
#pragma once

#include "editing/editor.h"
#include "editing/mouseevent.h"

namespace terramold {

// A waypoint is under the cursor within this many units in x and in y (exclusive).
inline constexpr int WaypointHitHalf = 7;

// Whether the "Show" filter lets the waypoint be drawn and picked.
bool WaypointVisible(const EditorControls& c, const TMapWaypoint& w);
// The first waypoint in use, visible and under the cursor, scanning slots in order; `skip` is
// passed over. 0 when none.
int PickWaypoint(const Editor& e, int skip = 0);

// Fills the lowest free slot: the slot, or -1 when all are in use. The caller sets the path.
int CreateWaypoint(Document& d, int32_t x, int32_t y);
// The panel shows waypoint `slot`'s flags, special action and path.
void ShowWaypoint(Editor& e, int slot);

// The press rule: a left press with Shift in waypoint mode grabs the waypoint under the cursor
// for dragging. True when it took the press (nothing else of the press happens then).
bool WaypointPressRule(Editor& e, const MouseEvent& ev);
// Once per frame: the dragged waypoint takes the cursor's position.
void WaypointDragStep(Editor& e);
// Esc during a drag: the waypoint back where it was grabbed.
void CancelWaypointDrag(Editor& e);
// What a release does in waypoint mode (the release rules choose which). Shift + right joins
// the selected waypoint to the one under the cursor, which then becomes the selection, so that
// clicks chain; true when the release stops there (joined, or refused with the reason shown).
bool JoinSelectedWaypoint(Editor& e);
// Ctrl + left: a waypoint at the cursor, on the path being shown.
void CreateWaypointAtCursor(Editor& e);
// A left click selects the waypoint under the cursor; true when one was found.
bool SelectWaypointAtCursor(Editor& e);
// Ctrl + right: the selected waypoint goes; the undo step is taken even with none selected.
void DeleteSelectedWaypointByClick(Editor& e);

// The selected waypoint moves by (dx, dy), as a drag moves it; a run of such moves is one step.
// False when none is selected.
bool NudgeSelectedWaypoint(Editor& e, int32_t dx, int32_t dy);
// "Delete": the selected waypoint goes, and every connection to it.
void DeleteSelectedWaypoint(Editor& e);
// "Clear All".
void ClearAllWaypoints(Editor& e);

// The panel's boxes changed; each reads its value from `Controls` and sets the selected
// waypoint's field.
void SetWaypointLeft(Editor& e);
void SetWaypointRight(Editor& e);
void SetWaypointUp(Editor& e);
void SetWaypointDown(Editor& e);
void SetWaypointFly(Editor& e);
void SetWaypointSpecial(Editor& e);
// The path radio buttons were clicked (Controls.WaypointPath holds the checked one).
void PutWaypointOnPath1(Editor& e);
void PutWaypointOnPath2(Editor& e);
// The show filter's "Path 1" and "Path 2" were clicked (Controls.ShowPath1/Path2C hold it).
void ChoosePath1Filter(Editor& e);
void ChoosePath2Filter(Editor& e);

}  // namespace terramold
