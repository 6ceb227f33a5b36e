// SPDX-License-Identifier: GPL-3.0-or-later
// Undo, Redo, the Undo button's menu of steps and the History window, on the real window.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

#include "document/mapfile.h"
#include "editing/settings/windowlayout.h"
#include "mousefixture.h"
#include "shell/historywindow.h"
#include "shell/maptab.h"
#include "shell/pagecontrol.h"

namespace terramold::test {
namespace {

class UndoWindow : public MouseFixture {
  protected:
    QAction* MenuAction(const char* name) {
        emit Form->UndoMenu->aboutToShow();
        return Form->UndoMenu->findChild<QAction*>(QString::fromLatin1(name));
    }
    std::vector<std::string> MenuTexts() {
        emit Form->UndoMenu->aboutToShow();
        std::vector<std::string> texts;
        for (QAction* a : Form->UndoMenu->actions())
            if (!a->isSeparator()) texts.push_back(a->text().toStdString());
        return texts;
    }
};

TEST_F(UndoWindow, TwoPolygonsTwoUndosOneRedoSaveOne) {
    const TPolyMap& m = Ed().Doc().Map;
    Draw(0, 0, 100, 10, 10, 100);
    Draw(150, 0, 250, 10, 160, 100);
    ASSERT_EQ(m.PolyCount, 2);

    QTest::keyClick(Form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m.PolyCount, 1);
    QTest::keyClick(Form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m.PolyCount, 0);
    EXPECT_EQ(Text(Form->Label26), "Polygons: 0/10000");
    QTest::keyClick(Form, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(m.PolyCount, 1);
    EXPECT_EQ(Text(Form->Label26), "Polygons: 1/10000");

    const std::filesystem::path out = F.Dir / "one.pmk";
    Dialogs.Answers = {true};  // save although not compiled
    Dialogs.Files = {PathToUtf8(out)};
    QTest::keyClick(Form, Qt::Key_S, Qt::ControlModifier);
    Document back;
    ASSERT_TRUE(ReadMapFile(back, PathToUtf8(out)).Ok);
    ASSERT_EQ(back.Map.PolyCount, 1);
    EXPECT_EQ(back.Map.Vertices[1][0].X, m.Vertices[1][0].X);

    // Ctrl+Shift+Z redoes too.
    QTest::keyClick(Form, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m.PolyCount, 1);
}

// The keys act on the map wherever the keyboard is: a click in the view takes it from the box
// typed into, and in the box the keys take back the map's steps, not the box's own typing.
TEST_F(UndoWindow, CtrlZActsOnTheMapAfterTypingInABox) {
    const TPolyMap& m = Ed().Doc().Map;
    Form->PageControl->setCurrentIndex(3);
    QLineEdit* name = Form->TabSheet4->MapName;
    ASSERT_TRUE(F.WaitFor([&] { return name->isVisible(); }));
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, " II");
    ASSERT_EQ(Ed().Doc().Settings.MapName, "New Korvan Map II");
    Draw(0, 0, 100, 10, 10, 100);
    ASSERT_EQ(m.PolyCount, 1);
    EXPECT_TRUE(View()->hasFocus());

    QTest::keyClick(Form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m.PolyCount, 0);
    EXPECT_EQ(name->text().toStdString(), "New Korvan Map II");

    // Back in the box, Ctrl+Z takes back the renaming as the map's step, and Redo brings both
    // back: no step was taken on the way.
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Ed().Doc().Settings.MapName, "New Korvan Map");
    EXPECT_EQ(name->text().toStdString(), "New Korvan Map");
    EXPECT_EQ(Ed().History().RedoNames(), (std::vector<std::string>{"Rename map", "Draw polygon"}));
    QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m.PolyCount, 1);
    EXPECT_EQ(name->text().toStdString(), "New Korvan Map II");
}

TEST_F(UndoWindow, TheUndoButtonsMenuListsTheStepsAndGoesBackToOne) {
    const TPolyMap& m = Ed().Doc().Map;
    // The steps, then the History window, which lists them all.
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"Nothing to undo", "History..."}));
    Draw(0, 0, 100, 10, 10, 100);
    Draw(150, 0, 250, 10, 160, 100);
    Draw(0, 150, 100, 160, 10, 230);
    std::vector<std::string> texts = MenuTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts.back(), "History...");
    texts.pop_back();
    for (const auto& t : texts) EXPECT_EQ(t.rfind("Undo ", 0), 0u) << t;

    // The second step back: two polygons go at once.
    QAction* second = MenuAction("Undo2");
    ASSERT_TRUE(second);
    second->trigger();
    EXPECT_EQ(m.PolyCount, 1);
    EXPECT_EQ(Text(Form->Label26), "Polygons: 1/10000");
    // Both are offered again, nearest first, above the step that is left.
    const std::vector<std::string> after = MenuTexts();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0].rfind("Redo ", 0), 0u);
    EXPECT_EQ(after[2].rfind("Undo ", 0), 0u);
    QAction* redoBoth = MenuAction("Redo2");
    ASSERT_TRUE(redoBoth);
    redoBoth->trigger();
    EXPECT_EQ(m.PolyCount, 3);
    EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(UndoWindow, ABackupOfTheMapOpensFromTheRecentFilesMenu) {
    const std::filesystem::path map = F.Dir / "mine.pmk";
    Draw(0, 0, 100, 10, 10, 100);
    Dialogs.Answers = {true};  // save although not compiled
    Dialogs.Files = {PathToUtf8(map)};
    QTest::keyClick(Form, Qt::Key_S, Qt::ControlModifier);
    Draw(150, 0, 250, 10, 160, 100);
    Dialogs.Answers = {true};
    Dialogs.Files = {PathToUtf8(map)};
    QTest::keyClick(Form, Qt::Key_S, Qt::ControlModifier);  // over the file: the old one is kept
    ASSERT_EQ(Ed().Doc().Map.PolyCount, 2);

    emit Form->RecentFile->aboutToShow();
    EXPECT_EQ(Form->BackupsMenu->title().toStdString(), "Backups of this map");
    QAction* newest = Form->BackupsMenu->findChild<QAction*>(QStringLiteral("Backup1"));
    ASSERT_TRUE(newest);
    newest->trigger();
    EXPECT_EQ(Ed().Doc().Map.PolyCount, 1);
    EXPECT_FALSE(Ed().Doc().Saved);
    EXPECT_EQ(Ed().MapFile, PathToUtf8(map));
    // Not beside the map, where the game would read it.
    for (const auto& entry : std::filesystem::directory_iterator(F.Dir))
        if (entry.path().extension() == ".pmk") {
            EXPECT_EQ(entry.path(), map);
        }
}

// The History window lists every step by name, oldest first after the start, the map's state
// marked; a click on a row takes the map back or forward to just after that step.
TEST_F(UndoWindow, TheHistoryWindowGoesToTheStepClicked) {
    const TPolyMap& m = Ed().Doc().Map;
    Draw(0, 0, 100, 10, 10, 100);
    Draw(150, 0, 250, 10, 160, 100);
    Draw(0, 150, 100, 160, 10, 230);
    ASSERT_EQ(m.PolyCount, 3);
    QTest::keyClick(Form, Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(Form->History->isVisible());
    EXPECT_TRUE(Form->HistoryAction->isChecked());
    QListWidget* list = Form->History->HistoryList;
    auto rows = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->item(i)->text().toStdString());
        return texts;
    };
    ASSERT_EQ(rows().size(), 4u);
    EXPECT_EQ(rows()[0], HistoryStartText);
    EXPECT_EQ(Form->History->CurrentRow(), 3);
    EXPECT_TRUE(list->item(3)->font().bold());

    // Back to just after the first polygon, then forward to the last, then to the start.
    const auto click = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        Frame();
    };
    click(1);
    EXPECT_EQ(m.PolyCount, 1);
    EXPECT_EQ(Form->History->CurrentRow(), 1);
    EXPECT_EQ(rows().size(), 4u);  // the steps ahead stay, to go forward to
    click(3);
    EXPECT_EQ(m.PolyCount, 3);
    click(0);
    EXPECT_EQ(m.PolyCount, 0);
    // A new change drops the steps ahead of it.
    Draw(160, 150, 250, 160, 170, 230);
    EXPECT_EQ(rows().size(), 2u);
    QTest::keyClick(Form, Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(Form->History->isVisible());
    EXPECT_FALSE(Form->HistoryAction->isChecked());
}

// Docked, the History is a column of the editor's window beyond the side panel: the window grows
// by it and the view keeps its size; undocked, it floats again and the window is as it was.
TEST_F(UndoWindow, TheHistoryDocksInTheWindowAndFloatsAgain) {
    QTest::keyClick(Form, Qt::Key_H, Qt::ControlModifier);
    HistoryWindow* h = Form->History;
    ASSERT_TRUE(h->isVisible());
    const QSize window = Form->size(), view = Form->Panel1->size();
    h->DockBox->click();
    ASSERT_TRUE(F.WaitFor([&] { return !h->isWindow() && h->isVisible(); }));
    EXPECT_TRUE(F.WaitFor([&] { return Form->width() == window.width() + DockWidth; }));
    EXPECT_EQ(Form->Panel1->size(), view);
    EXPECT_EQ(h->geometry(), QRect(Form->width() - DockWidth, 0, DockWidth, Form->height()));
    EXPECT_EQ(Form->Panel2->geometry().right() + 1, h->x());
    EXPECT_TRUE(Ed().Config.HistoryDocked);
    // Hidden and shown from the keys, it stays in its column.
    QTest::keyClick(Form, Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(h->isVisible());
    QTest::keyClick(Form, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(h->isVisible() && !h->isWindow());
    h->DockBox->click();
    ASSERT_TRUE(F.WaitFor([&] { return h->isWindow() && h->isVisible(); }));
    EXPECT_TRUE(F.WaitFor([&] { return Form->size() == window; }));
    EXPECT_EQ(Form->Panel1->size(), view);
    EXPECT_FALSE(Ed().Config.HistoryDocked);
}

}  // namespace
}  // namespace terramold::test
