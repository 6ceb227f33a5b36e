#include "shell/waypointstab.h"

#include <QButtonGroup>

#include "editing/editor.h"
#include "shell/form1.h"

namespace terramold {

WaypointsTab::WaypointsTab(TForm1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("TabSheet3"));

    WaypointBox = MakeGroup(this, "WaypointBox", "Bot Waypoints", 2, 2, 163, 330);
    SpeedButton3 = MakeSpeedButton(WaypointBox, "SpeedButton3", "Delete", 6, 18, 74);
    SpeedButton4 = MakeSpeedButton(WaypointBox, "SpeedButton4", "Clear All", 84, 18, 74);
    Label19 = MakeLabel(WaypointBox, "Label19", "Special:", 8, 48, 60);
    leftc = MakeCheck(WaypointBox, "leftc", "left(&S)", 8, 64, 70);
    upc = MakeCheck(WaypointBox, "upc", "up(&E)", 84, 64, 70);
    downc = MakeCheck(WaypointBox, "downc", "down(&X)", 8, 84, 70);
    rightc = MakeCheck(WaypointBox, "rightc", "right(&D)", 84, 84, 70);
    flyc = MakeCheck(WaypointBox, "flyc", "fly(&Z)", 8, 104, 70);
    auto* paths = new QButtonGroup(this);
    Path1 = MakeRadio(WaypointBox, "Path1", "Path 1", 8, 130, 70);
    path2 = MakeRadio(WaypointBox, "path2", "Path 2", 84, 130, 70);
    paths->addButton(Path1);
    paths->addButton(path2);
    Path1->setChecked(true);
    SpecialList = Place<QListWidget>(WaypointBox, "SpecialList", 6, 156, 152, 166);
    for (const char* s : {"-none-", "Stop and Camp", "Wait 1 second", "Wait 5 seconds",
                          "Wait 10 seconds", "Wait 15 seconds", "Wait 20 seconds"})
        SpecialList->addItem(QString::fromLatin1(s));
    SpecialList->setCurrentRow(0);

    VisionBox = MakeGroup(this, "VisionBox", "Show", 2, 336, 163, 86);
    auto* shown = new QButtonGroup(this);
    AllC = MakeRadio(VisionBox, "AllC", "All", 8, 18, 140);
    Path1C = MakeRadio(VisionBox, "Path1C", "Path 1", 8, 38, 140);
    Path2C = MakeRadio(VisionBox, "Path2C", "Path 2", 8, 58, 140);
    shown->addButton(AllC);
    shown->addButton(Path1C);
    shown->addButton(Path2C);
    AllC->setChecked(true);

    // The waypoint commands connect these when they are built.
    for (QWidget* w :
         std::initializer_list<QWidget*>{SpeedButton3, SpeedButton4, leftc, upc, downc, rightc,
                                         flyc, Path1, path2, SpecialList, AllC, Path1C, Path2C})
        w->setEnabled(false);
}

void WaypointsTab::Show(const Editor& e) {
    const EditorControls& c = e.Controls;
    ShowChecked(leftc, c.leftc);
    ShowChecked(upc, c.upc);
    ShowChecked(downc, c.downc);
    ShowChecked(rightc, c.rightc);
    ShowChecked(flyc, c.flyc);
    ShowChecked(Path1, c.WaypointPath == 1);
    ShowChecked(path2, c.WaypointPath == 2);
    if (SpecialList->currentRow() != c.SpecialList) {
        const QSignalBlocker block(SpecialList);
        SpecialList->setCurrentRow(c.SpecialList);
    }
    ShowChecked(AllC, c.AllC);
    ShowChecked(Path1C, c.Path1C);
    ShowChecked(Path2C, c.Path2C);
}

}  // namespace terramold
