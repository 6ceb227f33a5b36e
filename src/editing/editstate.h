// SPDX-License-Identifier: GPL-3.0-or-later
// The editing state that the mouse rules, the idle pass and the frame share: the modes, the
// selections, the polygon being drawn, the buttons held, and the camera with the cursor.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "document/maptypes.h"
#include "editing/camera.h"

namespace terramold {

inline constexpr int MaxMultiSelection = 500;

// The side panel's tabs, by index.
inline constexpr int PolygonsTabIndex = 0;
inline constexpr int SceneryTabIndex = 1;
inline constexpr int WaypointsTabIndex = 2;

// The one-shot modes a command arms for the next left release outside waypoint mode. They are
// independent: more than one can be armed at once, and the release rules try them in order.
enum class OneShot : uint8_t {
    PlacingSpawn,
    DeletingSpawn,
    PlacingScenery,  // lasts two releases: place, then fix
    DeletingProp,
    PlacingCollider,
    DeletingCollider,
};

// What a rectangle dragged over empty map space does with the polygons wholly inside it: a plain
// drag makes them the multi-selection, Ctrl (or Alt) adds them, Ctrl+Shift (or Alt+Shift) takes
// them out.
enum class RectSelectMode { Replace, Add, Remove };
// A press that moves no more than this many view pixels on either axis is still a click.
inline constexpr int ClickSlopPixels = 4;
inline constexpr int MaxClipPolygons = 500;

// Copied polygons, positions relative to the camera of the copy. It belongs to the window, not
// to the document: it outlives New, Open and Undo.
struct SelectionClipboard {
    std::vector<std::array<TMapVertex, 3>> ClipPolygons =
        std::vector<std::array<TMapVertex, 3>>(MaxClipPolygons);
    std::vector<uint8_t> ClipTypes = std::vector<uint8_t>(MaxClipPolygons);
    int32_t ClipCount = 0;
};

struct EditingState {
    // The Waypoints tab is active.
    bool WaypointMode = false;
    bool Armed(OneShot mode) const { return (armed_ & Bit(mode)) != 0; }
    void Arm(OneShot mode) { armed_ = static_cast<uint8_t>(armed_ | Bit(mode)); }
    void Disarm(OneShot mode) { armed_ = static_cast<uint8_t>(armed_ & ~Bit(mode)); }
    void DisarmAll() { armed_ = 0; }

    // The polygon being drawn occupies the last slot while 1..2 of its vertices are placed.
    int32_t DrawnVertexCount = 0;
    std::array<float, 4> NewVertexX{};  // [1..3]
    std::array<float, 4> NewVertexY{};

    int32_t SelectedPolygon = 0;  // 0: none
    // [1..MultiSelectionCount] in the order they were added.
    std::array<int32_t, MaxMultiSelection + 1> MultiSelection{};
    int32_t MultiSelectionCount = 0;
    int32_t PickFirst = 0;
    int32_t PickCycle = 1;

    bool LeftDown = false;
    bool RightDown = false;
    bool ShiftLeftDown = false;  // the left button went down with Shift and is still held
    int32_t GrabbedVertex = 0;   // 0..3, latched by a drag of the selected polygon
    int32_t BrushVertex = 0;     // 0..3, latched by the brush on the selected polygon

    bool DraggingWaypoint = false;
    int32_t SelectedWaypoint = 0;
    // Where the dragged waypoint was grabbed: Esc puts it back there.
    int32_t WaypointDragFromX = 0;
    int32_t WaypointDragFromY = 0;

    // A left press over empty map space: a rectangle from this map point to the cursor, which
    // selects on release once the pointer has moved from the press (RectDragged); until then the
    // press may still be a click.
    bool RectSelecting = false;
    bool RectDragged = false;
    RectSelectMode RectMode = RectSelectMode::Replace;
    int32_t RectAnchorX = 0;
    int32_t RectAnchorY = 0;
    int32_t RectPressX = 0;  // view pixels
    int32_t RectPressY = 0;

    // Where the pointer went since the brush last worked, in map units: a stroke works on every
    // vertex the pointer passed, however far it went between two frames. The first point is where
    // the brush last worked; past the capacity the last point is replaced.
    static constexpr int BrushTrailCapacity = 64;
    std::array<CameraPoint, BrushTrailCapacity> BrushTrail{};
    int BrushTrailCount = 0;

    // The grabbed vertex as the mouse has moved it, before snapping: snapped positions would
    // otherwise never leave the line they snapped to.
    float GrabbedRawX = 0;
    float GrabbedRawY = 0;

    int32_t SpawnType = 0;
    int32_t LastSpawn = 0;
    int32_t SceneryClicks = 0;
    int32_t LastProp = 0;
    // A scenery list index; the list holds up to 1000 entries, more than a byte.
    int32_t SceneryStyle = 1;
    float ColliderSize = 12;

    // Camera, zoom, grid, cursor and mouse motion.
    ViewCamera Camera;

    SelectionClipboard Clipboard;

    bool AnyOneShotMode() const { return armed_ != 0; }
    // The multi-selected polygons, in order.
    const int32_t* MultiBegin() const { return MultiSelection.data() + 1; }
    const int32_t* MultiEnd() const { return MultiSelection.data() + 1 + MultiSelectionCount; }
    // The rectangle being dragged, between its anchor and the cursor, in map units.
    MapRect SelectionRectangle() const;
    // The rectangle shows and selects: the pointer has left the press.
    bool RectangleShown() const { return RectSelecting && RectDragged; }
    // Starts the brush trail at map point (x, y), and adds to it.
    void StartBrushTrail(int32_t x, int32_t y) {
        BrushTrail[0] = {x, y};
        BrushTrailCount = 1;
    }
    void AddToBrushTrail(int32_t x, int32_t y) {
        if (BrushTrailCount > 0 &&
            BrushTrail[static_cast<size_t>(BrushTrailCount - 1)] == CameraPoint{x, y})
            return;
        if (BrushTrailCount < BrushTrailCapacity) ++BrushTrailCount;
        BrushTrail[static_cast<size_t>(BrushTrailCount - 1)] = {x, y};
    }

  private:
    static constexpr unsigned Bit(OneShot mode) { return 1u << static_cast<unsigned>(mode); }
    uint8_t armed_ = 0;  // a bit per one-shot mode
};

inline MapRect EditingState::SelectionRectangle() const {
    const ViewCamera& c = Camera;
    return {static_cast<float>(std::min(RectAnchorX, c.CursorMapX)),
            static_cast<float>(std::min(RectAnchorY, c.CursorMapY)),
            static_cast<float>(std::max(RectAnchorX, c.CursorMapX)),
            static_cast<float>(std::max(RectAnchorY, c.CursorMapY))};
}

}  // namespace terramold
