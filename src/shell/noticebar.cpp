// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/noticebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace terramold {

NoticeBar::NoticeBar(QWidget* view) : QFrame(view) {
    setObjectName(QStringLiteral("NoticeBar"));
    setFrameShape(QFrame::StyledPanel);
    // The colours of a tooltip: a light one on a light desktop, a dark one on a dark desktop.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("NoticeText"));
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setTextFormat(Qt::PlainText);
    layout->addWidget(text_, 1);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("NoticeClose"));
    close_->setAutoRaise(true);
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setToolTip(QStringLiteral("Close these messages"));
    close_->setAccessibleName(QStringLiteral("Close messages"));
    close_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(close_, 0, Qt::AlignTop);
    connect(close_, &QToolButton::clicked, this, [this] {
        hide();
        if (OnClose) OnClose();
    });
    hide();
}

void NoticeBar::Show(const std::vector<Notice>& notices) {
    if (notices == shown_) return;
    shown_ = notices;
    QString text;
    for (const Notice& n : notices) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += QString::fromStdString(n.Text);
    }
    text_->setText(text);
    setVisible(!notices.empty());
    Place();
}

void NoticeBar::Place() {
    QWidget* view = parentWidget();
    if (!view || shown_.empty()) return;
    const int width = view->width();
    const int height = std::min(heightForWidth(width), view->height());
    setGeometry(0, view->height() - height, width, height);
    raise();
}

}  // namespace terramold
