#include "shell/waypointstab.h"

#include <QButtonGroup>

#include "editing/editor.h"
#include "editing/waypoints.h"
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

    auto handle = [this](auto rule) {
        rule(form_.Ed());
        form_.ShowControls();
    };
    connect(SpeedButton3, &QToolButton::clicked, this, [handle] { handle(SpeedButton3Click); });
    connect(SpeedButton4, &QToolButton::clicked, this, [handle] { handle(SpeedButton4Click); });
    struct Flag {
        QCheckBox* Box;
        bool EditorControls::*Value;
        void (*Click)(Editor&);
    };
    for (const Flag& f : {Flag{leftc, &EditorControls::leftc, leftcClick},
                          Flag{upc, &EditorControls::upc, upcClick},
                          Flag{downc, &EditorControls::downc, downcClick},
                          Flag{rightc, &EditorControls::rightc, rightcClick},
                          Flag{flyc, &EditorControls::flyc, flycClick}}) {
        connect(f.Box, &QCheckBox::clicked, this, [handle, f](bool checked) {
            handle([f, checked](Editor& e) {
                e.Controls.*f.Value = checked;
                f.Click(e);
            });
        });
    }
    connect(Path1, &QRadioButton::clicked, this, [handle] {
        handle([](Editor& e) {
            e.Controls.WaypointPath = 1;
            Path1Click(e);
        });
    });
    connect(path2, &QRadioButton::clicked, this, [handle] {
        handle([](Editor& e) {
            e.Controls.WaypointPath = 2;
            path2Click(e);
        });
    });
    connect(SpecialList, &QListWidget::currentRowChanged, this, [handle](int row) {
        handle([row](Editor& e) {
            e.Controls.SpecialList = row;
            SpecialListChange(e);
        });
    });
    // The show filter: exactly one of the three is checked.
    auto filter = [](Editor& e, int which) {
        e.Controls.AllC = which == 0;
        e.Controls.Path1C = which == 1;
        e.Controls.Path2C = which == 2;
    };
    connect(AllC, &QRadioButton::clicked, this,
            [handle, filter] { handle([filter](Editor& e) { filter(e, 0); }); });
    connect(Path1C, &QRadioButton::clicked, this, [handle, filter] {
        handle([filter](Editor& e) {
            filter(e, 1);
            Path1CClick(e);
        });
    });
    connect(Path2C, &QRadioButton::clicked, this, [handle, filter] {
        handle([filter](Editor& e) {
            filter(e, 2);
            Path2CClick(e);
        });
    });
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
