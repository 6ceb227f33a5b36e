// SPDX-License-Identifier: GPL-3.0-or-later
// The history of changes: every undo step by name, oldest first, the state the map is in marked;
// a click on a step goes back or forward to it, as Undo and Redo would one step at a time. It
// stays open beside the editor as the Problems window does.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "shell/commandmap.h"

class QListWidget;

namespace terramold {

class HistoryWindow : public QWidget {
  public:
    HistoryWindow(CommandHost& host, QWidget* parent);

    // Shows the steps as the history has them now; the list is rebuilt only when they changed.
    void Refresh();
    // The row of the state the map is in: 0 is the start, before every step kept.
    int CurrentRow() const { return current_; }

    QListWidget* HistoryList;

  private:
    void GoTo(int row);

    CommandHost& host_;
    std::vector<std::string> undo_, redo_;
    int current_ = 0;
    bool shown_ = false;  // the list shows undo_ and redo_
};

// The first row: the map before every step the history keeps.
inline constexpr const char* HistoryStartText = "(start)";

}  // namespace terramold
