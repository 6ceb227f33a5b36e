// SPDX-License-Identifier: GPL-3.0-or-later
// The window under a real window manager (ctest's shell-window-manager runs these under openbox on
// a display of their own): resized, maximised and restored as the window manager does it, and
// placed again where it was when it closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "editing/settings/inifile.h"
#include "windowmanagerfixture.h"

using namespace terramold;
using namespace terramold::test;
namespace fs = std::filesystem;

namespace {

TEST_F(WindowManager, ResizingGrowsTheViewAndShowsMoreMapAtTheSameScale) {
    TForm1& w = Open(DemoMap("fortress.pmk"));
    // No fixed size hints, so the window manager lets the user resize and maximise.
    EXPECT_EQ(w.minimumSize(), QSize(819, 556));
    EXPECT_EQ(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(w.size(), QSize(819, 556));
    EXPECT_EQ(w.Panel1->size(), QSize(640, 480));
    const int polygons = w.Ed().Doc().Map.PolyCount;
    const ViewCamera camera = w.Ed().Camera();

    w.resize(1100, 720);
    ASSERT_TRUE(WaitFor([&] { return w.size() == QSize(1100, 720) && ViewFollowed(); }));
    EXPECT_EQ(w.Panel1->geometry(), QRect(0, 24, 921, 644));
    EXPECT_EQ(w.Panel2->geometry(), QRect(925, 0, 175, 720));
    EXPECT_EQ(w.Panel4->geometry(), QRect(0, 670, 925, 50));
    EXPECT_FALSE(Fullscreen());
    EXPECT_EQ(w.Ed().Doc().Map.PolyCount, polygons);
    EXPECT_TRUE(w.Ed().Doc().MapCompiled);
    EXPECT_EQ(w.Ed().Camera().CameraX, camera.CameraX);
    EXPECT_EQ(w.Ed().Camera().CameraY, camera.CameraY);
    w.RunIdlePass();
    const Image32 frame = w.Panel1->Device()->ReadFrame();
    EXPECT_EQ(frame.Width, 921);
    EXPECT_EQ(frame.Height, 644);

    // A polygon drawn where the small view ended lands at the map point under the pointer.
    const QPoint clicks[] = {{700, 500}, {880, 510}, {720, 630}};
    for (int i = 0; i < 3; ++i) {
        QTest::mouseMove(w.Panel1, clicks[i]);
        w.RunIdlePass();
        QTest::mouseClick(w.Panel1, Qt::LeftButton, i == 0 ? Qt::ControlModifier : Qt::NoModifier,
                          clicks[i]);
        w.RunIdlePass();
    }
    const TPolyMap& m = w.Ed().Doc().Map;
    ASSERT_EQ(m.PolyCount, polygons + 1);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m.Vertices[size_t(m.PolyCount)][i].X, camera.CameraX + clicks[i].x() - 320);
        EXPECT_EQ(m.Vertices[size_t(m.PolyCount)][i].Y, camera.CameraY + clicks[i].y() - 240);
    }
}

TEST_F(WindowManager, MaximiseAndRestoreRunTheFullscreenSwitchAndPutTheWindowBack) {
    TForm1& w = Open(DemoMap("jungle.pmk"));
    const int polygons = w.Ed().Doc().Map.PolyCount;
    w.move(300, 200);
    ASSERT_TRUE(WaitFor([&] { return w.frameGeometry().topLeft() == QPoint(300, 200); }));
    const QRect before = w.geometry();
    const QRect screen = w.screen()->availableGeometry();

    // As the title bar's button asks the window manager; then F11, which the window also has.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "window manager" : "F11");
        if (way == 0)
            w.showMaximized();
        else
            QTest::keyClick(&w, Qt::Key_F11);
        ASSERT_TRUE(WaitFor(
            [&] { return w.isMaximized() && Fullscreen() && w.width() > 1500 && ViewFollowed(); }));
        EXPECT_EQ(w.Panel1->size(), QSize(w.width() - 175, w.height() - 74));
        EXPECT_TRUE(screen.contains(w.geometry()));
        EXPECT_EQ(w.Ed().Doc().Map.PolyCount, polygons);
        if (way == 0)
            w.showNormal();
        else
            QTest::keyClick(&w, Qt::Key_F11);
        ASSERT_TRUE(WaitFor([&] {
            return !w.isMaximized() && !Fullscreen() && w.geometry() == before && ViewFollowed();
        })) << "at "
            << w.geometry().x() << "," << w.geometry().y() << " " << w.width() << "x" << w.height();
        EXPECT_EQ(w.Panel1->size(), QSize(640, 480));
        EXPECT_EQ(w.Ed().Doc().Map.PolyCount, polygons);
    }
    EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(WindowManager, TheWindowOpensWhereItClosedWithinTheScreen) {
    {
        TForm1& w = Open();
        w.resize(1000, 700);
        w.move(250, 150);
        ASSERT_TRUE(WaitFor([&] {
            return w.size() == QSize(1000, 700) && w.frameGeometry().topLeft() == QPoint(250, 150);
        }));
    }
    const QRect closed = Form->geometry();
    Close();
    const IniFile ini = IniFile::Load(Dir / "terramold.ini");
    EXPECT_EQ(ini.ReadInteger("Option", "WindowLeft", -1), closed.x());
    EXPECT_EQ(ini.ReadInteger("Option", "WindowTop", -1), closed.y());
    EXPECT_EQ(ini.ReadInteger("Option", "WindowWidth", -1), 1000);
    EXPECT_EQ(ini.ReadInteger("Option", "WindowHeight", -1), 700);
    EXPECT_FALSE(ini.ReadBool("Option", "WindowMaximized", true));

    // Again, then closed maximised: it opens maximised and restores to that place.
    {
        TForm1& w = Open();
        EXPECT_TRUE(WaitFor([&] { return w.geometry() == closed && ViewFollowed(); }));
        EXPECT_EQ(w.Panel1->size(), QSize(821, 624));
        w.showMaximized();
        ASSERT_TRUE(WaitFor([&] { return w.isMaximized() && Fullscreen(); }));
    }
    Close();
    EXPECT_TRUE(IniFile::Load(Dir / "terramold.ini").ReadBool("Option", "WindowMaximized", false));
    {
        TForm1& w = Open();
        ASSERT_TRUE(WaitFor([&] { return w.isMaximized() && Fullscreen() && ViewFollowed(); }));
        w.showNormal();
        EXPECT_TRUE(WaitFor([&] { return w.geometry() == closed && !Fullscreen(); }));
    }
    Close();

    // A place off the screen (a monitor since unplugged): inside the screen there is.
    std::FILE* f = OpenFile(Dir / "terramold.ini", "wb");
    const std::string text =
        "[Option]\nWindowLeft=5000\nWindowTop=-3000\nWindowWidth=1000\nWindowHeight=700\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    TForm1& w = Open();
    const QRect screen = w.screen()->availableGeometry();
    EXPECT_TRUE(WaitFor([&] { return screen.contains(w.geometry()); }))
        << w.geometry().x() << "," << w.geometry().y();
    EXPECT_EQ(w.size(), QSize(1000, 700));
}

}  // namespace
