// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window on the software device with scripted dialogs: what a map author does first
// (open, save, new, undo, close), the view's controls and the screenshot.
#include "shell/form1.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "document/mapfile.h"
#include "editing/documentchange.h"
#include "formfixture.h"
#include "shell/maptab.h"
#include "shell/mapview.h"
#include "shell/pagecontrol.h"
#include "shell/polygonstab.h"
#include "support/documentaccess.h"
#include "support/documentflags.h"
#include "view/devicestartup.h"
#include "view/graphicsdevice.h"
#include "view/viewresources.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> FileBytes(const fs::path& p) {
    std::vector<uint8_t> b;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(PathToUtf8(p), b, error, 1u << 26)) << error;
    return b;
}

int32_t HeaderId(const std::vector<uint8_t>& b) {
    int32_t id = 0;
    std::memcpy(&id, b.data() + 4 + offsetof(TMapOptions, RandomId), 4);
    return id;
}

QString Text(QLabel* l) {
    return l->text();
}

TEST(Window, OpensADemoMapAndShowsItsCounts) {
    FormFixture f;
    TForm1& w = *f.Form;
    ASSERT_TRUE(w.ViewReady());
    EXPECT_EQ(w.size(), QSize(819, 556));
    EXPECT_EQ(w.Panel1->geometry(), QRect(0, 24, 640, 480));
    EXPECT_EQ(Text(w.Label1), QStringLiteral("- Making Polygons"));
    EXPECT_EQ(Text(w.Label26), QStringLiteral("Polygons: 0/10000"));

    f.Dialogs.Files = {FormFixture::DemoMap("jungle.pmk")};
    QTest::mouseClick(w.ToolButton1, Qt::LeftButton);
    // What the demo map is built with: a label that shows another count is wrong, whatever the
    // document holds.
    EXPECT_EQ(Text(w.Label26), QStringLiteral("Polygons: 84/10000"));
    EXPECT_EQ(Text(w.Label27), QStringLiteral("Sceneries: 33/500(255)"));
    EXPECT_EQ(Text(w.Label28), QStringLiteral("Waypoints: 19/500"));
    EXPECT_EQ(Text(w.Label30), QStringLiteral("Name: jungle"));
    EXPECT_EQ(w.SpawnButton->text(), QStringLiteral("Spawn Point 12/255"));
    EXPECT_EQ(w.ColliderButton->text(), QStringLiteral("Colliders 6/128"));
    EXPECT_EQ(w.RecentFile->actions()[0]->text().toStdString(),
              "&1 " + FormFixture::DemoMap("jungle.pmk"));
    EXPECT_TRUE(w.RecentFile->actions()[0]->isVisible());
    // No question or warning along the way.
    EXPECT_TRUE(f.Dialogs.Texts().empty());
}

TEST(Window, SavesTheOpenMapByteForByteUnderANewName) {
    FormFixture f;
    TForm1& w = *f.Form;
    const std::string jungle = FormFixture::DemoMap("jungle.pmk");
    const std::vector<uint8_t> original = FileBytes(jungle);
    f.Dialogs.Files = {jungle};
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(w.Ed().Doc().Map.PolyCount > 0, true);
    w.Ed().SaveOptions.RandomId = HeaderId(original);
    const fs::path copy = f.Dir / "copy.pmk";
    f.Dialogs.Files = {PathToUtf8(copy)};
    QTest::mouseClick(w.ToolButton2, Qt::LeftButton);
    EXPECT_TRUE(f.Dialogs.Texts().empty());  // the demo map is compiled: no warning
    EXPECT_EQ(FileBytes(copy), original);
    EXPECT_TRUE(w.Ed().Doc().Saved);
}

TEST(Window, RefusesUnknownExtensionsAndBadFilesWithoutTouchingTheMap) {
    FormFixture f;
    TForm1& w = *f.Form;
    f.Dialogs.Files = {FormFixture::DemoMap("fortress.pmk")};
    w.ToolButton1Click();
    const int polygons = w.Ed().Doc().Map.PolyCount;
    ASSERT_GT(polygons, 0);

    const fs::path bad = f.Dir / "broken.pmk";
    std::vector<uint8_t> truncated = FileBytes(FormFixture::DemoMap("jungle.pmk"));
    truncated.resize(truncated.size() / 2);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(PathToUtf8(bad), truncated, error));
    const fs::path text = f.Dir / "notes.txt";
    ASSERT_TRUE(WriteFileAtomically(PathToUtf8(text), {1, 2}, error));
    for (const fs::path& p : {bad, text}) {
        f.Dialogs.Shown.clear();
        f.Dialogs.Files = {PathToUtf8(p)};
        w.ToolButton1Click();
        ASSERT_EQ(f.Dialogs.Texts().size(), 1u) << p;
        EXPECT_NE(f.Dialogs.Texts()[0].find(p.filename().string()), std::string::npos);
        EXPECT_EQ(w.Ed().Doc().Map.PolyCount, polygons);
        EXPECT_EQ(Text(w.Label30), QStringLiteral("Name: fortress"));
    }
    // Saving under a name that is no map's writes nothing and keeps the flags.
    f.Dialogs.Shown.clear();
    SetFlag(Writable(w.Ed()).Saved, false);
    f.Dialogs.Files = {PathToUtf8(f.Dir / "out.txt")};
    w.ToolButton2Click();
    EXPECT_FALSE(fs::exists(f.Dir / "out.txt"));
    EXPECT_FALSE(w.Ed().Doc().Saved);
    ASSERT_FALSE(f.Dialogs.Texts().empty());
    EXPECT_NE(f.Dialogs.Texts().back().find("\".txt\""), std::string::npos);
}

TEST(Window, NewAsksWhenUnsavedUndoRestoresAndClosingAsks) {
    FormFixture f;
    TForm1& w = *f.Form;
    f.Dialogs.Files = {FormFixture::DemoMap("caves.pmk")};
    w.ToolButton1Click();
    Editor& e = w.Ed();
    const int polygons = e.Doc().Map.PolyCount;
    {
        // An edit as the commands make it: the snapshot first.
        DocumentChange change(e, "Add polygon", Snapshot | Refresh | Info);
        ASSERT_TRUE(change);
        Writable(e).Map.PolyCount -= 1;
    }
    w.ShowControls();
    EXPECT_EQ(Text(w.Label26), QStringLiteral("Polygons: %1/10000").arg(polygons - 1));
    QTest::mouseClick(w.ToolButton6, Qt::LeftButton);
    EXPECT_EQ(e.Doc().Map.PolyCount, polygons);
    EXPECT_EQ(Text(w.Label26), QStringLiteral("Polygons: %1/10000").arg(polygons));

    // Undo went back to what the file holds: saved. Another change: New asks, and No keeps it.
    EXPECT_TRUE(e.Doc().Saved);
    {
        DocumentChange change(e, "Rename map", Snapshot | Unsave);
        Writable(e).Settings.MapName = "Renamed";
    }
    ASSERT_FALSE(e.Doc().Saved);
    f.Dialogs.Answers = {false};
    QTest::mouseClick(w.ToolButton3, Qt::LeftButton);
    EXPECT_EQ(f.Dialogs.Texts(), std::vector<std::string>{"You did'nt save. Make new map?"});
    EXPECT_EQ(e.Doc().Settings.MapName, "Renamed");

    // Closing asks too; No keeps the window open.
    f.Dialogs.Answers = {false};
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(f.Dialogs.Texts().back(), "You did'nt save. Close the form?");

    f.Dialogs.Answers = {true};
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(e.Doc().Map.PolyCount, 0);
    EXPECT_EQ(Text(w.Label26), QStringLiteral("Polygons: 0/10000"));
    EXPECT_EQ(Text(w.Label30), QStringLiteral("Name: NewMap"));
    EXPECT_TRUE(e.Doc().Saved);
}

TEST(Window, TheScreenshotIsTheViewAsDrawn) {
    FormFixture f;
    TForm1& w = *f.Form;
    f.Dialogs.Files = {FormFixture::DemoMap("jungle.pmk")};
    w.ToolButton1Click();
    f.Frame();
    f.Dialogs.Answers = {true};  // create the Screens folder
    w.Button14Click();
    w.Button14Click();
    const fs::path first = f.Dir / "Screens" / "ScreenShot1.bmp";
    ASSERT_TRUE(fs::exists(first));
    ASSERT_TRUE(fs::exists(f.Dir / "Screens" / "ScreenShot2.bmp"));
    const std::vector<uint8_t> file = FileBytes(first);
    ASSERT_GT(file.size(), 30u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[28], 24);  // bits per pixel
    QImage shot(QString::fromStdString(PathToUtf8(first)));
    ASSERT_EQ(shot.size(), QSize(640, 480));
    const Image32 frame = w.Panel1->Device()->ReadFrame();
    int different = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            different += (shot.pixel(x, y) & 0xFFFFFF) != (frame.At(x, y) & 0xFFFFFF);
    EXPECT_EQ(different, 0);
}

// While the window is resized and its view re-made, the view shows the last frame stretched over
// its new size, never a black area, until the new device's first frame.
TEST(Window, TheViewShowsTheLastFrameWhileItIsRemade) {
    FormFixture f;
    TForm1& w = *f.Form;
    f.Dialogs.Files = {FormFixture::DemoMap("jungle.pmk")};
    w.ToolButton1Click();
    f.Frame();
    auto blackColumns = [&](const QImage& view) {
        int black = 0;
        for (int x = 0; x < view.width(); ++x) {
            bool all = true;
            for (int y = 0; y < view.height() && all; y += 7)
                all = (view.pixel(x, y) & 0xFFFFFF) == 0;
            black += all;
        }
        return black;
    };
    ASSERT_EQ(blackColumns(w.Panel1->grab().toImage()), 0);
    // Larger, before the new size has settled: the device still draws 640 x 480.
    w.resize(1000, 700);
    ASSERT_EQ(w.Panel1->size(), QSize(821, 624));
    ASSERT_EQ(w.Panel1->Device()->Width(), 640);
    EXPECT_EQ(blackColumns(w.Panel1->grab().toImage()), 0);
    // The new device, before its first frame.
    w.Panel1->RecreateDevice();
    ASSERT_EQ(w.Panel1->Device()->Width(), 821);
    EXPECT_EQ(blackColumns(w.Panel1->grab().toImage()), 0);
}

TEST(Window, TheRightButtonScrollsAndTheZoomStripWorks) {
    FormFixture f;
    TForm1& w = *f.Form;
    ViewCamera& c = w.Ed().Camera();
    FormFixture::Move(w.Panel1, QPoint(300, 200));
    QTest::mousePress(w.Panel1, Qt::RightButton, {}, QPoint(300, 200));
    FormFixture::Move(w.Panel1, QPoint(340, 230), Qt::RightButton);
    f.Frame();
    QTest::mouseRelease(w.Panel1, Qt::RightButton, {}, QPoint(340, 230));
    EXPECT_EQ(c.CameraX, -40);
    EXPECT_EQ(c.CameraY, -30);

    EXPECT_FALSE(w.ZoomBar->isEnabled());
    QTest::mouseClick(w.ZoomButton, Qt::LeftButton);
    EXPECT_TRUE(c.Zoomed);
    EXPECT_EQ(w.ZoomButton->text(), QStringLiteral("Unzoom"));
    EXPECT_TRUE(w.ZoomBar->isEnabled());
    w.ZoomBox->setCurrentIndex(4);
    emit w.ZoomBox->activated(4);  // "200%"
    EXPECT_EQ(w.ZoomBar->value(), 400);
    EXPECT_FLOAT_EQ(c.ZoomX, 2.0f);
    EXPECT_EQ(w.ZoomLabel->text(), QStringLiteral("Zoom:200%"));
    // Text typed into the box adds no item to it.
    w.ZoomBox->lineEdit()->selectAll();
    QTest::keyClicks(w.ZoomBox->lineEdit(), QStringLiteral("abc"));
    QTest::keyClick(w.ZoomBox->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w.ZoomBox->count(), 7);
    QTest::mouseClick(w.ZoomButton, Qt::LeftButton);
    EXPECT_FALSE(c.Zoomed);
    EXPECT_EQ(c.CameraX, -40);  // the unzoomed view is where it was

    f.Dialogs.MenuChoices = {2};  // "On - 2"
    QTest::mousePress(w.GridButton, Qt::LeftButton);
    // The grid shown and the snapping switch carry check marks.
    EXPECT_EQ(f.Dialogs.MenuItems.back(), (std::vector<MenuItem>{{"Off", true, true},
                                                                 {"On - 1", true, false},
                                                                 {"On - 2", true, false},
                                                                 {"On - 3", true, false},
                                                                 {"-"},
                                                                 {"Snap to Grid", true, false}}));
    EXPECT_TRUE(c.GridOn);
    EXPECT_EQ(c.GridLevel, 6);
    f.Dialogs.MenuChoices = {GridSnapMenuIndex};
    QTest::mousePress(w.GridButton, Qt::LeftButton);
    EXPECT_TRUE(c.GridSnap);
    EXPECT_TRUE(c.GridOn);
    EXPECT_TRUE(f.Dialogs.MenuItems.back()[2].Checked);

    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(w.Ed().Controls.Wireframe);
    EXPECT_EQ(w.Panel1->Device()->GetFillMode(), FillMode::Wireframe);

    EXPECT_FALSE(w.HelpPanel->isVisible());
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_TRUE(w.HelpPanel->isVisible());
    EXPECT_TRUE(w.ToolButton13->isChecked());
}

// The tabs not chosen are as readable as the chosen one: none of them is disabled.
TEST(Window, EveryTabCaptionReadsAsEnabled) {
    FormFixture f;
    TForm1& w = *f.Form;
    auto darkest = [](QWidget* tab) {
        const QImage img = tab->grab().toImage();
        int least = 255;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) least = std::min(least, qGray(img.pixel(x, y)));
        return least;
    };
    const int chosen = darkest(w.PageControl->tabButton(0));
    for (int tab = 1; tab < 4; ++tab) {
        EXPECT_TRUE(w.PageControl->tabButton(tab)->isEnabled());
        EXPECT_LE(darkest(w.PageControl->tabButton(tab)), chosen + 60) << tab;
    }
}

// The help panel sits on the black view but reads as the window's own panel: dark text on light.
TEST(Window, TheHelpPanelCanBeRead) {
    FormFixture f;
    TForm1& w = *f.Form;
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_TRUE(w.HelpPanel->isVisible());
    const QImage img = w.HelpPanel->grab().toImage();
    int light = 0, dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int g = qGray(img.pixel(x, y));
            light += g > 180;
            dark += g < 80;
        }
    const int all = img.width() * img.height();
    EXPECT_GT(light, all / 2);  // the panel's background
    EXPECT_GT(dark, 200);       // the text on it
    EXPECT_LT(dark, all / 4);
}

TEST(Window, TabsChangeTheModeText) {
    FormFixture f;
    TForm1& w = *f.Form;
    QTest::mouseClick(w.PageControl->tabButton(2), Qt::LeftButton);
    EXPECT_EQ(Text(w.Label1), QStringLiteral("- Making Waypoints"));
    EXPECT_TRUE(w.Ed().Edit.WaypointMode);
    QTest::mouseClick(w.PageControl->tabButton(3), Qt::LeftButton);
    EXPECT_EQ(Text(w.Label1), QStringLiteral("- Making Polygons"));
    EXPECT_FALSE(w.Ed().Edit.WaypointMode);
}

TEST(Window, CompileMapFromTheToolBar) {
    FormFixture f;
    TForm1& w = *f.Form;
    f.Dialogs.Files = {FormFixture::DemoMap("fortress.pmk")};
    w.ToolButton1Click();
    SetFlag(Writable(w.Ed()).MapCompiled, false);
    const int polygons = w.Ed().Doc().Map.PolyCount;
    // Commands that arrive while the compile lets events through leave the map alone.
    bool ranDuringCompile = false;
    QTimer::singleShot(0, &w, [&] {
        ranDuringCompile = w.Ed().Compiling();
        EXPECT_FALSE(w.Sectors->isEnabled());
        w.ToolButton3Click();
        w.ToolButton6Click();
        w.WMSysCommand(true);
    });
    QTest::mouseClick(w.Sectors, Qt::LeftButton);
    EXPECT_TRUE(ranDuringCompile);
    EXPECT_EQ(w.Ed().Doc().Map.PolyCount, polygons);
    EXPECT_TRUE(w.Ed().Doc().MapCompiled);
    EXPECT_TRUE(w.Sectors->isEnabled());
    EXPECT_EQ(w.Panel1->width(), 640);
    EXPECT_TRUE(f.Dialogs.Texts().empty());
}

// Drawing on change: an editor left alone rests; a move on the view, a click on a control and a
// compile each draw, and the loop rests again after.
TEST(Window, AnIdleEditorDrawsNothingUntilSomethingChanges) {
    FormFixture f;
    TForm1& w = *f.Form;
    ASSERT_TRUE(w.Ed().Config.DrawOnChange);
    const auto settle = [] {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QTest::qWait(10);
        }
    };
    settle();
    const uint64_t rested = w.Loop().FramesDrawn();
    EXPECT_GT(rested, 0u);
    settle();
    EXPECT_EQ(w.Loop().FramesDrawn(), rested);
    EXPECT_TRUE(w.Loop().Resting());
    const QString caption = w.windowTitle();
    EXPECT_TRUE(caption.startsWith("Korvan Terramold Version 1.6  - (FPS: "))
        << caption.toStdString();

    // Two points: a move to where the pointer already is is no move.
    QTest::mouseMove(w.Panel1, QPoint(200, 150));
    QTest::mouseMove(w.Panel1, QPoint(210, 160));
    settle();
    const uint64_t moved = w.Loop().FramesDrawn();
    EXPECT_GT(moved, rested);
    EXPECT_TRUE(w.Loop().Resting());

    QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);  // wireframe
    settle();
    EXPECT_GT(w.Loop().FramesDrawn(), moved);
    const uint64_t clicked = w.Loop().FramesDrawn();

    f.Dialogs.Files = {FormFixture::DemoMap("fortress.pmk")};
    w.ToolButton1Click();
    settle();
    const uint64_t opened = w.Loop().FramesDrawn();
    EXPECT_GT(opened, clicked);
    QTest::mouseClick(w.Sectors, Qt::LeftButton);
    EXPECT_GT(w.Loop().FramesDrawn(), opened);  // the compile's first step at least
    settle();
    EXPECT_TRUE(w.Loop().Resting());
    // Back to the rate's form after the compile's progress.
    const std::string after = w.windowTitle().toStdString();
    EXPECT_EQ(after.rfind("Korvan Terramold Version 1.6  - (FPS: ", 0), 0u) << after;
    EXPECT_TRUE(after.ends_with(" Auto) - fortress.pmk")) << after;
}

TEST(Window, ClosingDuringCompileMapAsksOnceAndCloses) {
    FormFixture f;
    TForm1& w = *f.Form;
    f.Dialogs.Files = {FormFixture::DemoMap("fortress.pmk")};
    w.ToolButton1Click();
    SetFlag(Writable(w.Ed()).Saved, false);
    w.Ed().Config.ConfirmationOfFile = true;
    f.Dialogs.Shown.clear();
    f.Dialogs.Answers = {true, false};  // stop the compile and exit; No to anything after it
    bool refused = true;
    QTimer::singleShot(0, &w, [&] { refused = !w.close(); });
    QTest::mouseClick(w.Sectors, Qt::LeftButton);
    EXPECT_TRUE(refused);  // the compile was still on the stack
    EXPECT_FALSE(w.isVisible());
    std::vector<std::string> questions;
    for (const auto& m : f.Dialogs.Shown)
        if (m.What == ScriptedDialogs::Kind::Question) questions.push_back(m.Text);
    EXPECT_EQ(questions, std::vector<std::string>{"Stop to compile and exit?"});
}

TEST(Window, TheLoopStopsWhileMinimisedAndGoesOnWhenRestored) {
    FormFixture f;
    TForm1& w = *f.Form;
    ASSERT_TRUE(w.Loop().AppActive);
    w.showMinimized();
    ASSERT_TRUE(f.WaitFor([&] { return !w.Loop().AppActive; }, 2000));
    // No rate in the caption while in the background, only the map's name.
    EXPECT_EQ(w.windowTitle().toStdString(), "Korvan Terramold Version 1.6 - untitled");
    w.showNormal();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(f.WaitFor([&] { return w.Loop().AppActive; }, 2000));
}

TEST(StartUp, TheCommandLineMapOpensAtStartUp) {
    FormFixture f(FormFixture::Device::Software, FormFixture::DemoMap("caves.pmk"));
    EXPECT_EQ(Text(f.Form->Label30), QStringLiteral("Name: caves"));
    EXPECT_GT(f.Form->Ed().Doc().Map.PolyCount, 0);
    EXPECT_FALSE(f.Form->Ed().StartingUp());
}

TEST(StartUp, WithoutOpenGLTheWarningShowsOnceAndTheSoftwareDeviceDraws) {
    if (CanCreateOpenGLContext())
        GTEST_SKIP() << "OpenGL can be had here; the offscreen run of this test checks it";
    FormFixture f(FormFixture::Device::Hardware, FormFixture::DemoMap("jungle.pmk"));
    ASSERT_TRUE(f.Form->ViewReady());
    EXPECT_EQ(f.Form->Panel1->DeviceKind(), MapView::Kind::Software);
    ASSERT_EQ(f.Dialogs.Shown.size(), 1u);
    EXPECT_EQ(f.Dialogs.Shown[0].Text,
              "Error initializing 3D Hardware.\nNow software will be used...");
    EXPECT_EQ(f.Dialogs.Shown[0].Caption, "Warning.");
    f.Frame();
    const Image32 frame = f.Form->Panel1->Device()->ReadFrame();
    // The map is drawn: the frame is not one colour.
    int colours = 0;
    for (uint32_t p : frame.Pixels) colours += p != frame.Pixels[0];
    EXPECT_GT(colours, 1000);
}

TEST(StartUp, WithOpenGLTheHardwareDeviceDrawsTheMap) {
    if (!CanCreateOpenGLContext()) GTEST_SKIP() << "no OpenGL context can be made here";
    FormFixture f(FormFixture::Device::Hardware, FormFixture::DemoMap("jungle.pmk"));
    ASSERT_TRUE(f.Form->ViewReady());
    EXPECT_EQ(f.Form->Panel1->DeviceKind(), MapView::Kind::Hardware);
    EXPECT_TRUE(f.Dialogs.Shown.empty());
    f.Frame();
    const Image32 frame = f.Form->Panel1->Device()->ReadFrame();
    ASSERT_EQ(frame.Width, 640);
    int colours = 0;
    for (uint32_t p : frame.Pixels) colours += p != frame.Pixels[0];
    EXPECT_GT(colours, 1000);
}

// The view is re-made over the map in memory: unsaved, uncompiled, selected as it was, with no
// step taken or lost; a map no file could hold is carried over too.
TEST(Window, ReMakingTheViewNeverLosesTheMap) {
    FormFixture f;
    TForm1& w = *f.Form;
    f.Dialogs.Files = {FormFixture::DemoMap("fortress.pmk")};
    w.ToolButton1Click();
    Editor& e = w.Ed();
    const int polygons = e.Doc().Map.PolyCount;
    auto deleteLastPolygon = [&] {
        DocumentChange change(e, "Add polygon", Snapshot | Refresh | Info);
        ASSERT_TRUE(change);
        change.Doc().Map.PolyCount -= 1;
    };
    deleteLastPolygon();
    const auto sceneries = e.Doc().Scenery.Names;
    Writable(e).Scenery.Names.resize(MaxSceneries + 2);
    f.Dialogs.Shown.clear();
    w.WMSysCommand(true);
    EXPECT_EQ(e.Doc().Map.PolyCount, polygons - 1);
    EXPECT_FALSE(e.Doc().Saved);
    EXPECT_EQ(w.Loop().CaptionPrefix, "Korvan Terramold Version 1.6  = Fullscreen =  - (FPS: ");
    EXPECT_TRUE(f.Dialogs.Shown.empty());
    Writable(e).Scenery.Names = sceneries;
    w.WMSysCommand(false);

    SetFlag(Writable(e).MapCompiled, false);
    e.Edit.MultiSelection[1] = 2;
    e.Edit.MultiSelection[2] = 5;
    e.Edit.MultiSelectionCount = 2;
    e.RebuildSelectionOverlay();
    w.WMSysCommand(true);
    ASSERT_EQ(e.Doc().Map.PolyCount, polygons - 1);
    EXPECT_FALSE(e.Doc().MapCompiled);  // the table still does not match the polygons
    // The multi-selection is still shown on the new device.
    EXPECT_EQ(w.Resources()->SelectionOverlayCount, 2);
    // An edit after the switch, then a new size of the maximised window: the edit stays.
    deleteLastPolygon();
    w.resize(w.width() + 40, w.height() + 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Panel1->Device()->Width(), w.Panel1->width());
    EXPECT_EQ(e.Doc().Map.PolyCount, polygons - 2);
    w.WMSysCommand(false);
    // Re-making the view took no step and lost none: both edits are taken back one by one.
    w.ToolButton6Click();
    EXPECT_EQ(e.Doc().Map.PolyCount, polygons - 1);
    w.ToolButton6Click();
    EXPECT_EQ(e.Doc().Map.PolyCount, polygons);
}

}  // namespace
}  // namespace terramold::test

namespace terramold::test {
namespace {

TEST(Window, MaximisingEnlargesTheViewAndKeepsTheMap) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a window system that maximises windows";
    FormFixture f(FormFixture::Device::Software, FormFixture::DemoMap("fortress.pmk"));
    TForm1& w = *f.Form;
    const int polygons = w.Ed().Doc().Map.PolyCount;
    w.WMSysCommand(true);
    ASSERT_TRUE(f.WaitFor([&] { return w.Panel1->width() > 640; }));
    EXPECT_EQ(w.Panel1->Device()->Width(), w.Panel1->width());
    EXPECT_EQ(w.Ed().Doc().Map.PolyCount, polygons);
    EXPECT_EQ(w.Loop().CaptionPrefix, "Korvan Terramold Version 1.6  = Fullscreen =  - (FPS: ");
    f.Frame();
    w.WMSysCommand(false);
    ASSERT_TRUE(f.WaitFor([&] { return w.Panel1->width() == 640; }));
    EXPECT_EQ(w.Panel1->Device()->Width(), 640);
    EXPECT_EQ(w.Ed().Doc().Map.PolyCount, polygons);
    EXPECT_EQ(w.Loop().CaptionPrefix, "Korvan Terramold Version 1.6  - (FPS: ");
    // The demo map is compiled, and stays so through the switch.
    EXPECT_TRUE(w.Ed().Doc().MapCompiled);

    // A polygon being drawn goes on being drawn after the switch.
    QTest::mouseClick(w.Panel1, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 100));
    ASSERT_EQ(w.Ed().Edit.DrawnVertexCount, 1);
    w.WMSysCommand(true);
    ASSERT_TRUE(f.WaitFor([&] { return w.Panel1->width() > 640; }));
    EXPECT_EQ(w.Ed().Edit.DrawnVertexCount, 1);
    QTest::mouseClick(w.Panel1, Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseClick(w.Panel1, Qt::LeftButton, {}, QPoint(150, 180));
    EXPECT_EQ(w.Ed().Edit.DrawnVertexCount, 0);
    EXPECT_EQ(w.Ed().Doc().Map.PolyCount, polygons + 1);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("- Making Polygons"));
}

}  // namespace
}  // namespace terramold::test

namespace terramold::test {
namespace {

// A modal box takes the mouse; a button held on the view is released while it is open, so no
// drag or brush goes on by itself afterwards.
TEST(Window, AModalBoxReleasesTheButtonsHeldOnTheView) {
    FormOptions o;
    o.Paths.Folders.ProgramDir = FormFixture::GameDir() / "Terramold";
    // Its own folder: the offscreen run of these tests runs beside this one.
    o.Paths.TempDir =
        std::filesystem::temp_directory_path() /
        ("terramold-modal-test-" + std::to_string(QCoreApplication::applicationPid())) / "Temp";
    o.SoftwareOnly = true;
    TForm1 w(std::move(o));  // its own Qt dialogs
    w.Ed().Config.ConfirmationOfFile = false;
    w.show();
    for (int i = 0; i < 500 && !w.Started(); ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(w.Started());
    EditingState& s = w.Ed().Edit;
    s.LeftDown = s.ShiftLeftDown = true;
    bool closed = false;
    // Closes the box once it shows, however long that takes on a busy machine.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &w, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            box->close();
            closed = true;
            closer.stop();
        }
    });
    closer.start(20);
    w.Dialogs().InfoBox("A box over the view.");
    EXPECT_TRUE(closed);
    EXPECT_FALSE(s.LeftDown);
    EXPECT_FALSE(s.ShiftLeftDown);
}

TEST(Window, AMessageBoxIsWideEnoughForItsTitle) {
    FormOptions o;
    o.Paths.Folders.ProgramDir = FormFixture::GameDir() / "Terramold";
    o.Paths.TempDir =
        std::filesystem::temp_directory_path() /
        ("terramold-boxwidth-test-" + std::to_string(QCoreApplication::applicationPid())) / "Temp";
    o.SoftwareOnly = true;
    TForm1 w(std::move(o));  // its own Qt dialogs
    w.show();
    for (int i = 0; i < 500 && !w.Started(); ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(w.Started());
    const QString title = QStringLiteral("Korvan Terramold: Need 'Screens' Folder");
    int width = 0, titleWidth = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &w, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible()) return;
        width = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(title);
        box->close();
        closer.stop();
    });
    closer.start(20);
    w.Dialogs().OkBox("No folder.", title.toStdString(), MessageIcon::Warning);
    ASSERT_GT(titleWidth, 0);
    EXPECT_GE(width, titleWidth + 100);
}

// A message longer than its room ends in an ellipsis before the Wireframe button and keeps
// the whole text in its tooltip; a short one is shown as it is.
TEST(Window, TheModeTextNeverRunsUnderTheWireframeButton) {
    FormFixture f;
    TForm1& w = *f.Form;
    const std::string texts[] = {
        "- Making Polygons",
        "- No backup of the old catalogue kept: the disk is full and nothing could be written",
        CompilingRefusal};
    for (const std::string& text : texts) {
        w.Ed().Controls.ModeText = text;
        w.ShowControls();
        const QString full = QString::fromStdString(text);
        const int shown = w.Label1->fontMetrics().horizontalAdvance(w.Label1->text());
        EXPECT_LE(w.Label1->x() + shown, w.SpeedButton1->x()) << text;
        const bool fits = w.Label1->fontMetrics().horizontalAdvance(full) <= w.Label1->width();
        EXPECT_EQ(w.Label1->text() == full, fits) << text;
        EXPECT_EQ(w.Label1->toolTip(), fits ? QString() : full) << text;
    }
    // The refusal a compile shows is meant to be read whole.
    w.Ed().Controls.ModeText = CompilingRefusal;
    w.ShowControls();
    EXPECT_EQ(w.Label1->text(), QString::fromLatin1(CompilingRefusal));
}

TEST(Window, HasItsOwnIcon) {
    FormFixture f;
    const QIcon icon = f.Form->windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 64}) {
        const QImage img = icon.pixmap(size, size).toImage();
        ASSERT_EQ(img.width(), size);
        // Drawn, not blank: the sky and the hill differ.
        EXPECT_NE(img.pixel(size / 2, size / 5), img.pixel(size / 2, size - size / 5)) << size;
    }
}

// The number lists drop down as wide as their box at least, every number shown at once.
TEST(Window, TheNumberListsDropDownWholly) {
    FormFixture f;
    TForm1& w = *f.Form;
    w.PageControl->setCurrentIndex(3);
    for (QComboBox* box : {w.TabSheet4->GrenadeBox, w.TabSheet4->MedicBox}) {
        box->showPopup();
        QAbstractItemView* view = box->view();
        ASSERT_TRUE(f.WaitFor([&] { return view->isVisible(); }))
            << box->objectName().toStdString();
        EXPECT_GE(view->window()->width(), box->width()) << box->objectName().toStdString();
        int widest = 0;
        for (int i = 0; i < box->count(); ++i)
            widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
        EXPECT_GT(view->viewport()->width(), widest) << box->objectName().toStdString();
        // All items visible: the last one lies inside the view.
        const QRect last = view->visualRect(box->model()->index(box->count() - 1, 0));
        EXPECT_LE(last.bottom(), view->viewport()->height()) << box->objectName().toStdString();
        box->hidePopup();
    }
}

// Labels with a fixed background colour keep dark text on it under a dark desktop palette.
TEST(Window, ColouredLabelsStayReadableUnderADarkPalette) {
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);
    {
        FormFixture f;
        TForm1& w = *f.Form;
        for (QLabel* label : {w.TabSheet1->Label3, w.TabSheet1->Label4, w.TabSheet1->Label5}) {
            const QImage img = label->grab().toImage();
            const QRgb background = img.pixel(0, 0);
            // The text is what differs from the background; it must be darker than it.
            long sum = 0;
            int text = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (std::abs(qGray(img.pixel(x, y)) - qGray(background)) > 40) {
                        sum += qGray(img.pixel(x, y));
                        ++text;
                    }
            const std::string name = label->objectName().toStdString();
            ASSERT_GT(text, 20) << name;
            EXPECT_LT(sum / text, qGray(background) - 40) << name;
        }
    }
    QApplication::setPalette(before);
}

}  // namespace
}  // namespace terramold::test
