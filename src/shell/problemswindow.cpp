// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/problemswindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>

#include "document/ansitext.h"
#include "editing/problems/problemslist.h"
#include "shell/widgets.h"

namespace terramold {

namespace {

QIcon SeverityIcon(const QStyle* style, ProblemSeverity s) {
    switch (s) {
        case ProblemSeverity::Error:
            return style->standardIcon(QStyle::SP_MessageBoxCritical);
        case ProblemSeverity::Warning:
            return style->standardIcon(QStyle::SP_MessageBoxWarning);
        case ProblemSeverity::Note:
            break;
    }
    return style->standardIcon(QStyle::SP_MessageBoxInformation);
}

QString Counted(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

bool SameProblem(const MapProblem& a, const MapProblem& b) {
    return a.Kind == b.Kind && a.Object == b.Object && a.Number == b.Number && a.Other == b.Other;
}

}  // namespace

ProblemsWindow::ProblemsWindow(CommandHost& host, std::function<void()> runCompileMap,
                               std::function<void(int)> showTab, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      host_(host),
      runCompileMap_(std::move(runCompileMap)),
      showTab_(std::move(showTab)) {
    setObjectName(QStringLiteral("ProblemsWindow"));
    setWindowTitle(QStringLiteral("Problems"));
    auto* layout = new QVBoxLayout(this);
    ProblemSummary = new QLabel(this);
    ProblemSummary->setObjectName(QStringLiteral("ProblemSummary"));
    ProblemSummary->setWordWrap(true);
    layout->addWidget(ProblemSummary);
    ProblemList = new QListWidget(this);
    ProblemList->setObjectName(QStringLiteral("ProblemList"));
    ProblemList->setWordWrap(true);
    ProblemList->setTextElideMode(Qt::ElideNone);
    ProblemList->setUniformItemSizes(false);
    layout->addWidget(ProblemList, 1);
    auto* row = new QHBoxLayout;
    auto* hint = new QLabel(QStringLiteral("A click on a problem shows it on the map."), this);
    hint->setWordWrap(true);
    row->addWidget(hint, 1);
    FixButton = new QPushButton(QStringLiteral("Fix"), this);
    FixButton->setObjectName(QStringLiteral("FixButton"));
    row->addWidget(FixButton);
    layout->addLayout(row);
    resize(340, 380);

    host_.Commands().Add(ProblemList, "ProblemListClick", "ShowProblem");
    host_.Commands().Add(FixButton, "FixButtonClick", "ApplyFix");
    // Arrow keys move through the list as clicks do.
    connect(ProblemList, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    connect(ProblemList, &QListWidget::itemClicked, this, [this] { ShowSelected(); });
    connect(FixButton, &QPushButton::clicked, this, [this] { FixSelected(); });
    ShowFixButton();
    // The checker's thread says when a result is ready; it is shown on this one.
    checker_ = std::make_unique<ProblemChecker>([this] {
        QMetaObject::invokeMethod(
            this, [this] { TakeResult(); }, Qt::QueuedConnection);
    });
}

const MapProblem* ProblemsWindow::Selected() const {
    const int row = ProblemList->currentRow();
    if (row < 0 || row >= static_cast<int>(problems_.size())) return nullptr;
    return &problems_[static_cast<size_t>(row)];
}

void ProblemsWindow::Refresh() {
    checker_->Request(host_.Ed());
}

void ProblemsWindow::Settle() {
    checker_->Wait();
    TakeResult();
}

void ProblemsWindow::TakeResult() {
    std::optional<std::vector<MapProblem>> found = checker_->Take();
    if (!found) return;
    Show(std::move(*found));
    if (shown_) shown_();
}

void ProblemsWindow::Show(std::vector<MapProblem> found) {
    std::vector<std::string> lines;
    lines.reserve(found.size());
    for (const MapProblem& p : found) lines.push_back(DescribeProblem(p));
    if (lines == lines_ && ProblemList->count() == static_cast<int>(found.size())) {
        problems_ = std::move(found);
        return;
    }
    std::optional<MapProblem> was;
    if (const MapProblem* p = Selected()) was = *p;
    problems_ = std::move(found);
    lines_ = std::move(lines);

    int errors = 0, warnings = 0, notes = 0;
    for (const MapProblem& p : problems_)
        (p.Severity == ProblemSeverity::Error     ? errors
         : p.Severity == ProblemSeverity::Warning ? warnings
                                                  : notes)++;
    QStringList counts;
    if (errors > 0) counts << Counted(errors, "error", "errors");
    if (warnings > 0) counts << Counted(warnings, "warning", "warnings");
    if (notes > 0) counts << Counted(notes, "note", "notes");
    gravest_ = errors > 0     ? std::optional(ProblemSeverity::Error)
               : warnings > 0 ? std::optional(ProblemSeverity::Warning)
               : notes > 0    ? std::optional(ProblemSeverity::Note)
                              : std::nullopt;
    const int gravestCount = errors > 0 ? errors : warnings > 0 ? warnings : notes;
    // The button has room for the gravest count only; its tip gives them all.
    caption_ =
        QStringLiteral("Problems: ") + (counts.isEmpty() ? QStringLiteral("none") : counts.front());
    briefCaption_ = counts.isEmpty() ? QStringLiteral("Problems: none")
                                     : QStringLiteral("Problems: %1").arg(gravestCount);
    tip_ = counts.isEmpty() ? QStringLiteral("No problems") : counts.join(QStringLiteral(", "));
    ProblemSummary->setText(
        problems_.empty()
            ? QStringLiteral("No problems: the game can play this map as it is.")
            : counts.join(QStringLiteral(", ")) +
                  QStringLiteral(". Errors make the map misbehave in the game, warnings are "
                                 "probably not what you meant, notes are worth knowing."));

    const QSignalBlocker block(ProblemList);
    ProblemList->clear();
    int keep = -1;
    for (size_t i = 0; i < problems_.size(); ++i) {
        const QString text = Q(Cp1252ToUtf8(lines_[i]));
        auto* item = new QListWidgetItem(SeverityIcon(style(), problems_[i].Severity), text);
        item->setToolTip(text);
        ProblemList->addItem(item);
        if (was && keep < 0 && SameProblem(*was, problems_[i])) keep = static_cast<int>(i);
    }
    ProblemList->setCurrentRow(keep);
    ShowFixButton();
}

void ProblemsWindow::ShowFixButton() {
    const MapProblem* p = Selected();
    const ProblemFix fix = p ? FixOf(*p) : ProblemFix::None;
    FixButton->setEnabled(fix != ProblemFix::None);
    FixButton->setText(fix == ProblemFix::None ? QStringLiteral("Fix")
                                               : QString::fromLatin1(FixCaption(fix)));
}

void ProblemsWindow::ShowSelected() {
    ShowFixButton();
    const MapProblem* p = Selected();
    if (!p) return;
    const MapProblem problem = *p;
    const ShownProblem shown = ShowProblem(host_.Ed(), problem);
    if (shown.Tab >= 0 && showTab_) showTab_(shown.Tab);
    host_.ShowControls();
}

void ProblemsWindow::FixSelected() {
    // A list a moment older than the map offers nothing its fix would not find still there.
    const MapProblem* p = Selected();
    if (!p) return;
    const MapProblem problem = *p;
    ApplyFix(host_.Ed(), problem, runCompileMap_);
    host_.ShowControls();
    Refresh();
}

}  // namespace terramold
