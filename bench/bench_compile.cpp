// SPDX-License-Identifier: GPL-3.0-or-later
// Compile Map: the fast loop against the reference on maps of the shapes where their costs
// differ (see GeneratedMap). The reference tests every polygon at every sample point; on the
// larger maps it is timed over some sample columns in the middle of the map and scaled by their
// share. The sector columns run whole are checked against the fast table.
//
// Counters: "full_s" is the reference's time scaled to the whole map, "columns" the sample
// columns timed, "extra_B" the heap the fast compile takes beyond the document. The fast compile
// shares the sector columns among threads: its time is wall time.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>

#include "document/geometry.h"
#include "document/mapfile.h"
#include "support/fullmap.h"
#include "support/shapes.h"
#include "tools/compile.h"
#include "tools/compilereference.h"

using namespace terramold;
using namespace terramold::bench;

namespace {

std::atomic<size_t> heapNow{0}, heapPeak{0};

void Count(void* p) {
    const size_t now = heapNow += malloc_usable_size(p);
    size_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
}

}  // namespace

void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    Count(p);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    heapNow -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}

namespace {

void BM_CompileFast(benchmark::State& state) {
    const Shape shape = static_cast<Shape>(state.range(0));
    const auto original = GeneratedMap(shape, static_cast<int>(state.range(1)));
    auto doc = std::make_unique<Document>(*original);
    size_t extra = 0;
    CompileResult r;
    for (auto _ : state) {
        state.PauseTiming();
        *doc = *original;
        float cx = 0, cy = 0;
        heapPeak = heapNow.load();
        const size_t before = heapNow;
        state.ResumeTiming();
        r = CompileMap(*doc, cx, cy);
        state.PauseTiming();
        extra = std::max(extra, heapPeak - before);
        benchmark::DoNotOptimize(r);
        state.ResumeTiming();
    }
    state.SetLabel(ShapeNames[shape]);
    state.counters["n"] = r.SectorsDivision;
    state.counters["full_sectors"] = static_cast<double>(r.FullSectors.size());
    state.counters["extra_B"] = static_cast<double>(extra);
    state.counters["extra_B_per_polygon"] = static_cast<double>(extra) / state.range(1);
}

// range(2): how many sample columns in the middle of the map the reference is timed over. Whole
// sector columns among them are checked against the fast table.
void BM_CompileReference(benchmark::State& state) {
    const Shape shape = static_cast<Shape>(state.range(0));
    const auto original = GeneratedMap(shape, static_cast<int>(state.range(1)));
    auto fast = std::make_unique<Document>(*original);
    float cx = 0, cy = 0;
    const int32_t n = CompileMap(*fast, cx, cy).SectorsDivision;
    // The moved map, as the sample loop finds it.
    auto moved = std::make_unique<Document>(*fast);
    const int32_t half = SectorsNum * n;
    const int32_t columns = static_cast<int32_t>(state.range(2));
    const int32_t all = 2 * half / SampleStep + 1;
    const int32_t fromX = -half + SampleStep * std::max(0, (all - columns) / 2);
    const int32_t toX = std::min(half, fromX + SampleStep * (columns - 1));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        moved->Map.SectorGrid.ClearCounts();
        std::vector<FullSector> full;
        compiling::ReferenceSampleLoop(moved->Map, n, nullptr, full, fromX, toX);
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    int checked = 0;
    for (int sx = -SectorsNum; sx <= SectorsNum; ++sx) {
        using compiling::SectorOf;
        const bool whole = (fromX == -half || SectorOf(fromX - SampleStep, n) < sx) &&
                           (toX == half || SectorOf(toX + SampleStep, n) > sx) &&
                           SectorOf(fromX, n) <= sx && SectorOf(toX, n) >= sx;
        if (!whole) continue;  // not every sample column of this sector column was run
        ++checked;
        for (int sy = -SectorsNum; sy <= SectorsNum; ++sy) {
            const TSectorCell& a = moved->Map.SectorGrid.Cell(sx, sy);
            const TSectorCell& b = fast->Map.SectorGrid.Cell(sx, sy);
            if (a.Count != b.Count || !std::equal(a.Polys, a.Polys + a.Count, b.Polys)) {
                state.SkipWithError("the fast table differs from the reference");
                return;
            }
        }
    }
    state.SetLabel(ShapeNames[shape]);
    state.counters["columns"] = static_cast<double>(toX - fromX) / SampleStep + 1;
    state.counters["checked_sector_columns"] = checked;
    state.counters["full_s"] =
        seconds / static_cast<double>(state.iterations()) * all / state.counters["columns"];
}

// The fast loop alone on the moved map with range(2) threads, for its scaling per shape. On one
// thread its time is its CPU time.
void BM_CompileThreads(benchmark::State& state) {
    const Shape shape = static_cast<Shape>(state.range(0));
    auto moved = GeneratedMap(shape, static_cast<int>(state.range(1)));
    float cx = 0, cy = 0;
    const int32_t n = CompileMap(*moved, cx, cy).SectorsDivision;
    const int threads = static_cast<int>(state.range(2));
    for (auto _ : state) {
        moved->Map.SectorGrid.ClearCounts();
        std::vector<FullSector> full;
        compiling::FastSampleLoop(moved->Map, n, nullptr, full, threads);
        benchmark::DoNotOptimize(full);
    }
    state.SetLabel(ShapeNames[shape]);
}

}  // namespace

// Arguments: shape, triangles (and for the reference, sample columns timed).
BENCHMARK(BM_CompileFast)
    ->ArgNames({"shape", "triangles"})
    ->Args({Spread, 100})
    ->Args({Spread, 1000})
    ->Args({Spread, 10000})
    ->Args({Dense, 10000})
    ->Args({Large, 1000})
    ->Args({Degenerate, 10000})
    ->Args({Covering, 10000})
    ->Args({Slivers, 10000})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileReference)
    ->ArgNames({"shape", "triangles", "columns"})
    ->Args({Spread, 100, 1641})
    ->Args({Spread, 1000, 200})
    ->Args({Spread, 10000, 33})
    ->Args({Dense, 10000, 161})
    ->Args({Large, 1000, 33})
    ->Args({Degenerate, 10000, 33})
    ->Args({Covering, 10000, 1})
    ->Args({Slivers, 10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_CompileThreads)
    ->ArgNames({"shape", "triangles", "threads"})
    ->ArgsProduct({{Spread, Dense, Degenerate, Covering, Slivers}, {10000}, {1, 2, 4, 8}})
    ->ArgsProduct({{Large}, {1000, 10000}, {1, 2, 4, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// "--write-maps DIR" writes the maps as DIR/SHAPE-TRIANGLES.pmk instead (for timing the whole
// command), then stops; "--write-largest FILE [SCENERY_DIR]" writes the largest legal map, its
// scenery entries naming the pictures of SCENERY_DIR in turn when it is given.
int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--write-largest") {
        std::vector<std::string> names;
        if (argc == 4) {
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(argv[3], ec))
                if (e.is_regular_file()) names.push_back(e.path().filename().string());
            std::sort(names.begin(), names.end());
            if (names.empty()) {
                std::printf("%s: no pictures to name\n", argv[3]);
                return 1;
            }
        }
        const FileReport r = WriteMapFile(*bench::LargestDocument(names), argv[2], nullptr, {1});
        std::printf("%s: %s\n", argv[2], r.Ok ? "written" : r.Error.c_str());
        return r.Ok ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--write-maps") {
        const std::pair<Shape, int> maps[] = {{Spread, 10000},   {Dense, 10000},
                                              {Large, 1000},     {Degenerate, 10000},
                                              {Covering, 10000}, {Slivers, 10000}};
        for (const auto& [shape, triangles] : maps) {
            const auto doc = GeneratedMap(shape, triangles);
            const std::string path = std::string(argv[2]) + "/" + ShapeNames[shape] + "-" +
                                     std::to_string(triangles) + ".pmk";
            const FileReport r = WriteMapFile(*doc, path, nullptr, {1});
            std::printf("%s: %s\n", path.c_str(), r.Ok ? "written" : r.Error.c_str());
            if (!r.Ok) return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
