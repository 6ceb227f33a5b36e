// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's areas at any size, and where it opens: the rules behind a window that can be
// resized and maximised, without the window.
#pragma once

#include <cstdint>
#include <vector>

namespace terramold {

struct WindowRect {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const WindowRect&) const = default;
};

// The layout every size grows from, and the fixed sizes of the areas around the view.
inline constexpr int32_t WindowBaseWidth = 819;
inline constexpr int32_t WindowBaseHeight = 556;
inline constexpr int32_t BaseViewWidth = 640;
inline constexpr int32_t BaseViewHeight = 480;
inline constexpr int32_t ToolBarHeight = 24;
inline constexpr int32_t StatusBarHeight = 50;
inline constexpr int32_t StatusBarMinWidth = 644;
inline constexpr int32_t SidePanelWidth = 175;
inline constexpr int32_t PageControlTop = 74;

struct WindowLayout {
    WindowRect SidePanel, PageControl, ToolBar, View, StatusBar;
};

// The areas of a client area `width` x `height` (at least the base layout's): the side panel and
// the status bar keep their sizes, the view takes what grows. At the base size this is the
// window's own 819 x 556 layout with its 640 x 480 view. `fullscreen`: the view fills all that
// the bars leave, as the fullscreen switch aligns it.
WindowLayout LayOutWindow(int32_t width, int32_t height, bool sidePanelLeft, bool fullscreen);

// The window's place as the settings keep it: its client area when not maximised (a width of 0
// for none kept) and whether it was maximised.
struct WindowPlacement {
    WindowRect Normal;
    bool Maximised = false;
};

// Where a window opens that was last at `saved` (a width or height of 0: never placed), on
// screens whose usable areas are `screens`, the first the main one: on the screen it overlaps
// most, else the main one; no larger than that screen and no smaller than the base layout, moved
// inside the screen as far as it fits. Never placed: centred on the main screen at the base size.
WindowRect PlaceWindow(const WindowRect& saved, const std::vector<WindowRect>& screens);

}  // namespace terramold
