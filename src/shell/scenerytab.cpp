#include "shell/scenerytab.h"

#include "editing/editor.h"
#include "shell/form1.h"

namespace terramold {

SceneryTab::SceneryTab(TForm1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("TabSheet2"));

    GroupBox1 = MakeGroup(this, "GroupBox1", "Scenery:", 2, 2, 163, 262);
    PropBox = Place<QComboBox>(GroupBox1, "PropBox", 6, 17, 152, 21);
    PropBox->setMaxVisibleItems(25);
    AddCustomSceneryButton =
        MakeButton(GroupBox1, "AddCustomSceneryButton", "Add to List", 6, 42, 152);
    SceneryFiles = Place<QListWidget>(GroupBox1, "SceneryFiles", 6, 68, 152, 120);
    QFont bold = SceneryFiles->font();
    bold.setBold(true);
    SceneryFiles->setFont(bold);
    SceneryImage = Place<QLabel>(GroupBox1, "SceneryImage", 6, 194, 73, 57);
    SceneryImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SceneryImage->setFrameShape(QFrame::Box);
    Button1 = MakeButton(GroupBox1, "Button1", "Create", 84, 194, 74);
    Button12 = MakeButton(GroupBox1, "Button12", "Clean", 84, 222, 74);

    Label12 = MakeLabel(this, "Label12", "Transparency:", 8, 270, 80);
    AlphaBar = Place<QSlider>(this, "AlphaBar", 6, 286, 125, 22);
    AlphaBar->setOrientation(Qt::Horizontal);
    AlphaBar->setRange(0, 255);
    AlphaBar->setValue(255);
    Label31 = MakeLabel(this, "Label31", "255", 136, 290, 28);

    Label17 = MakeLabel(this, "Label17", "Colored:", 8, 314, 50);
    ColorBox6 = Place<QComboBox>(this, "ColorBox6", 60, 311, 104, 21);
    for (const char* c : ColorBoxCaptions) ColorBox6->addItem(QString::fromLatin1(c));
    ColorBox6->setCurrentIndex(ColorBoxWhite);

    ScaleXBox = MakeCheck(this, "ScaleXBox", "Scale Width", 8, 338, 80);
    ScaleYBox = MakeCheck(this, "ScaleYBox", "Height", 92, 338, 70);

    Label18 = MakeLabel(this, "Label18", "Level:", 8, 360, 50);
    Level1 = MakeRadio(this, "Level1", "0 - Behind everything", 8, 376, 156);
    Level2 = MakeRadio(this, "Level2", "1 - Behind map", 8, 394, 156);
    Level3 = MakeRadio(this, "Level3", "2 - In front of everything", 8, 412, 156);
    Level2->setChecked(true);

    Button2 = MakeButton(this, "Button2", "Delete", 6, 434, 74);
    Button3 = MakeButton(this, "Button3", "Delete Last", 84, 434, 80);

    // The scenery commands connect these when they are built.
    for (QWidget* w : std::initializer_list<QWidget*>{
             PropBox, AddCustomSceneryButton, SceneryFiles, Button1, Button12, AlphaBar, ColorBox6,
             ScaleXBox, ScaleYBox, Level1, Level2, Level3, Button2, Button3})
        w->setEnabled(false);
}

void SceneryTab::Show(const Editor& e) {
    const EditorControls& c = e.Controls;
    ShowText(Label31, std::to_string(c.AlphaBar));
    ShowChecked(ScaleXBox, c.ScaleXBox);
    ShowChecked(ScaleYBox, c.ScaleYBox);
    ShowChecked(Level1, c.Level == 0);
    ShowChecked(Level2, c.Level == 1);
    ShowChecked(Level3, c.Level == 2);
}

}  // namespace terramold
