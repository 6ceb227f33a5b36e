// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/widgets.h"

#include <QFontInfo>
#include <QSignalBlocker>
#include <QStyle>

namespace terramold {

QFont InterfaceFont() {
    static const QString family = [] {
        // A face is there when the font system gives that face for its name, not a stand-in.
        for (const char* f : {"MS Sans Serif", "DejaVu Sans Condensed", "Liberation Sans Narrow",
                              "Arial Narrow", "Liberation Sans", "Arimo", "Arial"}) {
            const QString name = QString::fromLatin1(f);
            if (QFontInfo(QFont(name)).family().compare(name, Qt::CaseInsensitive) == 0)
                return name;
        }
        return QString();
    }();
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                        int h) {
    auto* b = Place<QPushButton>(parent, name, x, y, w, h);
    b->setText(QString::fromLatin1(caption));
    return b;
}

QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const char* caption, int x, int y,
                             int w, int h, bool toggle) {
    auto* b = Place<QToolButton>(parent, name, x, y, w, h);
    b->setText(QString::fromLatin1(caption));
    b->setCheckable(toggle);
    b->setAutoRaise(false);
    return b;
}

int ToolButtonTextRoom(const QToolButton* b) {
    // The style draws the text beside the icon and 4 pixels after it, inside the frame, and
    // elides what does not fit.
    const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    return b->width() - 2 * frame - (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                  int h) {
    auto* l = Place<QLabel>(parent, name, x, y, w, h);
    l->setText(QString::fromLatin1(caption));
    return l;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                     int h) {
    auto* c = Place<QCheckBox>(parent, name, x, y, w, h);
    c->setText(QString::fromLatin1(caption));
    return c;
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                        int h) {
    auto* r = Place<QRadioButton>(parent, name, x, y, w, h);
    r->setText(QString::fromLatin1(caption));
    return r;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                     int h) {
    auto* g = Place<QGroupBox>(parent, name, x, y, w, h);
    g->setTitle(QString::fromLatin1(caption));
    return g;
}

void ShowIndex(QComboBox* box, int index) {
    if (box->currentIndex() == index) return;
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

void ShowChecked(QAbstractButton* button, bool checked) {
    if (button->isChecked() == checked) return;
    const QSignalBlocker block(button);
    button->setChecked(checked);
}

void ShowText(QLabel* label, const std::string& text) {
    const QString t = Q(text);
    if (label->text() != t) label->setText(t);
}

}  // namespace terramold
