// SPDX-License-Identifier: GPL-3.0-or-later
// The window's areas at any size and where it opens again.
#include <gtest/gtest.h>

#include "document/safefile.h"
#include "editing/options/settingsfile.h"
#include "editing/settings/config.h"
#include "editing/settings/windowlayout.h"
#include "support/fakeview.h"
#include "testmaps.h"

using namespace terramold;
using namespace terramold::test;
namespace fs = std::filesystem;

namespace {

TEST(WindowLayout, TheBaseSizeIsTheFixedLayoutAndGrowingGivesEverythingToTheView) {
    const WindowLayout base = LayOutWindow(819, 556, false, false);
    EXPECT_EQ(base.View, (WindowRect{0, 24, 640, 480}));
    EXPECT_EQ(base.ToolBar, (WindowRect{0, 0, 644, 24}));
    EXPECT_EQ(base.StatusBar, (WindowRect{0, 506, 644, 50}));
    EXPECT_EQ(base.SidePanel, (WindowRect{644, 0, 175, 556}));
    EXPECT_EQ(base.PageControl, (WindowRect{0, 74, 175, 482}));
    // Smaller than the base, on a small screen: the view gives up the room, down to the least
    // window; lower than the base, the side panel scrolls, a scroll bar wider.
    const WindowLayout least = LayOutWindow(400, 300, false, false, 12);
    EXPECT_EQ(least.View, (WindowRect{0, 24, 700 - 187 - 4, 470 - 76}));
    EXPECT_EQ(least.SidePanel, (WindowRect{513, 0, 187, 470}));
    EXPECT_TRUE(least.SideScrolls);
    EXPECT_EQ(least.SideContent, (WindowRect{0, 0, 175, 556}));
    EXPECT_EQ(least.PageControl, base.PageControl);
    EXPECT_EQ(least.StatusBar, (WindowRect{0, 420, 513, 50}));
    // The History docked: a column beyond the side panel, on the side panel's side.
    const WindowLayout docked = LayOutWindow(819 + DockWidth, 556, false, false, 0, true);
    EXPECT_EQ(docked.View, base.View);
    EXPECT_EQ(docked.SidePanel, base.SidePanel);
    EXPECT_EQ(docked.Dock, (WindowRect{819, 0, DockWidth, 556}));
    const WindowLayout dockedLeft = LayOutWindow(819 + DockWidth, 556, true, false, 0, true);
    EXPECT_EQ(dockedLeft.Dock, (WindowRect{0, 0, DockWidth, 556}));
    EXPECT_EQ(dockedLeft.SidePanel.X, DockWidth);
    EXPECT_EQ(dockedLeft.View.X, DockWidth + 175);
    EXPECT_EQ(base.Dock.Width, 0);
    const WindowLayout narrow = LayOutWindow(790, 600, false, false, 12);
    EXPECT_FALSE(narrow.SideScrolls);
    EXPECT_EQ(narrow.View, (WindowRect{0, 24, 611, 524}));

    const struct {
        int w, h;
        bool left, fullscreen;
        WindowRect view, status, side;
    } cases[] = {
        {1920, 1040, false, false, {0, 24, 1741, 964}, {0, 990, 1745, 50}, {1745, 0, 175, 1040}},
        {1920, 1040, true, false, {175, 24, 1741, 964}, {175, 990, 1745, 50}, {0, 0, 175, 1040}},
        {1000, 600, false, true, {0, 24, 825, 526}, {0, 550, 825, 50}, {825, 0, 175, 600}},
        {819, 556, true, true, {175, 24, 644, 482}, {175, 506, 644, 50}, {0, 0, 175, 556}},
    };
    for (const auto& k : cases) {
        const WindowLayout l = LayOutWindow(k.w, k.h, k.left, k.fullscreen);
        EXPECT_EQ(l.View, k.view) << k.w << "x" << k.h << " " << k.left << k.fullscreen;
        EXPECT_EQ(l.StatusBar, k.status) << k.w << "x" << k.h;
        EXPECT_EQ(l.SidePanel, k.side) << k.w << "x" << k.h;
        // The bars keep their heights and the side panel its width; nothing overlaps the view.
        EXPECT_EQ(l.ToolBar.Height, 24);
        EXPECT_EQ(l.ToolBar.Y + l.ToolBar.Height, l.View.Y);
        EXPECT_LE(l.View.Y + l.View.Height, l.StatusBar.Y);
        EXPECT_EQ(l.PageControl.Height, k.h - 74);
    }
}

TEST(WindowLayout, AWindowOpensWhereItWasAsFarAsTheScreensAllow) {
    const std::vector<WindowRect> screens = {{0, 0, 1920, 1040}, {1920, -200, 1280, 1024}};
    const struct {
        const char* what;
        WindowRect saved, expected;
    } cases[] = {
        {"never placed: centred at the base size", {}, {550, 242, 819, 556}},
        {"where it was", {100, 50, 1000, 700}, {100, 50, 1000, 700}},
        {"on the second screen", {2000, 0, 900, 600}, {2000, 0, 900, 600}},
        {"mostly on the second screen, pulled in", {1800, 700, 900, 600}, {1920, 224, 900, 600}},
        {"off every screen: the main one", {-5000, 9000, 900, 600}, {0, 440, 900, 600}},
        {"larger than its screen", {1950, -500, 4000, 3000}, {1920, -200, 1280, 1024}},
        {"smaller than the base layout", {10, 10, 300, 200}, {10, 10, 819, 556}},
        {"a width of nothing: never placed", {10, 10, 0, 700}, {550, 242, 819, 556}},
        {"far out numbers: on no screen",
         {2147483000, 2147483000, 2147483000, 2147483000},
         {0, 0, 1920, 1040}},
    };
    for (const auto& k : cases) EXPECT_EQ(PlaceWindow(k.saved, screens), k.expected) << k.what;
    // A screen smaller than the base layout: the whole screen.
    EXPECT_EQ(PlaceWindow({50, 50, 900, 700}, {{0, 0, 800, 500}}), (WindowRect{0, 0, 800, 500}));
    EXPECT_EQ(PlaceWindow({}, {}), (WindowRect{0, 0, 819, 556}));
}

// The window manager's frame stays on the screen too: a title bar above the screen's top cannot
// be grabbed. On a screen too small for the base layout with its frame, the window is smaller.
TEST(WindowLayout, TheFrameStaysInsideTheScreen) {
    const FrameMargins frame{1, 22, 1, 4};
    const std::vector<WindowRect> screen = {{0, 0, 1280, 1024}};
    EXPECT_EQ(PlaceWindow({100, -10, 819, 556}, screen, frame), (WindowRect{100, 22, 819, 556}));
    EXPECT_EQ(PlaceWindow({1000, 900, 819, 556}, screen, frame), (WindowRect{460, 464, 819, 556}));
    // Never placed: centred with its frame.
    EXPECT_EQ(PlaceWindow({}, screen, frame), (WindowRect{230, 243, 819, 556}));
    const std::vector<WindowRect> small = {{0, 0, 800, 600}};
    EXPECT_EQ(MinimumClientSize(small[0], frame), (WindowRect{0, 0, 798, 556}));
    EXPECT_EQ(PlaceWindow({}, small, frame), (WindowRect{1, 31, 798, 556}));
    EXPECT_EQ(PlaceWindow({-50, -50, 900, 900}, small, frame), (WindowRect{1, 22, 798, 574}));
    // Below the least window the screen is too small: the least, at the corner.
    EXPECT_EQ(PlaceWindow({}, {{0, 0, 640, 400}}, frame), (WindowRect{1, 22, 700, 470}));
}

TEST(WindowLayout, TheStatusBarShowsTheModeAndThePointWholeBesideTheZoomStrip) {
    StatusBarWidths w;
    w.Mode = 206;  // "- Making Polygon: Vertice 2" in bold
    w.Cursor = 118;
    w.ZoomLabel = 68;
    auto inside = [](const WindowRect& r, int32_t width) {
        return r.X >= 0 && r.Width >= 0 && r.X + r.Width <= width && r.Y >= 0 &&
               r.Y + r.Height <= 50;
    };
    auto apart = [](const WindowRect& a, const WindowRect& b) {
        return a.X + a.Width <= b.X || b.X + b.Width <= a.X || a.Y + a.Height <= b.Y ||
               b.Y + b.Height <= a.Y;
    };
    for (int32_t width : {644, 1745, 513}) {
        SCOPED_TRACE(width);
        const StatusBarLayout l = LayOutStatusBar(width, w);
        const std::vector<WindowRect> all = {l.Mode,     l.Cursor,  l.Wireframe,  l.ZoomLabel,
                                             l.ZoomBar,  l.ZoomBox, l.ZoomButton, l.Spawn,
                                             l.Collider, l.Grid,    l.Selection,  l.SelectByNumber};
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_TRUE(inside(all[i], width)) << i;
            for (size_t j = i + 1; j < all.size(); ++j)
                EXPECT_TRUE(apart(all[i], all[j])) << i << " " << j;
        }
        EXPECT_GE(l.ZoomBar.Width, ZoomBarMinWidth);
        if (width >= 644) {
            // Both texts whole; what the wider bar gains goes to the zoom bar.
            EXPECT_EQ(l.Mode.Width, w.Mode);
            EXPECT_EQ(l.Cursor.Width, w.Cursor);
            EXPECT_EQ(l.Selection.Width, w.Selection);
            EXPECT_EQ(l.ZoomBox.X + l.ZoomBox.Width, width - 4);
            EXPECT_EQ(l.SelectByNumber.X + l.SelectByNumber.Width, width - 4);
        }
    }
    EXPECT_EQ(LayOutStatusBar(1745, w).ZoomBar.Width - LayOutStatusBar(644, w).ZoomBar.Width, 1101);
}

// The Problems and History windows open where they hide least of the map: beside the editor
// where the screen has room, else over the side panel rather than the view.
TEST(WindowLayout, AToolWindowOpensWhereItCoversLeast) {
    const WindowRect screen{0, 0, 1920, 1080};
    const WindowRect editor{300, 200, 821, 582}, view{301, 248, 640, 480};
    EXPECT_EQ(PlaceToolWindow(editor, view, 340, 400, screen), (WindowRect{1129, 200, 340, 400}));
    // Maximised (at scale 2, a screen of 960 x 540): no room beside, above or below.
    const WindowRect full{0, 0, 960, 540}, fullView{0, 48, 785, 442};
    const WindowRect r = PlaceToolWindow(full, fullView, 340, 400, full);
    EXPECT_EQ(r, (WindowRect{620, 140, 340, 400}));
    // Centred on a screen with less room beside it than the window is wide: narrower beside it,
    // not over the side panel, and the second window on the other side, not over the first.
    const WindowRect small{0, 0, 1280, 1024};
    const WindowRect centred{229, 221, 821, 581}, centredView{230, 265, 640, 480};
    const WindowRect problems = PlaceToolWindow(centred, centredView, 340, 380, small, {}, 202);
    EXPECT_EQ(problems, (WindowRect{1058, 221, 222, 380}));
    EXPECT_EQ(PlaceToolWindow(centred, centredView, 260, 340, small, {problems}, 202),
              (WindowRect{0, 221, 221, 340}));
    // Narrower than it can be: over the side panel as before.
    EXPECT_EQ(PlaceToolWindow(centred, centredView, 340, 380, small, {}, 240).X, 940);
    // A place the user chose is kept, moved inside the screens there are now.
    EXPECT_EQ(KeepToolWindowInside({1700, 900, 340, 400}, {screen}),
              (WindowRect{1580, 680, 340, 400}));
    EXPECT_EQ(KeepToolWindowInside({}, {screen}), WindowRect{});
}

TEST(WindowLayout, ThePlaceIsKeptInTheSettingsAndReadBack) {
    EditorFixture f("window");
    Editor& e = *f.E;
    LoadConfig(e);
    EXPECT_EQ(e.Config.Window.Normal, WindowRect{});
    EXPECT_FALSE(e.Config.Window.Maximised);
    e.Config.Window = {{-30, 40, 1200, 800}, true};
    e.Config.ProblemsWindow = {1500, 60, 340, 400};  // where the user put them
    e.Config.HistoryWindow = {10, -5, 260, 340};
    ASSERT_TRUE(SaveConfig(e));
    const auto bytes = ReadBytes(e.Paths().SettingsFile);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("WindowLeft=-30\r\nWindowTop=40\r\nWindowWidth=1200\r\nWindowHeight=800\r\n"
                        "WindowMaximized=1\r\n"),
              std::string::npos)
        << text;
    EditorFixture g("window2");
    fs::copy_file(e.Paths().SettingsFile, g.E->Paths().SettingsFile);
    LoadConfig(*g.E);
    EXPECT_EQ(g.E->Config.Window.Normal, (WindowRect{-30, 40, 1200, 800}));
    EXPECT_TRUE(g.E->Config.Window.Maximised);
    EXPECT_EQ(g.E->Config.ProblemsWindow, (WindowRect{1500, 60, 340, 400}));
    EXPECT_EQ(g.E->Config.HistoryWindow, (WindowRect{10, -5, 260, 340}));
    EXPECT_NE(text.find("ProblemsLeft=1500\r\nProblemsTop=60\r\n"), std::string::npos);
    // A negative size reads as never placed.
    const std::string negative = "[Option]\nWindowWidth=-5\nWindowHeight=700\n";
    WriteBytes(g.E->Paths().SettingsFile, std::vector<uint8_t>(negative.begin(), negative.end()));
    LoadConfig(*g.E);
    EXPECT_EQ(g.E->Config.Window.Normal.Width, 0);
}

}  // namespace
