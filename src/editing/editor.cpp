#include "editing/editor.h"

#include <system_error>

#include "document/mapfile.h"
#include "document/safefile.h"

namespace terramold {

namespace {

inline constexpr const char* RescueFileName = "_rescue.pmk";

std::string CountText(int32_t n) {
    return std::to_string(n);
}

}  // namespace

Editor::Editor(ViewServices& view, UserDialogs& dialogs, EditorPaths paths)
    : doc_(std::make_unique<Document>()),
      view_(view),
      dialogs_(dialogs),
      paths_(std::move(paths)) {}

bool Editor::WriteUndoSnapshot() {
    std::error_code ec;
    std::filesystem::create_directories(paths_.TempDir, ec);
    const std::string path = PathToUtf8(paths_.UndoFile());
    // Scenery dates are taken afresh when the map is saved, so the snapshot needs none.
    // Undo lasts only while the editor runs, so the snapshot is not flushed to disk on every
    // click; it is still replaced whole or not at all.
    WriteOptions options;
    options.FlushToDisk = false;
    const FileReport r = WriteMapFile(Doc(), path, nullptr, options);
    if (r.Ok) {
        // Only now is there a snapshot of this run: a file left from an earlier one is not it.
        UndoState = 0;
        SnapshotCompiled = Doc().MapCompiled;
        return true;
    }
    dialogs_.MessageBox(
        "The undo snapshot could not be written, so the change was not made.\n" + r.Error,
        ApplicationTitle, MessageIcon::Error);
    return false;
}

void Editor::SaveUndo() {
    WriteUndoSnapshot();
}

void Editor::UpdateInfo() {
    const Document& d = Doc();
    Controls.Label26 = {"Polygons: " + CountText(d.Map.PolyCount) + Controls.PolyLimitText,
                        d.Map.PolyCount > d.PolyLimit ? LabelColor::Red : LabelColor::WindowText};
    LabelColor props = LabelColor::WindowText;
    if (d.PlacedPropCount >= 256)
        props = (d.LegacyMode || d.PlacedPropCount > 500) ? LabelColor::Red : LabelColor::Blue;
    Controls.Label27 = {"Sceneries: " + CountText(d.PlacedPropCount) + Controls.SceneryLimitText,
                        props};
    Controls.Label28 = {"Waypoints: " + CountText(d.WaypointCount) + "/500",
                        d.WaypointCount > 500 ? LabelColor::Red : LabelColor::WindowText};
    Doc().Saved = false;
}

void Editor::ChangeMode() {
    Document& d = Doc();
    if (d.LegacyMode) {
        Controls.PolyLimitText = "/400";
        Controls.SceneryLimitText = "/255";
        d.PolyLimit = 400;
    } else {
        Controls.PolyLimitText = "/10000";
        Controls.SceneryLimitText = "/500(255)";
        d.PolyLimit = MaxPolygons;
    }
}

void Editor::UpdateInfoText() {
    if (Compiling) {
        Controls.Label1 = CompilingRefusal;
        return;
    }
    if (Edit.WaypointMode)
        Controls.Label1 = "- Making Waypoints";
    else if (Edit.PlacingSpawn)
        Controls.Label1 = "- Placing Spawn Point";
    else if (Edit.PlacingScenery)
        Controls.Label1 = "- Making Scenery";
    else if (Edit.PlacingCollider)
        Controls.Label1 = "- Making Colliders";
    else if (Edit.DrawnVertexCount > 0)
        Controls.Label1 = "- Making Polygon: Vertice " + CountText(Edit.DrawnVertexCount);
    else
        Controls.Label1 = "- Making Polygons";
}

void Editor::SetSpawn() {
    Controls.SpawnButtonCaption = "Spawn Point " + CountText(Doc().SpawnTotal) + "/255";
    Doc().Saved = false;
}

void Editor::SetCollider() {
    Controls.ColliderButtonCaption = "Colliders " + CountText(Doc().ColliderTotal) + "/128";
    Doc().Saved = false;
}

void Editor::ShowPolygonSelected(int32_t polygon) {
    Controls.CheckBox1Caption = "Selected Poly: " + CountText(polygon);
    Controls.CheckBox1Checked = true;
}

void Editor::ShowNoPolygonSelected() {
    Controls.CheckBox1Caption = "No Poly Selected";
    Controls.CheckBox1Checked = false;
}

void Editor::ShowSelectedNumber() {
    Controls.CheckBox1Caption = "Selected number: " + CountText(Edit.MultiSelectionCount);
}

void Editor::RebuildSelectionOverlay() {
    view_.RebuildSelectionOverlay(Doc(),
                                  std::span<const int32_t>(Edit.MultiBegin(), Edit.MultiEnd()));
}

bool Editor::RefreshBuffers() {
    if (view_.RefreshVertexBuffers(Doc())) return true;
    ShowFatalError(VertexBufferUpdateError);
    return false;
}

void Editor::ShowFatalError(const std::string& text) {
    if (FatalRaised) return;
    FatalRaised = true;
    std::string message = text;
    if (!Doc().Saved) {
        std::error_code ec;
        std::filesystem::create_directories(paths_.TempDir, ec);
        const std::string rescue = PathToUtf8(paths_.TempDir / RescueFileName);
        if (WriteMapFile(Doc(), rescue, nullptr).Ok)
            message += "\n\nThe map was not saved; a copy of it was written to " + rescue + ".";
    }
    dialogs_.MessageBox(message, "Error", MessageIcon::Error);
}

bool Editor::RefuseWhileCompiling() {
    if (!Compiling) return false;
    Controls.Label1 = CompilingRefusal;
    return true;
}

void Editor::LoadMapTexture(const std::string& textureName) {
    view_.LoadMapTexture(textureName);
}

bool Editor::LoadSceneryImage(int entry, const std::string& name, int32_t& width, int32_t& height) {
    return view_.LoadSceneryImage(entry, name, width, height);
}

bool Editor::RefreshVertexBuffers() {
    return view_.RefreshVertexBuffers(Doc());
}

std::optional<int32_t> Editor::SceneryFileDate(const std::string& name) {
    return view_.SceneryFileDate(name);
}

}  // namespace terramold
