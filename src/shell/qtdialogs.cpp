// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/qtdialogs.h"

#include <algorithm>

#include <QColorDialog>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>
#include <QStyle>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace terramold {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Both letter cases of a pattern's letters: "*.PMK" gives "*.[pP][mM][kK]".
QString AnyCase(const QString& pattern) {
    QString out;
    for (QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QStringLiteral("[") + c.toLower() + c.toUpper() + QStringLiteral("]");
        else
            out += c;
    }
    return out;
}

}  // namespace

void WidenMessageBox(QMessageBox& box) {
    // A short text leaves a box narrower than its title, which the window manager then cuts.
    // The box lays itself out again on every show, so the width goes in as a spacer.
    const QFontMetrics metrics(box.font());
    const int width = std::max(360, metrics.horizontalAdvance(box.windowTitle()) + 160);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Stops and restarts the idle loop around a modal dialog.
class QtDialogs::Modal {
  public:
    explicit Modal(const QtDialogs& d) : d_(d) {
        if (d_.opening_) d_.opening_();
    }
    ~Modal() {
        if (d_.closed_) d_.closed_();
    }

  private:
    const QtDialogs& d_;
};

namespace {

// Sees whether a box was ever on the screen.
class ExposeWatch : public QObject {
  public:
    bool Exposed = false;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Expose) Exposed = true;
        return false;
    }
};

// Runs `box` until it is answered on the screen: a box that ended without ever being shown (its
// window never mapped, over a window not yet on the screen) has not been answered, and is shown
// again, a few times at most.
int ExecShown(QDialog& box) {
    box.winId();  // its window, to watch
    ExposeWatch watch;
    if (QWindow* w = box.windowHandle()) w->installEventFilter(&watch);
    int result = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        watch.Exposed = false;
        result = box.exec();
        if (watch.Exposed) break;
    }
    return result;
}

// A text this many lines long goes into a box that scrolls.
constexpr int LongTextLines = 24;

// An information box whose text scrolls, no taller than most of the screen: a long list does not
// push the OK button off it.
void LongTextBox(QWidget* parent, const QString& text, const QString& caption,
                 QMessageBox::Icon icon) {
    QDialog box(parent);
    box.setWindowTitle(caption);
    auto* grid = new QGridLayout(&box);
    auto* picture = new QLabel(&box);
    const QStyle::StandardPixmap kind =
        icon == QMessageBox::Critical  ? QStyle::SP_MessageBoxCritical
        : icon == QMessageBox::Warning ? QStyle::SP_MessageBoxWarning
                                       : QStyle::SP_MessageBoxInformation;
    picture->setPixmap(box.style()->standardIcon(kind).pixmap(32, 32));
    grid->addWidget(picture, 0, 0, Qt::AlignTop);
    auto* view = new QPlainTextEdit(text, &box);
    view->setObjectName(QStringLiteral("LongText"));
    view->setReadOnly(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette p = view->palette();
    p.setColor(QPalette::Base, box.palette().color(QPalette::Window));
    view->setPalette(p);
    grid->addWidget(view, 0, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    grid->addWidget(buttons, 1, 0, 1, 2);
    const QFontMetrics m(view->font());
    int widest = 0;
    for (const QString& line : text.split(QChar('\n')))
        widest = std::max(widest, m.horizontalAdvance(line));
    const QScreen* screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int lines = static_cast<int>(text.count(QChar('\n'))) + 1;
    box.resize(std::min(widest + 110, room.width() * 9 / 10),
               std::min(lines * m.lineSpacing() + 90, room.height() * 8 / 10));
    ExecShown(box);
}

}  // namespace

QString MessageText(const std::string& text) {
    QString t = Q(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t;
}

QString QtNameFilters(const std::vector<FileFilter>& filters) {
    // The dialog hides the last parenthesised group, so the name shows as written.
    QStringList list;
    for (const FileFilter& f : filters) {
        QStringList patterns;
        for (const QString& p : Q(f.Pattern).split(';', Qt::SkipEmptyParts))
            patterns << AnyCase(p.trimmed());
        list << Q(f.Name) + QStringLiteral(" (") + patterns.join(' ') + QStringLiteral(")");
    }
    return list.join(QStringLiteral(";;"));
}

void QtDialogs::InfoBox(const std::string& text) {
    OkBox(text, ApplicationTitle, MessageIcon::Information);
}

bool QtDialogs::ConfirmBox(const std::string& text) {
    Modal m(*this);
    QMessageBox box(QMessageBox::Question, ApplicationTitle, MessageText(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::No);
    WidenMessageBox(box);
    return ExecShown(box) == QMessageBox::Yes;
}

int QtDialogs::ChoiceBox(const std::string& text, const std::vector<std::string>& buttons,
                         int defaultButton) {
    Modal m(*this);
    QMessageBox box(QMessageBox::Question, ApplicationTitle, MessageText(text),
                    QMessageBox::NoButton, parent_);
    std::vector<QPushButton*> made;
    for (const std::string& b : buttons)
        made.push_back(box.addButton(Q(b), QMessageBox::ActionRole));
    if (defaultButton >= 0 && defaultButton < static_cast<int>(made.size()))
        box.setDefaultButton(made[static_cast<size_t>(defaultButton)]);
    // Escape is the answer that changes nothing: the second, as No is.
    if (made.size() > 1) box.setEscapeButton(made[1]);
    WidenMessageBox(box);
    ExecShown(box);
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return static_cast<int>(i);
    return -1;
}

bool QtDialogs::OkCancelBox(const std::string& text, const std::string& caption, MessageIcon icon) {
    Modal m(*this);
    QMessageBox box(IconOf(icon), Q(caption), MessageText(text),
                    QMessageBox::Ok | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Ok);
    WidenMessageBox(box);
    return ExecShown(box) == QMessageBox::Ok;
}

void QtDialogs::OkBox(const std::string& text, const std::string& caption, MessageIcon icon) {
    Modal m(*this);
    const QString shown = MessageText(text);
    if (shown.count(QChar('\n')) >= LongTextLines) {
        LongTextBox(parent_, shown, Q(caption), IconOf(icon));
        return;
    }
    QMessageBox box(IconOf(icon), Q(caption), shown, QMessageBox::Ok, parent_);
    WidenMessageBox(box);
    ExecShown(box);
}

std::optional<std::string> QtDialogs::FileDialog(const FileDialogRequest& r, bool save) {
    Modal m(*this);
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(QtNameFilters(r.Filters));
    // A name typed without an extension gets the default one.
    dialog.setDefaultSuffix(Q(r.DefaultExtension));
    if (!r.InitialDir.empty()) dialog.setDirectory(Q(r.InitialDir));
    if (!r.FileName.empty()) dialog.selectFile(Q(r.FileName));
    // With the old format's type chosen, a name typed without an extension is saved as one.
    const QStringList names = QtNameFilters(r.Filters).split(QStringLiteral(";;"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
        const auto i = static_cast<size_t>(names.indexOf(chosen));
        if (i < r.Filters.size()) {
            const std::string ext = ExtensionOfFilter(r.Filters[i]);
            dialog.setDefaultSuffix(Q(ext.empty() ? r.DefaultExtension : ext));
        }
    });
    // The dialog's own size cuts the size and date columns to "25....KiB".
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(std::max(dialog.width(), 780), std::max(dialog.height(), 460));
    if (auto* tree = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtDialogs::OpenFileDialog(const FileDialogRequest& r) {
    return FileDialog(r, false);
}

std::optional<std::string> QtDialogs::SaveFileDialog(const FileDialogRequest& r) {
    return FileDialog(r, true);
}

std::optional<uint32_t> QtDialogs::ColorDialog(uint32_t initial, CustomColors& custom) {
    Modal m(*this);
    for (int i = 0; i < CustomColorCount; ++i) {
        const uint32_t c = custom[static_cast<size_t>(i)];
        QColorDialog::setCustomColor(i, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, parent_);
    for (int i = 0; i < CustomColorCount; ++i) {
        const QColor c = QColorDialog::customColor(i);
        custom[static_cast<size_t>(i)] = static_cast<uint32_t>(c.red()) |
                                         static_cast<uint32_t>(c.green()) << 8 |
                                         static_cast<uint32_t>(c.blue()) << 16;
    }
    if (!chosen.isValid()) return {};
    return static_cast<uint32_t>(chosen.red()) | static_cast<uint32_t>(chosen.green()) << 8 |
           static_cast<uint32_t>(chosen.blue()) << 16;
}

std::optional<std::string> QtDialogs::InputBox(const std::string& caption,
                                               const std::string& prompt,
                                               const std::string& initial) {
    Modal m(*this);
    bool ok = false;
    const QString text = QInputDialog::getText(parent_, Q(caption), MessageText(prompt),
                                               QLineEdit::Normal, Q(initial), &ok);
    if (!ok) return {};
    return text.toStdString();
}

int QtDialogs::PopupMenu(const std::vector<std::string>& items) {
    std::vector<MenuItem> plain;
    for (const std::string& item : items) plain.push_back({item});
    return CheckMenu(plain);
}

int QtDialogs::CheckMenu(const std::vector<MenuItem>& items) {
    QMenu menu(parent_);
    std::vector<QAction*> actions;
    for (const MenuItem& item : items) {
        if (item.Text == "-") {
            actions.push_back(menu.addSeparator());
            continue;
        }
        QAction* a = menu.addAction(Q(item.Text));
        a->setCheckable(item.Checkable);
        a->setChecked(item.Checked);
        actions.push_back(a);
    }
    QAction* chosen = menu.exec(QCursor::pos());
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == chosen && chosen && !chosen->isSeparator()) return static_cast<int>(i);
    return -1;
}

RecoveryListAnswer QtDialogs::RecoveryList(const std::string& text,
                                           const std::vector<RecoveredMapRow>& rows) {
    Modal m(*this);
    QDialog dialog(parent_);
    dialog.setWindowTitle(QString::fromLatin1(ApplicationTitle));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(MessageText(text), &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* list = new QTreeWidget(&dialog);
    list->setObjectName(QStringLiteral("RecoveredMaps"));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHeaderLabels({QStringLiteral("Map"), QStringLiteral("File"), QStringLiteral("Changed"),
                           QStringLiteral("Size"), QStringLiteral("Note")});
    for (const RecoveredMapRow& r : rows)
        list->addTopLevelItem(
            new QTreeWidgetItem({Q(r.Map), Q(r.File), Q(r.Changed), Q(r.Size), Q(r.Note)}));
    for (int c = 0; c < list->columnCount(); ++c) list->resizeColumnToContents(c);
    if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    RecoveryListAnswer answer;
    auto add = [&](const char* caption, RecoveryAction action) {
        QPushButton* b =
            buttons->addButton(QString::fromLatin1(caption), QDialogButtonBox::ActionRole);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, &dialog, [&answer, &dialog, list, action] {
            answer.Action = action;
            for (QTreeWidgetItem* item : list->selectedItems())
                answer.Rows.push_back(list->indexOfTopLevelItem(item));
            std::sort(answer.Rows.begin(), answer.Rows.end());
            dialog.accept();
        });
        return b;
    };
    QPushButton* open = add("Open", RecoveryAction::Open);
    QPushButton* keep = add("Keep", RecoveryAction::Keep);
    QPushButton* discard = add("Discard", RecoveryAction::Discard);
    add("Keep All", RecoveryAction::KeepAll);
    add("Discard All", RecoveryAction::DiscardAll);
    auto follow = [=] {
        const auto chosen = list->selectedItems().size();
        open->setEnabled(chosen == 1);
        keep->setEnabled(chosen >= 1);
        discard->setEnabled(chosen >= 1);
    };
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, &dialog, follow);
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, open, &QPushButton::click);
    follow();
    layout->addWidget(buttons);
    dialog.resize(std::max(dialog.sizeHint().width(), 640), dialog.sizeHint().height());
    // Closed without a choice: everything is kept.
    if (dialog.exec() != QDialog::Accepted) return {};
    return answer;
}

}  // namespace terramold
