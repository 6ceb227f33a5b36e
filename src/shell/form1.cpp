#include "shell/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLockFile>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QStandardPaths>
#include <QThread>
#include <chrono>

#include "document/ansitext.h"
#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/clipboard.h"
#include "editing/compilecommand.h"
#include "editing/config.h"
#include "editing/dispatch.h"
#include "editing/editorpaths.h"
#include "editing/lifecycle.h"
#include "editing/placing.h"
#include "editing/recentfiles.h"
#include "editing/startup.h"
#include "shell/fileassociation.h"
#include "shell/maptab.h"
#include "shell/mapview.h"
#include "shell/pagecontrol.h"
#include "shell/polygonstab.h"
#include "shell/qtdialogs.h"
#include "shell/scenerytab.h"
#include "shell/toolicons.h"
#include "shell/waypointstab.h"
#include "shell/wndoption.h"
#include "tools/mappanel.h"
#include "view/devicestartup.h"
#include "view/renderframe.h"
#include "view/viewresources.h"

namespace terramold {

namespace {

constexpr int ClientWidth = 819;
constexpr int ClientHeight = 556;
constexpr int ViewWidth = 640;
constexpr int ViewHeight = 480;
constexpr int ToolBarHeight = 24;
constexpr int StatusHeight = 50;
constexpr int SideWidth = 175;

uint32_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

MouseEvent ToMouseEvent(const QMouseEvent* ev, Qt::MouseButton button) {
    MouseEvent m;
    m.Button = button == Qt::LeftButton    ? MouseButton::Left
               : button == Qt::RightButton ? MouseButton::Right
                                           : MouseButton::Other;
    const Qt::KeyboardModifiers k = ev->modifiers();
    m.Keys.Shift = k.testFlag(Qt::ShiftModifier);
    m.Keys.Ctrl = k.testFlag(Qt::ControlModifier);
    m.Keys.Alt = k.testFlag(Qt::AltModifier);
    const QPoint p = ev->position().toPoint();
    m.X = p.x();
    m.Y = p.y();
    return m;
}

// Editors started from one program folder share its Temp folder; each would read the other's
// snapshot back on Undo. The first takes the plain name, the next ones numbered ones, each for
// as long as it runs.
std::unique_ptr<QLockFile> ClaimUndoName(EditorPaths& paths) {
    if (paths.TempDir.empty()) return nullptr;
    std::error_code ec;
    std::filesystem::create_directories(paths.TempDir, ec);
    for (int n = 1; n <= 99; ++n) {
        const std::string stem = n == 1 ? "_undo" : "_undo" + std::to_string(n);
        auto lock = std::make_unique<QLockFile>(
            QString::fromStdString(PathToUtf8(paths.TempDir / (stem + ".lock"))));
        // Held for the whole run: stale only when its editor has gone.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            paths.UndoName = stem + ".pmk";
            return lock;
        }
        // A folder that cannot be written: the snapshot will say so itself.
        if (lock->error() != QLockFile::LockFailedError) break;
    }
    return nullptr;
}

}  // namespace

// What the editor asks of the view goes to the view's resources once the device has made them;
// before that there is nothing to load into or draw.
class TForm1::ViewLink : public ViewServices {
  public:
    explicit ViewLink(TForm1& f) : f_(f) {}
    void LoadMapTexture(const std::string& name) override {
        if (auto* r = f_.resources_.get()) r->LoadMapTexture(name);
    }
    void LoadMapTextureFile(const std::string& path) override {
        if (auto* r = f_.resources_.get()) r->LoadMapTextureFile(path);
    }
    bool LoadSceneryImage(int entry, const std::string& name, int32_t& w, int32_t& h) override {
        auto* r = f_.resources_.get();
        return r && r->LoadSceneryImage(entry, name, w, h);
    }
    std::optional<int32_t> SceneryFileDate(const std::string& name) override {
        if (auto* r = f_.resources_.get()) return r->SceneryFileDate(name);
        return std::nullopt;
    }
    void BeginLookups() override {
        if (auto* r = f_.resources_.get()) r->BeginLookups();
    }
    void EndLookups() override {
        if (auto* r = f_.resources_.get()) r->EndLookups();
    }
    bool RefreshVertexBuffers(const Document& doc) override {
        auto* r = f_.resources_.get();
        return !r || r->RefreshVertexBuffers(doc);
    }
    bool ResetMapBuffers(Document& doc) override {
        if (auto* r = f_.resources_.get()) return r->ResetMapBuffers(doc);
        doc.Map.PolyCount = 0;
        return true;
    }
    void RebuildSelectionOverlay(const Document& doc, std::span<const int32_t> p) override {
        if (auto* r = f_.resources_.get()) r->RebuildSelectionOverlay(doc, p);
    }

  private:
    TForm1& f_;
};

EditorPaths EditorPathsFor(const std::filesystem::path& programDir,
                           const std::optional<std::string>& gameDir) {
    // The settings are named after the program as it was started.
    QString name = QStringLiteral("terramold");
    if (QCoreApplication::instance()) {
        const QFileInfo exe(QCoreApplication::applicationFilePath());
        if (!exe.fileName().isEmpty()) name = exe.fileName();
    }
    auto user = [](QStandardPaths::StandardLocation where, const char* fallback) {
        const QString dir = QStandardPaths::writableLocation(where);
        return PathFromUtf8(
            (dir.isEmpty() ? QDir::home().filePath(QString::fromLatin1(fallback)) : dir)
                .toStdString());
    };
    const UserFolders folders{user(QStandardPaths::AppConfigLocation, ".config/terramold"),
                              user(QStandardPaths::AppDataLocation, ".local/share/terramold")};
    EditorPaths p = ChooseEditorPaths(programDir / PathFromUtf8(name.toStdString()), folders);
    ChooseGameDir(p, gameDir);
    return p;
}

TForm1::TForm1(FormOptions options) : options_(std::move(options)) {
    setObjectName(QStringLiteral("Form1"));
    if (!options_.Dialogs) {
        qtDialogs_ = std::make_unique<QtDialogs>(this);
        qtDialogs_->SetModalHooks([this] { SetSuspended(true); }, [this] { SetSuspended(false); });
        dialogs_ = qtDialogs_.get();
    } else {
        dialogs_ = options_.Dialogs;
    }
    if (!options_.Clock) options_.Clock = SteadyMilliseconds;

    setFont(InterfaceFont());

    // The device is chosen before any OpenGL widget exists: where no context can be made, making
    // one would fail inside Qt.
    const bool hardware = !options_.SoftwareOnly && CanCreateOpenGLContext();
    fallbackWarning_ = !hardware && !options_.SoftwareOnly;
    Panel1 = new MapView(hardware ? MapView::Kind::Hardware : MapView::Kind::Software, this);

    BuildToolBar();
    BuildStatusBar();
    BuildSidePanel();
    BuildHelpPanel();

    viewLink_ = std::make_unique<ViewLink>(*this);
    undoLock_ = ClaimUndoName(options_.Paths);
    editor_ = std::make_unique<Editor>(*viewLink_, *dialogs_, options_.Paths);
    loop_ = std::make_unique<IdleLoop>(*editor_, options_.Clock, [this] { Render(); });
    association_ = options_.Association;
    if (!association_) {
        ownAssociation_ = std::make_unique<DesktopFileAssociation>(
            QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath());
        association_ = ownAssociation_.get();
    }
    // FormCreate: the settings, applied to the layout, then the recent files.
    LoadConfig(Ed());
    ApplyConfig(Ed());
    LoadFileHistory(Ed());

    setFixedSize(ClientWidth, ClientHeight);
    LayoutAreas();
    WireMapView();

    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, &TForm1::RunIdlePass);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (!started_) return;
        if (s == Qt::ApplicationActive) {
            loop_->AppOnActivate();
            ScheduleIdle(0);
        } else {
            loop_->AppOnDeactivate();
        }
        ShowControls();
    });

    auto shortcut = [this](QKeySequence keys, auto handler) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { ToolButton1Click(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { ToolButton2Click(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { ToolButton3Click(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { ToolButton6Click(); });
    shortcut(QKeySequence(Qt::Key_F1), [this] { ToolButton13->click(); });
    shortcut(QKeySequence(Qt::Key_F11), [this] { WMSysCommand(!maximised_); });

    // FormCreate: the caption and the frame-rate mark.
    setWindowTitle(QString::fromLatin1("Korvan Terramold - Now Loading ..."));
    loop_->FormCreate();
    ShowControls();
}

TForm1::~TForm1() {
    FormDestroy();
}

void TForm1::BuildToolBar() {
    // Flat buttons with captions beside their pictures, placed one after another.
    ToolBar1 = Place<QWidget>(this, "ToolBar1", 0, 0, 644, ToolBarHeight);
    int x = 0;
    auto button = [this, &x](const char* name, const char* caption, ToolIcon icon) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(caption));
        b->setIcon(MakeToolIcon(icon));
        b->setIconSize(QSize(12, 12));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        // The captions carry their own spaces; the style's padding on top of them would make
        // the row longer than the bar.
        b->setStyleSheet(QStringLiteral("QToolButton { padding: 1px 0px; }"));
        b->setFont(InterfaceFont());
        const int w = 12 + 4 + QFontMetrics(b->font()).horizontalAdvance(b->text()) + 5;
        b->setGeometry(x, 0, w, ToolBarHeight);
        x += w;
        return b;
    };
    auto separator = [this, &x] {
        auto* line = new QFrame(ToolBar1);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(x + 1, 3, 2, ToolBarHeight - 6);
        x += 4;
    };
    ToolButton1 = button("ToolButton1", "  Load Map ", ToolIcon::Open);
    RecentFile = new QMenu(ToolButton1);
    RecentFile->setObjectName(QStringLiteral("RecentFile"));
    for (int slot = 1; slot <= RecentFileSlots; ++slot) {
        QAction* a = RecentFile->addAction(QString());
        a->setObjectName(QStringLiteral("RecentFile%1Menu").arg(slot));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, slot] { RecentFileMenuClick(slot); });
    }
    RecentFile->addSeparator()->setObjectName(QStringLiteral("N7"));
    QAction* open = RecentFile->addAction(QStringLiteral("Open"));
    open->setObjectName(QStringLiteral("Open1"));
    connect(open, &QAction::triggered, this, [this] { ToolButton1Click(); });
    ToolButton1->setMenu(RecentFile);
    ToolButton1->setPopupMode(QToolButton::MenuButtonPopup);
    // Room for the drop-down arrow beside the caption.
    constexpr int arrow = 16;
    x += arrow;
    ToolButton1->resize(ToolButton1->width() + arrow, ToolBarHeight);
    ToolButton1->installEventFilter(this);
    connect(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });

    ToolButton2 = button("ToolButton2", "  Save Map  ", ToolIcon::Save);
    connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    ToolButton3 = button("ToolButton3", "  New Map  ", ToolIcon::New);
    connect(ToolButton3, &QToolButton::clicked, this, [this] { ToolButton3Click(); });
    separator();
    ToolButton7 = button("ToolButton7", "Load Texture", ToolIcon::Texture);
    ToolButton7->setToolTip(QStringLiteral("banana.bmp"));
    connect(ToolButton7, &QToolButton::clicked, this, [this] {
        terramold::ToolButton7Click(Ed());
        ShowControls();
    });
    Sectors = button("Sectors", " Compile Map ", ToolIcon::Compile);
    connect(Sectors, &QToolButton::clicked, this, [this] { SectorsClick(); });
    separator();
    ToolButton6 = button("ToolButton6", "  Undo  ", ToolIcon::Undo);
    connect(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
    ToolButton13 = button("ToolButton13", "  Help  ", ToolIcon::Help);
    ToolButton13->setCheckable(true);
    connect(ToolButton13, &QToolButton::toggled, this, [this](bool on) { ToolButton13Click(on); });
    separator();
    ToolButton9 = button("ToolButton9", "  Options...  ", ToolIcon::Options);
    connect(ToolButton9, &QToolButton::clicked, this, [this] { ToolButton9Click(); });

    // Where the captions' padding makes the row longer than the bar, every button gives up an
    // equal share of it.
    const QList<QWidget*> items =
        ToolBar1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const int over = x - 644;
    if (over > 0) {
        int buttons = 0;
        for (QWidget* w : items) buttons += qobject_cast<QToolButton*>(w) != nullptr;
        const int cut = (over + buttons - 1) / buttons;
        int shift = 0;
        for (QWidget* w : items) {
            QRect g = w->geometry();
            g.translate(-shift, 0);
            if (qobject_cast<QToolButton*>(w)) {
                g.setWidth(g.width() - cut);
                shift += cut;
            }
            w->setGeometry(g);
        }
    }
}

void TForm1::BuildStatusBar() {
    Panel4 = Place<QWidget>(this, "Panel4", 0, ToolBarHeight + ViewHeight, 644, StatusHeight);
    Label1 = MakeLabel(Panel4, "Label1", "- Now Loading", 4, 3, 230, 20);
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(10);
    Label1->setFont(bold);
    SpeedButton1 =
        MakeSpeedButton(Panel4, "SpeedButton1", "Wireframe On/Off", 236, 2, 104, 22, true);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    ZoomLabel = MakeLabel(Panel4, "ZoomLabel", "Zoom:", 344, 6, 74);
    ZoomBar = Place<QSlider>(Panel4, "ZoomBar", 418, 3, 150, 20);
    ZoomBar->setOrientation(Qt::Horizontal);
    ZoomBar->setRange(ZoomBarMin, ZoomBarMax);
    ZoomBar->setTickInterval(ZoomBarFrequency);
    ZoomBar->setTickPosition(QSlider::NoTicks);
    ZoomBar->setValue(ZoomBarDefault);
    ZoomBar->setEnabled(false);
    connect(ZoomBar, &QSlider::valueChanged, this, [this](int position) {
        SetZoomBarPosition(Ed().Camera(), Ed().Controls.Zoom, position);
        ShowControls();
    });
    ZoomBox = Place<QComboBox>(Panel4, "ZoomBox", 572, 2, 68, 21);
    ZoomBox->setEditable(true);
    // The box shows "Zoom" until an item is chosen; typed text is not added to its items.
    ZoomBox->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : ZoomBoxItems) ZoomBox->addItem(QString::fromLatin1(item));
    ZoomBox->setCurrentIndex(-1);
    ZoomBox->setEditText(QStringLiteral("Zoom"));
    ZoomBox->setEnabled(false);
    connect(ZoomBox, &QComboBox::activated, this, [this](int item) {
        ZoomBoxChange(Ed().Camera(), Ed().Controls.Zoom, item);
        ShowControls();
    });

    ZoomButton = MakeButton(Panel4, "ZoomButton", "Zoom", 4, 26, 60);
    connect(ZoomButton, &QPushButton::clicked, this, [this] { ZoomButtonClick(); });
    SpawnButton = MakeButton(Panel4, "SpawnButton", "Spawn Point 0/255", 68, 26, 120);
    ColliderButton = MakeButton(Panel4, "ColliderButton", "Colliders 0/128", 192, 26, 110);
    // A press of any button opens their menus.
    SpawnButton->installEventFilter(this);
    ColliderButton->installEventFilter(this);
    GridButton = MakeButton(Panel4, "GridButton", "Grid", 306, 26, 50);
    GridButton->installEventFilter(this);
    CheckBox1 = MakeCheck(Panel4, "CheckBox1", "No Poly Selected", 362, 28, 170);
    CheckBox1->setEnabled(false);
    Button13 = MakeButton(Panel4, "Button13", "Select by num", 536, 26, 104);
    connect(Button13, &QPushButton::clicked, this, [this] {
        terramold::Button13Click(Ed());
        ShowControls();
    });
}

void TForm1::BuildSidePanel() {
    Panel2 = Place<QWidget>(this, "Panel2", 644, 0, SideWidth, ClientHeight);
    GroupBox3 = MakeGroup(Panel2, "GroupBox3", "Map Info:", 0, 0, 174, 73);
    Label26 = MakeLabel(GroupBox3, "Label26", "Polygons: 0/10000", 8, 14, 160);
    Label27 = MakeLabel(GroupBox3, "Label27", "Sceneries: 0/500(255)", 8, 28, 160);
    Label28 = MakeLabel(GroupBox3, "Label28", "Waypoints: 0/500", 8, 42, 160);
    Label30 = MakeLabel(GroupBox3, "Label30", "Name: NewMap", 8, 56, 160);
    PageControl = Place<terramold::PageControl>(Panel2, "PageControl", 0, 74, SideWidth, 482);
    TabSheet1 = new PolygonsTab(*this, PageControl);
    TabSheet2 = new SceneryTab(*this, PageControl);
    TabSheet3 = new WaypointsTab(*this, PageControl);
    TabSheet4 = new MapTab(*this, PageControl);
    PageControl->addTab(TabSheet1, QStringLiteral("Polygons"));
    PageControl->addTab(TabSheet2, QStringLiteral("Scenery"));
    PageControl->addTab(TabSheet3, QStringLiteral("Waypoints"));
    PageControl->addTab(TabSheet4, QStringLiteral("Map"));
    connect(PageControl, &PageControl::currentChanged, this, [this](int tab) {
        PageControlChange(Ed(), tab);
        ShowControls();
    });
}

void TForm1::BuildHelpPanel() {
    HelpPanel = Place<QFrame>(Panel1, "HelpPanel", ViewWidth - 177, 0, 177, 257);
    HelpPanel->setFrameShape(QFrame::Panel);
    HelpPanel->setFrameShadow(QFrame::Raised);
    // The window's colours, not the black of the view it sits on.
    QPalette colours = HelpPanel->palette();
    colours.setColor(QPalette::Window, palette().color(QPalette::Window));
    colours.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
    HelpPanel->setPalette(colours);
    HelpPanel->setAutoFillBackground(true);
    struct Section {
        const char* Heading;
        const char* Lines;
    };
    const Section sections[] = {
        {"Polygons",
         "SELECT - Left Mouse\r\nCREATE - Ctrl + Left Mouse\r\nDELETE - Ctrl + Right Mouse\r\n"
         "MOVE - Shift + Left Mouse\r\nDIVIDE - Shift + Right Mouse\r\n"
         "MULTI SELECT - Alt + Left Mouse"},
        {"Map", "SCROLL - Right Mouse"},
        {"Waypoints",
         "SELECT - Left Mouse\r\nCREATE - Ctrl + Left Mouse\r\nDELETE - Ctrl + Right Mouse"}};
    int y = 6;
    for (const Section& s : sections) {
        QLabel* h = MakeLabel(HelpPanel, "", s.Heading, 8, y, 160, 16);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        y += 17;
        const QString lines = MessageText(s.Lines);
        const int count = static_cast<int>(lines.count('\n')) + 1;
        QLabel* body = MakeLabel(HelpPanel, "", "", 8, y, 165, count * 14 + 2);
        body->setText(lines);
        y += count * 14 + 10;
    }
    HelpPanel->hide();
}

void TForm1::LayoutAreas() {
    const int w = maximised_ ? width() : ClientWidth;
    const int h = maximised_ ? height() : ClientHeight;
    const bool left = editor_ && Ed().Controls.SidePanelLeft;
    laidOutLeft_ = left;
    const int sideX = left ? 0 : w - SideWidth;
    const int mainX = left ? SideWidth : 0;
    const int mainW = w - SideWidth;
    Panel2->setGeometry(sideX, 0, SideWidth, h);
    PageControl->setGeometry(0, 74, SideWidth, h - 74);
    ToolBar1->setGeometry(mainX, 0, mainW, ToolBarHeight);
    if (maximised_) {
        Panel1->setGeometry(mainX, ToolBarHeight, mainW, h - ToolBarHeight - StatusHeight);
    } else {
        Panel1->setGeometry(mainX, ToolBarHeight, ViewWidth, ViewHeight);
    }
    Panel4->setGeometry(mainX, h - StatusHeight, std::max(644, mainW), StatusHeight);
    HelpPanel->move(Panel1->width() - HelpPanel->width(), 0);
}

void TForm1::WireMapView() {
    Panel1->OnPress = [this](QMouseEvent* ev) {
        if (!ViewReady()) return;
        FormMouseDown(Ed(), ToMouseEvent(ev, ev->button()));
        ShowControls();
    };
    Panel1->OnMove = [this](QMouseEvent* ev) {
        if (!ViewReady()) return;
        FormMouseMove(Ed(), ToMouseEvent(ev, Qt::NoButton));
    };
    Panel1->OnRelease = [this](QMouseEvent* ev) {
        if (!ViewReady()) return;
        FormMouseUp(Ed(), ToMouseEvent(ev, ev->button()));
        ShowControls();
    };
    connect(Panel1, &MapView::DeviceReady, this, [this] {
        if (activated_ && !started_) StartUpSequence();
    });
    connect(Panel1, &MapView::DeviceFailed, this, [this](const QString&) {
        // OpenGL was there but the device could not use it: the software device instead.
        fallbackWarning_ = true;
        Panel1->UseSoftwareDevice();
        if (activated_ && !started_) StartUpSequence();
    });
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (activated_) return;
    activated_ = true;
    // Centred on the screen when first shown.
    if (QScreen* screen = this->screen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - rect().center());
    }
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TForm1::FormActivate() {
    if (started_) return;
    // The hardware device exists once its widget has a context; the sequence then runs from
    // DeviceReady.
    if (Panel1->Device()) StartUpSequence();
}

bool TForm1::StartDevicePart() {
    if (fallbackWarning_) {
        fallbackWarning_ = false;
        Dialogs().MessageBox(HardwareFallbackWarning, "Warning.", MessageIcon::Warning);
    }
    GraphicsDevice* device = Panel1->Device();
    if (!device) {
        // An unsaved map (a view being re-made) goes to the rescue file first.
        Ed().ShowFatalError(NoGraphicsDeviceError);
        Ed().FatalRaised = true;
        return false;
    }
    resources_ = std::make_unique<ViewResources>(*device, options_.Paths.Folders, dialogs_);
    if (Panel1->DeviceKind() == MapView::Kind::Hardware) Panel1->setUpdatesEnabled(true);
    switch (resources_->StartUp(Ed().Doc())) {
        case StartupResult::Ready:
            return true;
        case StartupResult::BufferFailed:
            Ed().ShowFatalError(VertexBufferInitError);
            return false;
        case StartupResult::IconMissing: {
            // Without its icons the view cannot draw; say which file is missing instead of
            // leaving a dead view.
            std::string missing;
            resources_->LoadGfxTextures(&missing);
            Dialogs().MessageBox(
                "Cannot load the editor's icon " +
                    PathToUtf8(options_.Paths.Folders.GfxDir() / missing) +
                    ".\nThe map view stays empty until the GFX folder is complete.",
                "Error", MessageIcon::Error);
            return false;
        }
        case StartupResult::OverlayFailed:
            return false;
    }
    return false;
}

void TForm1::StartUpSequence() {
    loop_->StartTimer();
    const bool ready = StartDevicePart();
    started_ = true;
    if (ready) {
        loop_->Initialised = true;
        StartupDefaults(Ed());
        if (Ed().Controls.Wireframe && Panel1->Device())
            Panel1->Device()->SetFillMode(FillMode::Wireframe);
    }
    if (Ed().FirstActivation) {
        if (ready) OpenStartupFile(Ed(), options_.CommandLineFile);
        Ed().UpdateInfoText();
        Ed().FirstActivation = false;
    }
    ShowControls();
    if (Ed().FatalRaised) {
        QTimer::singleShot(0, qApp, [] { QApplication::exit(1); });
        return;
    }
    // The loop runs from the first showing of the window.
    loop_->AppOnActivate();
    ScheduleIdle(0);
}

void TForm1::ScheduleIdle(int delay) {
    if (destroyed_) return;
    if (delay < 0) return;
    idleTimer_.start(delay);
}

void TForm1::SetSuspended(bool suspended) {
    // Counted: a message box over the options dialog must not restart the loop when it closes.
    suspended_ += suspended ? 1 : -1;
    if (suspended_ < 0) suspended_ = 0;
    if (suspended_ > 0) {
        idleTimer_.stop();
        // The dialog takes the mouse: a button held on the view is released there, and the
        // view would never hear of it, leaving a drag or a brush going on by itself.
        EditingState& s = Ed().Edit;
        s.LeftDown = s.RightDown = s.ShiftLeftDown = s.DraggingWaypoint = false;
        s.GrabbedVertex = s.BrushVertex = 0;
    } else if (started_) {
        ScheduleIdle(0);
    }
}

void TForm1::RunIdlePass() {
    if (suspended_ || destroyed_) return;
    const int delay = loop_->Pass();
    const QString caption = Q(Ed().Controls.Caption);
    if (windowTitle() != caption) setWindowTitle(caption);
    if (Ed().FatalRaised) {
        QApplication::exit(1);
        return;
    }
    ScheduleIdle(delay);
}

void TForm1::Render() {
    if (!resources_) return;
    RenderFrame(*resources_, Ed().Doc(), Ed().Camera(),
                RenderEditStateOf(Ed().Edit, Ed().Controls, Ed().Config));
    Panel1->FramePresented();
}

void TForm1::ShowLabel(QLabel* label, const InfoLabel& info) {
    ShowText(label, info.Caption);
    QPalette p = label->palette();
    const QColor color = info.Color == LabelColor::Red    ? QColor(255, 0, 0)
                         : info.Color == LabelColor::Blue ? QColor(0, 0, 255)
                                                          : palette().color(QPalette::WindowText);
    if (p.color(QPalette::WindowText) != color) {
        p.setColor(QPalette::WindowText, color);
        label->setPalette(p);
    }
}

void TForm1::ShowControls() {
    const EditorControls& c = Ed().Controls;
    const QString caption = Q(c.Caption);
    if (windowTitle() != caption) setWindowTitle(caption);
    ToolButton7->setToolTip(Q(Cp1252ToUtf8(c.TextureHint)));
    Sectors->setEnabled(c.SectorsEnabled);
    ShowChecked(ToolButton13, c.HelpShown);
    HelpPanel->setVisible(c.HelpShown);
    if (c.HelpShown) HelpPanel->raise();
    for (int slot = 1; slot <= RecentFileSlots; ++slot) {
        QAction* a = RecentFile->actions()[slot - 1];
        const std::string& path = Ed().Recent.Path(slot);
        // Only the slot's digit is the access key: an "&" of the path is shown as it is.
        QString text;
        if (!path.empty())
            text = QStringLiteral("&%1 ").arg(slot) + Q(path).replace(u'&', QStringLiteral("&&"));
        if (a->text() != text) a->setText(text);
        a->setVisible(!text.isEmpty());
    }
    if (PageControl->tabStyle() != c.TabStyle) PageControl->setTabStyle(c.TabStyle);
    // The stored height is kept as it is; the tabs cannot be taller than the page control.
    const int tabHeight = std::min(c.TabHeight, PageControl->height());
    if (PageControl->tabHeight() != std::max(0, tabHeight)) PageControl->setTabHeight(tabHeight);
    if (laidOutLeft_ != c.SidePanelLeft) LayoutAreas();

    ShowLabel(Label26, c.Label26);
    ShowLabel(Label27, c.Label27);
    ShowLabel(Label28, c.Label28);
    ShowLabel(Label30, c.Label30);

    ShowText(Label1, c.Label1);
    ShowChecked(SpeedButton1, c.Wireframe);
    const ZoomControls& z = c.Zoom;
    ZoomButton->setText(Q(z.ZoomButtonCaption));
    ZoomButton->setEnabled(z.ZoomButtonEnabled);
    if (ZoomBar->value() != z.ZoomBarPosition) {
        const QSignalBlocker block(ZoomBar);
        ZoomBar->setValue(z.ZoomBarPosition);
    }
    ZoomBar->setEnabled(z.ZoomBarEnabled);
    ShowIndex(ZoomBox, z.ZoomBoxIndex);
    if (z.ZoomBoxIndex < 0 && ZoomBox->currentText() != Q(z.ZoomBoxText)) {
        const QSignalBlocker block(ZoomBox);
        ZoomBox->setEditText(Q(z.ZoomBoxText));
    }
    ZoomBox->setEnabled(z.ZoomBoxEnabled);
    ShowText(ZoomLabel, z.ZoomLabelCaption);
    SpawnButton->setText(Q(c.SpawnButtonCaption));
    ColliderButton->setText(Q(c.ColliderButtonCaption));
    CheckBox1->setText(Q(c.CheckBox1Caption));
    ShowChecked(CheckBox1, c.CheckBox1Checked);

    TabSheet1->Show(Ed());
    TabSheet2->Show(Ed());
    TabSheet3->Show(Ed());
    TabSheet4->Show(Ed());
}

void TForm1::ToolButton1Click() {
    terramold::ToolButton1Click(Ed());
    ShowControls();
}

void TForm1::ToolButton2Click() {
    terramold::ToolButton2Click(Ed());
    ShowControls();
}

void TForm1::ToolButton3Click() {
    terramold::ToolButton3Click(Ed());
    ShowControls();
}

void TForm1::ToolButton6Click() {
    terramold::ToolButton6Click(Ed());
    ShowControls();
}

void TForm1::ToolButton13Click(bool down) {
    terramold::ToolButton13Click(Ed(), down);
    ShowControls();
}

void TForm1::RecentFileMenuClick(int slot) {
    terramold::RecentFileMenuClick(Ed(), slot);
    ShowControls();
}

void TForm1::ToolButton9Click() {
    SetSuspended(true);
    int result = QDialog::Rejected;
    {
        TWndOption dialog(Ed(), *association_, this);
        dialog.PlaceAt(Panel1);
        result = dialog.exec();
    }
    SetSuspended(false);
    if (result == QDialog::Accepted) ApplyConfig(Ed());
    ShowControls();
}

void TForm1::SectorsClick() {
    if (!ViewReady() || Ed().Compiling) return;
    // Let through at every sample column: only what the compile changes is shown here (the
    // progress caption, the disabled button, the status text); handlers show the rest.
    auto pump = [this] {
        const EditorControls& c = Ed().Controls;
        const QString caption = Q(c.Caption);
        if (windowTitle() != caption) setWindowTitle(caption);
        if (Sectors->isEnabled() != c.SectorsEnabled) Sectors->setEnabled(c.SectorsEnabled);
        ShowText(Label1, c.Label1);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    };
    terramold::SectorsClick(Ed(), pump);
    ShowControls();
    // A new window size that came while the compile held the map.
    if (!closeAfterCompile_) FollowViewSize();
    if (closeAfterCompile_) {
        // The user has answered and the settings are saved: no second question.
        closeAfterCompile_ = false;
        closeConfirmed_ = true;
        close();
    }
}

void TForm1::SpeedButton1Click() {
    EditorControls& c = Ed().Controls;
    c.Wireframe = !c.Wireframe;
    if (GraphicsDevice* d = Panel1->Device())
        d->SetFillMode(c.Wireframe ? FillMode::Wireframe : FillMode::Solid);
    ShowControls();
}

void TForm1::ZoomButtonClick() {
    terramold::ZoomButtonClick(Ed().Camera(), Ed().Controls.Zoom);
    ShowControls();
}

void TForm1::GridButtonMouseDown() {
    std::vector<std::string> items(GridMenuCaptions.begin(), GridMenuCaptions.end());
    const int chosen = Dialogs().PopupMenu(items);
    if (chosen >= 0 && chosen < GridMenuItemCount)
        GridMenuClick(Ed().Camera(), static_cast<GridMenuItem>(chosen));
    ShowControls();
}

void TForm1::SpawnButtonMouseDown() {
    terramold::SpawnButtonMouseDown(Ed());
    ShowControls();
}

void TForm1::ColliderButtonMouseDown() {
    terramold::ColliderButtonMouseDown(Ed());
    ShowControls();
}

void TForm1::Button14Click() {
    const auto path = PrepareScreenshot(Ed());
    if (!path || !Panel1->Device()) return;
    const Image32 frame = Panel1->Device()->ReadFrame();
    const QImage argb(reinterpret_cast<const uchar*>(frame.Pixels.data()), frame.Width,
                      frame.Height, frame.Width * 4, QImage::Format_RGB32);
    const QImage rgb = argb.convertToFormat(QImage::Format_RGB888);
    const QString file = Q(PathToUtf8(*path));
    if (!rgb.save(file, "BMP"))
        Dialogs().MessageBox("Could not write the screenshot " + PathToUtf8(*path) + ".",
                             ApplicationTitle, MessageIcon::Error);
}

void TForm1::WMSysCommand(bool maximise) {
    // The view is re-made from the snapshot, which would swap the tables under a running compile.
    if (!started_ || maximise == maximised_ || Ed().Compiling) return;
    // The document survives the new device only through the snapshot: without one the window
    // stays as it is (the reason is shown).
    if (!Ed().WriteUndoSnapshot()) return;
    maximised_ = maximise;
    loop_->SetFullscreen(maximise);
    if (maximise) {
        setMinimumSize(ClientWidth, ClientHeight);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        showMaximized();
    } else {
        showNormal();
        setFixedSize(ClientWidth, ClientHeight);
    }
    // The window system may take its time: the view follows in resizeEvent, and at once when the
    // size is already right.
    LayoutAreas();
    FollowViewSize();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!started_) return;
    LayoutAreas();
    // While Compile Map runs the view keeps its device; it follows when the compile ends.
    if (!Ed().Compiling) FollowViewSize();
}

void TForm1::FollowViewSize() {
    GraphicsDevice* d = Panel1->Device();
    if (d && (d->Width() != Panel1->width() || d->Height() != Panel1->height())) ReinitView();
}

void TForm1::ReinitView() {
    // The map is read back from the snapshot, which must hold it as it is now: a new size may
    // come long after the switch, or after Compile Map.
    if (!Ed().WriteUndoSnapshot()) return;
    // The start-up sequence resets these; the map read back is the same map, so they stay.
    const bool compiled = Ed().Doc().MapCompiled;
    const EditingState drawing = Ed().Edit;
    loop_->Initialised = false;
    resources_.reset();
    Panel1->RecreateDevice();
    started_ = false;
    StartUpSequence();
    // A polygon being drawn is in the snapshot with the vertices placed so far: drawing goes on.
    Ed().Edit.DrawnVertexCount = drawing.DrawnVertexCount;
    Ed().Edit.NewVertexX = drawing.NewVertexX;
    Ed().Edit.NewVertexY = drawing.NewVertexY;
    Ed().Edit.SceneryStyle = drawing.SceneryStyle;
    Ed().Quiet = true;
    ReadMapFile(Ed().Doc(), PathToUtf8(Ed().Paths().UndoFile()), &Ed());
    Ed().Quiet = false;
    // The same map on a new device: compiled only if it was.
    Ed().Doc().MapCompiled = Ed().SnapshotCompiled = compiled;
    Ed().Doc().Recount();
    // The new device starts with an empty overlay; the selection is still there.
    Ed().RebuildSelectionOverlay();
    ShowControls();
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !started_) return;
    const bool max =
        windowState().testFlag(Qt::WindowMaximized) || windowState().testFlag(Qt::WindowFullScreen);
    if (windowState().testFlag(Qt::WindowMinimized)) {
        loop_->AppOnDeactivate();
        ShowControls();
        return;
    }
    // Restored from the task bar: the loop goes on, whether or not the focus came back with it.
    if (!loop_->AppActive) {
        loop_->AppOnActivate();
        ScheduleIdle(0);
    }
    if (max != maximised_) QTimer::singleShot(0, this, [this, max] { WMSysCommand(max); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ToolButton1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // A right-button release on Load Map opens the recent files.
        RecentFile->popup(QCursor::pos());
        return true;
    }
    if (watched == GridButton && event->type() == QEvent::MouseButtonPress) {
        GridButtonMouseDown();
        return true;
    }
    if (watched == SpawnButton && event->type() == QEvent::MouseButtonPress) {
        SpawnButtonMouseDown();
        return true;
    }
    if (watched == ColliderButton && event->type() == QEvent::MouseButtonPress) {
        ColliderButtonMouseDown();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!closeConfirmed_ && !FormCloseQuery(Ed())) {
        event->ignore();
        return;
    }
    if (Ed().Compiling) {
        // The compile sees the stop at its next sample point; the window closes when it has.
        closeAfterCompile_ = true;
        event->ignore();
        return;
    }
    event->accept();
    FormDestroy();
}

void TForm1::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    idleTimer_.stop();
    if (loop_) loop_->Initialised = false;
    resources_.reset();
}

}  // namespace terramold
