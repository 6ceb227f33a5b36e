// SPDX-License-Identifier: GPL-3.0-or-later
// What a map author does with the mouse and the keys, through the X server and a real window
// manager (openbox, which takes Alt + a button for itself): selecting many polygons, Esc during
// a drag made with Shift, the keys every editor has, the keyboard after a box, the frame on the
// screen, and the question a start with a map from elsewhere asks. NoWindowManager runs without
// any.
#ifdef TERRAMOLD_HAVE_XTEST
#include <X11/keysym.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <functional>

#include "document/geometry.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/tabs/polygons/clipboard.h"
#include "shell/historywindow.h"
#include "shell/maptab.h"
#include "shell/pagecontrol.h"
#include "shell/polygonstab.h"
#include "shell/problemswindow.h"
#include "support/documentaccess.h"
#include "windowmanagerfixture.h"

namespace terramold::test {
namespace {

// A triangle of `size` with its corner at map point (x, y), put straight into the map.
int AddTriangle(Editor& e, float x, float y, float size = 20) {
    TPolyMap& m = Writable(e).Map;
    const int p = ++m.PolyCount;
    m.Vertices[size_t(p)] = {FillVertex(0xFF808080, x, y, 1, 1, 0, 0),
                             FillVertex(0xFF808080, x + size, y, 1, 1, 0, 0),
                             FillVertex(0xFF808080, x, y + size, 1, 1, 0, 0)};
    ComputePolygonNormals(m, p);
    return p;
}

std::vector<int32_t> Multi(const Editor& e) {
    return {e.Edit.MultiBegin(), e.Edit.MultiEnd()};
}

// Answers the next box through the X server once it is on the screen, and says whether it was.
class BoxAnswer {
  public:
    explicit BoxAnswer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
            timer_.stop();
            Shown = true;
            answer_(box);
        });
        timer_.start();
    }
    bool Shown = false;

  private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
};

// The polygons the window manager's Alt cannot reach: a plain drag over empty space makes those
// wholly inside the multi-selection, Ctrl + drag adds, Ctrl+Shift + click and drag take out.
TEST_F(WindowManager, SelectingManyPolygonsNeedsNoAlt) {
    REQUIRE_XTEST();
    TForm1& w = Open();
    Editor& e = w.Ed();
    const int a = AddTriangle(e, 0, 0), b = AddTriangle(e, 40, 0), c = AddTriangle(e, 0, 60);
    ASSERT_TRUE(e.RefreshBuffers());
    w.ShowControls();

    // Alt + drag is openbox's: it moves the window, and the editor hears nothing of it.
    const QPoint before = w.frameGeometry().topLeft();
    X().KeyDown(XK_Alt_L);
    XDrag(OnMap(-10, -10), OnMap(70, 30));
    X().KeyUp(XK_Alt_L);
    EXPECT_TRUE(WaitFor([&] { return w.frameGeometry().topLeft() != before; }))
        << "openbox did not take Alt + drag";
    EXPECT_TRUE(Multi(e).empty());

    XDrag(OnMap(-10, -10), OnMap(70, 30));
    EXPECT_TRUE(WaitFor([&] { return Multi(e) == std::vector<int32_t>{a, b}; }));
    X().KeyDown(XK_Control_L);
    XDrag(OnMap(-10, 50), OnMap(30, 90));
    X().KeyUp(XK_Control_L);
    EXPECT_TRUE(WaitFor([&] { return Multi(e) == std::vector<int32_t>{a, b, c}; }));
    EXPECT_EQ(e.Edit.DrawnVertexCount, 0);  // no polygon started by that Ctrl
    X().KeyDown(XK_Control_L);
    X().KeyDown(XK_Shift_L);
    XClick(OnMap(45, 3));
    EXPECT_TRUE(WaitFor([&] { return Multi(e) == std::vector<int32_t>{a, c}; }));
    XDrag(OnMap(-10, -10), OnMap(30, 30));
    X().KeyUp(XK_Shift_L);
    X().KeyUp(XK_Control_L);
    EXPECT_TRUE(WaitFor([&] { return Multi(e) == std::vector<int32_t>{c}; }));
    EXPECT_EQ(e.Doc().Map.Vertices[size_t(b)][0].X, 40);  // nothing moved
    EXPECT_EQ(w.CheckBox1->text().toStdString(), "Selected number: 1");
}

// A waypoint is dragged with Shift held; Esc, pressed with Shift still down, puts it back.
TEST_F(WindowManager, EscEndsAWaypointDragWhileShiftIsHeld) {
    REQUIRE_XTEST();
    TForm1& w = Open();
    Editor& e = w.Ed();
    w.PageControl->setCurrentIndex(2);
    X().KeyDown(XK_Control_L);
    XClick(OnMap(0, 0));
    X().KeyUp(XK_Control_L);
    ASSERT_TRUE(WaitFor([&] { return e.Edit.SelectedWaypoint == 1; }));
    const TMapWaypoint& wp = e.Doc().Map.Waypoints[1];

    X().KeyDown(XK_Shift_L);
    X().MoveTo(OnMap(0, 0));
    X().Press(1);
    for (int i = 1; i <= 10; ++i) X().MoveTo(OnMap(10 * i, 5 * i));
    ASSERT_TRUE(WaitFor([&] { return wp.X == 100 && wp.Y == 50; }));
    X().Tap(XK_Escape);
    EXPECT_TRUE(WaitFor([&] { return wp.X == 0 && wp.Y == 0 && !e.Edit.DraggingWaypoint; }));
    X().MoveTo(OnMap(120, 80));
    X().Release(1);
    X().KeyUp(XK_Shift_L);
    QTest::qWait(50);
    EXPECT_EQ(wp.X, 0);
    EXPECT_EQ(wp.Y, 0);
}

// Delete, the arrows, Ctrl+A, C, V, X, Z and + and - act on the map, one step each; in a text
// box Delete is the text's.
TEST_F(WindowManager, TheKeysEveryEditorHasActOnTheMap) {
    REQUIRE_XTEST();
    TForm1& w = Open();
    Editor& e = w.Ed();
    const TPolyMap& m = e.Doc().Map;
    const int a = AddTriangle(e, 0, 0, 40);
    AddTriangle(e, 100, 0, 40);
    ASSERT_TRUE(e.RefreshBuffers());
    w.ShowControls();
    XClick(OnMap(5, 5));
    ASSERT_TRUE(WaitFor([&] { return e.Edit.SelectedPolygon == a; }));

    XKeys({}, XK_Right);
    XKeys({}, XK_Down);
    XKeys({XK_Shift_L}, XK_Right);  // a grid step: 10 units while the grid is off
    EXPECT_TRUE(WaitFor([&] { return m.Vertices[size_t(a)][0].X == 11; }));
    EXPECT_EQ(m.Vertices[size_t(a)][0].Y, 1);
    XKeys({}, XK_Delete);
    EXPECT_TRUE(WaitFor([&] { return m.PolyCount == 1; }));
    XKeys({XK_Control_L}, XK_z);
    EXPECT_TRUE(WaitFor([&] { return m.PolyCount == 2 && m.Vertices[size_t(a)][0].X == 11; }));
    // The run of nudges was one step.
    XKeys({XK_Control_L}, XK_z);
    EXPECT_TRUE(WaitFor([&] { return m.Vertices[size_t(a)][0].X == 0; }));

    XKeys({XK_Control_L}, XK_a);
    EXPECT_TRUE(WaitFor([&] { return Multi(e).size() == 2; }));
    XKeys({XK_Control_L}, XK_c);
    XKeys({XK_Control_L}, XK_v);
    EXPECT_TRUE(WaitFor([&] {
        return m.PolyCount == 4 && Multi(e) == std::vector<int32_t>{3, 4};
    }));
    XKeys({XK_Control_L}, XK_x);
    EXPECT_TRUE(WaitFor([&] { return m.PolyCount == 2; }));
    EXPECT_EQ(e.Edit.Clipboard.ClipCount, 2);
    XKeys({}, XK_BackSpace);  // nothing selected now: nothing goes
    QTest::qWait(50);
    EXPECT_EQ(m.PolyCount, 2);

    X().MoveTo(OnMap(20, 20));
    XKeys({}, XK_equal);
    EXPECT_TRUE(WaitFor([&] { return e.Camera().Zoomed && e.Camera().ZoomX > 1; }));
    XKeys({}, XK_KP_Add);
    XKeys({}, XK_minus);
    XKeys({}, XK_minus);
    EXPECT_TRUE(WaitFor([&] { return e.Camera().ZoomX == 1.0f; }));

    // In the map's name, Delete and the arrows are the text's.
    w.PageControl->setCurrentIndex(3);
    QLineEdit* name = w.TabSheet4->findChild<QLineEdit*>(QStringLiteral("MapName"));
    ASSERT_TRUE(name);
    XClick(Centre(name));
    ASSERT_TRUE(WaitFor([&] { return name->hasFocus(); }));
    const QString text = name->text();
    XKeys({}, XK_Home);
    XKeys({}, XK_Delete);
    EXPECT_TRUE(WaitFor([&] { return name->text() == text.mid(1); }));
    EXPECT_EQ(m.PolyCount, 2);
}

// The keyboard is the window's again after a box: F1 shows and hides the help.
void KeyboardAfterABox(WindowManager& t, TForm1& w) {
    t.XClick(t.Centre(w.Panel1));
    t.XKeys({}, XK_F1);
    ASSERT_TRUE(t.WaitFor([&] { return w.Ed().Controls.HelpShown; }));
    BoxAnswer answer([&](QWidget*) { t.X().Tap(XK_Return); });
    t.XClick(t.Centre(w.KeysButton));
    ASSERT_TRUE(t.WaitFor([&] { return answer.Shown && !QApplication::activeModalWidget(); }));
    t.X().MoveTo(t.Centre(w.Panel1));
    t.XKeys({}, XK_F1);
    EXPECT_TRUE(t.WaitFor([&] { return !w.Ed().Controls.HelpShown; }))
        << "F1 went elsewhere after the box";
}

TEST_F(WindowManager, TheKeyboardComesBackAfterABox) {
    REQUIRE_XTEST();
    KeyboardAfterABox(*this, Open(std::nullopt, true));
}

TEST_F(NoWindowManager, TheKeyboardComesBackAfterABoxAndFullscreenFillsTheScreen) {
    REQUIRE_XTEST();
    WriteSettings("[Option]\nWindowMaximized=1\n");
    TForm1& w = Open(std::nullopt, true);
    const QRect screen = w.screen()->availableGeometry();
    EXPECT_TRUE(WaitFor([&] { return Fullscreen() && w.geometry() == screen && ViewFollowed(); }))
        << w.width() << "x" << w.height();
    KeyboardAfterABox(*this, w);
    XKeys({}, XK_F11);
    EXPECT_TRUE(WaitFor([&] { return !Fullscreen() && w.size() == QSize(819, 556); }));
    XKeys({}, XK_F11);
    EXPECT_TRUE(WaitFor([&] { return Fullscreen() && w.geometry() == screen; }));
}

// Settings from another screen put the client area on this one, with its title bar above the
// screen's top; the frame must be inside.
TEST_F(WindowManager, TheFrameStaysOnTheScreen) {
    WriteSettings("[Option]\nWindowLeft=-30\nWindowTop=-10\nWindowWidth=900\nWindowHeight=600\n");
    TForm1& w = Open();
    const QRect screen = w.screen()->availableGeometry();
    EXPECT_TRUE(WaitFor([&] { return screen.contains(w.frameGeometry()); }))
        << w.frameGeometry().x() << "," << w.frameGeometry().y();
    EXPECT_GT(w.geometry().top(), w.frameGeometry().top());  // a title bar, on the screen
    const QSize frame = w.frameGeometry().size() - w.size();
    EXPECT_EQ(w.size(), QSize(std::min(900, screen.width() - frame.width()),
                              std::min(600, screen.height() - frame.height())));
}

// Started with a map from outside the game's Maps folder, the editor asks whether to move it;
// the box is on the screen before anyone answers it, and Yes moves the map and opens it.
TEST_F(WindowManager, TheMoveQuestionIsShownBeforeItIsAnswered) {
    REQUIRE_XTEST();
    const fs::path game = Dir / "Game";
    fs::create_directories(game / "Maps");
    for (const char* folder : {"Textures", "Scenery-gfx"})
        fs::create_directory_symlink(fs::path(TERRAMOLD_GAME_DIR) / folder, game / folder);
    const fs::path outside = Dir / "elsewhere" / "caves.pmk";
    fs::create_directories(outside.parent_path());
    fs::copy_file(DemoMap("caves.pmk"), outside);
    GameDirForNextOpen = game;
    BoxAnswer answer([&](QWidget* box) {
        auto* question = qobject_cast<QMessageBox*>(box);
        ASSERT_TRUE(question);
        XClick(Centre(question->button(QMessageBox::Yes)));
    });
    TForm1& w = Open(PathToUtf8(outside), true);
    EXPECT_TRUE(answer.Shown);
    EXPECT_TRUE(WaitFor([&] { return fs::exists(game / "Maps" / "caves.pmk"); }));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(w.Ed().MapFile, PathToUtf8(game / "Maps" / "caves.pmk"));
}

// On a screen smaller than the window's layout with its frame (ctest's
// shell-window-manager-small-screen runs this on 800 x 560) the window fits, maximised too, and
// its side panel scrolls so that every control can be reached.
TEST_F(WindowManager, OnASmallScreenEverythingStaysReachable) {
    if (!std::getenv("TERRAMOLD_SMALL_SCREEN")) GTEST_SKIP() << "runs on a small screen";
    TForm1& w = Open(DemoMap("jungle.pmk"));
    const QRect screen = w.screen()->availableGeometry();
    ASSERT_LT(screen.width(), 819 + 10);
    ASSERT_LT(screen.height(), 556 + 30);
    EXPECT_TRUE(WaitFor([&] { return screen.contains(w.frameGeometry()) && ViewFollowed(); }))
        << w.frameGeometry().width() << "x" << w.frameGeometry().height();
    auto allInside = [&] {
        for (QWidget* c : w.findChildren<QWidget*>()) {
            if (!c->isVisibleTo(&w) || c->isWindow() || c->objectName().isEmpty()) continue;
            if (w.Panel2->isAncestorOf(c)) continue;  // it scrolls
            const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
            if (!w.rect().contains(r)) {
                ADD_FAILURE() << c->objectName().toStdString() << " is cut";
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(allInside());
    // The tool bar's captions whole.
    for (QToolButton* b : w.ToolBar1->findChildren<QToolButton*>())
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 16, b->width())
            << b->objectName().toStdString();
    w.showMaximized();
    EXPECT_TRUE(WaitFor([&] { return Fullscreen() && ViewFollowed(); }));
    EXPECT_TRUE(screen.contains(w.frameGeometry()));
    EXPECT_TRUE(allInside());
    w.showNormal();
    ASSERT_TRUE(WaitFor([&] { return !Fullscreen() && ViewFollowed(); }));
    // Lower than the layout: the side panel scrolls down to its last control.
    EXPECT_LT(w.height(), 556);
    auto* side = qobject_cast<QScrollArea*>(w.Panel2);
    ASSERT_TRUE(side);
    EXPECT_TRUE(side->verticalScrollBar()->isVisible());
    QWidget* last = w.TabSheet1->findChild<QWidget*>(QStringLiteral("Button14"));
    side->ensureWidgetVisible(last);
    const QRect shown(last->mapTo(side->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(side->viewport()->rect().contains(shown));
}

// There, the Problems and History windows open whole on the screen, their title bars and their
// lowest buttons too, though the window manager gives them their frames only as they show.
TEST_F(WindowManager, OnASmallScreenTheToolWindowsOpenWhollyOnIt) {
    if (!std::getenv("TERRAMOLD_SMALL_SCREEN")) GTEST_SKIP() << "runs on a small screen";
    TForm1& w = Open(DemoMap("jungle.pmk"));
    const QRect screen = w.screen()->availableGeometry();
    ASSERT_TRUE(WaitFor([&] { return screen.contains(w.frameGeometry()) && ViewFollowed(); }));
    w.ProblemsButton->click();
    w.HistoryAction->trigger();
    for (QWidget* tool : {static_cast<QWidget*>(w.Problems), static_cast<QWidget*>(w.History)}) {
        SCOPED_TRACE(tool->objectName().toStdString());
        // Decorated: a title bar above it.
        ASSERT_TRUE(WaitFor([&] {
            return tool->isVisible() && tool->geometry().top() > tool->frameGeometry().top();
        }));
        EXPECT_TRUE(screen.contains(tool->frameGeometry()))
            << tool->frameGeometry().y() << " + " << tool->frameGeometry().height() << " of "
            << screen.height();
    }
}

}  // namespace
}  // namespace terramold::test

#endif  // TERRAMOLD_HAVE_XTEST
