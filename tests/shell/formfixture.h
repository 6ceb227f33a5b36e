// A started editor window on the software device, with scripted dialogs and its files in a fresh
// folder; the game folder the build laid out gives it its icons. Mouse events go to the map view
// as real Qt events; frames run when the test asks for them.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "shell/form1.h"
#include "shell/mapview.h"
#include "support/scripteddialogs.h"

namespace terramold::test {

class FormFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Root = std::filesystem::temp_directory_path() / "terramold-shell-tests" /
               (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Root);
        FormOptions o;
        o.Paths.Folders.ProgramDir = std::filesystem::path(TERRAMOLD_GAME_DIR) / "Terramold";
        o.Paths.TempDir = Root / "Temp";
        o.Paths.ScreensDir = Root / "Screens";
        o.Dialogs = &Dialogs;
        o.SoftwareOnly = true;
        Form = std::make_unique<TForm1>(std::move(o));
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return Form->ViewReady(); }, 10000));
        // Frames run when the test asks, at full speed.
        Ed().Config.AutoFPS = false;
        Ed().Config.FRAMEAT = 0;
        Form->Loop().AppOnActivate();
        Dialogs.Shown.clear();
    }
    void TearDown() override {
        if (Form) Form->Ed().Doc().Saved = true;  // no question at close
        Form.reset();
    }

    Editor& Ed() { return Form->Ed(); }
    QWidget* View() { return Form->Panel1; }
    // The view pixel of a map point; it must lie in the view, where the events go.
    QPoint At(int x, int y) {
        const ViewCamera& c = Ed().Camera();
        const QPoint p(x - c.CameraX + ViewCenterX, y - c.CameraY + ViewCenterY);
        EXPECT_TRUE(View()->rect().contains(p)) << x << ", " << y << " is outside the view";
        return p;
    }
    void Frame() { Form->RunIdlePass(); }
    void MoveTo(int x, int y) {
        QTest::mouseMove(View(), At(x, y));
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
            QTest::mouseMove(View(), from + (to - from) * i / 4);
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
    std::string Text(QLabel* l) { return l->text().toStdString(); }
    std::string Text(QAbstractButton* b) { return b->text().toStdString(); }
    const PolygonVertices& V(int p) { return Ed().Doc().Map.Vertices[static_cast<size_t>(p)]; }

    std::filesystem::path Root;
    ScriptedDialogs Dialogs;
    std::unique_ptr<TForm1> Form;
};

}  // namespace terramold::test
