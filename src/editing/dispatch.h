// The map view's mouse events and the per-frame steps of held buttons. A press only records
// the buttons (and takes the snapshot for a drag), a move only updates the cursor, and every
// discrete edit happens on release, through rules tried in a fixed order.
#pragma once

#include <cstdint>

#include "editing/editor.h"

namespace terramold {

enum class MouseButton { Left, Right, Other };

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

void FormMouseDown(Editor& e, const MouseEvent& ev);
void FormMouseMove(Editor& e, const MouseEvent& ev);
void FormMouseUp(Editor& e, const MouseEvent& ev);

// What held buttons do once per frame, called by the idle pass before the frame is drawn: the
// dragged waypoint, the preview of the polygon being drawn, moving the selection or else
// scrolling, the vertex brush; then the motion is cleared and the camera remembered.
void FrameSteps(Editor& e);

// The side panel's tab changed to `tab` (0 Polygons, 1 Scenery, 2 Waypoints, 3 Map).
void PageControlChange(Editor& e, int tab);
inline constexpr int WaypointsTabIndex = 2;

// "  Help  " toggled.
void ToolButton13Click(Editor& e, bool down);

}  // namespace terramold
