// SPDX-License-Identifier: GPL-3.0-or-later
// The map changes only inside a change of the editor: whatever control of the window is worked,
// whatever its handler, the windows it opens or the frame the view draws after it do. What the
// compiler cannot see (a cast, a write from the view or the start-up sequence) shows here as a
// document that moved between two changes.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <set>

#include "document/safefile.h"
#include "editing/lifecycle/lifecycle.h"
#include "formfixture.h"
#include "shell/pagecontrol.h"
#include "support/documentaccess.h"
#include "support/documentflags.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

// Works a control once, as a user would: a click, the next entry of a list, a step of a slider,
// a number typed.
void Work(QObject* control) {
    if (auto* a = qobject_cast<QAction*>(control)) {
        a->trigger();
    } else if (auto* box = qobject_cast<QComboBox*>(control)) {
        if (box->count() == 0) return;
        const int next = (box->currentIndex() + 1) % box->count();
        box->setCurrentIndex(next);
        emit box->activated(next);
        if (box->isEditable()) box->setEditText(QStringLiteral("7"));
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        if (list->count() == 0) return;
        list->setCurrentRow((list->currentRow() + 1) % list->count());
        emit list->itemClicked(list->currentItem());
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
        slider->triggerAction(slider->value() < slider->maximum()
                                  ? QAbstractSlider::SliderPageStepAdd
                                  : QAbstractSlider::SliderPageStepSub);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QTest::keyClicks(edit, QStringLiteral("7"));
        QTest::keyClick(edit, Qt::Key_Return);
        emit edit->editingFinished();
    } else if (auto* pages = qobject_cast<PageControl*>(control)) {
        pages->setCurrentIndex((pages->currentIndex() + 1) % pages->count());
    } else if (auto* widget = qobject_cast<QWidget*>(control)) {
        // Pressed and released as the mouse does: some buttons act on the press, a label on
        // the click.
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    } else {
        ADD_FAILURE() << "no way to work " << control->objectName().toStdString() << " ("
                      << control->metaObject()->className() << ")";
    }
}

class ChangePath : public ::testing::Test {
  protected:
    FormFixture f;
    TForm1& W = *f.Form;
    Editor& E = W.Ed();
    uint64_t left = 0;  // the document as the last change left it
    std::string control;

    void SetUp() override {
        ASSERT_TRUE(W.ViewReady());
        left = DocumentFingerprint(E.Doc());
        // A dialog of the window's own (the options) is closed as soon as it shows.
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        });
        closer.start(10);
        E.SetChangeAudit([this](const Document& doc, bool opening) {
            if (opening) {
                EXPECT_EQ(DocumentFingerprint(doc), left)
                    << control << " changed the map before a change opened";
            } else {
                left = DocumentFingerprint(doc);
            }
        });
    }
    void TearDown() override {
        E.SetChangeAudit({});
        closer.stop();
    }
    // A map to work on, with a selection of each kind.
    void Select() {
        const Document& d = E.Doc();
        EditingState& s = E.Edit;
        if (d.Map.PolyCount >= 2 && s.DrawnVertexCount == 0) {
            s.SelectedPolygon = 1;
            s.MultiSelection[1] = 1;
            s.MultiSelection[2] = 2;
            s.MultiSelectionCount = 2;
        }
        if (d.WaypointCount > 0) s.SelectedWaypoint = 1;
        E.RebuildSelectionOverlay();
    }

    // Works every control of the window once; `prepare` arranges the map and scripts what the
    // dialogs answer before each.
    void WorkEveryControl(const std::function<void()>& prepare) {
        // The tool windows first, so that their controls are there to be worked.
        W.ProblemsButton->click();
        W.HistoryAction->trigger();
        for (const CommandEntry& entry : W.Commands().Entries()) {
            if (!entry.Object) continue;
            control = entry.Control.toStdString();
            prepare();
            Select();
            left = DocumentFingerprint(E.Doc());
            const size_t steps = E.History().UndoCount();
            unsigned changes = 0;
            E.SetChangeListener([&](const std::string& name, unsigned) {
                ++changes;
                Seen.insert(name);
            });
            Work(entry.Object);
            // What the handler left for later, and the frame the view draws of it.
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            if (!E.Compiling()) f.Frame();
            E.SetChangeListener({});
            EXPECT_EQ(DocumentFingerprint(E.Doc()), left)
                << control << " changed the map after its last change closed";
            if (changes == 0) {
                EXPECT_EQ(E.History().UndoCount(), steps) << control << " took a step unseen";
            }
        }
        control.clear();
    }

    QTimer closer;
    std::set<std::string> Seen;  // the names of the changes the walk went through
};

// Every question refused, every dialog cancelled: most commands end early, on a map with a
// selection.
TEST_F(ChangePath, EveryControlRefusedChangesTheMapOnlyInAChange) {
    f.Dialogs.Files = {FormFixture::DemoMap("jungle.pmk")};
    W.ToolButton1Click();
    ASSERT_GT(E.Doc().Map.PolyCount, 2);
    WorkEveryControl([this] {
        f.Dialogs.Answers.clear();
        f.Dialogs.Files.clear();
        f.Dialogs.Inputs.clear();
    });
}

// Every question answered yes, every dialog given something: the commands go all the way. Each
// control finds the map open again if the one before emptied it, with a clockwise polygon 1 that
// Select by number puts in order.
TEST_F(ChangePath, EveryControlAcceptedChangesTheMapOnlyInAChange) {
    const fs::path map = f.Dir / "walk.pmk";
    fs::copy_file(FormFixture::DemoMap("jungle.pmk"), map);
    ASSERT_TRUE(LoadFile(E, PathToUtf8(map)));
    const PolygonVertices clockwise = [&] {
        PolygonVertices v = E.Doc().Map.Vertices[1];
        std::swap(v[0], v[1]);
        return v;
    }();
    WorkEveryControl([&] {
        if (E.Doc().Map.PolyCount < 3) {
            ASSERT_TRUE(LoadFile(E, PathToUtf8(map)));
            W.ShowControls();
        }
        Writable(E).Map.Vertices[1] = clockwise;
        f.Dialogs.Answers.assign(4, true);
        f.Dialogs.Files.assign(2, PathToUtf8(map));
        f.Dialogs.Inputs.assign(2, std::string("1"));
        f.Dialogs.Colors.assign(2, 0x336699u);
        f.Dialogs.MenuChoices.assign(2, 0);
        f.Dialogs.ChoiceAnswers.assign(2, 0);
    });
    std::string seen;
    for (const std::string& name : Seen) seen += name + "; ";
    // The walk reached the commands: a few that only a full answer lets through.
    for (const char* name : {"Order polygon vertices", "Compile map", "Save map", "Open map",
                             "Send polygons back", "Paste 2 polygons", "Set background colour"})
        EXPECT_TRUE(Seen.count(name)) << name << " not among " << seen;
}

// Neither the start-up sequence nor a view made anew writes the map: the editor starts with the
// map its document was built as, and a new view is given the map as it is.
TEST_F(ChangePath, StartingAndRemakingTheViewLeaveTheMapAlone) {
    Document fresh(EditorStart);
    SetFlag(fresh.Saved, E.Doc().Saved);
    SetFlag(fresh.MapCompiled, E.Doc().MapCompiled);
    EXPECT_EQ(DocumentFingerprint(E.Doc()), DocumentFingerprint(fresh));

    f.Dialogs.Files = {FormFixture::DemoMap("fortress.pmk")};
    W.ToolButton1Click();
    const uint64_t opened = DocumentFingerprint(E.Doc());
    const size_t steps = E.History().UndoCount();
    for (const bool fullscreen : {true, false}) {
        W.WMSysCommand(fullscreen);
        f.Frame();
        EXPECT_EQ(DocumentFingerprint(E.Doc()), opened);
    }
    EXPECT_EQ(E.History().UndoCount(), steps);
    EXPECT_TRUE(E.Doc().Saved);
}

}  // namespace
}  // namespace terramold::test
