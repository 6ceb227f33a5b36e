// Editing a full map with the mouse: one frame's worth of dragging 500 multi-selected polygons
// (the move, the overlay rebuilt, the polygon buffer uploaded; the drawing of the frame apart),
// the same for one polygon, and a selecting click on a stack of polygons, on a map of 10000
// polygons and the software device's buffers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "document/geometry.h"
#include "editing/dispatch.h"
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

// 10000 polygons: a grid of small triangles, with a stack of `stack` at the origin.
struct FullMapEditor {
    explicit FullMapEditor(int stack)
        : device(640, 480), resources(device, GameFolders{}, nullptr) {
        EditorPaths paths;
        paths.TempDir = std::filesystem::temp_directory_path() / "terramold-bench-editing";
        editor = std::make_unique<Editor>(resources, dialogs, paths);
        Document& d = editor->Doc();
        resources.ResetMapBuffers(d);
        resources.CreateSelectionOverlayBuffer();
        TPolyMap& m = d.Map;
        for (int p = 1; p <= MaxPolygons; ++p) {
            const float x = p <= stack ? -50.0f : float((p % 100) * 40 - 2000);
            const float y = p <= stack ? -50.0f : float((p / 100) * 40 + 100);
            m.Vertices[size_t(p)] = {FillVertex(0xFF808080, x, y, 1, 1, 0, 0),
                                     FillVertex(0xFF808080, x + 100, y, 1, 1, 0, 0),
                                     FillVertex(0xFF808080, x, y + 100, 1, 1, 0, 0)};
            ComputePolygonNormals(m, p);
        }
        m.PolyCount = MaxPolygons;
    }
    SoftwareDevice device;
    ViewResources resources;
    NoDialogs dialogs;
    std::unique_ptr<Editor> editor;
};

void DragFrames(benchmark::State& state, int selected) {
    FullMapEditor f(0);
    Editor& e = *f.editor;
    EditingState& s = e.Edit;
    for (int i = 1; i <= selected; ++i) s.MultiSelection[size_t(i)] = 1 + (i * 19) % MaxPolygons;
    s.MultiSelectionCount = selected;
    if (selected == 0) s.SelectedPolygon = 5000;
    s.ShiftLeftDown = s.LeftDown = true;
    float step = 1;
    for (auto _ : state) {
        s.Camera.MouseDeltaX = step;
        s.Camera.MouseDeltaY = -step;
        step = -step;
        FrameSteps(e);
    }
    benchmark::DoNotOptimize(e.Doc().Map.Vertices[20][0].X);
}

void BM_DragFrame500Selected(benchmark::State& state) {
    DragFrames(state, MaxMultiSelection);
}
BENCHMARK(BM_DragFrame500Selected)->Unit(benchmark::kMicrosecond);

void BM_DragFrameOnePolygon(benchmark::State& state) {
    DragFrames(state, 0);
}
BENCHMARK(BM_DragFrameOnePolygon)->Unit(benchmark::kMicrosecond);

// A plain click on a stack of n polygons (0: empty ground, the whole map scanned), and the
// overlay emptied.
void BM_PickInStack(benchmark::State& state) {
    FullMapEditor f(static_cast<int>(state.range(0)));
    Editor& e = *f.editor;
    const MouseEvent at{MouseButton::Left, {}, 320 - 40, 240 - 40};  // map (-40, -40)
    FormMouseMove(e, at);
    for (auto _ : state) FormMouseUp(e, at);
    benchmark::DoNotOptimize(e.Edit.SelectedPolygon);
}
BENCHMARK(BM_PickInStack)->Arg(0)->Arg(3)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
