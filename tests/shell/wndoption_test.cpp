// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog driven through its widgets: what it shows, OK and Cancel, its place, and
// the association commands' questions.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "editing/settings/inifile.h"
#include "shell/wndoption.h"
#include "support/fakeview.h"

using namespace terramold;
using namespace terramold::test;

namespace {

struct CountingAssociation : FileAssociationService {
    std::string Relate() override {
        ++Relates;
        return {};
    }
    std::string Release() override {
        ++Releases;
        return {};
    }
    int Relates = 0, Releases = 0;
};

void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

std::string SettingsText(const Editor& e) {
    return IniFile::Load(e.Paths().SettingsFile).Text();
}

}  // namespace

TEST(WndOption, ShowsItsCaptionControlsAndTheSettings) {
    EditorFixture f("shows");
    Editor& e = *f.E;
    e.Config.RenderNumber = false;
    e.Config.TabStyle = 2;
    e.Config.FRAMEAT = 40;
    e.Controls.TabHeight = 18;
    e.Controls.DeviceInUse = "Drawing with OpenGL: Radeon RX 6600";
    CountingAssociation a;
    TWndOption w(e, a);
    EXPECT_EQ(w.windowTitle(), "Korvan Terramold - Options");
    EXPECT_EQ(w.GroupBox1->title(), "Start up:");
    EXPECT_EQ(w.GroupBox2->title(), "Options:");
    EXPECT_EQ(w.GroupBox3->title(), "Relate the Map file:");
    EXPECT_EQ(w.CheckBox2->text(), "Open the lastest map file.");
    EXPECT_EQ(w.CheckBox6->text(), "Put [Map Info] and Tools page at left side.");
    EXPECT_EQ(w.Label3->text(), "FPS Control(Set to 0 to full speed. Max100):");
    EXPECT_EQ(w.ComboBox1->count(), 3);
    EXPECT_EQ(w.ComboBox1->itemText(2), "FlatButtons");
    EXPECT_EQ(w.Button3->text(), "Relate pmk");
    EXPECT_FALSE(w.CheckBox3->isChecked());
    EXPECT_TRUE(w.CheckBox1->isChecked());
    EXPECT_EQ(w.ComboBox1->currentIndex(), 2);
    EXPECT_EQ(w.Edit1->text(), "18");
    EXPECT_EQ(w.Edit2->text(), "40");
    // Beside the choice, which device draws now.
    EXPECT_EQ(w.DeviceBox->currentText(), "Automatic");
    EXPECT_EQ(w.DeviceInUse->text(), "Drawing with OpenGL: Radeon RX 6600");
    w.show();
    EXPECT_GE(w.width(), 299);
    EXPECT_GE(w.height(), 290);
}

TEST(WndOption, OkSavesWhatTheUserLeftAndCancelChangesNothing) {
    EditorFixture f("okcancel");
    Editor& e = *f.E;
    e.Controls.TabHeight = 12;
    CountingAssociation a;
    {
        TWndOption w(e, a);
        w.show();
        QTest::mouseClick(w.CheckBox6, Qt::LeftButton);
        QTest::mouseClick(w.CheckBox7, Qt::LeftButton);
        Type(w.Edit2, "150");
        Type(w.Edit1, "abc");
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    EXPECT_FALSE(e.Config.LeftSide);
    EXPECT_TRUE(e.Config.AutoFPS);
    EXPECT_EQ(e.Controls.TabHeight, 12);
    EXPECT_FALSE(std::filesystem::exists(e.Paths().SettingsFile));

    TWndOption w(e, a);
    w.show();
    QTest::mouseClick(w.CheckBox6, Qt::LeftButton);
    Type(w.Edit2, "150");
    Type(w.Edit1, "abc");
    Type(w.GameDirEdit, "/games/korvan");
    w.ComboBox1->setCurrentIndex(1);
    EXPECT_TRUE(w.DrawOnChangeBox->isChecked());
    EXPECT_EQ(w.DeviceBox->currentText(), "Automatic");
    QTest::mouseClick(w.DrawOnChangeBox, Qt::LeftButton);
    EXPECT_TRUE(w.CompileOnSaveBox->isChecked());
    // On its box: the middle of the row lies beyond its short caption.
    QTest::mouseClick(w.CompileOnSaveBox, Qt::LeftButton, {},
                      QPoint(8, w.CompileOnSaveBox->height() / 2));
    w.DeviceBox->setCurrentIndex(2);
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(e.Config.LeftSide);
    EXPECT_EQ(e.Config.FRAMEAT, 0);
    EXPECT_EQ(e.Controls.TabHeight, 12);
    EXPECT_EQ(e.Config.TabStyle, 1);
    EXPECT_EQ(e.Config.GameDir, "/games/korvan");
    EXPECT_FALSE(e.Config.DrawOnChange);
    EXPECT_FALSE(e.Config.CompileOnSave);
    EXPECT_EQ(e.Config.Device, DeviceChoice::Software);
    const IniFile ini = IniFile::Load(e.Paths().SettingsFile);
    EXPECT_TRUE(ini.ReadBool("Option", "LeftSide", false));
    EXPECT_EQ(ini.ReadInteger("Option", "TabStyle", -1), 1);
    EXPECT_EQ(ini.ReadString("Option", "GameDir", ""), "/games/korvan");
    EXPECT_FALSE(ini.ReadBool("Option", "DrawOnChange", true));
    EXPECT_FALSE(ini.ReadBool("Option", "CompileOnSave", true));
    EXPECT_EQ(ini.ReadInteger("Option", "Device", -1), 2);
    EXPECT_FALSE(e.Controls.SidePanelLeft);  // the window applies it once the dialog is closed
}

TEST(WndOption, RelateAnsweredNoDoesNothing) {
    EditorFixture f("relate");
    Editor& e = *f.E;
    CountingAssociation a;
    TWndOption w(e, a);
    w.show();
    QTest::mouseClick(w.Button3, Qt::LeftButton);
    EXPECT_EQ(a.Relates, 0);
    EXPECT_EQ(f.Dialogs.Texts(), (std::vector<std::string>{"Relate the PMK files?"}));
    f.Dialogs.Answers = {true};
    QTest::mouseClick(w.Button4, Qt::LeftButton);
    EXPECT_EQ(a.Releases, 1);
    EXPECT_EQ(f.Dialogs.Texts().back(), "Complete.");
    EXPECT_EQ(SettingsText(e), "");
}

TEST(WndOption, SitsAtTheMapViewsTopRight) {
    EditorFixture f("place");
    QWidget window;
    window.resize(819, 556);
    auto* panel1 = new QWidget(&window);
    panel1->setGeometry(0, 24, 640, 480);
    window.move(100, 50);
    window.show();
    CountingAssociation a;
    TWndOption w(*f.E, a, &window);
    w.PlaceAt(panel1);
    const QPoint topRight = panel1->mapToGlobal(QPoint(panel1->width(), 0));
    EXPECT_EQ(w.frameGeometry().right() + 1, topRight.x());
    EXPECT_EQ(w.frameGeometry().top(), topRight.y());
}
