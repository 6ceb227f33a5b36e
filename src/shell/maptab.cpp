// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/maptab.h"

#include <QAbstractItemView>
#include <QIntValidator>
#include <algorithm>

#include "document/ansitext.h"
#include "document/mapsettings.h"
#include "editing/editor.h"
#include "editing/tabs/map/mappanel.h"

namespace terramold {

namespace {

QComboBox* NumberBox(QWidget* parent, const char* name, int x, int y) {
    auto* box = Place<QComboBox>(parent, name, x, y, 60, 21);
    box->setEditable(true);
    for (int n = 0; n <= 12; ++n) box->addItem(QString::number(n));
    box->setEditText(QStringLiteral("5"));
    // A map keeps one byte: letters and larger numbers cannot be typed.
    box->setValidator(new QIntValidator(0, 255, box));
    // The list drops down at least as wide as the box, with every item and no scroll arrows.
    box->setMaxVisibleItems(box->count());
    const int widest = box->fontMetrics().horizontalAdvance(QStringLiteral("00"));
    box->view()->setMinimumWidth(std::max(box->width(), widest + 40));
    return box;
}

}  // namespace

MapTab::MapTab(CommandHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("TabSheet4"));

    Label6 = MakeLabel(this, "Label6", "Background Colors:", 8, 8, 150);
    Label7 = MakeLabel(this, "Label7", "Upper Color:", 8, 28, 70);
    ColorBox4 = new TColorComboBox(this, "ColorBox4", TColorComboBox::Style::WithSystemColors);
    ColorBox4->setGeometry(76, 25, 88, 21);
    Label8 = MakeLabel(this, "Label8", "Lower Color:", 8, 52, 70);
    ColorBox5 = new TColorComboBox(this, "ColorBox5", TColorComboBox::Style::WithSystemColors);
    ColorBox5->setGeometry(76, 49, 88, 21);

    Label9 = MakeLabel(this, "Label9", "Jet Fuel Settings:", 8, 84, 150);
    JetBox = Place<QComboBox>(this, "JetBox", 8, 100, 156, 21);
    for (const char* c : JetCaptions) JetBox->addItem(QString::fromLatin1(c));
    JetBox->setCurrentIndex(JetItemNormal);
    JetBar = Place<QSlider>(this, "JetBar", 6, 124, 124, 22);
    JetBar->setOrientation(Qt::Horizontal);
    JetBar->setRange(0, JetBarDefaultMax);
    JetBar->setValue(190);
    Label29 = MakeLabel(this, "Label29", "190", 134, 128, 30);

    Label11 = MakeLabel(this, "Label11", "Long Name or Description:", 8, 156, 156);
    MapName = Place<QLineEdit>(this, "MapName", 8, 172, 156, 21);
    MapName->setText(QStringLiteral("New Korvan Map"));
    Label2 = MakeLabel(this, "Label2", "14/38", 8, 196, 60);

    Label13 = MakeLabel(this, "Label13", "Grenades", 8, 222, 70);
    GrenadeBox = NumberBox(this, "GrenadeBox", 8, 238);
    Label14 = MakeLabel(this, "Label14", "Medikits", 88, 222, 70);
    MedicBox = NumberBox(this, "MedicBox", 88, 238);

    Label15 = MakeLabel(this, "Label15", "Weather Effects:", 8, 270, 150);
    WeatherBox = Place<QComboBox>(this, "WeatherBox", 8, 286, 156, 21);
    for (const char* c : WeatherCaptions) WeatherBox->addItem(QString::fromLatin1(c));
    Label16 = MakeLabel(this, "Label16", "Steps sound:", 8, 316, 150);
    StepBox = Place<QComboBox>(this, "StepBox", 8, 332, 156, 21);
    for (const char* c : StepCaptions) StepBox->addItem(QString::fromLatin1(c));

    CommandMap& commands = host_.Commands();
    commands.Add(ColorBox4, "ColorBox4Change", "SelectUpperColor");
    connect(ColorBox4, &TColorComboBox::Changed, this,
            [this] { host_.Run([this](Editor& e) { SelectUpperColor(e, ColorBox4->Value()); }); });
    commands.Add(ColorBox5, "ColorBox5Change", "SelectLowerColor");
    connect(ColorBox5, &TColorComboBox::Changed, this,
            [this] { host_.Run([this](Editor& e) { SelectLowerColor(e, ColorBox5->Value()); }); });
    commands.Add(JetBox, "JetBoxChange", "SelectJetItem");
    connect(JetBox, &QComboBox::activated, this,
            [this](int item) { host_.Run([item](Editor& e) { SelectJetItem(e, item); }); });
    commands.Add(JetBar, "JetBarChange", "MoveJetBar");
    connect(JetBar, &QSlider::valueChanged, this, [this](int position) {
        host_.Run([position](Editor& e) { MoveJetBar(e, position); });
    });
    commands.Add(MapName, "MapNameChange", "SetMapName");
    connect(MapName, &QLineEdit::textEdited, this, [this](const QString& text) {
        host_.Run([name = Utf8ToCp1252(text.toStdString())](Editor& e) { SetMapName(e, name); });
    });
    commands.Add(GrenadeBox, "-", "SetGrenadesText");
    connect(GrenadeBox, &QComboBox::editTextChanged, this, [this](const QString& text) {
        host_.Run([t = Utf8ToCp1252(text.toStdString())](Editor& e) { SetGrenadesText(e, t); });
    });
    commands.Add(MedicBox, "-", "SetMedikitsText");
    connect(MedicBox, &QComboBox::editTextChanged, this, [this](const QString& text) {
        host_.Run([t = Utf8ToCp1252(text.toStdString())](Editor& e) { SetMedikitsText(e, t); });
    });
    // Left empty, a box shows the number it holds again.
    for (QComboBox* box : {GrenadeBox, MedicBox})
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this] { Show(host_.Ed()); });
    commands.Add(WeatherBox, "-", "SelectWeather");
    connect(WeatherBox, &QComboBox::activated, this,
            [this](int item) { host_.Run([item](Editor& e) { SelectWeather(e, item); }); });
    commands.Add(StepBox, "JetBoxChange", "SelectSteps");
    connect(StepBox, &QComboBox::activated, this,
            [this](int item) { host_.Run([item](Editor& e) { SelectSteps(e, item); }); });
}

void MapTab::Show(const Editor& e) {
    const MapSettings& s = e.Doc().Settings;
    ColorBox4->SetValue(UpperColorShown(e));
    ColorBox5->SetValue(LowerColorShown(e));
    const JetControls& jet = e.Controls.Jet;
    ShowIndex(JetBox, jet.JetItem);
    if (JetBar->maximum() != jet.JetBarMax || JetBar->value() != jet.JetBarPosition) {
        const QSignalBlocker block(JetBar);
        JetBar->setMaximum(jet.JetBarMax);
        JetBar->setValue(jet.JetBarPosition);
    }
    if (JetBar->isEnabled() != jet.JetBarEnabled) {
        JetBar->setEnabled(jet.JetBarEnabled);
        // "Infinite" hides the bar's thumb as well.
        JetBar->setStyleSheet(jet.JetBarEnabled ? QString()
                                                : QStringLiteral("QSlider::handle:horizontal { "
                                                                 "background: transparent; "
                                                                 "border: none; }"));
    }
    ShowText(Label29, JetAmountText(jet));
    const QString name = Q(Cp1252ToUtf8(s.MapName));
    if (MapName->text() != name) {
        const QSignalBlocker block(MapName);
        MapName->setText(name);
    }
    ShowText(Label2, MapNameLengthText(s));
    const QColor nameColor =
        MapNameTooLong(s) ? QColor(255, 0, 0) : palette().color(QPalette::WindowText);
    if (Label2->palette().color(QPalette::WindowText) != nameColor) {
        QPalette p = Label2->palette();
        p.setColor(QPalette::WindowText, nameColor);
        Label2->setPalette(p);
    }
    for (auto [box, text] :
         {std::pair{GrenadeBox, &e.Controls.GrenadeText}, {MedicBox, &e.Controls.MedicText}}) {
        // A box being typed into shows what is typed; it shows the number taken when left.
        if (box->hasFocus()) continue;
        // Kept in Windows-1252, as typed into the box.
        const QString shown = Q(Cp1252ToUtf8(*text));
        if (box->currentText() != shown) {
            const QSignalBlocker block(box);
            box->setEditText(shown);
        }
    }
    ShowIndex(WeatherBox, WeatherItemShown(s));
    ShowIndex(StepBox, StepItemShown(s));
}

}  // namespace terramold
