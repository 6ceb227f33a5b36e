#include "editing/camera.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace terramold {

const std::array<const char*, ZoomBoxItemCount> ZoomBoxItems = {"15%",  "20%",  "50%",  "100%",
                                                                "200%", "500%", "1000%"};
const std::array<int, ZoomBoxItemCount> ZoomBoxPositions = {30, 40, 100, 200, 400, 1000, 2000};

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

CameraPoint MapPositionOf(const ViewCamera& c, int32_t x, int32_t y) {
    if (c.Zoomed)
        return {RoundToInt32((double(c.CameraX) + x) / c.ZoomX),
                RoundToInt32((double(c.CameraY) + y) / c.ZoomY)};
    return {RoundToInt32(double(c.CameraX) + x - ViewCenterX),
            RoundToInt32(double(c.CameraY) + y - ViewCenterY)};
}

void MouseMove(ViewCamera& c, int32_t x, int32_t y) {
    const double dx = double(x) - c.LastMouseX, dy = double(y) - c.LastMouseY;
    c.MouseDeltaX = static_cast<float>(dx);
    c.MouseDeltaY = static_cast<float>(dy);
    if (c.Zoomed) {
        c.MouseDeltaX = static_cast<float>(dx / c.ZoomX);
        c.MouseDeltaY = static_cast<float>(dy / c.ZoomY);
    }
    const CameraPoint p = MapPositionOf(c, x, y);
    c.CursorMapX = p.X;
    c.CursorMapY = p.Y;
    c.LastMouseX = x;
    c.LastMouseY = y;
}

void ScrollCamera(ViewCamera& c) {
    const double fx = c.Zoomed ? c.ZoomX : 1.0, fy = c.Zoomed ? c.ZoomY : 1.0;
    c.CameraX = RoundToInt32(c.CameraX - fx * c.MouseDeltaX);
    c.CameraY = RoundToInt32(c.CameraY - fy * c.MouseDeltaY);
}

void RememberCamera(ViewCamera& c) {
    (c.Zoomed ? c.SavedCameraZoomed : c.SavedCameraUnzoomed) = {c.CameraX, c.CameraY};
}

void ResetCamera(ViewCamera& c) {
    c.CameraX = c.CameraY = 0;
    c.SavedCameraUnzoomed = {};
    c.SavedCameraZoomed = {};
}

void ZoomButtonClick(ViewCamera& c, ZoomControls& z) {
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

void ZoomBarChange(ViewCamera& c, ZoomControls& z) {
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
    ZoomBarChange(c, z);
}

void ZoomBoxChange(ViewCamera& c, ZoomControls& z, int item) {
    const bool valid = item >= 0 && item < ZoomBoxItemCount;
    z.ZoomBoxIndex = valid ? item : -1;
    if (valid) z.ZoomBoxText = ZoomBoxItems[static_cast<size_t>(item)];
    SetZoomBarPosition(c, z, valid ? ZoomBoxPositions[static_cast<size_t>(item)] : 200);
}

void GridMenuClick(ViewCamera& c, GridMenuItem item) {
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

}  // namespace terramold
