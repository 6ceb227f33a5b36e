// SPDX-License-Identifier: GPL-3.0-or-later
// The command map of docs/ as the window wires it: the table in the file is the one the window
// makes, and no control of the window is left out of it.
#include "shell/commandmap.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>

#include "formfixture.h"
#include "shell/pagecontrol.h"

namespace terramold::test {
namespace {

const QString MapFile = QStringLiteral(TERRAMOLD_TEST_DATA "/../../docs/command-map.md");

TEST(CommandMap, ListsEveryWiredControl) {
    FormFixture f;
    const std::vector<CommandEntry> entries = f.Form->Commands().Entries();
    const QString table = CommandMap::Markdown(entries);

    if (qEnvironmentVariableIsSet("TERRAMOLD_UPDATE_COMMAND_MAP")) {
        QFile out(MapFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(table.toUtf8());
    }
    QFile in(MapFile);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << MapFile.toStdString();
    EXPECT_EQ(QString::fromUtf8(in.readAll()).toStdString(), table.toStdString())
        << "docs/command-map.md is stale; see its head for how to write it anew";

    QSet<QString> listed;
    for (const CommandEntry& e : entries) {
        EXPECT_FALSE(e.Control.isEmpty()) << e.Rule.toStdString();
        EXPECT_FALSE(e.Rule.isEmpty()) << e.Control.toStdString();
        EXPECT_FALSE(listed.contains(e.Control)) << "twice: " << e.Control.toStdString();
        listed.insert(e.Control);
    }
    // Every control a user can work is in the table. Not in it: what the window keeps hidden, the
    // page control's own tab buttons (the page control is listed) and the selection box, which
    // only shows.
    QStringList missing;
    for (QWidget* w : f.Form->findChildren<QWidget*>()) {
        const bool control =
            qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractSlider*>(w) || qobject_cast<QListWidget*>(w) ||
            (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parent()));
        if (!control || w->objectName().isEmpty() || w->objectName().startsWith(u"qt_")) continue;
        const bool tab =
            w->parentWidget() && qobject_cast<PageControl*>(w->parentWidget()->parent());
        if (w->isHidden() || qobject_cast<PageControl*>(w->parent()) || tab ||
            w == f.Form->CheckBox1)
            continue;
        if (!listed.contains(w->objectName())) missing << w->objectName();
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}

}  // namespace
}  // namespace terramold::test
