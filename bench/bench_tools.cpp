// The map tools on a full map of 10000 polygons and the software device's buffers: one frame of
// the Darken brush (every vertex measured, the buffers uploaded) against the upload alone, and
// SendBack of 500 polygons with a full sector table renumbered, against the undo snapshot that
// every SendBack writes first.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "document/geometry.h"
#include "editing/dispatch.h"
#include "tools/polygontools.h"
#include "tools/vertexcolors.h"
#include "view/softwaredevice.h"
#include "view/viewresources.h"

using namespace terramold;

namespace {

class NoDialogs : public UserDialogs {
  public:
    void InfoBox(const std::string&) override {}
    bool ConfirmBox(const std::string&) override { return false; }
    bool OkCancelBox(const std::string&, const std::string&, MessageIcon) override { return false; }
    void MessageBox(const std::string&, const std::string&, MessageIcon) override {}
    std::optional<std::string> OpenFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> SaveFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<uint32_t> ColorDialog(uint32_t, CustomColors&) override { return {}; }
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string&) override {
        return {};
    }
    int PopupMenu(const std::vector<std::string>&) override { return -1; }
};

// A grid of small triangles and a sector table whose every cell is full.
struct FullMapEditor {
    FullMapEditor() : device(640, 480), resources(device, GameFolders{}, nullptr) {
        EditorPaths paths;
        paths.TempDir = std::filesystem::temp_directory_path() / "terramold-bench-tools";
        editor = std::make_unique<Editor>(resources, dialogs, paths);
        Document& d = editor->Doc();
        resources.ResetMapBuffers(d);
        resources.CreateSelectionOverlayBuffer();
        TPolyMap& m = d.Map;
        for (int p = 1; p <= MaxPolygons; ++p) {
            const float x = static_cast<float>((p % 100) * 40 - 2000);
            const float y = static_cast<float>((p / 100) * 40 - 2000);
            m.Vertices[static_cast<size_t>(p)] = {FillVertex(0xFF808080, x, y, 1, 1, 0, 0),
                                                  FillVertex(0xFF808080, x + 30, y, 1, 1, 0, 0),
                                                  FillVertex(0xFF808080, x, y + 30, 1, 1, 0, 0)};
            ComputePolygonNormals(m, p);
        }
        m.PolyCount = MaxPolygons;
        int next = 1;
        for (int i = -SectorsNum; i <= SectorsNum; ++i) {
            for (int j = -SectorsNum; j <= SectorsNum; ++j) {
                TSectorCell& c = m.SectorGrid.Cell(i, j);
                for (int k = 0; k < MaxCellEntries; ++k) {
                    c.Polys[k] = static_cast<int16_t>(next);
                    next = next % MaxPolygons + 1;
                }
                c.Count = MaxCellEntries;
            }
        }
    }
    SoftwareDevice device;
    ViewResources resources;
    NoDialogs dialogs;
    std::unique_ptr<Editor> editor;
};

void BM_DarkenFrameFullMap(benchmark::State& state) {
    FullMapEditor f;
    Editor& e = *f.editor;
    e.Controls.Darken = true;
    e.Edit.LeftDown = true;
    for (auto _ : state) FrameSteps(e);
    benchmark::DoNotOptimize(e.Doc().Map.Vertices[5050][0].Color);
}
BENCHMARK(BM_DarkenFrameFullMap)->Unit(benchmark::kMicrosecond);

void BM_BufferUploadFullMap(benchmark::State& state) {
    FullMapEditor f;
    for (auto _ : state) f.editor->RefreshBuffers();
}
BENCHMARK(BM_BufferUploadFullMap)->Unit(benchmark::kMicrosecond);

void BM_SendBack500(benchmark::State& state) {
    FullMapEditor f;
    Editor& e = *f.editor;
    EditingState& s = e.Edit;
    for (auto _ : state) {
        for (int i = 1; i <= MaxMultiSelection; ++i)
            s.MultiSelection[static_cast<size_t>(i)] = 1 + (i * 19) % MaxPolygons;
        s.MultiSelectionCount = MaxMultiSelection;
        Button11Click(e);
    }
    benchmark::DoNotOptimize(e.Doc().Map.Vertices[1][0].X);
}
BENCHMARK(BM_SendBack500)->Unit(benchmark::kMillisecond);

void BM_UndoSnapshotFullMap(benchmark::State& state) {
    FullMapEditor f;
    for (auto _ : state) f.editor->WriteUndoSnapshot();
}
BENCHMARK(BM_UndoSnapshotFullMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
