// SPDX-License-Identifier: GPL-3.0-or-later
// The undo history on the largest legal map: what a change adds to its edit (the step taken
// before it) against the one snapshot file the editor used to write, a change that changes
// nothing (its step weighed and dropped), an Undo and a Redo, the memory 200 steps take, and the
// part of a recovery copy the window's thread does (the map encoded; the write is the writer
// thread's).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/documentchange.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/lifecycle/recovery.h"
#include "support/grideditor.h"

using namespace terramold;

namespace {

struct LargestMapEditor : bench::GridMapEditor {
    LargestMapEditor() : GridMapEditor("terramold-bench-undo", {}, false) {
        {
            DocumentChange put(*editor, "Open largest map", SameMap);
            put.Doc() = std::move(*bench::LargestDocument());
        }
        editor->RefreshBuffers();
        editor->StartHistory();
    }
};

// One polygon moved by a unit: the edit as a drag's frame makes it, and its step.
void MovePolygon(Editor& e, int i) {
    DocumentChange change(e, "Move polygon", Snapshot | Refresh | Uncompile);
    auto& v = change.Doc().Map.Vertices[static_cast<size_t>(1 + i % MaxPolygons)];
    for (auto& p : v) p.X += 1;
}

// Before: the snapshot file written on every change, as the one-level Undo did.
void BM_SnapshotFileLargestMap(benchmark::State& state) {
    LargestMapEditor f;
    const std::string path =
        PathToUtf8(std::filesystem::temp_directory_path() / "terramold-bench-undo-file.pmk");
    WriteOptions options;
    options.FlushToDisk = false;
    for (auto _ : state)
        if (!WriteMapFile(f.editor->Doc(), path, nullptr, options).Ok)
            state.SkipWithError("not written");
}
BENCHMARK(BM_SnapshotFileLargestMap)->Unit(benchmark::kMillisecond);

// The edit alone, with no step.
void BM_EditLargestMap(benchmark::State& state) {
    LargestMapEditor f;
    int i = 0;
    for (auto _ : state) {
        DocumentChange change(*f.editor, "Move polygon", Refresh | Uncompile);
        for (auto& p : change.Doc().Map.Vertices[static_cast<size_t>(1 + i++ % MaxPolygons)])
            p.X += 1;
    }
}
BENCHMARK(BM_EditLargestMap)->Unit(benchmark::kMillisecond);

// After: the same edit with its step in the history.
void BM_EditWithStepLargestMap(benchmark::State& state) {
    LargestMapEditor f;
    int i = 0;
    for (auto _ : state) MovePolygon(*f.editor, i++);
    f.editor->History().Flush();
    state.counters["steps"] = static_cast<double>(f.editor->History().UndoCount());
    state.counters["MB"] = static_cast<double>(f.editor->History().MemoryBytes()) / (1 << 20);
}
BENCHMARK(BM_EditWithStepLargestMap)->Unit(benchmark::kMillisecond);

// A command that took its step and changed nothing (Ctrl + right click over nothing): the map is
// weighed against the step, which goes.
void BM_NoChangeLargestMap(benchmark::State& state) {
    LargestMapEditor f;
    for (auto _ : state) DocumentChange change(*f.editor, "Delete polygons", Snapshot | Info);
    if (!f.editor->History().UndoNames().empty()) state.SkipWithError("a step was left");
}
BENCHMARK(BM_NoChangeLargestMap)->Unit(benchmark::kMillisecond);

// The recovery copy as the poll makes it when it is due, on the window's thread.
void BM_RecoveryCopyLargestMap(benchmark::State& state) {
    LargestMapEditor f;
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        if (!EncodeMapFile(f.editor->Doc(), bytes, nullptr, f.editor->SaveOptions).Ok)
            state.SkipWithError("not encoded");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / (1 << 20);
}
BENCHMARK(BM_RecoveryCopyLargestMap)->Unit(benchmark::kMillisecond);

// One Undo and one Redo after 200 steps, each measured on its own.
void BM_UndoLargestMap(benchmark::State& state) {
    LargestMapEditor f;
    for (int i = 0; i < 200; ++i) MovePolygon(*f.editor, i);
    f.editor->History().Flush();
    state.counters["MB for 200 steps"] =
        static_cast<double>(f.editor->History().MemoryBytes()) / (1 << 20);
    bool back = true;
    for (auto _ : state) {
        if (back)
            Undo(*f.editor);
        else
            Redo(*f.editor);
        back = !back;
    }
}
BENCHMARK(BM_UndoLargestMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
