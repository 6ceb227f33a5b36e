// SPDX-License-Identifier: GPL-3.0-or-later
// The "Waypoints" tab sheet: the selected bot waypoint's flags, path and special action, and
// which paths are shown.
#pragma once

#include <QListWidget>
#include <QWidget>

#include "shell/commandmap.h"
#include "shell/widgets.h"

namespace terramold {

class Editor;

class WaypointsTab : public QWidget {
  public:
    WaypointsTab(CommandHost& host, QWidget* parent);
    void Show(const Editor& e);

    QGroupBox* WaypointBox;
    QToolButton *SpeedButton3, *SpeedButton4;
    QLabel* Label19;
    QCheckBox *leftc, *upc, *downc, *rightc, *flyc;
    QRadioButton *Path1, *path2;
    QListWidget* SpecialList;
    QGroupBox* VisionBox;
    QRadioButton *AllC, *Path1C, *Path2C;

  private:
    CommandHost& host_;
};

}  // namespace terramold
