// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/waypointstab.h"

#include <QButtonGroup>

#include "editing/editor.h"
#include "editing/tabs/waypoints/waypoints.h"

namespace terramold {

WaypointsTab::WaypointsTab(CommandHost& host, QWidget* parent) : QWidget(parent), host_(host) {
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

    CommandMap& commands = host_.Commands();
    auto handle = [this](auto rule) { host_.Run(rule); };
    commands.Add(SpeedButton3, "SpeedButton3Click", "DeleteSelectedWaypoint");
    connect(SpeedButton3, &QToolButton::clicked, this,
            [handle] { handle(DeleteSelectedWaypoint); });
    commands.Add(SpeedButton4, "SpeedButton4Click", "ClearAllWaypoints");
    connect(SpeedButton4, &QToolButton::clicked, this, [handle] { handle(ClearAllWaypoints); });
    struct Flag {
        QCheckBox* Box;
        const char* Handler;
        const char* Name;
        bool EditorControls::*Value;
        void (*Click)(Editor&);
    };
    for (const Flag& f :
         {Flag{leftc, "leftcClick", "SetWaypointLeft", &EditorControls::WaypointLeft,
               SetWaypointLeft},
          Flag{upc, "upcClick", "SetWaypointUp", &EditorControls::WaypointUp, SetWaypointUp},
          Flag{downc, "downcClick", "SetWaypointDown", &EditorControls::WaypointDown,
               SetWaypointDown},
          Flag{rightc, "rightcClick", "SetWaypointRight", &EditorControls::WaypointRight,
               SetWaypointRight},
          Flag{flyc, "flycClick", "SetWaypointFly", &EditorControls::WaypointFly,
               SetWaypointFly}}) {
        commands.Add(f.Box, f.Handler, f.Name);
        connect(f.Box, &QCheckBox::clicked, this, [handle, f](bool checked) {
            handle([f, checked](Editor& e) {
                e.Controls.*f.Value = checked;
                f.Click(e);
            });
        });
    }
    commands.Add(Path1, "Path1Click", "PutWaypointOnPath1");
    connect(Path1, &QRadioButton::clicked, this, [handle] {
        handle([](Editor& e) {
            e.Controls.WaypointPath = 1;
            PutWaypointOnPath1(e);
        });
    });
    commands.Add(path2, "path2Click", "PutWaypointOnPath2");
    connect(path2, &QRadioButton::clicked, this, [handle] {
        handle([](Editor& e) {
            e.Controls.WaypointPath = 2;
            PutWaypointOnPath2(e);
        });
    });
    commands.Add(SpecialList, "SpecialListClick", "SetWaypointSpecial");
    connect(SpecialList, &QListWidget::currentRowChanged, this, [handle](int row) {
        handle([row](Editor& e) {
            e.Controls.WaypointSpecial = row;
            SetWaypointSpecial(e);
        });
    });
    // The show filter: exactly one of the three is checked.
    auto filter = [](Editor& e, int which) {
        e.Controls.ShowAllPaths = which == 0;
        e.Controls.ShowPath1 = which == 1;
        e.Controls.ShowPath2 = which == 2;
    };
    commands.Add(AllC, "AllCClick", "ShowAllPaths");
    connect(AllC, &QRadioButton::clicked, this,
            [handle, filter] { handle([filter](Editor& e) { filter(e, 0); }); });
    commands.Add(Path1C, "Path1CClick", "ChoosePath1Filter");
    connect(Path1C, &QRadioButton::clicked, this, [handle, filter] {
        handle([filter](Editor& e) {
            filter(e, 1);
            ChoosePath1Filter(e);
        });
    });
    commands.Add(Path2C, "Path2CClick", "ChoosePath2Filter");
    connect(Path2C, &QRadioButton::clicked, this, [handle, filter] {
        handle([filter](Editor& e) {
            filter(e, 2);
            ChoosePath2Filter(e);
        });
    });
}

void WaypointsTab::Show(const Editor& e) {
    const EditorControls& c = e.Controls;
    ShowChecked(leftc, c.WaypointLeft);
    ShowChecked(upc, c.WaypointUp);
    ShowChecked(downc, c.WaypointDown);
    ShowChecked(rightc, c.WaypointRight);
    ShowChecked(flyc, c.WaypointFly);
    ShowChecked(Path1, c.WaypointPath == 1);
    ShowChecked(path2, c.WaypointPath == 2);
    if (SpecialList->currentRow() != c.WaypointSpecial) {
        const QSignalBlocker block(SpecialList);
        SpecialList->setCurrentRow(c.WaypointSpecial);
    }
    ShowChecked(AllC, c.ShowAllPaths);
    ShowChecked(Path1C, c.ShowPath1);
    ShowChecked(Path2C, c.ShowPath2);
}

}  // namespace terramold
