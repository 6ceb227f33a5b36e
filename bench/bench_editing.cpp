// SPDX-License-Identifier: GPL-3.0-or-later
// Editing a full map with the mouse: one frame's worth of dragging 500 multi-selected polygons
// (the move, the overlay rebuilt, the polygon buffer uploaded; the drawing of the frame apart),
// the same for one polygon, and a selecting click on a stack of polygons, on a map of 10000
// polygons and the software device's buffers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "document/geometry.h"
#include "editing/input/dispatch.h"
#include "support/grideditor.h"

using namespace terramold;

namespace {

// 10000 polygons: a grid of small triangles below the origin, with a stack of `stack` at
// (-50, -50).
bench::GridMapEditor FullMapEditor(int stack) {
    return bench::GridMapEditor("terramold-bench-editing", {100, 100, stack, {}}, false);
}

void DragFrames(benchmark::State& state, int selected) {
    auto f = FullMapEditor(0);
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
    auto f = FullMapEditor(static_cast<int>(state.range(0)));
    Editor& e = *f.editor;
    const MouseEvent at{MouseButton::Left, {}, 320 - 40, 240 - 40};  // map (-40, -40)
    ViewMouseMove(e, at);
    for (auto _ : state) ViewMouseRelease(e, at);
    benchmark::DoNotOptimize(e.Edit.SelectedPolygon);
}
BENCHMARK(BM_PickInStack)->Arg(0)->Arg(3)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
