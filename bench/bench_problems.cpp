// SPDX-License-Identifier: GPL-3.0-or-later
// The map's problems: what `validate` costs on each shape of map (read and checked, as the
// command does it), what the editor's checks cost after a change on its own thread, and what an
// input costs the window's thread now that the checks are away from it, against the check that
// used to run there after every input.
//
// Shapes are those of bench_compile (`--write-maps` writes them): as written, their tables were
// never built and their normals never computed; "compiled" runs them through Compile Map first.
// "largest" is the largest legal map (bench_compile --write-largest).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "document/geometry.h"
#include "document/mapfile.h"
#include "document/problems.h"
#include "document/safefile.h"
#include "document/validation.h"
#include "editing/documentchange.h"
#include "editing/input/dispatch.h"
#include "editing/problems/problemchecker.h"
#include "editing/problems/problemslist.h"
#include "support/fullmap.h"
#include "support/grideditor.h"
#include "support/shapes.h"
#include "tools/compile.h"

namespace terramold {
namespace {

using bench::Shape;

// Arguments: a shape of bench::Shape (large of 1000 polygons, the others of 10000), 6 for the
// largest map, 7 for large-1000 ten times over, 8 for 10000 slivers a unit thick, each between
// two rows of the sample grid, across the map (legal polygons that no sector lists, as no sample
// point lies in them); then how far it is made: 0 as written, 1 drawn (its normals computed, as
// the editor computes them for every polygon drawn) but never compiled, 2 compiled.
constexpr int64_t Largest = 6, LargeTenTimes = 7, BetweenTheGrid = 8;
enum Made { AsWritten, Drawn, Compiled };

std::unique_ptr<Document> MapOf(int64_t shape, int64_t made) {
    std::unique_ptr<Document> d;
    if (shape == Largest) {
        d = bench::LargestDocument();
    } else if (shape == bench::Large || shape == LargeTenTimes) {
        d = bench::GeneratedMap(bench::Large, 1000);
        TPolyMap& m = d->Map;
        for (int k = 1; shape == LargeTenTimes && k <= 9000; ++k) {
            m.Vertices[static_cast<size_t>(1000 + k)] = m.Vertices[static_cast<size_t>(k)];
            m.Normals[static_cast<size_t>(1000 + k)] = m.Normals[static_cast<size_t>(k)];
        }
        if (shape == LargeTenTimes) m.PolyCount = 10000;
    } else if (shape == BetweenTheGrid) {
        d = std::make_unique<Document>();
        TPolyMap& m = d->Map;
        for (int k = 1; k <= MaxPolygons; ++k) {
            const float y = 5.0f * static_cast<float>(k % 2000 - 1000) + 2;
            m.Vertices[static_cast<size_t>(k)] = {FillVertex(0xFFFFFFFF, -7000, y, 1, 1, 0, 0),
                                                  FillVertex(0xFFFFFFFF, 7000, y, 1, 1, 0, 0),
                                                  FillVertex(0xFFFFFFFF, 0, y + 1, 1, 1, 0, 0)};
        }
        m.PolyCount = MaxPolygons;
    } else {
        d = bench::GeneratedMap(static_cast<Shape>(shape), 10000);
    }
    if (made == Drawn)
        for (int k = 1; k <= d->Map.PolyCount; ++k) ComputePolygonNormals(d->Map, k);
    if (made == Compiled) {
        float cx = 0, cy = 0;
        if (!CompileMap(*d, cx, cy).Compiled) std::abort();
    }
    return d;
}

std::string NameOf(int64_t shape) {
    return shape == Largest          ? "largest"
           : shape == LargeTenTimes  ? "large x 10"
           : shape == BetweenTheGrid ? "between the grid"
                                     : bench::ShapeNames[shape];
}

// The scenery images the maps name are all there: an empty folder answers for none of them.
class AllImages : public NullDocumentHost {
  public:
    bool LoadSceneryImage(int, const std::string&, int32_t& w, int32_t& h) override {
        w = h = 32;
        return true;
    }
};

// Read and checked as `terramold-cli validate` does, less the process: each iteration a first
// check, nothing kept from the one before.
void BM_Validate(benchmark::State& state) {
    const auto d = MapOf(state.range(0), state.range(1));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "terramold-bench-problems";
    std::filesystem::create_directories(dir);
    const std::string path = PathToUtf8(dir / "map.pmk");
    if (!WriteMapFile(*d, path, nullptr, {1}).Ok) std::abort();
    AllImages host;
    size_t found = 0;
    for (auto _ : state) {
        ForgetTableJudgements();
        const MapValidation v = ValidateMapFile(path, dir, host);
        found = v.Problems.size();
        benchmark::DoNotOptimize(v.Problems.data());
    }
    std::filesystem::remove(path);
    const char* const made[] = {"", " drawn", " compiled"};
    state.SetLabel(NameOf(state.range(0)) + made[state.range(1)]);
    state.counters["problems"] = static_cast<double>(found);
}
BENCHMARK(BM_Validate)
    ->ArgNames({"shape", "made"})
    ->ArgsProduct({{bench::Spread, bench::Dense, bench::Large, bench::Degenerate, bench::Covering,
                    bench::Slivers},
                   {AsWritten, Drawn, Compiled}})
    ->Args({LargeTenTimes, Drawn})
    ->Args({LargeTenTimes, Compiled})
    ->Args({BetweenTheGrid, Drawn})
    ->Args({Largest, AsWritten})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The editor's check on its own thread after one polygon moved: the sectors every other shape
// reaches are kept from the check before.
void BM_CheckAfterAMove(benchmark::State& state) {
    auto d = MapOf(state.range(0), Compiled);
    SectorReachCache cache;
    MapCheckInputs in;
    in.MissingImages.assign(static_cast<size_t>(d->SceneryCount()) + 1, 0);
    in.ReachCache = &cache;
    benchmark::DoNotOptimize(CheckMap(*d, in).data());
    float step = 5;
    for (auto _ : state) {
        for (TMapVertex& v : d->Map.Vertices[1]) v.X += step;
        step = -step;
        benchmark::DoNotOptimize(CheckMap(*d, in).data());
    }
    state.SetLabel(NameOf(state.range(0)).c_str());
}
BENCHMARK(BM_CheckAfterAMove)
    ->Arg(bench::Spread)
    ->Arg(LargeTenTimes)
    ->Arg(bench::Slivers)
    ->Arg(Largest)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// An editor holding the map, as the window holds it.
struct EditorWith {
    explicit EditorWith(std::unique_ptr<Document> d)
        : f("terramold-bench-problems-editor", {30, -2000, 0, {}}, false) {
        {
            DocumentChange put(*f.editor, "Open map", SameMap);
            put.Doc() = std::move(*d);
        }
        if (!f.editor->RefreshBuffers()) std::abort();
    }
    bench::GridMapEditor f;
};

// A plain click on the map (on empty ground) and what the window does after every input: the
// checks asked for. "before": the check ran there and then, on the window's thread, as it did
// until the checks moved away from it; "now": the request, which finds the map unchanged.
void ClickCost(benchmark::State& state, bool before) {
    EditorWith w(MapOf(state.range(0), Drawn));
    Editor& e = *w.f.editor;
    ProblemChecker checker;
    const MouseEvent at{MouseButton::Left, {}, 5, 5};
    ViewMouseMove(e, at);
    for (auto _ : state) {
        ViewMouseRelease(e, at);
        if (before) {
            ForgetTableJudgements();
            benchmark::DoNotOptimize(EditorProblems(e).data());
        } else {
            checker.Request(e);
        }
    }
    checker.Wait();
    state.SetLabel(NameOf(state.range(0)).c_str());
}
void BM_ClickBefore(benchmark::State& state) {
    ClickCost(state, true);
}
void BM_ClickNow(benchmark::State& state) {
    ClickCost(state, false);
}
BENCHMARK(BM_ClickBefore)->Arg(BetweenTheGrid)->Arg(LargeTenTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickNow)->Arg(BetweenTheGrid)->Arg(LargeTenTimes)->Unit(benchmark::kMicrosecond);

// What a change costs the window's thread: the request copies the map for the checker.
void BM_RequestAfterAChange(benchmark::State& state) {
    EditorWith w(MapOf(state.range(0), Compiled));
    Editor& e = *w.f.editor;
    ProblemChecker checker;
    for (auto _ : state) {
        { DocumentChange change(e, "Nothing", Unsave); }
        checker.Request(e);
    }
    checker.Wait();
    state.SetLabel(NameOf(state.range(0)).c_str());
}
BENCHMARK(BM_RequestAfterAChange)->Arg(bench::Spread)->Arg(Largest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace terramold

// "--write-maps DIR" writes the maps of the figures as DIR/SHAPE-MADE.pmk instead (drawn and
// compiled, and the largest), for timing `terramold-cli validate` as a whole process.
int main(int argc, char** argv) {
    using namespace terramold;
    if (argc == 3 && std::string(argv[1]) == "--write-maps") {
        for (int64_t shape = 0; shape <= BetweenTheGrid; ++shape)
            for (const int64_t made : {Drawn, Compiled}) {
                if ((shape == Largest && made == Drawn) ||
                    (shape == BetweenTheGrid && made == Compiled))
                    continue;
                const auto d = MapOf(shape, shape == Largest ? int64_t{AsWritten} : made);
                std::string name = NameOf(shape);
                for (char& c : name) c = c == ' ' ? '-' : c;
                const std::string path = std::string(argv[2]) + "/" + name +
                                         (shape == Largest ? ""
                                          : made == Drawn  ? "-drawn"
                                                           : "-compiled") +
                                         ".pmk";
                const FileReport r = WriteMapFile(*d, path, nullptr, {1});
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
