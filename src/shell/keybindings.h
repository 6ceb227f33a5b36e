// SPDX-License-Identifier: GPL-3.0-or-later
// The key table's shortcuts on the main window. Each runs its command through one function the
// window gives; a map key gives way to a focused control that uses the key itself (a list's or a
// slider's arrows, a text box's Delete), so the side panel stays usable from the keyboard.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "editing/keytable.h"

class QKeyEvent;
class QShortcut;
class QWidget;

namespace terramold {

class KeyBindings : public QObject {
  public:
    KeyBindings(QWidget* window, std::function<void(KeyCommand)> run);
    ~KeyBindings() override;

    struct Binding {
        QShortcut* Shortcut;
        KeyCommand Command;
        KeyScope Scope;
    };
    const std::vector<Binding>& Bindings() const { return bindings_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    std::vector<Binding> bindings_;
};

// Whether the focused widget `focus` does something with `key` itself, so that a map key must
// leave it to it.
bool FocusUsesKey(const QWidget* focus, const QKeyEvent& key);

}  // namespace terramold
