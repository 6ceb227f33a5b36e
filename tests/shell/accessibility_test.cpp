// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology sees of the editor, read through Qt's accessibility interface as a
// screen reader's bridge reads it: every control reached from the window, each with its name
// (the text on it or its label) and its role; the tabs as tabs; the boxes named by their labels,
// their choice as their value; presses through the interface doing what a click does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <map>
#include <set>
#include <string>

#include "formfixture.h"
#include "shell/pagecontrol.h"
#include "shell/problemswindow.h"
#include "shell/wndoption.h"
#include "support/fakeview.h"

using namespace terramold;
using namespace terramold::test;

namespace {

QAccessibleInterface* Of(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

std::string Name(QObject* o) {
    return Of(o)->text(QAccessible::Name).trimmed().toStdString();
}

// Every interface under `root`, by the object it stands for, as a bridge walks the tree.
void Walk(QAccessibleInterface* i, std::map<QObject*, QAccessibleInterface*>& found,
          int depth = 0) {
    ASSERT_LT(depth, 40);
    if (!i || !i->isValid()) return;
    if (i->object()) found[i->object()] = i;
    for (int c = 0; c < i->childCount(); ++c) {
        QAccessibleInterface* child = i->child(c);
        ASSERT_TRUE(child) << i->text(QAccessible::Name).toStdString() << " child " << c;
        if (i->role() == QAccessible::ComboBox) {
            EXPECT_EQ(i->indexOfChild(child), c);
        }
        Walk(child, found, depth + 1);
    }
}

// The role a control of this kind must have; None for what is not a control.
QAccessible::Role ExpectedRole(QWidget* w) {
    if (qobject_cast<QComboBox*>(w)) return QAccessible::ComboBox;
    if (qobject_cast<QAbstractSlider*>(w)) return QAccessible::Slider;
    if (qobject_cast<QLineEdit*>(w)) return QAccessible::EditableText;
    if (qobject_cast<QRadioButton*>(w)) return QAccessible::RadioButton;
    if (qobject_cast<QCheckBox*>(w)) return QAccessible::CheckBox;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (w->parent() && w->parent()->objectName() == "TabRow") return QAccessible::PageTab;
        if (auto* t = qobject_cast<QToolButton*>(w); t && t->menu()) return QAccessible::ButtonMenu;
        return b->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }
    if (qobject_cast<QAbstractItemView*>(w)) return QAccessible::List;
    return QAccessible::NoRole;
}

// Every control under `root` is in the tree with a name and the role of its kind; a box's
// name is never just its value. Returns the controls checked.
int CheckEveryControl(QWidget* root) {
    std::map<QObject*, QAccessibleInterface*> found;
    Walk(Of(root), found);
    int controls = 0;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QAccessible::Role role = ExpectedRole(w);
        // A combo box's own list and text field are its parts, checked with it, and so are a
        // scroll area's bars.
        QWidget* parent = w->parentWidget();
        // Another window (the Problems window) is a tree of its own.
        if (w->window() != root) continue;
        if (role == QAccessible::NoRole || qobject_cast<QComboBox*>(parent) ||
            (parent && (parent->inherits("QComboBoxPrivateContainer") ||
                        parent->objectName().startsWith("qt_scrollarea"))))
            continue;
        SCOPED_TRACE(w->objectName().toStdString() + " (" + w->metaObject()->className() + ")");
        ++controls;
        auto it = found.find(w);
        if (it == found.end()) {
            ADD_FAILURE() << "not reachable from the window";
            continue;
        }
        QAccessibleInterface* i = it->second;
        EXPECT_FALSE(i->text(QAccessible::Name).trimmed().isEmpty());
        EXPECT_EQ(i->role(), role);
        if (role == QAccessible::ComboBox) {
            EXPECT_NE(i->text(QAccessible::Name), i->text(QAccessible::Value));
        }
    }
    return controls;
}

struct Accessible : FormFixture {
    Accessible() {
        QAccessible::setActive(true);
        WaitFor([&] { return Form->isVisible(); });
    }
};

TEST(Accessibility, EveryControlOfTheWindowHasItsNameAndRole) {
    Accessible f;
    // The hidden tab sheets too: a screen reader lists them as soon as they show.
    EXPECT_GT(CheckEveryControl(f.Form.get()), 80);
    EXPECT_GT(CheckEveryControl(f.Form->Problems), 1);
}

TEST(Accessibility, TheOptionsDialogsControlsAreNamedByTheirLabels) {
    EditorFixture fixture("accessible-options");
    struct NoAssociation : FileAssociationService {
        std::string Relate() override { return {}; }
        std::string Release() override { return {}; }
    } association;
    TWndOption w(*fixture.E, association);
    QAccessible::setActive(true);
    EXPECT_GT(CheckEveryControl(&w), 15);
    EXPECT_EQ(Name(w.ComboBox1), "TabStyle");
    EXPECT_EQ(Name(w.Edit2), "FPS Control(Set to 0 to full speed. Max100)");
    EXPECT_EQ(Name(w.GameDirEdit), "Game folder");
}

TEST(Accessibility, BoxesAreNamedByTheirLabelsAndShowTheirChoiceAsTheValue) {
    Accessible f;
    TForm1& w = *f.Form;
    struct Case {
        const char* Control;
        const char* Name;
        QAccessible::Role Role;
        const char* Value;  // nullptr: not checked
    };
    const Case cases[] = {
        {"ColorBox1", "Vertice 1", QAccessible::ComboBox, "White"},
        {"ColorBox3", "Vertice 3", QAccessible::ComboBox, "White"},
        {"ColorBox4", "Upper Color", QAccessible::ComboBox, "White"},
        {"ColorBox6", "Colored", QAccessible::ComboBox, "White"},
        {"PolyBox", "Polygon Type", QAccessible::ComboBox, "Normal"},
        {"GrenadeBox", "Grenades", QAccessible::ComboBox, "5"},
        {"WeatherBox", "Weather Effects", QAccessible::ComboBox, "None (default)"},
        {"ZoomBar", "Zoom", QAccessible::Slider, "200"},
        {"JetBar", "Jet fuel amount", QAccessible::Slider, "190"},
        {"AlphaBar", "Transparency", QAccessible::Slider, "255"},
        {"MapName", "Long Name or Description", QAccessible::EditableText, "New Korvan Map"},
        {"SceneryFiles", "Scenery files", QAccessible::List, nullptr},
        {"Panel1", "Map view", QAccessible::Canvas, nullptr},
        {"ToolBar1", "Tool bar", QAccessible::ToolBar, nullptr},
        {"Panel4", "Status bar", QAccessible::StatusBar, nullptr},
        {"ColorVisble", "Paint color", QAccessible::Button, nullptr},
        {"SceneryImage", "Scenery preview", QAccessible::Button, nullptr},
        {"leftc", "left(S)", QAccessible::CheckBox, nullptr},
        {"TabRow", "Tools", QAccessible::PageTabList, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Control);
        QWidget* control = w.findChild<QWidget*>(QString::fromLatin1(c.Control));
        ASSERT_TRUE(control);
        QAccessibleInterface* i = Of(control);
        if (*c.Name) {
            EXPECT_EQ(Name(control), c.Name);
        }
        EXPECT_EQ(i->role(), c.Role);
        if (c.Value) {
            EXPECT_EQ(i->text(QAccessible::Value).toStdString(), c.Value);
        }
    }
    // The label says that it labels the box.
    std::set<QString> labels;
    for (const auto& [label, relation] :
         Of(w.findChild<QWidget*>("ColorBox1"))->relations(QAccessible::Label))
        labels.insert(label->object()->objectName());
    EXPECT_EQ(labels, (std::set<QString>{"Label3", "GroupBox4"}));

    // A new choice changes the value, never the name.
    auto* box = w.findChild<QComboBox*>("ColorBox1");
    box->setCurrentIndex(box->findText("Red"));
    EXPECT_EQ(Name(box), "Vertice 1");
    EXPECT_EQ(Of(box)->text(QAccessible::Value), "Red");
}

TEST(Accessibility, TheSidePanelsTabsAreTabsThatPressAndSelect) {
    Accessible f;
    TForm1& w = *f.Form;
    const char* const captions[] = {"Polygons", "Scenery", "Waypoints", "Map"};
    for (int t = 0; t < 4; ++t) {
        QAccessibleInterface* tab = Of(w.PageControl->tabButton(t));
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), captions[t]);
        EXPECT_EQ(tab->state().selected, t == 0) << t;
        EXPECT_EQ(Name(w.PageControl->widget(t)), captions[t]);
        EXPECT_EQ(tab->parent()->role(), QAccessible::PageTabList);
    }
    // Pressed through the interface, as a switch device or a screen reader does.
    QAccessibleInterface* waypoints = Of(w.PageControl->tabButton(2));
    ASSERT_TRUE(waypoints->actionInterface());
    waypoints->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(w.PageControl->currentIndex(), 2);
    EXPECT_TRUE(waypoints->state().selected);
    EXPECT_FALSE(Of(w.PageControl->tabButton(0))->state().selected);
    // The arrow keys move between the tabs, as in any tab list.
    w.PageControl->tabButton(2)->setFocus();
    QTest::keyClick(w.PageControl->tabButton(2), Qt::Key_Right);
    EXPECT_EQ(w.PageControl->currentIndex(), 3);
    QTest::keyClick(w.PageControl->tabButton(3), Qt::Key_Right);
    EXPECT_EQ(w.PageControl->currentIndex(), 0);
    QTest::keyClick(w.PageControl->tabButton(0), Qt::Key_Left);
    EXPECT_EQ(w.PageControl->currentIndex(), 3);
    EXPECT_TRUE(w.PageControl->tabButton(3)->hasFocus());
}

TEST(Accessibility, TheClickableSwatchAndTheBoxesMenuWorkThroughTheInterface) {
    Accessible f;
    TForm1& w = *f.Form;
    // The paint colour swatch is a label that opens the colour dialog when clicked.
    QAccessibleInterface* swatch = Of(w.findChild<QWidget*>("ColorVisble"));
    ASSERT_TRUE(swatch->actionInterface());
    f.Dialogs.Colors.push_back(0xFF0000);
    swatch->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_FALSE(f.Dialogs.Shown.empty());
    EXPECT_EQ(f.Dialogs.Shown.back().What, ScriptedDialogs::Kind::Color);
    EXPECT_EQ(w.Ed().Controls.PaintSwatch, 0xFF0000u);

    auto* box = w.findChild<QComboBox*>("PolyBox");
    QAccessibleInterface* i = Of(box);
    EXPECT_TRUE(i->state().collapsed);
    i->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(f.WaitFor([&] { return box->view()->isVisible(); }));
    EXPECT_TRUE(i->state().expanded);
    ASSERT_EQ(i->childCount(), 1);
    EXPECT_EQ(i->child(0)->role(), QAccessible::List);
    EXPECT_EQ(i->child(0)->childCount(), box->count());
    box->hidePopup();
}

}  // namespace
