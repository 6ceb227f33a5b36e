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
    // Alt, or Ctrl + Shift where the window manager takes Alt, toggles the multi-selection;
    // over empty space the click goes on.
    if (left && (k.Alt || (k.Ctrl && k.Shift)) && !s.WaypointMode && polyCount >= 1 &&
        ToggleMultiSelection(e))
        return true;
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

// A Shift + left drag moves the multi-selection or the selected polygon.
bool SelectionMoveApplies(const Editor& e) {
    const EditingState& s = e.Edit;
    return s.ShiftLeftDown && !s.AnyOneShotMode() && !s.WaypointMode && !e.Compiling() &&
           (s.MultiSelectionCount > 0 || s.SelectedPolygon > 0);
}

// The motion since the last frame, which a release would otherwise leave behind, goes to what
// the left button's drag holds.
void ApplyPendingMotion(Editor& e) {
    EditingState& s = e.Edit;
    ViewCamera& c = s.Camera;
    WaypointDragStep(e);
    if (SelectionMoveApplies(e) && (c.MouseDeltaX != 0 || c.MouseDeltaY != 0)) MoveSelectionStep(e);
    if (s.LeftDown && BrushArmed(e.Controls) && s.BrushTrailCount > 1) VertexBrushStep(e);
    c.MouseDeltaX = c.MouseDeltaY = 0;
}

}  // namespace

void ViewMousePress(Editor& e, const MouseEvent& ev) {
    e.WantFrame();
    // The box typed into before is left: typing there again is a new step.
    e.EndContinuedEdit();
    EditingState& s = e.Edit;
    ViewCamera& c = s.Camera;
    // The middle button only drags the view.
    if (ev.Button == MouseButton::Middle) {
        BeginPan(c, ev.X, ev.Y);
        c.PanByRight = false;
        return;
    }
    // A grabbing press ends the handler before the buttons are recorded; so does
    // the start of a rectangle selection.
    if (WaypointPressRule(e, ev)) return;
    if (RectanglePressRule(e, ev)) return;
    if (ev.Button == MouseButton::Right) {
        s.RightDown = true;
        // The right button scrolls the map as the middle one drags it: exactly with the pointer.
        if (!c.Panning) {
            BeginPan(c, ev.X, ev.Y);
            c.PanByRight = true;
        }
    }
    if (ev.Button == MouseButton::Left) {
        // Ctrl + Shift + click adds a polygon to the multi-selection or takes it out: no drag.
        if (ev.Keys.Shift && (!ev.Keys.Ctrl || s.WaypointMode)) s.ShiftLeftDown = true;
        s.LeftDown = true;
        s.StartBrushTrail(c.CursorMapX, c.CursorMapY);
    }
    // The snapshot for the drag that follows. While Compile Map runs no drag moves anything.
    if (SelectionMoveApplies(e)) {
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
    EditingState& s = e.Edit;
    ViewCamera& c = s.Camera;
    // While the selection is dragged the right button does not scroll; the scroll goes on from
    // where the pointer is when that drag ends.
    const bool scrollHeld = c.Panning && c.PanByRight && SelectionMoveApplies(e);
    if (scrollHeld)
        BeginPan(c, ev.X, ev.Y);
    else
        PanTo(c, ev.X, ev.Y);
    const float dx = c.MouseDeltaX, dy = c.MouseDeltaY;
    MouseMove(c, ev.X, ev.Y);
    // The map under the pointer stays put while the view is dragged: so does what a drag holds.
    if (c.Panning && !scrollHeld) {
        c.MouseDeltaX = dx;
        c.MouseDeltaY = dy;
    }
    RectangleMoveRule(e, ev);
    if (s.LeftDown && BrushArmed(e.Controls)) s.AddToBrushTrail(c.CursorMapX, c.CursorMapY);
    ScenerySpinPreview(e);
}

void ViewMouseRelease(Editor& e, const MouseEvent& ev) {
    e.WantFrame();
    EditingState& s = e.Edit;
    ViewCamera& c = s.Camera;
    if (ev.Button == MouseButton::Middle) {
        if (!c.PanByRight) EndPan(c);
        return;
    }
    if (ev.Button == MouseButton::Right) {
        s.RightDown = false;
        if (c.PanByRight) EndPan(c);
    }
    if (ev.Button == MouseButton::Left) {
        ApplyPendingMotion(e);
        s.ShiftLeftDown = false;
        s.LeftDown = false;
        s.BrushTrailCount = 0;
        // A drag or a stroke that moved nothing is no step.
        if (e.GestureOpen()) DocumentChange ended(e, "End drag", EndsGesture);
    }
    s.GrabbedVertex = 0;
    s.BrushVertex = 0;
    // New vertices and divide take the position of the event itself; the other rules take the
    // cursor of the last move.
    const CameraPoint at = MapPositionOf(c, ev.X, ev.Y);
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
    return s.DraggingWaypoint || s.RectangleShown() || SelectionMoveApplies(e);
}

void FrameSteps(Editor& e, uint32_t elapsedMs) {
    EditingState& s = e.Edit;
    if (DragInProgress(e))
        EdgeScrollStep(s.Camera, elapsedMs);
    else
        s.Camera.EdgeCarryX = s.Camera.EdgeCarryY = 0;
    WaypointDragStep(e);
    if (!PolygonPreviewStep(e)) return;
    if (SelectionMoveApplies(e)) MoveSelectionStep(e);
    if (s.LeftDown && BrushArmed(e.Controls)) {
        VertexBrushStep(e);
        s.StartBrushTrail(s.Camera.CursorMapX, s.Camera.CursorMapY);
    }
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
        // A press that is still a click has nothing to end.
        ended = ended || s.RectDragged;
        s.RectSelecting = s.RectDragged = false;
    }
    if (ended) e.UpdateInfoText();
    return ended;
}

void ShowHelp(Editor& e, bool down) {
    e.Controls.HelpShown = down;
}

}  // namespace terramold
