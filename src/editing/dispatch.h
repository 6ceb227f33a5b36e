// SPDX-License-Identifier: GPL-3.0-or-later
// The map view's mouse events and the per-frame steps of held buttons. A press only records
// the buttons (and takes the snapshot for a drag), a move only updates the cursor, and every
// discrete edit happens on release, through rules tried in a fixed order.
#pragma once

#include <cstdint>

#include "editing/editor.h"

namespace terramold {

enum class MouseButton { Left, Right, Middle, Other };

// Shift, Ctrl and Alt as held at the time of the event.
struct KeyModifiers {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// A mouse event on the view: the button, the modifiers, and the position in view pixels.
struct MouseEvent {
    MouseButton Button = MouseButton::Left;
    KeyModifiers Keys;
    int32_t X = 0;
    int32_t Y = 0;
};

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
inline constexpr int PolygonsTabIndex = 0;
inline constexpr int SceneryTabIndex = 1;
inline constexpr int WaypointsTabIndex = 2;

// Esc: ends whatever is in progress. A polygon being drawn is abandoned as Undo abandons it, a
// scenery being placed is taken back, the armed spawn-point, collider and deleting modes are
// disarmed, a dragged waypoint goes back to where it was grabbed, a rectangle selection is
// dropped. False when nothing was in progress (or Compile Map holds the map).
bool EscapeKey(Editor& e);

// "  Help  " toggled.
void ShowHelp(Editor& e, bool down);

}  // namespace terramold
