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
// On a screen too small for the base layout the window may be smaller, down to this: the view
// gives up the room, and the side panel scrolls.
inline constexpr int32_t MinClientWidth = 700;
inline constexpr int32_t MinClientHeight = 470;

// The History window docked in the editor's window: a column this wide beyond the side panel.
inline constexpr int32_t DockWidth = 220;

struct WindowLayout {
    // The side panel's place in the window, and the size of what it holds: taller than the panel
    // when the window is lower than the base layout, so that the panel scrolls.
    WindowRect SidePanel, SideContent, PageControl, ToolBar, View, StatusBar;
    // The docked column, when there is one (a width of 0 otherwise).
    WindowRect Dock;
    bool SideScrolls = false;
};

// The areas of a client area `width` x `height` (at least MinClient): the side panel and the
// bars keep their heights and the side panel its width, the view takes what grows and gives up
// what a smaller window lacks. At the base size this is the window's own 819 x 556 layout with
// its 640 x 480 view. Below the base height the side panel scrolls and is `scrollBarWidth`
// wider. `fullscreen`: the view fills all that the bars leave, as the fullscreen switch aligns it.
// With `docked`, a DockWidth column beyond the side panel, taken from the view.
WindowLayout LayOutWindow(int32_t width, int32_t height, bool sidePanelLeft, bool fullscreen,
                          int32_t scrollBarWidth = 0, bool docked = false);

// What the status bar's controls need, measured in the window's font: the widest mode text, the
// widest map point, the zoom label's widest caption, and the natural widths of the rest.
struct StatusBarWidths {
    int32_t Mode = 0, Cursor = 0, Wireframe = 104, ZoomLabel = 0, ZoomBox = 68;
    int32_t ZoomButton = 60, Spawn = 120, Collider = 110, Grid = 50, Selection = 170,
            SelectByNumber = 104;
};
struct StatusBarLayout {
    WindowRect Mode, Cursor, Wireframe, ZoomLabel, ZoomBar, ZoomBox;
    WindowRect ZoomButton, Spawn, Collider, Grid, Selection, SelectByNumber;
};
inline constexpr int32_t ZoomBarMinWidth = 40;
// The status bar's two rows in a bar `width` wide: the mode text, the map point under the
// pointer, Wireframe and the zoom strip above (the zoom bar takes what is left, down to its
// least); the zoom, spawn-point, collider and grid buttons, the selection and "Select by num"
// below. Where the room is short the map point, then the selection, give up width first.
StatusBarLayout LayOutStatusBar(int32_t width, const StatusBarWidths& w);

// The window manager's frame round the client area.
struct FrameMargins {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const FrameMargins&) const = default;
};
// The smallest client area allowed on a screen whose usable area is `screen` with a frame of
// `frame`: the base layout where it fits with its frame, else what the screen leaves, down to
// MinClient.
WindowRect MinimumClientSize(const WindowRect& screen, const FrameMargins& frame);

// The window's place as the settings keep it: its client area when not maximised (a width of 0
// for none kept) and whether it was maximised.
struct WindowPlacement {
    WindowRect Normal;
    bool Maximised = false;
};

// Where a window opens that was last at `saved` (its client area; a width or height of 0: never
// placed), on screens whose usable areas are `screens`, the first the main one, with a frame of
// `frame` round it: on the screen it overlaps most, else the main one; no larger than that screen
// leaves inside the frame and no smaller than MinimumClientSize, moved so that the frame is
// inside the screen as far as it fits. Never placed: centred on the main screen at the base size.
WindowRect PlaceWindow(const WindowRect& saved, const std::vector<WindowRect>& screens,
                       const FrameMargins& frame = {});

// Where a tool window (Problems, History) of `width` x `height` with its frame opens beside the
// editor whose frame is at `editor` and whose map view is at `view` (screen coordinates), on a
// screen whose usable area is `screen`: beside, below or above the editor, wherever it covers
// least of the view and of the `others` (the tool windows already open), then of the editor,
// inside the screen. Where the room beside the editor is narrower than `width` but at least
// `leastWidth`, it may open that narrow there (the result's width says so).
WindowRect PlaceToolWindow(const WindowRect& editor, const WindowRect& view, int32_t width,
                           int32_t height, const WindowRect& screen,
                           const std::vector<WindowRect>& others = {}, int32_t leastWidth = 0);
// A tool window's place kept from before (the user put it there), moved inside the screens that
// are now; none when it was never placed.
WindowRect KeepToolWindowInside(const WindowRect& kept, const std::vector<WindowRect>& screens);

}  // namespace terramold
