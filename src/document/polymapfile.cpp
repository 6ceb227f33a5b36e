// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/polymapfile.h"

#include <cstring>

#include "document/problems.h"
#include "document/readsteps.h"
#include "document/safefile.h"

namespace terramold {

const char* const SceneryCatalogue[LegacyCatalogueSize] = {
    "GRASS.BMP",       "GRASS2.BMP",      "GRASS3.BMP",      "GRASS4.BMP",      "LIANA.BMP",
    "LIANA2.BMP",      "FENCE.BMP",       "RUBBLE.BMP",      "RUBBLE2.BMP",     "RUBBLE3.BMP",
    "COL.BMP",         "COL2.BMP",        "COL3.BMP",        "ROCKS.BMP",       "LIANA3.BMP",
    "ROCKS2.BMP",      "BARREL.BMP",      "GARBISH.BMP",     "SMALLCRATE.BMP",  "SANDBAGS.BMP",
    "BIGCRATE.BMP",    "BUNKER.BMP",      "OBSTACLE.BMP",    "OBSTACLE2.BMP",   "BUSH.BMP",
    "BUSH2.BMP",       "BUSH3.BMP",       "BUSH4.BMP",       "BUSH5.BMP",       "BUSH6.BMP",
    "TREE.BMP",        "TREE2.BMP",       "TREE3.BMP",       "TREE4.BMP",       "TREE5.BMP",
    "TREE6.BMP",       "TREE7.BMP",       "ROOTS.BMP",       "BARBWIRE.BMP",    "COL4.BMP",
    "SANDBAGS2.BMP",   "JUNGLETREE.BMP",  "JUNGLETREE2.BMP", "JUNGLEBUSH.BMP",  "JUNGLEBUSH2.BMP",
    "JUNGLEBUSH3.BMP", "JUNGLEBUSH4.BMP", "BRANCHES.BMP",    "JUNGLEBUSH5.BMP", "GRASS5.BMP",
    "GRASS6.BMP",      "LIANA4.BMP",      "BAMBOODOOR.BMP",  "COL5.BMP",        "COL6.BMP",
    "BARREL2.BMP",     "CAMONET.BMP",     "CAMONET2.BMP",    "CRATE.BMP",       "CRATE2.BMP",
    "CRATE3.BMP",      "CRATE4.BMP",      "CRATEBOX.BMP",    "FOLIAGE.BMP",     "BARREL3.BMP",
    "SANDBAGS3.BMP",   "SANDBAGS4.BMP",   "JUNGLEFLORA.BMP", "WOODFENCE.BMP",   "ROPE.BMP",
    "THINROPE.BMP",    "CRATER.BMP",
};

namespace {

// Offsets in the record.
constexpr size_t OffVertices = 0;
constexpr size_t OffNormals = 33600;
constexpr size_t OffPolyCount = 48000;
constexpr size_t OffTexture = 48004;
constexpr size_t OffSpawns = 48032;
constexpr size_t OffCells = 48544;
constexpr size_t CellSize = 402;
constexpr size_t OffDivision = 434868;
constexpr size_t OffColorTop = 434872;
constexpr size_t OffColorBottom = 434876;
constexpr size_t OffProps = 434880;
constexpr size_t PropSize = 36;
constexpr size_t OffRandomId = PolymapRandomIdOffset;
constexpr size_t OffWaypoints = 444064;
constexpr size_t WaypointSize = 112;
constexpr size_t OffColliders = 500064;
constexpr int LegacyCellSide = 2 * LegacySectorsNum + 1;

static_assert(OffCells + LegacyCellSide * LegacyCellSide * CellSize == 434866);
static_assert(OffProps + LegacyMaxProps * PropSize == OffRandomId);
static_assert(OffWaypoints + LegacyMaxWaypoints * WaypointSize == OffColliders);
static_assert(OffColliders + MaxColliders * sizeof(TMapCollider) == PolymapRecordSize);

template <class T>
T Get(std::span<const uint8_t> b, size_t offset) {
    T v;
    std::memcpy(&v, b.data() + offset, sizeof(T));
    return v;
}

template <class T>
void Put(std::vector<uint8_t>& b, size_t offset, const T& v) {
    std::memcpy(b.data() + offset, &v, sizeof(T));
}

size_t CellOffset(int i, int j) {
    return OffCells +
           static_cast<size_t>((i + LegacySectorsNum) * LegacyCellSide + (j + LegacySectorsNum)) *
               CellSize;
}

size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

FileReport ParsePolymapBytes(std::span<const uint8_t> b, Document& out) {
    FileReport r;
    if (b.size() < PolymapRecordSize) {
        r.Error = "the file is " + std::to_string(b.size()) +
                  " bytes long; a polymap file is 502112 bytes";
        return r;
    }
    Problems problems;
    TPolyMap& map = out.Map;

    const int32_t polyCount = Get<int32_t>(b, OffPolyCount);
    if (polyCount < 0 || polyCount > LegacyMaxPolygons) {
        r.Error = "the file holds " + std::to_string(polyCount) +
                  " polygons; a polymap file holds 0 to 400";
        return r;
    }
    // Cell counts first: a count above 200 would read past the cell's entries.
    for (int i = -LegacySectorsNum; i <= LegacySectorsNum; ++i) {
        for (int j = -LegacySectorsNum; j <= LegacySectorsNum; ++j) {
            const uint8_t count = b[CellOffset(i, j) + 400];
            if (count > LegacyCellEntries) {
                r.Error = "sector (" + std::to_string(i) + ", " + std::to_string(j) + ") lists " +
                          std::to_string(count) + " polygons; a polymap sector holds at most 200";
                return r;
            }
        }
    }

    map.PolyCount = polyCount;
    for (int k = 1; k <= polyCount; ++k) {
        const size_t idx = static_cast<size_t>(k - 1) * 3;
        for (size_t v = 0; v < 3; ++v) {
            map.Vertices[static_cast<size_t>(k)][v] =
                Get<TMapVertex>(b, OffVertices + (idx + v) * sizeof(TMapVertex));
            map.Normals[static_cast<size_t>(k)][v] =
                Get<TEdgeNormal>(b, OffNormals + (idx + v) * sizeof(TEdgeNormal));
        }
        map.PolyTypes[static_cast<size_t>(k)] = 0;
    }

    const auto texture = Get<ShortString<TextureNameCapacity>>(b, OffTexture);
    CheckTextureName(problems, texture.Length);
    out.TextureName = texture.Get();

    for (int s = 1; s <= LegacyMaxSpawns; ++s) {
        TMapSpawnPoint& sp = out.Spawns[s];
        sp = Get<TMapSpawnPoint>(b, OffSpawns + static_cast<size_t>(s - 1) * 16);
        CheckSpawnPoint(problems, s, sp);
    }

    for (int s = 1; s <= LegacyMaxProps; ++s) {
        const size_t o = OffProps + static_cast<size_t>(s - 1) * PropSize;
        TMapProp& p = out.Props[s];
        p.Active = b[o];
        p.Style = b[o + 1];
        p.Width = Get<int32_t>(b, o + 4);
        p.Height = Get<int32_t>(b, o + 8);
        p.X = Get<float>(b, o + 12);
        p.Y = Get<float>(b, o + 16);
        p.Rotation = Get<float>(b, o + 20);
        p.ScaleX = Get<float>(b, o + 24);
        p.ScaleY = Get<float>(b, o + 28);
        p.Alpha = 255;
        p.Color = 0x00FFFFFF;
        p.Level = 1;
        if (p.Active && (p.Style < 1 || p.Style > LegacyCatalogueSize))
            problems.Add("style", "placed scenery " + std::to_string(s) + " uses scenery " +
                                      std::to_string(p.Style) + " of a catalogue of 72");
    }

    out.Scenery.Clear();
    for (const char* name : SceneryCatalogue) {
        out.Scenery.Names.emplace_back(name);
        out.Scenery.FileDates.push_back(0);
    }

    for (int s = 1; s <= MaxColliders; ++s)
        out.Colliders[s] = Get<TMapCollider>(b, OffColliders + static_cast<size_t>(s - 1) * 16);

    for (int i = -LegacySectorsNum; i <= LegacySectorsNum; ++i) {
        for (int j = -LegacySectorsNum; j <= LegacySectorsNum; ++j) {
            const size_t o = CellOffset(i, j);
            TSectorCell& cell = map.SectorGrid.Cell(i, j);
            std::memcpy(cell.Polys, b.data() + o, LegacyCellEntries * sizeof(int16_t));
            cell.Count = b[o + 400];
            ReportCellEntries(problems, i, j, cell, polyCount);
        }
    }

    for (int s = 1; s <= LegacyMaxWaypoints; ++s) {
        const size_t o = OffWaypoints + static_cast<size_t>(s - 1) * WaypointSize;
        TMapWaypoint& w = map.Waypoints[s];
        w = TMapWaypoint{};
        w.Active = b[o];
        w.Id = Get<int32_t>(b, o + 4);
        w.X = Get<int32_t>(b, o + 8);
        w.Y = Get<int32_t>(b, o + 12);
        w.Left = b[o + 16];
        w.Right = b[o + 17];
        w.Up = b[o + 18];
        w.Down = b[o + 19];
        w.Fly = b[o + 20];
        w.Path = b[o + 24];
        w.ConnectionsNum = Get<int32_t>(b, o + 28);
        std::memcpy(w.Connections, b.data() + o + 32, sizeof w.Connections);
        CheckWaypoint(problems, s, w);
    }

    map.SectorsDivision = Get<int32_t>(b, OffDivision);
    CheckDivision(problems, map.SectorsDivision);
    map.BackgroundColorTop = Get<uint32_t>(b, OffColorTop);
    map.BackgroundColorBottom = Get<uint32_t>(b, OffColorBottom);

    if (b.size() > PolymapRecordSize)
        problems.Add("trailing", std::to_string(b.size() - PolymapRecordSize) +
                                     " bytes follow the record; they are ignored");
    r.Ok = true;
    r.Warnings = problems.Lines();
    r.WarningKinds = problems.Kinds();
    r.SectorHalfWidth = LegacySectorsNum;
    return r;
}

FileReport ReadPolymapFile(Document& doc, const std::string& path, DocumentHost* host) {
    std::vector<uint8_t>& bytes = MapBytesBuffer();
    FileReport r;
    if (!ReadWholeFile(path, bytes, r.Error, MaxMapFileBytes)) return r;
    return ReadPolymapBytes(doc, bytes, path, host);
}

FileReport ReadPolymapBytes(Document& doc, std::span<const uint8_t> bytes, const std::string& path,
                            DocumentHost* host) {
    FileReport r = AdoptBytes(doc, bytes, path, ParsePolymapBytes);
    if (!r.Ok) return r;
    // The old grid holds 31 x 31 of the 51 x 51 sectors a compile fills, and the flag of the map
    // open before says nothing about this one.
    doc.MapCompiled.Set(false);
    const std::vector<std::string> missing = LoadSceneryImages(doc, host);
    if (!missing.empty()) {
        std::string names;
        for (const auto& m : missing) names += (names.empty() ? "" : ", ") + m;
        r.Warnings.push_back(path + ": " + std::to_string(missing.size()) +
                             " scenery images of the old catalogue could not be loaded from "
                             "the scenery folder: " +
                             names);
        r.WarningKinds.push_back("images");
    }
    if (host) host->LoadMapTexture(doc.TextureName);
    doc.MakeBackgroundOpaque();
    return r;
}

std::vector<std::string> PolymapLosses(const Document& doc) {
    std::vector<std::string> lines;
    auto say = [&](int n, const std::string& what) {
        if (n > 0) lines.push_back(std::to_string(n) + " " + what);
    };
    if (doc.Map.PolyCount > LegacyMaxPolygons)
        lines.push_back("the map has " + std::to_string(doc.Map.PolyCount) +
                        " polygons; an old polymap file holds 400");
    const int waypoints = ActiveCount(doc.Map.Waypoints);
    int spawns = 0, props = 0, styles = 0, looks = 0, types = 0;
    for (int s = LegacyMaxSpawns + 1; s <= MaxSpawns; ++s) spawns += doc.Spawns[s].Active != 0;
    for (int s = 1; s <= MaxProps; ++s) {
        const TMapProp& p = doc.Props[s];
        if (!p.Active) continue;
        if (s > LegacyMaxProps) {
            ++props;
            continue;
        }
        styles += p.Style > 255;
        looks += p.Alpha != 255 || p.Color != 0x00FFFFFF || p.Level != 1;
    }
    for (int k = 1; k <= doc.Map.PolyCount && k <= MaxPolygons; ++k)
        types += doc.Map.PolyTypes[static_cast<size_t>(k)] != 0;
    say(waypoints, "waypoints: the old format stores none");
    say(spawns, "spawn points in slots above 32");
    say(props, "placed sceneries in slots above 255");
    say(styles, "placed sceneries use scenery numbers above 255");
    say(looks,
        "placed sceneries have their own colour, opacity or level, which read back as "
        "white, opaque and level 1");
    say(types, "polygons have a type other than \"Normal\"");

    bool catalogue = doc.SceneryCount() <= LegacyCatalogueSize;
    for (int e = 1; catalogue && e <= doc.SceneryCount(); ++e)
        catalogue = doc.Scenery.Names[static_cast<size_t>(e)] == SceneryCatalogue[e - 1];
    if (!catalogue)
        lines.push_back(
            "the scenery list is not stored: placed sceneries will show the old "
            "catalogue's images by number");

    int full = 0, outside = 0;
    for (int i = -SectorsNum; i <= SectorsNum; ++i) {
        for (int j = -SectorsNum; j <= SectorsNum; ++j) {
            const int count = doc.Map.SectorGrid.Cell(i, j).Count;
            if (count == 0) continue;
            if (i < -LegacySectorsNum || i > LegacySectorsNum || j < -LegacySectorsNum ||
                j > LegacySectorsNum)
                ++outside;
            else if (count > LegacyCellEntries)
                ++full;
        }
    }
    say(outside, "sectors lie outside the old 31 x 31 sector table");
    say(full, "sectors list more than the 200 polygons an old sector holds");

    const MapSettings defaults;
    const MapSettings& s = doc.Settings;
    if (s.MapName != defaults.MapName || s.JetAmount != defaults.JetAmount ||
        s.Grenades != defaults.Grenades || s.Medikits != defaults.Medikits ||
        s.Weather != defaults.Weather || s.Steps != defaults.Steps)
        lines.push_back(
            "the map name and settings (jet fuel, grenades, medikits, weather, "
            "steps): the old format stores none of them");
    return lines;
}

FileReport EncodePolymapFile(const Document& doc, std::vector<uint8_t>& b,
                             const WriteOptions& options) {
    FileReport r;
    const TPolyMap& map = doc.Map;
    if (map.PolyCount < 0 || map.PolyCount > LegacyMaxPolygons) {
        r.Error = "the map has " + std::to_string(map.PolyCount) +
                  " polygons; an old polymap file holds 400. Map not saved";
        return r;
    }
    b.assign(PolymapRecordSize, 0);
    for (int k = 1; k <= map.PolyCount; ++k) {
        const size_t idx = static_cast<size_t>(k - 1) * 3;
        for (size_t v = 0; v < 3; ++v) {
            Put(b, OffVertices + (idx + v) * sizeof(TMapVertex),
                map.Vertices[static_cast<size_t>(k)][v]);
            Put(b, OffNormals + (idx + v) * sizeof(TEdgeNormal),
                map.Normals[static_cast<size_t>(k)][v]);
        }
    }
    Put(b, OffPolyCount, map.PolyCount);
    ShortString<TextureNameCapacity> texture;
    texture.Set(doc.TextureName);
    Put(b, OffTexture, texture);
    for (int s = 1; s <= LegacyMaxSpawns; ++s)
        Put(b, OffSpawns + static_cast<size_t>(s - 1) * 16, doc.Spawns[s]);
    for (int s = 1; s <= LegacyMaxProps; ++s) {
        const size_t o = OffProps + static_cast<size_t>(s - 1) * PropSize;
        const TMapProp& p = doc.Props[s];
        b[o] = p.Active;
        b[o + 1] = static_cast<uint8_t>(p.Style & 0xFF);
        Put(b, o + 4, p.Width);
        Put(b, o + 8, p.Height);
        Put(b, o + 12, p.X);
        Put(b, o + 16, p.Y);
        Put(b, o + 20, p.Rotation);
        Put(b, o + 24, p.ScaleX);
        Put(b, o + 28, p.ScaleY);
        b[o + 32] = p.Alpha;
    }
    for (int s = 1; s <= MaxColliders; ++s)
        Put(b, OffColliders + static_cast<size_t>(s - 1) * 16, doc.Colliders[s]);
    for (int i = -LegacySectorsNum; i <= LegacySectorsNum; ++i) {
        for (int j = -LegacySectorsNum; j <= LegacySectorsNum; ++j) {
            const size_t o = CellOffset(i, j);
            const TSectorCell& cell = map.SectorGrid.Cell(i, j);
            const int count = cell.Count > LegacyCellEntries ? LegacyCellEntries : cell.Count;
            std::memcpy(b.data() + o, cell.Polys, static_cast<size_t>(count) * sizeof(int16_t));
            b[o + 400] = static_cast<uint8_t>(count);
        }
    }
    Put(b, OffDivision, map.SectorsDivision);
    Put(b, OffColorTop, map.BackgroundColorTop);
    Put(b, OffColorBottom, map.BackgroundColorBottom);
    Put(b, OffRandomId, options.RandomId ? *options.RandomId : DrawRandomId());
    r.Ok = true;
    return r;
}

FileReport WritePolymapFile(const Document& doc, const std::string& path,
                            const WriteOptions& options) {
    FileReport r;
    const std::string name = PathToUtf8(PathFromUtf8(path).filename());
    if (Utf8Length(name) > static_cast<size_t>(LegacyFileNameLimit)) {
        r.Error = "Map filename too long. Map not saved";
        return r;
    }
    std::vector<uint8_t> bytes;
    r = EncodePolymapFile(doc, bytes, options);
    if (!r.Ok) {
        r.Error = path + ": " + r.Error;
        return r;
    }
    if (!WriteFileAtomically(path, bytes, r.Error)) r.Ok = false;
    return r;
}

}  // namespace terramold
