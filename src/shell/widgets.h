// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for the window's fixed layout: every control is made with its name (the Qt
// object name is the control's name), its caption and its place inside its parent.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QToolButton>
#include <string>

namespace terramold {

// "MS Sans Serif" 8 point, or the narrowest sans serif face the system has in its place: the
// layout's captions were measured for a narrow face.
QFont InterfaceFont();

template <class W>
W* Place(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                        int h = 22);
// A speed button: flat, and checkable when it is a toggle.
QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const char* caption, int x, int y,
                             int w, int h = 22, bool toggle = false);
// The width a tool button's text has beside its icon before the style elides it.
int ToolButtonTextRoom(const QToolButton* b);
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                  int h = 14);
QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                     int h = 17);
QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                        int h = 17);
QGroupBox* MakeGroup(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                     int h);

// Text of the map (UTF-8 in the editor) for a widget, and back.
inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Sets a combo box's index or a check box's state without running its change handlers, as the
// window does when it shows the core's values.
void ShowIndex(QComboBox* box, int index);
void ShowChecked(QAbstractButton* button, bool checked);
void ShowText(QLabel* label, const std::string& text);

}  // namespace terramold
