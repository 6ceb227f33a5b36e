// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's notices (about its recovery copies, backups, undo snapshot and the open map's
// file) in a bar along the bottom of the map view: each whole, wrapped onto as many lines as it
// needs, until the editor takes it back or the user closes the bar.
#pragma once

#include <QFrame>
#include <functional>
#include <vector>

#include "editing/editorcontrols.h"

class QLabel;
class QToolButton;

namespace terramold {

class NoticeBar : public QFrame {
  public:
    explicit NoticeBar(QWidget* view);
    // Shows these; hides when there are none.
    void Show(const std::vector<Notice>& notices);
    // The view's size changed.
    void Place();
    // The user closed the bar.
    std::function<void()> OnClose;

    QLabel* Text() const { return text_; }
    QToolButton* CloseButton() const { return close_; }

  private:
    QLabel* text_;
    QToolButton* close_;
    std::vector<Notice> shown_;
};

}  // namespace terramold
