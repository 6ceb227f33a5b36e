// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/colorcombobox.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

namespace terramold {

namespace {

QColor ToQColor(uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

uint32_t FromQColor(const QColor& c) {
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
}

struct PaletteEntry {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// Where the desktop's palette keeps what each system colour stands for.
PaletteEntry EntryOf(SystemColor c) {
    using P = QPalette;
    switch (c) {
        case SystemColor::ScrollBar:
        case SystemColor::BtnFace:
            return {P::Active, P::Button};
        case SystemColor::Background:
        case SystemColor::AppWorkSpace:
        case SystemColor::BtnShadow:
            return {P::Active, P::Dark};
        case SystemColor::ActiveCaption:
        case SystemColor::Highlight:
            return {P::Active, P::Highlight};
        case SystemColor::InactiveCaption:
            return {P::Inactive, P::Mid};
        case SystemColor::Menu:
        case SystemColor::ActiveBorder:
        case SystemColor::InactiveBorder:
            return {P::Active, P::Window};
        case SystemColor::Window:
            return {P::Active, P::Base};
        case SystemColor::WindowFrame:
        case SystemColor::DkShadow3D:
            return {P::Active, P::Shadow};
        case SystemColor::MenuText:
            return {P::Active, P::WindowText};
        case SystemColor::WindowText:
            return {P::Active, P::Text};
        case SystemColor::CaptionText:
        case SystemColor::HighlightText:
            return {P::Active, P::HighlightedText};
        case SystemColor::GrayText:
            return {P::Disabled, P::Text};
        case SystemColor::BtnText:
            return {P::Active, P::ButtonText};
        case SystemColor::InactiveCaptionText:
        case SystemColor::Light3D:
            return {P::Active, P::Midlight};
        case SystemColor::BtnHighlight:
            return {P::Active, P::Light};
        case SystemColor::InfoText:
            return {P::Active, P::ToolTipText};
        case SystemColor::InfoBk:
            return {P::Active, P::ToolTipBase};
    }
    return {P::Active, P::Window};
}

}  // namespace

uint32_t TColorComboBox::SystemColorValue(SystemColor color, const QPalette& palette) {
    const PaletteEntry e = EntryOf(color);
    return FromQColor(palette.color(e.Group, e.Role));
}

TColorComboBox::TColorComboBox(QWidget* parent, const char* name, Style style) : QComboBox(parent) {
    setObjectName(QString::fromLatin1(name));
    setIconSize(QSize(12, 12));
    for (int i = 0; i < ColorBoxItemCount; ++i) {
        addItem(QString::fromLatin1(ColorBoxCaptions[static_cast<size_t>(i)]));
        ShowSwatch(i, i == ColorBoxCustom ? value_.Custom : ColorBoxColors[static_cast<size_t>(i)]);
    }
    if (style == Style::WithSystemColors) {
        const QPalette desktop = QApplication::palette();
        for (int s = 0; s < SystemColorCount; ++s) {
            addItem(QString::fromLatin1(SystemColorCaptions[static_cast<size_t>(s)]));
            ShowSwatch(ColorBoxSystemFirst + s,
                       SystemColorValue(static_cast<SystemColor>(s), desktop));
        }
    }
    setCurrentIndex(value_.Item);
    connect(this, &QComboBox::activated, this, &TColorComboBox::Activated);
}

void TColorComboBox::SetValue(const ColorBoxValue& value) {
    if (value.Custom != value_.Custom) ShowSwatch(ColorBoxCustom, value.Custom);
    value_ = value;
    if (value.Item >= 0 && value.Item < count() && currentIndex() != value.Item) {
        const QSignalBlocker block(this);
        setCurrentIndex(value.Item);
    }
}

void TColorComboBox::Activated(int index) {
    if (ColorBoxValue::IsSystemItem(index)) {
        value_.SelectSystem(index,
                            SystemColorValue(static_cast<SystemColor>(index - ColorBoxSystemFirst),
                                             QApplication::palette()));
    } else {
        value_.Item = index;
    }
    emit Changed();
}

void TColorComboBox::ShowSwatch(int index, uint32_t color) {
    QPixmap swatch(iconSize());
    swatch.fill(ToQColor(color));
    QPainter p(&swatch);
    p.setPen(Qt::black);
    p.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    p.end();
    setItemIcon(index, QIcon(swatch));
}

}  // namespace terramold
