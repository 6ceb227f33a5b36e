// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/tabs/waypoints/waypoints.h"

#include "document/rounding.h"
#include "editing/documentchange.h"

namespace terramold {

namespace {

bool UnderCursor(const TMapWaypoint& w, int32_t cx, int32_t cy) {
    // Widened: a waypoint read from a file may sit anywhere.
    const int64_t x = w.X, y = w.Y;
    return x - WaypointHitHalf < cx && cx < x + WaypointHitHalf && y - WaypointHitHalf < cy &&
           cy < y + WaypointHitHalf;
}

// The slot of the selected waypoint, when one is selected, else 0. "Delete" and Undo can leave
// the number of a slot no longer in use selected: that names nothing to change.
int SelectedSlot(const Editor& e) {
    const int s = e.Edit.SelectedWaypoint;
    if (!SlotTable<TMapWaypoint, MaxWaypoints>::Valid(s)) return 0;
    return e.Doc().Map.Waypoints[s].Active ? s : 0;
}

}  // namespace

bool JoinSelectedWaypoint(Editor& e) {
    DocumentChange change(e, "Join waypoints", Snapshot);
    if (!change) return false;
    EditingState& s = e.Edit;
    const int fromSlot = SelectedSlot(e);
    if (!fromSlot) return false;
    const int target = PickWaypoint(e, s.SelectedWaypoint);
    if (target == 0) return false;
    TMapWaypoint& from = change.Doc().Map.Waypoints[fromSlot];
    if (from.ConnectionsNum < 0 || from.ConnectionsNum >= MaxConnections) {
        // The record has room for 20; the selection stays, so the refusal is plain to see.
        e.Controls.ModeText = "- Waypoint " + std::to_string(s.SelectedWaypoint) +
                              " already leads to " + std::to_string(MaxConnections) +
                              " waypoints: not joined to " + std::to_string(target);
        return true;
    }
    from.Connections[from.ConnectionsNum++] = target;
    change.Add(Unsave);
    s.SelectedWaypoint = target;
    ShowWaypoint(e, target);
    return true;
}

void CreateWaypointAtCursor(Editor& e) {
    DocumentChange change(e, "Create waypoint", Snapshot);
    if (!change) return;
    EditorControls& c = e.Controls;
    // New waypoints go to the path being shown.
    if (c.WaypointPath == 1 && c.ShowPath2) c.WaypointPath = 2;
    if (c.WaypointPath == 2 && c.ShowPath1) c.WaypointPath = 1;
    Document& d = change.Doc();
    const int slot = CreateWaypoint(d, e.Edit.Camera.CursorMapX, e.Edit.Camera.CursorMapY);
    if (slot < 1) return;
    e.Edit.SelectedWaypoint = slot;
    d.Map.Waypoints[slot].Path = static_cast<uint8_t>(c.WaypointPath == 2 ? 2 : 1);
    ++d.WaypointCount;
    if (slot > d.WayTop) d.WayTop = slot;
    change.Add(Info);
}

bool SelectWaypointAtCursor(Editor& e) {
    e.Edit.SelectedWaypoint = 0;
    const int slot = PickWaypoint(e);
    if (slot == 0) {
        ClearWaypointPanel(e.Controls);
        return false;
    }
    e.Edit.SelectedWaypoint = slot;
    ShowWaypoint(e, slot);
    return true;
}

namespace {

// Removes the waypoint in `slot` and every connection that leads to it.
void DeleteWaypoint(Document& d, int slot) {
    auto& table = d.Map.Waypoints;
    TMapWaypoint& gone = table[slot];
    gone.Active = 0;
    for (int32_t& c : gone.Connections) c = 0;
    gone.ConnectionsNum = 0;
    for (int k = 1; k <= MaxWaypoints; ++k) {
        TMapWaypoint& w = table[k];
        if (!w.Active) continue;
        // A count a file gave outside 0..20 names no connection to follow or mend.
        if (w.ConnectionsNum < 0 || w.ConnectionsNum > MaxConnections) continue;
        for (int c = 0; c < w.ConnectionsNum;) {
            if (w.Connections[c] == slot) {
                // The last one fills the gap; the order of the rest is not kept.
                w.Connections[c] = w.Connections[w.ConnectionsNum - 1];
                w.Connections[w.ConnectionsNum - 1] = 0;
                --w.ConnectionsNum;
            } else {
                ++c;
            }
        }
    }
    --d.WaypointCount;
    if (slot == d.WayTop) d.FindWayTop();
}

// Sets a byte of the selected waypoint; a change is one the map must be saved for.
void SetField(Editor& e, const char* name, uint8_t TMapWaypoint::*field, uint8_t value) {
    const int slot = SelectedSlot(e);
    if (!slot || e.Doc().Map.Waypoints[slot].*field == value) return;
    DocumentChange change(e, name, Snapshot | Unsave);
    if (change) change.Doc().Map.Waypoints[slot].*field = value;
}

}  // namespace

bool WaypointVisible(const EditorControls& c, const TMapWaypoint& w) {
    return c.ShowAllPaths || (w.Path == 1 && c.ShowPath1) || (w.Path == 2 && c.ShowPath2);
}

int PickWaypoint(const Editor& e, int skip) {
    const auto& table = e.Doc().Map.Waypoints;
    const int32_t cx = e.Edit.Camera.CursorMapX, cy = e.Edit.Camera.CursorMapY;
    for (int k = 1; k <= MaxWaypoints; ++k) {
        const TMapWaypoint& w = table[k];
        if (k != skip && w.Active && UnderCursor(w, cx, cy) && WaypointVisible(e.Controls, w))
            return k;
    }
    return 0;
}

int CreateWaypoint(Document& d, int32_t x, int32_t y) {
    const int slot = FreeSlot(d.Map.Waypoints);
    if (slot == 0) return -1;
    TMapWaypoint& w = d.Map.Waypoints[slot];
    w = TMapWaypoint{};  // no flags, no special action, no connections; the caller sets the path
    w.Active = 1;
    w.Id = slot;
    w.X = x;
    w.Y = y;
    return slot;
}

void ShowWaypoint(Editor& e, int slot) {
    ShowWaypointOnPanel(e.Controls, e.Doc().Map.Waypoints[slot]);
}

bool WaypointPressRule(Editor& e, const MouseEvent& ev) {
    EditingState& s = e.Edit;
    if (ev.Button != MouseButton::Left || !ev.Keys.Shift || !s.WaypointMode) return false;
    const int slot = PickWaypoint(e);
    s.SelectedWaypoint = slot;
    if (slot == 0) return false;
    // The drag that follows is one step. Without one it would have no way back: no drag.
    {
        DocumentChange change(e, "Move waypoint", Snapshot | Begins);
        if (!change) return true;
    }
    s.DraggingWaypoint = true;
    const TMapWaypoint& w = e.Doc().Map.Waypoints[slot];
    s.WaypointDragFromX = w.X;
    s.WaypointDragFromY = w.Y;
    return true;
}

void CancelWaypointDrag(Editor& e) {
    EditingState& s = e.Edit;
    if (!s.DraggingWaypoint) return;
    s.DraggingWaypoint = false;
    const int slot = SelectedSlot(e);
    if (!slot) return;
    {
        // The drag's step goes with it.
        DocumentChange change(e, "Move waypoint back", Unsave | Abandons);
        if (!change) return;
        TMapWaypoint& w = change.Doc().Map.Waypoints[slot];
        w.X = s.WaypointDragFromX;
        w.Y = s.WaypointDragFromY;
    }
}

void WaypointDragStep(Editor& e) {
    EditingState& s = e.Edit;
    if (!s.DraggingWaypoint || e.Compiling()) return;
    const int slot = SelectedSlot(e);
    if (!slot) return;
    const TMapWaypoint& at = e.Doc().Map.Waypoints[slot];
    if (at.X == s.Camera.CursorMapX && at.Y == s.Camera.CursorMapY) return;
    // The press took the step.
    DocumentChange change(e, "Move waypoint", Unsave);
    if (!change) return;
    TMapWaypoint& w = change.Doc().Map.Waypoints[slot];
    w.X = s.Camera.CursorMapX;
    w.Y = s.Camera.CursorMapY;
}

void DeleteSelectedWaypointByClick(Editor& e) {
    DocumentChange change(e, "Delete waypoint", Snapshot);
    if (change && e.Edit.SelectedWaypoint > 0) DeleteSelectedWaypoint(e);
}

bool NudgeSelectedWaypoint(Editor& e, int32_t dx, int32_t dy) {
    const int slot = SelectedSlot(e);
    if (!slot) return false;
    DocumentChange change(e, "Move waypoint", Snapshot | Continues | Unsave);
    if (!change) return false;
    TMapWaypoint& w = change.Doc().Map.Waypoints[slot];
    w.X = RoundToInt32(double(w.X) + dx);
    w.Y = RoundToInt32(double(w.Y) + dy);
    return true;
}

void DeleteSelectedWaypoint(Editor& e) {
    const int slot = SelectedSlot(e);
    if (!slot) return;
    DocumentChange change(e, "Delete waypoint", Snapshot | Info);
    if (!change) return;
    DeleteWaypoint(change.Doc(), slot);
}

void ClearAllWaypoints(Editor& e) {
    DocumentChange change(e, "Clear all waypoints", Snapshot | Info);
    if (!change) return;
    Document& d = change.Doc();
    for (int k = 1; k <= MaxWaypoints; ++k) {
        d.Map.Waypoints[k].Active = 0;
        d.Map.Waypoints[k].ConnectionsNum = 0;
    }
    d.WayTop = 0;
    d.WaypointCount = 0;
    e.Edit.SelectedWaypoint = 0;
    e.Edit.DraggingWaypoint = false;
}

void SetWaypointLeft(Editor& e) {
    SetField(e, "Set waypoint flag left", &TMapWaypoint::Left, e.Controls.WaypointLeft ? 1 : 0);
}
void SetWaypointRight(Editor& e) {
    SetField(e, "Set waypoint flag right", &TMapWaypoint::Right, e.Controls.WaypointRight ? 1 : 0);
}
void SetWaypointUp(Editor& e) {
    SetField(e, "Set waypoint flag up", &TMapWaypoint::Up, e.Controls.WaypointUp ? 1 : 0);
}
void SetWaypointDown(Editor& e) {
    SetField(e, "Set waypoint flag down", &TMapWaypoint::Down, e.Controls.WaypointDown ? 1 : 0);
}
void SetWaypointFly(Editor& e) {
    SetField(e, "Set waypoint flag fly", &TMapWaypoint::Fly, e.Controls.WaypointFly ? 1 : 0);
}

void SetWaypointSpecial(Editor& e) {
    const int item = e.Controls.WaypointSpecial;
    if (item < 0 || item >= SpecialActionCount) return;
    SetField(e, "Set waypoint action", &TMapWaypoint::Special, static_cast<uint8_t>(item));
}

void PutWaypointOnPath1(Editor& e) {
    EditorControls& c = e.Controls;
    if (!SelectedSlot(e)) return;
    // The shown path follows, so the waypoint does not vanish from view.
    if (!c.ShowAllPaths) {
        c.ShowPath1 = true;
        c.ShowPath2 = false;
    }
    SetField(e, "Put waypoint on path", &TMapWaypoint::Path, c.WaypointPath == 2 ? 2 : 1);
}

void PutWaypointOnPath2(Editor& e) {
    EditorControls& c = e.Controls;
    if (!SelectedSlot(e)) return;
    if (!c.ShowAllPaths) {
        c.ShowPath2 = true;
        c.ShowPath1 = false;
    }
    SetField(e, "Put waypoint on path", &TMapWaypoint::Path, c.WaypointPath == 2 ? 2 : 1);
}

void ChoosePath1Filter(Editor& e) {
    if (!SelectedSlot(e)) e.Controls.WaypointPath = 1;
}

void ChoosePath2Filter(Editor& e) {
    if (!SelectedSlot(e)) e.Controls.WaypointPath = 2;
}

}  // namespace terramold
