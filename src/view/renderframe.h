// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of the map view: the background, sceneries, polygons, selection overlay, icons,
// links, cursors, grid and polygon numbers, drawn in a fixed order and presented.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "document/document.h"
#include "editing/camera.h"
#include "editing/editorcontrols.h"
#include "editing/editstate.h"
#include "editing/settings/config.h"
#include "view/viewresources.h"

namespace terramold {

// What the frame shows of the editing state, the controls and the settings.
struct RenderEditState {
    int32_t SelectedPolygon = 0;  // 0: none
    int32_t SelectedWaypoint = 0;
    bool PlacingSpawn = false;
    int32_t SpawnType = 0;
    bool PlacingCollider = false;
    float ColliderSize = 12;
    bool PlacingScenery = false;
    int32_t SceneryClicks = 0;
    int32_t SceneryStyle = 1;
    bool WaypointMode = false;  // the Waypoints tab is active
    // The "Show" radio buttons of the Waypoints tab.
    bool AllC = true;
    bool Path1C = false;
    bool Path2C = false;
    bool Wireframe = false;
    bool RenderNumber = true;  // the setting: numbers in wireframe
    // Alt + drag: the rectangle being drawn, in map units.
    std::optional<MapRect> SelectionRectangle;
};

// The frame's view of the editor's one state.
RenderEditState RenderEditStateOf(const EditingState& edit, const EditorControls& controls,
                                  const TConfig& config);

// Edge colours of the selected polygon by polygon type (RGB).
extern const std::array<uint32_t, PolygonTypeCount> PolygonTypeColors;
// For a type a file may hold outside 0..9.
inline constexpr uint32_t UnknownPolygonTypeColor = 0xFF00FF;
uint32_t PolygonTypeColor(uint8_t type);

// The collider icon for a size, by the size rounded to the nearest integer; none for other sizes.
const DeviceTexture* ColliderIcon(const ViewResources& r, float size);

// Movement-flag colours of links (RGB).
inline constexpr uint32_t LinkColor = 0xDDDDDD;
inline constexpr uint32_t LinkLeftColor = 0x22FF22;
inline constexpr uint32_t LinkRightColor = 0xFF2222;
inline constexpr uint32_t LinkUpColor = 0xFFFF22;
inline constexpr uint32_t LinkDownColor = 0x22FFFF;
// Links to waypoint slots at or above this are not drawn.
inline constexpr int32_t LinkTargetLimit = 500;
// The rectangle of an Alt + drag (RGB).
inline constexpr uint32_t SelectionRectangleColor = 0x2255FF;

// A segment from screen point p to q with a line texture of nominal length `length` pixels.
void DrawSegment(GraphicsDevice& device, const DeviceTexture* texture, ScreenPoint p, ScreenPoint q,
                 float length, uint32_t rgb, uint8_t alpha);

// The smallest rectangle that holds every polygon, scenery, spawn point, collider and waypoint
// of the map; none for an empty map.
std::optional<MapRect> MapContentBounds(const Document& doc);

void RenderFrame(ViewResources& resources, const Document& doc, const ViewCamera& camera,
                 const RenderEditState& edit);

// "Wireframe On/Off": toggles the flag and sets the fill mode of the device, if there is one, to
// match.
void ToggleWireframe(bool& wireframe, GraphicsDevice* device);

}  // namespace terramold
