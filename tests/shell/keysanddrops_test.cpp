// SPDX-License-Identifier: GPL-3.0-or-later
// The window's keys, hints and drops with real events: Ctrl+S and Ctrl+Shift+S, Esc, the
// tooltips, the key table behind them and "Keys and mouse", the status bar's cursor point, files
// dropped on the window and on the Scenery tab.
#include <QAbstractSlider>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <fstream>

#include "document/mapformats.h"
#include "document/safefile.h"
#include "editing/about.h"
#include "editing/hints.h"
#include "editing/keytable.h"
#include "editing/lifecycle/lifecycle.h"
#include "mousefixture.h"
#include "shell/pagecontrol.h"
#include "shell/scenerytab.h"
#include "support/documentaccess.h"
#include "support/documentflags.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class KeysAndDrops : public MouseFixture {
  protected:
    // A demo map copied where the test may write it, then opened.
    fs::path OpenCopy(const char* name) {
        const fs::path copy = F.Dir / name;
        fs::copy_file(FormFixture::DemoMap(name), copy);
        EXPECT_TRUE(LoadFile(Ed(), PathToUtf8(copy)));
        Frame();
        return copy;
    }
    void Key(int key, Qt::KeyboardModifiers k = Qt::NoModifier) {
        QTest::keyClick(Form, static_cast<Qt::Key>(key), k);
        QCoreApplication::processEvents();
        Frame();
    }
    // Files dropped at `at` of the window, as a file manager drops them.
    void Drop(const std::vector<fs::path>& files, QPoint at) {
        QMimeData data;
        QList<QUrl> urls;
        for (const fs::path& f : files)
            urls << QUrl::fromLocalFile(QString::fromStdString(PathToUtf8(f)));
        data.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form, &drop);
        // The rules run once the drop's own loop is over.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        Frame();
    }
    // The caption names the file once the frame rate is next shown, within a second.
    bool TitleEndsWith(const char* end) {
        const QString want = QString::fromUtf8(end);
        return F.WaitFor(
            [&] {
                Frame();
                return Form->windowTitle().endsWith(want);
            },
            3000);
    }
    QPoint InView() { return Form->Panel1->geometry().center(); }
    std::vector<std::string> Texts() const { return Dialogs.Texts(); }
};

TEST_F(KeysAndDrops, EveryControlSaysWhatItDoes) {
    std::vector<QWidget*> controls;
    for (QWidget* w : Form->findChildren<QWidget*>()) {
        // The parts that the composite widgets make for themselves have no name of ours.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractSlider*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QListWidget*>(w))
            controls.push_back(w);
    }
    ASSERT_GT(controls.size(), 60u);
    for (QWidget* w : controls)
        EXPECT_FALSE(w->toolTip().isEmpty()) << w->objectName().toStdString();
    // The ones with no click of their own: the paint swatch, the selection's state.
    EXPECT_FALSE(Form->findChild<QWidget*>(QStringLiteral("ColorVisble"))->toolTip().isEmpty());
    EXPECT_FALSE(Form->CheckBox1->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Save Map says both ways of saving.
    EXPECT_TRUE(Form->ToolButton2->toolTip().contains(QStringLiteral("Ctrl+S: save over")));
    EXPECT_TRUE(Form->ToolButton2->toolTip().contains(QStringLiteral("Ctrl+Shift+S: save under")));
}

// The key table is the one place the bindings are written: every row is in "Keys and mouse",
// every control it names says its keys, every key sequence is a shortcut of the window, and
// every command has a key.
TEST_F(KeysAndDrops, TheKeyTableIsWiredWhole) {
    const std::string text = KeysAndMouseText();
    std::vector<bool> bound(KeyCommandCount, false);
    std::vector<QKeySequence> registered;
    for (QShortcut* s : Form->findChildren<QShortcut*>()) registered.push_back(s->key());
    for (const KeyRow& row : KeyTable()) {
        SCOPED_TRACE(row.Keys);
        EXPECT_NE(text.find(std::string("  ") + row.Keys + " - " + row.Does + "\n"),
                  std::string::npos);
        for (const char* name : row.Controls) {
            auto* control = Form->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_TRUE(control) << name;
            EXPECT_TRUE(control->toolTip().contains(QString::fromLatin1(row.Keys)))
                << name << ": " << control->toolTip().toStdString();
        }
        for (const KeyShortcut& k : row.Shortcuts) {
            const QKeySequence keys(QString::fromLatin1(k.Keys));
            EXPECT_FALSE(keys.isEmpty()) << k.Keys;
            EXPECT_EQ(std::count(registered.begin(), registered.end(), keys), 1) << k.Keys;
            bound[static_cast<size_t>(k.Command)] = true;
        }
    }
    for (int c = 0; c < KeyCommandCount; ++c) EXPECT_TRUE(bound[size_t(c)]) << "command " << c;
    EXPECT_NE(text.find("Ctrl+Y, Ctrl+Shift+Z - redo"), std::string::npos);
}

TEST_F(KeysAndDrops, CtrlSSavesOverTheOpenFileAndCtrlShiftSAsks) {
    const fs::path file = OpenCopy("fortress.pmk");
    const std::vector<uint8_t> before = Bytes(file);
    EXPECT_TRUE(TitleEndsWith(" - fortress.pmk"));
    Writable(Ed()).Settings.MapName = "Quickly saved";
    SetFlag(Writable(Ed()).Saved, false);
    Frame();
    EXPECT_TRUE(TitleEndsWith("fortress.pmk*"));

    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Texts().empty());  // a compiled map: no question, and no file dialog
    std::vector<uint8_t> expected;
    ASSERT_TRUE(EncodeMapFile(Ed().Doc(), expected, &Ed(), Ed().SaveOptions).Ok);
    EXPECT_EQ(Bytes(file), expected);
    EXPECT_NE(expected, before);
    EXPECT_TRUE(TitleEndsWith("fortress.pmk"));

    // Ctrl+Shift+S runs the save dialog; cancelled, nothing is written.
    SetFlag(Writable(Ed()).Saved, false);
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].What, ScriptedDialogs::Kind::SaveFile);
    EXPECT_EQ(Bytes(file), expected);
}

TEST_F(KeysAndDrops, CtrlSOnANewMapAsksForAName) {
    const fs::path out = F.Dir / "first.pmk";
    SetFlag(Writable(Ed()).MapCompiled, true);
    Dialogs.Files = {PathToUtf8(out)};
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].What, ScriptedDialogs::Kind::SaveFile);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_TRUE(TitleEndsWith("first.pmk"));
}

TEST_F(KeysAndDrops, EscAbandonsThePolygonBeingDrawn) {
    const int before = Ed().Doc().Map.PolyCount;
    LeftClick(10, 10, Qt::ControlModifier);
    LeftClick(60, 10);
    ASSERT_EQ(Ed().Edit.DrawnVertexCount, 2);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Ed().Edit.DrawnVertexCount, 0);
    EXPECT_EQ(Ed().Doc().Map.PolyCount, before);
    EXPECT_EQ(Text(Form->Label1), "- Making Polygons");
}

TEST_F(KeysAndDrops, TheHelpPanelLeadsToEveryBinding) {
    QTest::mouseClick(Form->ToolButton13, Qt::LeftButton);
    ASSERT_TRUE(Form->KeysButton->isVisible());
    QTest::mouseClick(Form->KeysButton, Qt::LeftButton);
    ASSERT_EQ(Texts(), std::vector<std::string>{KeysAndMouseText()});
    // Beside it, the version, the licence and the libraries'.
    ASSERT_TRUE(Form->AboutButton->isVisible());
    EXPECT_LE(Form->AboutButton->geometry().right(), Form->HelpPanel->width() - 4);
    EXPECT_GE(Form->AboutButton->width(),
              Form->AboutButton->fontMetrics().horizontalAdvance(Form->AboutButton->text()));
    QTest::mouseClick(Form->AboutButton, Qt::LeftButton);
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[1], AboutText(qVersion()));
    EXPECT_EQ(Dialogs.Shown.back().Caption, "About Korvan Terramold");
}

// Most window managers take Alt + click for themselves: the help panel says the drag that
// selects instead, and its tooltip every gesture that selects several polygons.
TEST_F(KeysAndDrops, TheHelpPanelSaysHowToSelectWhereAltIsTaken) {
    QTest::mouseClick(Form->ToolButton13, Qt::LeftButton);
    QLabel* line = Form->HelpSelectLine;
    ASSERT_TRUE(line && line->isVisible());
    EXPECT_NE(line->text().indexOf("drag on empty space"), -1);
    EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->text()));
    EXPECT_LE(line->geometry().bottom(), Form->KeysButton->geometry().top());
    for (const char* gesture :
         {"Left drag on empty space", "Ctrl + left drag on empty space",
          "Ctrl+Shift + left drag on empty space", "Ctrl+Shift + left click", "Alt + left click"})
        EXPECT_NE(line->toolTip().indexOf(gesture), -1) << gesture;
}

TEST_F(KeysAndDrops, TheStatusBarShowsThePointUnderTheCursorAndReadsTheSelection) {
    MoveTo(25, -40);
    ASSERT_TRUE(Form->CursorLabel->isVisible());
    EXPECT_EQ(Text(Form->CursorLabel), "25, -40  100%");
    EXPECT_LE(Form->CursorLabel->geometry().right(), Form->SpeedButton1->x());
    EXPECT_TRUE(Form->CheckBox1->isEnabled());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(View(), &leave);
    EXPECT_FALSE(Form->CursorLabel->isVisible());
}

TEST_F(KeysAndDrops, ADroppedMapOpensAndOtherFilesAreRefusedByName) {
    const fs::path map = F.Dir / "caves.pmk";
    fs::copy_file(FormFixture::DemoMap("caves.pmk"), map);
    const fs::path text = F.Dir / "notes.txt";
    std::ofstream(text) << "not a map";

    Drop({text}, InView());
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_NE(Texts()[0].find(PathToUtf8(text)), std::string::npos);
    EXPECT_TRUE(Ed().MapFile.empty());

    // Unsaved changes: the question Open asks, and No keeps the map.
    Dialogs.Shown.clear();
    SetFlag(Writable(Ed()).Saved, false);
    Dialogs.Answers = {false};
    Drop({map}, InView());
    EXPECT_EQ(Texts(), std::vector<std::string>{OpenUnsavedQuestion});
    EXPECT_TRUE(Ed().MapFile.empty());

    Dialogs.Shown.clear();
    Dialogs.Answers = {true};
    Drop({text, map}, InView());
    EXPECT_EQ(Ed().MapFile, PathToUtf8(map));
    EXPECT_TRUE(TitleEndsWith("caves.pmk"));
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_NE(Texts()[0].find("notes.txt"), std::string::npos);
}

TEST_F(KeysAndDrops, AnImageDroppedOnTheSceneryTabJoinsTheListOnlyFromTheGamesFolder) {
    Form->PageControl->setCurrentIndex(1);
    Form->ShowControls();
    const QPoint onTab = Form->TabSheet2->mapTo(Form, Form->TabSheet2->rect().center());
    const fs::path outside = F.Dir / "mine.bmp";
    std::ofstream(outside) << "BM";
    const int before = Ed().Doc().SceneryCount();
    Drop({outside}, onTab);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_NE(Texts()[0].find("scenery folder"), std::string::npos);
    EXPECT_NE(Texts()[0].find(PathToUtf8(outside)), std::string::npos);
    EXPECT_EQ(Ed().Doc().SceneryCount(), before);

    // One of the game's own images that the map does not list yet.
    const fs::path folder = Ed().Paths().Folders.SceneryDir();
    std::optional<fs::path> image;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = PathToUtf8(entry.path().filename());
        bool listed = false;
        for (const std::string& n : Ed().Doc().Scenery.Names) listed = listed || n == name;
        if (!listed) {
            image = entry.path();
            break;
        }
    }
    ASSERT_TRUE(image);
    Dialogs.Shown.clear();
    Drop({*image}, onTab);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Ed().Doc().SceneryCount(), before + 1);
    EXPECT_EQ(Ed().Doc().Scenery.Names.back(), PathToUtf8(image->filename()));
}

}  // namespace
}  // namespace terramold::test
