// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/polygonstab.h"

#include <QMouseEvent>

#include "document/maptypes.h"
#include "editing/editor.h"
#include "editing/tabs/polygons/clipboard.h"
#include "editing/tabs/polygons/polygontools.h"
#include "editing/tabs/polygons/vertexcolors.h"

namespace terramold {

namespace {

TColorComboBox* ColorPicker(QWidget* parent, const char* name, int x, int y, int w) {
    auto* box = new TColorComboBox(parent, name);
    box->setGeometry(x, y, w, 21);
    return box;
}

QLabel* ColouredLabel(QWidget* parent, const char* name, const char* caption, int y,
                      const char* color) {
    QLabel* l = MakeLabel(parent, name, caption, 4, y, 56, 17);
    // The text colour is fixed with the background: a dark palette would give light text on
    // yellow. The padding keeps the colon off the colour box beside it.
    l->setStyleSheet(QStringLiteral("background-color: %1; color: black; padding: 0px 3px 0px 1px;")
                         .arg(QString::fromLatin1(color)));
    return l;
}

}  // namespace

PolygonsTab::PolygonsTab(CommandHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("TabSheet1"));

    GroupBoxColors = MakeGroup(this, "GroupBox4", "Polygon Colors:", 2, 0, 163, 150);
    Label3 = ColouredLabel(GroupBoxColors, "Label3", "Vertice 1:", 17, "lime");
    Label4 = ColouredLabel(GroupBoxColors, "Label4", "Vertice 2:", 40, "yellow");
    Label5 = ColouredLabel(GroupBoxColors, "Label5", "Vertice 3:", 63, "red");
    ColorBox1 = ColorPicker(GroupBoxColors, "ColorBox1", 63, 16, 95);
    ColorBox2 = ColorPicker(GroupBoxColors, "ColorBox2", 63, 39, 95);
    ColorBox3 = ColorPicker(GroupBoxColors, "ColorBox3", 63, 62, 95);
    Button6 = MakeButton(GroupBoxColors, "Button6", "Get Colors", 6, 86, 74);
    Button5 = MakeButton(GroupBoxColors, "Button5", "Set Colors", 84, 86, 74);
    PaintColor = MakeCheck(GroupBoxColors, "PaintColor", "PaintColor", 6, 111, 90);
    Quick = MakeCheck(GroupBoxColors, "Quick", "Quick", 6, 129, 90);
    Quick->setEnabled(false);
    ColorVisble = MakeLabel(GroupBoxColors, "ColorVisble", "Color", 108, 112, 48, 31);
    ColorVisble->setAlignment(Qt::AlignCenter);
    ColorVisble->setFrameShape(QFrame::Panel);
    ColorVisble->setStyleSheet(QStringLiteral("background-color: black; color: white;"));

    GroupBoxType = MakeGroup(this, "GroupBox5", "Polygon Type:", 2, 152, 163, 68);
    PolyBox = Place<QComboBox>(GroupBoxType, "PolyBox", 6, 16, 152, 21);
    for (const char* t : PolyTypeCaptions) PolyBox->addItem(QString::fromLatin1(t));
    PolyBox->setMaxVisibleItems(7);
    Button8 = MakeButton(GroupBoxType, "Button8", "Get", 6, 40, 74);
    Button7 = MakeButton(GroupBoxType, "Button7", "Set", 84, 40, 74);

    GroupBox2 = MakeGroup(this, "GroupBox2", "Selection:", 2, 222, 163, 68);
    CopyButton = MakeButton(GroupBox2, "CopyButton", "Copy", 6, 16, 74);
    PasteButton = MakeButton(GroupBox2, "PasteButton", "Paste", 84, 16, 74);
    Button9 = MakeButton(GroupBox2, "Button9", "Mirror", 6, 40, 74);
    Button10 = MakeButton(GroupBox2, "Button10", "Flip", 84, 40, 74);

    GroupBoxOthers = MakeGroup(this, "GroupBox6", "Others:", 2, 292, 163, 160);
    CheckBox2 = MakeCheck(GroupBoxOthers, "CheckBox2", "Don't Connect vertices.", 6, 16, 152);
    ToolButton11 = MakeButton(GroupBoxOthers, "ToolButton11", "Fix Texture", 6, 36, 74);
    Button11 = MakeButton(GroupBoxOthers, "Button11", "SendBack", 84, 36, 74);
    Stretch = MakeSpeedButton(GroupBoxOthers, "Stretch", "Stretch Texture", 6, 60, 152, 22, true);
    Darken = MakeSpeedButton(GroupBoxOthers, "Darken", "Darken Vertices", 6, 84, 152, 22, true);
    Lighten = MakeSpeedButton(GroupBoxOthers, "Lighten", "Lighten Vertices", 6, 108, 152, 22, true);
    Button14 = MakeButton(GroupBoxOthers, "Button14", "Take SS", 6, 132, 74);
    SpeedButton2 = MakeButton(GroupBoxOthers, "SpeedButton2", "Delete Last Polygon", 84, 132, 74);
    Button4 = MakeButton(GroupBoxOthers, "Button4", "Undo Smooth", 84, 132, 74);
    SpeedButton2->hide();
    Button4->hide();

    CommandMap& commands = host_.Commands();
    // The buttons that run one rule each.
    WireButtons(host_, this,
                {ButtonCommand{CopyButton, "CopyButtonClick", "CopySelection", CopySelection},
                 ButtonCommand{PasteButton, "PasteButtonClick", "PasteSelection", PasteSelection},
                 ButtonCommand{Button9, "Button9Click", "MirrorSelection", MirrorSelection},
                 ButtonCommand{Button10, "Button10Click", "FlipSelection", FlipSelection},
                 ButtonCommand{Button6, "Button6Click", "GetVertexColors", GetVertexColors},
                 ButtonCommand{Button5, "Button5Click", "SetVertexColors", SetVertexColors},
                 // The brush toggles: the editor decides which stays down.
                 ButtonCommand{Stretch, "StretchClick", "ToggleStretch", ToggleStretch},
                 ButtonCommand{Darken, "DarkenClick", "ToggleDarken", ToggleDarken},
                 ButtonCommand{Lighten, "SpeedButton6Click", "ToggleLighten", ToggleLighten},
                 ButtonCommand{ToolButton11, "ToolButton11Click", "FixTexture", FixTexture},
                 ButtonCommand{Button11, "Button11Click", "SendBack", SendBack},
                 ButtonCommand{Button8, "Button8Click", "GetPolygonType", GetPolygonType},
                 ButtonCommand{Button7, "Button7Click", "SetPolygonType", SetPolygonType}});

    commands.Add(CheckBox2, "-", "DontConnectVertices");
    connect(CheckBox2, &QCheckBox::toggled, this,
            [this](bool on) { host_.Ed().Controls.DontConnectVertices = on; });

    // Vertex colours.
    TColorComboBox* boxes[3] = {ColorBox1, ColorBox2, ColorBox3};
    for (size_t k = 0; k < 3; ++k) {
        commands.Add(boxes[k], "ColorBox1Change", "ChooseBoxColor");
        connect(boxes[k], &TColorComboBox::Changed, this, [this, k, box = boxes[k]] {
            host_.Run([k, box](Editor& e) {
                ColorBoxValue& value = e.Controls.VertexColors[k];
                value = box->Value();
                ChooseBoxColor(e, value);
            });
        });
    }
    commands.Add(PaintColor, "PaintColorClick", "ApplyPaintColor");
    connect(PaintColor, &QCheckBox::clicked, this, [this](bool checked) {
        host_.Run([checked](Editor& e) {
            e.Controls.PaintColor = checked;
            ApplyPaintColor(e);
        });
    });
    commands.Add(Quick, "-", "Quick");
    connect(Quick, &QCheckBox::clicked, this,
            [this](bool checked) { host_.Ed().Controls.Quick = checked; });
    commands.Add(ColorVisble, "ColorVisbleClick", "PickPaintColor");
    ColorVisble->installEventFilter(this);
    commands.Add(PolyBox, "-", "NewPolygonType");
    connect(PolyBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { host_.Ed().Controls.NewPolygonType = index; });
}

bool PolygonsTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ColorVisble && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        host_.Run(PickPaintColor);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PolygonsTab::Show(const Editor& e) {
    const EditorControls& c = e.Controls;
    ColorBox1->SetValue(c.VertexColors[0]);
    ColorBox2->SetValue(c.VertexColors[1]);
    ColorBox3->SetValue(c.VertexColors[2]);
    ShowIndex(PolyBox, c.NewPolygonType);
    ShowChecked(PaintColor, c.PaintColor);
    ShowChecked(Quick, c.Quick);
    Quick->setEnabled(c.QuickEnabled);
    const QString swatch =
        QStringLiteral("background-color: #%1%2%3; color: %4;")
            .arg(c.PaintSwatch & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((c.PaintSwatch >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((c.PaintSwatch >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
            .arg(c.PaintSwatchTextWhite ? QStringLiteral("white") : QStringLiteral("black"));
    if (ColorVisble->styleSheet() != swatch) ColorVisble->setStyleSheet(swatch);
    ShowChecked(CheckBox2, c.DontConnectVertices);
    ShowChecked(Stretch, c.Stretch);
    ShowChecked(Darken, c.Darken);
    ShowChecked(Lighten, c.Lighten);
}

}  // namespace terramold
