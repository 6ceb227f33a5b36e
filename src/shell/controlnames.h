// SPDX-License-Identifier: GPL-3.0-or-later
// The names and roles assistive technology is given for the controls of the editor's windows,
// by the controls' object names: which label names which box, and what the areas and the
// clickable label and picture are.
#pragma once

#include <QWidget>

namespace terramold {

// The main window, once its controls are built and before it is shown.
void DescribeFormControls(QWidget* form);
// The Problems window.
void DescribeProblemsControls(QWidget* window);
// The options dialog.
void DescribeOptionsControls(QWidget* dialog);

}  // namespace terramold
