// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the largest map the document can hold, each against a plain copy (in
// memory) or a plain read/write (on disk) of the same bytes, which is the limit to compare with.
// Parse and ParseLimit both build a fresh document and move every byte of the file into it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "document/geometry.h"
#include "document/mapfile.h"
#include "document/safefile.h"
#include "document/scenerylist.h"
#include "support/fullmap.h"

using namespace terramold;

namespace {

struct Fixture {
    std::unique_ptr<Document> Doc = bench::FullDocument();
    std::vector<uint8_t> Bytes;
    std::string Path =
        (std::filesystem::temp_directory_path() / "terramold-bench-full.pmk").string();
    Fixture() {
        if (!EncodeMapFile(*Doc, Bytes, nullptr, {1}).Ok) std::abort();
        std::string error;
        if (!WriteFileAtomically(Path, Bytes, error)) std::abort();
    }
};

Fixture& Full() {
    static Fixture f;
    return f;
}

void Encode(benchmark::State& state) {
    Fixture& f = Full();
    std::vector<uint8_t> out;
    for (auto _ : state) {
        EncodeMapFile(*f.Doc, out, nullptr, {1});
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.Bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(f.Bytes.size());
}

void CopyLimit(benchmark::State& state) {
    Fixture& f = Full();
    std::vector<uint8_t> out;
    for (auto _ : state) {
        out.assign(f.Bytes.begin(), f.Bytes.end());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.Bytes.size()));
}

void Parse(benchmark::State& state) {
    Fixture& f = Full();
    for (auto _ : state) {
        auto doc = std::make_unique<Document>();
        FileReport r = ParseMapBytes(f.Bytes, *doc);
        if (!r.Ok || !r.Warnings.empty()) state.SkipWithError("the full map did not parse");
        benchmark::DoNotOptimize(doc.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.Bytes.size()));
}

// The limit for a parse: a fresh document, and every byte of the file copied once into its
// tables (vertices, normals, types, sector cells, props, colliders, spawn points, waypoints, in
// turn, then the scenery list's names), which is the least a parse must do.
void ParseLimit(benchmark::State& state) {
    Fixture& f = Full();
    const size_t size = f.Bytes.size();
    for (auto _ : state) {
        auto doc = std::make_unique<Document>();
        TPolyMap& m = doc->Map;
        const std::pair<void*, size_t> tables[] = {
            {&m.Vertices[1], MaxPolygons * sizeof(PolygonVertices)},
            {&m.Normals[1], MaxPolygons * sizeof(PolygonNormals)},
            {&m.PolyTypes[1], MaxPolygons},
            {&m.SectorGrid.Cell(-SectorsNum, -SectorsNum),
             SectorGridSide * SectorGridSide * sizeof(TSectorCell)},
            {&doc->Props[1], MaxProps * sizeof(TMapProp)},
            {&doc->Colliders[1], MaxColliders * sizeof(TMapCollider)},
            {&doc->Spawns[1], MaxSpawns * sizeof(TMapSpawnPoint)},
            {&m.Waypoints[1], MaxWaypoints * sizeof(TMapWaypoint)},
        };
        size_t done = 0;
        for (const auto& [table, capacity] : tables) {
            const size_t take = std::min(capacity, size - done);
            std::memcpy(table, f.Bytes.data() + done, take);
            done += take;
        }
        // What is left (the header, counts and the scenery list) as the list's names.
        while (done < size) {
            const size_t take = std::min(sizeof(TSceneryEntry), size - done);
            doc->Scenery.Names.emplace_back(reinterpret_cast<const char*>(f.Bytes.data() + done),
                                            take);
            done += take;
        }
        if (doc->Scenery.Names.size() > MaxSceneries + 2)
            state.SkipWithError("the file holds more than the tables and the list");
        benchmark::DoNotOptimize(doc.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void WriteFile(benchmark::State& state) {
    Fixture& f = Full();
    for (auto _ : state) {
        FileReport r = WriteMapFile(*f.Doc, f.Path, nullptr, {1});
        if (!r.Ok) state.SkipWithError(r.Error.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.Bytes.size()));
}

void WriteFileLimit(benchmark::State& state) {
    Fixture& f = Full();
    for (auto _ : state) {
        std::string error;
        if (!WriteFileAtomically(f.Path, f.Bytes, error)) state.SkipWithError(error.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.Bytes.size()));
}

void ReadFile(benchmark::State& state) {
    Fixture& f = Full();
    auto doc = std::make_unique<Document>();
    for (auto _ : state) {
        FileReport r = ReadMapFile(*doc, f.Path);
        if (!r.Ok) state.SkipWithError(r.Error.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.Bytes.size()));
}

void ReadFileLimit(benchmark::State& state) {
    Fixture& f = Full();
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadWholeFile(f.Path, bytes, error, MaxMapFileBytes))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.Bytes.size()));
}

void DocumentMemory(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = std::make_unique<Document>();
        benchmark::DoNotOptimize(doc.get());
    }
    const Document d;
    const double bytes = static_cast<double>(
        d.Map.Vertices.size() * sizeof(PolygonVertices) +
        d.Map.Normals.size() * sizeof(PolygonNormals) + d.Map.PolyTypes.size() +
        SectorGridSide * SectorGridSide * sizeof(TSectorCell) +
        (MaxWaypoints + 1) * sizeof(TMapWaypoint) + (MaxProps + 1) * sizeof(TMapProp) +
        (MaxSpawns + 1) * 16 + (MaxColliders + 1) * 16 + 2 * (MaxSceneries + 1) * 4 + sizeof d);
    state.counters["document_MB"] = bytes / 1e6;
}

}  // namespace

BENCHMARK(Encode)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(Parse)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParseLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteFileLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadFileLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(DocumentMemory)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
