#include "editing/dispatch.h"

#include "tools/vertexcolors.h"

namespace terramold {

void FormMouseDown(Editor& e, const MouseEvent& ev) {
    EditingState& s = e.Edit;
    if (ev.Button == MouseButton::Right) s.RightDown = true;
    if (ev.Button == MouseButton::Left) {
        if (ev.Keys.Shift) s.ShiftLeftDown = true;
        s.LeftDown = true;
    }
}

void FormMouseMove(Editor& e, const MouseEvent& ev) {
    MouseMove(e.Camera(), ev.X, ev.Y);
}

void FormMouseUp(Editor& e, const MouseEvent& ev) {
    EditingState& s = e.Edit;
    if (ev.Button == MouseButton::Right) s.RightDown = false;
    if (ev.Button == MouseButton::Left) {
        s.ShiftLeftDown = false;
        s.LeftDown = false;
    }
    s.GrabbedVertex = 0;
    s.BrushVertex = 0;
    s.DraggingWaypoint = false;
    e.UpdateInfoText();
}

void FrameSteps(Editor& e) {
    EditingState& s = e.Edit;
    if (s.RightDown) ScrollCamera(s.Camera);
    if (s.LeftDown && BrushActive(e.Controls)) VertexBrushStep(e);
    s.Camera.MouseDeltaX = s.Camera.MouseDeltaY = 0;
    RememberCamera(s.Camera);
}

void PageControlChange(Editor& e, int tab) {
    EditingState& s = e.Edit;
    s.PlacingScenery = s.PlacingCollider = s.PlacingSpawn = false;
    s.WaypointMode = tab == WaypointsTabIndex;
    e.UpdateInfoText();
}

void ToolButton13Click(Editor& e, bool down) {
    e.Controls.HelpShown = down;
}

}  // namespace terramold
