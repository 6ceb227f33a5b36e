// SPDX-License-Identifier: GPL-3.0-or-later
// The map tools on the real window: colour boxes, the brush dragged with the mouse, the type
// box, and the "Map" tab carried through a saved file.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>

#include "document/geometry.h"
#include "editing/tabs/polygons/polygontools.h"
#include "mousefixture.h"
#include "shell/maptab.h"
#include "shell/pagecontrol.h"
#include "shell/polygonstab.h"
#include "support/documentaccess.h"
#include "support/documentflags.h"

namespace terramold::test {

namespace {

class MapToolsWindow : public MouseFixture {
  protected:
    PolygonsTab& Polygons() { return *Form->TabSheet1; }
    MapTab& Map() { return *Form->TabSheet4; }
    // A polygon put straight into the document, shown at once.
    int32_t AddPolygon(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t color) {
        TPolyMap& m = Writable(Ed()).Map;
        const int32_t n = ++m.PolyCount;
        auto& v = m.Vertices[static_cast<size_t>(n)];
        v[0] = FillVertex(color, x1, y1, 1, 1, 0, 0);
        v[1] = FillVertex(color, x2, y2, 1, 1, 0, 0);
        v[2] = FillVertex(color, x3, y3, 1, 1, 0, 0);
        ComputePolygonNormals(m, n);
        Ed().RefreshBuffers();
        return n;
    }
    void ClickOn(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(8, w->height() / 2));
        Frame();
    }
    void Key(QWidget* w, Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(w, key);
    }
    void ShowTab(int tab) {
        QTest::mouseClick(Form->PageControl->tabButton(tab), Qt::LeftButton);
        ASSERT_EQ(Form->PageControl->currentIndex(), tab);
    }
    int ColorDialogs() const {
        int n = 0;
        for (const auto& m : Dialogs.Shown) n += m.What == ScriptedDialogs::Kind::Color;
        return n;
    }
};

}  // namespace

TEST_F(MapToolsWindow, ChoosingCustomInAColourBoxOpensTheColourDialog) {
    TColorComboBox* box = Polygons().ColorBox1;
    ASSERT_TRUE(box->isEnabled());
    EXPECT_EQ(box->count(), 17);
    EXPECT_EQ(box->itemText(0).toStdString(), "Custom");
    EXPECT_EQ(box->itemText(16).toStdString(), "White");
    Dialogs.Colors = {0x563412u};
    Key(box, Qt::Key_Home);
    EXPECT_EQ(ColorDialogs(), 1);
    ASSERT_EQ(Dialogs.ColorCustoms.size(), 1u);
    EXPECT_EQ(Dialogs.ColorCustoms[0], Ed().Controls.CustomColors);
    EXPECT_EQ(box->currentIndex(), ColorBoxCustom);
    EXPECT_EQ(Ed().Controls.VertexColors[0].Color(), 0x563412u);

    // Get Colors from a polygon shows its colours without a dialog.
    const int32_t p = AddPolygon(0, 0, 40, 0, 40, 40, 0xFF0000FF);
    Ed().Edit.SelectedPolygon = p;
    ClickOn(Polygons().Button6);
    EXPECT_EQ(box->currentIndex(), 13);  // "Blue"
    EXPECT_EQ(ColorDialogs(), 1);
}

TEST_F(MapToolsWindow, BackgroundBoxesListTheSystemColours) {
    ShowTab(3);
    TColorComboBox* upper = Map().ColorBox4;
    ASSERT_TRUE(upper->isEnabled());
    EXPECT_EQ(upper->count(), ColorBoxWithSystemCount);
    // Cancelled: "Custom" with its colour so far, white.
    Writable(Ed()).Map.BackgroundColorTop = 0x80000000;
    Key(upper, Qt::Key_Home);
    EXPECT_EQ(ColorDialogs(), 1);
    EXPECT_EQ(upper->currentIndex(), ColorBoxCustom);
    EXPECT_EQ(Ed().Doc().Map.BackgroundColorTop, 0xFFFFFFFFu);
    // The last system colour, as the desktop shows it.
    Key(upper, Qt::Key_End);
    const QColor tip = QApplication::palette().color(QPalette::Active, QPalette::ToolTipBase);
    EXPECT_EQ(upper->currentIndex(), ColorBoxWithSystemCount - 1);
    EXPECT_EQ(Ed().Doc().Map.BackgroundColorTop,
              0xFF000000u | static_cast<uint32_t>(tip.rgb() & 0xFFFFFF));
    EXPECT_EQ(Ed().Doc().Map.BackgroundVertices[0].Color, Ed().Doc().Map.BackgroundColorTop);
    EXPECT_EQ(ColorDialogs(), 1);
}

TEST_F(MapToolsWindow, PaintingWithTheMousePaintsTheVerticesItPasses) {
    const int32_t p = AddPolygon(0, 0, 30, 0, 30, 30, 0xFF000000);
    const int32_t far = AddPolygon(300, 0, 330, 0, 330, 30, 0xFF000000);
    ClickOn(Polygons().PaintColor);
    ASSERT_TRUE(Ed().Controls.PaintColor);
    ASSERT_TRUE(Polygons().Quick->isEnabled());
    ClickOn(Polygons().Quick);
    Dialogs.Colors = {0x00FF00u};
    ClickOn(Polygons().ColorVisble);
    EXPECT_EQ(Ed().Controls.PaintSwatch, 0x00FF00u);
    EXPECT_TRUE(Polygons().ColorVisble->styleSheet().contains(QStringLiteral("#00ff00")));

    Drag(Qt::LeftButton, Qt::NoModifier, 0, 0, 30, 30);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(V(p)[static_cast<size_t>(k)].Color, 0xFF00FF00u) << k;
    EXPECT_EQ(V(far)[0].Color, 0xFF000000u);
    // Painting is not selecting.
    EXPECT_EQ(Ed().Edit.SelectedPolygon, 0);
}

TEST_F(MapToolsWindow, DarkenToggleAndDrag) {
    const int32_t p = AddPolygon(0, 0, 30, 0, 30, 30, 0xFF808080);
    QToolButton* darken = Polygons().Darken;
    ASSERT_TRUE(darken->isEnabled());
    ClickOn(darken);
    EXPECT_TRUE(darken->isChecked());
    EXPECT_TRUE(Ed().Controls.Darken);
    EXPECT_FALSE(
        Ed().HasSnapshot());  // choosing changes nothing: the stroke's press takes the step
    ClickOn(Polygons().Lighten);
    EXPECT_FALSE(darken->isChecked());
    EXPECT_TRUE(Polygons().Lighten->isChecked());
    ClickOn(darken);
    EXPECT_FALSE(Polygons().Lighten->isChecked());

    Drag(Qt::LeftButton, Qt::NoModifier, 10, 10, 20, 10);
    // Good for one drag: the release put it up, and selected nothing.
    EXPECT_FALSE(darken->isChecked());
    EXPECT_EQ(Ed().Edit.SelectedPolygon, 0);
    for (int k = 0; k < 3; ++k) EXPECT_LT(V(p)[static_cast<size_t>(k)].Color & 0xFF, 0x80u) << k;
    // Undo returns to the colours before the drag.
    ClickOn(Form->ToolButton6);
    EXPECT_EQ(V(p)[0].Color, 0xFF808080u);
}

TEST_F(MapToolsWindow, TypeAndTextureTools) {
    const int32_t a = AddPolygon(0, 0, 30, 0, 30, 30, 0xFFFFFFFF);
    const int32_t b = AddPolygon(100, 0, 130, 0, 130, 30, 0xFFFFFFFF);
    Ed().Edit.SelectedPolygon = a;
    QComboBox* type = Polygons().PolyBox;
    Key(type, Qt::Key_End);
    EXPECT_EQ(type->currentText().toStdString(), "Lava");
    ClickOn(Polygons().Button7);
    EXPECT_EQ(Ed().Doc().Map.PolyTypes[static_cast<size_t>(a)], PolyTypeLava);
    Key(type, Qt::Key_Home);
    ClickOn(Polygons().Button8);
    EXPECT_EQ(type->currentIndex(), PolyTypeLava);

    Writable(Ed()).Map.Vertices[static_cast<size_t>(a)][0].Tu = 3;
    ClickOn(Polygons().ToolButton11);
    EXPECT_EQ(V(a)[0].Tu, (0.0f - 320.0f) / 640.0f * 4.0f);

    ClickOn(Polygons().Button11);  // SendBack
    EXPECT_EQ(V(1)[0].X, 0);
    Ed().Edit.SelectedPolygon = b;
    ClickOn(Polygons().Button11);
    EXPECT_EQ(V(1)[0].X, 100);
    EXPECT_EQ(Ed().Doc().Map.PolyTypes[2], PolyTypeLava);
    EXPECT_EQ(Form->CheckBox1->text().toStdString(), "No Poly Selected");
}

TEST_F(MapToolsWindow, MapTabValuesComeBackFromTheSavedFile) {
    ShowTab(3);
    MapTab& t = Map();
    QLineEdit* name = t.MapName;
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Desert Storm of the South Oasis Tonight"));
    EXPECT_EQ(t.Label2->text().toStdString(), "39/38");
    EXPECT_EQ(t.Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(t.Label2->text().toStdString(), "38/38");
    EXPECT_NE(t.Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    Dialogs.Colors = {0x563412u};
    Key(t.ColorBox4, Qt::Key_Home);
    Key(t.ColorBox5, Qt::Key_Up, 3);  // White, Aqua, Fuchsia, Blue
    Key(t.JetBox, Qt::Key_End);       // "Custom"
    Key(t.JetBar, Qt::Key_Right, 3);
    EXPECT_EQ(t.Label29->text().toStdString(), "193");
    EXPECT_EQ(t.JetBox->currentText().toStdString(), "Custom");
    for (auto [box, text] : {std::pair{t.GrenadeBox, "7"}, {t.MedicBox, "12"}}) {
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(text));
    }
    Key(t.WeatherBox, Qt::Key_Down, 2);
    Key(t.StepBox, Qt::Key_Down);
    EXPECT_EQ(t.JetBox->currentText().toStdString(), "Custom");  // the steps re-applied it

    const std::string longName = "a-very-long-texture-file-name.bmp";
    const auto texture = F.Dir / longName;
    std::filesystem::copy_file(std::filesystem::path(TERRAMOLD_GAME_DIR) / "Textures" / "rock.bmp",
                               texture);
    Dialogs.Files = {texture.string()};
    ClickOn(Form->ToolButton7);
    EXPECT_TRUE(
        Form->ToolButton7->toolTip().endsWith(QStringLiteral("\nNow: a-very-long-texture-file")));

    const auto saved = F.Dir / "desert.pmk";
    Dialogs.Answers = {true};  // not compiled: save all the same
    Dialogs.Files = {saved.string()};
    ClickOn(Form->ToolButton2);
    ASSERT_TRUE(std::filesystem::exists(saved));
    ClickOn(Form->ToolButton3);
    ASSERT_EQ(name->text().toStdString(), "New Korvan Map");
    ASSERT_EQ(t.JetBox->currentText().toStdString(), "Normal");
    Dialogs.Files = {saved.string()};
    ClickOn(Form->ToolButton1);

    EXPECT_EQ(name->text().toStdString(), "Desert Storm of the South Oasis Tonigh");
    EXPECT_EQ(t.Label2->text().toStdString(), "38/38");
    EXPECT_EQ(t.ColorBox4->currentIndex(), ColorBoxCustom);
    EXPECT_EQ(t.ColorBox4->Value().Color(), 0x563412u);
    EXPECT_EQ(t.ColorBox5->currentText().toStdString(), "Blue");
    EXPECT_EQ(t.JetBox->currentText().toStdString(), "Custom");
    EXPECT_EQ(t.JetBar->value(), 193);
    EXPECT_EQ(t.Label29->text().toStdString(), "193");
    EXPECT_EQ(t.GrenadeBox->currentText().toStdString(), "7");
    EXPECT_EQ(t.MedicBox->currentText().toStdString(), "12");
    EXPECT_EQ(t.WeatherBox->currentText().toStdString(), "Sand storm");
    EXPECT_EQ(t.StepBox->currentText().toStdString(), "Soft ground");
    EXPECT_TRUE(
        Form->ToolButton7->toolTip().endsWith(QStringLiteral("\nNow: a-very-long-texture-file")));
    EXPECT_EQ(Ed().Doc().Map.BackgroundColorTop, 0xFF123456u);
}

// The boxes take only what a map holds: letters cannot be typed, a box left empty shows its
// number again, and a number typed in is what the file gets.
TEST_F(MapToolsWindow, TheGrenadeBoxTakesOnlyANumberAMapHolds) {
    ShowTab(3);
    QLineEdit* grenades = Map().GrenadeBox->lineEdit();
    grenades->setFocus();
    grenades->selectAll();
    QTest::keyClicks(grenades, QStringLiteral("x"));
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"));
    QApplication::sendEvent(grenades, &e);
    EXPECT_EQ(Map().GrenadeBox->currentText(), QStringLiteral("5"));
    grenades->selectAll();
    QTest::keyClick(grenades, Qt::Key_Backspace);
    EXPECT_EQ(Map().GrenadeBox->currentText(), QString());
    EXPECT_EQ(Ed().Doc().Settings.Grenades, 5);
    emit grenades->editingFinished();
    Map().MedicBox->setFocus();
    Form->ShowControls();
    EXPECT_EQ(Map().GrenadeBox->currentText(), QStringLiteral("5"));
    grenades->setFocus();
    grenades->selectAll();
    QTest::keyClicks(grenades, QStringLiteral("9"));
    EXPECT_EQ(Ed().Doc().Settings.Grenades, 9);
    SetFlag(Writable(Ed()).MapCompiled, true);
    Dialogs.Files = {(F.Dir / "arena.pmk").string()};
    ClickOn(Form->ToolButton2);
    EXPECT_TRUE(Dialogs.Texts().empty());
    EXPECT_TRUE(std::filesystem::exists(F.Dir / "arena.pmk"));
}

TEST_F(MapToolsWindow, InfiniteJetFuelDisablesTheBar) {
    ShowTab(3);
    MapTab& t = Map();
    ASSERT_TRUE(t.JetBar->isEnabled());
    Key(t.JetBox, Qt::Key_Down, 3);  // Normal -> Infinite(Halvemir)
    EXPECT_EQ(t.JetBox->currentText().toStdString(), "Infinite(Halvemir)");
    EXPECT_FALSE(t.JetBar->isEnabled());
    EXPECT_EQ(t.JetBar->maximum(), 32766);
    EXPECT_EQ(t.Label29->text().toStdString(), "32766");
    Key(t.JetBox, Qt::Key_Up, 4);  // "Low"
    EXPECT_TRUE(t.JetBar->isEnabled());
    EXPECT_EQ(t.JetBar->maximum(), 800);
    EXPECT_EQ(t.JetBar->value(), 95);
}

}  // namespace terramold::test
