#include "editing/lifecycle.h"

#include <filesystem>
#include <system_error>

#include "document/mapfile.h"
#include "document/mapformats.h"
#include "document/polymapfile.h"
#include "document/safefile.h"
#include "editing/config.h"
#include "editing/documentchange.h"
#include "editing/placing.h"
#include "editing/recentfiles.h"
#include "tools/mappanel.h"

namespace terramold {

namespace {

// What emptying the document does to the "Map" tab: "Normal" jet fuel with its bar, the first
// weather and step sound, white background boxes. Name, grenades and medikits stay.
void ResetMapPanel(MapSettings& s) {
    s.JetItem = JetItemNormal;
    s.JetBarEnabled = true;
    s.JetBarMax = JetBarDefaultMax;
    s.JetBarPosition = JetAmounts[JetItemNormal];
    s.JetCustom = false;
    s.KeptJetAmount.reset();
    s.WeatherItem = 0;
    s.StepItem = 0;
    s.KeptWeather.reset();
    s.KeptSteps.reset();
    s.UpperColor = 0xFFFFFF;
    s.LowerColor = 0xFFFFFF;
}

void ClearSelections(Editor& e) {
    e.Edit.SelectedPolygon = 0;
    e.Edit.MultiSelectionCount = 0;
    e.Edit.GrabbedVertex = 0;
    e.Edit.BrushVertex = 0;
    e.ShowNoPolygonSelected();
}

// Leaves what belonged to the old map: a polygon being drawn would otherwise go on in a slot of
// the new one.
void ForgetDrawing(Editor& e) {
    e.Edit.DrawnVertexCount = 0;
    if (e.Edit.PlacingScenery) e.Controls.Button2Enabled = true;
    e.Edit.PlacingScenery = false;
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

std::string UnknownExtensionMessage(const std::string& path, const char* verb) {
    const std::string ext = ExtensionOf(path);
    return std::string("Cannot ") + verb + " " + path + ": " +
           (ext.empty() ? std::string("the name has no extension")
                        : "the extension \"" + ext + "\" is not a map file's") +
           ". Maps are .pmk files; old polymaps are .pmp files.";
}

void ShowWarnings(Editor& e, const FileReport& r, const std::string& intro) {
    if (r.Warnings.empty()) return;
    std::string text = intro;
    constexpr size_t shown = 12;
    for (size_t i = 0; i < r.Warnings.size() && i < shown; ++i) text += "\n" + r.Warnings[i];
    if (r.Warnings.size() > shown)
        text += "\nand " + std::to_string(r.Warnings.size() - shown) + " more.";
    e.Dialogs().MessageBox(text, ApplicationTitle, MessageIcon::Warning);
}

// Reads `path` into the open document, keeping the map and the panel as they were when it
// cannot be read. `legacyAware` picks the reader by extension and sets the mode.
bool ReadInto(Editor& e, const std::string& path, bool anyFormat) {
    Document& d = e.Doc();
    const MapSettings before = d.Settings;
    if (!e.FirstActivation) ResetMapPanel(d.Settings);
    e.Quiet = true;
    const FileReport r = anyFormat ? ReadAnyMapFile(d, path, &e) : ReadMapFile(d, path, &e);
    e.Quiet = false;
    if (!r.Ok) {
        if (r.Fatal) {
            e.ShowFatalError(r.Error);
            return false;
        }
        d.Settings = before;
        e.Dialogs().MessageBox(r.Error, ApplicationTitle, MessageIcon::Error);
        return false;
    }
    ShowWarnings(e, r, "The map was opened, but:");
    // The list is rebuilt entry by entry, each selected as it is added: the last stays selected.
    e.Controls.PropBox = d.SceneryCount() >= 1 ? d.SceneryCount() : -1;
    return true;
}

}  // namespace

std::string MapNameOfPath(const std::string& path) {
    return PathToUtf8(PathFromUtf8(path).stem());
}

bool LoadFile(Editor& e, const std::string& path) {
    if (e.RefuseWhileCompiling()) return false;
    std::error_code ec;
    if (!std::filesystem::exists(PathFromUtf8(path), ec)) {
        e.Dialogs().InfoBox("File not found.\n" + path);
        return false;
    }
    if (FormatOfPath(path) == MapFormat::Unknown) {
        e.Dialogs().MessageBox(UnknownExtensionMessage(path, "open"), ApplicationTitle,
                               MessageIcon::Warning);
        return false;
    }
    const std::string name = MapNameOfPath(path);
    const std::string caption = e.Controls.Caption;
    e.Controls.Caption = std::string(ApplicationTitle) + " - Now Opening ... " + name;
    if (!ReadInto(e, path, true)) {
        e.Controls.Caption = caption;
        return false;
    }
    Document& d = e.Doc();
    if (!e.FirstActivation) ResetCamera(e.Camera());
    ClearSelections(e);
    ForgetDrawing(e);
    e.Controls.PolyBox = 0;
    e.Controls.SpecialList = 0;
    e.RebuildSelectionOverlay();

    e.Recent.RegistFileNameToHistory(path);
    e.Controls.Label30 = {"Name: " + name};
    e.Controls.TextureHint = d.TextureName;
    e.Controls.OpenDialogFileName = path;
    e.Controls.SaveDialogFileName = path;
    d.Recount();
    e.ChangeMode();
    e.UpdateInfo();
    e.SetSpawn();
    e.SetCollider();
    d.Saved = true;
    return true;
}

void ToolButton1Click(Editor& e) {
    if (e.RefuseWhileCompiling()) return;
    FileDialogRequest request;
    request.Filters = ParseFileFilters(MapOpenFilter);
    request.DefaultExtension = "pmk";
    request.InitialDir = e.Controls.MapsDir;
    request.FileName = e.Controls.OpenDialogFileName;
    const auto path = e.Dialogs().OpenFileDialog(request);
    if (path && ConfirmDiscardChanges(e)) LoadFile(e, *path);
}

bool ConfirmDiscardChanges(Editor& e) {
    return e.Doc().Saved || !e.Config.ConfirmationOfFile ||
           e.Dialogs().ConfirmBox(OpenUnsavedQuestion);
}

bool ToolButton2Click(Editor& e) {
    // The sector table is half built while Compile Map runs.
    if (e.RefuseWhileCompiling()) return false;
    Document& d = e.Doc();
    if (!d.MapCompiled && !e.Dialogs().OkCancelBox(
                              "You didn't click Compile Map before saving. Are you sure to save?",
                              "Compile Map warning", MessageIcon::Warning))
        return false;
    if (d.Settings.MapName.size() > MapNameCapacity &&
        !e.Dialogs().ConfirmBox("This map's long name is too long. Are you sure to save?"))
        return false;
    FileDialogRequest request;
    request.Filters = ParseFileFilters(MapSaveFilter);
    request.DefaultExtension = "pmk";
    request.InitialDir = e.Controls.MapsDir;
    request.FileName = e.Controls.SaveDialogFileName;
    const auto chosen = e.Dialogs().SaveFileDialog(request);
    if (!chosen) return false;
    const std::string& path = *chosen;

    FileReport r;
    switch (FormatOfPath(path)) {
        case MapFormat::Unknown:
            e.Dialogs().MessageBox(UnknownExtensionMessage(path, "save"), ApplicationTitle,
                                   MessageIcon::Warning);
            return false;
        case MapFormat::Pmp: {
            const std::vector<std::string> losses = PolymapLosses(d);
            if (!losses.empty()) {
                std::string text = "The old polymap format cannot hold all of this map:";
                for (const auto& l : losses) text += "\n- " + l;
                text += "\n\nSave it as " + path + " anyway?";
                if (!e.Dialogs().OkCancelBox(text, ApplicationTitle, MessageIcon::Warning))
                    return false;
            }
            r = WritePolymapFile(d, path, e.SaveOptions);
            break;
        }
        case MapFormat::Pmk:
            // The panel takes any text; the file keeps one byte.
            if (auto problem = MapSettingsSaveProblem(d.Settings)) {
                e.Dialogs().MessageBox(*problem, ApplicationTitle, MessageIcon::Warning);
                return false;
            }
            r = WriteMapFile(d, path, &e, e.SaveOptions);
            break;
    }
    if (!r.Ok) {
        e.Dialogs().MessageBox(r.Error, ApplicationTitle, MessageIcon::Error);
        return false;
    }
    e.Recent.RegistFileNameToHistory(path);
    e.Controls.SaveDialogFileName = path;
    d.Saved = true;
    return true;
}

void CleanMap(Editor& e) {
    Document& d = e.Doc();
    if (!e.View().ResetMapBuffers(d)) {
        e.ShowFatalError(VertexBufferInitError);
        return;
    }
    if (!e.FirstActivation) {
        for (int p = 1; p <= MaxPolygons; ++p)
            for (auto& v : d.Map.Vertices[static_cast<size_t>(p)]) v.X = v.Y = 0;
    }
    ClearTables(d);
    d.Map.SectorsDivision = 300;
    e.Quiet = true;
    ResetMapPanel(d.Settings);
    d.ApplyBackgroundColorBoxes();
    e.Quiet = false;
    d.Scenery.Clear();
    e.Controls.PropBox = -1;
    e.Controls.PolyBox = 0;
    e.Controls.SpecialList = 0;
    ResetCamera(e.Camera());
    ClearSelections(e);
    ForgetDrawing(e);
    e.RefreshBuffers();
    e.RebuildSelectionOverlay();
}

void ToolButton3Click(Editor& e) {
    if (e.RefuseWhileCompiling()) return;
    Document& d = e.Doc();
    if (!d.Saved && e.Config.ConfirmationOfFile &&
        !e.Dialogs().ConfirmBox("You did'nt save. Make new map?"))
        return;
    CleanMap(e);
    d.Scenery.Clear();
    d.PropTop = d.PlacedPropCount = 0;
    d.WayTop = d.WaypointCount = 0;
    d.SpawnTotal = d.ColliderTotal = 0;
    if (e.Camera().Zoomed) ZoomButtonClick(e.Camera(), e.Controls.Zoom);
    e.Controls.Label30 = {"Name: NewMap"};
    d.Settings.MapName = "New Korvan Map";
    e.Controls.SaveDialogFileName.clear();
    d.LegacyMode = false;
    e.ChangeMode();
    e.UpdateInfo();
    e.SetSpawn();
    e.SetCollider();
    e.UpdateInfoText();
    d.Saved = true;
}

void ToolButton6Click(Editor& e) {
    if (e.RefuseWhileCompiling()) return;
    Document& d = e.Doc();
    if (e.Edit.DrawnVertexCount > 0) {
        // Abandons the polygon being drawn, which already holds the last slot.
        if (d.Map.PolyCount > 0) --d.Map.PolyCount;
        e.Edit.DrawnVertexCount = 0;
        e.RefreshBuffers();
        e.UpdateInfo();
        e.UpdateInfoText();
        return;
    }
    const std::string armed = ArmedSceneryName(e);
    if (RestoreUndoSnapshot(e)) FindArmedScenery(e, armed);
}

bool RestoreUndoSnapshot(Editor& e) {
    Document& d = e.Doc();
    if (e.UndoState == -1) return false;
    const std::string path = PathToUtf8(e.Paths().UndoFile());
    const bool compiled = e.SnapshotCompiled;
    if (!ReadInto(e, path, false)) return false;
    d.MapCompiled = e.SnapshotCompiled = compiled;
    ClearSelections(e);
    e.Controls.SpecialList = 0;
    e.RebuildSelectionOverlay();
    // Every count from the restored tables, as opening does, so that no label or button keeps
    // the count of before.
    d.Recount();
    e.UpdateInfo();
    e.SetSpawn();
    e.SetCollider();
    return true;
}

bool FormCloseQuery(Editor& e) {
    if (e.Compiling) {
        if (!e.Dialogs().ConfirmBox("Stop to compile and exit?")) return false;
        e.StopCompile = true;
    } else if (e.Config.ConfirmationOfFile && !e.Doc().Saved &&
               !e.Dialogs().ConfirmBox("You did'nt save. Close the form?")) {
        return false;
    }
    SaveConfig(e);
    SaveFileHistory(e);
    return true;
}

}  // namespace terramold
