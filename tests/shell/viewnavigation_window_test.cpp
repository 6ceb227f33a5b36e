// SPDX-License-Identifier: GPL-3.0-or-later
// Moving about the map in the real window: the wheel, Ctrl+0, the middle and the right button,
// and what a drag holds, however the pointer's moves and the frames come.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>

#include "mousefixture.h"

using namespace terramold;
using namespace terramold::test;

namespace {

class ViewNavigationWindow : public MouseFixture {
  protected:
    // A wheel turn over the view at pixel `p`, as the window system sends it.
    void Wheel(QPoint p, int angle, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QWheelEvent ev(QPointF(p), View()->mapToGlobal(QPointF(p)), QPoint(), QPoint(0, angle),
                       Qt::NoButton, keys, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &ev);
        Frame();
    }
    // The map point drawn at view pixel `p`, not rounded.
    QPointF Under(QPoint p) {
        const ViewCamera& c = Ed().Camera();
        if (c.Zoomed)
            return {(double(c.CameraX) + p.x()) / c.ZoomX, (double(c.CameraY) + p.y()) / c.ZoomY};
        return {double(c.CameraX) + p.x() - ViewCenterX, double(c.CameraY) + p.y() - ViewCenterY};
    }
};

TEST_F(ViewNavigationWindow, TheWheelZoomsAboutThePointerAndTheStripFollows) {
    const QPoint p(150, 350);
    FormFixture::Move(View(), p);
    const QPointF held = Under(p);
    Wheel(p, 120);
    ASSERT_TRUE(Ed().Camera().Zoomed);
    EXPECT_EQ(Form->ZoomButton->text(), QStringLiteral("Unzoom"));
    EXPECT_TRUE(Form->ZoomBar->isEnabled());
    EXPECT_TRUE(Form->ZoomBox->isEnabled());
    EXPECT_EQ(Form->ZoomBar->value(), 300);
    EXPECT_EQ(Form->ZoomLabel->text(), QStringLiteral("Zoom:150%"));
    EXPECT_EQ(Form->ZoomBox->currentText(), QStringLiteral("150%"));
    // Ctrl + wheel the same; a touchpad's eighth-notches add up to one more step.
    Wheel(p, 120, Qt::ControlModifier);
    EXPECT_EQ(Form->ZoomBar->value(), 400);
    EXPECT_EQ(Form->ZoomBox->currentText(), QStringLiteral("200%"));
    for (int i = 0; i < 7; ++i) Wheel(p, 15);
    EXPECT_EQ(Form->ZoomBar->value(), 400);
    Wheel(p, 15);
    EXPECT_EQ(Form->ZoomBar->value(), 600);
    const QPointF now = Under(p);
    EXPECT_NEAR(now.x(), held.x(), 1.0 / Ed().Camera().ZoomX);
    EXPECT_NEAR(now.y(), held.y(), 1.0 / Ed().Camera().ZoomY);

    // A polygon drawn under the pointer lands at the map point under it.
    const QPoint a(200, 200), b(260, 205), d(210, 260);
    const QPointF ma = Under(a);
    for (QPoint q : {a, b, d}) {
        FormFixture::Move(View(), q);
        Frame();
        QTest::mouseClick(View(), Qt::LeftButton, q == a ? Qt::ControlModifier : Qt::NoModifier, q);
        Frame();
    }
    ASSERT_EQ(Ed().Doc().Map.PolyCount, 1);
    EXPECT_NEAR(V(1)[0].X, ma.x(), 1.0);
    EXPECT_NEAR(V(1)[0].Y, ma.y(), 1.0);

    // Ctrl+0: back to 100 %, unzoomed, keeping the point under the pointer, or the view's middle
    // where the pointer is not over the view (a platform may not let a test move it).
    for (QPoint pointer : {p, QPoint(-500, -500)}) {
        Wheel(p, 2 * 120);
        ASSERT_TRUE(Ed().Camera().Zoomed);
        QCursor::setPos(View()->mapToGlobal(pointer));
        const QPoint cursor = View()->mapFromGlobal(QCursor::pos());
        const QPoint about = View()->rect().contains(cursor) ? cursor : View()->rect().center();
        const QPointF kept = Under(about);
        QTest::keyClick(Form, Qt::Key_0, Qt::ControlModifier);
        EXPECT_FALSE(Ed().Camera().Zoomed);
        EXPECT_EQ(Ed().Camera().ZoomX, 1.0f);
        EXPECT_EQ(Form->ZoomButton->text(), QStringLiteral("Zoom"));
        EXPECT_FALSE(Form->ZoomBar->isEnabled());
        EXPECT_EQ(Form->ZoomBar->value(), ZoomBarDefault);
        EXPECT_NEAR(Under(about).x(), kept.x(), 1.0);
        EXPECT_NEAR(Under(about).y(), kept.y(), 1.0);
    }
}

TEST_F(ViewNavigationWindow, TheMiddleButtonDragsTheViewAndTheRightButtonStillScrolls) {
    Draw(0, 0, 100, 10, 10, 100);
    LeftClick(20, 20);
    ASSERT_EQ(Ed().Edit.SelectedPolygon, 1);
    const PolygonVertices before = V(1);
    // With Shift held too, which on the left button would move the selection.
    const QPoint from(100, 100), to(180, 150);
    const QPointF held = Under(from);
    FormFixture::Move(View(), from);
    QTest::mousePress(View(), Qt::MiddleButton, Qt::ShiftModifier, from);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        FormFixture::Move(View(), from + (to - from) * i / 4, Qt::MiddleButton, Qt::ShiftModifier);
        Frame();
    }
    QTest::mouseRelease(View(), Qt::MiddleButton, Qt::ShiftModifier, to);
    Frame();
    const QPointF now = Under(to);
    EXPECT_DOUBLE_EQ(now.x(), held.x());
    EXPECT_DOUBLE_EQ(now.y(), held.y());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(V(1)[i].X, before[i].X);
        EXPECT_EQ(V(1)[i].Y, before[i].Y);
    }
    EXPECT_EQ(Ed().Edit.SelectedPolygon, 1);
    EXPECT_TRUE(Dialogs.Shown.empty());

    // The right button scrolls as it always did: the camera moves by the motion.
    const int32_t x = Ed().Camera().CameraX, y = Ed().Camera().CameraY;
    FormFixture::Move(View(), QPoint(300, 200));
    QTest::mousePress(View(), Qt::RightButton, {}, QPoint(300, 200));
    FormFixture::Move(View(), QPoint(340, 230), Qt::RightButton);
    Frame();
    QTest::mouseRelease(View(), Qt::RightButton, {}, QPoint(340, 230));
    EXPECT_EQ(Ed().Camera().CameraX, x - 40);
    EXPECT_EQ(Ed().Camera().CameraY, y - 30);
}

// A hundred pixels to the right in ten moves with the right button, frames after every move, after
// every third or none before the release, unzoomed and zoomed: the map point under the pointer at
// the press is under it at the release, within a unit.
TEST_F(ViewNavigationWindow, TheRightButtonScrollsWithoutDrift) {
    for (int zoomed : {0, 1}) {
        if (zoomed) Wheel(QPoint(200, 200), -3 * 120);
        for (int framesEvery : {1, 3, 100}) {
            SCOPED_TRACE(testing::Message()
                         << "zoomed " << zoomed << ", a frame every " << framesEvery);
            const QPoint start(200, 200);
            FormFixture::Move(View(), start);
            Frame();
            const QPointF held = Under(start);
            QTest::mousePress(View(), Qt::RightButton, {}, start);
            for (int i = 1; i <= 10; ++i) {
                FormFixture::Move(View(), start + QPoint(10 * i, 0), Qt::RightButton);
                if (i % framesEvery == 0) Frame();
            }
            QTest::mouseRelease(View(), Qt::RightButton, {}, start + QPoint(100, 0));
            Frame();
            const QPointF now = Under(start + QPoint(100, 0));
            EXPECT_NEAR(now.x(), held.x(), 1.0);
            EXPECT_NEAR(now.y(), held.y(), 1.0);
        }
    }
}

// A Shift + drag of 300 pixels in sixty moves that all come between two frames, as a mouse at
// 125 Hz sends them to a slow frame: the polygon moves the whole 300.
TEST_F(ViewNavigationWindow, ADraggedPolygonStaysUnderThePointerBetweenFrames) {
    const TPolyMap& m = Ed().Doc().Map;
    Draw(-280, 0, -200, 0, -280, 80);
    LeftClick(-260, 20);
    ASSERT_EQ(Ed().Edit.SelectedPolygon, 1);
    const float before = m.Vertices[1][0].X;
    MoveTo(-260, 20);
    QTest::mousePress(View(), Qt::LeftButton, Qt::ShiftModifier, At(-260, 20));
    Frame();
    for (int i = 1; i <= 60; ++i)
        FormFixture::Move(View(), At(-260, 20) + QPoint(5 * i, 0), Qt::LeftButton,
                          Qt::ShiftModifier);
    Frame();
    EXPECT_EQ(m.Vertices[1][0].X, before + 300);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::ShiftModifier, At(40, 20));
    Frame();
    EXPECT_EQ(m.Vertices[1][0].X, before + 300);
}

}  // namespace
