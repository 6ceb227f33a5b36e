// The one open map: the polygon record, the slot tables beside it, the scenery list, the
// counters and flags. Tables have fixed capacities and are allocated once per document; moving a
// document is cheap, which lets a reader build a fresh one and swap it in only when it succeeded.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

#include "document/mapsettings.h"
#include "document/maptypes.h"

namespace terramold {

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
    std::vector<T> slots_;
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
    TSectorCell& Cell(int i, int j) { return cells_[Index(i, j)]; }
    const TSectorCell& Cell(int i, int j) const { return cells_[Index(i, j)]; }
    static bool Valid(int i, int j) {
        return i >= -SectorsNum && i <= SectorsNum && j >= -SectorsNum && j <= SectorsNum;
    }
    void ClearCounts() {
        for (auto& c : cells_) c.Count = 0;
    }

  private:
    static size_t Index(int i, int j) {
        assert(Valid(i, j));
        return static_cast<size_t>((i + SectorsNum) * SectorGridSide + (j + SectorsNum));
    }
    std::vector<TSectorCell> cells_;
};

using PolygonVertices = std::array<TMapVertex, 3>;
using PolygonNormals = std::array<TEdgeNormal, 3>;

struct TPolyMap {
    // Polygons 1..PolyCount; index 0 unused. Vertices[1..10000] are contiguous, as the vertex
    // buffer takes them.
    std::vector<PolygonVertices> Vertices = std::vector<PolygonVertices>(MaxPolygons + 1);
    std::vector<PolygonNormals> Normals = std::vector<PolygonNormals>(MaxPolygons + 1);
    std::vector<uint8_t> PolyTypes = std::vector<uint8_t>(MaxPolygons + 1);
    int32_t PolyCount = 0;
    TSectorGrid SectorGrid;
    int32_t SectorsDivision = 300;
    uint32_t BackgroundColorTop = 0xFFFFFFFF;
    uint32_t BackgroundColorBottom = 0xFFFFFFFF;
    std::array<TMapVertex, 6> BackgroundVertices{};
    SlotTable<TMapWaypoint, MaxWaypoints> Waypoints;
};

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

class Document {
  public:
    Document() { RebuildBackground(); }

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
    int32_t PolyLimit = MaxPolygons;

    bool Saved = true;
    bool MapCompiled = false;
    bool LegacyMode = false;
    bool Quiet = false;
    bool FirstActivation = true;
    int32_t UndoState = -1;
    int32_t DrawnVertexCount = 0;

    int SceneryCount() const { return Scenery.Count(); }

    int32_t PropCount() const;
    int32_t WayCount() const;
    void SpawnCount();
    void ColliderCount();
    void SetRenderProp();
    void SetRenderWay();
    // All counters from the tables, as opening a map leaves them.
    void Recount();

    // The two triangles over -25d..25d, from the stored colours and the current division.
    void RebuildBackground();
    // What the colour boxes' change handlers do: both colours from the boxes with alpha 255, then
    // the background rebuilt.
    void ApplyBackgroundColorBoxes();
};

inline bool IsPolygon(const Document& d, int32_t n) {
    return IsPolygon(d.Map, n);
}

}  // namespace terramold
