// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/lifecycle/lifecycle.h"

#include <filesystem>
#include <system_error>

#include "document/mapfile.h"
#include "document/mapformats.h"
#include "document/readsteps.h"
#include "document/safefile.h"
#include "editing/documentchange.h"
#include "editing/history/backups.h"
#include "editing/history/recoverycopies.h"
#include "editing/mapreading.h"
#include "editing/options/settingsfile.h"
#include "editing/settings/config.h"
#include "editing/settings/recentfiles.h"
#include "editing/tabs/map/compilecommand.h"
#include "editing/tabs/map/mappanel.h"
#include "editing/tabs/polygons/polygons.h"
#include "editing/tabs/scenery/placing.h"
#include "editing/tabs/waypoints/waypoints.h"

namespace terramold {

namespace fs = std::filesystem;

namespace {

// Leaves what belonged to the old map: a polygon being drawn would otherwise go on in a slot of
// the new one.
void ForgetDrawing(Editor& e) {
    e.Edit.DrawnVertexCount = 0;
    if (e.Edit.Armed(OneShot::PlacingScenery)) e.Controls.DeleteEnabled = true;
    e.Edit.Disarm(OneShot::PlacingScenery);
    e.Edit.SceneryClicks = 0;
    e.Edit.DraggingWaypoint = false;
    e.Edit.SelectedWaypoint = 0;
    // "Undo" and "Delete Last" take back what was placed in this map, not a slot of the next.
    e.Edit.LastProp = e.Edit.LastSpawn = 0;
}

void ClearTables(Document& d) {
    d.Spawns.Clear();
    d.Props.Clear();
    d.Colliders.Clear();
    for (int s = 1; s <= MaxWaypoints; ++s) {
        d.Map.Waypoints[s].Active = 0;
        d.Map.Waypoints[s].ConnectionsNum = 0;
    }
    d.Map.SectorGrid.ClearCounts();
}

std::string ExtensionOf(const std::string& path) {
    return PathToUtf8(PathFromUtf8(path).extension());
}

std::string UnknownExtensionMessage(const std::string& path, FormatUse use) {
    const std::string ext = ExtensionOf(path);
    std::string why;
    if (ext.empty())
        why = "the name has no extension";
    else if (FindMapFormat(path))
        why = "files with the extension \"" + ext + "\" can only be " +
              (use == FormatUse::Read ? "written" : "read");
    else
        why = "the extension \"" + ext + "\" is not a map file's";
    return std::string("Cannot ") + (use == FormatUse::Read ? "open " : "save ") + path + ": " +
           why + ". " + MapKindsSentence(use);
}

bool StepHistory(Editor& e, bool forward) {
    UndoHistory& h = e.History();
    if (forward ? !h.CanRedo() : !h.CanUndo()) return false;
    UndoHistory::State current;
    std::string error;
    if (!e.EncodeState(current, error)) {
        e.Dialogs().OkBox(std::string(forward ? "Redo" : "Undo") +
                              " keeps the map as it is now, and this map cannot be kept: " + error,
                          ApplicationTitle, MessageIcon::Error);
        return false;
    }
    DocumentChange change(e, forward ? "Redo" : "Undo", 0);
    if (!change) return false;
    const auto target = forward ? h.Redo(std::move(current)) : h.Undo(std::move(current));
    if (!target) {
        change.Cancel();
        return false;
    }
    const std::string armed = ArmedSceneryName(e);
    if (!RestoreState(e, *target, change)) {
        change.Cancel();
        return false;
    }
    FindArmedScenery(e, armed);
    // The file holds the newest step, as it does after a change: the state the next Undo
    // returns to, never one the history has moved past.
    e.WriteNewestStep();
    return true;
}

// The file a save is about to replace goes into the backups, kept once the save succeeds. A
// backup that cannot be made does not stop the save the user asked for; the notice says so.
void PrepareBackup(Editor& e, PendingBackup& backup, const std::string& path) {
    std::string error;
    if (backup.Prepare(e.Paths().BackupsDir, path, e.Config.Backups, error))
        e.Controls.ClearNotice(NoticeKind::Backup);
    else
        e.Controls.SetNotice(NoticeKind::Backup, "No backup of the old " +
                                                     PathToUtf8(PathFromUtf8(path).filename()) +
                                                     " was kept: " + error);
}

bool SamePath(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || (fs::equivalent(PathFromUtf8(a), PathFromUtf8(b), ec) && !ec);
}

std::string MapFileChangedText(const Editor& e) {
    return e.MapFile +
           " was changed on disk since it was opened or saved here (by another "
           "program, or Terramold in another window).";
}

// Before a save writes over the open map's own file, when another program changed it since:
// save over it (the version on disk goes into the backups), reload it, or keep it for now.
bool MaySaveOverMapFile(Editor& e, const std::string& path) {
    if (e.MapFile.empty() || !SamePath(path, e.MapFile) ||
        e.MapFileOnDisk() != Editor::DiskState::Changed)
        return true;
    const int answer = e.Dialogs().ChoiceBox(
        MapFileChangedText(e) +
            "\n\nSave over it? The version on disk is kept as a backup first. Or reload it, "
            "which drops what was changed here.",
        {SaveOverText, ReloadText, CancelText}, 2);
    if (answer == 0) return true;
    if (answer == 1) LoadFile(e, e.MapFile);
    return false;
}

// The folders the editor keeps for itself, where a map saved would be taken for one of its own
// files: said with the reason, or nothing when `path` lies elsewhere.
std::optional<std::string> OwnFolderRefusal(const Editor& e, const std::string& path) {
    const EditorPaths& p = e.Paths();
    const char* what = LiesIn(path, p.BackupsDir)    ? "backups"
                       : LiesIn(path, p.RecoveryDir) ? "recovery copies"
                                                     : nullptr;
    if (!what) return std::nullopt;
    const fs::path folder = LiesIn(path, p.BackupsDir) ? p.BackupsDir : p.RecoveryDir;
    return "Cannot save " + path + ": it is in the folder where the editor keeps its " + what +
           " (" + PathToUtf8(folder) +
           "), whose oldest files it removes, so a map saved there would be lost. Save the map "
           "elsewhere, for instance in the game's Maps folder (" +
           e.Controls.MapsDir + ").";
}

bool ReadMapFileInto(Editor& e, const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(PathFromUtf8(path), ec)) {
        e.Dialogs().InfoBox("File not found.\n" + path);
        return false;
    }
    if (!CanReadMapFrom(path)) {
        e.Dialogs().OkBox(UnknownExtensionMessage(path, FormatUse::Read), ApplicationTitle,
                          MessageIcon::Warning);
        return false;
    }
    const std::string name = MapNameOfPath(path);
    const std::string caption = e.Controls.Caption;
    e.Controls.Caption = std::string(ApplicationTitle) + " - Now Opening ... " + name;
    DocumentChange change(e, "Open map", MarkSaved);
    if (!change || !ReadMapInto(e, change, path, true)) {
        change.Cancel();
        e.Controls.Caption = caption;
        return false;
    }
    Document& d = change.Doc();
    e.StartHistory();
    if (!e.StartingUp()) ResetCamera(e.Camera());
    ClearSelections(e);
    ForgetDrawing(e);
    e.Controls.NewPolygonType = 0;
    e.Controls.WaypointSpecial = 0;
    e.RebuildSelectionOverlay();

    e.Recent.PutOnTop(path);
    e.Controls.MapNameText = {"Name: " + name};
    e.Controls.TextureHint = d.TextureName;
    e.Controls.OpenDialogFileName = path;
    e.Controls.SaveDialogFileName = path;
    e.MapFile = path;
    e.UntitledName.clear();
    e.NoteMapFileOnDisk();
    d.Recount();
    e.ChooseLimitTexts();
    ShowCounts(e);
    return true;
}

void TakeCopyAsItsMap(Editor& e, const std::string& path, const OwnCopy& copy,
                      const RecentFiles& recentBefore) {
    // The copy's own path is no file of the user's: never in the list (where an older editor may
    // have put it), the map's in its place.
    e.Recent = recentBefore;
    e.Recent.Forget(path);
    if (!copy.SaveAs.empty()) e.Recent.PutOnTop(copy.SaveAs);
    e.MapFile = copy.SavesOver ? copy.SaveAs : std::string();
    e.UntitledName = copy.SavesOver ? std::string() : copy.UntitledName;
    // Going back to a backup is saving over the file as it is now.
    e.NoteMapFileOnDisk();
    const std::string shown = copy.SaveAs.empty() ? copy.UntitledName : copy.SaveAs;
    e.Controls.SaveDialogFileName = copy.SaveAs;
    e.Controls.OpenDialogFileName = copy.SaveAs;
    e.Controls.MapNameText = {"Name: " + MapNameOfPath(shown)};
    {
        DocumentChange opened(e, copy.ChangeName, Unsave);
        // A copy kept against a crash keeps the table as it was, whether or not it was current
        // then: compiled again before it is saved.
        if (copy.FromRecovery) opened.SetCompiled(false);
        // The map's file holds something else: no state of this map is saved until it is.
        e.ForgetSavedState();
    }
    // Undo goes back to the map as taken up, and as judged now.
    if (copy.FromRecovery) e.StartHistory();
}

}  // namespace

std::string MapNameOfPath(const std::string& path) {
    return PathToUtf8(PathFromUtf8(path).stem());
}

bool LoadFile(Editor& e, const std::string& path) {
    // A backup, opened from wherever, is the map it is a backup of; a recovery copy the map it
    // was copied from.
    if (auto backupOf = MapOfBackup(e.Paths().BackupsDir, path)) {
        const fs::path folder = PathFromUtf8(path).parent_path();
        OwnCopy copy{*backupOf, "Open backup", true, {}, false};
        if (backupOf->empty()) {
            // An older folder does not say where its map was: Save asks, from the Maps folder.
            copy.SavesOver = false;
            copy.SaveAs = PathToUtf8(PathFromUtf8(e.Controls.MapsDir) /
                                     PathFromUtf8(MapNameOfBackupFolder(folder) +
                                                  PathToUtf8(PathFromUtf8(path).extension())));
            copy.UntitledName = MapNameOfBackupFolder(folder) + " (backup)";
        }
        return OpenFileAs(e, path, copy);
    }
    if (LiesIn(path, e.Paths().RecoveryDir)) {
        OwnCopy copy{MapFileOfRecoveryCopy(path), "Open recovered map", false, {}, true};
        copy.SavesOver = false;
        copy.UntitledName =
            (copy.SaveAs.empty() ? std::string(UntitledMapName)
                                 : PathToUtf8(PathFromUtf8(copy.SaveAs).filename())) +
            " (recovered)";
        return OpenFileAs(e, path, copy);
    }
    return OpenFileAs(e, path, std::nullopt);
}

bool OpenFileAs(Editor& e, const std::string& path, const std::optional<OwnCopy>& copy) {
    if (e.RefuseWhileCompiling()) return false;
    const RecentFiles recentBefore = e.Recent;
    if (!ReadMapFileInto(e, path)) return false;
    if (copy) TakeCopyAsItsMap(e, path, *copy, recentBefore);
    return true;
}

void OpenMap(Editor& e) {
    if (e.RefuseWhileCompiling()) return;
    const auto path =
        e.Dialogs().OpenFileDialog({.Filters = ParseFileFilters(MapDialogFilter(FormatUse::Read)),
                                    .DefaultExtension = DefaultMapExtension(),
                                    .InitialDir = e.Controls.MapsDir,
                                    .FileName = e.Controls.OpenDialogFileName});
    if (path && ConfirmDiscardChanges(e)) LoadFile(e, *path);
}

bool ConfirmDiscardChanges(Editor& e) {
    return e.Doc().Saved || !e.Config.ConfirmationOfFile ||
           e.Dialogs().ConfirmBox(OpenUnsavedQuestion);
}

bool SaveMap(Editor& e) {
    return SaveMapTo(e, SaveTarget::AskForName);
}

bool QuickSave(Editor& e) {
    return SaveMapTo(e, e.MapFile.empty() ? SaveTarget::AskForName : SaveTarget::OpenFile);
}

bool SaveMapTo(Editor& e, SaveTarget target) {
    // The sector table is half built while Compile Map runs.
    if (e.RefuseWhileCompiling()) return false;
    const Document& d = e.Doc();
    // Whatever path left the flag set, a table naming polygons the map lacks is not compiled.
    if (d.MapCompiled && !SectorTableNamesOnlyItsPolygons(d.Map))
        DocumentChange stale(e, "Find the sector table stale", Uncompile);
    // With "Compile Map when saving" a table that differs from what a compile builds is brought
    // up to date here, whatever the flag says (a map read with a stale table, a recovered map),
    // so the warning below has nothing to warn of unless the compile could not run. A map
    // without polygons has no table to build. Without it, the flag is asked, as ever.
    const bool compileOnSave = e.Config.CompileOnSave;
    const auto stale = [&] { return d.Map.PolyCount > 0 && SectorTableNeedsCompile(d); };
    // The compile is a step of its own, which Undo takes back.
    bool compiledNow = false;
    if (compileOnSave && stale()) {
        RunCompileMap(e, {});
        compiledNow = true;
    }
    if ((compileOnSave ? stale() : !d.MapCompiled) &&
        !e.Dialogs().OkCancelBox(
            "You didn't click Compile Map before saving. Are you sure to save?",
            "Compile Map warning", MessageIcon::Warning))
        return false;
    if (d.Settings.MapName.size() > MapNameCapacity &&
        !e.Dialogs().ConfirmBox("This map's long name is too long. Are you sure to save?"))
        return false;
    std::string path = e.MapFile;
    if (target == SaveTarget::OpenFile && OwnFolderRefusal(e, path))
        target = SaveTarget::AskForName;
    std::string preset = e.Controls.SaveDialogFileName;
    while (target == SaveTarget::AskForName) {
        const auto chosen = e.Dialogs().SaveFileDialog(
            {.Filters = ParseFileFilters(MapDialogFilter(FormatUse::Write)),
             .DefaultExtension = DefaultMapExtension(),
             .InitialDir = e.Controls.MapsDir,
             .FileName = preset});
        if (!chosen) return false;
        path = *chosen;
        const auto refusal = OwnFolderRefusal(e, path);
        if (!refusal) break;
        // Said, and asked again where, from the Maps folder.
        e.Dialogs().OkBox(*refusal, ApplicationTitle, MessageIcon::Warning);
        preset = PathToUtf8(PathFromUtf8(e.Controls.MapsDir) / PathFromUtf8(path).filename());
    }

    if (!MaySaveOverMapFile(e, path)) return false;
    // A map read from an old polymap was judged by the smaller table that format holds; saved as
    // a .pmk it needs the whole table the game reads from one, or the polygons in the outer
    // sectors would not collide.
    if (compileOnSave && !compiledNow && d.LegacyMode && d.Map.PolyCount > 0 &&
        FormatOfPath(path) == MapFormat::Pmk)
        RunCompileMap(e, {});

    const MapFormatEntry* format = FindMapFormat(path);
    if (!format || !format->Write) {
        e.Dialogs().OkBox(UnknownExtensionMessage(path, FormatUse::Write), ApplicationTitle,
                          MessageIcon::Warning);
        return false;
    }
    if (format->Losses) {
        const std::vector<std::string> losses = format->Losses(d);
        if (!losses.empty()) {
            std::string text =
                std::string("The ") + format->Title + " format cannot hold all of this map:";
            for (const auto& l : losses) text += "\n- " + l;
            text += "\n\nSave it as " + path + " anyway?";
            if (!e.Dialogs().OkCancelBox(text, ApplicationTitle, MessageIcon::Warning))
                return false;
        }
    }
    // The panel takes any text; the file keeps one byte.
    if (format->HoldsSettings) {
        if (auto problem = MapSettingsSaveProblem(d.Settings)) {
            e.Dialogs().OkBox(*problem, ApplicationTitle, MessageIcon::Warning);
            return false;
        }
    }
    PendingBackup backup;  // goes again unless the save succeeds
    PrepareBackup(e, backup, path);
    const FileReport r = format->Write(d, path, &e, e.SaveOptions);
    // The bar shows the amount saved.
    if (r.Ok && format->HoldsSettings && !e.Controls.Jet.KeptJetAmount)
        e.Controls.Jet.JetBarPosition = d.Settings.JetAmount;
    if (!r.Ok) {
        backup.Abandon();
        e.Dialogs().OkBox(r.Error, ApplicationTitle, MessageIcon::Error);
        return false;
    }
    backup.Commit();
    e.Recent.PutOnTop(path);
    e.Controls.SaveDialogFileName = path;
    e.MapFile = path;
    e.UntitledName.clear();
    e.NoteMapFileOnDisk();
    e.Controls.ClearNotice(NoticeKind::MapFile);
    e.ReadWarnings.clear();
    DocumentChange saved(e, "Save map", MarkSaved);
    return true;
}

void CleanMap(Editor& e, DocumentChange& change) {
    Document& d = change.Doc();
    d.Map.PolyCount = 0;
    if (!e.View().ResetMapBuffers(d)) {
        e.ShowFatalError(VertexBufferInitError);
        return;
    }
    if (!e.StartingUp()) {
        for (int p = 1; p <= MaxPolygons; ++p)
            for (auto& v : d.Map.Vertices[static_cast<size_t>(p)]) v.X = v.Y = 0;
    }
    ClearTables(d);
    d.Map.SectorsDivision = 300;
    {
        const Editor::QuietRebuild quiet(e);
        ResetMapPanel(e, d);
        d.Map.BackgroundColorTop = d.Map.BackgroundColorBottom = WinColorToARGB(0xFFFFFF);
        d.MakeBackgroundOpaque();
    }
    d.Scenery.Clear();
    e.Controls.SceneryEntry = -1;
    e.Controls.NewPolygonType = 0;
    e.Controls.WaypointSpecial = 0;
    ResetCamera(e.Camera());
    ClearSelections(e);
    ForgetDrawing(e);
    e.RefreshBuffers();
    e.RebuildSelectionOverlay();
}

void NewMap(Editor& e) {
    if (e.RefuseWhileCompiling()) return;
    if (!e.Doc().Saved && e.Config.ConfirmationOfFile &&
        !e.Dialogs().ConfirmBox("You did'nt save. Make new map?"))
        return;
    DocumentChange change(e, "New map", MarkSaved);
    if (!change) return;
    Document& d = change.Doc();
    // A new history, whose one step brings back the map as it was before New.
    if (!e.WriteUndoSnapshot("New map")) {
        change.Cancel();
        return;
    }
    e.History().KeepNewestOnly();
    CleanMap(e, change);
    d.Scenery.Clear();
    d.PropTop = d.PlacedPropCount = 0;
    d.WayTop = d.WaypointCount = 0;
    d.SpawnTotal = d.ColliderTotal = 0;
    if (e.Camera().Zoomed) ToggleZoom(e.Camera(), e.Controls.Zoom);
    e.Controls.MapNameText = {"Name: NewMap"};
    d.Settings.MapName = "New Korvan Map";
    e.Controls.SaveDialogFileName.clear();
    e.MapFile.clear();
    e.UntitledName.clear();
    e.ForgetMapFileOnDisk();
    e.Controls.ClearNotice(NoticeKind::MapFile);
    e.ReadWarnings.clear();
    d.LegacyMode = false;
    e.ChooseLimitTexts();
    ShowCounts(e);
    e.ShowModeText();
    // New over a map that was empty already brings nothing back: no step.
    e.DropStepIfUnchanged(e.History().UndoCount());
}

// A prop placed and not yet fixed goes before the history moves, with the step its placing
// took, or it would go on turning with the pointer in the map restored. True when it went: that
// is the whole Undo. (A scenery only chosen goes on being placed in the map restored.)
bool EndSceneryPlacing(Editor& e) {
    EditingState& s = e.Edit;
    if (!s.Armed(OneShot::PlacingScenery) || s.SceneryClicks != 1) return false;
    CancelSceneryPlacing(e);
    e.ShowModeText();
    return true;
}

void Undo(Editor& e) {
    if (e.RefuseWhileCompiling()) return;
    if (e.Edit.DrawnVertexCount > 0) {
        AbandonPolygonBeingDrawn(e);
        return;
    }
    if (EndSceneryPlacing(e)) return;
    StepHistory(e, false);
}

void Redo(Editor& e) {
    if (e.RefuseWhileCompiling()) return;
    EndSceneryPlacing(e);
    // A polygon being drawn took a step at its first vertex, which dropped the steps ahead.
    if (e.Edit.DrawnVertexCount > 0) return;
    StepHistory(e, true);
}

void UndoSteps(Editor& e, int steps) {
    if (e.RefuseWhileCompiling()) return;
    // Abandoning the polygon being drawn is no step, but the step its first vertex took is the
    // first the menu lists, and it goes with the polygon.
    if (e.Edit.DrawnVertexCount > 0) {
        const size_t before = e.History().UndoCount();
        AbandonPolygonBeingDrawn(e);
        if (e.Edit.DrawnVertexCount > 0) return;
        if (e.History().UndoCount() < before) --steps;
    }
    if (EndSceneryPlacing(e)) --steps;
    for (int i = 0; i < steps; ++i)
        if (!StepHistory(e, false)) return;
}

void RedoSteps(Editor& e, int steps) {
    if (!e.RefuseWhileCompiling()) EndSceneryPlacing(e);
    for (int i = 0; i < steps; ++i) {
        if (e.RefuseWhileCompiling() || e.Edit.DrawnVertexCount > 0 || !StepHistory(e, true))
            return;
    }
}

bool RemakeView(Editor& e, const std::function<void()>& remakeDevice) {
    // The map stays in memory as it is: only the device is new, and it is given the map's
    // buffers, texture and images. No undo step, and the flags stay as they are.
    DocumentChange change(e, "Carry map to the new view", SameMap);
    if (!change) return false;
    // The start-up sequence resets these for a map opened afresh; drawing goes on.
    const EditingState drawing = e.Edit;
    remakeDevice();
    e.Edit.DrawnVertexCount = drawing.DrawnVertexCount;
    e.Edit.NewVertexX = drawing.NewVertexX;
    e.Edit.NewVertexY = drawing.NewVertexY;
    e.Edit.SceneryStyle = drawing.SceneryStyle;
    {
        const Editor::QuietRebuild quiet(e);
        Document& d = change.Doc();
        e.LoadMapTexture(d.TextureName);
        LoadSceneryImages(d, &e);
        SpreadJetAmount(e.Controls.Jet, d.Settings.JetAmount);
        // A device that cannot take the map it was made for is as fatal as at any other refresh.
        e.RefreshBuffers();
    }
    // The new device starts with an empty overlay; the selection is still there.
    e.RebuildSelectionOverlay();
    return true;
}

bool OpenBackup(Editor& e, const std::string& backup, const std::string& mapPath) {
    return ConfirmDiscardChanges(e) &&
           OpenFileAs(e, backup, OwnCopy{mapPath, "Open backup", true, {}, false});
}

void CheckMapFileOnDisk(Editor& e) {
    if (e.Compiling() || e.MapFile.empty()) return;
    const Editor::DiskState state = e.MapFileOnDisk();
    if (state == Editor::DiskState::Gone) {
        e.Controls.SetNotice(NoticeKind::MapFile,
                             e.MapFile +
                                 " is no longer on disk (removed or renamed by another program); "
                                 "Ctrl+S saves the map there again.");
        return;
    }
    if (state != Editor::DiskState::Changed) return;
    const FileStamp now = StampOfFile(PathFromUtf8(e.MapFile));
    if (now == e.MapFileAskedAbout) return;  // asked about this change already
    e.MapFileAskedAbout = now;
    const bool saved = e.Doc().Saved;
    const int answer = e.Dialogs().ChoiceBox(
        MapFileChangedText(e) +
            (saved ? "\n\nReload it?"
                   : "\n\nReload it? What was changed here since is then lost; keeping this map, "
                     "Ctrl+S asks before saving over the file."),
        {ReloadText, KeepThisMapText}, saved ? 0 : 1);
    if (answer == 0) LoadFile(e, e.MapFile);
}

void OpenRecentFile(Editor& e, int slot) {
    if (slot < 1 || slot > RecentFileSlots) return;
    if (e.RefuseWhileCompiling()) return;
    const std::string path = e.Recent.Path(slot);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(PathFromUtf8(path), ec)) return;
    if (!ConfirmDiscardChanges(e)) return;
    e.Controls.OpenDialogFileName = path;
    e.Recent.PutOnTop(path);
    LoadFile(e, path);
}

bool MayCloseWindow(Editor& e) {
    if (e.Compiling()) {
        if (!e.Dialogs().ConfirmBox("Stop to compile and exit?")) return false;
        e.RequestStopCompile();
    } else if (e.Config.ConfirmationOfFile && !e.Doc().Saved &&
               !e.Dialogs().ConfirmBox("You did'nt save. Close the form?")) {
        return false;
    }
    SaveConfig(e);
    SaveRecentFiles(e);
    return true;
}

}  // namespace terramold
