// SPDX-License-Identifier: GPL-3.0-or-later
// The map's problems on the largest legal map: what the editor's problems list costs after every
// change, and the parts of it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "document/mapfile.h"
#include "document/problems.h"
#include "support/fullmap.h"

namespace terramold {
namespace {

// Written and read back, so that its table counts as built for its polygons, as on opening.
std::unique_ptr<Document> CompiledLargest() {
    const std::string path =
        (std::filesystem::temp_directory_path() / "terramold-bench-problems.pmk").string();
    if (!WriteMapFile(*bench::LargestDocument(), path, nullptr, {1}).Ok) std::abort();
    auto d = std::make_unique<Document>();
    if (!ReadMapFile(*d, path).Ok) std::abort();
    std::filesystem::remove(path);
    return d;
}

MapCheckInputs Inputs(const Document& d) {
    MapCheckInputs in;
    in.MissingImages.assign(static_cast<size_t>(d.SceneryCount()) + 1, 0);
    return in;
}

// The list's whole cost after a change: whether the table is current, then every check.
void CheckLargestMap(benchmark::State& state) {
    const auto d = CompiledLargest();
    size_t found = 0;
    for (auto _ : state) {
        const auto problems = CheckMap(*d, Inputs(*d));
        found = problems.size();
        benchmark::DoNotOptimize(problems.data());
    }
    state.counters["problems"] = static_cast<double>(found);
}

// The same map after an edit of its polygons: the table's checks give way to one problem.
void CheckLargestMapUncompiled(benchmark::State& state) {
    auto d = CompiledLargest();
    d->Map.Vertices[1][0].X += 1;
    for (auto _ : state) benchmark::DoNotOptimize(CheckMap(*d, Inputs(*d)).data());
}

void PlacementFingerprint(benchmark::State& state) {
    const auto d = CompiledLargest();
    for (auto _ : state) benchmark::DoNotOptimize(PolygonPlacement(d->Map));
}

BENCHMARK(CheckLargestMap)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckLargestMapUncompiled)->Unit(benchmark::kMillisecond);
BENCHMARK(PlacementFingerprint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace terramold

BENCHMARK_MAIN();
