// The "Map" tab sheet: the map's settings that the file header holds.
#pragma once

#include <QLineEdit>
#include <QSlider>
#include <QWidget>

#include "shell/colorcombobox.h"
#include "shell/widgets.h"

namespace terramold {

class Editor;
class TForm1;

class MapTab : public QWidget {
  public:
    MapTab(TForm1& form, QWidget* parent);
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
    // Runs a rule of the editor, then shows what it left.
    template <class Rule>
    void Run(Rule rule);
    TForm1& form_;
};

}  // namespace terramold
