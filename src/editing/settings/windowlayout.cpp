// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/settings/windowlayout.h"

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

WindowLayout LayOutWindow(int32_t width, int32_t height, bool sidePanelLeft, bool fullscreen,
                          int32_t scrollBarWidth, bool docked) {
    const int32_t dockW = docked ? DockWidth : 0;
    width = std::max(width, MinClientWidth + dockW);
    height = std::max(height, MinClientHeight);
    WindowLayout l;
    l.SideScrolls = height < WindowBaseHeight;
    const int32_t sideW = SidePanelWidth + (l.SideScrolls ? std::max(0, scrollBarWidth) : 0);
    const int32_t contentH = std::max(height, WindowBaseHeight);
    const int32_t mainW = width - sideW - dockW;
    const int32_t mainX = sidePanelLeft ? sideW + dockW : 0;
    l.SidePanel = {sidePanelLeft ? dockW : mainW, 0, sideW, height};
    if (docked) l.Dock = {sidePanelLeft ? 0 : width - dockW, 0, dockW, height};
    l.SideContent = {0, 0, SidePanelWidth, contentH};
    l.PageControl = {0, PageControlTop, SidePanelWidth, contentH - PageControlTop};
    l.ToolBar = {mainX, 0, mainW, ToolBarHeight};
    // The base layout leaves a few pixels beside and below the view; the fullscreen view takes
    // them too.
    const int32_t spareW = fullscreen ? 0 : StatusBarMinWidth - BaseViewWidth;
    const int32_t spareH =
        fullscreen ? 0 : WindowBaseHeight - ToolBarHeight - StatusBarHeight - BaseViewHeight;
    l.View = {mainX, ToolBarHeight, mainW - spareW,
              height - ToolBarHeight - StatusBarHeight - spareH};
    l.StatusBar = {mainX, height - StatusBarHeight, mainW, StatusBarHeight};
    return l;
}

StatusBarLayout LayOutStatusBar(int32_t width, const StatusBarWidths& w) {
    constexpr int32_t margin = 4, gap = 4;
    StatusBarLayout l;
    // Above: the mode text and the map point keep their widths unless the row is short; the zoom
    // bar takes the rest.
    const int32_t fixed1 = margin + w.Mode + 2 * gap + gap + w.Wireframe + gap + w.ZoomLabel + gap +
                           gap + w.ZoomBox + margin;
    int32_t cursor = w.Cursor, mode = w.Mode;
    int32_t bar = width - fixed1 - cursor;
    if (bar < ZoomBarMinWidth) {
        cursor = std::max(0, cursor - (ZoomBarMinWidth - bar));
        bar = width - fixed1 - cursor;
    }
    if (bar < ZoomBarMinWidth) {
        mode = std::max(0, mode - (ZoomBarMinWidth - bar));
        bar = ZoomBarMinWidth;
    }
    int32_t x = margin;
    l.Mode = {x, 3, mode, 20};
    x += mode + 2 * gap;
    l.Cursor = {x, 3, cursor, 20};
    x += cursor + gap;
    l.Wireframe = {x, 2, w.Wireframe, 22};
    x += w.Wireframe + gap;
    l.ZoomLabel = {x, 6, w.ZoomLabel, 14};
    x += w.ZoomLabel + gap;
    l.ZoomBar = {x, 3, bar, 20};
    l.ZoomBox = {std::max(x + bar + gap, width - margin - w.ZoomBox), 2, w.ZoomBox, 21};

    // Below: the buttons at their widths, "Select by num" at the right end, the selection between.
    x = margin;
    l.ZoomButton = {x, 26, w.ZoomButton, 22};
    x += w.ZoomButton + gap;
    l.Spawn = {x, 26, w.Spawn, 22};
    x += w.Spawn + gap;
    l.Collider = {x, 26, w.Collider, 22};
    x += w.Collider + gap;
    l.Grid = {x, 26, w.Grid, 22};
    x += w.Grid + gap + 2;
    const int32_t select = std::max(x, width - margin - w.SelectByNumber);
    l.Selection = {x, 28, std::max(0, std::min(w.Selection, select - gap - x)), 17};
    l.SelectByNumber = {select, 26, w.SelectByNumber, 22};
    return l;
}

WindowRect MinimumClientSize(const WindowRect& screen, const FrameMargins& frame) {
    const int64_t roomW = int64_t{screen.Width} - frame.Left - frame.Right;
    const int64_t roomH = int64_t{screen.Height} - frame.Top - frame.Bottom;
    return {0, 0, static_cast<int32_t>(std::clamp<int64_t>(roomW, MinClientWidth, WindowBaseWidth)),
            static_cast<int32_t>(std::clamp<int64_t>(roomH, MinClientHeight, WindowBaseHeight))};
}

WindowRect PlaceWindow(const WindowRect& saved, const std::vector<WindowRect>& screens,
                       const FrameMargins& frame) {
    const WindowRect main =
        screens.empty() ? WindowRect{0, 0, WindowBaseWidth, WindowBaseHeight} : screens.front();
    const int64_t frameW = int64_t{frame.Left} + frame.Right;
    const int64_t frameH = int64_t{frame.Top} + frame.Bottom;
    WindowRect screen = main;
    int64_t best = 0;
    for (const WindowRect& s : screens) {
        const int64_t o = Overlap(saved, s);
        if (o > best) best = o, screen = s;
    }
    const WindowRect least = MinimumClientSize(screen, frame);
    const auto fit = [](int64_t want, int64_t lo, int64_t room) {
        return static_cast<int32_t>(std::clamp(want, lo, std::max(lo, room)));
    };
    WindowRect r;
    if (saved.Width <= 0 || saved.Height <= 0) {
        screen = main;
        const WindowRect least0 = MinimumClientSize(main, frame);
        r.Width = fit(WindowBaseWidth, least0.Width, main.Width - frameW);
        r.Height = fit(WindowBaseHeight, least0.Height, main.Height - frameH);
        r.X = static_cast<int32_t>(main.X + (int64_t{main.Width} - r.Width - frameW) / 2 +
                                   frame.Left);
        r.Y = static_cast<int32_t>(main.Y + (int64_t{main.Height} - r.Height - frameH) / 2 +
                                   frame.Top);
    } else {
        r.Width = fit(saved.Width, least.Width, screen.Width - frameW);
        r.Height = fit(saved.Height, least.Height, screen.Height - frameH);
        r.X = Inside(int64_t{saved.X} - frame.Left, r.Width + frameW, screen.X, screen.Width) +
              frame.Left;
        r.Y = Inside(int64_t{saved.Y} - frame.Top, r.Height + frameH, screen.Y, screen.Height) +
              frame.Top;
    }
    // Never placed on a screen that has room: it keeps its frame inside it.
    r.X = Inside(int64_t{r.X} - frame.Left, r.Width + frameW, screen.X, screen.Width) + frame.Left;
    r.Y = Inside(int64_t{r.Y} - frame.Top, r.Height + frameH, screen.Y, screen.Height) + frame.Top;
    return r;
}

WindowRect PlaceToolWindow(const WindowRect& editor, const WindowRect& view, int32_t width,
                           int32_t height, const WindowRect& screen,
                           const std::vector<WindowRect>& others, int32_t leastWidth) {
    constexpr int32_t gap = 8;
    const int64_t right = int64_t{editor.X} + editor.Width,
                  bottom = int64_t{editor.Y} + editor.Height;
    struct Candidate {
        int64_t X, Y, Width;
    };
    std::vector<Candidate> candidates = {
        {right + gap, editor.Y, width},                            // beside, on the right
        {int64_t{editor.X} - gap - width, editor.Y, width},        // on the left
        {right - width, bottom + gap, width},                      // below
        {right - width, int64_t{editor.Y} - gap - height, width},  // above
        // Over the editor's right or left edge, the side panel's side first.
        {right - width, bottom - height, width},
        {editor.X, bottom - height, width},
    };
    // Narrower, in the room beside the editor: the side panel's controls stay in sight.
    const int64_t roomRight = int64_t{screen.X} + screen.Width - right - gap;
    const int64_t roomLeft = int64_t{editor.X} - gap - screen.X;
    if (roomRight >= leastWidth && roomRight < width && leastWidth > 0)
        candidates.push_back({right + gap, editor.Y, roomRight});
    if (roomLeft >= leastWidth && roomLeft < width && leastWidth > 0)
        candidates.push_back({screen.X, editor.Y, roomLeft});
    WindowRect best;
    int64_t bestCovered = -1, bestEditor = -1;
    for (const Candidate& c : candidates) {
        const auto w = static_cast<int32_t>(c.Width);
        const WindowRect r{Inside(c.X, w, screen.X, screen.Width),
                           Inside(c.Y, height, screen.Y, screen.Height), w, height};
        int64_t covered = Overlap(r, view);
        for (const WindowRect& o : others) covered += Overlap(r, o);
        const int64_t e = Overlap(r, editor);
        if (bestCovered < 0 || covered < bestCovered ||
            (covered == bestCovered && e < bestEditor)) {
            best = r;
            bestCovered = covered;
            bestEditor = e;
        }
    }
    return best;
}

WindowRect KeepToolWindowInside(const WindowRect& kept, const std::vector<WindowRect>& screens) {
    if (kept.Width <= 0 || kept.Height <= 0 || screens.empty()) return {};
    WindowRect screen = screens.front();
    int64_t best = 0;
    for (const WindowRect& s : screens) {
        const int64_t o = Overlap(kept, s);
        if (o > best) best = o, screen = s;
    }
    const int32_t w = std::min(kept.Width, screen.Width), h = std::min(kept.Height, screen.Height);
    return {Inside(kept.X, w, screen.X, screen.Width), Inside(kept.Y, h, screen.Y, screen.Height),
            w, h};
}

}  // namespace terramold
