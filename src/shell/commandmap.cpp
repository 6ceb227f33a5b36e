// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/commandmap.h"

#include <QWidget>

#include "editing/input/dispatch.h"

namespace terramold {

namespace {

// The window's shared procedures whose work the core does under a name that says what it does.
struct Procedure {
    const char* Window;
    const char* Core;
};
constexpr Procedure Procedures[] = {
    {"FormMouseDown", "ViewMousePress"},
    {"FormMouseMove", "ViewMouseMove"},
    {"FormMouseUp", "ViewMouseRelease (the release rules below)"},
    {"AppOnIdle", "IdleLoop::Pass"},
    {"AppOnActivate", "IdleLoop::ApplicationActivated"},
    {"AppOnDeactivate", "IdleLoop::ApplicationDeactivated"},
    {"FormCreate (the caption and the frame-rate mark)", "IdleLoop::SetUpCaption"},
    {"FormCloseQuery", "MayCloseWindow"},
    {"ReinitView", "RemakeView"},
    {"SaveUndo", "Editor::WriteUndoSnapshot"},
    {"UpdateInfo", "Editor::ShowMapInfo"},
    {"UpdateInfoText", "Editor::ShowModeText"},
    {"ChangeMode", "Editor::ChooseLimitTexts"},
    {"SetSpawn", "Editor::ShowSpawnPointCount"},
    {"SetCollider", "Editor::ShowColliderCount"},
    {"SpawnCount", "Document::RecountSpawnPoints"},
    {"ColliderCount", "Document::RecountColliders"},
    {"SetRenderProp", "Document::FindPropTop"},
    {"SetRenderWay", "Document::FindWayTop"},
    {"PolyAreaCheck", "LastPolygonHasArea"},
    {"RegistFileNameToHistory", "RecentFiles::PutOnTop"},
    {"LoadFileHistory", "LoadRecentFiles"},
    {"SaveFileHistory", "SaveRecentFiles"},
};

// The tab sheet a control sits on, else its window or dialog.
QString PlaceOf(const QObject* control) {
    const QObject* top = control;
    for (const QObject* o = control->parent(); o; o = o->parent()) {
        if (o->objectName().startsWith(QLatin1String("TabSheet"))) return o->objectName();
        top = o;
    }
    return top->objectName();
}

}  // namespace

void CommandMap::Add(QObject* control, const char* handler, const char* rule) {
    items_.push_back({control, handler, rule});
}

std::vector<CommandEntry> CommandMap::Entries() const {
    std::vector<CommandEntry> entries;
    for (const Item& item : items_) {
        if (!item.Control) continue;
        entries.push_back({item.Control->objectName(),
                           QString::fromLatin1(item.Control->metaObject()->className()),
                           PlaceOf(item.Control), QString::fromLatin1(item.Handler),
                           QString::fromLatin1(item.Rule), item.Control.data()});
    }
    return entries;
}

QString CommandMap::Markdown(const std::vector<CommandEntry>& entries) {
    QString text = QStringLiteral(
        "# Command map\n"
        "\n"
        "Each control of the editor's window: its object name and Qt class, where it sits, the\n"
        "`TForm1` handler it runs (named after the control and its event) and what that handler\n"
        "runs in the core (a rule of `src/editing/` or `src/tools/`, or a value of\n"
        "`EditorControls` that the rules read).\n"
        "The window test `CommandMap.ListsEveryWiredControl` builds this table from the window "
        "and\n"
        "fails when it differs; `TERRAMOLD_UPDATE_COMMAND_MAP=1 build/tests/terramold_shell_tests\n"
        "--gtest_filter=CommandMap.*` writes it anew.\n"
        "\n"
        "| control | widget | on | handler | core rule |\n"
        "|---|---|---|---|---|\n");
    for (const CommandEntry& e : entries)
        text += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                    .arg(e.Control, e.Widget, e.Place, e.Handler, e.Rule);
    text += QStringLiteral(
        "\n"
        "## Procedures\n"
        "\n"
        "The window's shared procedures, and the core functions that do their work under names\n"
        "that say what they do.\n"
        "\n"
        "| procedure | core |\n"
        "|---|---|\n");
    for (const Procedure& p : Procedures)
        text += QStringLiteral("| %1 | %2 |\n").arg(QLatin1String(p.Window), QLatin1String(p.Core));
    text += QStringLiteral(
        "\n"
        "## Release rules\n"
        "\n"
        "What a mouse button's release on the map view does: the rules of `ReleaseRules()`\n"
        "(`src/editing/input/dispatch.cpp`), tried in this order until one stops the release; a\n"
        "release no rule stops ends with the status text.\n"
        "\n"
        "| # | rule |\n"
        "|---|---|\n");
    int n = 0;
    for (const ReleaseRule& r : ReleaseRules())
        text += QStringLiteral("| %1 | %2 |\n").arg(++n).arg(QLatin1String(r.Name));
    return text;
}

void WireButtons(CommandHost& host, QObject* context,
                 std::initializer_list<ButtonCommand> buttons) {
    for (const ButtonCommand& b : buttons) {
        host.Commands().Add(b.Button, b.Handler, b.Rule);
        QObject::connect(b.Button, &QAbstractButton::clicked, context,
                         [&host, run = b.Run] { host.Run(run); });
    }
}

}  // namespace terramold
