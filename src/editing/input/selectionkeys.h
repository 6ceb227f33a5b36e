// SPDX-License-Identifier: GPL-3.0-or-later
// What the keys every editor has do to the selection: Delete, Ctrl+X, Ctrl+A and the arrow keys.
// Each runs the command a button or a mouse rule runs, as one undo step. On the Waypoints tab
// the selection is the selected waypoint.
#pragma once

#include "editing/editor.h"

namespace terramold {

// Moved by Shift + an arrow key while the grid is off, in map units.
inline constexpr int NudgeFarUnits = 10;

// Delete, Backspace: the selected polygons go, as Ctrl + right click deletes them (on the
// Waypoints tab, the selected waypoint, as its "Delete" does). False when nothing was selected.
bool DeleteSelection(Editor& e);
// Ctrl+X: the selected polygons are copied, then deleted. False when none was selected.
bool CutSelection(Editor& e);
// Ctrl+A: every polygon joins the multi-selection, in order, up to its limit, which is then said.
void SelectAllPolygons(Editor& e);
// An arrow key: the selection moves by (dx, dy) units, or with `far` by a grid step on each axis
// as the grid is drawn now (NudgeFarUnits while it is off). A run of nudges of the same selection
// is one step. False when nothing was selected.
bool NudgeSelection(Editor& e, int dx, int dy, bool far);
// The map units of one far nudge along x and along y.
float NudgeStepX(const Editor& e, bool far);
float NudgeStepY(const Editor& e, bool far);

}  // namespace terramold
