// SPDX-License-Identifier: GPL-3.0-or-later
// The map view's mouse events and the per-frame steps of held buttons. A press only records
// the buttons (and takes the snapshot for a drag), a move only updates the cursor, and every
// discrete edit happens on release, through rules tried in a fixed order.
#pragma once

#include <cstdint>
#include <span>

#include "document/geometry.h"
#include "editing/editor.h"
#include "editing/mouseevent.h"

namespace terramold {

// A release as its rules see it: the event, and its map position, which new vertices and divide
// take (the other rules take the cursor of the last move).
struct ReleaseAt {
    const MouseEvent& Event;
    TPoint2 Click;
};

// One rule of the release: what it is, whether it applies to this release in this state, and
// what it does, which is true when the release stops there. A new mouse tool is a row of the
// table.
struct ReleaseRule {
    const char* Name;
    bool (*Applies)(const Editor& e, const MouseEvent& ev);
    bool (*Act)(Editor& e, const ReleaseAt& at);
};

// The release rules in the order they are tried.
std::span<const ReleaseRule> ReleaseRules();
// Tries them in order on `ev`; true when one stopped the release.
bool ApplyReleaseRules(Editor& e, const MouseEvent& ev);

void ViewMousePress(Editor& e, const MouseEvent& ev);
void ViewMouseMove(Editor& e, const MouseEvent& ev);
void ViewMouseRelease(Editor& e, const MouseEvent& ev);

// What held buttons do once per frame, called by the idle pass before the frame is drawn: the
// view scrolling along with a drag at its edge, the dragged waypoint, the preview of the polygon
// being drawn, moving the selection or else scrolling, the vertex brush; then the motion is
// cleared and the camera remembered. `elapsedMs` is the time since the previous pass.
inline constexpr uint32_t FrameStepMilliseconds = 16;
void FrameSteps(Editor& e, uint32_t elapsedMs = FrameStepMilliseconds);

// A polygon, a vertex, the multi-selection, a waypoint or a selection rectangle is being dragged.
bool DragInProgress(const Editor& e);

// The side panel's tab changed to `tab` (0 Polygons, 1 Scenery, 2 Waypoints, 3 Map).
void SwitchTab(Editor& e, int tab);

// Esc: ends whatever is in progress. A polygon being drawn is abandoned as Undo abandons it, a
// scenery being placed is taken back, the armed spawn-point, collider and deleting modes are
// disarmed, a dragged waypoint goes back to where it was grabbed, a rectangle selection is
// dropped. False when nothing was in progress (or Compile Map holds the map).
bool EscapeKey(Editor& e);

// "  Help  " toggled.
void ShowHelp(Editor& e, bool down);

}  // namespace terramold
