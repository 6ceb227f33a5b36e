// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/input/dispatch.h"

#include "editing/documentchange.h"
#include "editing/tabs/polygons/polygons.h"
#include "editing/tabs/polygons/vertexcolors.h"
#include "editing/tabs/scenery/placing.h"
#include "editing/tabs/waypoints/waypoints.h"

namespace terramold {

namespace {

bool NoModifier(const KeyModifiers& k) {
    return !k.Shift && !k.Ctrl && !k.Alt;
}

bool BrushArmed(const EditorControls& c) {
    return c.Stretch || c.Darken || c.Lighten || c.PaintColor;
}

bool Left(const MouseEvent& ev) {
    return ev.Button == MouseButton::Left;
}
bool Right(const MouseEvent& ev) {
    return ev.Button == MouseButton::Right;
}

// The rules of the armed one-shot modes: a left release outside waypoint mode carries out each
// mode armed, in the table's order; none stops the release.
template <OneShot Mode>
bool ArmedForLeft(const Editor& e, const MouseEvent& ev) {
    return Left(ev) && !e.Edit.WaypointMode && e.Edit.Armed(Mode);
}
template <void (*Action)(Editor&)>
bool GoOnAfter(Editor& e, const ReleaseAt&) {
    Action(e);
    return false;
}

constexpr ReleaseRule Rules[] = {
    // A rectangle dragged over empty space selects what it holds; a press that stayed a click
    // goes on to the rules below.
    {"Select in the rectangle",
     [](const Editor& e, const MouseEvent& ev) { return Left(ev) && e.Edit.RectSelecting; },
     [](Editor& e, const ReleaseAt& at) { return EndRectangleSelection(e, at.Event); }},
    // A plain click selects the polygon under the cursor, taking a stack of them in turn.
    {"Select polygon",
     [](const Editor& e, const MouseEvent& ev) {
         const EditingState& s = e.Edit;
         return Left(ev) && NoModifier(ev.Keys) && s.DrawnVertexCount == 0 && !s.AnyOneShotMode() &&
                !s.WaypointMode && !BrushArmed(e.Controls);
     },
     [](Editor& e, const ReleaseAt&) {
         SelectPolygonAtCursor(e);
         return true;
     }},
    // Each brush tool acts for one press.
    {"Release the brushes", [](const Editor&, const MouseEvent& ev) { return Left(ev); },
     [](Editor& e, const ReleaseAt&) {
         EditorControls& c = e.Controls;
         c.Stretch = c.Darken = c.Lighten = false;
         return false;
     }},
    // Alt, or Ctrl + Shift where the window manager takes Alt, adds the polygon under the
    // cursor to the multi-selection or takes it out; over empty space the click goes on.
    {"Toggle in the multi-selection",
     [](const Editor& e, const MouseEvent& ev) {
         const KeyModifiers& k = ev.Keys;
         return Left(ev) && (k.Alt || (k.Ctrl && k.Shift)) && !e.Edit.WaypointMode &&
                e.Doc().Map.PolyCount >= 1;
     },
     [](Editor& e, const ReleaseAt&) { return ToggleMultiSelection(e); }},
    // Deleting and dividing are not blocked by the one-shot modes.
    {"Delete polygons",
     [](const Editor& e, const MouseEvent& ev) {
         return Right(ev) && ev.Keys.Ctrl && !e.Edit.WaypointMode;
     },
     [](Editor& e, const ReleaseAt&) {
         DeleteSelectedPolygons(e);
         return false;
     }},
    {"Divide polygon",
     [](const Editor& e, const MouseEvent& ev) {
         const EditingState& s = e.Edit;
         const int32_t count = e.Doc().Map.PolyCount;
         return Right(ev) && ev.Keys.Shift && !s.WaypointMode && s.SelectedPolygon >= 1 &&
                s.SelectedPolygon <= count && count < MaxPolygons;
     },
     [](Editor& e, const ReleaseAt& at) {
         DividePolygon(e, at.Click);
         return false;
     }},
    // Ctrl starts a polygon; while one is being drawn every left click continues it. Nothing
    // placed stops the release.
    {"Draw polygon",
     [](const Editor& e, const MouseEvent& ev) {
         const EditingState& s = e.Edit;
         return Left(ev) && (ev.Keys.Ctrl || s.DrawnVertexCount > 0) && !ev.Keys.Shift &&
                !s.AnyOneShotMode() && !s.WaypointMode;
     },
     [](Editor& e, const ReleaseAt& at) { return !PlaceVertex(e, at.Click); }},
    {"Place spawn point", ArmedForLeft<OneShot::PlacingSpawn>, GoOnAfter<PlaceArmedSpawn>},
    {"Delete spawn points", ArmedForLeft<OneShot::DeletingSpawn>, GoOnAfter<DeleteSpawnsAtCursor>},
    {"Delete sceneries", ArmedForLeft<OneShot::DeletingProp>, GoOnAfter<DeleteSceneriesAtCursor>},
    {"Delete colliders", ArmedForLeft<OneShot::DeletingCollider>,
     GoOnAfter<DeleteCollidersAtCursor>},
    {"Place scenery", ArmedForLeft<OneShot::PlacingScenery>, GoOnAfter<PlaceOrFixScenery>},
    {"Place collider", ArmedForLeft<OneShot::PlacingCollider>, GoOnAfter<PlaceArmedCollider>},
    // Whatever else it does, a release ends a waypoint drag.
    {"End the waypoint drag", [](const Editor&, const MouseEvent&) { return true; },
     [](Editor& e, const ReleaseAt&) {
         e.Edit.DraggingWaypoint = false;
         return false;
     }},
    {"Join waypoints",
     [](const Editor& e, const MouseEvent& ev) {
         return Right(ev) && ev.Keys.Shift && e.Edit.WaypointMode;
     },
     [](Editor& e, const ReleaseAt&) { return JoinSelectedWaypoint(e); }},
    {"Create waypoint",
     [](const Editor& e, const MouseEvent& ev) {
         return Left(ev) && ev.Keys.Ctrl && !ev.Keys.Shift && e.Edit.WaypointMode;
     },
     GoOnAfter<CreateWaypointAtCursor>},
    {"Select waypoint",
     [](const Editor& e, const MouseEvent& ev) {
         return Left(ev) && !ev.Keys.Shift && e.Edit.WaypointMode;
     },
     [](Editor& e, const ReleaseAt&) { return SelectWaypointAtCursor(e); }},
    {"Delete waypoint",
     [](const Editor& e, const MouseEvent& ev) {
         return Right(ev) && ev.Keys.Ctrl && e.Edit.WaypointMode;
     },
     GoOnAfter<DeleteSelectedWaypointByClick>},
};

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
    // A release no rule stops ends with the status text.
    if (!ApplyReleaseRules(e, ev)) e.ShowModeText();
}

std::span<const ReleaseRule> ReleaseRules() {
    return Rules;
}

bool ApplyReleaseRules(Editor& e, const MouseEvent& ev) {
    const CameraPoint at = MapPositionOf(e.Edit.Camera, ev.X, ev.Y);
    const ReleaseAt release{ev, {static_cast<float>(at.X), static_cast<float>(at.Y)}};
    for (const ReleaseRule& rule : Rules)
        if (rule.Applies(e, ev) && rule.Act(e, release)) return true;
    return false;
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
    if (s.Armed(OneShot::PlacingScenery)) e.Controls.DeleteEnabled = true;
    s.Disarm(OneShot::PlacingScenery);
    s.Disarm(OneShot::PlacingCollider);
    s.Disarm(OneShot::PlacingSpawn);
    s.WaypointMode = tab == WaypointsTabIndex;
    e.ShowModeText();
}

bool EscapeKey(Editor& e) {
    EditingState& s = e.Edit;
    if (e.Compiling()) return false;
    bool ended = false;
    if (s.DrawnVertexCount > 0) {
        AbandonPolygonBeingDrawn(e);
        ended = true;
    }
    if (s.Armed(OneShot::PlacingScenery)) {
        CancelSceneryPlacing(e);
        ended = true;
    }
    if (s.AnyOneShotMode()) {
        // "Create" waits while props are to be deleted.
        if (s.Armed(OneShot::DeletingProp)) e.Controls.CreateEnabled = true;
        s.DisarmAll();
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
    if (ended) e.ShowModeText();
    return ended;
}

void ShowHelp(Editor& e, bool down) {
    e.Controls.HelpShown = down;
}

}  // namespace terramold
