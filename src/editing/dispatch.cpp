// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/dispatch.h"

#include "editing/documentchange.h"
#include "editing/placing.h"
#include "editing/polygons.h"
#include "editing/vertexcolors.h"
#include "editing/waypoints.h"

namespace terramold {

namespace {

bool NoModifier(const KeyModifiers& k) {
    return !k.Shift && !k.Ctrl && !k.Alt;
}

bool BrushArmed(const EditorControls& c) {
    return c.Stretch || c.Darken || c.Lighten || c.PaintColor;
}

// A release's polygon rules, in order: select, end the brushes, multi-select, delete, divide,
// draw. True when the handler stops.
bool PolygonReleaseRules(Editor& e, const MouseEvent& ev, TPoint2 click) {
    EditingState& s = e.Edit;
    EditorControls& c = e.Controls;
    const KeyModifiers& k = ev.Keys;
    const bool left = ev.Button == MouseButton::Left, right = ev.Button == MouseButton::Right;
    const int32_t polyCount = e.Doc().Map.PolyCount;

    // A plain click selects.
    if (left && NoModifier(k) && s.DrawnVertexCount == 0 && !s.AnyOneShotMode() &&
        !s.WaypointMode && !BrushArmed(c)) {
        SelectPolygonAtCursor(e);
        return true;
    }
    // Each brush tool acts for one press.
    if (left) c.Stretch = c.Darken = c.Lighten = false;
    // Alt toggles the multi-selection; over empty space the click goes on.
    if (left && k.Alt && !s.WaypointMode && polyCount >= 1 && ToggleMultiSelection(e)) return true;
    // Deleting and dividing are not blocked by the one-shot modes.
    if (right && k.Ctrl && !s.WaypointMode) DeleteSelectedPolygons(e);
    if (right && k.Shift && !s.WaypointMode && s.SelectedPolygon >= 1 &&
        s.SelectedPolygon <= e.Doc().Map.PolyCount && e.Doc().Map.PolyCount < MaxPolygons)
        DividePolygon(e, click);
    // Ctrl starts a polygon; while one is being drawn every left click continues it.
    if (left && (k.Ctrl || s.DrawnVertexCount > 0) && !k.Shift && !s.AnyOneShotMode() &&
        !s.WaypointMode && !PlaceVertex(e, click))
        return true;
    return false;
}

}  // namespace

void ViewMousePress(Editor& e, const MouseEvent& ev) {
    e.WantFrame();
    // The box typed into before is left: typing there again is a new step.
    e.EndContinuedEdit();
    EditingState& s = e.Edit;
    // The middle button only drags the view.
    if (ev.Button == MouseButton::Middle) {
        BeginPan(s.Camera, ev.X, ev.Y);
        return;
    }
    // A grabbing press ends the handler before the buttons are recorded; so does
    // the start of a rectangle selection.
    if (WaypointPressRule(e, ev)) return;
    if (RectanglePressRule(e, ev)) return;
    if (ev.Button == MouseButton::Right) s.RightDown = true;
    if (ev.Button == MouseButton::Left) {
        if (ev.Keys.Shift) s.ShiftLeftDown = true;
        s.LeftDown = true;
    }
    // The snapshot for the drag that follows. While Compile Map runs no drag moves anything.
    if (s.ShiftLeftDown && !s.AnyOneShotMode() && !s.WaypointMode && !e.Compiling() &&
        (s.MultiSelectionCount > 0 || s.SelectedPolygon > 0)) {
        DocumentChange change(e, MoveSelectionName(s), Snapshot | Begins);
        if (!change) s.ShiftLeftDown = false;  // no way back, so no drag
    }
    // A brush stroke is one step, from the press to the release.
    if (ev.Button == MouseButton::Left && BrushArmed(e.Controls) && !e.Compiling()) {
        DocumentChange change(e, "Paint vertices", Snapshot | Begins);
        if (!change) s.LeftDown = false;
    }
}

void ViewMouseMove(Editor& e, const MouseEvent& ev) {
    e.WantFrame();
    ViewCamera& c = e.Camera();
    PanTo(c, ev.X, ev.Y);
    MouseMove(c, ev.X, ev.Y);
    // The map under the pointer stays put while the view is dragged: so does what a drag holds.
    if (c.Panning) c.MouseDeltaX = c.MouseDeltaY = 0;
    ScenerySpinPreview(e);
}

void ViewMouseRelease(Editor& e, const MouseEvent& ev) {
    e.WantFrame();
    EditingState& s = e.Edit;
    if (ev.Button == MouseButton::Middle) {
        EndPan(s.Camera);
        return;
    }
    if (ev.Button == MouseButton::Right) s.RightDown = false;
    if (ev.Button == MouseButton::Left) {
        s.ShiftLeftDown = false;
        s.LeftDown = false;
        // A drag or a stroke that moved nothing is no step.
        if (e.GestureOpen()) DocumentChange ended(e, "End drag", EndsGesture);
    }
    s.GrabbedVertex = 0;
    s.BrushVertex = 0;
    // New vertices and divide take the position of the event itself; the other rules take the
    // cursor of the last move.
    const CameraPoint at = MapPositionOf(s.Camera, ev.X, ev.Y);
    const TPoint2 click{static_cast<float>(at.X), static_cast<float>(at.Y)};

    if (RectangleReleaseRule(e, ev)) return;
    if (PolygonReleaseRules(e, ev, click)) return;
    if (PlacingReleaseRules(e, ev)) return;   // 7 to 12
    if (WaypointReleaseRules(e, ev)) return;  // 13 to 17
    e.UpdateInfoText();                       // 18
}

bool DragInProgress(const Editor& e) {
    const EditingState& s = e.Edit;
    // While Compile Map runs no drag moves anything.
    if (e.Compiling()) return false;
    if (s.DraggingWaypoint || s.RectSelecting) return true;
    return s.ShiftLeftDown && !s.AnyOneShotMode() && !s.WaypointMode &&
           (s.MultiSelectionCount > 0 || s.SelectedPolygon > 0);
}

void FrameSteps(Editor& e, uint32_t elapsedMs) {
    EditingState& s = e.Edit;
    if (DragInProgress(e))
        EdgeScrollStep(s.Camera, elapsedMs);
    else
        s.Camera.EdgeCarryX = s.Camera.EdgeCarryY = 0;
    WaypointDragStep(e);
    if (!PolygonPreviewStep(e)) return;
    bool moved = false;
    if (s.ShiftLeftDown && !s.AnyOneShotMode() && !s.WaypointMode) moved = MoveSelectionStep(e);
    if (!moved && s.RightDown) ScrollCamera(s.Camera);
    if (s.LeftDown && BrushArmed(e.Controls)) VertexBrushStep(e);
    s.Camera.MouseDeltaX = s.Camera.MouseDeltaY = 0;
    RememberCamera(s.Camera);
}

void SwitchTab(Editor& e, int tab) {
    EditingState& s = e.Edit;
    // Placing a scenery ends here, and with it the lock on the Scenery tab's "Delete".
    if (s.PlacingScenery) e.Controls.DeleteEnabled = true;
    s.PlacingScenery = s.PlacingCollider = s.PlacingSpawn = false;
    s.WaypointMode = tab == WaypointsTabIndex;
    e.UpdateInfoText();
}

bool EscapeKey(Editor& e) {
    EditingState& s = e.Edit;
    if (e.Compiling()) return false;
    bool ended = false;
    if (s.DrawnVertexCount > 0) {
        AbandonPolygonBeingDrawn(e);
        ended = true;
    }
    if (s.PlacingScenery) {
        CancelSceneryPlacing(e);
        ended = true;
    }
    if (s.AnyOneShotMode()) {
        // "Create" waits while props are to be deleted.
        if (s.DeletingProp) e.Controls.CreateEnabled = true;
        s.PlacingSpawn = s.DeletingSpawn = s.DeletingProp = false;
        s.PlacingCollider = s.DeletingCollider = false;
        ended = true;
    }
    if (s.DraggingWaypoint) {
        CancelWaypointDrag(e);
        ended = true;
    }
    if (s.RectSelecting) {
        s.RectSelecting = false;
        ended = true;
    }
    if (ended) e.UpdateInfoText();
    return ended;
}

void ShowHelp(Editor& e, bool down) {
    e.Controls.HelpShown = down;
}

}  // namespace terramold
