// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/mapreading.h"

#include "document/mapfile.h"
#include "document/mapformats.h"
#include "editing/documentchange.h"

namespace terramold {

namespace {

void ShowWarnings(Editor& e, const FileReport& r, const std::string& intro) {
    if (r.Warnings.empty()) return;
    std::string text = intro;
    constexpr size_t shown = 12;
    for (size_t i = 0; i < r.Warnings.size() && i < shown; ++i) text += "\n" + r.Warnings[i];
    if (r.Warnings.size() > shown)
        text += "\nand " + std::to_string(r.Warnings.size() - shown) + " more.";
    e.Dialogs().OkBox(text, ApplicationTitle, MessageIcon::Warning);
}

// The boxes show the document's numbers, as after reading a map.
void ShowGrenadesAndMedikits(Editor& e) {
    e.Controls.GrenadeText = std::to_string(e.Doc().Settings.Grenades);
    e.Controls.MedicText = std::to_string(e.Doc().Settings.Medikits);
}

// The panel shows the selected waypoint as the map now has it; with none, or one the map no
// longer has, no flags.
void ShowSelectedWaypoint(Editor& e) {
    const int slot = e.Edit.SelectedWaypoint;
    const auto& waypoints = e.Doc().Map.Waypoints;
    if (waypoints.Valid(slot) && waypoints[slot].Active)
        ShowWaypointOnPanel(e.Controls, waypoints[slot]);
    else
        ClearWaypointPanel(e.Controls);
}

}  // namespace

void ResetMapPanel(Editor& e, Document& d) {
    e.Controls.Jet = JetControls{};
    MapSettings& s = d.Settings;
    s.JetAmount = JetAmountToWrite(e.Controls.Jet);
    s.Weather = 0;
    s.Steps = 0;
}

void ShowCounts(Editor& e) {
    e.ShowMapInfo();
    e.ShowSpawnPointCount();
    e.ShowColliderCount();
}

void ClearSelections(Editor& e) {
    e.Edit.SelectedPolygon = 0;
    e.Edit.MultiSelectionCount = 0;
    e.Edit.GrabbedVertex = 0;
    e.Edit.BrushVertex = 0;
    e.ShowNoPolygonSelected();
}

bool ReadMapInto(Editor& e, DocumentChange& change, const std::string& path, bool anyFormat,
                 const StateBytes* bytes) {
    Document& d = change.Doc();
    const MapSettings before = d.Settings;
    const JetControls jetBefore = e.Controls.Jet;
    if (!e.StartingUp()) ResetMapPanel(e, d);
    FileReport r;
    bool refreshed = true;
    {
        const Editor::QuietRebuild quiet(e);
        r = bytes       ? ReadMapBytes(d, *bytes, path, &e)
            : anyFormat ? ReadAnyMapFile(d, path, &e)
                        : ReadMapFile(d, path, &e);
        // The device shows the map read; the history is the caller's (opening starts a new
        // one, an undo step is no step of its own).
        refreshed = !r.Ok || e.RefreshVertexBuffers();
    }
    if (!r.Ok) {
        d.Settings = before;
        e.Controls.Jet = jetBefore;
        e.Dialogs().OkBox(r.Error, ApplicationTitle, MessageIcon::Error);
        return false;
    }
    if (!refreshed) {
        e.ShowFatalError(VertexBufferUpdateError);
        return false;
    }
    ShowWarnings(e, r, "The map was opened, but:");
    if (!bytes) {
        // Each line names the file once, in front, where the list shows the open map's.
        for (std::string& w : r.Warnings)
            if (w.starts_with(path + ": ")) w.erase(0, path.size() + 2);
        e.ReadWarnings = ReadWarningProblems(r.Warnings, r.WarningKinds);
    }
    // The old format holds no grenades or medikits: the boxes keep theirs.
    if (bytes || !d.LegacyMode) ShowGrenadesAndMedikits(e);
    SpreadJetAmount(e.Controls.Jet, d.Settings.JetAmount);
    // The list is rebuilt entry by entry, each selected as it is added: the last stays selected.
    e.Controls.SceneryEntry = d.SceneryCount() >= 1 ? d.SceneryCount() : -1;
    return true;
}

bool RestoreState(Editor& e, const UndoHistory::State& state, DocumentChange& change) {
    if (!ReadMapInto(e, change, "the undo step", false, &state.Bytes)) return false;
    // Its sector table matches its polygons only if the map was compiled then; it is saved when
    // it is what the map's file holds.
    change.SetCompiled(state.Compiled);
    change.SetSaved(e.IsSavedState(state.Bytes));
    e.SetSnapshotCompiled(state.Compiled);
    ClearSelections(e);
    e.Controls.WaypointSpecial = 0;
    // The waypoint selection stays: the panel shows its flags as the step has them.
    ShowSelectedWaypoint(e);
    e.RebuildSelectionOverlay();
    change.Doc().Recount();
    ShowCounts(e);
    return true;
}

bool RebuildDocument(Editor& e, DocumentChange& change) {
    UndoHistory::State state;
    std::string error;
    if (!e.EncodeState(state, error)) {
        e.Dialogs().OkBox("The map could not be rebuilt: " + error, ApplicationTitle,
                          MessageIcon::Error);
        return false;
    }
    return RestoreState(e, state, change);
}

}  // namespace terramold
