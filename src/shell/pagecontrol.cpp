// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/pagecontrol.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <algorithm>

#include "shell/accessibility.h"

namespace terramold {

PageControl::PageControl(QWidget* parent)
    : QWidget(parent), row_(new QWidget(this)), stack_(new QStackedWidget(this)) {
    row_->setObjectName(QStringLiteral("TabRow"));
    SetAccessibleRole(row_, QAccessible::PageTabList);
    SetAccessibleRole(this, QAccessible::LayeredPane);
    stack_->setFrameShape(QFrame::StyledPanel);
}

int PageControl::addTab(QWidget* page, const QString& caption) {
    const int index = stack_->addWidget(page);
    auto* tab = new QToolButton(row_);
    tab->setObjectName(QStringLiteral("Tab%1").arg(index));
    SetAccessibleRole(tab, QAccessible::PageTab);
    page->setAccessibleName(caption);
    tab->installEventFilter(this);
    tab->setText(caption);
    tab->setCheckable(true);
    tab->setFocusPolicy(Qt::TabFocus);
    tabs_.push_back(tab);
    connect(tab, &QToolButton::clicked, this, [this, index] { setCurrentIndex(index); });
    if (index == 0) tab->setChecked(true);
    Restyle();
    Arrange();
    return index;
}

void PageControl::setCurrentIndex(int index) {
    if (index < 0 || index >= count()) return;
    for (int i = 0; i < count(); ++i) tabs_[static_cast<size_t>(i)]->setChecked(i == index);
    if (index == stack_->currentIndex()) return;
    stack_->setCurrentIndex(index);
    emit currentChanged(index);
}

bool PageControl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    int step = 0;
    if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up) step = -1;
    if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down) step = 1;
    if (step == 0 || key->modifiers() != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    const int next = (currentIndex() + step + count()) % count();
    setCurrentIndex(next);
    tabs_[static_cast<size_t>(next)]->setFocus(Qt::TabFocusReason);
    return true;
}

void PageControl::setTabStyle(int style) {
    style_ = (style >= Tabs && style <= FlatButtons) ? style : Tabs;
    Restyle();
    Arrange();
}

void PageControl::setTabHeight(int height) {
    tabHeight_ = std::max(0, height);
    Arrange();
}

void PageControl::resizeEvent(QResizeEvent*) {
    Arrange();
}

void PageControl::Restyle() {
    // Each background goes with the text colour made for it (button and button-text, base and
    // text, window and window-text): a palette pairs only those, a dark one light on dark.
    QString sheet;
    switch (style_) {
        case Tabs:
            sheet = QStringLiteral(
                "QToolButton { border: 1px solid palette(mid); border-bottom: none;"
                " border-top-left-radius: 3px; border-top-right-radius: 3px; padding: 1px 0px;"
                " margin-top: 2px; background: palette(button); color: palette(button-text); }"
                "QToolButton:checked { margin-top: 0px; background: palette(base);"
                " border-color: palette(dark); color: palette(text); }");
            break;
        case Buttons:
            sheet = QStringLiteral(
                "QToolButton { border: 1px outset palette(mid); padding: 1px 0px;"
                " background: palette(button); color: palette(button-text); }"
                "QToolButton:checked { border-style: inset; background: palette(base);"
                " color: palette(text); }");
            break;
        case FlatButtons:
            sheet = QStringLiteral(
                "QToolButton { border: none; padding: 1px 0px; background: transparent;"
                " color: palette(window-text); }"
                "QToolButton:checked { background: palette(base); color: palette(text); }"
                "QToolButton:hover { border: 1px solid palette(mid); }");
            break;
    }
    // A style sheet gives the buttons the application's font; the widths are the panel's.
    for (QToolButton* t : tabs_) {
        t->setStyleSheet(sheet);
        t->setFont(font());
    }
}

void PageControl::Arrange() {
    if (tabs_.empty()) {
        stack_->setGeometry(rect());
        return;
    }
    const QFontMetrics m(font());
    const int h = tabHeight_ > 0 ? tabHeight_ : m.height() + 8;
    // Each tab gets its caption's width and an equal share of what is left.
    std::vector<int> widths;
    int text = 0;
    for (QToolButton* t : tabs_) {
        widths.push_back(QFontMetrics(t->font()).horizontalAdvance(t->text()));
        text += widths.back();
    }
    // The row stops short of the panel's edge, where the window frame would hide the last
    // tab's border.
    const int row = std::max(0, width() - 2);
    const int spare = std::max(0, row - text);
    row_->setGeometry(0, 0, width(), h);
    int x = 0;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        int w = widths[i] + spare / static_cast<int>(tabs_.size());
        if (i + 1 == tabs_.size()) w = row - x;
        tabs_[i]->setGeometry(x, 0, w, h);
        x += w;
    }
    stack_->setGeometry(0, h, width(), height() - h);
}

}  // namespace terramold
