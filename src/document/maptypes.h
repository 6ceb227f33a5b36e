// SPDX-License-Identifier: GPL-3.0-or-later
// The records of a map, laid out byte for byte as the map file stores them, so that a whole
// record can be copied between memory and file.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace terramold {

static_assert(std::endian::native == std::endian::little,
              "map records are copied to and from files as little-endian bytes");

// Capacities of the document. These are hard limits: data that would exceed one is refused
// where it enters.
inline constexpr int MaxPolygons = 10000;
inline constexpr int MaxProps = 5000;
inline constexpr int MaxWaypoints = 5000;
inline constexpr int MaxSpawns = 255;
inline constexpr int MaxColliders = 128;
inline constexpr int MaxSceneries = 1000;
inline constexpr int MaxConnections = 20;
inline constexpr int MaxCellEntries = 255;
inline constexpr int SectorsNum = 25;  // half-width of the sector grid
inline constexpr int SectorGridSide = 2 * SectorsNum + 1;
inline constexpr int MapVersion = 11;
inline constexpr int PolygonTypeCount = 10;
inline constexpr int SpawnTypeCount = 17;
inline constexpr int PropLevelCount = 3;
inline constexpr int SpecialActionCount = 7;
inline constexpr int MapNameCapacity = 38;
inline constexpr int TextureNameCapacity = 24;
inline constexpr int SceneryNameCapacity = 50;

struct TMapVertex {
    float X = 0;
    float Y = 0;
    float Z = 0;
    float Rhw = 0;
    uint32_t Color = 0;
    float Tu = 0;
    float Tv = 0;
};
static_assert(sizeof(TMapVertex) == 28);

struct TEdgeNormal {
    float X = 0;
    float Y = 0;
    float Z = 0;
};
static_assert(sizeof(TEdgeNormal) == 12);

#pragma pack(push, 1)
// One polygon as the file and the clipboard hold it. Its members are not aligned: reach them
// through the functions below, which copy, never through references.
struct TMapPolygon {
    TMapVertex Vertices[3];
    TEdgeNormal Normals[3];
    uint8_t PolyType = 0;
};
#pragma pack(pop)
static_assert(sizeof(TMapPolygon) == 121);

inline TMapVertex PolygonVertex(const TMapPolygon& p, int i) {
    TMapVertex v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&p) + i * sizeof(TMapVertex), sizeof v);
    return v;
}
inline TEdgeNormal PolygonNormal(const TMapPolygon& p, int i) {
    TEdgeNormal n;
    std::memcpy(&n, reinterpret_cast<const uint8_t*>(&p) + 84 + i * sizeof(TEdgeNormal), sizeof n);
    return n;
}
inline void SetPolygonVertex(TMapPolygon& p, int i, const TMapVertex& v) {
    std::memcpy(reinterpret_cast<uint8_t*>(&p) + i * sizeof(TMapVertex), &v, sizeof v);
}
inline void SetPolygonNormal(TMapPolygon& p, int i, const TEdgeNormal& n) {
    std::memcpy(reinterpret_cast<uint8_t*>(&p) + 84 + i * sizeof(TEdgeNormal), &n, sizeof n);
}

struct TSectorCell {
    int16_t Polys[MaxCellEntries] = {};  // entries 0..Count-1 are meaningful
    uint8_t Count = 0;
};

struct TMapProp {
    uint8_t Active = 0;
    uint8_t Pad1 = 0;  // kept as read
    uint16_t Style = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    float X = 0;
    float Y = 0;
    float Rotation = 0;
    float ScaleX = 0;
    float ScaleY = 0;
    uint8_t Alpha = 0;
    uint8_t Pad2[3] = {};
    uint32_t Color = 0;
    uint8_t Level = 0;
    uint8_t Pad3[3] = {};
};
static_assert(sizeof(TMapProp) == 44);

struct TMapSpawnPoint {
    uint8_t Active = 0;
    uint8_t Pad[3] = {};
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Team = 0;
};
static_assert(sizeof(TMapSpawnPoint) == 16);

struct TMapCollider {
    uint8_t Active = 0;
    uint8_t Pad[3] = {};
    float X = 0;
    float Y = 0;
    float Radius = 0;
};
static_assert(sizeof(TMapCollider) == 16);

struct TMapWaypoint {
    uint8_t Active = 0;
    uint8_t Pad1[3] = {};
    int32_t Id = 0;
    int32_t X = 0;
    int32_t Y = 0;
    uint8_t Left = 0;
    uint8_t Right = 0;
    uint8_t Up = 0;
    uint8_t Down = 0;
    uint8_t Fly = 0;
    uint8_t Path = 0;
    uint8_t Special = 0;
    uint8_t Reserved[2] = {};
    uint8_t Pad2[3] = {};
    int32_t ConnectionsNum = 0;  // may hold any value read from a file; see UsableConnections
    int32_t Connections[MaxConnections] = {};
};
static_assert(sizeof(TMapWaypoint) == 112);

// Connections that may be followed: a count outside 0..20 counts as none.
inline int UsableConnections(const TMapWaypoint& w) {
    return (w.ConnectionsNum >= 0 && w.ConnectionsNum <= MaxConnections) ? w.ConnectionsNum : 0;
}

// A short string of capacity N: a length byte and N character bytes.
template <int N>
struct ShortString {
    uint8_t Length = 0;
    uint8_t Chars[N] = {};

    // The meaningful bytes; a length byte beyond the capacity is read as the capacity.
    std::string Get() const {
        int len = Length > N ? N : Length;
        return std::string(reinterpret_cast<const char*>(Chars), static_cast<size_t>(len));
    }
    // Stores at most N bytes; the unused bytes become 0.
    void Set(std::string_view s) {
        size_t len = s.size() > N ? N : s.size();
        std::memset(Chars, 0, N);
        std::memcpy(Chars, s.data(), len);
        Length = static_cast<uint8_t>(len);
    }
};

struct TMapOptions {
    ShortString<MapNameCapacity> Name;
    ShortString<TextureNameCapacity> Texture;
    uint32_t BackgroundColorTop = 0;
    uint32_t BackgroundColorBottom = 0;
    int32_t JetAmount = 0;
    uint8_t Grenades = 0;
    uint8_t Medikits = 0;
    uint8_t Weather = 0;
    uint8_t Steps = 0;
    int32_t RandomId = 0;
};
static_assert(sizeof(TMapOptions) == 84);
static_assert(offsetof(TMapOptions, Texture) == 39);
static_assert(offsetof(TMapOptions, BackgroundColorTop) == 64);
static_assert(offsetof(TMapOptions, RandomId) == 80);

#pragma pack(push, 1)
struct TSceneryEntry {
    ShortString<SceneryNameCapacity> Name;
    int32_t FileDate = 0;  // MS-DOS date and time, local time
};
#pragma pack(pop)
static_assert(sizeof(TSceneryEntry) == 55);

// A colour as the user interface holds it (red in the low byte) to the ARGB of the document.
constexpr uint32_t WinColorToARGB(uint32_t winColor) {
    uint32_t r = winColor & 0xFF, g = (winColor >> 8) & 0xFF, b = (winColor >> 16) & 0xFF;
    return 0xFF000000u + r * 65536u + g * 256u + b;
}
// The reverse: alpha is dropped.
constexpr uint32_t ARGBToWinColor(uint32_t argb) {
    uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r + (g << 8) + (b << 16);
}

// Builds a vertex; texture coordinates of exactly (0, 0) are derived from the position, so the
// texture repeats every 160 units across and 120 down.
TMapVertex FillVertex(uint32_t color, float x, float y, float z, float rhw, float tu, float tv);

}  // namespace terramold
