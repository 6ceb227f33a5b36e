// SPDX-License-Identifier: GPL-3.0-or-later
// The window's part of the settings: loaded when it is made, applied to the side panel, the
// options dialog from "  Options...  ", the recent files under "  Load Map ", saved on close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/settings/inifile.h"
#include "shell/form1.h"
#include "shell/mapview.h"
#include "shell/pagecontrol.h"
#include "shell/wndoption.h"
#include "support/scripteddialogs.h"

using namespace terramold;
using namespace terramold::test;
namespace fs = std::filesystem;

namespace {

struct NoAssociation : FileAssociationService {
    std::string Relate() override { return "not here"; }
    std::string Release() override { return "not here"; }
};

// A game folder with the editor's icons, and a window over it with scripted dialogs.
class FormFixture {
  public:
    explicit FormFixture(const std::string& name) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Root = fs::temp_directory_path() / "terramold-tests" /
               (std::string(info->test_suite_name()) + "." + info->name()) / name;
        fs::remove_all(Root);
        for (const char* d : {"Terramold", "Maps", "Textures", "Scenery-gfx"})
            fs::create_directories(Root / d);
        fs::copy(fs::path(TERRAMOLD_GAME_DIR) / "Terramold" / "GFX", Root / "Terramold" / "GFX");
        Paths.Folders.ProgramDir = Root / "Terramold";
        Paths.TempDir = Root / "Terramold" / "Temp";
        Paths.ScreensDir = Root / "Terramold" / "Screens";
        Paths.SettingsFile = Root / "Terramold" / "terramold.ini";
        Paths.ColorFile = Root / "Terramold" / "terramold_color.dat";
    }
    TForm1& Open() {
        FormOptions o;
        o.Paths = Paths;
        o.Dialogs = &Dialogs;
        o.SoftwareOnly = true;
        o.Association = &Association;
        Form = std::make_unique<TForm1>(std::move(o));
        Form->show();
        for (int i = 0; i < 200 && !Form->Started(); ++i) QTest::qWait(5);
        return *Form;
    }
    void WriteSettings(const std::string& text) const {
        std::FILE* f = OpenFile(Paths.SettingsFile, "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::string Map(const char* name) const {
        const std::string path = PathToUtf8(Root / "Maps" / name);
        Document doc;
        EXPECT_TRUE(WriteMapFile(doc, path, nullptr).Ok);
        return path;
    }

    fs::path Root;
    EditorPaths Paths;
    ScriptedDialogs Dialogs;
    NoAssociation Association;
    std::unique_ptr<TForm1> Form;
};

// Runs `act` on the options dialog once it is open and modal.
void WhenOptionsOpen(std::function<void(TWndOption&)> act, bool* seen) {
    QTimer::singleShot(0, [act, seen] {
        auto* w = qobject_cast<TWndOption*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        *seen = true;
        act(*w);
    });
}

QAction* Item(TForm1& f, const char* name) {
    return f.RecentFile->findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace

TEST(FormSettings, TheSettingsFilePlacesTheSidePanelAndItsTabs) {
    FormFixture f("apply");
    f.WriteSettings("[Option]\nLeftSide=1\nTabStyle=2\nTabHeight=30\n");
    TForm1& form = f.Open();
    EXPECT_EQ(form.Panel2->x(), 0);
    EXPECT_EQ(form.Panel1->x(), form.Panel2->width());
    EXPECT_EQ(form.PageControl->tabStyle(), 2);
    EXPECT_EQ(form.PageControl->tabHeight(), 30);
}

TEST(FormSettings, OptionsOkMovesThePanelLeftAndCancelLeavesIt) {
    FormFixture f("options");
    TForm1& form = f.Open();
    const int right = form.Panel2->x();
    ASSERT_GT(right, 0);
    bool seen = false;
    WhenOptionsOpen(
        [&](TWndOption& w) {
            // The idle loop stands still while the dialog is open.
            const uint32_t frame = form.Loop().LastFrameTime();
            QTest::qWait(60);
            EXPECT_EQ(form.Loop().LastFrameTime(), frame);
            QTest::mouseClick(w.CheckBox6, Qt::LeftButton);
            QTest::mouseClick(w.Button2, Qt::LeftButton);
        },
        &seen);
    QTest::mouseClick(form.ToolButton9, Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(form.Panel2->x(), right);
    EXPECT_FALSE(fs::exists(f.Paths.SettingsFile));

    seen = false;
    WhenOptionsOpen(
        [&](TWndOption& w) {
            const QPoint viewTopRight = form.Panel1->mapToGlobal(QPoint(form.Panel1->width(), 0));
            EXPECT_EQ(w.frameGeometry().right() + 1, viewTopRight.x());
            QTest::mouseClick(w.CheckBox6, Qt::LeftButton);
            w.Edit2->setText("150");
            QTest::mouseClick(w.Button1, Qt::LeftButton);
        },
        &seen);
    QTest::mouseClick(form.ToolButton9, Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(form.Panel2->x(), 0);
    EXPECT_TRUE(form.Ed().Config.LeftSide);
    EXPECT_EQ(form.Ed().Config.FRAMEAT, 0);
    EXPECT_TRUE(IniFile::Load(f.Paths.SettingsFile).ReadBool("Option", "LeftSide", false));
}

TEST(FormSettings, TheRecentFilesMenu) {
    FormFixture f("recent");
    const std::string a = f.Map("a&b.pmk");
    f.WriteSettings("[RecentFile]\nFile3=" + a + "\nFile4=/gone/x.pmk\n");
    TForm1& form = f.Open();
    EXPECT_FALSE(Item(form, "RecentFile1Menu")->isVisible());
    EXPECT_FALSE(Item(form, "RecentFile2Menu")->isVisible());
    ASSERT_TRUE(Item(form, "RecentFile3Menu")->isVisible());
    // The slot's digit is the access key; the path's "&" is shown as it is.
    QString shown = QString::fromStdString(a);
    shown.replace("&", "&&");
    EXPECT_EQ(Item(form, "RecentFile3Menu")->text(), "&3 " + shown);
    EXPECT_TRUE(Item(form, "RecentFile4Menu")->isVisible());
    const QList<QAction*> items = form.RecentFile->actions();
    ASSERT_EQ(items.size(), 8);
    EXPECT_TRUE(items[5]->isSeparator());
    EXPECT_EQ(items[6]->text(), "Open");
    EXPECT_EQ(items[7]->text(), "Backups of this map");

    // A right-button release on "  Load Map " opens the menu.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(form.RecentFile->isVisible());
        form.RecentFile->close();
    });
    QTest::mouseClick(form.ToolButton1, Qt::RightButton);
    QTest::qWait(20);

    Item(form, "RecentFile4Menu")->trigger();  // the file has gone: nothing changes
    EXPECT_EQ(form.Ed().Recent.Path(1), "");
    Item(form, "RecentFile3Menu")->trigger();
    EXPECT_EQ(form.Ed().Recent.Path(1), a);
    EXPECT_EQ(form.Ed().Controls.MapNameText.Caption, "Name: a&b");
    EXPECT_EQ(Item(form, "RecentFile1Menu")->text(), "&1 " + shown);

    form.close();
    const IniFile ini = IniFile::Load(f.Paths.SettingsFile);
    EXPECT_EQ(ini.ReadString("RecentFile", "File1", ""), a);
    EXPECT_EQ(ini.ReadString("RecentFile", "File4", ""), "/gone/x.pmk");
    EXPECT_TRUE(ini.Value("Option", "UseGetColor").has_value());
}

// Whatever the style, every tab shows its whole caption in the panel's font.
TEST(FormSettings, EveryTabStyleShowsTheWholeCaptions) {
    FormFixture f("tabs");
    f.WriteSettings("[Option]\nTabStyle=1\nTabHeight=30\n");
    TForm1& form = f.Open();
    for (int style : {1, 2, 0, 1}) {
        SCOPED_TRACE(style);
        form.PageControl->setTabStyle(style);
        int right = 0;
        for (int t = 0; t < form.PageControl->count(); ++t) {
            QToolButton* tab = form.PageControl->tabButton(t);
            EXPECT_EQ(tab->font(), form.PageControl->font()) << t;
            EXPECT_GE(tab->width(), QFontMetrics(tab->font()).horizontalAdvance(tab->text())) << t;
            right = tab->geometry().right();
        }
        EXPECT_LT(right, form.PageControl->width());
    }
}

// Two editors started from one program folder: each undoes its own map.
TEST(FormSettings, TwoEditorsKeepTheirOwnUndoSnapshots) {
    FormFixture first("one");
    TForm1& a = first.Open();
    FormFixture second("two");
    second.Paths = first.Paths;  // the same program folder
    TForm1& b = second.Open();
    EXPECT_EQ(a.Ed().Paths().UndoFile().filename(), "_undo.pmk");
    EXPECT_NE(b.Ed().Paths().UndoFile(), a.Ed().Paths().UndoFile());

    first.Dialogs.Files = {first.Map("a.pmk")};
    a.ToolButton1Click();
    const std::string other = second.Map("b.pmk");
    {
        Document doc;
        doc.Map.PolyCount = 1;
        ASSERT_TRUE(WriteMapFile(doc, other, nullptr).Ok);
    }
    second.Dialogs.Files = {other};
    b.ToolButton1Click();
    ASSERT_EQ(b.Ed().Doc().Map.PolyCount, 1);
    a.ToolButton6Click();
    EXPECT_EQ(a.Ed().Doc().Map.PolyCount, 0);  // its own map, not the other editor's
    EXPECT_EQ(a.Ed().Controls.MapNameText.Caption, "Name: a");

    // Once the first has gone, the next editor takes the first name again.
    first.Form->Ed().Config.ConfirmationOfFile = false;
    first.Form.reset();
    FormFixture third("three");
    third.Paths = first.Paths;
    EXPECT_EQ(third.Open().Ed().Paths().UndoFile().filename(), "_undo.pmk");
    second.Form->Ed().Config.ConfirmationOfFile = false;
}
