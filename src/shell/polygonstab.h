// SPDX-License-Identifier: GPL-3.0-or-later
// The "Polygons" tab sheet: vertex colours, polygon type, the selection clipboard and the other
// polygon tools.
#pragma once

#include <QWidget>

#include "shell/colorcombobox.h"
#include "shell/commandmap.h"
#include "shell/widgets.h"

namespace terramold {

class Editor;

class PolygonsTab : public QWidget {
  public:
    PolygonsTab(CommandHost& host, QWidget* parent);
    // Shows the controls' values the editor holds.
    void Show(const Editor& e);

    QGroupBox* GroupBoxColors;
    QLabel *Label3, *Label4, *Label5;
    TColorComboBox *ColorBox1, *ColorBox2, *ColorBox3;
    QPushButton *Button6, *Button5;
    QCheckBox *PaintColor, *Quick;
    QLabel* ColorVisble;

    QGroupBox* GroupBoxType;
    QComboBox* PolyBox;
    QPushButton *Button8, *Button7;

    QGroupBox* GroupBox2;
    QPushButton *CopyButton, *PasteButton, *Button9, *Button10;

    QGroupBox* GroupBoxOthers;
    QCheckBox* CheckBox2;
    QPushButton* ToolButton11;
    QToolButton* Stretch;
    QPushButton* Button11;
    QToolButton *Darken, *Lighten;
    QPushButton* Button14;
    QPushButton *SpeedButton2, *Button4;

  protected:
    // A click on the swatch picks the paint colour.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CommandHost& host_;
};

}  // namespace terramold
