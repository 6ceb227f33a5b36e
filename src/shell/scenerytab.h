// The "Scenery" tab sheet: the map's scenery list, the scenery folder's files with a preview, and
// what new sceneries are placed with.
#pragma once

#include <QListWidget>
#include <QSlider>
#include <QWidget>

#include "shell/widgets.h"

namespace terramold {

class Editor;
class TForm1;

class SceneryTab : public QWidget {
  public:
    SceneryTab(TForm1& form, QWidget* parent);
    void Show(const Editor& e);

    QGroupBox* GroupBox1;
    QComboBox* PropBox;
    QPushButton* AddCustomSceneryButton;
    QListWidget* SceneryFiles;
    QLabel* SceneryImage;
    QPushButton *Button1, *Button12;
    QLabel *Label12, *Label31;
    QSlider* AlphaBar;
    QLabel* Label17;
    QComboBox* ColorBox6;
    QCheckBox *ScaleXBox, *ScaleYBox;
    QLabel* Label18;
    QRadioButton *Level1, *Level2, *Level3;
    QPushButton *Button2, *Button3;

  private:
    TForm1& form_;
};

}  // namespace terramold
