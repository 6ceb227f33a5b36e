// SPDX-License-Identifier: GPL-3.0-or-later
// The one open map: the polygon record, the slot tables beside it, the scenery list, the
// counters and flags. Tables have fixed capacities and are allocated once per document; moving a
// document is cheap, which lets a reader build a fresh one and swap it in only when it succeeded.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "document/fixedarray.h"
#include "document/mapsettings.h"
#include "document/maptypes.h"

namespace terramold {

class CompileCallbacks;
class DocumentChange;
class DocumentHost;
enum class CompileMethod;
struct CompileResult;
struct FileReport;
namespace test {
struct DocumentFlagSetter;
}

// A flag of the open map (saved, compiled) that anyone reads as a bool. In the editor only a
// DocumentChange sets it; the reader sets it on the map it has read, Compile Map on the map it
// has compiled.
class DocumentFlag {
  public:
    explicit constexpr DocumentFlag(bool on) : on_(on) {}
    // A copy of a whole document takes its flags with it; a bool is not taken.
    DocumentFlag(const DocumentFlag&) = default;
    DocumentFlag& operator=(const DocumentFlag&) = default;
    DocumentFlag& operator=(bool) = delete;
    operator bool() const { return on_; }

  private:
    friend class DocumentChange;
    friend struct test::DocumentFlagSetter;
    friend FileReport ReadMapFile(class Document& doc, const std::string& path, DocumentHost* host);
    friend FileReport ReadMapBytes(class Document& doc, std::span<const uint8_t> bytes,
                                   const std::string& name, DocumentHost* host);
    friend FileReport ReadPolymapFile(class Document& doc, const std::string& path,
                                      DocumentHost* host);
    friend FileReport ReadPolymapBytes(class Document& doc, std::span<const uint8_t> bytes,
                                       const std::string& name, DocumentHost* host);
    friend CompileResult CompileMap(class Document& doc, float& cameraX, float& cameraY,
                                    CompileCallbacks* callbacks, DocumentHost* host,
                                    CompileMethod method);
    void Set(bool on) { on_ = on; }
    bool on_;
};

// Slots 1..N; index 0 exists so that slot numbers index directly, and is never used.
template <class T, int N>
class SlotTable {
  public:
    static constexpr int Capacity = N;
    SlotTable() : slots_(N + 1) {}
    T& operator[](int slot) {
        assert(slot >= 0 && slot <= N);
        return slots_[static_cast<size_t>(slot)];
    }
    const T& operator[](int slot) const {
        assert(slot >= 0 && slot <= N);
        return slots_[static_cast<size_t>(slot)];
    }
    static bool Valid(int slot) { return slot >= 1 && slot <= N; }
    void Clear() {
        for (auto& s : slots_) s = T{};
    }

  private:
    FixedArray<T> slots_;
};

// Slots 1..N whose Active byte is set.
template <class T, int N>
int32_t ActiveCount(const SlotTable<T, N>& table) {
    int32_t n = 0;
    for (int s = 1; s <= N; ++s) n += table[s].Active != 0;
    return n;
}

// The first empty slot of 1..last, where a new object goes; 0 when they are all in use.
template <class T, int N>
int FreeSlot(const SlotTable<T, N>& table, int last = N) {
    for (int s = 1; s <= last && s <= N; ++s)
        if (!table[s].Active) return s;
    return 0;
}

// Cells (i, j) for i, j in -25..25; i is the x cell number.
class TSectorGrid {
  public:
    TSectorGrid() : cells_(SectorGridSide * SectorGridSide) {}
    // A copy takes each cell's count and its first Count entries, all that is meaningful: a cell
    // has room for 10000, and the whole grid is 52 MB, nearly all of it never written.
    TSectorGrid(const TSectorGrid& other) : cells_(other.cells_.size()) { CopyLists(other); }
    TSectorGrid& operator=(const TSectorGrid& other) {
        if (this != &other) CopyLists(other);
        return *this;
    }
    TSectorGrid(TSectorGrid&&) noexcept = default;
    TSectorGrid& operator=(TSectorGrid&&) noexcept = default;
    TSectorCell& Cell(int i, int j) { return cells_[Index(i, j)]; }
    const TSectorCell& Cell(int i, int j) const { return cells_[Index(i, j)]; }
    static bool Valid(int i, int j) {
        return i >= -SectorsNum && i <= SectorsNum && j >= -SectorsNum && j <= SectorsNum;
    }
    void ClearCounts() {
        for (auto& c : cells_) c.Count = 0;
    }

  private:
    void CopyLists(const TSectorGrid& other) {
        for (size_t k = 0; k < cells_.size(); ++k) {
            const TSectorCell& from = other.cells_[k];
            TSectorCell& to = cells_[k];
            // An empty cell of a fresh grid stays on pages the system has not handed out.
            if (from.Count == 0 && to.Count == 0) continue;
            to.Count = from.Count;
            std::memcpy(to.Polys, from.Polys, sizeof(int16_t) * from.Count);
        }
    }
    static size_t Index(int i, int j) {
        assert(Valid(i, j));
        return static_cast<size_t>((i + SectorsNum) * SectorGridSide + (j + SectorsNum));
    }
    FixedArray<TSectorCell> cells_;
};

using PolygonVertices = std::array<TMapVertex, 3>;
using PolygonNormals = std::array<TEdgeNormal, 3>;

struct TPolyMap {
    // Polygons 1..PolyCount; index 0 unused. Vertices[1..10000] are contiguous, as the vertex
    // buffer takes them.
    FixedArray<PolygonVertices> Vertices{MaxPolygons + 1};
    FixedArray<PolygonNormals> Normals{MaxPolygons + 1};
    FixedArray<uint8_t> PolyTypes{MaxPolygons + 1};
    int32_t PolyCount = 0;
    TSectorGrid SectorGrid;
    int32_t SectorsDivision = 300;
    uint32_t BackgroundColorTop = 0xFFFFFFFF;
    uint32_t BackgroundColorBottom = 0xFFFFFFFF;
    std::array<TMapVertex, 6> BackgroundVertices{};
    SlotTable<TMapWaypoint, MaxWaypoints> Waypoints;
    // PolygonPlacement of the polygons the sector table was built for (or read with).
    uint64_t SectorGridPlacement = 0;
};

// A fingerprint of where the polygons are: their count and every vertex's x and y, which is all
// the sector table depends on.
uint64_t PolygonPlacement(const TPolyMap& map);

// The map's list of scenery image names. Entry 0 is the empty placeholder. Sizes belong to the
// slots, not to the names: a slot keeps its size when a later image fails to load into it.
struct SceneryList {
    std::vector<std::string> Names{std::string()};  // Windows-1252 bytes
    std::vector<int32_t> FileDates{0};              // as read from a map file, 0 otherwise
    std::vector<int32_t> Widths = std::vector<int32_t>(MaxSceneries + 1);
    std::vector<int32_t> Heights = std::vector<int32_t>(MaxSceneries + 1);
    int Count() const { return static_cast<int>(Names.size()) - 1; }
    void Clear() {
        Names.assign(1, std::string());
        FileDates.assign(1, 0);
    }
};

// Polygon n is one of the map's: 1..PolyCount.
inline bool IsPolygon(const TPolyMap& m, int32_t n) {
    return n >= 1 && n <= m.PolyCount;
}

// Every sector lists only polygons 1..PolyCount: only such a table can be taken as compiled.
bool SectorTableNamesOnlyItsPolygons(const TPolyMap& m);

// The map the editor starts with, as its start-up sequence leaves it: empty, its background
// colours white at alpha 0 while the view's background is drawn opaque white.
struct EditorStartTag {};
inline constexpr EditorStartTag EditorStart{};

class Document {
  public:
    Document() { RebuildBackground(); }
    explicit Document(EditorStartTag);

    TPolyMap Map;
    SlotTable<TMapSpawnPoint, MaxSpawns> Spawns;
    SlotTable<TMapProp, MaxProps> Props;
    SlotTable<TMapCollider, MaxColliders> Colliders;
    std::string TextureName = "banana.bmp";  // Windows-1252 bytes
    SceneryList Scenery;
    MapSettings Settings;

    int32_t PlacedPropCount = 0;
    int32_t PropTop = 0;
    int32_t WaypointCount = 0;
    int32_t WayTop = 0;
    uint16_t SpawnTotal = 0;
    uint16_t ColliderTotal = 0;

    DocumentFlag Saved{true};
    DocumentFlag MapCompiled{false};
    bool LegacyMode = false;  // read from an old polymap file

    // The polygons the map's format holds: an old polymap 400.
    int32_t PolyLimit() const { return LegacyMode ? 400 : MaxPolygons; }

    int SceneryCount() const { return Scenery.Count(); }

    int32_t PropCount() const;
    int32_t WayCount() const;
    void RecountSpawnPoints();
    void RecountColliders();
    void FindPropTop();
    void FindWayTop();
    // All counters from the tables, as opening a map leaves them.
    void Recount();

    // The two triangles over -25d..25d, from the stored colours and the current division.
    void RebuildBackground();
    // Both colours at alpha 255, as the colour boxes give them, then the background rebuilt.
    void MakeBackgroundOpaque();
};

inline bool IsPolygon(const Document& d, int32_t n) {
    return IsPolygon(d.Map, n);
}

// The sector table matches the polygons: the map is compiled and no polygon has come, gone or
// moved since (deleting, pasting or mirroring polygons leaves MapCompiled set).
bool SectorTableCurrent(const Document& d);

}  // namespace terramold
