// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/keybindings.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

#include "shell/pagecontrol.h"

namespace terramold {

namespace {

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool TakesText(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return true;
    const auto* box = qobject_cast<const QComboBox*>(w);
    return box && box->isEditable();
}

// One of the side panel's tabs, in the row above its pages.
bool IsPageTab(const QWidget* w) {
    const QWidget* row = w->parentWidget();
    return qobject_cast<const QToolButton*>(w) && row &&
           qobject_cast<const PageControl*>(row->parentWidget());
}

// A key some map binding uses, whatever the modifiers ("+" comes with Shift on most keyboards).
bool IsMapKey(const QKeyEvent& e, const std::vector<KeyBindings::Binding>& bindings) {
    for (const KeyBindings::Binding& b : bindings)
        if (b.Scope == KeyScope::Map && int(b.Shortcut->key()[0].key()) == e.key()) return true;
    return false;
}

}  // namespace

bool FocusUsesKey(const QWidget* focus, const QKeyEvent& key) {
    if (!focus) return false;
    if (TakesText(focus)) return true;
    if (!IsArrow(key.key())) return false;
    // Moving through a list, a slider, the items of a drop-down list, the tabs, a group of
    // radio buttons.
    return qobject_cast<const QAbstractItemView*>(focus) ||
           qobject_cast<const QAbstractSlider*>(focus) || qobject_cast<const QComboBox*>(focus) ||
           qobject_cast<const QTabBar*>(focus) || qobject_cast<const QRadioButton*>(focus) ||
           IsPageTab(focus);
}

KeyBindings::KeyBindings(QWidget* window, std::function<void(KeyCommand)> run)
    : QObject(window), window_(window) {
    for (const KeyRow& row : KeyTable())
        for (const KeyShortcut& k : row.Shortcuts) {
            auto* s = new QShortcut(QKeySequence(QString::fromLatin1(k.Keys)), window);
            s->setContext(Qt::WindowShortcut);
            const KeyCommand command = k.Command;
            connect(s, &QShortcut::activated, window, [run, command] { run(command); });
            bindings_.push_back({s, command, row.Scope});
        }
    qApp->installEventFilter(this);
}

KeyBindings::~KeyBindings() {
    qApp->removeEventFilter(this);
}

bool KeyBindings::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != window_ && !window_->isAncestorOf(w))) return false;
    const auto& key = static_cast<QKeyEvent&>(*event);
    // Accepted, the key goes to the widget rather than to the shortcut.
    if (IsMapKey(key, bindings_) && FocusUsesKey(w, key)) event->accept();
    return false;
}

}  // namespace terramold
