// SPDX-License-Identifier: GPL-3.0-or-later
// Where the map is on the screen: the camera, the unzoomed and zoomed views, the transforms
// between map units and view pixels, scrolling, the zoom controls and the grid menu. Plain logic:
// the editor's widgets mirror `ZoomControls` and call these routines from their handlers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/rounding.h"
#include "editing/dialogs.h"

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

// The factors the wheel steps through, as zoom bar positions (twice the percentage): 15 % to
// 1000 %, every item of the zoom box among them, each about a third more than the one before.
inline constexpr int WheelStepCount = 14;
extern const std::array<int, WheelStepCount> WheelZoomPositions;
// One notch of a mouse wheel, in the eighths of a degree wheel events count; a touchpad sends
// smaller steps, which add up to notches.
inline constexpr int WheelNotch = 120;

// While a drag holds the pointer this close to the view's edge, or beyond it, the view scrolls
// along, faster the further out the pointer is, up to the limit.
inline constexpr int EdgeScrollMargin = 16;
inline constexpr int EdgeScrollMaxDepth = 64;
inline constexpr int EdgeScrollPixelsPerSecond = 20;  // for each pixel of depth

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
    // Map units the pointer moved since the last frame took the motion: every move adds to it, so
    // what a drag holds stays under the pointer however many moves come between two frames.
    float MouseDeltaX = 0;
    float MouseDeltaY = 0;
    bool GridOn = false;
    int32_t GridLevel = GridLevelDefault;
    // New and dragged vertices go to the grid's lines while the grid shows.
    bool GridSnap = false;

    // The view's size in panel pixels, for scrolling at its edges.
    int32_t ViewWidth = 2 * ViewCenterX;
    int32_t ViewHeight = 2 * ViewCenterY;
    // Wheel turning not yet a whole notch; its sign is the direction.
    int32_t WheelRemainder = 0;
    // The middle or the right button drags the view: where it went down, and the camera then.
    bool Panning = false;
    bool PanByRight = false;
    int32_t PanStartX = 0, PanStartY = 0;
    CameraPoint PanStartCamera;
    // Edge scrolling not yet a whole pixel.
    float EdgeCarryX = 0, EdgeCarryY = 0;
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
// A picture whose longer side is at most `longest` pixels, shaped like `r` with `margin` pixels
// on every side (a smaller margin in a small picture), for FitCamera to fill: a thumbnail. `r`
// is never drawn larger than 100 %, so a small map gets a picture smaller than `longest`.
struct PictureSize {
    int Width = 0, Height = 0, Margin = 0;
};
PictureSize FitPictureSize(const MapRect& r, int longest, int margin);
// The camera that draws map point (x, y) at the middle of a width x height view.
void CenterCamera(ViewCamera& c, float x, float y, int width, int height);

// Map to screen. The camera is converted to floating point before it is added.
ScreenPoint UnzoomedScreen(const ViewCamera& c, float x, float y);
ScreenPoint ZoomedScreen(const ViewCamera& c, float x, float y);
ScreenPoint MapToScreen(const ViewCamera& c, float x, float y);  // the current view

// The map point under panel pixel (x, y) in the current view, in whole map units.
CameraPoint MapPositionOf(const ViewCamera& c, int32_t x, int32_t y);
// The mouse moved to panel pixel (x, y): the motion added to the deltas, the cursor in map units,
// then the last position.
void MouseMove(ViewCamera& c, int32_t x, int32_t y);
// End of an idle pass: keeps the camera of the current view for the next switch of view.
void RememberCamera(ViewCamera& c);
// The camera and both remembered cameras to (0, 0), as emptying the document does.
void ResetCamera(ViewCamera& c);

void ToggleZoom(ViewCamera& c, ZoomControls& z);
// Runs after the bar's position changed.
void ApplyZoomBar(ViewCamera& c, ZoomControls& z);
// Moves the bar as a track bar does: clamped to its range, and the change handler runs only when
// the position changes.
void SetZoomBarPosition(ViewCamera& c, ZoomControls& z, int position);
// `item` is the selected index, -1 for none.
void SelectZoomItem(ViewCamera& c, ZoomControls& z, int item);

// Zooms to bar `position` (clamped to the bar's range) keeping the map point at view pixel (x, y)
// where it is; an unzoomed view first becomes the zoomed view of the same picture, with the zoom
// strip switched as "Zoom" switches it. The bar, the label and the box show the new factor.
void ZoomAbout(ViewCamera& c, ZoomControls& z, int position, int32_t x, int32_t y);
// The wheel turned by `angleDelta` (positive: away from the user, zooming in) with the pointer at
// view pixel (x, y): one step of WheelZoomPositions for each whole notch, about the pointer. At
// the first or last step the zoom stays. True when the view changed.
bool WheelZoom(ViewCamera& c, ZoomControls& z, int32_t x, int32_t y, int angleDelta);
// `steps` of the wheel's factors in (positive) or out about view pixel (x, y), as whole notches
// of the wheel zoom. True when the view changed.
bool ZoomStep(ViewCamera& c, ZoomControls& z, int32_t x, int32_t y, int steps);
// Back to the unzoomed view at 100 %, keeping the map point at view pixel (x, y) where it is.
void ZoomReset(ViewCamera& c, ZoomControls& z, int32_t x, int32_t y);

// The middle button, or the right one, drags the view: the map point under the pointer at the
// press stays under it, exactly, whatever the zoom and however the moves come. PanTo runs on
// every move, before the cursor is worked out.
void BeginPan(ViewCamera& c, int32_t x, int32_t y);
void PanTo(ViewCamera& c, int32_t x, int32_t y);
void EndPan(ViewCamera& c);

// A drag holds the pointer at the last mouse position: after `elapsedMs`, the view scrolls when
// that is near or beyond the view's edge, and the cursor's map point moves with it. The map
// units scrolled are added to the motion, so that what is dragged stays under the pointer. True
// when the view moved.
bool EdgeScrollStep(ViewCamera& c, uint32_t elapsedMs);

enum class GridMenuItem { Off, On1, On2, On3 };
inline constexpr int GridMenuItemCount = 4;
extern const std::array<const char*, GridMenuItemCount> GridMenuCaptions;
void ChooseGrid(ViewCamera& c, GridMenuItem item);
// The grid button's menu: the four sizes, the one shown checked, then the snapping switch, checked
// while it is on.
inline constexpr int GridSnapMenuIndex = GridMenuItemCount + 1;
std::vector<MenuItem> GridMenuItems(const ViewCamera& c);
// An item of that menu chosen; the switch turns snapping on or off.
void ChooseGridMenuItem(ViewCamera& c, int index);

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

// The map point under the cursor as the status bar shows it, with the zoom factor.
std::string CursorText(const ViewCamera& c);
// The widest such text the status bar keeps room for.
inline constexpr const char* WidestCursorText = "-88888, -88888  1000%";

// Whether new and dragged vertices snap to the grid now: the option is on and the grid shows.
bool GridSnapActive(const ViewCamera& c);
// The map point nearest to (x, y) where a vertical and a horizontal line of the grid cross, as
// the view draws them now (the tiles' edges and the dotted lines through their middles), in
// whole map units. The grid is fixed to the screen, so the point depends on the camera.
CameraPoint SnapToGrid(const ViewCamera& c, float x, float y);

}  // namespace terramold
