// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace terramold {

namespace {

const char* const RoleProperty = "terramoldAccessibleRole";
const char* const ClickableProperty = "terramoldClickable";

QString Stripped(QString text) {
    // An "&" marks the keyboard accelerator ("left(&S)"); "&&" is a plain "&".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

// Qt's own combo box on Linux gives its value as its name; here the name is the label's (or the
// set name) and the value is what is chosen, as on every other system.
class AccessibleComboBox : public QAccessibleWidget {
  public:
    explicit AccessibleComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    int childCount() const override { return Box()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(Box()->view());
        if (index == 1 && Box()->isEditable())
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == Box()->view()) return 0;
        if (Box()->isEditable() && child->object() == Box()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QLineEdit* edit = Box()->isEditable() ? Box()->lineEdit() : nullptr;
        if (edit && edit->rect().contains(edit->mapFromGlobal(QPoint(x, y)))) return child(1);
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Box()->isEditable() ? Box()->lineEdit()->text() : Box()->currentText();
        const QString s = QAccessibleWidget::text(t);
        // A box with no label at all is still told apart by what it shows.
        if (t == QAccessible::Name && s.isEmpty()) return text(QAccessible::Value);
        return s;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Box()->view()->isVisible();
        s.collapsed = !s.expanded;
        s.editable = Box()->isEditable();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == showMenuAction() || name == pressAction()) {
            if (Box()->view()->isVisible())
                Box()->hidePopup();
            else
                Box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

  private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

// A tab of the side panel's row: a checkable button to Qt, a tab, selected while its page shows,
// to the user.
class AccessiblePageTab : public QAccessibleWidget {
  public:
    explicit AccessiblePageTab(QAbstractButton* tab)
        : QAccessibleWidget(tab, QAccessible::PageTab) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Stripped(Tab()->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = Tab()->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction())
            Tab()->click();
        else
            QAccessibleWidget::doAction(name);
    }

  private:
    QAbstractButton* Tab() const { return static_cast<QAbstractButton*>(widget()); }
};

// A label or a picture that acts on a click.
class AccessibleClickable : public QAccessibleWidget {
  public:
    explicit AccessibleClickable(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            if (auto* label = qobject_cast<QLabel*>(widget())) s = Stripped(label->text());
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // The same press and release the mouse would give, in the middle of the control.
        const QPointF middle = QRectF(widget()->rect()).center();
        const QPointF global = widget()->mapToGlobal(middle);
        QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget(), &release);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    if (w->property(ClickableProperty).toBool()) return new AccessibleClickable(w);
    const QVariant role = w->property(RoleProperty);
    if (role.isValid()) {
        const auto r = static_cast<QAccessible::Role>(role.toInt());
        if (r == QAccessible::PageTab)
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                return new AccessiblePageTab(button);
        return new QAccessibleWidget(w, r);
    }
    if (className == QLatin1String("QComboBox"))
        return new AccessibleComboBox(static_cast<QComboBox*>(w));
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

namespace {

// Qt makes a widget's interface at its first change of text, whether assistive technology
// listens or not; one made before the role was set is replaced, so that the next question gets
// the right one.
void ReplaceInterface(QWidget* w, QAccessible::Role role) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    if (i && i->role() != role) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
}

}  // namespace

void SetAccessibleRole(QWidget* w, QAccessible::Role role) {
    w->setProperty(RoleProperty, static_cast<int>(role));
    ReplaceInterface(w, role);
}

void SetClickable(QWidget* w) {
    w->setProperty(ClickableProperty, true);
    ReplaceInterface(w, QAccessible::Button);
}

void NameControls(QWidget* root, std::initializer_list<ControlName> names) {
    for (const ControlName& n : names) {
        auto* control = root->findChild<QWidget*>(QLatin1String(n.Control));
        if (!control) continue;
        QString name = n.Name ? QString::fromUtf8(n.Name) : QString();
        if (n.Label) {
            QWidget* label = root->findChild<QWidget*>(QLatin1String(n.Label));
            if (auto* l = qobject_cast<QLabel*>(label)) {
                name = Stripped(l->text());
                l->setBuddy(control);
            } else if (auto* g = qobject_cast<QGroupBox*>(label)) {
                name = Stripped(g->title());
            }
        }
        if (name.isEmpty()) continue;
        control->setAccessibleName(name);
        // An editable box's text field is the same control to the user.
        if (auto* box = qobject_cast<QComboBox*>(control); box && box->lineEdit())
            box->lineEdit()->setAccessibleName(name);
    }
}

}  // namespace terramold
