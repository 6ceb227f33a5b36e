// SPDX-License-Identifier: GPL-3.0-or-later
// The "Problems" window: what validate finds in the open map, kept current as the map changes. It
// stays open beside the editor, so the author watches problems come and go while editing; a click
// on one shows it on the map, and "Fix" runs the obvious command where there is one.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "document/problems.h"
#include "editing/problems/problemchecker.h"
#include "shell/commandmap.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace terramold {

class ProblemsWindow : public QWidget {
  public:
    // `runCompileMap` runs the window's Compile Map, for the fix that needs it; `showTab` brings
    // the side panel's tab that shows a problem's object to the front.
    ProblemsWindow(CommandHost& host, std::function<void()> runCompileMap,
                   std::function<void(int)> showTab, QWidget* parent);

    // Asks for a check of the map as it is now, unless nothing it reads has changed; the list
    // and the captions follow when the check is done, away from this thread, and `shown` is
    // called then. The list is rebuilt only when its lines changed.
    void Refresh();
    // Waits for the check asked for last and shows it (tests, and a fix, which must act on the
    // map's problems as they are).
    void Settle();
    // Called each time a check's result is shown, for the button that opens the window.
    void OnShown(std::function<void()> shown) { shown_ = std::move(shown); }
    const std::vector<MapProblem>& Problems() const { return problems_; }
    // "Problems: 2 errors" (the gravest count) and all the counts, for the button that opens the
    // window.
    QString ButtonCaption() const { return caption_; }
    // "Problems: 12", for a button too narrow for the whole caption: its icon and its tip say what
    // is counted.
    QString BriefButtonCaption() const { return briefCaption_; }
    QString ButtonTip() const { return tip_; }
    // The gravest kind of problem the map has, none when it has none: the button's icon.
    std::optional<ProblemSeverity> Gravest() const { return gravest_; }

    QLabel* ProblemSummary;
    QListWidget* ProblemList;
    QPushButton* FixButton;

  private:
    void TakeResult();
    void Show(std::vector<MapProblem> found);
    void ShowSelected();
    void FixSelected();
    void ShowFixButton();
    const MapProblem* Selected() const;

    CommandHost& host_;
    std::function<void()> runCompileMap_;
    std::function<void(int)> showTab_;
    std::function<void()> shown_;
    std::vector<MapProblem> problems_;
    std::vector<std::string> lines_;
    QString caption_ = QStringLiteral("Problems");
    QString briefCaption_ = caption_;
    QString tip_;
    std::optional<ProblemSeverity> gravest_;
    // Last, so that it stops before anything it may report to goes.
    std::unique_ptr<ProblemChecker> checker_;
};

}  // namespace terramold
