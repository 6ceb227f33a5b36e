// SPDX-License-Identifier: GPL-3.0-or-later
// The colour picker: a drop-down of named colours, "Custom" first, each with a swatch. The
// background boxes list the desktop's system colours after the named ones. The box holds a
// ColorBoxValue; choosing "Custom" asks for the colour in the editor's handler, through the
// dialog seam, not here.
#pragma once

#include <QComboBox>
#include <QPalette>

#include "editing/editorcontrols.h"

namespace terramold {

class TColorComboBox : public QComboBox {
    Q_OBJECT

  public:
    enum class Style { Named, WithSystemColors };
    TColorComboBox(QWidget* parent, const char* name, Style style = Style::Named);

    // Shows `value` without reporting a change.
    void SetValue(const ColorBoxValue& value);
    // What the box holds: the selected item, its custom colour, and for a system item the colour
    // the desktop shows for it now.
    ColorBoxValue Value() const { return value_; }

    // A system colour as the desktop's palette has it, as an interface colour (red low).
    static uint32_t SystemColorValue(SystemColor color, const QPalette& palette);

  signals:
    // The user selected an item (also the one already selected).
    void Changed();

  private:
    void Activated(int index);
    void ShowSwatch(int index, uint32_t color);
    ColorBoxValue value_;
};

}  // namespace terramold
