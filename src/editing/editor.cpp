// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/editor.h"

#include <chrono>
#include <system_error>

#include "document/mapfile.h"
#include "document/mapformats.h"
#include "document/safefile.h"

namespace terramold {

namespace {

inline constexpr const char* RescueFileName = "_rescue.pmk";

std::string CountText(int32_t n) {
    return std::to_string(n);
}

}  // namespace

uint32_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string WindowCaption(const Editor& e) {
    const std::string& caption = e.Controls.Caption;
    const std::string idle = std::string(ApplicationTitle) + " " + VersionText;
    if (caption.rfind(idle, 0) != 0) return caption;
    std::string name = !e.MapFile.empty()       ? PathToUtf8(PathFromUtf8(e.MapFile).filename())
                       : e.UntitledName.empty() ? std::string(UntitledMapName)
                                                : e.UntitledName;
    if (!e.Doc().Saved) name += "*";
    // The frame-rate form ends in " - " already.
    return caption.ends_with(" - ") ? caption + name : caption + " - " + name;
}

Editor::Editor(ViewServices& view, UserDialogs& dialogs, EditorPaths paths)
    : recovery_(paths.RecoveryDir),
      doc_(std::make_unique<Document>(EditorStart)),
      view_(view),
      dialogs_(dialogs),
      paths_(std::move(paths)) {}

bool Editor::EncodeState(UndoHistory::State& out, std::string& error) {
    // A fixed header id: states that are the same map are the same bytes. Scenery dates are
    // taken afresh when the map is saved, so the states need none.
    WriteOptions options;
    options.RandomId = 0;
    const FileReport r = EncodeMapFile(Doc(), out.Bytes, nullptr, options);
    if (!r.Ok) {
        error = r.Error;
        return false;
    }
    // A table left stale by a command that keeps MapCompiled is stale in the state too.
    out.Compiled = SectorTableCurrent(Doc());
    return true;
}

bool Editor::WriteUndoSnapshot(const std::string& name) {
    UndoHistory::State state;
    std::string error;
    if (!EncodeState(state, error)) {
        dialogs_.OkBox(
            "The undo snapshot could not be written, so the change was not made.\n" + error,
            ApplicationTitle, MessageIcon::Error);
        return false;
    }
    // Undo lasts only while the editor runs, so the file is not flushed to disk; it is still
    // replaced whole or not at all, and off this thread.
    auto bytes = std::make_shared<const StateBytes>(state.Bytes);
    snapshotCompiled_ = state.Compiled;
    history_.Record(name, std::move(state));
    snapshotTaken_ = true;
    if (!paths_.TempDir.empty()) writer_.Write(paths_.UndoFile(), std::move(bytes), false);
    return true;
}

void Editor::StartHistory() {
    UndoHistory::State state;
    std::string error;
    if (!EncodeState(state, error)) {
        // A map that cannot be encoded cannot be taken back to either.
        history_.Reset();
        return;
    }
    auto bytes = std::make_shared<const StateBytes>(state.Bytes);
    snapshotCompiled_ = state.Compiled;
    history_.Reset(std::move(state));
    snapshotTaken_ = true;
    if (!paths_.TempDir.empty()) writer_.Write(paths_.UndoFile(), std::move(bytes), false);
}

void Editor::WriteNewestStep() {
    std::optional<UndoHistory::State> newest = history_.Newest();
    if (!newest) {
        // Other tools may read the file: with no step left it holds the map as it is, which is
        // where the history starts now.
        UndoHistory::State now;
        std::string error;
        if (!EncodeState(now, error)) return;
        newest = std::move(now);
    }
    snapshotCompiled_ = newest->Compiled;
    if (!paths_.TempDir.empty())
        writer_.Write(paths_.UndoFile(),
                      std::make_shared<const StateBytes>(std::move(newest->Bytes)), false);
}

Editor::StepCheck Editor::DropStepIfUnchanged(size_t step) {
    StepCheck check;
    UndoHistory::State now;
    std::string error;
    if (step == 0 || history_.UndoCount() != step || !EncodeState(now, error)) return check;
    check.Weighed = true;
    check.AsSaved = IsSavedState(now.Bytes);
    check.Dropped = history_.DropNewestIfSame(now.Bytes, &check.Compiled);
    if (check.Dropped) WriteNewestStep();
    return check;
}

namespace {

// The map a file holds, as a number: the id each save draws is left out.
std::optional<uint64_t> MapContentHash(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, error, MaxMapFileBytes)) return std::nullopt;
    return MapFileFingerprint(FormatOfPath(path), bytes);
}

}  // namespace

void Editor::NoteMapFileOnDisk() {
    mapFileKnown_ = false;
    if (MapFile.empty()) return;
    mapFileStamp_ = StampOfFile(PathFromUtf8(MapFile));
    const auto hash = MapContentHash(MapFile);
    if (!mapFileStamp_.Exists || !hash) return;
    mapFileHash_ = *hash;
    mapFileKnown_ = true;
    MapFileAskedAbout = mapFileStamp_;
}

Editor::DiskState Editor::MapFileOnDisk() {
    if (!mapFileKnown_ || MapFile.empty()) return DiskState::Unknown;
    const FileStamp now = StampOfFile(PathFromUtf8(MapFile));
    if (!now.Exists) return DiskState::Gone;
    if (now == mapFileStamp_) return DiskState::Same;
    const auto hash = MapContentHash(MapFile);
    if (!hash) return DiskState::Changed;
    if (*hash != mapFileHash_) return DiskState::Changed;
    mapFileStamp_ = now;
    return DiskState::Same;
}

void Editor::NoteSavedState() {
    UndoHistory::State now;
    std::string error;
    if (EncodeState(now, error))
        savedState_ = std::make_shared<const StateBytes>(std::move(now.Bytes));
    else
        savedState_.reset();
}

void Editor::ReportFileFailures() {
    const std::vector<std::string> failures = writer_.TakeFailures();
    const size_t written = writer_.TakeSuccesses();
    if (failures.empty()) {
        // Written again: the next failure is said again.
        if (written > 0 && fileFailureShown_) {
            fileFailureShown_ = false;
            Controls.ClearNotice(NoticeKind::UndoFile);
        }
        return;
    }
    if (fileFailureShown_) return;
    fileFailureShown_ = true;
    Controls.SetNotice(NoticeKind::UndoFile,
                       "Could not write the undo snapshot " + failures.front() +
                           " (still trying at each change); Undo works all the same, from "
                           "memory.");
}

bool Editor::ContinuesEdit(const std::string& name) const {
    return continuedOpen_ && lastChange_ == name && Clock() - continuedAtMs_ < ContinuedEditMs;
}

void Editor::ChangeDone(const std::string& name, unsigned effects, bool continues) {
    lastChange_ = name;
    // Only an edit that may go on keeps the run open; any other change ends it.
    continuedOpen_ = continues;
    if (continuedOpen_) continuedAtMs_ = Clock();
    ++changeCount_;
    // A saved map needs no copy, at once: a crash right after a save offers nothing.
    if (doc_->Saved) recovery_.Discard();
    if (changeListener_) changeListener_(name, effects);
}

void Editor::ChangeOpened() {
    if (openChanges_++ == 0 && changeAudit_) changeAudit_(*doc_, true);
}

void Editor::ChangeClosed() {
    if (--openChanges_ == 0 && changeAudit_) changeAudit_(*doc_, false);
}

void Editor::ShowMapInfo() {
    const Document& d = Doc();
    Controls.PolygonCountText = {
        "Polygons: " + CountText(d.Map.PolyCount) + Controls.PolyLimitText,
        d.Map.PolyCount > d.PolyLimit() ? LabelColor::Red : LabelColor::WindowText};
    LabelColor props = LabelColor::WindowText;
    if (d.PlacedPropCount >= 256)
        props = (d.LegacyMode || d.PlacedPropCount > 500) ? LabelColor::Red : LabelColor::Blue;
    Controls.SceneryCountText = {
        "Sceneries: " + CountText(d.PlacedPropCount) + Controls.SceneryLimitText, props};
    Controls.WaypointCountText = {"Waypoints: " + CountText(d.WaypointCount) + "/500",
                                  d.WaypointCount > 500 ? LabelColor::Red : LabelColor::WindowText};
}

void Editor::ChooseLimitTexts() {
    const Document& d = Doc();
    if (d.LegacyMode) {
        Controls.PolyLimitText = "/400";
        Controls.SceneryLimitText = "/255";
    } else {
        Controls.PolyLimitText = "/10000";
        Controls.SceneryLimitText = "/500(255)";
    }
}

void Editor::ShowModeText() {
    if (compiling_) {
        Controls.ModeText = CompilingRefusal;
        return;
    }
    if (Edit.WaypointMode)
        Controls.ModeText = ModeTextWaypoints;
    else if (Edit.Armed(OneShot::PlacingSpawn))
        Controls.ModeText = ModeTextSpawn;
    else if (Edit.Armed(OneShot::PlacingScenery))
        Controls.ModeText = ModeTextScenery;
    else if (Edit.Armed(OneShot::PlacingCollider))
        Controls.ModeText = ModeTextColliders;
    else if (Edit.DrawnVertexCount > 0)
        Controls.ModeText = ModeTextDrawing + CountText(Edit.DrawnVertexCount);
    else
        Controls.ModeText = ModeTextPolygons;
}

std::vector<std::string> ModeTexts() {
    return {ModeTextWaypoints,
            ModeTextSpawn,
            ModeTextScenery,
            ModeTextColliders,
            std::string(ModeTextDrawing) + "1",
            std::string(ModeTextDrawing) + "2",
            ModeTextPolygons,
            "- Now Loading"};
}

void Editor::ShowSpawnPointCount() {
    Controls.SpawnButtonCaption = "Spawn Point " + CountText(Doc().SpawnTotal) + "/255";
}

void Editor::ShowColliderCount() {
    Controls.ColliderButtonCaption = "Colliders " + CountText(Doc().ColliderTotal) + "/128";
}

void Editor::ShowPolygonSelected(int32_t polygon) {
    Controls.SelectionText = "Selected Poly: " + CountText(polygon);
    Controls.SelectionChecked = true;
}

void Editor::ShowNoPolygonSelected() {
    Controls.SelectionText = "No Poly Selected";
    Controls.SelectionChecked = false;
}

void Editor::ShowSelectedNumber() {
    Controls.SelectionText = "Selected number: " + CountText(Edit.MultiSelectionCount);
}

void Editor::RebuildSelectionOverlay() {
    frameWanted_ = true;
    view_.RebuildSelectionOverlay(Doc(),
                                  std::span<const int32_t>(Edit.MultiBegin(), Edit.MultiEnd()));
}

bool Editor::RefreshBuffers() {
    frameWanted_ = true;
    if (view_.RefreshVertexBuffers(Doc())) return true;
    ShowFatalError(VertexBufferUpdateError);
    return false;
}

void Editor::ShowFatalError(const std::string& text) {
    if (fatalRaised_) return;
    fatalRaised_ = true;
    std::string message = text;
    if (!Doc().Saved) {
        std::error_code ec;
        std::filesystem::create_directories(paths_.TempDir, ec);
        const std::string rescue = PathToUtf8(paths_.TempDir / RescueFileName);
        // The editor's own file, in a folder others may write: never through a link.
        std::vector<uint8_t> bytes;
        std::string error;
        if (EncodeMapFile(Doc(), bytes, nullptr).Ok && WriteOwnFile(rescue, bytes, error, true))
            message += "\n\nThe map was not saved; a copy of it was written to " + rescue + ".";
    }
    dialogs_.OkBox(message, "Error", MessageIcon::Error);
}

bool Editor::RefuseWhileCompiling() {
    if (!compiling_) return false;
    Controls.ModeText = CompilingRefusal;
    return true;
}

void Editor::LoadMapTexture(const std::string& textureName) {
    view_.LoadMapTexture(textureName);
}

bool Editor::LoadSceneryImage(int entry, const std::string& name, int32_t& width, int32_t& height) {
    return missingSceneryImages_.Note(name, view_.LoadSceneryImage(entry, name, width, height));
}

bool Editor::RefreshVertexBuffers() {
    frameWanted_ = true;
    return view_.RefreshVertexBuffers(Doc());
}

std::optional<int32_t> Editor::SceneryFileDate(const std::string& name) {
    return view_.SceneryFileDate(name);
}

}  // namespace terramold
