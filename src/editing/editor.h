// SPDX-License-Identifier: GPL-3.0-or-later
// The editor without its window: the one open document, the editing state, the values of the
// controls, the settings and the recent files, with the few operations every command shares (the
// undo snapshot, the counts on the labels, the status text). The window owns one Editor, turns
// its events into calls of the rules and shows what the rules leave in `Controls`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/documenthost.h"
#include "document/mapfile.h"
#include "document/problems.h"
#include "document/safefile.h"
#include "editing/dialogs.h"
#include "editing/editorcontrols.h"
#include "editing/editstate.h"
#include "editing/history/backgroundwriter.h"
#include "editing/history/recoverycopies.h"
#include "editing/history/undohistory.h"
#include "editing/settings/config.h"
#include "editing/settings/editorpaths.h"
#include "editing/settings/recentfiles.h"
#include "editing/viewservices.h"

namespace terramold {

namespace test {
struct DocumentAccess;
}

// What the status bar says the mouse does now.
inline constexpr const char* ModeTextWaypoints = "- Making Waypoints";
inline constexpr const char* ModeTextSpawn = "- Placing Spawn Point";
inline constexpr const char* ModeTextScenery = "- Making Scenery";
inline constexpr const char* ModeTextColliders = "- Making Colliders";
inline constexpr const char* ModeTextDrawing = "- Making Polygon: Vertice ";  // and the count
inline constexpr const char* ModeTextPolygons = "- Making Polygons";
// Every mode text, for the room the status bar keeps for it.
std::vector<std::string> ModeTexts();

inline constexpr const char* VersionText = "Version 1.6";
// The name of a change whose command does not give one.
inline constexpr const char* UnnamedChange = "Change";
inline constexpr const char* VertexBufferInitError = "Error initializing Vertex Buffer.";
inline constexpr const char* VertexBufferUpdateError = "Error updating Vertex Buffer.";

// Milliseconds of a free-running 32-bit timer; differences are taken unsigned.
using MillisecondClock = std::function<uint32_t()>;
// The steady clock of the system, in such milliseconds.
uint32_t SteadyMilliseconds();

// Edits of one box or bar join one undo step while each follows the one before within this long
// and the control keeps the focus.
inline constexpr uint32_t ContinuedEditMs = 1000;

class Editor final : public DocumentHost {
  public:
    Editor(ViewServices& view, UserDialogs& dialogs, EditorPaths paths);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // The document lives on the heap: its tables are several megabytes. It is changed only
    // through a DocumentChange, which hands out the one writable reference.
    const Document& Doc() const { return *doc_; }
    EditingState Edit;
    EditorControls Controls;
    TConfig Config;
    RecentFiles Recent;

    // A load, empty, undo or compile is rebuilding the document: the Map tab's change handlers
    // neither ask nor mark the map unsaved, and no crash copy is kept meanwhile.
    bool Quiet() const { return quiet_; }
    // Holds the editor quiet while it lives; it is as it was before once it ends.
    class QuietRebuild {
      public:
        explicit QuietRebuild(Editor& e) : e_(e), was_(e.quiet_) { e.quiet_ = true; }
        ~QuietRebuild() { e_.quiet_ = was_; }
        QuietRebuild(const QuietRebuild&) = delete;
        QuietRebuild& operator=(const QuietRebuild&) = delete;

      private:
        Editor& e_;
        bool was_;
    };

    // The start-up activation has not finished: opening leaves the panel and the camera alone.
    bool StartingUp() const { return startingUp_; }
    void StartupDone() { startingUp_ = false; }

    // An undo snapshot of this map has been written, and MapCompiled as it was then: the
    // snapshot's sector table matches its polygons only then, though reading it back marks the
    // map compiled.
    bool HasSnapshot() const { return snapshotTaken_; }
    bool SnapshotCompiled() const { return snapshotCompiled_; }
    // A step of the history was read back (Undo, Redo).
    void SetSnapshotCompiled(bool compiled) { snapshotCompiled_ = compiled; }
    // Start-up: the map has no snapshot yet.
    void ForgetSnapshot() { snapshotTaken_ = false; }
    // The view's re-making runs the start-up sequence over the same map: what was known of its
    // snapshot comes back.
    void RestoreSnapshotMarks(bool taken, bool compiled) {
        snapshotTaken_ = taken;
        snapshotCompiled_ = compiled;
    }

    // Compile Map runs and pumps events: the map must not change. A compile that starts has not
    // been asked to stop.
    bool Compiling() const { return compiling_; }
    void SetCompiling(bool on) {
        compiling_ = on;
        if (on) stopCompile_ = false;
    }
    // Asks the running compile to stop.
    void RequestStopCompile() { stopCompile_ = true; }
    bool StopRequested() const { return stopCompile_; }

    // A fatal error was shown (ShowFatalError): the program ends.
    bool FatalRaised() const { return fatalRaised_; }

    // Something the view shows has changed since the last frame: the idle loop draws one even
    // when it draws only on change. Input on the view, the buffers and the overlay want one.
    bool FrameWanted() const { return frameWanted_; }
    void WantFrame() { frameWanted_ = true; }
    void FrameDrawn() { frameWanted_ = false; }

    WriteOptions SaveOptions;  // a fixed header id, for comparable files in tests
    // The file the open map was read from or last saved to; empty for a new map. Ctrl+S saves
    // over it.
    std::string MapFile;
    // The open map's file as it was when it was opened or last saved here, so that a change
    // made on disk since (by another program, or the editor in another window) is noticed.
    // Forget: no file is open, or nothing is known of it.
    void NoteMapFileOnDisk();
    void ForgetMapFileOnDisk() { mapFileKnown_ = false; }
    enum class DiskState { Same, Changed, Gone, Unknown };
    // A stamp that moved while the map in the file is the same (a touch, a copy back) is no
    // change, and is taken as the file's from now on.
    DiskState MapFileOnDisk();
    // The state of the file last asked about, so that one change is asked about once.
    FileStamp MapFileAskedAbout;
    // The caption's name for a map with no file yet: "dune.pmk (recovered)" for a recovered
    // copy; empty for "untitled".
    std::string UntitledName;
    // What reading that file found unsound and the map no longer holds (the problems list shows
    // them, as validate shows them for the file), until the map is saved or another taken up.
    std::vector<MapProblem> ReadWarnings;
    // The scenery image `name` failed to load at its last try, for the problems list.
    bool SceneryImageMissing(const std::string& name) const {
        return missingSceneryImages_.Has(name);
    }

    ViewServices& View() { return view_; }
    UserDialogs& Dialogs() { return dialogs_; }
    const EditorPaths& Paths() const { return paths_; }
    // Before the view is made: the view looks the game's files up where these say.
    void SetGameFolders(const GameFolders& folders) { paths_.Folders = folders; }
    ViewCamera& Camera() { return Edit.Camera; }

    // Takes the undo step before the change called `name`: the map as it is now goes into the
    // history, and into the snapshot file as its newest step. False (with the reason shown) when
    // the map cannot be encoded, and then the command that asked for it must change nothing.
    bool WriteUndoSnapshot(const std::string& name = UnnamedChange);
    // The map's bytes as the history keeps them. False with the reason in `error`.
    bool EncodeState(UndoHistory::State& out, std::string& error);
    // A new history that starts at the map as it is now (after opening).
    void StartHistory();
    // The snapshot file follows the history's newest step once Undo, Redo or a dropped step
    // changed it; with no step left it goes.
    void WriteNewestStep();
    // The map weighed against the newest step, which must be the `step`th: when the map is as
    // it was before that step, the step goes. Whether it was weighed at all (it is the newest
    // and the map could be encoded), whether it went with the compiled flag of the map then, and
    // whether the map now holds what its file does.
    struct StepCheck {
        bool Weighed = false;
        bool Dropped = false;
        bool Compiled = false;
        bool AsSaved = false;
    };
    StepCheck DropStepIfUnchanged(size_t step);
    // The map now is what its file holds (open, save, new); with Forget, nothing on disk is (a
    // recovered copy or a backup, opened unsaved). Whether `state` is what the file holds.
    void NoteSavedState();
    void ForgetSavedState() { savedState_.reset(); }
    // A drag or a brush stroke took a step at its press, which its release weighs.
    bool GestureOpen() const { return gestureStep_ != 0; }
    bool IsSavedState(const StateBytes& state) const {
        return savedState_ && *savedState_ == state;
    }
    UndoHistory& History() { return history_; }
    BackgroundWriter& Writer() { return writer_; }
    // The copy of the unsaved map kept against a crash.
    RecoveryKeeper& Recovery() { return recovery_; }
    // Counts the changes of the map that went through.
    uint64_t ChangeCount() const { return changeCount_; }
    // Waits until the files being written are on disk (tests; before the program ends).
    void FlushFiles() { writer_.Flush(); }
    // A file that could not be written is said once in the status text; writing goes on.
    void ReportFileFailures();
    // Map Info labels from the counts.
    void ShowMapInfo();
    // The limit texts for the current mode.
    void ChooseLimitTexts();
    // The status text for the current mode.
    void ShowModeText();
    // The spawn-point and collider buttons' captions.
    void ShowSpawnPointCount();
    void ShowColliderCount();
    // The selection status box.
    void ShowPolygonSelected(int32_t polygon);
    void ShowNoPolygonSelected();
    void ShowSelectedNumber();
    void RebuildSelectionOverlay();
    // The device's copy of the vertices; a failure is fatal.
    bool RefreshBuffers();
    // Shows `text` as an error and marks the program to end. An unsaved map is written to a
    // rescue file first, and the message says where.
    void ShowFatalError(const std::string& text);
    // Says in the status text that the map is left alone while Compile Map runs. True when it
    // runs.
    bool RefuseWhileCompiling();

    // The name of the last change of the map that went through ("Draw polygon"); empty before
    // the first.
    const std::string& LastChangeName() const { return lastChange_; }
    // The clock the editor times its own work by (typing runs, recovery copies).
    MillisecondClock Clock = SteadyMilliseconds;
    // Whether a change called `name` that may go on with the step before (typing in a box, a bar
    // dragged) does: the change just before had that name and ended less than ContinuedEditMs
    // ago, and the run was not ended since.
    bool ContinuesEdit(const std::string& name) const;
    // The focus moved, or the view was clicked: the next edit of a box takes a step of its own.
    void EndContinuedEdit() { continuedOpen_ = false; }
    // Told of every change of the map as it completes: its name and its effects (a
    // ChangeEffect set; with Snapshot, the snapshot holds the map from before it).
    using ChangeListener = std::function<void(const std::string& name, unsigned effects)>;
    void SetChangeListener(ChangeListener listener) { changeListener_ = std::move(listener); }
    // Shown the document as the outermost change opens (`opening`) and once it has closed, so
    // that a check can tell a write that went through no change: between the close of one and
    // the opening of the next the document must stay as it was.
    using ChangeAudit = std::function<void(const Document& doc, bool opening)>;
    void SetChangeAudit(ChangeAudit audit) { changeAudit_ = std::move(audit); }

    // DocumentHost, for the file readers and writers.
    void LoadMapTexture(const std::string& textureName) override;
    bool LoadSceneryImage(int entry, const std::string& name, int32_t& width,
                          int32_t& height) override;
    bool RefreshVertexBuffers() override;
    std::optional<int32_t> SceneryFileDate(const std::string& name) override;
    void BeginLookups() override { view_.BeginLookups(); }
    void EndLookups() override { view_.EndLookups(); }

  private:
    bool quiet_ = false;
    bool startingUp_ = true;
    bool snapshotTaken_ = false;
    bool snapshotCompiled_ = false;
    bool compiling_ = false;
    bool stopCompile_ = false;
    bool fatalRaised_ = false;
    bool frameWanted_ = true;
    MissingImages missingSceneryImages_;
    UndoHistory history_;
    BackgroundWriter writer_;
    RecoveryKeeper recovery_;
    uint64_t changeCount_ = 0;
    bool fileFailureShown_ = false;
    bool continuedOpen_ = false;
    uint32_t continuedAtMs_ = 0;
    size_t gestureStep_ = 0;  // the step a drag or a brush stroke took at its press
    bool mapFileKnown_ = false;
    FileStamp mapFileStamp_;
    uint64_t mapFileHash_ = 0;
    std::shared_ptr<const StateBytes> savedState_;
    friend class DocumentChange;
    friend struct test::DocumentAccess;
    // `continues`: an edit that may go on with the step of the next one (typing, a bar dragged).
    void ChangeDone(const std::string& name, unsigned effects, bool continues);
    void ChangeOpened();
    void ChangeClosed();
    int openChanges_ = 0;
    ChangeAudit changeAudit_;

    std::unique_ptr<Document> doc_;
    std::string lastChange_;
    ChangeListener changeListener_;
    ViewServices& view_;
    UserDialogs& dialogs_;
    EditorPaths paths_;
};

// The caption as the window shows it: the idle loop's forms (with the frame rate, or the plain
// title while the editor is in the background) followed by the map's file name, marked with
// "*" while it has unsaved changes; the other captions (loading, opening, compile progress) as
// they are.
std::string WindowCaption(const Editor& e);

inline constexpr const char* UntitledMapName = "untitled";

// Short enough for the status bar's mode text beside the Wireframe button.
inline constexpr const char* CompilingRefusal = "- Compiling: no edits till done";

}  // namespace terramold
