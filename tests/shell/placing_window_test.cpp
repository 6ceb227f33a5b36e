// SPDX-License-Identifier: GPL-3.0-or-later
// Sceneries, spawn points, colliders and waypoints placed through the window's own controls and
// real mouse events on the map view, then saved and opened again.
#include <QCheckBox>
#include <QDesktopServices>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QSlider>
#include <QUrl>
#include <cmath>

#include "document/geometry.h"
#include "mousefixture.h"
#include "shell/pagecontrol.h"
#include "shell/scenerytab.h"
#include "shell/waypointstab.h"
#include "support/documentaccess.h"
#include "support/documentflags.h"

using namespace terramold;
using namespace terramold::test;

namespace {

// Takes the place of the desktop's viewer.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    std::vector<QUrl> Opened;
  public slots:
    void Open(const QUrl& url) { Opened.push_back(url); }
};

class Placing : public MouseFixture {
  protected:
    SceneryTab& S() { return *Form->TabSheet2; }
    WaypointsTab& W() { return *Form->TabSheet3; }
    Document& D() { return Writable(Ed()); }
    void Tab(int index) {
        QTest::mouseClick(Form->PageControl->tabButton(index), Qt::LeftButton);
        ASSERT_EQ(Form->PageControl->currentIndex(), index);
    }
    void Press(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Clicks the file's row in the scenery folder's list.
    void ChooseFile(const char* name) {
        QListWidget* list = S().SceneryFiles;
        const auto found = list->findItems(QString::fromLatin1(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        list->scrollToItem(found[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found[0]).center());
        ASSERT_EQ(list->currentItem(), found[0]);
    }
    static QImage SceneryImage(const char* name) {
        return QImage(Q(PathToUtf8(FormFixture::GameDir() / "Scenery-gfx" / name)));
    }
    // Chooses a spawn type or collider size from the button's menu, by the item's index.
    void FromMenu(QPushButton* button, int item) {
        Dialogs.MenuChoices = {item};
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
    }
};

TEST_F(Placing, TheSceneryTabListsPreviewsAndOpensTheFolderImages) {
    Tab(1);
    const QListWidget* list = S().SceneryFiles;
    ASSERT_GT(list->count(), 1);
    for (int i = 0; i < list->count(); ++i) {
        const QString n = list->item(i)->text().toLower();
        EXPECT_TRUE(n.endsWith(".bmp") || n.endsWith(".jpg") || n.endsWith(".png")) << i;
    }

    UrlRecorder viewer;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "Open");
    QTest::mouseClick(S().SceneryImage, Qt::LeftButton);
    EXPECT_TRUE(viewer.Opened.empty());  // nothing selected yet

    ChooseFile("BUSH.BMP");  // 64 x 40: the preview shows all of it, unscaled
    const QImage bush = SceneryImage("BUSH.BMP");
    QPixmap shown = S().SceneryImage->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), bush.size());
    ChooseFile("BIGCRATE.BMP");  // 96 x 96: its top-left 73 x 57, unscaled
    const QImage crate = SceneryImage("BIGCRATE.BMP");
    ASSERT_GT(crate.width(), 73);
    ASSERT_GT(crate.height(), 57);
    const QImage top = S().SceneryImage->pixmap().toImage();
    ASSERT_EQ(top.size(), QSize(73, 57));
    for (QPoint p : {QPoint(0, 0), QPoint(72, 0), QPoint(0, 56), QPoint(72, 56), QPoint(30, 20)})
        EXPECT_EQ(top.pixel(p), crate.pixel(p)) << p.x() << "," << p.y();
    EXPECT_EQ(S().PropBox->currentIndex(), 0);  // the list's placeholder
    ChooseFile("BARREL.BMP");

    QTest::mouseClick(S().SceneryImage, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(viewer.Opened.size(), 1u);
    EXPECT_EQ(
        viewer.Opened[0],
        QUrl::fromLocalFile(Q(PathToUtf8(FormFixture::GameDir() / "Scenery-gfx" / "BARREL.BMP"))));
}

TEST_F(Placing, AddToListAndCleanShowInTheList) {
    Tab(1);
    ChooseFile("BUSH.BMP");
    Press(S().AddCustomSceneryButton);
    ChooseFile("BARREL.BMP");
    Press(S().AddCustomSceneryButton);
    Press(S().AddCustomSceneryButton);
    EXPECT_EQ(Dialogs.Texts(), std::vector<std::string>{"Scenery file already in list"});
    ASSERT_EQ(S().PropBox->count(), 3);
    EXPECT_EQ(S().PropBox->itemText(2).toStdString(), "BARREL.BMP");

    // A barrel placed from the list's second entry; the bush is unused.
    S().PropBox->setCurrentIndex(2);
    emit S().PropBox->activated(2);
    ASSERT_TRUE(Ed().Edit.Armed(OneShot::PlacingScenery));
    EXPECT_EQ(S().SceneryFiles->currentItem()->text().toStdString(), "BARREL.BMP");
    LeftClick(0, 0);
    LeftClick(0, 0);
    ASSERT_EQ(D().Props[1].Style, 2);

    Dialogs.Answers = {true};
    Press(S().Button12);
    EXPECT_EQ(Dialogs.Texts().back(), "Complete.");
    ASSERT_EQ(S().PropBox->count(), 2);
    EXPECT_EQ(S().PropBox->itemText(1).toStdString(), "BARREL.BMP");
    EXPECT_EQ(D().Props[1].Style, 1);
    EXPECT_EQ(D().Props[1].Width, SceneryImage("BARREL.BMP").width());
}

TEST_F(Placing, MapObjectsPlacedWithTheMouseSurviveSaveAndOpen) {
    // A scenery: transparency, level and stretching from the tab, then two clicks with a turn
    // between them.
    Tab(1);
    ChooseFile("BUSH.BMP");
    S().AlphaBar->setValue(128);
    EXPECT_EQ(S().Label31->text().toStdString(), "128");
    Press(S().Level3);
    Press(S().ScaleXBox);
    S().ColorBox6->setCurrentIndex(10);  // "Red"
    emit S().ColorBox6->activated(10);
    Press(S().Button1);
    EXPECT_EQ(Text(Form->Label1), "- Making Scenery");
    EXPECT_FALSE(S().Button2->isEnabled());
    const int bushWidth = SceneryImage("BUSH.BMP").width();
    LeftClick(100, 50);
    const TMapProp& prop = D().Props[1];
    ASSERT_TRUE(prop.Active);
    EXPECT_EQ(prop.X, 100.0f);
    EXPECT_EQ(Text(Form->Label27), "Sceneries: 1/500(255)");
    MoveTo(100, 50 + 2 * bushWidth);  // straight down, twice the image's width away
    EXPECT_FLOAT_EQ(prop.Rotation, -PointAngle({100, 50}, {100, 50.0f + 2 * bushWidth}));
    EXPECT_FLOAT_EQ(prop.ScaleX, 2.0f);
    EXPECT_EQ(prop.ScaleY, 1.0f);
    LeftClick(100, 50 + 2 * bushWidth);
    EXPECT_FALSE(Ed().Edit.Armed(OneShot::PlacingScenery));
    EXPECT_TRUE(S().Button2->isEnabled());
    const TMapProp placed = prop;

    // A yellow flag from the spawn-point menu, and a medium collider.
    FromMenu(Form->SpawnButton, 8);
    EXPECT_EQ(Text(Form->Label1), "- Placing Spawn Point");
    LeftClick(-100, 20);
    EXPECT_EQ(Text(Form->SpawnButton), "Spawn Point 1/255");
    FromMenu(Form->ColliderButton, 2);
    EXPECT_EQ(Text(Form->Label1), "- Making Colliders");
    LeftClick(-50, -60);
    EXPECT_EQ(Text(Form->ColliderButton), "Colliders 1/128");
    EXPECT_EQ(Text(Form->Label1), "- Making Polygons");

    // Four waypoints; the second goes, leaving a gap; the rest are chained 1 -> 3 -> 4.
    Tab(2);
    EXPECT_EQ(Text(Form->Label1), "- Making Waypoints");
    const int xs[] = {-200, -120, -40, 40};
    for (int x : xs) LeftClick(x, -150, Qt::ControlModifier);
    ASSERT_EQ(Ed().Doc().WaypointCount, 4);
    LeftClick(-120, -150);
    ASSERT_EQ(Ed().Edit.SelectedWaypoint, 2);
    Press(W().SpeedButton3);
    LeftClick(-200, -150);
    RightClick(-40, -150, Qt::ShiftModifier);
    RightClick(40, -150, Qt::ShiftModifier);
    EXPECT_EQ(Ed().Edit.SelectedWaypoint, 4);
    Press(W().rightc);  // on the last one
    Press(W().path2);
    Drag(Qt::LeftButton, Qt::ShiftModifier, -40, -150, -40, -100);  // the middle one moves
    EXPECT_EQ(D().Map.Waypoints[3].Y, -100);
    EXPECT_EQ(Text(Form->Label28), "Waypoints: 3/500");

    const std::filesystem::path file = F.Dir / "placed.pmk";
    Dialogs.Files = {PathToUtf8(file)};
    Dialogs.Answers = {true};  // not compiled: save anyway
    Press(Form->ToolButton2);
    ASSERT_TRUE(std::filesystem::exists(file));
    Press(Form->ToolButton3);
    ASSERT_EQ(D().WaypointCount, 0);
    ASSERT_FALSE(D().Props[1].Active);

    Dialogs.Files = {PathToUtf8(file)};
    Press(Form->ToolButton1);
    const Document& d = D();
    ASSERT_EQ(d.SceneryCount(), 1);
    EXPECT_EQ(d.Scenery.Names[1], "BUSH.BMP");
    EXPECT_EQ(S().PropBox->itemText(1).toStdString(), "BUSH.BMP");
    const TMapProp& back = d.Props[1];
    EXPECT_TRUE(back.Active);
    EXPECT_EQ(back.Style, 1);
    EXPECT_EQ(back.Width, bushWidth);
    EXPECT_EQ(back.Rotation, placed.Rotation);
    EXPECT_EQ(back.ScaleX, placed.ScaleX);
    EXPECT_EQ(back.Alpha, 128);
    EXPECT_EQ(back.Level, 2);
    EXPECT_EQ(back.Color, 0xFFFF0000u);
    EXPECT_EQ(d.Spawns[1].Team, 14);
    EXPECT_EQ(d.Spawns[1].X, -100);
    EXPECT_EQ(d.Colliders[1].Radius, 24.0f);
    EXPECT_EQ(d.Colliders[1].Y, -60.0f);
    EXPECT_EQ(Text(Form->SpawnButton), "Spawn Point 1/255");
    EXPECT_EQ(Text(Form->ColliderButton), "Colliders 1/128");
    EXPECT_EQ(Text(Form->Label27), "Sceneries: 1/500(255)");
    EXPECT_EQ(Text(Form->Label28), "Waypoints: 3/500");

    const auto& w = d.Map.Waypoints;
    EXPECT_TRUE(w[1].Active);
    EXPECT_FALSE(w[2].Active);
    EXPECT_TRUE(w[3].Active);
    EXPECT_TRUE(w[4].Active);
    EXPECT_EQ(w[3].Id, 3);
    EXPECT_EQ(w[3].Y, -100);
    ASSERT_EQ(w[1].ConnectionsNum, 1);
    EXPECT_EQ(w[1].Connections[0], 3);
    ASSERT_EQ(w[3].ConnectionsNum, 1);
    EXPECT_EQ(w[3].Connections[0], 4);
    EXPECT_EQ(w[4].ConnectionsNum, 0);
    EXPECT_EQ(w[4].Right, 1);
    EXPECT_EQ(w[4].Path, 2);
    EXPECT_EQ(w[1].Path, 1);

    // The panel shows a picked waypoint.
    LeftClick(40, -150);
    EXPECT_TRUE(W().rightc->isChecked());
    EXPECT_TRUE(W().path2->isChecked());
}

// Each of the five flag boxes sets its own flag of the selected waypoint and no other, marks the
// map unsaved, and a second click clears it again.
TEST_F(Placing, EachWaypointFlagBoxSetsItsOwnFlag) {
    Tab(2);
    LeftClick(0, -150, Qt::ControlModifier);
    ASSERT_EQ(Ed().Edit.SelectedWaypoint, 1);
    struct Box {
        QCheckBox* TabSheet3Box;
        uint8_t TMapWaypoint::*Flag;
    };
    const Box boxes[] = {{W().leftc, &TMapWaypoint::Left},
                         {W().upc, &TMapWaypoint::Up},
                         {W().downc, &TMapWaypoint::Down},
                         {W().rightc, &TMapWaypoint::Right},
                         {W().flyc, &TMapWaypoint::Fly}};
    const TMapWaypoint& w = D().Map.Waypoints[1];
    for (const Box& b : boxes) {
        const std::string name = b.TabSheet3Box->objectName().toStdString();
        SetFlag(D().Saved, true);
        Press(b.TabSheet3Box);
        for (const Box& other : boxes)
            EXPECT_EQ(w.*other.Flag, &other == &b ? 1 : 0)
                << name << " left " << other.TabSheet3Box->objectName().toStdString();
        EXPECT_FALSE(D().Saved) << name;
        Press(b.TabSheet3Box);
        EXPECT_EQ(w.*b.Flag, 0) << name;
        EXPECT_FALSE(b.TabSheet3Box->isChecked()) << name;
    }
}

}  // namespace

#include "placing_window_test.moc"
