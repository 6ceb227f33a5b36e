// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology (a screen reader, a switch device) is told about the editor's
// controls: each one's name, from the text on it or its label, and its role. Qt names most
// controls itself; this covers what it cannot know: which label names which box, the side
// panel's tabs (buttons to Qt, tabs to the user), the areas of the window, and the label and
// picture that act on a click.
#pragma once

#include <QAccessible>
#include <QWidget>
#include <initializer_list>

namespace terramold {

// Installs, once for the program, the interfaces for the roles below and for combo boxes, which
// Qt on Linux names after their value ("White") instead of their label.
void InstallAccessibility();

// The role assistive technology is given for `w`: a tab of a tab row, the row, the tool bar,
// the status bar, a pane. Set before the widget is first asked about (before it is shown).
void SetAccessibleRole(QWidget* w, QAccessible::Role role);
// A label or a picture that does something when clicked: a button to assistive technology,
// whose press is a left click on it.
void SetClickable(QWidget* w);

// One control's name: the text of the label or group box named `Label` (the widget of that
// object name under the same root, its trailing colon dropped), or `Name` when there is no label.
// A label also becomes the control's buddy, which tells assistive technology that it labels it.
struct ControlName {
    const char* Control;
    const char* Label;  // object name of a QLabel or QGroupBox, or nullptr
    const char* Name = nullptr;
};
void NameControls(QWidget* root, std::initializer_list<ControlName> names);

}  // namespace terramold
