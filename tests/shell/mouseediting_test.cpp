// SPDX-License-Identifier: GPL-3.0-or-later
// Editing polygons in the real window: mouse events with modifiers on the map view, the
// selection buttons, and the texts the window shows.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "document/geometry.h"
#include "mousefixture.h"
#include "shell/polygonstab.h"

using namespace terramold;
using namespace terramold::test;

namespace {

class MouseEditing : public MouseFixture {};

TEST_F(MouseEditing, DrawSelectDragMultiSelectDeleteDivideAndUndo) {
    const TPolyMap& m = Ed().Doc().Map;
    EXPECT_EQ(Text(Form->Label1), "- Making Polygons");

    LeftClick(0, 0, Qt::ControlModifier);
    EXPECT_EQ(Text(Form->Label1), "- Making Polygon: Vertice 1");
    MoveTo(60, 10);  // the preview follows
    EXPECT_EQ(V(1)[1].X, 60);
    LeftClick(100, 10);
    EXPECT_EQ(Text(Form->Label1), "- Making Polygon: Vertice 2");
    LeftClick(10, 100);
    EXPECT_EQ(Text(Form->Label1), "- Making Polygons");
    ASSERT_EQ(m.PolyCount, 1);
    EXPECT_EQ(Text(Form->Label26), "Polygons: 1/10000");

    LeftClick(20, 20);
    EXPECT_EQ(Text(Form->CheckBox1), "Selected Poly: 1");
    EXPECT_TRUE(Form->CheckBox1->isChecked());

    // Shift-drag from inside, far from the corners: the whole polygon follows.
    Drag(Qt::LeftButton, Qt::ShiftModifier, 30, 30, 70, 50);
    EXPECT_EQ(V(1)[0].X, 40);
    EXPECT_EQ(V(1)[0].Y, 20);
    EXPECT_EQ(V(1)[2].X, 50);
    EXPECT_EQ(V(1)[2].Y, 120);

    Draw(150, 0, 250, 10, 160, 100);
    ASSERT_EQ(m.PolyCount, 2);
    LeftClick(60, 40, Qt::AltModifier);
    LeftClick(170, 20, Qt::AltModifier);
    EXPECT_EQ(Text(Form->CheckBox1), "Selected number: 2");
    EXPECT_EQ(Ed().Edit.SelectedPolygon, 0);

    RightClick(-300, 200, Qt::ControlModifier);
    EXPECT_EQ(m.PolyCount, 0);
    EXPECT_EQ(Text(Form->Label26), "Polygons: 0/10000");
    EXPECT_EQ(Text(Form->CheckBox1), "No Poly Selected");
    EXPECT_FALSE(Form->CheckBox1->isChecked());

    Draw(0, 0, 200, 0, 10, 200);
    LeftClick(30, 30);
    ASSERT_EQ(Ed().Edit.SelectedPolygon, 1);
    RightClick(100, 0, Qt::ShiftModifier);  // on the top edge
    ASSERT_EQ(m.PolyCount, 2);
    EXPECT_EQ(Text(Form->Label26), "Polygons: 2/10000");
    EXPECT_EQ(V(1)[1].X, 100);
    EXPECT_EQ(V(2)[0].X, 100);
    EXPECT_TRUE(PointInPolygon(m, 2, 150, 10));

    QTest::mouseClick(Form->ToolButton6, Qt::LeftButton);  // Undo
    EXPECT_EQ(m.PolyCount, 1);
    EXPECT_EQ(Text(Form->Label26), "Polygons: 1/10000");
    EXPECT_EQ(V(1)[1].X, 200);
    EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(MouseEditing, TheSelectionButtonsAndSelectByNumber) {
    PolygonsTab* tab = Form->TabSheet1;
    for (QWidget* w :
         {static_cast<QWidget*>(tab->CopyButton), static_cast<QWidget*>(tab->PasteButton),
          static_cast<QWidget*>(tab->Button9), static_cast<QWidget*>(tab->Button10),
          static_cast<QWidget*>(tab->CheckBox2), static_cast<QWidget*>(Form->Button13)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    const TPolyMap& m = Ed().Doc().Map;
    Draw(0, 0, 30, -40, 60, 0);
    LeftClick(30, -10);
    QTest::mouseClick(tab->CopyButton, Qt::LeftButton);
    Drag(Qt::RightButton, Qt::NoModifier, 0, 0, -100, 0);  // the view scrolls 100 to the right
    EXPECT_EQ(Ed().Camera().CameraX, 100);
    QTest::mouseClick(tab->PasteButton, Qt::LeftButton);
    ASSERT_EQ(m.PolyCount, 2);
    EXPECT_EQ(V(2)[0].X, V(1)[0].X + 100);
    EXPECT_EQ(Text(Form->Label26), "Polygons: 2/10000");

    QTest::mouseClick(tab->Button9, Qt::LeftButton);  // mirror the pasted one
    EXPECT_EQ(V(2)[0].X, 130);
    EXPECT_EQ(V(2)[1].X, 160);
    QTest::mouseClick(tab->Button10, Qt::LeftButton);  // and flip it
    const float c = -40.0f / 3.0f;
    EXPECT_FLOAT_EQ(V(2)[1].Y, 2 * c + 40);
    EXPECT_TRUE(PointInPolygon(m, 2, 130, 0));
    EXPECT_EQ(V(1)[0].Y, 0);  // the copied one stays

    Dialogs.Inputs = {std::string("abc"), std::string("1")};
    QTest::mouseClick(Form->Button13, Qt::LeftButton);
    ASSERT_EQ(Dialogs.Texts().size(), 1u);
    EXPECT_EQ(Dialogs.Texts()[0], "Please write number.");
    QTest::mouseClick(Form->Button13, Qt::LeftButton);
    EXPECT_EQ(Text(Form->CheckBox1), "Selected Poly: 1");
    EXPECT_EQ(Ed().Camera().CameraX, 30);
    EXPECT_EQ(Ed().Camera().CameraY, -13);

    // "Don't Connect vertices." keeps a new vertex where it was clicked.
    tab->CheckBox2->click();
    EXPECT_TRUE(Ed().Controls.DontConnectVertices);
    LeftClick(2, 1, Qt::ControlModifier);
    EXPECT_EQ(V(3)[0].X, 2);
    tab->CheckBox2->click();
    LeftClick(58, 2);
    EXPECT_EQ(V(3)[1].X, 60);  // snapped onto polygon 1's corner
}

}  // namespace
