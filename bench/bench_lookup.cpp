// SPDX-License-Identifier: GPL-3.0-or-later
// Scenery images looked up without regard to case: names that are not found exactly, in a folder
// of many files. One lookup at a time lists the folder for each name (names × files); a run of
// lookups lists it once (names + files), as reading or saving a map does.
//
// Arguments: files in the folder, names looked up (none of them there). Counter "per_item" is the
// time divided by names + files: it stays flat when the cost is linear in both.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/gamefolders.h"

using namespace terramold;
namespace fs = std::filesystem;

namespace {

fs::path Folder(int files) {
    const fs::path dir =
        fs::temp_directory_path() / ("terramold-bench-lookup-" + std::to_string(files));
    if (fs::is_directory(dir) &&
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()) == files)
        return dir;
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int k = 0; k < files; ++k) std::ofstream(dir / ("Image" + std::to_string(k) + ".bmp"));
    return dir;
}

std::vector<std::string> MissingNames(int names) {
    std::vector<std::string> out;
    for (int k = 0; k < names; ++k) out.push_back("GONE" + std::to_string(k) + ".BMP");
    return out;
}

void Report(benchmark::State& state) {
    state.counters["per_item"] = benchmark::Counter(
        static_cast<double>(state.range(0) + state.range(1)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LookupEachName(benchmark::State& state) {
    const fs::path dir = Folder(static_cast<int>(state.range(0)));
    const auto names = MissingNames(static_cast<int>(state.range(1)));
    for (auto _ : state)
        for (const auto& name : names) benchmark::DoNotOptimize(FindFileNoCase(dir, name));
    Report(state);
}

void BM_LookupInOneRun(benchmark::State& state) {
    const fs::path dir = Folder(static_cast<int>(state.range(0)));
    const auto names = MissingNames(static_cast<int>(state.range(1)));
    FolderLookup lookup(dir);
    for (auto _ : state) {
        lookup.BeginRun();
        for (const auto& name : names) benchmark::DoNotOptimize(lookup.Find(name));
        lookup.EndRun();
    }
    Report(state);
}

}  // namespace

BENCHMARK(BM_LookupEachName)->Args({2000, 1000})->Args({4000, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupInOneRun)
    ->Args({2000, 1000})
    ->Args({4000, 1000})
    ->Args({2000, 4000})
    ->Args({8000, 4000})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
