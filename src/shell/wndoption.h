// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog, "Korvan Terramold - Options": the settings, the game folder, and the two
// file-association commands. It exists only while it is shown; OK saves the settings at once.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "editing/dialogs.h"
#include "editing/editor.h"
#include "editing/options/options.h"

namespace terramold {

class TWndOption : public QDialog {
    Q_OBJECT
  public:
    TWndOption(Editor& editor, FileAssociationService& association, QWidget* parent = nullptr);

    // Top right corner on the map view's top right corner, in screen coordinates; kept there
    // when the dialog is shown at its final size.
    void PlaceAt(const QWidget* mapView);

  protected:
    void showEvent(QShowEvent* event) override;

  public:
    QGroupBox* GroupBox1;  // "Start up:"
    QGroupBox* GroupBox2;  // "Options:"
    QGroupBox* GroupBox3;  // "Relate the Map file:"
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox6;
    QCheckBox* CheckBox7;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QLabel* Label3;
    QLineEdit* Edit2;
    QLabel* GameDirLabel;
    QLineEdit* GameDirEdit;
    QCheckBox* DrawOnChangeBox;
    QCheckBox* CompileOnSaveBox;
    QLabel* DeviceLabel;
    QComboBox* DeviceBox;  // "Automatic", "OpenGL", "Software"
    QLabel* DeviceInUse;   // which device draws now, and its renderer
    QPushButton* Button1;  // "OK"
    QPushButton* Button2;  // "Cancel"
    QPushButton* Button3;  // "Relate pmk"
    QPushButton* Button4;  // "Release"

  private:
    void FormCreate();
    void Button1Click();
    void Button3Click();
    void Button4Click();
    OptionDialogValues Values() const;

    Editor& e_;
    FileAssociationService& association_;
    const QWidget* anchor_ = nullptr;
};

}  // namespace terramold
