// SPDX-License-Identifier: GPL-3.0-or-later
// The command map: each control of the window with its TForm1 handler (named after the control
// and its event) and the core rule that handler runs, so that a reader goes from the window's
// layout to the core by either name. The window lists its controls as it wires them;
// docs/command-map.md is the table they make, and a test keeps it in step. The tab sheets get the
// editor and a way to show what a rule left through CommandHost, not the whole window.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <initializer_list>
#include <vector>

namespace terramold {

class Editor;

struct CommandEntry {
    QString Control;            // the control's object name
    QString Widget;             // its Qt class
    QString Place;              // the tab sheet, dialog or window it sits on
    QString Handler;            // the TForm1 handler, named after the control and event
    QString Rule;               // what the handler runs in the core (a function or a control value)
    QObject* Object = nullptr;  // the control itself, for a test that works every one
};

class CommandMap {
  public:
    // `control` runs `rule` from `handler`. Its name, class and place are read when the map is
    // listed, once the window is built.
    void Add(QObject* control, const char* handler, const char* rule);
    std::vector<CommandEntry> Entries() const;
    // The entries as the Markdown table of docs/command-map.md lists them.
    static QString Markdown(const std::vector<CommandEntry>& entries);

  private:
    struct Item {
        QPointer<QObject> Control;
        const char* Handler;
        const char* Rule;
    };
    std::vector<Item> items_;
};

// What a tab sheet or dialog needs of the window.
class CommandHost {
  public:
    virtual Editor& Ed() = 0;
    // Makes every control show what the editor holds.
    virtual void ShowControls() = 0;
    virtual CommandMap& Commands() = 0;

    // Runs `rule` on the editor, then shows what it left.
    template <class Rule>
    void Run(Rule&& rule) {
        rule(Ed());
        ShowControls();
    }

  protected:
    ~CommandHost() = default;
};

// A button that runs one rule of the editor when clicked.
struct ButtonCommand {
    QAbstractButton* Button;
    const char* Handler;
    const char* Rule;
    void (*Run)(Editor&);
};

// Wires each button to its rule through `host` and enters it in the command map; `context` owns
// the connections.
void WireButtons(CommandHost& host, QObject* context, std::initializer_list<ButtonCommand> buttons);

}  // namespace terramold
