// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's main window. It owns the editor, the idle loop, the graphics device (inside the
// map view) and the view's resources, lays out the tool bar, the map view, the status bar and the
// side panel, turns its events into calls of the core's rules, and shows what they leave in the
// editor's controls.
#pragma once

#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "editing/editor.h"
#include "editing/input/idleloop.h"
#include "editing/keytable.h"
#include "editing/options/options.h"
#include "editing/settings/windowlayout.h"
#include "shell/commandmap.h"
#include "shell/widgets.h"

class QLockFile;
class QMenu;
class QSlider;

namespace terramold {

class NoticeBar;

class MapView;
class PageControl;
class MapTab;
class PolygonsTab;
class HistoryWindow;
class KeyBindings;
class ProblemsWindow;
class QtDialogs;
class SceneryTab;
class ViewResources;
class WaypointsTab;

struct FormOptions {
    EditorPaths Paths;
    // The map named on the command line.
    std::optional<std::string> CommandLineFile;
    // Dialogs to answer the editor's questions; the window's own Qt dialogs when null.
    UserDialogs* Dialogs = nullptr;
    // The software device even when OpenGL could be had.
    bool SoftwareOnly = false;
    // The device whatever the settings choose.
    std::optional<DeviceChoice> Device;
    // The editor's own program, which answers whether OpenGL can be had in a process of its own
    // (so that this one loads no driver it will not draw with); empty: asked here.
    std::string ProbeProgram;
    // The frame timer; the system's steady clock when empty.
    MillisecondClock Clock;
    // What "Relate pmk" and "Release" change; the desktop's (or registry's) own when null.
    FileAssociationService* Association = nullptr;
    // Set (to the exit status) from a signal handler when the system asks the editor to end, as
    // a logout does; the window answers within a poll, modal boxes open or not.
    const std::atomic<int>* EndRequest = nullptr;
};

class TForm1 : public QWidget, public CommandHost {
    Q_OBJECT

  public:
    explicit TForm1(FormOptions options);
    ~TForm1() override;

    Editor& Ed() override { return *editor_; }
    IdleLoop& Loop() { return *loop_; }
    ViewResources* Resources() { return resources_.get(); }
    UserDialogs& Dialogs() { return *dialogs_; }
    // The start-up sequence has run, with the first start's map and questions, and the view
    // draws.
    bool Started() const { return started_ && !startupPending_; }
    bool ViewReady() const { return loop_ && loop_->Initialised; }

    void ShowControls() override;
    CommandMap& Commands() override { return commands_; }
    // One idle pass now, as the timer runs it.
    void RunIdlePass();

    // Tool bar.
    void ToolButton1Click();  // Load Map, and "Open" of the recent-files menu
    void ToolButton2Click();  // Save Map, and Ctrl+Shift+S
    void QuickSaveKey();      // Ctrl+S
    void EscapeKey();
    // "Keys and mouse" of the help panel.
    void KeysButtonClick();
    void AboutButtonClick();
    void ToolButton3Click();  // New Map
    void SectorsClick();      // Compile Map
    void ToolButton6Click();  // Undo
    void RedoClick();         // Ctrl+Y, Ctrl+Shift+Z
    void FillUndoMenu();
    void FillBackupsMenu();
    void ToolButton13Click(bool down);
    void ProblemsButtonClick(bool down);
    void HistoryActionClick(bool down);
    // The History window into the editor's window, in a column beside the side panel, or out.
    void DockHistory(bool dock);
    bool HistoryDocked() const;
    // A key of the key table.
    void RunKey(KeyCommand command);
    void RecentFileMenuClick(int slot);
    void ToolButton9Click();  // Options
    // Status bar.
    void SpeedButton1Click();  // wireframe
    void ZoomButtonClick();
    // Ctrl+0: the unzoomed view at 100 %.
    void ZoomResetKey();
    void GridButtonMouseDown();
    // The spawn-point and collider buttons: their pop-up menus.
    void SpawnButtonMouseDown();
    void ColliderButtonMouseDown();
    // "Take SS": the view as shown, into Screens/ScreenShotN.bmp.
    void Button14Click();
    // Maximise (true) or restore (false): the view re-initialised at its new size.
    void WMSysCommand(bool maximise);

    // The controls, by the names the layout gives them.
    QWidget* ToolBar1;
    QToolButton *ToolButton1, *ToolButton2, *ToolButton3, *ToolButton7, *Sectors, *ToolButton6,
        *ToolButton13, *ToolButton9, *ProblemsButton;
    ProblemsWindow* Problems = nullptr;
    HistoryWindow* History = nullptr;
    QMenu* RecentFile;
    QMenu* UndoMenu;         // the steps by name, under ToolButton6
    QAction* HistoryAction;  // in UndoMenu: the History window
    QMenu* BackupsMenu;      // "Backups of this map", in the recent files
    MapView* Panel1;
    QFrame* HelpPanel;
    // The notices about the editor's own files and the map's file, over the view's bottom.
    NoticeBar* Notices = nullptr;
    // The help panel's line of the drag that selects, whose tooltip lists those gestures.
    QLabel* HelpSelectLine = nullptr;
    QPushButton* KeysButton;
    QPushButton* AboutButton;
    QWidget* Panel4;
    QLabel* Label1;
    QLabel* CursorLabel;  // the map point under the cursor and the zoom
    QToolButton* SpeedButton1;
    QLabel* ZoomLabel;
    QSlider* ZoomBar;
    QComboBox* ZoomBox;
    QPushButton *ZoomButton, *SpawnButton, *ColliderButton, *GridButton, *Button13;
    QCheckBox* CheckBox1;
    QWidget* Panel2;
    QGroupBox* GroupBox3;
    QLabel *Label26, *Label27, *Label28, *Label30;
    terramold::PageControl* PageControl;
    PolygonsTab* TabSheet1;
    SceneryTab* TabSheet2;
    WaypointsTab* TabSheet3;
    MapTab* TabSheet4;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildToolBar();
    void BuildStatusBar();
    void BuildSidePanel();
    void BuildHelpPanel();
    void LayoutAreas();
    void LayoutStatusBar();
    void FitToolBar();
    void WireMapView();
    void FormActivate();
    void StartUpSequence();
    // The first start's map, recovered maps and the questions about them, once the window shows.
    void FinishStartUp();
    bool StartDevicePart();
    void ReinitView();
    // Re-makes the view when the device's size is not the view's.
    void FollowViewSize();
    // Puts the window's place into the settings, which closing saves.
    void KeepPlacement();
    // Asked to end: the unsaved map's recovery copy is brought up to date and the process ends
    // at once, whatever box is open (closing it would act on its answer).
    [[noreturn]] void EndOnRequest(int status);
    void FormDestroy();
    void ScheduleIdle(int delay);
    // Something the view shows may have changed: a frame, and the loop woken if it rests.
    void WantFrame();
    void SetSuspended(bool suspended);
    // The keyboard back to the window once the last dialog over it has closed.
    void TakeBackKeyboard();
    void Render();
    void ShowLabel(QLabel* label, const InfoLabel& info);
    void ShowModeText(const std::string& text);
    // The count of the map's problems on the button that opens their window.
    void ShowProblemsButton();
    void ShowCursor();
    // The usable areas of the screens, the main one first, and the window manager's frame.
    std::vector<WindowRect> Screens() const;
    FrameMargins Frame() const;
    // The window at `want` (its client area) as far as the screens allow with its frame, and
    // allowed as small as its screen needs.
    void PlaceOnScreen(const WindowRect& want);
    void FollowScreenSize();
    void ShowHistoryChecked(bool on);
    // Shows a tool window where the user last put it, or else where it covers least of the map.
    void ShowToolWindow(QWidget* window, const WindowRect& kept, bool show);
    // One step of the zoom keys about the pointer, or the view's middle.
    void ZoomKey(int steps);

    class ViewLink;
    FormOptions options_;
    CommandMap commands_;
    std::unique_ptr<QLockFile> undoLock_;  // the undo snapshot's name is this editor's
    std::unique_ptr<ViewLink> viewLink_;
    std::unique_ptr<QtDialogs> qtDialogs_;
    UserDialogs* dialogs_ = nullptr;
    std::unique_ptr<ViewResources> resources_;
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<IdleLoop> loop_;
    std::unique_ptr<FileAssociationService> ownAssociation_;
    FileAssociationService* association_ = nullptr;
    QTimer idleTimer_;
    QTimer recoveryTimer_;  // polls whether the unsaved map's recovery copy is due
    QTimer endTimer_;       // polls FormOptions::EndRequest
    QTimer resizeSettle_;   // runs while the user resizes the window
    QRect normalGeometry_;  // where the window is when neither maximised nor minimised
    class InputWatcher;
    std::unique_ptr<InputWatcher> inputWatcher_;
    bool activated_ = false;
    bool started_ = false;
    bool fallbackWarning_ = false;
    int suspended_ = 0;         // modal dialogs open
    bool laidOutLeft_ = false;  // where LayoutAreas put the side panel
    KeyBindings* keys_ = nullptr;
    bool toolWindowsPlaced_ = false;
    FrameMargins frame_;           // the frame the window was last placed with
    bool firstShown_ = false;      // the window was on the screen
    bool startupPending_ = false;  // FinishStartUp waits for the window to show
    bool startupReady_ = false;    // the device part of the first start-up succeeded
    int problemsIcon_ = -2;  // the severity whose sign the Problems button shows  // a tool window
                             // was shown: its moves are the user's
    QWidget* sideContent_ = nullptr;  // what the side panel scrolls
    QRect modeRoom_, cursorRoom_;     // the status bar's mode text and map point
    bool maximised_ = false;
    bool pointerInView_ = false;  // the status bar shows the cursor's map point
    bool closeAfterCompile_ = false;
    bool closeConfirmed_ = false;  // the close question was answered during Compile Map
    bool destroyed_ = false;
};

// The folders the editor keeps its files in for a program in `programDir`: the settings, Temp and
// Screens beside it, or under the user's own folders when the program's folder cannot be
// written; the game folder from `gameDir` (the command line), the settings, or above the program.
EditorPaths EditorPathsFor(const std::filesystem::path& programDir,
                           const std::optional<std::string>& gameDir = std::nullopt);

}  // namespace terramold
