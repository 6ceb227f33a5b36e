// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/keytable.h"

namespace terramold {

namespace {

using C = KeyCommand;
constexpr KeyScope Map = KeyScope::Map;

std::vector<KeyRow> MakeTable() {
    const char* file = "Map file";
    const char* undo = "Undo";
    const char* view = "View";
    const char* select = "Selecting polygons";
    const char* polygons = "Polygons";
    const char* sceneries = "Sceneries";
    const char* spawns = "Spawn points and colliders";
    const char* waypoints = "Waypoints (Waypoints tab)";
    // Esc ends what is in progress whatever is held, since a drag is made with Shift, Ctrl or
    // Alt down.
    std::vector<KeyShortcut> escape;
    for (const char* keys : {"Esc", "Shift+Esc", "Ctrl+Esc", "Alt+Esc", "Ctrl+Shift+Esc",
                             "Alt+Shift+Esc", "Ctrl+Alt+Esc", "Ctrl+Alt+Shift+Esc"})
        escape.push_back({C::Escape, keys});
    return {
        {file, "Ctrl+O", "open a map", {{C::OpenMap, "Ctrl+O"}}, KeyScope::Window, {"ToolButton1"}},
        {file,
         "Ctrl+S",
         "save over the map's file (a new map asks for a name)",
         {{C::SaveOver, "Ctrl+S"}},
         KeyScope::Window,
         {"ToolButton2"}},
        {file,
         "Ctrl+Shift+S",
         "save under a name you choose",
         {{C::SaveAs, "Ctrl+Shift+S"}},
         KeyScope::Window,
         {"ToolButton2"}},
        {file, "Ctrl+N", "new map", {{C::NewMap, "Ctrl+N"}}, KeyScope::Window, {"ToolButton3"}},
        {file, "Drop a .pmk or .pmp file", "open it", {}},

        {undo,
         "Ctrl+Z",
         "undo the last change",
         {{C::Undo, "Ctrl+Z"}},
         KeyScope::Window,
         {"ToolButton6"}},
        {undo,
         "Ctrl+Y, Ctrl+Shift+Z",
         "redo what was undone",
         {{C::Redo, "Ctrl+Y"}, {C::Redo, "Ctrl+Shift+Z"}},
         KeyScope::Window,
         {"ToolButton6"}},
        {undo,
         "Ctrl+H",
         "the history of changes: a click on a step goes back or forward to it",
         {{C::History, "Ctrl+H"}},
         KeyScope::Window,
         {"ToolButton6"}},

        {view, "Right drag", "scroll the map", {}},
        {view, "Middle drag", "drag the view", {}},
        {view, "Wheel, Ctrl+wheel", "zoom about the pointer", {}},
        {view,
         "+, -",
         "zoom in, zoom out (about the pointer when it is over the view)",
         {{C::ZoomIn, "+"},
          {C::ZoomIn, "="},
          {C::ZoomIn, "Ctrl++"},
          {C::ZoomIn, "Ctrl+="},
          {C::ZoomOut, "-"},
          {C::ZoomOut, "Ctrl+-"}},
         Map,
         {"ZoomButton"}},
        {view,
         "Ctrl+0",
         "back to 100 %",
         {{C::ZoomReset, "Ctrl+0"}},
         KeyScope::Window,
         {"ZoomButton"}},
        {view, "A drag at the view's edge", "scrolls the view", {}},
        {view, "F1", "the mouse help", {{C::Help, "F1"}}, KeyScope::Window, {"ToolButton13"}},
        {view,
         "F8",
         "the Problems window",
         {{C::Problems, "F8"}},
         KeyScope::Window,
         {"ProblemsButton"}},
        {view, "F11", "fullscreen", {{C::Fullscreen, "F11"}}},
        {view, "Esc", "end what is in progress, whatever keys are held", escape},

        {select, "Left click", "select a polygon (again: the next one under it)", {}},
        {select,
         "Left drag on empty space",
         "select the polygons wholly inside the rectangle",
         {},
         KeyScope::Window,
         {"CheckBox1", "HelpSelectLine"}},
        {select,
         "Ctrl + left drag on empty space",
         "add them to the multi-selection",
         {},
         KeyScope::Window,
         {"CheckBox1", "HelpSelectLine"}},
        {select,
         "Ctrl+Shift + left drag on empty space",
         "take them out of it",
         {},
         KeyScope::Window,
         {"CheckBox1", "HelpSelectLine"}},
        {select,
         "Ctrl+Shift + left click",
         "add a polygon to the multi-selection, or take it out",
         {},
         KeyScope::Window,
         {"CheckBox1", "HelpSelectLine"}},
        {select,
         "Alt + left click, Alt (+ Shift) + left drag",
         "the same, where the window manager leaves Alt free",
         {},
         KeyScope::Window,
         {"HelpSelectLine"}},
        {select,
         "Ctrl+A",
         "select every polygon (up to 500)",
         {{C::SelectAll, "Ctrl+A"}},
         Map,
         {"CheckBox1"}},

        {polygons, "Ctrl + left click", "start a polygon; two more clicks finish it", {}},
        {polygons, "Esc", "abandon the polygon being drawn", {}},
        {polygons,
         "Delete, Backspace",
         "delete the selected polygons (on the Waypoints tab: the selected waypoint)",
         {{C::DeleteSelection, "Del"}, {C::DeleteSelection, "Backspace"}},
         Map,
         {"SpeedButton3"}},
        {polygons, "Ctrl + right click", "delete the selected polygons", {}},
        {polygons,
         "Ctrl+C",
         "copy the selected polygons",
         {{C::Copy, "Ctrl+C"}},
         Map,
         {"CopyButton"}},
        {polygons, "Ctrl+X", "cut them: copy, then delete", {{C::Cut, "Ctrl+X"}}, Map},
        {polygons,
         "Ctrl+V",
         "paste where the view is now",
         {{C::Paste, "Ctrl+V"}},
         Map,
         {"PasteButton"}},
        {polygons, "Shift + left drag", "move the selection, or the vertex grabbed", {}},
        {polygons,
         "Arrow keys",
         "move the selection by one unit (on the Waypoints tab: the selected waypoint)",
         {{C::NudgeLeft, "Left"},
          {C::NudgeRight, "Right"},
          {C::NudgeUp, "Up"},
          {C::NudgeDown, "Down"}},
         Map},
        {polygons,
         "Shift + arrow keys",
         "move it by a grid step (10 units while the grid is off)",
         {{C::NudgeLeftFar, "Shift+Left"},
          {C::NudgeRightFar, "Shift+Right"},
          {C::NudgeUpFar, "Shift+Up"},
          {C::NudgeDownFar, "Shift+Down"}},
         Map},
        {polygons, "Shift + right click", "divide the selected polygon where clicked", {}},

        {sceneries,
         "Create, then left click",
         "place the scenery; move to turn it; click to fix it",
         {}},
        {sceneries, "Delete, then left click", "delete the scenery clicked", {}},
        {sceneries, "Esc", "stop placing or deleting", {}},
        {sceneries, "Drop an image on the Scenery tab", "add it to the list", {}},

        {spawns, "Menu item, then left click", "place or delete one", {}},
        {spawns, "Esc", "stop placing or deleting", {}},

        {waypoints, "Left click", "select", {}},
        {waypoints, "Ctrl + left click", "create", {}},
        {waypoints, "Shift + left drag", "move the waypoint", {}},
        {waypoints, "Esc", "put the dragged waypoint back", {}},
        {waypoints, "Shift + right click", "join the selected waypoint to the one clicked", {}},
        {waypoints, "Ctrl + right click", "delete", {}},
        {waypoints, "Alt+S, D, E, X, Z", "the selected waypoint's left, right, up, down, fly", {}},
    };
}

}  // namespace

const std::vector<KeyRow>& KeyTable() {
    static const std::vector<KeyRow> table = MakeTable();
    return table;
}

std::vector<const KeyRow*> KeyRowsOfControl(std::string_view objectName) {
    std::vector<const KeyRow*> rows;
    for (const KeyRow& r : KeyTable())
        for (const char* c : r.Controls)
            if (objectName == c) rows.push_back(&r);
    return rows;
}

}  // namespace terramold
