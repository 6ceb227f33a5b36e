// SPDX-License-Identifier: GPL-3.0-or-later
// The history of changes: every undo step by name, oldest first, the state the map is in marked;
// a click on a step goes back or forward to it, as Undo and Redo would one step at a time. It
// stays open beside the editor as the Problems window does.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "shell/commandmap.h"

class QCheckBox;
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
    // Keeps it in the editor's window, in a column beside the side panel, or lets it float.
    QCheckBox* DockBox;
    std::function<void(bool)> OnDock;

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
