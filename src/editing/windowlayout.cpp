// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/windowlayout.h"

#include <algorithm>

namespace terramold {

namespace {

int64_t Overlap(const WindowRect& a, const WindowRect& b) {
    const int64_t w = std::min<int64_t>(int64_t{a.X} + a.Width, int64_t{b.X} + b.Width) -
                      std::max<int64_t>(a.X, b.X);
    const int64_t h = std::min<int64_t>(int64_t{a.Y} + a.Height, int64_t{b.Y} + b.Height) -
                      std::max<int64_t>(a.Y, b.Y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The start of a span `size` long inside [lo, lo + room), as near `at` as it fits; at `lo` when
// it does not fit at all.
int32_t Inside(int64_t at, int64_t size, int64_t lo, int64_t room) {
    const int64_t hi = lo + std::max<int64_t>(0, room - size);
    return static_cast<int32_t>(std::clamp(at, lo, hi));
}

}  // namespace

WindowLayout LayOutWindow(int32_t width, int32_t height, bool sidePanelLeft, bool fullscreen) {
    width = std::max(width, WindowBaseWidth);
    height = std::max(height, WindowBaseHeight);
    const int32_t mainW = width - SidePanelWidth;
    const int32_t mainX = sidePanelLeft ? SidePanelWidth : 0;
    WindowLayout l;
    l.SidePanel = {sidePanelLeft ? 0 : mainW, 0, SidePanelWidth, height};
    l.PageControl = {0, PageControlTop, SidePanelWidth, height - PageControlTop};
    l.ToolBar = {mainX, 0, mainW, ToolBarHeight};
    if (fullscreen) {
        l.View = {mainX, ToolBarHeight, mainW, height - ToolBarHeight - StatusBarHeight};
    } else {
        // The base layout leaves a few pixels beside and below the view; they stay.
        l.View = {mainX, ToolBarHeight, BaseViewWidth + (width - WindowBaseWidth),
                  BaseViewHeight + (height - WindowBaseHeight)};
    }
    l.StatusBar = {mainX, height - StatusBarHeight, std::max(StatusBarMinWidth, mainW),
                   StatusBarHeight};
    return l;
}

WindowRect PlaceWindow(const WindowRect& saved, const std::vector<WindowRect>& screens) {
    const WindowRect main =
        screens.empty() ? WindowRect{0, 0, WindowBaseWidth, WindowBaseHeight} : screens.front();
    if (saved.Width <= 0 || saved.Height <= 0) {
        return {static_cast<int32_t>(main.X + (int64_t{main.Width} - WindowBaseWidth) / 2),
                static_cast<int32_t>(main.Y + (int64_t{main.Height} - WindowBaseHeight) / 2),
                WindowBaseWidth, WindowBaseHeight};
    }
    WindowRect screen = main;
    int64_t best = 0;
    for (const WindowRect& s : screens) {
        const int64_t o = Overlap(saved, s);
        if (o > best) best = o, screen = s;
    }
    WindowRect r;
    r.Width = std::clamp(saved.Width, WindowBaseWidth, std::max(WindowBaseWidth, screen.Width));
    r.Height =
        std::clamp(saved.Height, WindowBaseHeight, std::max(WindowBaseHeight, screen.Height));
    r.X = Inside(saved.X, r.Width, screen.X, screen.Width);
    r.Y = Inside(saved.Y, r.Height, screen.Y, screen.Height);
    return r;
}

}  // namespace terramold
