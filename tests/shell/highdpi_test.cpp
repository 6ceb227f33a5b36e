// SPDX-License-Identifier: GPL-3.0-or-later
// The view on a screen of high density: the run under ctest repeats these at QT_SCALE_FACTOR 1.5
// and 2. The frame is drawn at the screen's density, fills the view, and a click edits the map
// point drawn under it, on both devices.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "formfixture.h"
#include "shell/mapview.h"
#include "view/devicestartup.h"

using namespace terramold;
using namespace terramold::test;

namespace {

class HighDpi : public ::testing::TestWithParam<FormFixture::Device> {};

int Frame(int side, double ratio) {
    return static_cast<int>(std::lround(side * ratio));
}

TEST_P(HighDpi, TheFrameFillsTheViewAndAClickEditsThePointUnderIt) {
    if (GetParam() == FormFixture::Device::Hardware && !CanCreateOpenGLContext())
        GTEST_SKIP() << "no OpenGL context can be made here";
    FormFixture f(GetParam());
    TForm1& w = *f.Form;
    ASSERT_TRUE(w.ViewReady());
    w.Ed().Config.AutoFPS = false;
    w.Ed().Config.FRAMEAT = 0;
    w.Loop().ApplicationActivated();
    const double ratio = w.Panel1->devicePixelRatioF();
    EXPECT_EQ(w.Panel1->size(), QSize(640, 480));
    EXPECT_FLOAT_EQ(w.Panel1->Device()->PixelRatio(), static_cast<float>(ratio));
    f.Frame();
    const Image32 before = w.Panel1->Device()->ReadFrame();
    ASSERT_EQ(before.Width, Frame(640, ratio));
    ASSERT_EQ(before.Height, Frame(480, ratio));

    // A triangle by clicks at view points (300, 300), (420, 310), (310, 420): unzoomed at camera
    // (0, 0), those are map points 320 and 240 less.
    const QPoint clicks[] = {{300, 300}, {420, 310}, {310, 420}};
    for (int i = 0; i < 3; ++i) {
        FormFixture::Move(w.Panel1, clicks[i]);
        f.Frame();
        QTest::mouseClick(w.Panel1, Qt::LeftButton, i == 0 ? Qt::ControlModifier : Qt::NoModifier,
                          clicks[i]);
        f.Frame();
    }
    const TPolyMap& m = w.Ed().Doc().Map;
    ASSERT_EQ(m.PolyCount, 1);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m.Vertices[1][i].X, clicks[i].x() - 320) << i;
        EXPECT_EQ(m.Vertices[1][i].Y, clicks[i].y() - 240) << i;
    }
    FormFixture::Move(w.Panel1, QPoint(600, 40));  // the pointer off the triangle
    f.Frame();

    // The triangle is drawn where it was clicked: inside it the frame changed, beside it not.
    const Image32 after = w.Panel1->Device()->ReadFrame();
    auto at = [&](const Image32& img, QPointF view) {
        return img.At(static_cast<int>(view.x() * ratio), static_cast<int>(view.y() * ratio)) &
               0xFFFFFF;
    };
    const QPointF inside(340, 340), outside(250, 250), corner(630, 470);
    EXPECT_NE(at(after, inside), at(before, inside));
    EXPECT_EQ(at(after, outside), at(before, outside));
    EXPECT_EQ(at(after, corner), at(before, corner));

    // What the view shows is that frame, filling it: the window's own picture of the view, which
    // other windows on the display cannot cover.
    const QImage shown = w.Panel1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const Image32 last = w.Panel1->Device()->ReadFrame();
    ASSERT_EQ(shown.width(), last.Width);
    ASSERT_EQ(shown.height(), last.Height);
    int samples = 0, same = 0;
    for (int y = 3; y < shown.height(); y += 11)
        for (int x = 5; x < shown.width(); x += 13) {
            ++samples;
            same += (shown.pixel(x, y) & 0xFFFFFF) == (last.At(x, y) & 0xFFFFFF);
        }
    EXPECT_GT(same, samples * 99 / 100) << same << " of " << samples;
}

TEST_P(HighDpi, TheScreenshotIsTheViewAtTheScreensDensity) {
    if (GetParam() == FormFixture::Device::Hardware && !CanCreateOpenGLContext())
        GTEST_SKIP() << "no OpenGL context can be made here";
    FormFixture f(GetParam(), FormFixture::DemoMap("fortress.pmk"));
    TForm1& w = *f.Form;
    ASSERT_TRUE(w.ViewReady());
    f.Frame();
    f.Dialogs.Answers = {true};  // create the Screens folder
    w.Button14Click();
    const QImage shot(QString::fromStdString(PathToUtf8(f.Dir / "Screens" / "ScreenShot1.bmp")));
    const double ratio = w.Panel1->devicePixelRatioF();
    ASSERT_EQ(shot.size(), QSize(Frame(640, ratio), Frame(480, ratio)));
    const Image32 frame = w.Panel1->Device()->ReadFrame();
    int different = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            different += (shot.pixel(x, y) & 0xFFFFFF) != (frame.At(x, y) & 0xFFFFFF);
    EXPECT_EQ(different, 0);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, HighDpi,
                         ::testing::Values(FormFixture::Device::Software,
                                           FormFixture::Device::Hardware),
                         [](const auto& test) {
                             return test.param == FormFixture::Device::Software ? "Software"
                                                                                : "Hardware";
                         });

}  // namespace
