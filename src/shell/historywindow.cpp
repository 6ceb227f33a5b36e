// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/historywindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "editing/lifecycle/lifecycle.h"
#include "shell/widgets.h"

namespace terramold {

HistoryWindow::HistoryWindow(CommandHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool), host_(host) {
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(QStringLiteral("History"));
    auto* layout = new QVBoxLayout(this);
    HistoryList = new QListWidget(this);
    HistoryList->setObjectName(QStringLiteral("HistoryList"));
    layout->addWidget(HistoryList, 1);
    auto* hint = new QLabel(
        QStringLiteral("A click on a step takes the map back or forward to just after it."), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    DockBox = new QCheckBox(QStringLiteral("In the editor's window"), this);
    DockBox->setObjectName(QStringLiteral("DockBox"));
    layout->addWidget(DockBox);
    connect(DockBox, &QCheckBox::toggled, this, [this](bool on) {
        if (OnDock) OnDock(on);
    });
    resize(260, 340);
    host_.Commands().Add(HistoryList, "HistoryListClick", "UndoSteps");
    host_.Commands().Add(DockBox, "DockBoxClick", "DockHistory");
    // A click, or the arrow keys and Enter in the list.
    connect(HistoryList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { GoTo(HistoryList->row(item)); });
    connect(HistoryList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { GoTo(HistoryList->row(item)); });
}

void HistoryWindow::Refresh() {
    std::vector<std::string> undo = host_.Ed().History().UndoNames();
    std::vector<std::string> redo = host_.Ed().History().RedoNames();
    if (shown_ && undo == undo_ && redo == redo_) return;
    undo_ = std::move(undo);
    redo_ = std::move(redo);
    shown_ = true;
    const QSignalBlocker block(HistoryList);
    HistoryList->clear();
    HistoryList->addItem(QString::fromLatin1(HistoryStartText));
    // Oldest first: the undo steps from the farthest, then the redo steps from the nearest.
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) HistoryList->addItem(Q(*it));
    for (const std::string& name : redo_) HistoryList->addItem(Q(name));
    current_ = static_cast<int>(undo_.size());
    // The map's state in bold; the steps ahead of it greyed, as they go with the next change.
    for (int row = 0; row < HistoryList->count(); ++row) {
        QListWidgetItem* item = HistoryList->item(row);
        QFont f = item->font();
        f.setBold(row == current_);
        item->setFont(f);
        if (row > current_)
            item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    }
    HistoryList->setCurrentRow(current_);
    HistoryList->scrollToItem(HistoryList->item(current_));
}

void HistoryWindow::GoTo(int row) {
    if (row < 0) return;
    if (row < current_)
        UndoSteps(host_.Ed(), current_ - row);
    else if (row > current_)
        RedoSteps(host_.Ed(), row - current_);
    host_.ShowControls();
    Refresh();
}

}  // namespace terramold
