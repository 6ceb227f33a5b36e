// SPDX-License-Identifier: GPL-3.0-or-later
// The Problems window on the real editor: every check lists in it what validate finds in the
// same file; it lists a broken waypoint link of the open map, a click on it selects that
// waypoint on its tab, and its fix removes the link until Undo.
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "document/ansitext.h"
#include "document/gamefolders.h"
#include "document/mapfile.h"
#include "document/polymapfile.h"
#include "document/validation.h"
#include "editing/documentchange.h"
#include "editing/input/dispatch.h"
#include "editing/tabs/map/compilecommand.h"
#include "mousefixture.h"
#include "shell/pagecontrol.h"
#include "shell/problemswindow.h"
#include "shell/widgets.h"
#include "support/documentaccess.h"
#include "support/problemfixtures.h"

namespace terramold::test {

namespace {

class ProblemsWindowTest : public MouseFixture {
  protected:
    // The demo jungle with waypoint `from` also leading to a waypoint that does not exist.
    std::string BrokenJungle(int& from, int& gone) {
        auto d = std::make_unique<Document>();
        EXPECT_TRUE(ReadMapFile(*d, FormFixture::DemoMap("jungle.pmk")).Ok);
        auto& wp = d->Map.Waypoints;
        from = 0;
        for (int s = 1; s <= MaxWaypoints && !from; ++s)
            if (wp[s].Active && wp[s].ConnectionsNum < MaxConnections) from = s;
        gone = MaxWaypoints;
        EXPECT_FALSE(wp[gone].Active);
        wp[from].Connections[wp[from].ConnectionsNum++] = gone;
        const std::string path = PathToUtf8(F.Dir / "broken.pmk");
        EXPECT_TRUE(WriteMapFile(*d, path, nullptr, {1}).Ok);
        return path;
    }
    // The list once the check of the map as it is now has been shown.
    int RowWith(const QString& words) {
        Form->Problems->Settle();
        QListWidget* list = Form->Problems->ProblemList;
        for (int r = 0; r < list->count(); ++r)
            if (list->item(r)->text().contains(words)) return r;
        return -1;
    }
    void ClickRow(int row) {
        QListWidget* list = Form->Problems->ProblemList;
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        Frame();
    }
};

// Scenery images as validate reads them: from the game's folder, by their headers.
class FolderImages final : public NullDocumentHost {
  public:
    explicit FolderImages(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool LoadSceneryImage(int, const std::string& name, int32_t& w, int32_t& h) override {
        const std::optional<ImageSize> size = folder_.Size(Cp1252ToUtf8(name));
        if (!size) return false;
        w = size->Width;
        h = size->Height;
        return true;
    }

  private:
    SceneryFolder folder_;
};

}  // namespace

// Each check on a map with exactly its problem, saved and opened through the window: the list
// shows what validate prints for the same file, line for line.
TEST_F(ProblemsWindowTest, EveryCheckListsWhatValidateFindsInTheSameFile) {
    const std::filesystem::path scenery = FormFixture::GameDir() / "Scenery-gfx";
    int checked = 0;
    for (const ProblemCase& c : ProblemCases()) {
        // The window reads the demo game's images: a case whose missing images are there is
        // one it cannot show.
        const bool missingThere =
            std::any_of(c.Missing.begin(), c.Missing.end(),
                        [&](const auto& n) { return FindFileNoCase(scenery, n).has_value(); });
        if (!c.FileKeepsIt || missingThere) continue;
        SCOPED_TRACE(c.Name);
        auto d = SoundMap(c.Legacy);
        c.Spoil(*d);
        const std::string path = PathToUtf8(F.Dir / (c.Legacy ? "case.pmp" : "case.pmk"));
        const FileReport w =
            c.Legacy ? WritePolymapFile(*d, path, {1}) : WriteMapFile(*d, path, nullptr, {1});
        ASSERT_TRUE(w.Ok) << w.Error;
        FolderImages images(scenery);
        const MapValidation v = ValidateMapFile(path, scenery, images);
        ASSERT_TRUE(v.Read.Ok) << v.Read.Error;
        std::vector<std::string> validated;
        for (const MapProblem& p : v.Problems)
            validated.push_back(Cp1252ToUtf8(DescribeProblem(p)));

        Dialogs.Files = {path};
        Form->ToolButton1Click();
        Form->Problems->Settle();
        std::vector<std::string> listed;
        QListWidget* list = Form->Problems->ProblemList;
        for (int r = 0; r < list->count(); ++r)
            listed.push_back(list->item(r)->text().toStdString());
        EXPECT_EQ(listed, validated);
        ++checked;
    }
    EXPECT_GE(checked, 50);
}

TEST_F(ProblemsWindowTest, ABrokenLinkIsListedSelectedAndRemovedUntilUndo) {
    int from = 0, gone = 0;
    Dialogs.Files = {BrokenJungle(from, gone)};
    Form->ToolButton1Click();
    ASSERT_EQ(Ed().Controls.MapNameText.Caption, "Name: broken");
    Form->Problems->Settle();
    EXPECT_EQ(Form->ProblemsButton->text().toStdString(), "Problems: 1 error");
    EXPECT_EQ(Form->ProblemsButton->toolTip().toStdString(), "1 error, 5 notes (F8)");

    QTest::mouseClick(Form->ProblemsButton, Qt::LeftButton);
    ProblemsWindow* w = Form->Problems;
    ASSERT_TRUE(F.WaitFor([&] { return w->isVisible(); }));
    EXPECT_TRUE(Form->ProblemsButton->isChecked());
    const QString words = QStringLiteral("leads to waypoint %1, which does not exist").arg(gone);
    const int row = RowWith(words);
    ASSERT_GE(row, 0);
    EXPECT_FALSE(w->FixButton->isEnabled());

    ClickRow(row);
    EXPECT_EQ(Ed().Edit.SelectedWaypoint, from);
    EXPECT_EQ(Form->PageControl->currentIndex(), WaypointsTabIndex);
    EXPECT_TRUE(Ed().Edit.WaypointMode);
    const TMapWaypoint& wp = Ed().Doc().Map.Waypoints[from];
    const ScreenPoint at =
        MapToScreen(Ed().Camera(), static_cast<float>(wp.X), static_cast<float>(wp.Y));
    EXPECT_NEAR(at.X, Form->Panel1->width() / 2, 1);
    EXPECT_NEAR(at.Y, Form->Panel1->height() / 2, 1);
    ASSERT_TRUE(w->FixButton->isEnabled());
    EXPECT_EQ(w->FixButton->text().toStdString(), "Remove the broken link");

    const int links = wp.ConnectionsNum;
    QTest::mouseClick(w->FixButton, Qt::LeftButton);
    EXPECT_EQ(wp.ConnectionsNum, links - 1);
    for (int c = 0; c < wp.ConnectionsNum; ++c) EXPECT_NE(wp.Connections[c], gone);
    EXPECT_EQ(RowWith(words), -1);
    EXPECT_EQ(Form->ProblemsButton->text().toStdString(), "Problems: 5 notes");
    EXPECT_FALSE(Ed().Doc().Saved);

    QTest::mouseClick(Form->ToolButton6, Qt::LeftButton);
    EXPECT_EQ(Ed().Doc().Map.Waypoints[from].ConnectionsNum, links);
    EXPECT_GE(RowWith(words), 0);

    // Closed with its own button, the window leaves the button up.
    w->close();
    EXPECT_FALSE(Form->ProblemsButton->isChecked());
}

// The Problems window opens beside the editor where there is room, hiding nothing of the map;
// moved by the user, it opens where it was put, this time and the next run too.
TEST_F(ProblemsWindowTest, TheWindowOpensWhereItCoversLeastAndWhereTheUserPutIt) {
    ProblemsWindow* w = Form->Problems;
    QTest::mouseClick(Form->ProblemsButton, Qt::LeftButton);
    ASSERT_TRUE(F.WaitFor([&] { return w->isVisible(); }));
    const QRect view(Form->Panel1->mapToGlobal(QPoint(0, 0)), Form->Panel1->size());
    EXPECT_FALSE(w->frameGeometry().intersects(view));
    w->move(20, 30);
    ASSERT_TRUE(F.WaitFor([&] { return w->pos() == QPoint(20, 30); }));
    const QRect put = w->frameGeometry();
    QTest::mouseClick(Form->ProblemsButton, Qt::LeftButton);
    ASSERT_FALSE(w->isVisible());
    QTest::mouseClick(Form->ProblemsButton, Qt::LeftButton);
    ASSERT_TRUE(F.WaitFor([&] { return w->isVisible(); }));
    EXPECT_EQ(w->frameGeometry(), put);
    EXPECT_EQ(Ed().Config.ProblemsWindow,
              (WindowRect{put.x(), put.y(), put.width(), put.height()}));
}

TEST_F(ProblemsWindowTest, AnEditShowsAtOnceAndCompileMapFixesIt) {
    Dialogs.Files = {FormFixture::DemoMap("caves.pmk")};
    Form->ToolButton1Click();
    QTest::keyClick(Form, Qt::Key_F8);
    ProblemsWindow* w = Form->Problems;
    ASSERT_TRUE(F.WaitFor([&] { return w->isVisible(); }));
    const QString stale = QStringLiteral("the sector table is older than the polygon");
    EXPECT_EQ(RowWith(stale), -1);
    // A new polygon drawn with the mouse: Ctrl on the first click.
    const int x = Ed().Camera().CameraX, y = Ed().Camera().CameraY;
    LeftClick(x, y, Qt::ControlModifier);
    LeftClick(x + 60, y);
    LeftClick(x + 20, y + 50);
    const int row = RowWith(stale);
    ASSERT_GE(row, 0);
    ClickRow(row);
    ASSERT_EQ(w->FixButton->text().toStdString(), "Compile Map");
    QTest::mouseClick(w->FixButton, Qt::LeftButton);
    EXPECT_TRUE(Ed().Doc().MapCompiled);
    EXPECT_EQ(RowWith(stale), -1);
    QTest::mouseClick(Form->ToolButton6, Qt::LeftButton);
    EXPECT_GE(RowWith(stale), 0);
}

// The button beside "Map Info:" shows its count whole at every scale the window is tested at
// (the run under ctest repeats this at QT_SCALE_FACTOR 1.5 and 2): "Problems: 12 warnings" where
// it fits, the count alone where not, never a caption cut short.
TEST(ProblemsButton, ShowsItsCountWholeAtEveryScale) {
    FormFixture f;
    TForm1& w = *f.Form;
    Document& d = Writable(w.Ed());
    TPolyMap& m = d.Map;
    m.PolyCount = 1;
    m.Vertices[1] = {FillVertex(0xFFFFFFFF, 0, 0, 1, 1, 0, 0),
                     FillVertex(0xFFFFFFFF, 100, 0, 1, 1, 0, 0),
                     FillVertex(0xFFFFFFFF, 0, 100, 1, 1, 0, 0)};
    ASSERT_TRUE(RunCompileMap(w.Ed(), {}).Compiled);  // no error to come first
    QToolButton* button = w.ProblemsButton;
    int slot = 0;
    for (const int warnings : {1, 12, 100}) {
        // Spawn points far outside the map, one warning each.
        while (slot < warnings) {
            TMapSpawnPoint& p = d.Spawns[++slot];
            p.Active = 1;
            p.X = 900000 + slot;
            p.Y = 900000;
        }
        // The spawn points are set straight into the map: a change of its own tells the checks.
        { DocumentChange change(w.Ed(), "Place spawn points", Unsave); }
        w.ShowControls();
        w.Problems->Settle();
        // Enough spawn points bring a warning of their own.
        const auto listed = std::count_if(
            w.Problems->Problems().begin(), w.Problems->Problems().end(),
            [](const MapProblem& p) { return p.Severity == ProblemSeverity::Warning; });
        ASSERT_GE(listed, warnings);
        const std::string count = std::to_string(listed) + (listed == 1 ? " warning" : " warnings");
        const std::string text = button->text().toStdString();
        // The caption keeps its word whatever the room: the count, with its kind where it fits
        // (the warning sign and the tooltip say it always).
        EXPECT_TRUE(text == "Problems: " + count || text == "Problems: " + std::to_string(listed))
            << text;
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()),
                  ToolButtonTextRoom(button))
            << text;
        EXPECT_NE(button->toolTip().toStdString().find(count), std::string::npos);
    }
}

}  // namespace terramold::test
