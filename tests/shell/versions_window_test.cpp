// SPDX-License-Identifier: GPL-3.0-or-later
// No version lost, on the real window: a backup opened from the recent files or dropped on the
// window is its map, a recovery copy keeps up with changes that never pause, a stale copy says
// so, a second editor's save asks before it writes over the first's, Undo while placing a
// scenery ends the placing, and a clean close leaves no copy behind.
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <thread>

#include "document/mapfile.h"
#include "editing/documentchange.h"
#include "editing/history/backups.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/lifecycle/recovery.h"
#include "editing/lifecycle/startup.h"
#include "mousefixture.h"
#include "shell/noticebar.h"
#include "shell/pagecontrol.h"
#include "shell/polygonstab.h"
#include "shell/scenerytab.h"
#include "support/documentaccess.h"
#include "support/systemfixtures.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

int PolygonsIn(const fs::path& file) {
    Document d;
    const FileReport r = ReadMapFile(d, PathToUtf8(file));
    EXPECT_TRUE(r.Ok) << r.Error;
    return r.Ok ? d.Map.PolyCount : -1;
}

// The caption as the idle loop leaves it once a frame rate is measured (a map opened shows
// "Now Opening" until then).
QString Title(TForm1* form) {
    form->Ed().Controls.Caption = std::string(ApplicationTitle) + " " + VersionText;
    form->ShowControls();
    return form->windowTitle();
}

bool HasStar(TForm1* form) {
    return Title(form).endsWith(QLatin1Char('*'));
}

// Runs the events until `done` holds or `ms` milliseconds of the clock have passed.
template <class F>
bool WaitOnTheClock(F done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end) QTest::qWait(20);
    return done();
}

class Versions : public MouseFixture {
  protected:
    // A map with one polygon saved, then saved again with two: one backup, of the first.
    std::string SavedTwice() {
        const std::string map = PathToUtf8(F.Dir / "mine.pmk");
        Draw(0, 0, 100, 10, 10, 100);
        Dialogs.Answers = {true, true};
        Dialogs.Files = {map};
        QTest::keyClick(Form, Qt::Key_S, Qt::ControlModifier);
        Draw(150, 0, 250, 10, 160, 100);
        Dialogs.Answers = {true, true};
        QTest::keyClick(Form, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(PolygonsIn(map), 2);
        EXPECT_EQ(ListBackups(Ed().Paths().BackupsDir, map).size(), 1u);
        return map;
    }
    // Every file in the backups folder is a backup, a note of its map, or its folder.
    void ExpectOnlyBackupsIn(const fs::path& dir) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_directory()) continue;
            const std::string name = PathToUtf8(it->path().filename());
            EXPECT_TRUE(IsBackupName(name) || name == BackupNoteName) << it->path();
        }
    }
};

// A backup's own path in the recent files (as an older editor left it) or dropped on the window
// opens the map it is a backup of: Ctrl+S saves the map's file, and nothing goes into backups/
// but backups. The save dialog pointed there says why it is refused.
TEST_F(Versions, ABackupOpensAsItsMapFromTheRecentFilesAndADrop) {
    const std::string map = SavedTwice();
    const std::string backup = PathToUtf8(ListBackups(Ed().Paths().BackupsDir, map)[0]);
    Ed().Recent.PutOnTop(backup);
    Form->ShowControls();
    emit Form->RecentFile->aboutToShow();
    QAction* entry = Form->RecentFile->findChild<QAction*>(QStringLiteral("RecentFile1Menu"));
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->text().toStdString(), "&1 " + backup);
    entry->trigger();
    Frame();
    EXPECT_EQ(Ed().Doc().Map.PolyCount, 1);
    EXPECT_EQ(Ed().MapFile, map);
    EXPECT_TRUE(HasStar(Form));
    EXPECT_TRUE(Title(Form).contains(QStringLiteral("mine.pmk")));
    for (const std::string& p : Ed().Recent.Paths)
        EXPECT_EQ(p.find(PathToUtf8(Ed().Paths().BackupsDir)), std::string::npos) << p;

    Dialogs.Answers = {true, true};
    QTest::keyClick(Form, Qt::Key_S, Qt::ControlModifier);
    Frame();
    EXPECT_EQ(PolygonsIn(map), 1);
    EXPECT_FALSE(HasStar(Form));
    EXPECT_TRUE(fs::exists(PathFromUtf8(backup)));
    ExpectOnlyBackupsIn(Ed().Paths().BackupsDir);

    // Dropped on the window: the same.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(backup))});
    QDropEvent drop(QPointF(Form->Panel1->geometry().center()), Qt::CopyAction, &data,
                    Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent enter(Form->Panel1->geometry().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(Form, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QApplication::sendEvent(Form, &drop);
    ASSERT_TRUE(WaitOnTheClock(
        [&] {
            Frame();
            return HasStar(Form);
        },
        5000));
    EXPECT_EQ(Ed().MapFile, map);

    // Ctrl+Shift+S into the backups folder: refused with the reason, and asked again.
    Dialogs.Shown.clear();
    Dialogs.Answers = {true, true};
    Dialogs.Files = {PathToUtf8(PathFromUtf8(backup).parent_path() / "mine.pmk")};
    QTest::keyClick(Form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    bool said = false;
    for (const std::string& t : Dialogs.Texts())
        said = said || t.find("where the editor keeps its backups") != std::string::npos;
    EXPECT_TRUE(said);
    ExpectOnlyBackupsIn(Ed().Paths().BackupsDir);
}

// A polygon drawn click after click, the pointer never at rest: a copy is kept all the same,
// within a few seconds.
TEST_F(Versions, ARecoveryCopyKeepsUpWithChangesThatNeverPause) {
    RecoveryKeeper& k = Ed().Recovery();
    int drawn = 0;
    const auto start = std::chrono::steady_clock::now();
    bool copied = false;
    while (!copied && std::chrono::steady_clock::now() - start < std::chrono::seconds(15)) {
        const int x = 30 * (drawn % 10), y = 40 * (drawn / 10 % 8);
        LeftClick(x, y, Qt::ControlModifier);
        for (int i = 0; i < 4; ++i) {
            MoveTo(x + 5 + i, y + 3);  // the preview follows: a change at every move
            QCoreApplication::processEvents(QEventLoop::AllEvents, 40);
        }
        LeftClick(x + 20, y);
        LeftClick(x, y + 20);
        ++drawn;
        k.Flush();
        copied = fs::exists(k.MapPath()) && fs::exists(k.SidecarPath());
    }
    ASSERT_TRUE(copied) << drawn << " polygons in 15 s and no copy";
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(RecoveryMaxWaitMs + 3 * RecoveryPollMs));
    EXPECT_GT(PolygonsIn(k.MapPath()), 0);

    // Closed cleanly: the copy goes with the window.
    Ed().Config.ConfirmationOfFile = false;
    Form->close();
    EXPECT_FALSE(fs::exists(k.MapPath()) || fs::exists(k.SidecarPath()));
}

// Undo while a placed scenery still turns with the pointer takes it back and ends the placing.
TEST_F(Versions, UndoWhilePlacingASceneryEndsThePlacing) {
    QTest::mouseClick(Form->PageControl->tabButton(1), Qt::LeftButton);
    SceneryTab& s = *Form->TabSheet2;
    const auto found = s.SceneryFiles->findItems(QStringLiteral("BUSH.BMP"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    s.SceneryFiles->scrollToItem(found[0]);
    QTest::mouseClick(s.SceneryFiles->viewport(), Qt::LeftButton, {},
                      s.SceneryFiles->visualItemRect(found[0]).center());
    QTest::mouseClick(s.Button1, Qt::LeftButton);  // Create
    ASSERT_TRUE(Ed().Edit.Armed(OneShot::PlacingScenery));
    const std::vector<std::string> steps = Ed().History().UndoNames();
    LeftClick(100, 100);
    const TMapProp& prop = Ed().Doc().Props[1];
    ASSERT_TRUE(prop.Active);
    MoveTo(160, 40);
    ASSERT_NE(prop.Rotation, 0.0f);
    QTest::keyClick(Form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Ed().Edit.Armed(OneShot::PlacingScenery));
    EXPECT_FALSE(prop.Active);
    EXPECT_EQ(Ed().History().UndoNames(), steps);  // the placing's step went with it
    const float turned = prop.Rotation;
    MoveTo(40, 160);
    EXPECT_EQ(prop.Rotation, turned);
    LeftClick(40, 160);  // places nothing: the placing ended
    EXPECT_FALSE(prop.Active);
}

// A copy left by a crash whose map was saved later: the question says so and keeping the file
// is the default; a copy that holds what the file holds is not offered at all; the copy opened
// shows its map's name in the caption.
TEST(VersionsAtStart, AStaleCopyIsSaidAndOneTheFileHoldsIsNotOffered) {
    const fs::path dir = fs::temp_directory_path() / "terramold-shell-tests" /
                         ("VersionsAtStart." + std::to_string(QCoreApplication::applicationPid()));
    RemoveAllOf(dir);
    fs::create_directories(dir / "data" / "recovery");
    const std::string map = PathToUtf8(dir / "dune.pmk");
    auto leave = [&](int64_t changedAt, const Document& d) {
        RecoveryCopy c;
        c.OwnerPid = EndedProcessId();
        c.Map = dir / "data" / "recovery" / (std::to_string(c.OwnerPid) + ".pmk");
        c.Sidecar = fs::path(c.Map).replace_extension(".recovery");
        c.MapFile = map;
        c.ChangedAt = changedAt;
        EXPECT_TRUE(WriteMapFile(const_cast<Document&>(d), PathToUtf8(c.Map), nullptr, {3}).Ok);
        const std::string text = FormatRecoverySidecar(c);
        std::string error;
        EXPECT_TRUE(WriteFileAtomically(PathToUtf8(c.Sidecar),
                                        std::vector<uint8_t>(text.begin(), text.end()), error));
        return c;
    };
    auto open = [&](ScriptedDialogs& dialogs) {
        FormOptions o;
        o.Paths.Folders.ProgramDir = FormFixture::GameDir() / "Terramold";
        o.Paths.TempDir = dir / "Temp";
        o.Paths.ScreensDir = dir / "Screens";
        o.Paths.BackupsDir = dir / "data" / "backups";
        o.Paths.RecoveryDir = dir / "data" / "recovery";
        o.Dialogs = &dialogs;
        o.SoftwareOnly = true;
        auto form = std::make_unique<TForm1>(std::move(o));
        form->show();
        for (int i = 0; i < 2000 && !form->Started(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return form;
    };
    Document saved;
    ASSERT_TRUE(ReadMapFile(saved, FormFixture::DemoMap("caves.pmk")).Ok);
    ASSERT_TRUE(WriteMapFile(saved, map, nullptr, {9}).Ok);

    // The save wrote what the copy holds, and the copy could not be removed then.
    const RecoveryCopy same = leave(WallSeconds() - 60, saved);
    {
        ScriptedDialogs dialogs;
        auto form = open(dialogs);
        ASSERT_TRUE(form->Started());
        EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts().front();
        EXPECT_FALSE(fs::exists(same.Map));
        form->Ed().Config.ConfirmationOfFile = false;
    }

    // Older work than the file: said, No the default; then opened, named after the map.
    Document older = saved;
    older.Settings.MapName = "Older work";
    const RecoveryCopy stale = leave(WallSeconds() - 3600, older);
    {
        ScriptedDialogs dialogs;
        dialogs.ChoiceAnswers = {-1};
        auto form = open(dialogs);
        ASSERT_EQ(dialogs.Texts().size(), 1u);
        EXPECT_NE(dialogs.Texts()[0].find(map + " was saved after this copy was made"),
                  std::string::npos)
            << dialogs.Texts()[0];
        EXPECT_EQ(dialogs.ChoiceDefaults.back(), 1);
        EXPECT_TRUE(fs::exists(stale.Map));
        form->Ed().Config.ConfirmationOfFile = false;
    }
    {
        ScriptedDialogs dialogs;
        dialogs.ChoiceAnswers = {0};
        auto form = open(dialogs);
        EXPECT_EQ(form->Ed().Doc().Settings.MapName, "Older work");
        EXPECT_TRUE(Title(form.get()).endsWith(QStringLiteral("dune.pmk (recovered)*")))
            << form->windowTitle().toStdString();
        form->Ed().Config.ConfirmationOfFile = false;
    }
    RemoveAllOf(dir);
}

// Two editors on one file: B's save asks before it writes over what A saved, and Cancel leaves
// A's polygon in the file; B coming back to the front asks once whether to reload.
TEST_F(Versions, ASecondEditorsSaveAsksBeforeWritingOverTheFirsts) {
    const std::string map = PathToUtf8(F.Dir / "shared.pmk");
    Dialogs.Answers = {true, true};
    Dialogs.Files = {map};
    QTest::keyClick(Form, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(PolygonsIn(map), 0);

    // A: a second window on the same file, which draws a polygon and saves.
    ScriptedDialogs aDialogs;
    FormOptions o;
    o.Paths.Folders.ProgramDir = FormFixture::GameDir() / "Terramold";
    o.Paths.TempDir = F.Dir / "TempA";
    o.Paths.ScreensDir = F.Dir / "ScreensA";
    o.Paths.BackupsDir = F.Dir / "dataA" / "backups";
    o.Paths.RecoveryDir = F.Dir / "dataA" / "recovery";
    o.Dialogs = &aDialogs;
    o.SoftwareOnly = true;
    auto a = std::make_unique<TForm1>(std::move(o));
    a->show();
    ASSERT_TRUE(WaitOnTheClock([&] { return a->Started(); }, 10000));
    ASSERT_TRUE(LoadFile(a->Ed(), map));
    {
        DocumentChange change(a->Ed(), "Draw polygon", Snapshot | Info);
        TPolyMap& m = Writable(a->Ed()).Map;
        const int p = ++m.PolyCount;
        m.Vertices[size_t(p)] = {FillVertex(0xFF808080, 0, 0, 1, 1, 0, 0),
                                 FillVertex(0xFF808080, 50, 0, 1, 1, 0, 0),
                                 FillVertex(0xFF808080, 0, 50, 1, 1, 0, 0)};
    }
    aDialogs.Answers = {true, true};
    ASSERT_TRUE(QuickSave(a->Ed()));
    ASSERT_EQ(PolygonsIn(map), 1);
    Document aSaved;
    ASSERT_TRUE(ReadMapFile(aSaved, map).Ok);
    const float aX = aSaved.Map.Vertices[1][0].X;  // where A's compile put its polygon
    a->hide();

    // B, this window: a polygon of its own, then Ctrl+S. Cancel.
    auto activate = [&](QWidget* w) {
        QApplication::setActiveWindow(w);
        return WaitOnTheClock([&] { return QApplication::activeWindow() == w; }, 5000);
    };
    ASSERT_TRUE(activate(Form));
    Draw(200, 0, 300, 10, 210, 100);
    Dialogs.Shown.clear();
    Dialogs.Answers = {true, true};
    Dialogs.ChoiceAnswers = {2};
    QTest::keyClick(Form, Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(Dialogs.Choices.empty());
    EXPECT_EQ(Dialogs.Choices.back(),
              (std::vector<std::string>{SaveOverText, ReloadText, CancelText}));
    EXPECT_EQ(PolygonsIn(map), 1);
    EXPECT_TRUE(HasStar(Form));

    // Back at the front: asked once whether to reload; Keep This Map.
    Dialogs.Shown.clear();
    Dialogs.ChoiceAnswers = {1};
    a->show();
    ASSERT_TRUE(activate(a.get()));
    a->hide();
    ASSERT_TRUE(activate(Form));
    WaitOnTheClock([&] { return !Dialogs.Texts().empty(); }, 2000);
    ASSERT_EQ(Dialogs.Texts().size(), 1u);
    EXPECT_NE(Dialogs.Texts()[0].find(" was changed on disk"), std::string::npos);
    EXPECT_EQ(Ed().Doc().Map.PolyCount, 1);

    // Ctrl+S again, Save Over It: B's map is the file, A's is B's newest backup.
    Dialogs.Answers = {true, true};
    Dialogs.ChoiceAnswers = {0};
    ASSERT_TRUE(activate(Form));
    QTest::keyClick(Form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(PolygonsIn(map), 1);
    Document back;
    ASSERT_TRUE(ReadMapFile(back, map).Ok);
    EXPECT_EQ(back.Map.Vertices[1][0].X, Ed().Doc().Map.Vertices[1][0].X);
    const auto kept = ListBackups(Ed().Paths().BackupsDir, map);
    ASSERT_FALSE(kept.empty());
    Document aVersion;
    ASSERT_TRUE(ReadMapFile(aVersion, PathToUtf8(kept[0])).Ok);
    EXPECT_EQ(aVersion.Map.Vertices[1][0].X, aX);

    // A's next save asks in its turn, and Reload brings B's map.
    aDialogs.Answers = {true, true};
    aDialogs.ChoiceAnswers = {1};
    {
        DocumentChange change(a->Ed(), "Rename map", Snapshot | Unsave);
        Writable(a->Ed()).Settings.MapName = "A again";
    }
    EXPECT_FALSE(QuickSave(a->Ed()));
    EXPECT_EQ(a->Ed().Doc().Map.Vertices[1][0].X, Ed().Doc().Map.Vertices[1][0].X);
    a->Ed().Config.ConfirmationOfFile = false;
    a.reset();
}

// A recovery folder that is a link: nothing is written there, and the notice bar says so of
// itself, from the background poll, soon after the change.
TEST_F(Versions, ARecoveryCopyThatCannotBeKeptIsSaidInTheNoticeBar) {
    const fs::path dir = Ed().Paths().RecoveryDir, other = F.Dir / "elsewhere";
    fs::create_directories(other);
    RemoveAllOf(dir);
    fs::create_directories(dir.parent_path());
    fs::create_directory_symlink(other, dir);
    Draw(0, 0, 100, 10, 10, 100);
    ASSERT_TRUE(WaitOnTheClock([&] { return Form->Notices->isVisible(); },
                               static_cast<int>(RecoveryMaxWaitMs + 4 * RecoveryPollMs)));
    const std::string text = Form->Notices->Text()->text().toStdString();
    EXPECT_NE(text.find("Could not keep a recovery copy"), std::string::npos) << text;
    EXPECT_NE(text.find("symbolic link"), std::string::npos) << text;
    EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 0);
    fs::remove(dir);
}

// A link planted where the next screenshot goes (Screens/ may be in a game folder others can
// write) is not followed: the file it names stays as it was, and the refusal is said.
TEST_F(Versions, AScreenshotIsNeverWrittenThroughALink) {
    const fs::path screens = Ed().Paths().ScreensDir;
    fs::create_directories(screens);
    // A link to where a file would be made: the name looks free, and writing through it would
    // make a file of the planter's choosing.
    const fs::path victim = F.Dir / "made-elsewhere.bmp";
    fs::create_symlink(victim, NextScreenshotPath(screens));
    Frame();
    Dialogs.Shown.clear();
    QTest::mouseClick(Form->TabSheet1->Button14, Qt::LeftButton);
    EXPECT_FALSE(fs::exists(victim));
    ASSERT_FALSE(Dialogs.Texts().empty());
    EXPECT_NE(Dialogs.Texts().back().find("Could not write the screenshot"), std::string::npos);
}

// A backup that cannot be made says so in the notice bar, whole, until the user closes it.
TEST_F(Versions, ANoticeShowsTheWholeTextUntilClosed) {
    const std::string map = PathToUtf8(F.Dir / "notice.pmk");
    Dialogs.Answers = {true, true};
    Dialogs.Files = {map};
    QTest::keyClick(Form, Qt::Key_S, Qt::ControlModifier);
    // A file where the backups folder should be.
    RemoveAllOf(Ed().Paths().BackupsDir);
    fs::create_directories(Ed().Paths().BackupsDir.parent_path());
    {
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(PathToUtf8(Ed().Paths().BackupsDir), {1, 2, 3}, error));
    }
    Draw(0, 0, 100, 10, 10, 100);
    Dialogs.Answers = {true, true};
    QTest::keyClick(Form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(PolygonsIn(map), 1);  // the save went on
    NoticeBar* bar = Form->Notices;
    ASSERT_TRUE(WaitOnTheClock([&] { return bar->isVisible(); }, 5000));
    const std::string text = bar->Text()->text().toStdString();
    EXPECT_EQ(text, Ed().Controls.NoticeText(NoticeKind::Backup));
    EXPECT_EQ(text.rfind("No backup of the old notice.pmk was kept: ", 0), 0u) << text;
    EXPECT_LE(bar->Text()->sizeHint().width(), bar->width());
    EXPECT_GE(bar->height(), bar->Text()->heightForWidth(bar->Text()->width()));
    QTest::mouseClick(bar->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(Ed().Controls.Notices.empty());
    fs::remove(Ed().Paths().BackupsDir);
}

}  // namespace
}  // namespace terramold::test
