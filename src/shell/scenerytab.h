// SPDX-License-Identifier: GPL-3.0-or-later
// The "Scenery" tab sheet: the map's scenery list, the scenery folder's files with a preview, and
// what new sceneries are placed with.
#pragma once

#include <QListWidget>
#include <QSlider>
#include <QWidget>
#include <string>
#include <vector>

#include "shell/colorcombobox.h"
#include "shell/commandmap.h"
#include "shell/widgets.h"

namespace terramold {

class Editor;

class SceneryTab : public QWidget {
  public:
    SceneryTab(CommandHost& host, QWidget* parent);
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
    TColorComboBox* ColorBox6;
    QCheckBox *ScaleXBox, *ScaleYBox;
    QLabel* Label18;
    QRadioButton *Level1, *Level2, *Level3;
    QPushButton *Button2, *Button3;

  protected:
    // The folder listing is read afresh whenever the tab comes into view.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowPreview(const Editor& e);

    CommandHost& host_;
    std::vector<std::string> shownEntries_;  // PropBox's items as last shown
    std::vector<std::string> shownFiles_;    // SceneryFiles' items as last shown
    std::string previewFile_;                // the file the preview shows, "" for none
};

}  // namespace terramold
