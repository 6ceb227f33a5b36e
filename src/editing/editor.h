// The editor without its window: the one open document, the editing state, the values of the
// controls, the settings and the recent files, with the few operations every command shares (the
// undo snapshot, the counts on the labels, the status text). The window owns one Editor, turns
// its events into calls of the rules and shows what the rules leave in `Controls`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "document/dialogs.h"
#include "document/document.h"
#include "document/documenthost.h"
#include "document/gamefolders.h"
#include "document/mapfile.h"
#include "editing/config.h"
#include "editing/editorcontrols.h"
#include "editing/editstate.h"
#include "editing/recentfiles.h"
#include "editing/viewservices.h"

namespace terramold {

inline constexpr const char* VersionText = "Version 1.6";
inline constexpr const char* UndoFileName = "_undo.pmk";
inline constexpr const char* VertexBufferInitError = "Error initializing Vertex Buffer.";
inline constexpr const char* VertexBufferUpdateError = "Error updating Vertex Buffer.";

// Where the editor keeps its files.
struct EditorPaths {
    GameFolders Folders;                 // the program's folder and the game's folders beside it
    std::filesystem::path TempDir;       // the undo snapshot
    std::filesystem::path ScreensDir;    // screenshots
    std::filesystem::path SettingsFile;  // the ini file
    std::filesystem::path ColorFile;     // the colour dialog's custom colours
    // Another editor running from the same folder has a name of its own.
    std::string UndoName = UndoFileName;
    std::filesystem::path UndoFile() const { return TempDir / UndoName; }
};

class Editor final : public DocumentHost {
  public:
    Editor(ViewServices& view, UserDialogs& dialogs, EditorPaths paths);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // The document lives on the heap: its tables are several megabytes.
    Document& Doc() { return *doc_; }
    const Document& Doc() const { return *doc_; }
    EditingState Edit;
    EditorControls Controls;
    TConfig Config;
    RecentFiles Recent;

    // Document lifecycle flags.
    bool Quiet = false;           // a load, empty, undo or compile is rebuilding the document
    bool FirstActivation = true;  // the start-up activation has not finished
    int32_t UndoState = -1;       // -1: no snapshot yet, 0: one exists
    // MapCompiled when the snapshot was written: its sector table matches its polygons only then,
    // though reading it back marks the map compiled.
    bool SnapshotCompiled = false;
    bool Compiling = false;    // Compile Map runs and pumps events: the map must not change
    bool StopCompile = false;  // asks the running compile to stop
    bool FatalRaised = false;  // a fatal error was shown: the program ends
    WriteOptions SaveOptions;  // a fixed header id, for comparable files in tests

    ViewServices& View() { return view_; }
    UserDialogs& Dialogs() { return dialogs_; }
    const EditorPaths& Paths() const { return paths_; }
    ViewCamera& Camera() { return Edit.Camera; }

    // Writes the undo snapshot; false (with the reason shown) when it could not be written, and
    // then the command that asked for it must change nothing.
    bool WriteUndoSnapshot();
    // Map Info labels from the counts; marks the document changed.
    void UpdateInfo();
    // The limit texts for the current mode.
    void ChangeMode();
    // The status text for the current mode.
    void UpdateInfoText();
    // The spawn-point and collider buttons' captions; both mark the document changed.
    void SetSpawn();
    void SetCollider();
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

    // DocumentHost, for the file readers and writers.
    void LoadMapTexture(const std::string& textureName) override;
    bool LoadSceneryImage(int entry, const std::string& name, int32_t& width,
                          int32_t& height) override;
    bool RefreshVertexBuffers() override;
    void SaveUndo() override;
    std::optional<int32_t> SceneryFileDate(const std::string& name) override;
    void BeginLookups() override { view_.BeginLookups(); }
    void EndLookups() override { view_.EndLookups(); }

  private:
    std::unique_ptr<Document> doc_;
    ViewServices& view_;
    UserDialogs& dialogs_;
    EditorPaths paths_;
};

inline constexpr const char* CompilingRefusal =
    "- Compiling: the map is left as it is until Compile Map ends";

}  // namespace terramold
