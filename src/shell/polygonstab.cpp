#include "shell/polygonstab.h"

#include <QMouseEvent>

#include "document/maptypes.h"
#include "editing/clipboard.h"
#include "editing/editor.h"
#include "shell/form1.h"
#include "tools/polygontools.h"
#include "tools/vertexcolors.h"

namespace terramold {

namespace {

TColorComboBox* ColorPicker(QWidget* parent, const char* name, int x, int y, int w) {
    auto* box = new TColorComboBox(parent, name);
    box->setGeometry(x, y, w, 21);
    return box;
}

QLabel* ColouredLabel(QWidget* parent, const char* name, const char* caption, int y,
                      const char* color) {
    QLabel* l = MakeLabel(parent, name, caption, 6, y, 52, 17);
    l->setStyleSheet(QStringLiteral("background-color: %1;").arg(QString::fromLatin1(color)));
    return l;
}

}  // namespace

PolygonsTab::PolygonsTab(TForm1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("TabSheet1"));

    GroupBoxColors = MakeGroup(this, "GroupBox4", "Polygon Colors:", 2, 0, 163, 150);
    Label3 = ColouredLabel(GroupBoxColors, "Label3", "Vertice 1:", 17, "lime");
    Label4 = ColouredLabel(GroupBoxColors, "Label4", "Vertice 2:", 40, "yellow");
    Label5 = ColouredLabel(GroupBoxColors, "Label5", "Vertice 3:", 63, "red");
    ColorBox1 = ColorPicker(GroupBoxColors, "ColorBox1", 60, 16, 98);
    ColorBox2 = ColorPicker(GroupBoxColors, "ColorBox2", 60, 39, 98);
    ColorBox3 = ColorPicker(GroupBoxColors, "ColorBox3", 60, 62, 98);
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

    // The selection clipboard and the snapping switch.
    auto command = [this](QPushButton* button, void (*rule)(Editor&)) {
        connect(button, &QPushButton::clicked, this, [this, rule] {
            rule(form_.Ed());
            form_.ShowControls();
        });
    };
    command(CopyButton, CopyButtonClick);
    command(PasteButton, PasteButtonClick);
    command(Button9, Button9Click);
    command(Button10, Button10Click);
    connect(CheckBox2, &QCheckBox::toggled, this,
            [this](bool on) { form_.Ed().Controls.CheckBox2 = on; });

    // Vertex colours.
    TColorComboBox* boxes[3] = {ColorBox1, ColorBox2, ColorBox3};
    for (size_t k = 0; k < 3; ++k) {
        connect(boxes[k], &TColorComboBox::Changed, this, [this, k, box = boxes[k]] {
            ColorBoxValue& value = form_.Ed().Controls.VertexColors[k];
            value = box->Value();
            ColorBox1Change(form_.Ed(), value);
            form_.ShowControls();
        });
    }
    connect(Button6, &QPushButton::clicked, this, [this] { Run(Button6Click); });
    connect(Button5, &QPushButton::clicked, this, [this] { Run(Button5Click); });
    connect(PaintColor, &QCheckBox::clicked, this, [this](bool checked) {
        form_.Ed().Controls.PaintColor = checked;
        Run(PaintColorClick);
    });
    connect(Quick, &QCheckBox::clicked, this,
            [this](bool checked) { form_.Ed().Controls.Quick = checked; });
    ColorVisble->installEventFilter(this);
    // The brush toggles: the editor decides which stays down.
    connect(Stretch, &QToolButton::clicked, this, [this] { Run(StretchClick); });
    connect(Darken, &QToolButton::clicked, this, [this] { Run(DarkenClick); });
    connect(Lighten, &QToolButton::clicked, this, [this] { Run(SpeedButton6Click); });

    // Texture and type tools.
    connect(ToolButton11, &QPushButton::clicked, this, [this] { Run(ToolButton11Click); });
    connect(Button11, &QPushButton::clicked, this, [this] { Run(Button11Click); });
    connect(Button8, &QPushButton::clicked, this, [this] { Run(Button8Click); });
    connect(Button7, &QPushButton::clicked, this, [this] { Run(Button7Click); });

    connect(Button14, &QPushButton::clicked, this, [this] { form_.Button14Click(); });
    connect(PolyBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { form_.Ed().Controls.PolyBox = index; });
}

void PolygonsTab::Run(void (*rule)(Editor&)) {
    rule(form_.Ed());
    form_.ShowControls();
}

bool PolygonsTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ColorVisble && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Run(ColorVisbleClick);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PolygonsTab::Show(const Editor& e) {
    const EditorControls& c = e.Controls;
    ColorBox1->SetValue(c.VertexColors[0]);
    ColorBox2->SetValue(c.VertexColors[1]);
    ColorBox3->SetValue(c.VertexColors[2]);
    ShowIndex(PolyBox, c.PolyBox);
    ShowChecked(PaintColor, c.PaintColor);
    ShowChecked(Quick, c.Quick);
    Quick->setEnabled(c.QuickEnabled);
    const QString swatch =
        QStringLiteral("background-color: #%1%2%3; color: %4;")
            .arg(c.ColorVisble & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((c.ColorVisble >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((c.ColorVisble >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
            .arg(c.ColorVisbleTextWhite ? QStringLiteral("white") : QStringLiteral("black"));
    if (ColorVisble->styleSheet() != swatch) ColorVisble->setStyleSheet(swatch);
    ShowChecked(CheckBox2, c.CheckBox2);
    ShowChecked(Stretch, c.Stretch);
    ShowChecked(Darken, c.Darken);
    ShowChecked(Lighten, c.Lighten);
}

}  // namespace terramold
