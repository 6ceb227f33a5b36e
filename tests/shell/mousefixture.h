// SPDX-License-Identifier: GPL-3.0-or-later
// The window driven with the mouse at map points: real events on the map view, with the frames
// of the idle pass run when the test asks for them.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <string>

#include "formfixture.h"
#include "shell/mapview.h"

namespace terramold::test {

class MouseFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Form->ViewReady());
        // Frames at full speed, and only when the test runs one.
        Ed().Config.AutoFPS = false;
        Ed().Config.FRAMEAT = 0;
        Form->Loop().ApplicationActivated();
        Dialogs.Shown.clear();
    }

    FormFixture F;
    TForm1* Form = F.Form.get();
    ScriptedDialogs& Dialogs = F.Dialogs;
    Editor& Ed() { return Form->Ed(); }
    QWidget* View() { return Form->Panel1; }

    // The view pixel of a map point; it must lie in the view.
    QPoint At(int x, int y) {
        const ViewCamera& c = Ed().Camera();
        const QPoint p(x - c.CameraX + ViewCenterX, y - c.CameraY + ViewCenterY);
        EXPECT_TRUE(View()->rect().contains(p)) << x << ", " << y << " is outside the view";
        return p;
    }
    void Frame() { F.Frame(); }
    void MoveTo(int x, int y, Qt::MouseButtons held = Qt::NoButton,
                Qt::KeyboardModifiers keys = Qt::NoModifier) {
        FormFixture::Move(View(), At(x, y), held, keys);
        Frame();
    }
    void Click(Qt::MouseButton b, int x, int y, Qt::KeyboardModifiers k = Qt::NoModifier) {
        MoveTo(x, y);
        QTest::mouseClick(View(), b, k, At(x, y));
        Frame();
    }
    void LeftClick(int x, int y, Qt::KeyboardModifiers k = Qt::NoModifier) {
        Click(Qt::LeftButton, x, y, k);
    }
    void RightClick(int x, int y, Qt::KeyboardModifiers k = Qt::NoModifier) {
        Click(Qt::RightButton, x, y, k);
    }
    // Press at one map point, move to another over a few frames, release there.
    void Drag(Qt::MouseButton b, Qt::KeyboardModifiers k, int x1, int y1, int x2, int y2) {
        MoveTo(x1, y1);
        QTest::mousePress(View(), b, k, At(x1, y1));
        Frame();
        const QPoint from = At(x1, y1), to = At(x2, y2);
        for (int i = 1; i <= 4; ++i) {
            FormFixture::Move(View(), from + (to - from) * i / 4, b, k);
            Frame();
        }
        QTest::mouseRelease(View(), b, k, to);
        Frame();
    }
    // Draws a polygon with Ctrl + click, click, click.
    void Draw(int x1, int y1, int x2, int y2, int x3, int y3) {
        LeftClick(x1, y1, Qt::ControlModifier);
        LeftClick(x2, y2);
        LeftClick(x3, y3);
    }
    static std::string Text(const QLabel* l) { return l->text().toStdString(); }
    static std::string Text(const QAbstractButton* b) { return b->text().toStdString(); }
    const PolygonVertices& V(int p) { return Ed().Doc().Map.Vertices[static_cast<size_t>(p)]; }
};

}  // namespace terramold::test
