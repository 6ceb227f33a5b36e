// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/camera.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace terramold {

const std::array<const char*, ZoomBoxItemCount> ZoomBoxItems = {"15%",  "20%",  "50%",  "100%",
                                                                "200%", "500%", "1000%"};
const std::array<int, ZoomBoxItemCount> ZoomBoxPositions = {30, 40, 100, 200, 400, 1000, 2000};

const std::array<int, WheelStepCount> WheelZoomPositions = {30,  40,  50,  66,  100,  134,  200,
                                                            300, 400, 600, 800, 1000, 1400, 2000};

const std::array<const char*, GridMenuItemCount> GridMenuCaptions = {"Off", "On - 1", "On - 2",
                                                                     "On - 3"};

namespace {

// The shortest decimal text that reads back as `value`.
std::string ShortestText(double value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// "Zoom:" and the percentage, as the label shows it.
std::string ZoomCaption(double percent) {
    return "Zoom:" + ShortestText(percent) + "%";
}

void SetCamera(ViewCamera& c, CameraPoint p) {
    c.CameraX = p.X;
    c.CameraY = p.Y;
}

// The map point under view pixel (x, y), not rounded.
std::pair<double, double> ExactMapPoint(const ViewCamera& c, int32_t x, int32_t y) {
    if (c.Zoomed) return {(double(c.CameraX) + x) / c.ZoomX, (double(c.CameraY) + y) / c.ZoomY};
    return {double(c.CameraX) + x - ViewCenterX, double(c.CameraY) + y - ViewCenterY};
}

// The camera moved under a pointer that did not: the cursor is a new map point.
void FollowPointer(ViewCamera& c) {
    const CameraPoint p = MapPositionOf(c, c.LastMouseX, c.LastMouseY);
    c.CursorMapX = p.X;
    c.CursorMapY = p.Y;
    // A drag of the view goes on from here.
    if (c.Panning) BeginPan(c, c.LastMouseX, c.LastMouseY);
}

// Pixels per second to scroll for a pointer at `p` in a view `size` pixels long: negative
// towards the start, 0 away from the edges.
int EdgeSpeed(int32_t p, int32_t size) {
    if (size <= 0) return 0;
    int64_t depth = 0;
    if (p < EdgeScrollMargin)
        depth = int64_t{p} - EdgeScrollMargin;
    else if (p >= int64_t{size} - EdgeScrollMargin)
        depth = int64_t{p} - (int64_t{size} - EdgeScrollMargin) + 1;
    depth = std::clamp<int64_t>(depth, -EdgeScrollMaxDepth, EdgeScrollMaxDepth);
    return static_cast<int>(depth) * EdgeScrollPixelsPerSecond;
}

}  // namespace

ScreenPoint UnzoomedScreen(const ViewCamera& c, float x, float y) {
    const float ox = static_cast<float>(int64_t{ViewCenterX} - c.CameraX);
    const float oy = static_cast<float>(int64_t{ViewCenterY} - c.CameraY);
    return {x + ox, y + oy};
}

ScreenPoint ZoomedScreen(const ViewCamera& c, float x, float y) {
    return {c.ZoomX * x - static_cast<float>(c.CameraX),
            c.ZoomY * y - static_cast<float>(c.CameraY)};
}

ScreenPoint MapToScreen(const ViewCamera& c, float x, float y) {
    return c.Zoomed ? ZoomedScreen(c, x, y) : UnzoomedScreen(c, x, y);
}

void CenterCamera(ViewCamera& c, float x, float y, int width, int height) {
    if (c.Zoomed) {
        c.CameraX = RoundToInt32(double(c.ZoomX) * x - width / 2.0);
        c.CameraY = RoundToInt32(double(c.ZoomY) * y - height / 2.0);
    } else {
        c.CameraX = RoundToInt32(double(x) + ViewCenterX - width / 2.0);
        c.CameraY = RoundToInt32(double(y) + ViewCenterY - height / 2.0);
    }
}

ViewCamera FitCamera(const MapRect& r, int width, int height, int margin) {
    ViewCamera c;
    const double w = double(r.Right) - r.Left, h = double(r.Bottom) - r.Top;
    const double availW = std::max(1, width - 2 * margin),
                 availH = std::max(1, height - 2 * margin);
    const double fit = std::min(w > 0 ? availW / w : 1e30, h > 0 ? availH / h : 1e30);
    if (fit < 1.0) {
        c.Zoomed = true;
        // The smallest factor the zoom bar can set is 0.005; a fit may need less.
        c.ZoomX = c.ZoomY = static_cast<float>(std::max(fit, 1e-6));
    }
    CenterCamera(c, static_cast<float>((double(r.Left) + r.Right) / 2),
                 static_cast<float>((double(r.Top) + r.Bottom) / 2), width, height);
    return c;
}

PictureSize FitPictureSize(const MapRect& r, int longest, int margin) {
    longest = std::max(1, longest);
    PictureSize p;
    p.Margin = std::clamp(longest / 16, 0, std::max(0, margin));
    const double w = std::max(0.0, double(r.Right) - r.Left),
                 h = std::max(0.0, double(r.Bottom) - r.Top);
    const double room = std::max(1, longest - 2 * p.Margin);
    const double scale = std::min(1.0, room / std::max({w, h, 1e-9}));
    const auto side = [&](double extent) {
        return static_cast<int>(
            std::clamp(std::lround(extent * scale) + 2L * p.Margin, 1L, long{longest}));
    };
    p.Width = side(w);
    p.Height = side(h);
    return p;
}

CameraPoint MapPositionOf(const ViewCamera& c, int32_t x, int32_t y) {
    if (c.Zoomed)
        return {RoundToInt32((double(c.CameraX) + x) / c.ZoomX),
                RoundToInt32((double(c.CameraY) + y) / c.ZoomY)};
    return {RoundToInt32(double(c.CameraX) + x - ViewCenterX),
            RoundToInt32(double(c.CameraY) + y - ViewCenterY)};
}

void MouseMove(ViewCamera& c, int32_t x, int32_t y) {
    const double dx = double(x) - c.LastMouseX, dy = double(y) - c.LastMouseY;
    const double zx = c.Zoomed ? c.ZoomX : 1.0, zy = c.Zoomed ? c.ZoomY : 1.0;
    c.MouseDeltaX = static_cast<float>(c.MouseDeltaX + dx / zx);
    c.MouseDeltaY = static_cast<float>(c.MouseDeltaY + dy / zy);
    const CameraPoint p = MapPositionOf(c, x, y);
    c.CursorMapX = p.X;
    c.CursorMapY = p.Y;
    c.LastMouseX = x;
    c.LastMouseY = y;
}

void RememberCamera(ViewCamera& c) {
    (c.Zoomed ? c.SavedCameraZoomed : c.SavedCameraUnzoomed) = {c.CameraX, c.CameraY};
}

void ResetCamera(ViewCamera& c) {
    c.CameraX = c.CameraY = 0;
    c.SavedCameraUnzoomed = {};
    c.SavedCameraZoomed = {};
}

void ToggleZoom(ViewCamera& c, ZoomControls& z) {
    if (c.Zoomed) {
        SetCamera(c, c.SavedCameraUnzoomed);
        c.Zoomed = false;
        c.ZoomX = c.ZoomY = 1.0f;
        z.ZoomButtonCaption = "Zoom";
        z.ZoomLabelCaption = "Zoom:";
        z.ZoomBarEnabled = z.ZoomBoxEnabled = false;
    } else {
        SetCamera(c, c.SavedCameraZoomed);
        c.Zoomed = true;
        c.ZoomX = c.ZoomY = static_cast<float>(z.ZoomBarPosition) / 200.0f;
        z.ZoomButtonCaption = "Unzoom";
        const double tenths = RoundToInt32(double(c.ZoomY) * 100.0 * 10.0);
        z.ZoomLabelCaption = ZoomCaption(tenths / 10.0);
        z.ZoomBarEnabled = z.ZoomBoxEnabled = true;
    }
}

void ApplyZoomBar(ViewCamera& c, ZoomControls& z) {
    const float oldX = c.ZoomX, oldY = c.ZoomY;
    c.ZoomX = c.ZoomY = static_cast<float>(z.ZoomBarPosition) / 200.0f;
    // A zero factor cannot come from the bar (its minimum is 1); keep the camera if one is set.
    if (oldX != 0.0f) c.CameraX = RoundToInt32(double(c.ZoomX) / oldX * c.CameraX);
    if (oldY != 0.0f) c.CameraY = RoundToInt32(double(c.ZoomY) / oldY * c.CameraY);
    z.ZoomLabelCaption = ZoomCaption(z.ZoomBarPosition * 0.5);
}

void SetZoomBarPosition(ViewCamera& c, ZoomControls& z, int position) {
    if (position < ZoomBarMin) position = ZoomBarMin;
    if (position > ZoomBarMax) position = ZoomBarMax;
    if (position == z.ZoomBarPosition) return;
    z.ZoomBarPosition = position;
    ApplyZoomBar(c, z);
}

void SelectZoomItem(ViewCamera& c, ZoomControls& z, int item) {
    const bool valid = item >= 0 && item < ZoomBoxItemCount;
    z.ZoomBoxIndex = valid ? item : -1;
    if (valid) z.ZoomBoxText = ZoomBoxItems[static_cast<size_t>(item)];
    SetZoomBarPosition(c, z, valid ? ZoomBoxPositions[static_cast<size_t>(item)] : 200);
}

void ZoomAbout(ViewCamera& c, ZoomControls& z, int position, int32_t x, int32_t y) {
    position = std::clamp(position, ZoomBarMin, ZoomBarMax);
    const auto [mx, my] = ExactMapPoint(c, x, y);
    if (!c.Zoomed) {
        // "Unzoom" comes back to this picture.
        c.SavedCameraUnzoomed = {c.CameraX, c.CameraY};
        ToggleZoom(c, z);
    }
    z.ZoomBarPosition = position;
    c.ZoomX = c.ZoomY = static_cast<float>(position) / 200.0f;
    c.CameraX = RoundToInt32(double(c.ZoomX) * mx - x);
    c.CameraY = RoundToInt32(double(c.ZoomY) * my - y);
    z.ZoomLabelCaption = ZoomCaption(position * 0.5);
    const auto item = std::find(ZoomBoxPositions.begin(), ZoomBoxPositions.end(), position);
    z.ZoomBoxIndex =
        item == ZoomBoxPositions.end() ? -1 : static_cast<int>(item - ZoomBoxPositions.begin());
    z.ZoomBoxText = ShortestText(position * 0.5) + "%";
    FollowPointer(c);
}

bool WheelZoom(ViewCamera& c, ZoomControls& z, int32_t x, int32_t y, int angleDelta) {
    if (angleDelta == 0) return false;
    // Turning back starts afresh; a flood of wheel events cannot overflow the sum.
    if ((angleDelta > 0) != (c.WheelRemainder > 0)) c.WheelRemainder = 0;
    const int64_t sum =
        std::clamp<int64_t>(int64_t{c.WheelRemainder} + angleDelta, -WheelNotch * WheelStepCount,
                            WheelNotch * WheelStepCount);
    const int notches = static_cast<int>(sum / WheelNotch);
    c.WheelRemainder = static_cast<int32_t>(sum - int64_t{notches} * WheelNotch);
    if (notches == 0) return false;
    const int from = c.Zoomed ? z.ZoomBarPosition : ZoomBarDefault;
    int to = from;
    for (int n = 0; n < std::abs(notches); ++n) {
        if (notches > 0) {
            const auto next =
                std::upper_bound(WheelZoomPositions.begin(), WheelZoomPositions.end(), to);
            if (next != WheelZoomPositions.end()) to = *next;
        } else {
            const auto next =
                std::lower_bound(WheelZoomPositions.begin(), WheelZoomPositions.end(), to);
            if (next != WheelZoomPositions.begin()) to = *(next - 1);
        }
    }
    if (to == from) {
        c.WheelRemainder = 0;
        return false;
    }
    ZoomAbout(c, z, to, x, y);
    return true;
}

bool ZoomStep(ViewCamera& c, ZoomControls& z, int32_t x, int32_t y, int steps) {
    // A key gives whole steps: turning the wheel part of a notch before counts for nothing.
    c.WheelRemainder = 0;
    const bool changed =
        WheelZoom(c, z, x, y, std::clamp(steps, -WheelStepCount, WheelStepCount) * WheelNotch);
    c.WheelRemainder = 0;
    return changed;
}

void ZoomReset(ViewCamera& c, ZoomControls& z, int32_t x, int32_t y) {
    if (!c.Zoomed) return;
    const auto [mx, my] = ExactMapPoint(c, x, y);
    ToggleZoom(c, z);
    c.CameraX = RoundToInt32(mx + ViewCenterX - x);
    c.CameraY = RoundToInt32(my + ViewCenterY - y);
    // The strip says 100 % too, and "Zoom" comes back at it.
    z.ZoomBarPosition = ZoomBarDefault;
    z.ZoomBoxIndex = 3;
    z.ZoomBoxText = ZoomBoxItems[3];
    FollowPointer(c);
}

void BeginPan(ViewCamera& c, int32_t x, int32_t y) {
    c.Panning = true;
    c.PanStartX = x;
    c.PanStartY = y;
    c.PanStartCamera = {c.CameraX, c.CameraY};
}

void PanTo(ViewCamera& c, int32_t x, int32_t y) {
    if (!c.Panning) return;
    // In both views the camera counts screen pixels.
    c.CameraX = RoundToInt32(double(c.PanStartCamera.X) + c.PanStartX - x);
    c.CameraY = RoundToInt32(double(c.PanStartCamera.Y) + c.PanStartY - y);
}

void EndPan(ViewCamera& c) {
    c.Panning = false;
    c.PanByRight = false;
}

bool EdgeScrollStep(ViewCamera& c, uint32_t elapsedMs) {
    // A stall (a dialog, a slow frame) does not throw the view far.
    const double seconds = std::min<uint32_t>(elapsedMs, 100) / 1000.0;
    const int vx = EdgeSpeed(c.LastMouseX, c.ViewWidth);
    const int vy = EdgeSpeed(c.LastMouseY, c.ViewHeight);
    if (vx == 0) c.EdgeCarryX = 0;
    if (vy == 0) c.EdgeCarryY = 0;
    if (vx == 0 && vy == 0) return false;
    const double fx = c.EdgeCarryX + vx * seconds, fy = c.EdgeCarryY + vy * seconds;
    const int dx = static_cast<int>(fx), dy = static_cast<int>(fy);
    c.EdgeCarryX = static_cast<float>(fx - dx);
    c.EdgeCarryY = static_cast<float>(fy - dy);
    if (dx == 0 && dy == 0) return false;
    c.CameraX = RoundToInt32(double(c.CameraX) + dx);
    c.CameraY = RoundToInt32(double(c.CameraY) + dy);
    const double zx = c.Zoomed ? c.ZoomX : 1.0, zy = c.Zoomed ? c.ZoomY : 1.0;
    c.MouseDeltaX = static_cast<float>(c.MouseDeltaX + dx / zx);
    c.MouseDeltaY = static_cast<float>(c.MouseDeltaY + dy / zy);
    FollowPointer(c);
    return true;
}

void ChooseGrid(ViewCamera& c, GridMenuItem item) {
    switch (item) {
        case GridMenuItem::Off:
            c.GridOn = false;
            break;
        case GridMenuItem::On1:
            c.GridOn = true;
            c.GridLevel = 4;
            break;
        case GridMenuItem::On2:
            c.GridOn = true;
            c.GridLevel = 6;
            break;
        case GridMenuItem::On3:
            c.GridOn = true;
            c.GridLevel = 8;
            break;
    }
}

int GridTilesPerSide(int32_t gridLevel) {
    if (gridLevel < 1 || gridLevel > 8) return 0;
    return gridLevel * 4 + 1;
}

GridTile GridTileAt(int32_t gridLevel, int i, int j) {
    const float s = static_cast<float>(gridLevel) / 4.0f;
    return {static_cast<float>(i) * 150.0f * s, static_cast<float>(j) * 120.0f * s, s};
}

std::string CursorText(const ViewCamera& c) {
    const double zoom = c.Zoomed ? c.ZoomX * 100.0 : 100.0;
    return std::to_string(c.CursorMapX) + ", " + std::to_string(c.CursorMapY) + "  " +
           std::to_string(static_cast<int>(std::lround(zoom))) + "%";
}

std::vector<MenuItem> GridMenuItems(const ViewCamera& c) {
    std::vector<MenuItem> items;
    const int32_t levels[] = {0, 4, 6, 8};
    for (int i = 0; i < GridMenuItemCount; ++i)
        items.push_back({GridMenuCaptions[size_t(i)], true,
                         i == 0 ? !c.GridOn : c.GridOn && c.GridLevel == levels[i]});
    items.push_back({"-"});
    items.push_back({"Snap to Grid", true, c.GridSnap});
    return items;
}

void ChooseGridMenuItem(ViewCamera& c, int index) {
    if (index == GridSnapMenuIndex)
        c.GridSnap = !c.GridSnap;
    else if (index >= 0 && index < GridMenuItemCount)
        ChooseGrid(c, static_cast<GridMenuItem>(index));
}

bool GridSnapActive(const ViewCamera& c) {
    return c.GridSnap && c.GridOn && GridTilesPerSide(c.GridLevel) > 0;
}

CameraPoint SnapToGrid(const ViewCamera& c, float x, float y) {
    // A line every half tile: the tile's edge and its dotted middle line.
    const GridTile one = GridTileAt(c.GridLevel, 1, 1);
    const double stepX = one.X / 2.0, stepY = one.Y / 2.0;
    const ScreenPoint s = MapToScreen(c, x, y);
    const double sx = std::nearbyint(s.X / stepX) * stepX;
    const double sy = std::nearbyint(s.Y / stepY) * stepY;
    if (c.Zoomed)
        return {RoundToInt32((c.CameraX + sx) / c.ZoomX), RoundToInt32((c.CameraY + sy) / c.ZoomY)};
    return {RoundToInt32(sx - ViewCenterX + c.CameraX), RoundToInt32(sy - ViewCenterY + c.CameraY)};
}

}  // namespace terramold
