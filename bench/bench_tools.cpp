// SPDX-License-Identifier: GPL-3.0-or-later
// The map tools on a full map of 10000 polygons and the software device's buffers: one frame of
// the Darken brush (every vertex measured, the buffers uploaded) against the upload alone, and
// SendBack of 500 polygons with a full sector table renumbered, against the undo snapshot that
// every SendBack writes first.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "document/geometry.h"
#include "editing/input/dispatch.h"
#include "editing/tabs/polygons/polygontools.h"
#include "editing/tabs/polygons/vertexcolors.h"
#include "support/grideditor.h"

using namespace terramold;

namespace {

// A grid of small triangles and a sector table whose every cell is full.
bench::GridMapEditor FullMapEditor() {
    return bench::GridMapEditor("terramold-bench-tools", {}, true);
}

void BM_DarkenFrameFullMap(benchmark::State& state) {
    auto f = FullMapEditor();
    Editor& e = *f.editor;
    e.Controls.Darken = true;
    e.Edit.LeftDown = true;
    for (auto _ : state) FrameSteps(e);
    benchmark::DoNotOptimize(e.Doc().Map.Vertices[5050][0].Color);
}
BENCHMARK(BM_DarkenFrameFullMap)->Unit(benchmark::kMicrosecond);

void BM_BufferUploadFullMap(benchmark::State& state) {
    auto f = FullMapEditor();
    for (auto _ : state) f.editor->RefreshBuffers();
}
BENCHMARK(BM_BufferUploadFullMap)->Unit(benchmark::kMicrosecond);

void BM_SendBack500(benchmark::State& state) {
    auto f = FullMapEditor();
    Editor& e = *f.editor;
    EditingState& s = e.Edit;
    for (auto _ : state) {
        for (int i = 1; i <= MaxMultiSelection; ++i)
            s.MultiSelection[static_cast<size_t>(i)] = 1 + (i * 19) % MaxPolygons;
        s.MultiSelectionCount = MaxMultiSelection;
        SendBack(e);
    }
    benchmark::DoNotOptimize(e.Doc().Map.Vertices[1][0].X);
}
BENCHMARK(BM_SendBack500)->Unit(benchmark::kMillisecond);

void BM_UndoSnapshotFullMap(benchmark::State& state) {
    auto f = FullMapEditor();
    for (auto _ : state) f.editor->WriteUndoSnapshot();
}
BENCHMARK(BM_UndoSnapshotFullMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
