// Where the map is on the screen: the camera, the unzoomed and zoomed views, the transforms
// between map units and view pixels, scrolling, the zoom controls and the grid menu. Plain logic:
// the editor's widgets mirror `ZoomControls` and call these routines from their handlers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "document/rounding.h"

namespace terramold {

// The view's reference pixel: unzoomed, the camera is the map point drawn here.
inline constexpr int ViewCenterX = 320;
inline constexpr int ViewCenterY = 240;

inline constexpr int ZoomBarMin = 1;
inline constexpr int ZoomBarMax = 2000;
inline constexpr int ZoomBarFrequency = 100;
inline constexpr int ZoomBarDefault = 200;  // factor 1.0

inline constexpr int ZoomBoxItemCount = 7;
extern const std::array<const char*, ZoomBoxItemCount> ZoomBoxItems;
// The bar position each zoom box item selects (twice its percentage).
extern const std::array<int, ZoomBoxItemCount> ZoomBoxPositions;

inline constexpr int GridLevelDefault = 8;

struct CameraPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const CameraPoint&) const = default;
};

struct ScreenPoint {
    float X = 0;
    float Y = 0;
};

struct ViewCamera {
    // Unzoomed: the map point at (320, 240). Zoomed: the offset, in zoomed pixels, of the top-left
    // corner.
    int32_t CameraX = 0;
    int32_t CameraY = 0;
    bool Zoomed = false;
    float ZoomX = 1.0f;
    float ZoomY = 1.0f;
    CameraPoint SavedCameraUnzoomed;
    CameraPoint SavedCameraZoomed;
    int32_t LastMouseX = 0;  // panel pixels
    int32_t LastMouseY = 0;
    int32_t CursorMapX = 0;  // map units
    int32_t CursorMapY = 0;
    float MouseDeltaX = 0;  // map units, movement of the last move event
    float MouseDeltaY = 0;
    bool GridOn = false;
    int32_t GridLevel = GridLevelDefault;
};

// What the zoom strip above the view shows.
struct ZoomControls {
    std::string ZoomButtonCaption = "Zoom";
    bool ZoomButtonEnabled = true;
    int ZoomBarPosition = ZoomBarDefault;
    bool ZoomBarEnabled = false;
    int ZoomBoxIndex = -1;  // no item selected
    std::string ZoomBoxText = "Zoom";
    bool ZoomBoxEnabled = false;
    std::string ZoomLabelCaption = "Zoom:";
};

// A rectangle in map units.
struct MapRect {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The camera that shows all of `r`, centred, in a view of width x height pixels with `margin`
// pixels to spare on every side: unzoomed when it fits at 100 %, otherwise zoomed out.
ViewCamera FitCamera(const MapRect& r, int width, int height, int margin);
// The camera that draws map point (x, y) at the middle of a width x height view.
void CenterCamera(ViewCamera& c, float x, float y, int width, int height);

// Map to screen. The camera is converted to floating point before it is added.
ScreenPoint UnzoomedScreen(const ViewCamera& c, float x, float y);
ScreenPoint ZoomedScreen(const ViewCamera& c, float x, float y);
ScreenPoint MapToScreen(const ViewCamera& c, float x, float y);  // the current view

// The map point under panel pixel (x, y) in the current view, in whole map units.
CameraPoint MapPositionOf(const ViewCamera& c, int32_t x, int32_t y);
// The mouse moved to panel pixel (x, y): deltas, cursor in map units, then the last position.
void MouseMove(ViewCamera& c, int32_t x, int32_t y);

// The map follows the mouse while the right button is held: one idle pass's worth.
void ScrollCamera(ViewCamera& c);
// End of an idle pass: keeps the camera of the current view for the next switch of view.
void RememberCamera(ViewCamera& c);
// The camera and both remembered cameras to (0, 0), as emptying the document does.
void ResetCamera(ViewCamera& c);

void ZoomButtonClick(ViewCamera& c, ZoomControls& z);
// Runs after the bar's position changed.
void ZoomBarChange(ViewCamera& c, ZoomControls& z);
// Moves the bar as a track bar does: clamped to its range, and the change handler runs only when
// the position changes.
void SetZoomBarPosition(ViewCamera& c, ZoomControls& z, int position);
// `item` is the selected index, -1 for none.
void ZoomBoxChange(ViewCamera& c, ZoomControls& z, int item);

enum class GridMenuItem { Off, On1, On2, On3 };
inline constexpr int GridMenuItemCount = 4;
extern const std::array<const char*, GridMenuItemCount> GridMenuCaptions;
void GridMenuClick(ViewCamera& c, GridMenuItem item);

// One tile of the screen-fixed grid: top-left corner and scale.
struct GridTile {
    float X = 0;
    float Y = 0;
    float Scale = 1;
};
// Tiles per side for a grid level (0 for a level outside 1..8, which the menu never sets), and
// tile (i, j), i the column.
int GridTilesPerSide(int32_t gridLevel);
GridTile GridTileAt(int32_t gridLevel, int i, int j);

}  // namespace terramold
