// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/hints.h"

#include <algorithm>
#include <array>
#include <utility>

#include "editing/keytable.h"

namespace terramold {

namespace {

using Hint = std::pair<std::string_view, std::string_view>;

// Sorted by name for the look-up.
constexpr auto Hints = std::to_array<Hint>({
    {"AboutButton", "The version, the licence and the libraries Terramold is built on"},
    {"AddCustomSceneryButton", "Add the image chosen below to the map's scenery list"},
    {"AllC", "Show the waypoints of both paths"},
    {"AlphaBar", "Transparency of new sceneries: 0 is invisible, 255 opaque"},
    {"Button1", "Create: arm the chosen scenery; the next click on the map places it (Esc stops)"},
    {"Button10", "Flip the selected polygons upside down"},
    {"Button11", "SendBack: move the selected polygons behind all the others"},
    {"Button12", "Clean: remove the scenery entries no prop uses"},
    {"Button13", "Select a polygon by its number"},
    {"Button14", "Take SS: save the view as it is shown into the Screens folder"},
    {"Button2", "Delete: the next click on a scenery deletes it (Esc stops)"},
    {"Button3", "Delete the scenery placed last"},
    {"Button4", "Undo the last Darken, Lighten or Stretch of the vertices"},
    {"Button5", "Set Colors: give the selected polygons the three vertex colours above"},
    {"Button6", "Get Colors: take the vertex colours of the selected polygon"},
    {"Button7", "Set: give the selected polygons the polygon type above"},
    {"Button8", "Get: take the polygon type of the selected polygon"},
    {"Button9", "Mirror the selected polygons left to right"},
    {"CheckBox1", "The polygons selected now"},
    {"CheckBox2", "New vertices do not join the vertices of other polygons within 5 units"},
    {"ColliderButton",
     "Place or delete colliders: choose in the menu, then click on the map "
     "(Esc stops)"},
    {"ColorBox1", "Colour of the first vertex of new polygons"},
    {"ColorBox2", "Colour of the second vertex of new polygons"},
    {"ColorBox3", "Colour of the third vertex of new polygons"},
    {"ColorBox4", "Colour of the sky at the top of the map"},
    {"ColorBox5", "Colour of the sky at the bottom of the map"},
    {"ColorBox6", "Colour new sceneries are tinted with"},
    {"ColorVisble", "The colour the PaintColor brush paints with; a click chooses it"},
    {"CopyButton", "Copy the selected polygons"},
    {"Darken",
     "Darken Vertices: hold the left button on the map to darken the vertices under "
     "the cursor"},
    {"DockBox", "Keep the History in a column of the editor's window, beyond the side panel"},
    {"FixButton", "Fix the chosen problem; Undo takes the fix back"},
    {"GrenadeBox", "Grenades in a box of the map (0 to 255)"},
    {"GridButton", "Show the grid at one of three sizes, and snap new and dragged vertices to it"},
    {"HistoryList", "Every change by name, oldest first; a click goes back or forward to it"},
    {"JetBar", "Jet fuel of the players on this map"},
    {"JetBox", "How much jet fuel the players have"},
    {"KeysButton", "List every key and mouse binding"},
    {"Level1", "New sceneries are drawn behind everything"},
    {"Level2", "New sceneries are drawn behind the polygons"},
    {"Level3", "New sceneries are drawn in front of everything"},
    {"Lighten",
     "Lighten Vertices: hold the left button on the map to lighten the vertices "
     "under the cursor"},
    {"MapName", "The map's long name or description, shown in the game"},
    {"MedicBox", "Medikits in a box of the map (0 to 255)"},
    {"PaintColor", "Paint: a click on a vertex gives it the colour of the swatch beside"},
    {"PasteButton", "Paste the copied polygons where the view is now"},
    {"Path1", "Put the selected waypoint on path 1"},
    {"Path1C", "Show only the waypoints of path 1"},
    {"Path2C", "Show only the waypoints of path 2"},
    {"PolyBox", "Polygon type of new polygons"},
    {"ProblemList", "What the game would find wrong; a click shows the problem on the map"},
    {"PropBox", "The map's scenery list: the entry new sceneries are made from"},
    {"Quick", "Quick: paint without asking the swatch each time"},
    {"ScaleXBox", "Stretch new sceneries in width as the mouse moves"},
    {"ScaleYBox", "Stretch new sceneries in height as the mouse moves"},
    {"SceneryFiles",
     "The images of the game's scenery folder; drop an image on this tab to add it"},
    {"SceneryImage", "Preview of the chosen image; a click opens it in the image viewer"},
    {"Sectors", "Compile Map: build the sector table the game needs"},
    {"SpawnButton",
     "Place or delete spawn points: choose in the menu, then click on the map "
     "(Esc stops)"},
    {"SpecialList", "What bots do at the selected waypoint"},
    {"SpeedButton1", "Show the polygons as lines only, with their numbers"},
    {"SpeedButton2", "Delete the polygon made last"},
    {"SpeedButton3", "Delete the selected waypoint"},
    {"SpeedButton4", "Delete every waypoint"},
    {"StepBox", "The sound of the players' steps"},
    {"Stretch",
     "Stretch Texture: hold the left button on the map to stretch the texture at the "
     "vertices under the cursor"},
    {"Tab0", "Polygons: colours and types of new polygons, the selection, the vertex tools"},
    {"Tab1", "Scenery: the map's scenery list, placing and deleting sceneries"},
    {"Tab2", "Waypoints: while this tab is shown the mouse edits the bots' waypoints"},
    {"Tab3", "Map: sky colours, jet fuel, name, grenades and medikits, weather, steps"},
    {"ToolButton1", "Open a map; the arrow or a right click lists the recent ones"},
    {"ToolButton11", "Fix Texture: line up the texture of the selected polygons"},
    {"ToolButton13", "Show the mouse help; Keys and mouse lists every binding"},
    {"ToolButton2", "Save Map asks for a name and saves the map there"},
    {"ToolButton3", "Start a new map"},
    {"ToolButton6",
     "Undo the last change; while drawing a polygon, abandon it; the arrow lists the steps "
     "and opens the History"},
    {"ToolButton7",
     "Load Texture: the picture every polygon is drawn with, from the game's "
     "Textures folder"},
    {"ToolButton9", "Settings of the editor"},
    {"WeatherBox", "The weather of the map"},
    {"ZoomBar", "Zoom factor, from 15 % to 1000 %"},
    {"ZoomBox", "Zoom factor"},
    {"ZoomButton", "Zoom in and out of zoom mode; the wheel zooms about the cursor"},
    {"downc", "Bots go down from the selected waypoint (Alt+X)"},
    {"flyc", "Bots fly from the selected waypoint (Alt+Z)"},
    {"leftc", "Bots go left from the selected waypoint (Alt+S)"},
    {"path2", "Put the selected waypoint on path 2"},
    {"rightc", "Bots go right from the selected waypoint (Alt+D)"},
    {"upc", "Bots jump up from the selected waypoint (Alt+E)"},
});

constexpr bool Sorted() {
    for (size_t i = 1; i < Hints.size(); ++i)
        if (!(Hints[i - 1].first < Hints[i].first)) return false;
    return true;
}
static_assert(Sorted(), "the hints are looked up by halving");

}  // namespace

std::string WithKeys(std::string text, std::string_view objectName) {
    const std::vector<const KeyRow*> rows = KeyRowsOfControl(objectName);
    if (rows.size() == 1) return text + " (" + rows.front()->Keys + ")";
    for (const KeyRow* r : rows) text += std::string("\n") + r->Keys + ": " + r->Does;
    return text;
}

std::string ControlHint(std::string_view objectName) {
    const auto it = std::lower_bound(Hints.begin(), Hints.end(), objectName,
                                     [](const Hint& h, std::string_view n) { return h.first < n; });
    if (it == Hints.end() || it->first != objectName) return {};
    return WithKeys(std::string(it->second), objectName);
}

std::string KeysAndMouseText() {
    // The sections in the order the table first names them.
    std::vector<std::string_view> sections;
    for (const KeyRow& r : KeyTable())
        if (std::find(sections.begin(), sections.end(), r.Section) == sections.end())
            sections.push_back(r.Section);
    std::string text;
    for (std::string_view section : sections) {
        if (!text.empty()) text += '\n';
        text += section;
        text += '\n';
        for (const KeyRow& r : KeyTable())
            if (section == r.Section) text += std::string("  ") + r.Keys + " - " + r.Does + '\n';
    }
    return text;
}

}  // namespace terramold
