// SPDX-License-Identifier: GPL-3.0-or-later
// The "Map" tab sheet: the map's settings that the file header holds.
#pragma once

#include <QLineEdit>
#include <QSlider>
#include <QWidget>

#include "shell/colorcombobox.h"
#include "shell/commandmap.h"
#include "shell/widgets.h"

namespace terramold {

class Editor;

class MapTab : public QWidget {
  public:
    MapTab(CommandHost& host, QWidget* parent);
    void Show(const Editor& e);

    QLabel *Label6, *Label7, *Label8;
    TColorComboBox *ColorBox4, *ColorBox5;
    QLabel* Label9;
    QComboBox* JetBox;
    QSlider* JetBar;
    QLabel *Label29, *Label11, *Label2;
    QLineEdit* MapName;
    QLabel *Label13, *Label14;
    QComboBox *GrenadeBox, *MedicBox;
    QLabel* Label15;
    QComboBox* WeatherBox;
    QLabel* Label16;
    QComboBox* StepBox;

  private:
    CommandHost& host_;
};

}  // namespace terramold
