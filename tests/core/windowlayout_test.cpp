// SPDX-License-Identifier: GPL-3.0-or-later
// The window's areas at any size and where it opens again.
#include <gtest/gtest.h>

#include "document/safefile.h"
#include "editing/config.h"
#include "editing/windowlayout.h"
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
    // Smaller than the base: the base layout (the window does not get smaller).
    EXPECT_EQ(LayOutWindow(400, 300, false, false).View, base.View);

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
    // A screen smaller than the base layout: the base layout at its corner.
    EXPECT_EQ(PlaceWindow({50, 50, 900, 700}, {{0, 0, 800, 500}}), (WindowRect{0, 0, 819, 556}));
    EXPECT_EQ(PlaceWindow({}, {}), (WindowRect{0, 0, 819, 556}));
}

TEST(WindowLayout, ThePlaceIsKeptInTheSettingsAndReadBack) {
    EditorFixture f("window");
    Editor& e = *f.E;
    LoadConfig(e);
    EXPECT_EQ(e.Config.Window.Normal, WindowRect{});
    EXPECT_FALSE(e.Config.Window.Maximised);
    e.Config.Window = {{-30, 40, 1200, 800}, true};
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
    // A negative size reads as never placed.
    const std::string negative = "[Option]\nWindowWidth=-5\nWindowHeight=700\n";
    WriteBytes(g.E->Paths().SettingsFile, std::vector<uint8_t>(negative.begin(), negative.end()));
    LoadConfig(*g.E);
    EXPECT_EQ(g.E->Config.Window.Normal.Width, 0);
}

}  // namespace
