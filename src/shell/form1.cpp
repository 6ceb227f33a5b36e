// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/form1.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLockFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QStyle>
#include <QThread>
#include <QWheelEvent>
#include <QWindow>

#include "art/appicon.h"
#include "document/ansitext.h"
#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/about.h"
#include "editing/hints.h"
#include "editing/history/backups.h"
#include "editing/input/dispatch.h"
#include "editing/input/selectionkeys.h"
#include "editing/keytable.h"
#include "editing/lifecycle/dropfiles.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/lifecycle/recovery.h"
#include "editing/lifecycle/startup.h"
#include "editing/options/settingsfile.h"
#include "editing/settings/config.h"
#include "editing/settings/devicechoice.h"
#include "editing/settings/editorpaths.h"
#include "editing/settings/recentfiles.h"
#include "editing/settings/windowlayout.h"
#include "editing/tabs/map/compilecommand.h"
#include "editing/tabs/map/mappanel.h"
#include "editing/tabs/polygons/clipboard.h"
#include "editing/tabs/scenery/placing.h"
#include "platform/console.h"
#include "shell/accessibility.h"
#include "shell/controlnames.h"
#include "shell/fileassociation.h"
#include "shell/historywindow.h"
#include "shell/keybindings.h"
#include "shell/maptab.h"
#include "shell/mapview.h"
#include "shell/noticebar.h"
#include "shell/pagecontrol.h"
#include "shell/polygonstab.h"
#include "shell/problemswindow.h"
#include "shell/qtdialogs.h"
#include "shell/scenerytab.h"
#include "shell/toolicons.h"
#include "shell/waypointstab.h"
#include "shell/wndoption.h"
#include "view/devicestartup.h"
#include "view/renderframe.h"
#include "view/viewresources.h"

namespace terramold {

namespace {

constexpr int ClientWidth = WindowBaseWidth;
constexpr int ClientHeight = WindowBaseHeight;
constexpr int ViewWidth = BaseViewWidth;
constexpr int ViewHeight = BaseViewHeight;
constexpr int StatusHeight = StatusBarHeight;
constexpr int SideWidth = SidePanelWidth;
// A new window size re-makes the view once the user has stopped resizing for this long.
constexpr int ResizeSettleMs = 250;

QRect ToQRect(const WindowRect& r) {
    return QRect(r.X, r.Y, r.Width, r.Height);
}
WindowRect FromQRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z: the window's Undo and Redo.
bool IsHistoryKey(const QEvent& event) {
    const auto& key = static_cast<const QKeyEvent&>(event);
    const Qt::KeyboardModifiers mods =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return (key.key() == Qt::Key_Z &&
            (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))) ||
           (key.key() == Qt::Key_Y && mods == Qt::ControlModifier);
}

// Whether an event is the user's input that may change what the view shows.
bool IsInput(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        case QEvent::MouseMove:
            // Dragging a control (a slider) may change the view.
            return static_cast<const QMouseEvent&>(event).buttons() != Qt::NoButton;
        default:
            return false;
    }
}

MouseEvent ToMouseEvent(const QMouseEvent* ev, Qt::MouseButton button) {
    MouseEvent m;
    m.Button = button == Qt::LeftButton     ? MouseButton::Left
               : button == Qt::RightButton  ? MouseButton::Right
               : button == Qt::MiddleButton ? MouseButton::Middle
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
    bool ResetMapBuffers(const Document& doc) override {
        if (auto* r = f_.resources_.get()) return r->ResetMapBuffers(doc);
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
    // The system's own folders for a program's files (XDG on Linux; %APPDATA% and
    // %LOCALAPPDATA% on Windows), or beside the home folder when the system names none.
    UserDataFolders system = UserFoldersOfProgram();
    const auto home = [](const char* fallback) {
        return PathFromUtf8(QDir::home().filePath(QString::fromLatin1(fallback)).toStdString());
    };
    const UserFolders folders{system.Config.empty() ? home(".config/terramold") : system.Config,
                              system.Data.empty() ? home(".local/share/terramold") : system.Data};
    EditorPaths p = ChooseEditorPaths(programDir / PathFromUtf8(name.toStdString()), folders);
    ChooseGameDir(p, gameDir);
    return p;
}

// Sees the input of every widget of the window, dialogs included, so that a resting loop wakes
// whatever the input reaches.
class TForm1::InputWatcher : public QObject {
  public:
    explicit InputWatcher(TForm1& form) : form_(form) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (IsInput(*event) || (event->type() == QEvent::MouseMove && watched == form_.Panel1))
            form_.WantFrame();
        // A box's edits are steps of the map's history: its Undo and Redo keys are the map's
        // too, or the box would take its text back as a new step and drop the steps ahead.
        if (event->type() == QEvent::ShortcutOverride && IsHistoryKey(*event) &&
            watched->isWidgetType() && form_.isAncestorOf(static_cast<QWidget*>(watched))) {
            event->ignore();
            return true;
        }
        return false;
    }

  private:
    TForm1& form_;
};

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
    // Before any control exists, so that assistive technology never sees one without its role.
    InstallAccessibility();

    viewLink_ = std::make_unique<ViewLink>(*this);
    undoLock_ = ClaimUndoName(options_.Paths);
    editor_ = std::make_unique<Editor>(*viewLink_, *dialogs_, options_.Paths);
    Ed().Clock = options_.Clock;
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
    LoadRecentFiles(Ed());
    // An installed editor's demo game cannot be written: before the view looks its files up.
    OfferWritableGameFolder(Ed());

    // The device is chosen before any OpenGL widget exists: where no context can be made, making
    // one would fail inside Qt.
    const DeviceChoice choice = options_.SoftwareOnly
                                    ? DeviceChoice::Software
                                    : options_.Device.value_or(Ed().Config.Device);
    // Chosen automatically, a software rasteriser behind OpenGL means our own device: asked in
    // a process of its own, that driver and its threads never load here.
    const OpenGLProbe probe = choice == DeviceChoice::Software ? OpenGLProbe{}
                              : choice == DeviceChoice::Automatic && !options_.ProbeProgram.empty()
                                  ? ProbeOpenGLInProcessOf(options_.ProbeProgram)
                                  : ProbeOpenGL();
    const bool hardware = ChooseOpenGL(choice, probe);
    fallbackWarning_ = OpenGLFallbackWarned(choice, probe);
    Ed().Controls.DeviceInUse = DeviceInUseText(choice, probe, hardware);
    Panel1 = new MapView(hardware ? MapView::Kind::Hardware : MapView::Kind::Software, this);

    BuildToolBar();
    BuildStatusBar();
    BuildSidePanel();
    BuildHelpPanel();
    Notices = new NoticeBar(Panel1);
    commands_.Add(Notices->CloseButton(), "NoticeCloseClick", "DismissNotices");
    Notices->OnClose = [this] {
        Ed().Controls.DismissNotices();
        ShowControls();
    };
    Problems = new ProblemsWindow(
        *this, [this] { SectorsClick(); }, [this](int tab) { PageControl->setCurrentIndex(tab); },
        this);
    Problems->installEventFilter(this);
    Problems->OnShown([this] { ShowProblemsButton(); });
    History = new HistoryWindow(*this, this);
    History->installEventFilter(this);
    History->OnDock = [this](bool on) { DockHistory(on); };
    if (Ed().Config.HistoryDocked) {
        History->setWindowFlags(Qt::Widget);
        const QSignalBlocker block(History->DockBox);
        History->DockBox->setChecked(true);
    }
    DescribeFormControls(this);
    DescribeProblemsControls(Problems);

    // The window manager may resize and maximise the window; it opens at the base layout, which
    // is also the smallest at which every control fits where the screen has room for it (see
    // PlaceOnScreen).
    setMinimumSize(ClientWidth, ClientHeight);
    resize(ClientWidth, ClientHeight);
    normalGeometry_ = geometry();
    LayoutAreas();
    resizeSettle_.setSingleShot(true);
    resizeSettle_.setInterval(ResizeSettleMs);
    connect(&resizeSettle_, &QTimer::timeout, this, [this] {
        if (!started_ || destroyed_) return;
        // A compile holds the map; the view follows when it ends.
        if (!Ed().Compiling()) FollowViewSize();
        WantFrame();
    });
    WireMapView();

    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, &TForm1::RunIdlePass);
    // Its own timer: an editor left alone runs no idle passes, and the copy is due in a pause.
    recoveryTimer_.setInterval(RecoveryPollMs);
    connect(&recoveryTimer_, &QTimer::timeout, this, [this] {
        if (!started_ || destroyed_) return;
        const std::string mode = Ed().Controls.ModeText;
        const std::vector<Notice> notices = Ed().Controls.Notices;
        KeepRecoveryCopy(Ed(), options_.Clock());
        if (Ed().Controls.ModeText != mode || Ed().Controls.Notices != notices) ShowControls();
    });
    // From the start: the questions of the start-up are modal boxes too.
    if (options_.EndRequest) {
        endTimer_.setInterval(RecoveryPollMs);
        connect(&endTimer_, &QTimer::timeout, this, [this] {
            if (const int status = options_.EndRequest->load()) EndOnRequest(status);
        });
        endTimer_.start();
    }
    inputWatcher_ = std::make_unique<InputWatcher>(*this);
    qApp->installEventFilter(inputWatcher_.get());
    // Typing in a box is one step only while the box keeps the focus.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (editor_) Ed().EndContinuedEdit();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (!started_) return;
        if (s == Qt::ApplicationActive) {
            loop_->ApplicationActivated();
            Ed().WantFrame();
            ScheduleIdle(0);
        } else {
            loop_->ApplicationDeactivated();
        }
        ShowControls();
    });

    keys_ = new KeyBindings(this, [this](KeyCommand k) { RunKey(k); });
    // A click in the view gives it the keyboard, so the map's keys act on the map.
    Panel1->setFocusPolicy(Qt::ClickFocus);

    for (QWidget* w : findChildren<QWidget*>()) {
        const std::string hint = ControlHint(w->objectName().toStdString());
        if (!hint.empty() && w->toolTip().isEmpty()) w->setToolTip(QString::fromStdString(hint));
    }
    setAcceptDrops(true);

    // FormCreate: the caption and the frame-rate mark.
    setWindowTitle(QString::fromLatin1("Korvan Terramold - Now Loading ..."));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(terramold::art::AppIcon(size)));
    setWindowIcon(icon);
    loop_->SetUpCaption();
    ShowControls();
}

TForm1::~TForm1() {
    FormDestroy();
    // Hiding the children later moves the focus out of them, and some boxes answer that by
    // showing the editor's values: let them while the editor is still there.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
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
        commands_.Add(a, "RecentFileMenuClick", "OpenRecentFile");
        connect(a, &QAction::triggered, this, [this, slot] { RecentFileMenuClick(slot); });
    }
    RecentFile->addSeparator()->setObjectName(QStringLiteral("N7"));
    QAction* open = RecentFile->addAction(QStringLiteral("Open"));
    open->setObjectName(QStringLiteral("Open1"));
    commands_.Add(open, "ToolButton1Click", "OpenMap");
    connect(open, &QAction::triggered, this, [this] { ToolButton1Click(); });
    // The backups kept of the open map's file, newest first, filled as the menu opens.
    BackupsMenu = RecentFile->addMenu(QStringLiteral("Backups of this map"));
    BackupsMenu->setObjectName(QStringLiteral("BackupsMenu"));
    connect(RecentFile, &QMenu::aboutToShow, this, [this] { FillBackupsMenu(); });
    ToolButton1->setMenu(RecentFile);
    ToolButton1->setPopupMode(QToolButton::MenuButtonPopup);
    // Room for the drop-down arrow beside the caption.
    constexpr int arrow = 16;
    x += arrow;
    ToolButton1->resize(ToolButton1->width() + arrow, ToolBarHeight);
    ToolButton1->installEventFilter(this);
    commands_.Add(ToolButton1, "ToolButton1Click", "OpenMap");
    connect(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });

    ToolButton2 = button("ToolButton2", "  Save Map  ", ToolIcon::Save);
    commands_.Add(ToolButton2, "ToolButton2Click", "SaveMap");
    connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
    ToolButton3 = button("ToolButton3", "  New Map  ", ToolIcon::New);
    commands_.Add(ToolButton3, "ToolButton3Click", "NewMap");
    connect(ToolButton3, &QToolButton::clicked, this, [this] { ToolButton3Click(); });
    separator();
    ToolButton7 = button("ToolButton7", "Load Texture", ToolIcon::Texture);
    ToolButton7->setToolTip(QStringLiteral("banana.bmp"));
    commands_.Add(ToolButton7, "ToolButton7Click", "ChooseMapTexture");
    connect(ToolButton7, &QToolButton::clicked, this, [this] {
        terramold::ChooseMapTexture(Ed());
        ShowControls();
    });
    Sectors = button("Sectors", " Compile Map ", ToolIcon::Compile);
    commands_.Add(Sectors, "SectorsClick", "RunCompileMap");
    connect(Sectors, &QToolButton::clicked, this, [this] { SectorsClick(); });
    separator();
    ToolButton6 = button("ToolButton6", "  Undo  ", ToolIcon::Undo);
    commands_.Add(ToolButton6, "ToolButton6Click", "Undo");
    connect(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
    // The steps by name, filled as the menu opens.
    UndoMenu = new QMenu(ToolButton6);
    UndoMenu->setObjectName(QStringLiteral("UndoMenu"));
    connect(UndoMenu, &QMenu::aboutToShow, this, [this] { FillUndoMenu(); });
    HistoryAction = new QAction(QStringLiteral("History..."), this);
    HistoryAction->setObjectName(QStringLiteral("HistoryAction"));
    HistoryAction->setCheckable(true);
    HistoryAction->setIcon(MakeToolIcon(ToolIcon::History));
    commands_.Add(HistoryAction, "HistoryActionClick", "UndoSteps");
    connect(HistoryAction, &QAction::toggled, this, [this](bool on) { HistoryActionClick(on); });
    ToolButton6->setMenu(UndoMenu);
    ToolButton6->setPopupMode(QToolButton::MenuButtonPopup);
    x += arrow;
    ToolButton6->resize(ToolButton6->width() + arrow, ToolBarHeight);
    ToolButton13 = button("ToolButton13", "  Help  ", ToolIcon::Help);
    ToolButton13->setCheckable(true);
    commands_.Add(ToolButton13, "ToolButton13Click", "ShowHelp");
    connect(ToolButton13, &QToolButton::toggled, this, [this](bool on) { ToolButton13Click(on); });
    separator();
    ToolButton9 = button("ToolButton9", "  Options...  ", ToolIcon::Options);
    commands_.Add(ToolButton9, "ToolButton9Click", "ApplyConfig");
    connect(ToolButton9, &QToolButton::clicked, this, [this] { ToolButton9Click(); });

    for (QToolButton* b :
         ToolBar1->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        b->setProperty("naturalWidth", b->width());
        b->setProperty("caption", b->text());
    }
}

void TForm1::FitToolBar() {
    // The captions carry their own spaces. Where the bar is too short for them, the spaces go
    // first; only then does every button give up an equal share of what is still missing.
    const QList<QWidget*> items =
        ToolBar1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    auto measure = [&](bool trimmed) {
        int natural = 0;
        for (QWidget* w : items) {
            auto* b = qobject_cast<QToolButton*>(w);
            if (!b) {
                natural += 4;  // a separator
                continue;
            }
            const QString caption = b->property("caption").toString();
            const int spaces = b->fontMetrics().horizontalAdvance(caption) -
                               b->fontMetrics().horizontalAdvance(caption.trimmed());
            natural += b->property("naturalWidth").toInt() - (trimmed ? spaces : 0);
        }
        return natural;
    };
    const bool trimmed = measure(false) > ToolBar1->width();
    int buttons = 0;
    for (QWidget* w : items) buttons += qobject_cast<QToolButton*>(w) != nullptr;
    const int over = measure(trimmed) - ToolBar1->width();
    const int cut = over > 0 && buttons > 0 ? (over + buttons - 1) / buttons : 0;
    int x = 0;
    for (QWidget* w : items) {
        auto* b = qobject_cast<QToolButton*>(w);
        if (!b) {
            w->setGeometry(x + 1, 3, 2, ToolBarHeight - 6);
            x += 4;
            continue;
        }
        const QString caption = b->property("caption").toString();
        const QString text = trimmed ? caption.trimmed() : caption;
        if (b->text() != text) b->setText(text);
        const int spaces = trimmed ? b->fontMetrics().horizontalAdvance(caption) -
                                         b->fontMetrics().horizontalAdvance(text)
                                   : 0;
        const int width = b->property("naturalWidth").toInt() - spaces - cut;
        b->setGeometry(x, 0, width, ToolBarHeight);
        x += width;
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
    commands_.Add(SpeedButton1, "SpeedButton1Click", "ToggleWireframe");
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    ZoomLabel = MakeLabel(Panel4, "ZoomLabel", "Zoom:", 344, 6, 74);
    ZoomBar = Place<QSlider>(Panel4, "ZoomBar", 418, 3, 150, 20);
    ZoomBar->setOrientation(Qt::Horizontal);
    ZoomBar->setRange(ZoomBarMin, ZoomBarMax);
    ZoomBar->setTickInterval(ZoomBarFrequency);
    ZoomBar->setTickPosition(QSlider::NoTicks);
    ZoomBar->setValue(ZoomBarDefault);
    ZoomBar->setEnabled(false);
    commands_.Add(ZoomBar, "ZoomBarChange", "SetZoomBarPosition");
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
    commands_.Add(ZoomBox, "ZoomBoxChange", "SelectZoomItem");
    connect(ZoomBox, &QComboBox::activated, this, [this](int item) {
        SelectZoomItem(Ed().Camera(), Ed().Controls.Zoom, item);
        ShowControls();
    });

    ZoomButton = MakeButton(Panel4, "ZoomButton", "Zoom", 4, 26, 60);
    commands_.Add(ZoomButton, "ZoomButtonClick", "ToggleZoom");
    connect(ZoomButton, &QPushButton::clicked, this, [this] { ZoomButtonClick(); });
    SpawnButton = MakeButton(Panel4, "SpawnButton", "Spawn Point 0/255", 68, 26, 120);
    ColliderButton = MakeButton(Panel4, "ColliderButton", "Colliders 0/128", 192, 26, 110);
    // A press of any button opens their menus.
    SpawnButton->installEventFilter(this);
    commands_.Add(SpawnButton, "SpawnButtonMouseDown", "ChooseSpawnMenuItem");
    commands_.Add(ColliderButton, "ColliderButtonMouseDown", "ChooseColliderMenuItem");
    ColliderButton->installEventFilter(this);
    GridButton = MakeButton(Panel4, "GridButton", "Grid", 306, 26, 50);
    GridButton->installEventFilter(this);
    commands_.Add(GridButton, "GridButtonMouseDown", "ChooseGrid");
    CheckBox1 = MakeCheck(Panel4, "CheckBox1", "No Poly Selected", 362, 28, 170);
    // A state to read, not a switch: it takes no clicks, but is not greyed out, and its tooltip
    // shows.
    CheckBox1->installEventFilter(this);
    CheckBox1->setFocusPolicy(Qt::NoFocus);
    CursorLabel = MakeLabel(Panel4, "CursorLabel", "", 140, 6, 92);
    CursorLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Button13 = MakeButton(Panel4, "Button13", "Select by num", 536, 26, 104);
    commands_.Add(Button13, "Button13Click", "SelectByNumber");
    connect(Button13, &QPushButton::clicked, this, [this] {
        terramold::SelectByNumber(Ed());
        ShowControls();
    });
}

void TForm1::BuildSidePanel() {
    // It scrolls where the window is lower than the base layout.
    auto* side = Place<QScrollArea>(this, "Panel2", 644, 0, SideWidth, ClientHeight);
    side->setFrameShape(QFrame::NoFrame);
    side->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    side->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    side->setWidgetResizable(false);
    sideContent_ = new QWidget;
    sideContent_->setObjectName(QStringLiteral("SidePanelContent"));
    sideContent_->resize(SideWidth, ClientHeight);
    side->setWidget(sideContent_);
    Panel2 = side;
    GroupBox3 = MakeGroup(sideContent_, "GroupBox3", "Map Info:", 0, 0, 174, 73);
    Label26 = MakeLabel(GroupBox3, "Label26", "Polygons: 0/10000", 8, 14, 160);
    Label27 = MakeLabel(GroupBox3, "Label27", "Sceneries: 0/500(255)", 8, 28, 160);
    Label28 = MakeLabel(GroupBox3, "Label28", "Waypoints: 0/500", 8, 42, 160);
    Label30 = MakeLabel(GroupBox3, "Label30", "Name: NewMap", 8, 56, 160);
    // The map's problems, one click from the counts: the window it opens stays open beside.
    // In the title row, right of "Map Info:", where the group has room.
    ProblemsButton = MakeSpeedButton(GroupBox3, "ProblemsButton", "Problems", 62, 0, 112, 15, true);
    ProblemsButton->setIcon(MakeToolIcon(ToolIcon::ProblemsNone));
    ProblemsButton->setIconSize(QSize(12, 12));
    ProblemsButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ProblemsButton->setAutoRaise(true);
    ProblemsButton->setToolTip(
        Q(WithKeys("What would make this map misbehave in the game", "ProblemsButton")));
    commands_.Add(ProblemsButton, "ProblemsButtonClick", "EditorProblems");
    connect(ProblemsButton, &QToolButton::toggled, this,
            [this](bool on) { ProblemsButtonClick(on); });
    PageControl = Place<terramold::PageControl>(sideContent_, "PageControl", 0, 74, SideWidth, 482);
    TabSheet1 = new PolygonsTab(*this, PageControl);
    TabSheet2 = new SceneryTab(*this, PageControl);
    TabSheet3 = new WaypointsTab(*this, PageControl);
    TabSheet4 = new MapTab(*this, PageControl);
    commands_.Add(TabSheet1->Button14, "Button14Click", "PrepareScreenshot");
    connect(TabSheet1->Button14, &QPushButton::clicked, this, [this] { Button14Click(); });
    PageControl->addTab(TabSheet1, QStringLiteral("Polygons"));
    PageControl->addTab(TabSheet2, QStringLiteral("Scenery"));
    PageControl->addTab(TabSheet3, QStringLiteral("Waypoints"));
    PageControl->addTab(TabSheet4, QStringLiteral("Map"));
    commands_.Add(PageControl, "PageControlChange", "SwitchTab");
    connect(PageControl, &PageControl::currentChanged, this, [this](int tab) {
        SwitchTab(Ed(), tab);
        ShowControls();
    });
}

void TForm1::BuildHelpPanel() {
    // One line taller than the mouse help's own lines: the drag that selects, which works
    // where the window manager takes Alt + click for itself.
    HelpPanel = Place<QFrame>(Panel1, "HelpPanel", ViewWidth - 177, 0, 177, 257 + 14);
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
        const char* More = nullptr;  // a line of ours below, and the tooltip of them all
    };
    const Section sections[] = {
        {"Polygons",
         "SELECT - Left Mouse\r\nCREATE - Ctrl + Left Mouse\r\nDELETE - Ctrl + Right Mouse\r\n"
         "MOVE - Shift + Left Mouse\r\nDIVIDE - Shift + Right Mouse\r\n"
         "MULTI SELECT - Alt + Left Mouse",
         "  or Left drag on empty space"},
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
        y += count * 14;
        if (s.More) {
            HelpSelectLine = MakeLabel(HelpPanel, "HelpSelectLine", s.More, 8, y, 165, 16);
            const QString gestures = Q(WithKeys("Selecting several polygons:", "HelpSelectLine"));
            body->setToolTip(gestures);
            HelpSelectLine->setToolTip(gestures);
            y += 14;
        }
        y += 10;
    }
    // Beside the mouse help, which stays as it is: every binding.
    KeysButton = MakeButton(HelpPanel, "KeysButton", "Keys and mouse...", 8, y - 4, 110);
    commands_.Add(KeysButton, "KeysButtonClick", "KeysAndMouseText");
    connect(KeysButton, &QPushButton::clicked, this, [this] { KeysButtonClick(); });
    // The version, the licence and the libraries', beside it.
    AboutButton = MakeButton(HelpPanel, "AboutButton", "About...", 122, y - 4, 48);
    commands_.Add(AboutButton, "AboutButtonClick", "AboutText");
    connect(AboutButton, &QPushButton::clicked, this, [this] { AboutButtonClick(); });
    HelpPanel->hide();
}

void TForm1::LayoutAreas() {
    const bool left = editor_ && Ed().Controls.SidePanelLeft;
    laidOutLeft_ = left;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Panel2);
    const bool docked = HistoryDocked() && !History->isHidden();
    const WindowLayout l = LayOutWindow(width(), height(), left, maximised_, bar, docked);
    if (docked) History->setGeometry(ToQRect(l.Dock));
    Panel2->setGeometry(ToQRect(l.SidePanel));
    sideContent_->resize(l.SideContent.Width, l.SideContent.Height);
    PageControl->setGeometry(ToQRect(l.PageControl));
    ToolBar1->setGeometry(ToQRect(l.ToolBar));
    FitToolBar();
    Panel1->setGeometry(ToQRect(l.View));
    Panel4->setGeometry(ToQRect(l.StatusBar));
    LayoutStatusBar();
    HelpPanel->move(Panel1->width() - HelpPanel->width(), 0);
    if (Notices) Notices->Place();
    if (editor_) {
        Ed().Camera().ViewWidth = Panel1->width();
        Ed().Camera().ViewHeight = Panel1->height();
    }
}

void TForm1::LayoutStatusBar() {
    StatusBarWidths w;
    const QFontMetrics mode = Label1->fontMetrics(), plain = CursorLabel->fontMetrics();
    for (const std::string& t : ModeTexts())
        w.Mode = std::max(w.Mode, mode.horizontalAdvance(Q(t)) + 2);
    w.Cursor = plain.horizontalAdvance(Q(WidestCursorText)) + 2;
    w.ZoomLabel = ZoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("Zoom:1000%")) + 4;
    // The captions with their counts at their longest.
    // The layout's widths, or the caption and the button's frame where a font needs more.
    auto buttonWidth = [](QAbstractButton* b, const char* longest, int least) {
        const int frame = qobject_cast<QCheckBox*>(b) ? 24 : 16;
        return std::max(least,
                        b->fontMetrics().horizontalAdvance(QString::fromLatin1(longest)) + frame);
    };
    w.Wireframe = buttonWidth(SpeedButton1, "Wireframe On/Off", 104);
    w.ZoomButton = buttonWidth(ZoomButton, "Unzoom", 60);
    w.Spawn = buttonWidth(SpawnButton, "Spawn Point 255/255", 120);
    w.Collider = buttonWidth(ColliderButton, "Colliders 128/128", 110);
    w.Grid = buttonWidth(GridButton, "Grid", 50);
    w.Selection = buttonWidth(CheckBox1, "Selected number: 500", 170);
    w.SelectByNumber = buttonWidth(Button13, "Select by num", 104);
    const StatusBarLayout s = LayOutStatusBar(Panel4->width(), w);
    modeRoom_ = ToQRect(s.Mode);
    cursorRoom_ = ToQRect(s.Cursor);
    Label1->setGeometry(modeRoom_);
    CursorLabel->setGeometry(cursorRoom_);
    SpeedButton1->setGeometry(ToQRect(s.Wireframe));
    ZoomLabel->setGeometry(ToQRect(s.ZoomLabel));
    ZoomBar->setGeometry(ToQRect(s.ZoomBar));
    ZoomBox->setGeometry(ToQRect(s.ZoomBox));
    ZoomButton->setGeometry(ToQRect(s.ZoomButton));
    SpawnButton->setGeometry(ToQRect(s.Spawn));
    ColliderButton->setGeometry(ToQRect(s.Collider));
    GridButton->setGeometry(ToQRect(s.Grid));
    CheckBox1->setGeometry(ToQRect(s.Selection));
    Button13->setGeometry(ToQRect(s.SelectByNumber));
    if (editor_) {
        ShowCursor();
        ShowModeText(Ed().Controls.ModeText);
    }
}

void TForm1::WireMapView() {
    Panel1->installEventFilter(this);
    Panel1->OnPress = [this](QMouseEvent* ev) {
        // A click on the window gives it the keyboard, with a window manager or without.
        if (!isActiveWindow()) activateWindow();
        if (!ViewReady()) return;
        ViewMousePress(Ed(), ToMouseEvent(ev, ev->button()));
        ShowControls();
    };
    Panel1->OnMove = [this](QMouseEvent* ev) {
        pointerInView_ = true;
        if (!ViewReady()) return;
        ViewMouseMove(Ed(), ToMouseEvent(ev, Qt::NoButton));
    };
    Panel1->OnRelease = [this](QMouseEvent* ev) {
        if (!ViewReady()) return;
        ViewMouseRelease(Ed(), ToMouseEvent(ev, ev->button()));
        ShowControls();
    };
    Panel1->OnWheel = [this](QWheelEvent* ev) {
        ev->accept();
        if (!ViewReady()) return;
        const QPoint p = ev->position().toPoint();
        ViewCamera& c = Ed().Camera();
        // The zoom keeps the map point under the pointer: the cursor must be there first.
        if (p.x() != c.LastMouseX || p.y() != c.LastMouseY) {
            MouseEvent m;
            m.Button = MouseButton::Other;
            m.X = p.x();
            m.Y = p.y();
            ViewMouseMove(Ed(), m);
        }
        // Ctrl + wheel zooms too, as in other editors.
        if (WheelZoom(c, Ed().Controls.Zoom, p.x(), p.y(), ev->angleDelta().y())) ShowControls();
    };
    connect(Panel1, &MapView::DeviceReady, this, [this] {
        if (activated_ && !started_) StartUpSequence();
    });
    connect(Panel1, &MapView::DeviceFailed, this, [this](const QString& why) {
        // OpenGL was there but the device could not use it: the software device instead.
        fallbackWarning_ = true;
        OpenGLProbe failed;
        failed.Reason = why.toStdString();
        Ed().Controls.DeviceInUse = DeviceInUseText(DeviceChoice::OpenGL, failed, false);
        Panel1->UseSoftwareDevice();
        if (activated_ && !started_) StartUpSequence();
    });
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (activated_) return;
    activated_ = true;
    // On a screen of another density the view is re-made to draw at that density.
    if (QWindow* window = windowHandle()) window->installEventFilter(this);
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, [this] {
            FollowScreenSize();
            if (started_ && !Ed().Compiling()) FollowViewSize();
        });
    // Where it was when it last closed, inside the screens there are now; centred the first time.
    PlaceOnScreen(Ed().Config.Window.Normal);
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
        Dialogs().OkBox(HardwareFallbackWarning, "Warning.", MessageIcon::Warning);
    }
    GraphicsDevice* device = Panel1->Device();
    if (!device) {
        // An unsaved map (a view being re-made) goes to the rescue file first.
        Ed().ShowFatalError(NoGraphicsDeviceError);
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
            Dialogs().OkBox("Cannot load the editor's icon " +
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
    if (Ed().StartingUp() && !startupPending_) {
        // Its questions wait for the window to be on the screen: a box over a window not yet
        // shown may be placed out of sight, or lose the keyboard to the window shown after it.
        startupPending_ = true;
        startupReady_ = ready;
        if (windowHandle() && windowHandle()->isExposed())
            QTimer::singleShot(0, this, [this] { FinishStartUp(); });
    }
    ShowControls();
    if (Ed().FatalRaised()) {
        QTimer::singleShot(0, qApp, [] { QApplication::exit(1); });
        return;
    }
    // A window placed at another size before the device was there.
    if (ready && !destroyed_) {
        GraphicsDevice* d = Panel1->Device();
        if (d && (d->Width() != Panel1->width() || d->Height() != Panel1->height()))
            QTimer::singleShot(0, this, [this] {
                if (started_ && !destroyed_ && !Ed().Compiling()) FollowViewSize();
            });
    }
    // The loop runs from the first showing of the window.
    loop_->ApplicationActivated();
    ScheduleIdle(0);
}

void TForm1::FinishStartUp() {
    if (!startupPending_ || destroyed_) return;
    startupPending_ = false;
    const bool ready = startupReady_;
    if (ready) OpenStartupFile(Ed(), options_.CommandLineFile);
    if (ready) OfferRecoveredMaps(Ed());
    recoveryTimer_.start();
    Ed().ShowModeText();
    Ed().StartupDone();
    // It closed maximised: it opens so, through the same switch.
    if (ready && Ed().Config.Window.Maximised)
        QTimer::singleShot(0, this, [this] { WMSysCommand(true); });
    ShowControls();
}

void TForm1::ScheduleIdle(int delay) {
    if (destroyed_) return;
    if (delay < 0) return;
    idleTimer_.start(delay);
}

void TForm1::WantFrame() {
    if (!editor_ || destroyed_) return;
    Ed().WantFrame();
    // A timer already set runs the pass that draws it.
    if (started_ && !suspended_ && loop_->Resting() && !idleTimer_.isActive()) ScheduleIdle(0);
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
        s.RectSelecting = s.RectDragged = false;
        s.GrabbedVertex = s.BrushVertex = 0;
        EndPan(s.Camera);
    } else {
        // Without a window manager nothing gives the keyboard back to the window when a box
        // closes, and its keys would go nowhere.
        QTimer::singleShot(0, this, [this] { TakeBackKeyboard(); });
        if (started_) {
            Ed().WantFrame();
            ScheduleIdle(0);
        }
    }
}

void TForm1::TakeBackKeyboard() {
    if (destroyed_ || suspended_ > 0 || !isVisible() || QApplication::activeModalWidget()) return;
    if (!QApplication::activeWindow() || QApplication::activeWindow() == this) activateWindow();
}

void TForm1::RunIdlePass() {
    if (suspended_ || destroyed_) return;
    const int delay = loop_->Pass();
    const QString caption = Q(WindowCaption(Ed()));
    if (windowTitle() != caption) setWindowTitle(caption);
    if (Ed().FatalRaised()) {
        QApplication::exit(1);
        return;
    }
    ShowCursor();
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
    // Pure blue cannot be read on a dark window: there the warning colours are lighter.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    const QColor red = dark ? QColor(255, 96, 96) : QColor(255, 0, 0);
    const QColor blue = dark ? QColor(120, 160, 255) : QColor(0, 0, 255);
    const QColor color = info.Color == LabelColor::Red    ? red
                         : info.Color == LabelColor::Blue ? blue
                                                          : palette().color(QPalette::WindowText);
    if (p.color(QPalette::WindowText) != color) {
        p.setColor(QPalette::WindowText, color);
        label->setPalette(p);
    }
}

void TForm1::ShowControls() {
    const EditorControls& c = Ed().Controls;
    const QString caption = Q(WindowCaption(Ed()));
    if (windowTitle() != caption) setWindowTitle(caption);
    const QString textureTip =
        Q(ControlHint("ToolButton7") + "\nNow: " + Cp1252ToUtf8(c.TextureHint));
    if (ToolButton7->toolTip() != textureTip) ToolButton7->setToolTip(textureTip);
    ShowCursor();
    Sectors->setEnabled(c.SectorsEnabled);
    ShowChecked(ToolButton13, c.HelpShown);
    HelpPanel->setVisible(c.HelpShown);
    if (c.HelpShown) HelpPanel->raise();
    Notices->Show(c.Notices);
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

    ShowLabel(Label26, c.PolygonCountText);
    ShowLabel(Label27, c.SceneryCountText);
    ShowLabel(Label28, c.WaypointCountText);
    ShowLabel(Label30, c.MapNameText);

    ShowModeText(c.ModeText);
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
    CheckBox1->setText(Q(c.SelectionText));
    ShowChecked(CheckBox1, c.SelectionChecked);

    TabSheet1->Show(Ed());
    TabSheet2->Show(Ed());
    TabSheet3->Show(Ed());
    TabSheet4->Show(Ed());
    // The checks run away from this thread; the counts follow when they are done.
    Problems->Refresh();
    ShowChecked(ProblemsButton, Problems->isVisible());
    ShowProblemsButton();
    ShowHistoryChecked(History->isVisible());
    if (History->isVisible()) History->Refresh();
    // Every handler ends here: what it changed is drawn.
    WantFrame();
}

void TForm1::ShowProblemsButton() {
    // The gravest kind's sign, a check mark when there is nothing.
    const std::optional<ProblemSeverity> gravest = Problems->Gravest();
    const int icon = gravest ? static_cast<int>(*gravest) : -1;
    if (icon != problemsIcon_) {
        problemsIcon_ = icon;
        ProblemsButton->setIcon(
            MakeToolIcon(!gravest                               ? ToolIcon::ProblemsNone
                         : *gravest == ProblemSeverity::Error   ? ToolIcon::ProblemsError
                         : *gravest == ProblemSeverity::Warning ? ToolIcon::Problems
                                                                : ToolIcon::ProblemsNote));
    }
    // The whole caption where it fits; otherwise "Problems: " and the count, never cut.
    const QString full = Problems->ButtonCaption();
    const QString text =
        ProblemsButton->fontMetrics().horizontalAdvance(full) <= ToolButtonTextRoom(ProblemsButton)
            ? full
            : Problems->BriefButtonCaption();
    if (ProblemsButton->text() != text) ProblemsButton->setText(text);
    const QString tip = Q(WithKeys(Problems->ButtonTip().toStdString(), "ProblemsButton"));
    if (ProblemsButton->toolTip() != tip) ProblemsButton->setToolTip(tip);
}

void TForm1::ToolButton1Click() {
    terramold::OpenMap(Ed());
    ShowControls();
}

void TForm1::ToolButton2Click() {
    terramold::SaveMap(Ed());
    ShowControls();
}

void TForm1::QuickSaveKey() {
    terramold::QuickSave(Ed());
    ShowControls();
}

void TForm1::EscapeKey() {
    if (terramold::EscapeKey(Ed())) ShowControls();
}

void TForm1::KeysButtonClick() {
    Dialogs().OkBox(KeysAndMouseText(), KeysAndMouseTitle, MessageIcon::Information);
}

void TForm1::AboutButtonClick() {
    Dialogs().OkBox(AboutText(qVersion()), AboutTitle, MessageIcon::Information);
}

void TForm1::ShowModeText(const std::string& text) {
    // A message longer than its room ends in "…"; the whole of it is in the tooltip. While the
    // pointer is away from the view the map point's room is the message's too.
    QRect room = modeRoom_;
    if (!CursorLabel->isVisible()) room.setRight(cursorRoom_.right());
    if (Label1->geometry() != room) Label1->setGeometry(room);
    const QString full = Q(text);
    const QString shown = Label1->fontMetrics().elidedText(full, Qt::ElideRight, room.width());
    if (Label1->text() != shown) Label1->setText(shown);
    const QString tip = shown == full ? QString() : full;
    if (Label1->toolTip() != tip) Label1->setToolTip(tip);
}

void TForm1::ShowCursor() {
    // The map point has a room of its own beside the mode text, shown while the pointer is over
    // the view.
    const bool shown = pointerInView_ && !Ed().Compiling();
    if (shown) {
        const QString text = Q(CursorText(Ed().Camera()));
        if (CursorLabel->text() != text) CursorLabel->setText(text);
    }
    if (CursorLabel->isVisible() != shown) {
        CursorLabel->setVisible(shown);
        ShowModeText(Ed().Controls.ModeText);
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths.push_back(url.isLocalFile() ? url.toLocalFile().toStdString()
                                          : url.toString().toStdString());
    if (paths.empty()) return;
    event->acceptProposedAction();
    const QPoint at = event->position().toPoint();
    QWidget* under = childAt(at);
    const bool onScenery = under && (under == TabSheet2 || TabSheet2->isAncestorOf(under));
    // The drop's own event loop is still running: the questions wait until it has ended.
    QTimer::singleShot(0, this, [this, paths, onScenery] {
        if (onScenery)
            DropFilesOnSceneryTab(Ed(), paths);
        else
            DropFilesOnWindow(Ed(), paths);
        ShowControls();
    });
}

void TForm1::ToolButton3Click() {
    terramold::NewMap(Ed());
    ShowControls();
}

void TForm1::ToolButton6Click() {
    terramold::Undo(Ed());
    ShowControls();
}

void TForm1::FillBackupsMenu() {
    BackupsMenu->clear();
    const std::string map = Ed().MapFile;
    const auto backups = map.empty() ? std::vector<std::filesystem::path>{}
                                     : ListBackups(Ed().Paths().BackupsDir, map);
    BackupsMenu->setEnabled(!backups.empty());
    int n = 0;
    for (const auto& b : backups) {
        QAction* a = BackupsMenu->addAction(Q(BackupTimeText(b)));
        a->setObjectName(QStringLiteral("Backup%1").arg(++n));
        const std::string path = PathToUtf8(b);
        connect(a, &QAction::triggered, this, [this, path, map] {
            terramold::OpenBackup(Ed(), path, map);
            ShowControls();
        });
    }
}

void TForm1::RedoClick() {
    terramold::Redo(Ed());
    ShowControls();
}

void TForm1::FillUndoMenu() {
    UndoMenu->clear();
    // The last steps, nearest first: choosing one goes back to before it.
    constexpr int shown = 20;
    const std::vector<std::string> undo = Ed().History().UndoNames();
    const std::vector<std::string> redo = Ed().History().RedoNames();
    for (int i = static_cast<int>(std::min<size_t>(redo.size(), shown)) - 1; i >= 0; --i) {
        QAction* a = UndoMenu->addAction(QStringLiteral("Redo ") + Q(redo[static_cast<size_t>(i)]));
        a->setObjectName(QStringLiteral("Redo%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, i] {
            terramold::RedoSteps(Ed(), i + 1);
            ShowControls();
        });
    }
    if (!redo.empty()) UndoMenu->addSeparator();
    for (int i = 0; i < static_cast<int>(std::min<size_t>(undo.size(), shown)); ++i) {
        QAction* a = UndoMenu->addAction(QStringLiteral("Undo ") + Q(undo[static_cast<size_t>(i)]));
        a->setObjectName(QStringLiteral("Undo%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, i] {
            terramold::UndoSteps(Ed(), i + 1);
            ShowControls();
        });
    }
    if (undo.empty() && redo.empty())
        UndoMenu->addAction(QStringLiteral("Nothing to undo"))->setEnabled(false);
    // Every step by name, in a window of its own that stays open.
    UndoMenu->addSeparator();
    UndoMenu->addAction(HistoryAction);
}

void TForm1::ToolButton13Click(bool down) {
    terramold::ShowHelp(Ed(), down);
    ShowControls();
}

void TForm1::ProblemsButtonClick(bool down) {
    ShowToolWindow(Problems, Ed().Config.ProblemsWindow, down);
    ShowControls();
}

void TForm1::HistoryActionClick(bool down) {
    if (down) History->Refresh();
    if (HistoryDocked()) {
        History->setVisible(down);
        FollowScreenSize();
        LayoutAreas();
    } else {
        ShowToolWindow(History, Ed().Config.HistoryWindow, down);
    }
    ShowControls();
}

bool TForm1::HistoryDocked() const {
    return History && !History->isWindow();
}

void TForm1::DockHistory(bool dock) {
    if (dock == HistoryDocked()) return;
    Ed().Config.HistoryDocked = dock;
    const bool shown = History->isVisible();
    History->hide();
    History->setWindowFlags(dock ? Qt::Widget : Qt::Tool);
    // The window grows by the column where it is not maximised (the screen permitting); a
    // maximised window gives it from the view.
    if (!maximised_ && !isMaximized() && !isFullScreen()) {
        const int w = width() + (dock ? DockWidth : -DockWidth);
        FollowScreenSize();
        resize(std::max(w, minimumWidth()), height());
        PlaceOnScreen(FromQRect(geometry()));
    } else {
        FollowScreenSize();
    }
    if (shown) {
        if (dock)
            History->show();
        else
            ShowToolWindow(History, Ed().Config.HistoryWindow, true);
    }
    LayoutAreas();
    ShowControls();
}

void TForm1::ShowHistoryChecked(bool on) {
    if (HistoryAction->isChecked() == on) return;
    const QSignalBlocker block(HistoryAction);
    HistoryAction->setChecked(on);
}

void TForm1::ShowToolWindow(QWidget* window, const WindowRect& kept, bool show) {
    if (!show) {
        window->hide();
        return;
    }
    if (window->isVisible()) return;
    std::vector<WindowRect> screens;
    for (QScreen* s : QGuiApplication::screens())
        screens.push_back(FromQRect(s->availableGeometry()));
    // Where the user put it, when it fits on the screens there are; else beside the editor,
    // where it covers least of the map.
    WindowRect place = KeepToolWindowInside(kept, screens);
    auto marginsOf = [](const QWidget* w) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                        f.bottom() - g.bottom());
    };
    // A window never shown has no frame yet: the window manager gives it one as the editor's,
    // title bar and all, which must fit on the screen too.
    QMargins margins = marginsOf(window);
    if (margins.isNull()) margins = marginsOf(this);
    const QRect frame(window->pos(), window->size().grownBy(margins));
    if (place.Width <= 0) {
        const QRect view(Panel1->mapToGlobal(QPoint(0, 0)), Panel1->size());
        // The other tool window, where it is open already, is not covered either.
        std::vector<WindowRect> others;
        for (QWidget* other : {static_cast<QWidget*>(Problems), static_cast<QWidget*>(History)})
            if (other && other != window && other->isWindow() && other->isVisible())
                others.push_back(FromQRect(other->frameGeometry()));
        const int least =
            std::max(window->minimumSizeHint().width(), 200) + margins.left() + margins.right();
        place = PlaceToolWindow(FromQRect(frameGeometry()), FromQRect(view), frame.width(),
                                frame.height(), FromQRect(screen()->availableGeometry()), others,
                                least);
        if (place.Width != frame.width())
            window->resize(place.Width - margins.left() - margins.right(), window->height());
    } else {
        window->resize(place.Width - margins.left() - margins.right(),
                       place.Height - margins.top() - margins.bottom());
    }
    window->move(place.X, place.Y);
    window->show();
    toolWindowsPlaced_ = true;
}

void TForm1::RecentFileMenuClick(int slot) {
    terramold::OpenRecentFile(Ed(), slot);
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
    if (!ViewReady() || Ed().Compiling()) return;
    // Only what the compile changes is shown here (the progress caption, the disabled button,
    // the status text); handlers show the rest. Each time the events are let through the view
    // draws a frame, as the loop does while a compile runs.
    auto pump = [this] {
        const EditorControls& c = Ed().Controls;
        const QString caption = Q(WindowCaption(Ed()));
        if (windowTitle() != caption) setWindowTitle(caption);
        if (Sectors->isEnabled() != c.SectorsEnabled) Sectors->setEnabled(c.SectorsEnabled);
        ShowModeText(c.ModeText);
        WantFrame();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    };
    terramold::RunCompileMap(Ed(), pump, CompileMethod::Fast, options_.Clock);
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
    ToggleWireframe(Ed().Controls.Wireframe, Panel1->Device());
    ShowControls();
}

void TForm1::ZoomButtonClick() {
    terramold::ToggleZoom(Ed().Camera(), Ed().Controls.Zoom);
    ShowControls();
}

void TForm1::ZoomKey(int steps) {
    QPoint p = Panel1->mapFromGlobal(QCursor::pos());
    if (!Panel1->rect().contains(p)) p = Panel1->rect().center();
    if (ZoomStep(Ed().Camera(), Ed().Controls.Zoom, p.x(), p.y(), steps)) ShowControls();
}

void TForm1::RunKey(KeyCommand command) {
    // Nothing of the map moves under a dialog's keys, nor before the view is there.
    if (!started_ || suspended_) return;
    // Every command, so that a key added to the table without its handler does not compile.
    switch (command) {
        case KeyCommand::OpenMap:
            return ToolButton1Click();
        case KeyCommand::SaveOver:
            return QuickSaveKey();
        case KeyCommand::SaveAs:
            return ToolButton2Click();
        case KeyCommand::NewMap:
            return ToolButton3Click();
        case KeyCommand::Undo:
            return ToolButton6Click();
        case KeyCommand::Redo:
            return RedoClick();
        case KeyCommand::History:
            return HistoryAction->toggle();
        case KeyCommand::Escape:
            return EscapeKey();
        case KeyCommand::Help:
            return ToolButton13->click();
        case KeyCommand::Problems:
            return ProblemsButton->click();
        case KeyCommand::Fullscreen:
            return WMSysCommand(!maximised_);
        case KeyCommand::ZoomIn:
            return ZoomKey(1);
        case KeyCommand::ZoomOut:
            return ZoomKey(-1);
        case KeyCommand::ZoomReset:
            return ZoomResetKey();
        case KeyCommand::SelectAll:
            return Run([](Editor& e) { SelectAllPolygons(e); });
        case KeyCommand::Copy:
            return Run([](Editor& e) { CopySelection(e); });
        case KeyCommand::Cut:
            return Run([](Editor& e) { CutSelection(e); });
        case KeyCommand::Paste:
            return Run([](Editor& e) { PasteSelection(e); });
        case KeyCommand::DeleteSelection:
            return Run([](Editor& e) { DeleteSelection(e); });
        case KeyCommand::NudgeLeft:
        case KeyCommand::NudgeRight:
        case KeyCommand::NudgeUp:
        case KeyCommand::NudgeDown:
        case KeyCommand::NudgeLeftFar:
        case KeyCommand::NudgeRightFar:
        case KeyCommand::NudgeUpFar:
        case KeyCommand::NudgeDownFar: {
            const int n = static_cast<int>(command) - static_cast<int>(KeyCommand::NudgeLeft);
            const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
            return Run([&](Editor& e) { NudgeSelection(e, dx[n % 4], dy[n % 4], n >= 4); });
        }
    }
}

void TForm1::ZoomResetKey() {
    // About the pointer when it is over the view, else about the view's middle.
    QPoint p = Panel1->mapFromGlobal(QCursor::pos());
    if (!Panel1->rect().contains(p)) p = Panel1->rect().center();
    ZoomReset(Ed().Camera(), Ed().Controls.Zoom, p.x(), p.y());
    ShowControls();
}

void TForm1::GridButtonMouseDown() {
    ChooseGridMenuItem(Ed().Camera(), Dialogs().CheckMenu(GridMenuItems(Ed().Camera())));
    ShowControls();
}

void TForm1::SpawnButtonMouseDown() {
    terramold::ChooseSpawnMenuItem(Ed());
    ShowControls();
}

void TForm1::ColliderButtonMouseDown() {
    terramold::ChooseColliderMenuItem(Ed());
    ShowControls();
}

void TForm1::Button14Click() {
    const auto path = PrepareScreenshot(Ed());
    if (!path || !Panel1->Device()) return;
    const Image32 frame = Panel1->Device()->ReadFrame();
    const QImage argb(reinterpret_cast<const uchar*>(frame.Pixels.data()), frame.Width,
                      frame.Height, frame.Width * 4, QImage::Format_RGB32);
    const QImage rgb = argb.convertToFormat(QImage::Format_RGB888);
    // Screens/ may sit in a game folder others can write: the picture is one of the editor's own
    // files, never written through a link planted at its name.
    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    std::string error = "the picture could not be made";
    if (!rgb.save(&buffer, "BMP") ||
        !WriteOwnFile(PathToUtf8(*path), std::vector<uint8_t>(picture.begin(), picture.end()),
                      error, true, false))
        Dialogs().OkBox("Could not write the screenshot " + PathToUtf8(*path) + ": " + error + ".",
                        ApplicationTitle, MessageIcon::Error);
}

void TForm1::WMSysCommand(bool maximise) {
    // The view is re-made for the new size, which waits while Compile Map runs.
    if (!started_ || maximise == maximised_ || Ed().Compiling()) return;
    maximised_ = maximise;
    loop_->SetFullscreen(maximise);
    if (maximise) {
        if (!isMaximized() && !isFullScreen()) normalGeometry_ = geometry();
        showMaximized();
        // With no window manager to do it (no frame round the window), the window fills the
        // screen itself; a window manager that frames nothing puts it in the same place.
        if (Frame() == FrameMargins{} && screen()) setGeometry(screen()->availableGeometry());
    } else {
        showNormal();
        // Back where it was, whatever the window manager remembers.
        setGeometry(normalGeometry_);
    }
    // The window system may take its time: the view follows in resizeEvent, and at once when the
    // size is already right.
    LayoutAreas();
    FollowViewSize();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!maximised_ && !isMaximized() && !isFullScreen() && !isMinimized())
        normalGeometry_ = geometry();
    WantFrame();
    LayoutAreas();
    if (!started_) return;
    // A window dragged larger sends many sizes: the view is re-made once they stop. A maximised
    // window comes at once in one size. While Compile Map runs the view keeps its device; it
    // follows when the compile ends.
    if (maximised_) {
        if (!Ed().Compiling()) FollowViewSize();
    } else {
        resizeSettle_.start();
    }
}

std::vector<WindowRect> TForm1::Screens() const {
    std::vector<WindowRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back(FromQRect(primary->availableGeometry()));
    for (QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen())
            screens.push_back(FromQRect(s->availableGeometry()));
    return screens;
}

FrameMargins TForm1::Frame() const {
    const QWindow* w = windowHandle();
    const QMargins m = w ? w->frameMargins() : QMargins();
    return {m.left(), m.top(), m.right(), m.bottom()};
}

void TForm1::FollowScreenSize() {
    // Smaller than the base layout only where the screen is; the docked History's column on top.
    const QScreen* here = screen();
    WindowRect room = here ? FromQRect(here->availableGeometry())
                           : WindowRect{0, 0, WindowBaseWidth, WindowBaseHeight};
    const int dock = HistoryDocked() && !History->isHidden() ? DockWidth : 0;
    room.Width -= dock;
    WindowRect least = MinimumClientSize(room, Frame());
    least.Width += dock;
    if (minimumSize() != QSize(least.Width, least.Height))
        setMinimumSize(least.Width, least.Height);
}

void TForm1::PlaceOnScreen(const WindowRect& want) {
    const FrameMargins frame = Frame();
    frame_ = frame;
    FollowScreenSize();
    const QRect place = ToQRect(PlaceWindow(want, Screens(), frame));
    if (geometry() != place) setGeometry(place);
    normalGeometry_ = geometry();
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (!maximised_ && !isMaximized() && !isFullScreen() && !isMinimized())
        normalGeometry_ = geometry();
}

void TForm1::KeepPlacement() {
    Ed().Config.Window = {FromQRect(normalGeometry_), maximised_};
}

void TForm1::FollowViewSize() {
    GraphicsDevice* d = Panel1->Device();
    if (d && (d->Width() != Panel1->width() || d->Height() != Panel1->height() ||
              d->PixelRatio() != Panel1->PixelRatio()))
        ReinitView();
}

void TForm1::ReinitView() {
    const bool remade = RemakeView(Ed(), [this] {
        loop_->Initialised = false;
        resources_.reset();
        Panel1->RecreateDevice();
        started_ = false;
        StartUpSequence();
    });
    if (remade) ShowControls();
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::ActivationChange)
        WantFrame();
    // Back to the front: the map's file may have been saved by another program meanwhile. Asked
    // once the activation is over, and never over a dialog of the editor's own.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && started_ && !destroyed_)
        QTimer::singleShot(0, this, [this] {
            if (destroyed_ || suspended_ > 0 || QApplication::activeModalWidget() ||
                !isActiveWindow())
                return;
            CheckMapFileOnDisk(Ed());
            ShowControls();
        });
    if (event->type() != QEvent::WindowStateChange || !started_) return;
    const bool max =
        windowState().testFlag(Qt::WindowMaximized) || windowState().testFlag(Qt::WindowFullScreen);
    if (windowState().testFlag(Qt::WindowMinimized)) {
        loop_->ApplicationDeactivated();
        ShowControls();
        return;
    }
    // Restored from the task bar: the loop goes on, whether or not the focus came back with it.
    if (!loop_->AppActive) {
        loop_->ApplicationActivated();
        Ed().WantFrame();
        ScheduleIdle(0);
    }
    if (max != maximised_) QTimer::singleShot(0, this, [this, max] { WMSysCommand(max); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle()) {
        // Shown by the window manager with its frame (or a new one took over): the frame too
        // must be on the screen, its title bar where the mouse can take it.
        if (event->type() != QEvent::Expose) return false;
        if (activated_ && !(Frame() == frame_) && !maximised_ && !isMaximized() &&
            !isFullScreen() && !isMinimized())
            PlaceOnScreen(FromQRect(geometry()));
        if (startupPending_ && windowHandle()->isExposed())
            QTimer::singleShot(0, this, [this] { FinishStartUp(); });
        // Where no window manager gives the keyboard to the window shown, it takes it.
        if (windowHandle()->isExposed() && !firstShown_) {
            firstShown_ = true;
            QTimer::singleShot(0, this, [this] { TakeBackKeyboard(); });
        }
        return false;
    }
    if ((watched == Problems || watched == History) && toolWindowsPlaced_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // Where the user puts it, it opens next time.
        auto* w = static_cast<QWidget*>(watched);
        if (w->isVisible() && w->isWindow())
            (w == Problems ? Ed().Config.ProblemsWindow : Ed().Config.HistoryWindow) =
                FromQRect(w->frameGeometry());
    }
    if (watched == History && event->type() == QEvent::Close) {
        ShowHistoryChecked(false);
        return false;
    }
    if (watched == CheckBox1) {
        // The selection's state to read: clicks do not change it.
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
                return true;
            default:
                return false;
        }
    }
    if (watched == Problems && event->type() == QEvent::Close) {
        ShowChecked(ProblemsButton, false);
        return false;
    }
    if (watched == Panel1 && event->type() == QEvent::Leave) {
        pointerInView_ = false;
        ShowCursor();
        return false;
    }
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
    // Saved with the other settings when the window closes.
    KeepPlacement();
    if (!closeConfirmed_ && !MayCloseWindow(Ed())) {
        event->ignore();
        return;
    }
    if (Ed().Compiling()) {
        // The compile sees the stop at its next sample point; the window closes when it has.
        closeAfterCompile_ = true;
        event->ignore();
        return;
    }
    event->accept();
    FormDestroy();
}

void TForm1::EndOnRequest(int status) {
    // Only the map: saving the settings may ask a question, which nobody is left to answer.
    if (!destroyed_) KeepRecoveryCopyAtEnd(Ed(), options_.Clock());
    ExitProcessNow(status);
}

void TForm1::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    idleTimer_.stop();
    recoveryTimer_.stop();
    CloseRecovery(Ed());
    if (inputWatcher_) qApp->removeEventFilter(inputWatcher_.get());
    if (loop_) loop_->Initialised = false;
    resources_.reset();
}

}  // namespace terramold
