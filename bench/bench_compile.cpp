// Compile Map: the fast loop against the reference on maps of 100, 1000 and 10000 triangles
// spread to about +-4000 units. The reference tests every polygon at every sample point; on the
// larger maps it is timed over a few whole sector columns in the middle of the map and scaled by
// the share of sample columns they hold. Those columns are checked against the fast table.
//
// Counters: "full_s" is the reference's time scaled to the whole map, "columns" the share of
// sample columns timed, "extra_B" the heap the fast compile takes beyond the document.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>

#include "document/geometry.h"
#include "tools/compile.h"
#include "tools/compilereference.h"

using namespace terramold;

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

// Triangles of 10 to 150 units at random places within +-3950, two of them at the corners so
// that every map has the same extent and sector size (164).
std::unique_ptr<Document> GeneratedMap(int triangles) {
    auto doc = std::make_unique<Document>();
    std::mt19937 rng(static_cast<unsigned>(triangles));
    std::uniform_real_distribution<float> place(-3950, 3950), size(10, 150), turn(0, 6.2831853f);
    for (int j = 1; j <= triangles; ++j) {
        float cx = place(rng), cy = place(rng);
        if (j == 1) cx = cy = -3950;
        if (j == 2) cx = cy = 3950;
        const float r = size(rng), a = turn(rng);
        auto& v = doc->Map.Vertices[static_cast<size_t>(j)];
        for (int k = 0; k < 3; ++k) {
            const float t = a + 2.0943951f * static_cast<float>(k) + 0.3f * turn(rng) / 6.3f;
            v[static_cast<size_t>(k)] =
                FillVertex(0xFFFFFFFF, cx + r * std::cos(t), cy + r * std::sin(t), 1, 1, 0, 0);
        }
    }
    doc->Map.PolyCount = triangles;
    return doc;
}

void BM_CompileFast(benchmark::State& state) {
    const auto original = GeneratedMap(static_cast<int>(state.range(0)));
    auto doc = std::make_unique<Document>(*original);
    size_t extra = 0;
    int32_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        *doc = *original;
        float cx = 0, cy = 0;
        heapPeak = heapNow.load();
        const size_t before = heapNow;
        state.ResumeTiming();
        CompileResult r = CompileMap(*doc, cx, cy);
        state.PauseTiming();
        extra = std::max(extra, heapPeak - before);
        n = r.SectorsDivision;
        benchmark::DoNotOptimize(r);
        state.ResumeTiming();
    }
    state.counters["n"] = n;
    state.counters["extra_B"] = static_cast<double>(extra);
    state.counters["extra_B_per_polygon"] = static_cast<double>(extra) / state.range(0);
}

// range(1): how many sector columns, from column 0 outwards, the reference is timed over.
void BM_CompileReference(benchmark::State& state) {
    const auto original = GeneratedMap(static_cast<int>(state.range(0)));
    auto fast = std::make_unique<Document>(*original);
    float cx = 0, cy = 0;
    const int32_t n = CompileMap(*fast, cx, cy).SectorsDivision;
    // The moved map, as the sample loop finds it.
    auto moved = std::make_unique<Document>(*fast);
    const int32_t half = SectorsNum * n;
    const int sectorColumns = static_cast<int>(state.range(1));
    const int firstColumn = -(sectorColumns / 2), lastColumn = firstColumn + sectorColumns - 1;
    int32_t fromX = half + 1, toX = -half - 1, columns = 0;
    for (int32_t x = -half; x <= half; x += SampleStep) {
        const int s = compiling::SectorOf(x, n);
        if (s < firstColumn || s > lastColumn) continue;
        fromX = std::min(fromX, x), toX = std::max(toX, x), ++columns;
    }
    const double share = static_cast<double>(columns) / (2 * half / SampleStep + 1);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        moved->Map.SectorGrid.ClearCounts();
        std::vector<FullSector> full;
        compiling::ReferenceSampleLoop(moved->Map, n, nullptr, full, fromX, toX);
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    for (int sx = firstColumn; sx <= lastColumn; ++sx)
        for (int sy = -SectorsNum; sy <= SectorsNum; ++sy) {
            const TSectorCell& a = moved->Map.SectorGrid.Cell(sx, sy);
            const TSectorCell& b = fast->Map.SectorGrid.Cell(sx, sy);
            if (a.Count != b.Count || !std::equal(a.Polys, a.Polys + a.Count, b.Polys)) {
                state.SkipWithError("the fast table differs from the reference");
                return;
            }
        }
    state.counters["columns"] = share;
    state.counters["full_s"] = seconds / static_cast<double>(state.iterations()) / share;
}

}  // namespace

BENCHMARK(BM_CompileFast)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileReference)
    ->Args({100, 51})
    ->Args({1000, 6})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
