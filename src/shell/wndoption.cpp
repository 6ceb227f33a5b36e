// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/wndoption.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "shell/accessibility.h"
#include "shell/controlnames.h"

namespace terramold {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

template <class W, class... A>
W* Named(const char* name, A&&... args) {
    W* w = new W(std::forward<A>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

TWndOption::TWndOption(Editor& editor, FileAssociationService& association, QWidget* parent)
    : QDialog(parent), e_(editor), association_(association) {
    setObjectName(QStringLiteral("WndOption"));
    InstallAccessibility();
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral("Start up:"));
    CheckBox2 = Named<QCheckBox>("CheckBox2", QStringLiteral("Open the lastest map file."));
    CheckBox4 = Named<QCheckBox>("CheckBox4", QStringLiteral("Load and save the custom color."));
    GameDirLabel = Named<QLabel>("GameDirLabel", QStringLiteral("Game folder:"));
    GameDirEdit = Named<QLineEdit>("GameDirEdit");
    GameDirEdit->setPlaceholderText(QStringLiteral("the folder above the program"));
    GameDirEdit->setToolTip(
        QStringLiteral("The folder that holds Maps, Textures and Scenery-gfx; empty for the "
                       "folder above the program. Used from the next start."));
    GameDirLabel->setBuddy(GameDirEdit);
    auto* start = new QVBoxLayout(GroupBox1);
    start->addWidget(CheckBox2);
    start->addWidget(CheckBox4);
    auto* game = new QHBoxLayout;
    game->addWidget(GameDirLabel);
    game->addWidget(GameDirEdit, 1);
    start->addLayout(game);

    GroupBox2 = Named<QGroupBox>("GroupBox2", QStringLiteral("Options:"));
    CheckBox3 = Named<QCheckBox>("CheckBox3",
                                 QStringLiteral("Render the number, when screen is wireframe."));
    CheckBox1 = Named<QCheckBox>(
        "CheckBox1", QStringLiteral("Take color from poly, when you're making vertice."));
    CheckBox5 = Named<QCheckBox>("CheckBox5",
                                 QStringLiteral("Take the confirmation, when you didn't save."));
    CheckBox6 = Named<QCheckBox>("CheckBox6",
                                 QStringLiteral("Put [Map Info] and Tools page at left side."));
    CheckBox7 = Named<QCheckBox>("CheckBox7", QStringLiteral("Auto FPS Control (around FPS60)"));
    Label3 =
        Named<QLabel>("Label3", QStringLiteral("FPS Control(Set to 0 to full speed. Max100):"));
    Edit2 = Named<QLineEdit>("Edit2", QStringLiteral("0"));
    DrawOnChangeBox =
        Named<QCheckBox>("DrawOnChangeBox", QStringLiteral("Draw only when something changes"));
    DrawOnChangeBox->setToolTip(
        QStringLiteral("An idle editor draws nothing; off, it draws frame after frame."));
    CompileOnSaveBox =
        Named<QCheckBox>("CompileOnSaveBox", QStringLiteral("Compile Map when saving"));
    CompileOnSaveBox->setToolTip(
        QStringLiteral("Save compiles a map changed since its last compile, so the game finds "
                       "every polygon; off, Save asks first."));
    DeviceLabel = Named<QLabel>("DeviceLabel", QStringLiteral("Graphics device:"));
    DeviceBox = Named<QComboBox>("DeviceBox");
    DeviceBox->addItems(
        {QStringLiteral("Automatic"), QStringLiteral("OpenGL"), QStringLiteral("Software")});
    DeviceBox->setToolTip(
        QStringLiteral("Automatic: OpenGL on a graphics card, our own software device where "
                       "OpenGL is drawn by the processor. Used from the next start."));
    DeviceLabel->setBuddy(DeviceBox);
    DeviceInUse = Named<QLabel>("DeviceInUse", QString());
    DeviceInUse->setWordWrap(true);
    Label1 = Named<QLabel>("Label1", QStringLiteral("TabStyle:"));
    ComboBox1 = Named<QComboBox>("ComboBox1");
    ComboBox1->addItems(
        {QStringLiteral("Tabs"), QStringLiteral("Buttons"), QStringLiteral("FlatButtons")});
    Label2 = Named<QLabel>("Label2", QStringLiteral("TabHeight(0=Auto):"));
    Edit1 = Named<QLineEdit>("Edit1");
    Label3->setBuddy(Edit2);
    Label1->setBuddy(ComboBox1);
    Label2->setBuddy(Edit1);
    auto* options = new QGridLayout(GroupBox2);
    int row = 0;
    for (QCheckBox* c :
         {CheckBox3, CheckBox1, CheckBox5, CheckBox6, CheckBox7, DrawOnChangeBox, CompileOnSaveBox})
        options->addWidget(c, row++, 0, 1, 2);
    options->addWidget(Label3, row, 0);
    options->addWidget(Edit2, row++, 1);
    options->addWidget(Label1, row, 0);
    options->addWidget(ComboBox1, row++, 1);
    options->addWidget(Label2, row, 0);
    options->addWidget(Edit1, row++, 1);
    options->addWidget(DeviceLabel, row, 0);
    options->addWidget(DeviceBox, row++, 1);
    options->addWidget(DeviceInUse, row++, 0, 1, 2);
    Edit1->setMaximumWidth(60);
    Edit2->setMaximumWidth(60);

    GroupBox3 = Named<QGroupBox>("GroupBox3", QStringLiteral("Relate the Map file:"));
    Button3 = Named<QPushButton>("Button3", QStringLiteral("Relate pmk"));
    Button4 = Named<QPushButton>("Button4", QStringLiteral("Release"));
    auto* relate = new QHBoxLayout(GroupBox3);
    relate->addWidget(Button3);
    relate->addWidget(Button4);

    Button1 = Named<QPushButton>("Button1", QStringLiteral("OK"));
    Button2 = Named<QPushButton>("Button2", QStringLiteral("Cancel"));
    Button1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* all = new QVBoxLayout(this);
    all->addWidget(GroupBox1);
    all->addWidget(GroupBox2);
    all->addWidget(GroupBox3);
    all->addLayout(buttons);
    // A fixed border: at least the client area the layout was drawn for, more when the
    // system's font needs it.
    all->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumSize(299, 290);
    DescribeOptionsControls(this);

    connect(Button1, &QPushButton::clicked, this, &TWndOption::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TWndOption::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TWndOption::Button4Click);
    FormCreate();
}

void TWndOption::FormCreate() {
    setWindowTitle(Q(OptionDialogCaption()));
    const OptionDialogValues v = FillOptionDialog(e_);
    CheckBox1->setChecked(v.UseGetColor);
    CheckBox2->setChecked(v.ReadLastFile);
    CheckBox3->setChecked(v.RenderNumber);
    CheckBox4->setChecked(v.SaveCustomColor);
    CheckBox5->setChecked(v.ConfirmationOfFile);
    CheckBox6->setChecked(v.LeftSide);
    CheckBox7->setChecked(v.AutoFPS);
    ComboBox1->setCurrentIndex(v.TabStyle);
    Edit1->setText(Q(v.TabHeight));
    Edit2->setText(Q(v.FrameDelay));
    GameDirEdit->setText(Q(v.GameDir));
    DrawOnChangeBox->setChecked(v.DrawOnChange);
    CompileOnSaveBox->setChecked(v.CompileOnSave);
    DeviceBox->setCurrentIndex(v.Device);
    DeviceInUse->setText(Q(e_.Controls.DeviceInUse));
    DeviceInUse->setVisible(!e_.Controls.DeviceInUse.empty());
}

OptionDialogValues TWndOption::Values() const {
    OptionDialogValues v;
    v.UseGetColor = CheckBox1->isChecked();
    v.ReadLastFile = CheckBox2->isChecked();
    v.RenderNumber = CheckBox3->isChecked();
    v.SaveCustomColor = CheckBox4->isChecked();
    v.ConfirmationOfFile = CheckBox5->isChecked();
    v.LeftSide = CheckBox6->isChecked();
    v.AutoFPS = CheckBox7->isChecked();
    v.TabStyle = ComboBox1->currentIndex();
    v.TabHeight = Edit1->text().toStdString();
    v.FrameDelay = Edit2->text().toStdString();
    v.GameDir = GameDirEdit->text().trimmed().toStdString();
    v.DrawOnChange = DrawOnChangeBox->isChecked();
    v.CompileOnSave = CompileOnSaveBox->isChecked();
    v.Device = DeviceBox->currentIndex();
    return v;
}

void TWndOption::Button1Click() {
    // A save that failed has said so; the settings still hold for this run.
    AcceptOptionDialog(e_, Values());
    accept();
}

void TWndOption::Button3Click() {
    RelatePmk(e_.Dialogs(), association_);
}

void TWndOption::Button4Click() {
    ReleasePmk(e_.Dialogs(), association_);
}

void TWndOption::PlaceAt(const QWidget* mapView) {
    anchor_ = mapView;
    adjustSize();
    const QPoint topRight = mapView->mapToGlobal(QPoint(mapView->width(), 0));
    move(topRight.x() - frameGeometry().width(), topRight.y());
}

void TWndOption::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (anchor_) PlaceAt(anchor_);
}

}  // namespace terramold
