// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of docs/first-map.md on the real window, with real clicks: they lead from a new map to
// one the game can play, with nothing in the Problems window but notes. With
// TERRAMOLD_GUIDE_SHOTS=DIR set, the guide's pictures are written into DIR as the steps go
// (scripts/first-map-shots.sh makes them).
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "document/mapfile.h"
#include "document/problems.h"
#include "editing/problems/problemslist.h"
#include "mousefixture.h"
#include "shell/pagecontrol.h"
#include "shell/problemswindow.h"
#include "shell/scenerytab.h"
#include "shell/waypointstab.h"
#include "support/documentaccess.h"

namespace terramold::test {

namespace {

class FirstMapGuide : public MouseFixture {
  protected:
    void Press(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void Tab(int index) {
        QTest::mouseClick(Form->PageControl->tabButton(index), Qt::LeftButton);
        ASSERT_EQ(Form->PageControl->currentIndex(), index);
    }
    void FromMenu(QPushButton* button, int item) {
        Dialogs.MenuChoices = {item};
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
    }
    // The window as the guide shows it; with the Problems window open, that one beside it.
    void Shot(const char* name) {
        const char* dir = std::getenv("TERRAMOLD_GUIDE_SHOTS");
        if (!dir) return;
        Frame();
        QPixmap main = Form->grab();
        if (Form->Problems->isVisible()) {
            const QPixmap side = Form->Problems->grab();
            QPixmap both(main.width() + 8 + side.width(), std::max(main.height(), side.height()));
            both.fill(Form->palette().color(QPalette::Window).darker(130));
            QPainter p(&both);
            p.drawPixmap(0, 0, main);
            p.drawPixmap(main.width() + 8, 0, side);
            p.end();
            main = both;
        }
        ASSERT_TRUE(main.save(QString::fromLocal8Bit(dir) + "/" + name + ".png")) << name;
    }
    // A triangle drawn as the guide says: Ctrl on the first corner only.
    void Triangle(int x1, int y1, int x2, int y2, int x3, int y3) {
        LeftClick(x1, y1, Qt::ControlModifier);
        LeftClick(x2, y2);
        LeftClick(x3, y3);
    }
    Document& D() { return Writable(Ed()); }
};

}  // namespace

TEST_F(FirstMapGuide, FromANewMapToOneTheGameCanPlay) {
    Press(Form->ToolButton3);  // New Map
    ASSERT_EQ(D().Map.PolyCount, 0);
    Shot("01-new-map");

    // Ground: a floor of two triangles and a ramp whose corners snap onto the floor's.
    Triangle(-300, 120, 300, 120, -300, 200);
    Triangle(300, 120, 300, 200, -300, 200);
    Triangle(100, 122, 300, 40, 298, 118);  // two corners land on the floor's (snapping)
    ASSERT_EQ(D().Map.PolyCount, 3);
    const auto& v = D().Map.Vertices[3];
    EXPECT_TRUE((v[0].X == 300 && v[0].Y == 120) || (v[1].X == 300 && v[1].Y == 120) ||
                (v[2].X == 300 && v[2].Y == 120));
    // Three corners on one line enclose nothing: the editor says so and deletes it.
    Triangle(-200, 0, -100, 0, 0, 0);
    EXPECT_EQ(D().Map.PolyCount, 3);
    ASSERT_FALSE(Dialogs.Texts().empty());
    EXPECT_NE(Dialogs.Texts().back().find("too small"), std::string::npos);
    Shot("02-ground");

    // The texture, from the game's Textures folder.
    Dialogs.Files = {PathToUtf8(FormFixture::GameDir() / "Textures" / "grass.bmp")};
    Press(Form->ToolButton7);
    EXPECT_EQ(D().TextureName, "grass.bmp");
    Shot("03-texture");

    // A bush behind the ground, placed by its top-left corner: a click places it, a second one
    // fixes its turn.
    Tab(1);
    SceneryTab& s = *Form->TabSheet2;
    QListWidget* files = s.SceneryFiles;
    const auto bush = files->findItems(QStringLiteral("BUSH.BMP"), Qt::MatchExactly);
    ASSERT_EQ(bush.size(), 1);
    files->scrollToItem(bush[0]);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualItemRect(bush[0]).center());
    Press(s.Level2);   // "1 - Behind map"
    Press(s.Button1);  // Create
    LeftClick(-150, 95);
    MoveTo(-80, 95);
    LeftClick(-80, 95);
    ASSERT_TRUE(D().Props[1].Active);
    EXPECT_EQ(D().Props[1].X, -150.0f);
    EXPECT_EQ(D().Props[1].Level, 1);
    Shot("04-scenery");

    // Spawn points from the status bar's menu: a player's and a flag.
    FromMenu(Form->SpawnButton, 0);  // Player - Default
    LeftClick(-250, 90);
    FromMenu(Form->SpawnButton, 8);  // Yellow Flag
    LeftClick(250, 100);
    EXPECT_EQ(D().SpawnTotal, 2);
    // A collider, drawn behind the ground.
    FromMenu(Form->ColliderButton, 2);  // Medium
    LeftClick(0, 60);
    EXPECT_EQ(D().ColliderTotal, 1);
    Shot("05-spawns-colliders");

    // A waypoint path: Ctrl + click makes each, Shift + right click joins the selected one to
    // the one clicked, which is then selected, so the clicks chain; back again the other way.
    Tab(2);
    const int xs[] = {-250, -100, 50, 200};
    for (int x : xs) LeftClick(x, 100, Qt::ControlModifier);
    LeftClick(xs[0], 100);
    for (int i = 1; i < 4; ++i) RightClick(xs[i], 100, Qt::ShiftModifier);
    for (int i = 2; i >= 0; --i) RightClick(xs[i], 100, Qt::ShiftModifier);
    EXPECT_EQ(D().Map.Waypoints[1].ConnectionsNum, 1);
    EXPECT_EQ(D().Map.Waypoints[2].ConnectionsNum, 2);
    Shot("06-waypoints");

    // The Problems window: the map is not compiled yet.
    Press(Form->ProblemsButton);
    ASSERT_TRUE(F.WaitFor([&] { return Form->Problems->isVisible(); }));
    Form->Problems->Settle();
    std::vector<MapProblem> problems = EditorProblems(Ed());
    ASSERT_FALSE(problems.empty());
    EXPECT_TRUE(FixedByCompile(problems[0])) << ProblemLine(problems[0]);
    QListWidget* list = Form->Problems->ProblemList;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(Form->Problems->FixButton->text().toStdString(), "Compile Map");
    Shot("07-problems");

    // Compile Map, and nothing is left that the game would mind.
    Press(Form->Sectors);
    ASSERT_TRUE(F.WaitFor([&] { return !Ed().Compiling() && Ed().Doc().MapCompiled; }));
    Form->ShowControls();
    Form->Problems->Settle();
    EXPECT_FALSE(AnyErrorOrWarning(EditorProblems(Ed())))
        << Form->ProblemsButton->text().toStdString();
    Shot("08-compiled");

    // Save into the game's Maps folder.
    const std::filesystem::path out = F.Dir / "first.pmk";
    Dialogs.Files = {PathToUtf8(out)};
    Press(Form->ToolButton2);
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_TRUE(D().Saved);
    if (const char* dir = std::getenv("TERRAMOLD_GUIDE_SHOTS"))
        std::filesystem::copy_file(out, std::filesystem::path(dir) / "first.pmk",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace terramold::test
