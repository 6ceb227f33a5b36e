#include "editing/dispatch.h"

#include "editing/placing.h"
#include "editing/waypoints.h"

namespace terramold {

void FormMouseDown(Editor& e, const MouseEvent& ev) {
    EditingState& s = e.Edit;
    if (WaypointPressRule(e, ev)) return;
    if (ev.Button == MouseButton::Right) s.RightDown = true;
    if (ev.Button == MouseButton::Left) {
        if (ev.Keys.Shift) s.ShiftLeftDown = true;
        s.LeftDown = true;
    }
}

void FormMouseMove(Editor& e, const MouseEvent& ev) {
    MouseMove(e.Camera(), ev.X, ev.Y);
    ScenerySpinPreview(e);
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
    PlacingReleaseRules(e, ev);
    if (WaypointReleaseRules(e, ev)) return;
    e.UpdateInfoText();
}

void FrameSteps(Editor& e) {
    EditingState& s = e.Edit;
    WaypointDragStep(e);
    if (s.RightDown) ScrollCamera(s.Camera);
    s.Camera.MouseDeltaX = s.Camera.MouseDeltaY = 0;
    RememberCamera(s.Camera);
}

void PageControlChange(Editor& e, int tab) {
    EditingState& s = e.Edit;
    // Placing a scenery ends here, and with it the lock on the Scenery tab's "Delete".
    if (s.PlacingScenery) e.Controls.Button2Enabled = true;
    s.PlacingScenery = s.PlacingCollider = s.PlacingSpawn = false;
    s.WaypointMode = tab == WaypointsTabIndex;
    e.UpdateInfoText();
}

void ToolButton13Click(Editor& e, bool down) {
    e.Controls.HelpShown = down;
}

}  // namespace terramold
