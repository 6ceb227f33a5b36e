// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/scenerytab.h"

#include <QDesktopServices>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QUrl>

#include "document/ansitext.h"
#include "document/safefile.h"
#include "editing/editor.h"
#include "editing/tabs/scenery/placing.h"
#include "editing/tabs/scenery/scenerypanel.h"

namespace terramold {

namespace {

constexpr int PreviewWidth = 73;
constexpr int PreviewHeight = 57;

}  // namespace

SceneryTab::SceneryTab(CommandHost& host, QWidget* parent) : QWidget(parent), host_(host) {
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
    // The picture is shown as it is, from its top-left corner, cut to the preview's size.
    SceneryImage = Place<QLabel>(GroupBox1, "SceneryImage", 6, 194, PreviewWidth, PreviewHeight);
    SceneryImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SceneryImage->setFrameShape(QFrame::NoFrame);
    SceneryImage->setCursor(Qt::PointingHandCursor);
    SceneryImage->installEventFilter(this);
    Button1 = MakeButton(GroupBox1, "Button1", "Create", 84, 194, 74);
    Button12 = MakeButton(GroupBox1, "Button12", "Clean", 84, 222, 74);

    Label12 = MakeLabel(this, "Label12", "Transparency:", 8, 270, 80);
    AlphaBar = Place<QSlider>(this, "AlphaBar", 6, 286, 125, 22);
    AlphaBar->setOrientation(Qt::Horizontal);
    AlphaBar->setRange(0, 255);
    AlphaBar->setValue(255);
    Label31 = MakeLabel(this, "Label31", "255", 136, 290, 28);

    Label17 = MakeLabel(this, "Label17", "Colored:", 8, 314, 50);
    // The same picker as the vertex colours, with its swatches.
    ColorBox6 = new TColorComboBox(this, "ColorBox6");
    ColorBox6->setGeometry(60, 311, 104, 21);

    ScaleXBox = MakeCheck(this, "ScaleXBox", "Scale Width", 8, 338, 80);
    ScaleYBox = MakeCheck(this, "ScaleYBox", "Height", 92, 338, 70);

    Label18 = MakeLabel(this, "Label18", "Level:", 8, 360, 50);
    Level1 = MakeRadio(this, "Level1", "0 - Behind everything", 8, 376, 156);
    Level2 = MakeRadio(this, "Level2", "1 - Behind map", 8, 394, 156);
    Level3 = MakeRadio(this, "Level3", "2 - In front of everything", 8, 412, 156);
    Level2->setChecked(true);

    Button2 = MakeButton(this, "Button2", "Delete", 6, 434, 74);
    Button3 = MakeButton(this, "Button3", "Delete Last", 84, 434, 80);

    CommandMap& commands = host_.Commands();
    commands.Add(PropBox, "PropBoxChange", "SelectSceneryEntry");
    connect(PropBox, &QComboBox::activated, this,
            [this](int item) { host_.Run([item](Editor& e) { SelectSceneryEntry(e, item); }); });
    commands.Add(SceneryFiles, "SceneryFilesChange", "SelectSceneryFile");
    connect(SceneryFiles, &QListWidget::currentRowChanged, this,
            [this](int row) { host_.Run([row](Editor& e) { SelectSceneryFile(e, row); }); });
    commands.Add(SceneryImage, "SceneryImageClick", "SceneryImageToOpen");
    WireButtons(host_, this,
                {ButtonCommand{AddCustomSceneryButton, "AddCustomSceneryButtonClick",
                               "AddSceneryFileToList", AddSceneryFileToList},
                 ButtonCommand{Button1, "Make1Click", "ArmScenery", ArmScenery},
                 ButtonCommand{Button12, "Button12Click", "CleanSceneryList", CleanSceneryList},
                 ButtonCommand{Button2, "Delete2Click", "ArmDeleteScenery", ArmDeleteScenery},
                 ButtonCommand{Button3, "Undo2Click", "RemoveLastScenery", RemoveLastScenery}});
    commands.Add(AlphaBar, "AlphaBarChange", "SetSceneryAlpha");
    connect(AlphaBar, &QSlider::valueChanged, this, [this](int position) {
        host_.Run([position](Editor& e) { SetSceneryAlpha(e, position); });
    });
    commands.Add(ColorBox6, "ColorBox1Change", "SelectSceneryColor");
    connect(ColorBox6, &TColorComboBox::Changed, this, [this] {
        const int item = ColorBox6->Value().Item;
        host_.Run([item](Editor& e) { SelectSceneryColor(e, item); });
    });
    commands.Add(ScaleXBox, "-", "ScaleWidth");
    connect(ScaleXBox, &QCheckBox::toggled, this,
            [this](bool on) { host_.Run([on](Editor& e) { e.Controls.ScaleWidth = on; }); });
    commands.Add(ScaleYBox, "-", "ScaleHeight");
    connect(ScaleYBox, &QCheckBox::toggled, this,
            [this](bool on) { host_.Run([on](Editor& e) { e.Controls.ScaleHeight = on; }); });
    QRadioButton* levels[] = {Level1, Level2, Level3};
    for (int level = 0; level < 3; ++level) {
        commands.Add(levels[level], "-", "Level");
        connect(levels[level], &QRadioButton::toggled, this, [this, level](bool on) {
            if (on) host_.Run([level](Editor& e) { e.Controls.Level = level; });
        });
    }
}

void SceneryTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    host_.Run(RefreshSceneryFiles);
}

bool SceneryTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SceneryImage && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The desktop's own viewer for the file; with nothing selected nothing happens.
        if (auto file = SceneryImageToOpen(host_.Ed()))
            QDesktopServices::openUrl(QUrl::fromLocalFile(Q(PathToUtf8(*file))));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SceneryTab::ShowPreview(const Editor& e) {
    const auto file = SceneryImageToOpen(e);
    const std::string path = file ? PathToUtf8(*file) : std::string();
    if (path == previewFile_) return;
    previewFile_ = path;
    QImage picture;
    if (!path.empty()) picture.load(Q(path));
    if (picture.isNull()) {
        SceneryImage->clear();
        return;
    }
    SceneryImage->setPixmap(QPixmap::fromImage(picture.copy(
        0, 0, std::min(picture.width(), PreviewWidth), std::min(picture.height(), PreviewHeight))));
}

void SceneryTab::Show(const Editor& e) {
    const EditorControls& c = e.Controls;
    const std::vector<std::string>& names = e.Doc().Scenery.Names;
    if (names != shownEntries_) {
        const QSignalBlocker block(PropBox);
        PropBox->clear();
        for (const std::string& n : names) PropBox->addItem(Q(Cp1252ToUtf8(n)));
        shownEntries_ = names;
    }
    ShowIndex(PropBox, c.SceneryEntry);
    if (c.SceneryFiles != shownFiles_) {
        const QSignalBlocker block(SceneryFiles);
        SceneryFiles->clear();
        for (const std::string& f : c.SceneryFiles) SceneryFiles->addItem(Q(f));
        shownFiles_ = c.SceneryFiles;
    }
    if (SceneryFiles->currentRow() != c.SceneryFilesIndex) {
        const QSignalBlocker block(SceneryFiles);
        SceneryFiles->setCurrentRow(c.SceneryFilesIndex);
    }
    ShowPreview(e);
    if (AlphaBar->value() != c.SceneryAlpha) {
        const QSignalBlocker block(AlphaBar);
        AlphaBar->setValue(c.SceneryAlpha);
    }
    ShowText(Label31, c.SceneryAlphaText);
    ColorBox6->SetValue(c.SceneryColorBox);
    ShowChecked(ScaleXBox, c.ScaleWidth);
    ShowChecked(ScaleYBox, c.ScaleHeight);
    ShowChecked(Level1, c.Level == 0);
    ShowChecked(Level2, c.Level == 1);
    ShowChecked(Level3, c.Level == 2);
    Button1->setEnabled(c.CreateEnabled);
    Button2->setEnabled(c.DeleteEnabled);
}

}  // namespace terramold
