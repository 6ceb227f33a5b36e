// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/mapfile.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "document/problems.h"
#include "document/readsteps.h"
#include "document/safefile.h"

namespace terramold {

namespace {

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool Take(void* dst, size_t n) {
        if (bytes_.size() - pos_ < n) return false;
        std::memcpy(dst, bytes_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    template <class T>
    bool Take(T& value) {
        return Take(&value, sizeof(T));
    }
    // The next n bytes, to be read in place; nullptr when the file ends first.
    const uint8_t* Skip(size_t n) {
        if (bytes_.size() - pos_ < n) return nullptr;
        const uint8_t* p = bytes_.data() + pos_;
        pos_ += n;
        return p;
    }
    size_t Remaining() const { return bytes_.size() - pos_; }

  private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

class ByteWriter {
  public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(const void* src, size_t n) {
        auto p = static_cast<const uint8_t*>(src);
        out_.insert(out_.end(), p, p + n);
    }
    template <class T>
    void Put(const T& value) {
        Put(&value, sizeof(T));
    }

  private:
    std::vector<uint8_t>& out_;
};

// The count of active slots, then their records in slot order: the packed blocks.
template <class T, int N>
void PutActive(ByteWriter& out, const SlotTable<T, N>& table) {
    out.Put(ActiveCount(table));
    for (int k = 1; k <= N; ++k) {
        if (table[k].Active) out.Put(table[k]);
    }
}

FileReport Refuse(std::string what) {
    FileReport r;
    r.Error = std::move(what);
    return r;
}

// Entries outside 1..limit. Hot: a full sector table has 663,255 entries, and the scan is worth
// the vectoriser that plain -O2 keeps for cheaper loops.
// Copies the entries and tells whether any lies outside 1..limit, in one pass: a full sector
// table has 663,255 entries. In 16 bits throughout, so that eight go in one vector step.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#endif
bool CopyEntries(int16_t* __restrict dst, const uint8_t* __restrict src, int n, int16_t limit) {
    int16_t any = 0;
    for (int e = 0; e < n; ++e) {
        int16_t x;
        std::memcpy(&x, src + 2 * e, 2);
        dst[e] = x;
        any = static_cast<int16_t>(any | ((x < 1) | (x > limit)));
    }
    return any != 0;
}

std::string Ends(const std::string& where);

// `count` records of the file's block straight into consecutive slots.
template <class T>
bool TakeRecords(ByteReader& in, T* first, int32_t count, const char* what, std::string& error) {
    const size_t bytes = static_cast<size_t>(count) * sizeof(T);
    if (in.Remaining() < bytes) {
        const size_t whole = in.Remaining() / sizeof(T);
        error = Ends(std::string(what) + " " + std::to_string(whole + 1) + " of " +
                     std::to_string(count));
        return false;
    }
    return in.Take(first, bytes);
}

std::string Ends(const std::string& where) {
    return "the file ends inside " + where;
}

// The packed blocks hold only objects in use: a record marked unused is read into an empty slot,
// and the next save leaves it out.
void ReportUnused(Problems& problems, const char* what, int k) {
    problems.Add(std::string("unused ") + what, std::string(what) + " " + std::to_string(k) +
                                                    " is marked unused; a save leaves it out");
}

// Inline: called for every record of the packed blocks.
inline bool InUse(Problems& problems, uint8_t active, const char* what, int k) {
    if (active) return true;
    ReportUnused(problems, what, k);
    return false;
}

bool CountInRange(int32_t count, int32_t max, const char* what, std::string& error) {
    if (count < 0 || count > max) {
        error = std::string("the file holds ") + std::to_string(count) + " " + what +
                "; a map holds 0 to " + std::to_string(max);
        return false;
    }
    return true;
}

// A header byte that picks an item of a list of `count` (weather, step sound) and names none is
// kept as it is, and said.
void CheckItem(uint8_t value, int count, Problems& problems, const char* key, const char* what) {
    if (value >= count)
        problems.Add(key, "the " + std::string(what) + " number " + std::to_string(value) +
                              " names no " + what + "; it is kept as it is");
}

}  // namespace

int32_t DrawRandomId() {
    std::random_device rd;
    std::uniform_int_distribution<int32_t> dist(0, 999999);
    return dist(rd);
}

FileReport ParseMapBytes(std::span<const uint8_t> bytes, Document& out) {
    ByteReader in(bytes);
    Problems problems;
    std::string error;

    int32_t version = 0;
    if (!in.Take(version)) return Refuse(Ends("the version number"));
    if (version != MapVersion)
        problems.Add("version", "the file says version " + std::to_string(version) +
                                    "; this editor writes version 11");

    TMapOptions header;
    if (!in.Take(header)) return Refuse(Ends("the header"));
    if (header.Name.Length > MapNameCapacity)
        problems.Add("name", "the map name's length byte is " + std::to_string(header.Name.Length) +
                                 "; 38 characters are read");
    CheckTextureName(problems, header.Texture.Length);

    MapSettings& s = out.Settings;
    s.MapName = header.Name.Get();
    out.TextureName = header.Texture.Get();
    out.Map.BackgroundColorTop = header.BackgroundColorTop;
    out.Map.BackgroundColorBottom = header.BackgroundColorBottom;
    s.JetAmount = header.JetAmount;
    if (!JetBarShows(header.JetAmount))
        problems.Add("jet", "the jet amount " + std::to_string(header.JetAmount) +
                                " is outside what the jet bar shows; it is kept as it is");
    s.Grenades = header.Grenades;
    s.Medikits = header.Medikits;
    s.Weather = header.Weather;
    s.Steps = header.Steps;
    CheckItem(header.Weather, WeatherItemCount, problems, "weather", "weather");
    CheckItem(header.Steps, StepItemCount, problems, "steps", "step sound");

    // Polygons.
    int32_t polyCount = 0;
    if (!in.Take(polyCount)) return Refuse(Ends("the polygon count"));
    if (!CountInRange(polyCount, MaxPolygons, "polygons", error)) return Refuse(error);
    TPolyMap& map = out.Map;
    static_assert(sizeof(PolygonVertices) + sizeof(PolygonNormals) + 1 == sizeof(TMapPolygon));
    const size_t polyBytes = static_cast<size_t>(polyCount) * sizeof(TMapPolygon);
    if (in.Remaining() < polyBytes)
        return Refuse(Ends("polygon " + std::to_string(in.Remaining() / sizeof(TMapPolygon) + 1) +
                           " of " + std::to_string(polyCount)));
    const uint8_t* src = in.Skip(polyBytes);
    for (int k = 1; k <= polyCount; ++k, src += sizeof(TMapPolygon)) {
        // Straight into the tables: the record is the three vertices, the three normals, the type.
        const auto i = static_cast<size_t>(k);
        std::memcpy(map.Vertices[i].data(), src, sizeof(PolygonVertices));
        std::memcpy(map.Normals[i].data(), src + sizeof(PolygonVertices), sizeof(PolygonNormals));
        const uint8_t type = src[sizeof(TMapPolygon) - 1];
        map.PolyTypes[i] = type;
        if (type >= PolygonTypeCount)
            problems.Add("polytype", "polygon " + std::to_string(k) + " has type " +
                                         std::to_string(type) + ", which names no type");
    }
    map.PolyCount = polyCount;
    // The file's sector table is taken as built for these polygons.
    map.SectorGridPlacement = PolygonPlacement(map);

    // Sectors.
    int32_t division = 0, half = 0;
    if (!in.Take(division) || !in.Take(half)) return Refuse(Ends("the sector table's header"));
    if (half < 0 || half > SectorsNum)
        return Refuse("the sector table is " + std::to_string(half) +
                      " cells from the centre; a map holds 0 to 25");
    CheckDivision(problems, division);
    map.SectorsDivision = division;
    for (int i = -half; i <= half; ++i) {
        for (int j = -half; j <= half; ++j) {
            uint16_t count = 0;
            auto where = [i, j] {
                return "sector (" + std::to_string(i) + ", " + std::to_string(j) + ")";
            };
            if (!in.Take(count)) return Refuse(Ends(where()));
            if (count > MaxCellEntries)
                return Refuse(where() + " lists " + std::to_string(count) +
                              " polygons; a sector holds at most 255");
            TSectorCell& cell = map.SectorGrid.Cell(i, j);
            const uint8_t* entries = in.Skip(count * sizeof(int16_t));
            if (!entries) return Refuse(Ends(where()));
            // An empty cell is only read: those of a fresh document then stay on zero pages the
            // system has not had to hand out.
            if (count > 0 || cell.Count != 0) cell.Count = static_cast<uint8_t>(count);
            if (CopyEntries(cell.Polys, entries, count, static_cast<int16_t>(polyCount)))
                ReportCellEntries(problems, i, j, cell, polyCount);
        }
    }

    // Props, checked against the scenery list once it is read.
    int32_t propCount = 0;
    if (!in.Take(propCount)) return Refuse(Ends("the scenery count"));
    if (!CountInRange(propCount, MaxProps, "placed sceneries", error)) return Refuse(error);
    if (!TakeRecords(in, &out.Props[1], propCount, "placed scenery", error)) return Refuse(error);

    int32_t sceneryCount = 0;
    if (!in.Take(sceneryCount)) return Refuse(Ends("the scenery list's count"));
    if (!CountInRange(sceneryCount, MaxSceneries, "scenery list entries", error))
        return Refuse(error);
    out.Scenery.Clear();
    for (int k = 1; k <= sceneryCount; ++k) {
        TSceneryEntry e;
        if (!in.Take(e))
            return Refuse(Ends("scenery list entry " + std::to_string(k) + " of " +
                               std::to_string(sceneryCount)));
        if (e.Name.Length > SceneryNameCapacity)
            problems.Add("sceneryname", "scenery list entry " + std::to_string(k) +
                                            " has a name length byte of " +
                                            std::to_string(e.Name.Length));
        out.Scenery.Names.push_back(e.Name.Get());
        const int32_t date = e.FileDate;  // a copy: the member is not aligned
        out.Scenery.FileDates.push_back(date);
    }
    for (int k = 1; k <= propCount; ++k) {
        const TMapProp& p = out.Props[k];
        if (!InUse(problems, p.Active, "placed scenery", k)) continue;
        if (p.Style < 1 || p.Style > sceneryCount)
            problems.Add("style", "placed scenery " + std::to_string(k) + " uses scenery " +
                                      std::to_string(p.Style) + " of a list of " +
                                      std::to_string(sceneryCount));
        if (p.Level >= PropLevelCount)
            problems.Add("level", "placed scenery " + std::to_string(k) + " is on level " +
                                      std::to_string(p.Level) + ", which names no level");
    }

    int32_t colliderCount = 0;
    if (!in.Take(colliderCount)) return Refuse(Ends("the collider count"));
    if (!CountInRange(colliderCount, MaxColliders, "colliders", error)) return Refuse(error);
    for (int k = 1; k <= colliderCount; ++k) {
        if (!in.Take(out.Colliders[k]))
            return Refuse(
                Ends("collider " + std::to_string(k) + " of " + std::to_string(colliderCount)));
        InUse(problems, out.Colliders[k].Active, "collider", k);
    }

    int32_t spawnCount = 0;
    if (!in.Take(spawnCount)) return Refuse(Ends("the spawn point count"));
    if (!CountInRange(spawnCount, MaxSpawns, "spawn points", error)) return Refuse(error);
    for (int k = 1; k <= spawnCount; ++k) {
        TMapSpawnPoint& sp = out.Spawns[k];
        if (!in.Take(sp))
            return Refuse(
                Ends("spawn point " + std::to_string(k) + " of " + std::to_string(spawnCount)));
        if (InUse(problems, sp.Active, "spawn point", k)) CheckSpawnPoint(problems, k, sp);
    }

    int32_t waypointCount = 0;
    if (!in.Take(waypointCount)) return Refuse(Ends("the waypoint count"));
    if (!CountInRange(waypointCount, MaxWaypoints, "waypoints", error)) return Refuse(error);
    if (!TakeRecords(in, &map.Waypoints[1], waypointCount, "waypoint", error)) return Refuse(error);
    for (int k = 1; k <= waypointCount; ++k) CheckWaypoint(problems, k, map.Waypoints[k]);

    if (in.Remaining() > 0)
        problems.Add("trailing", std::to_string(in.Remaining()) +
                                     " bytes follow the last block; they are ignored");

    FileReport r;
    r.Ok = true;
    r.Warnings = problems.Lines();
    r.WarningKinds = problems.Kinds();
    r.Version = version;
    r.SectorHalfWidth = half;
    return r;
}

FileReport ReadMapFile(Document& doc, const std::string& path, DocumentHost* host) {
    FileReport r = ReadAndAdopt(doc, path, ParseMapBytes);
    if (!r.Ok) return r;
    // A stored table that names polygons the map lacks is no compiled table: saving warns until
    // the map is compiled again.
    doc.MapCompiled.Set(SectorTableNamesOnlyItsPolygons(doc.Map));
    if (host) host->LoadMapTexture(doc.TextureName);
    LoadSceneryImages(doc, host);  // a missing image leaves an entry without a picture
    doc.MakeBackgroundOpaque();
    return r;
}

FileReport ReadMapBytes(Document& doc, std::span<const uint8_t> bytes, const std::string& name,
                        DocumentHost* host) {
    FileReport r = AdoptBytes(doc, bytes, name, ParseMapBytes);
    if (!r.Ok) return r;
    doc.MapCompiled.Set(true);
    if (host) host->LoadMapTexture(doc.TextureName);
    LoadSceneryImages(doc, host);
    doc.MakeBackgroundOpaque();
    return r;
}

FileReport EncodeMapFile(const Document& doc, std::vector<uint8_t>& bytes, DocumentHost* host,
                         const WriteOptions& options) {
    const MapSettings& s = doc.Settings;
    if (doc.Map.PolyCount < 0 || doc.Map.PolyCount > MaxPolygons)
        return Refuse("the map has " + std::to_string(doc.Map.PolyCount) +
                      " polygons; a map file holds 0 to 10000. Map not saved");
    if (doc.SceneryCount() > MaxSceneries)
        return Refuse("the scenery list has " + std::to_string(doc.SceneryCount()) +
                      " entries; a map file holds 1000. Map not saved");

    FileReport r;
    bytes.clear();
    // Waypoints slot by slot, empty ones included, so that connections keep their meaning. The
    // game reads at most 4999; an active waypoint in the last slot is not written, and said so.
    const TPolyMap& map = doc.Map;
    int32_t top = 0;
    for (int k = MaxWaypoints - 1; k >= 1; --k) {
        if (map.Waypoints[k].Active) {
            top = k;
            break;
        }
    }
    // Just the file's size, so that the buffer neither moves while it fills nor needs more memory
    // than the file (a buffer kept from reading the map then holds it as it is).
    size_t sectorBytes = 0;
    for (int i = -SectorsNum; i <= SectorsNum; ++i)
        for (int j = -SectorsNum; j <= SectorsNum; ++j)
            sectorBytes += 2 + 2 * size_t{doc.Map.SectorGrid.Cell(i, j).Count};
    bytes.reserve(4 + sizeof(TMapOptions) + 4 +
                  static_cast<size_t>(doc.Map.PolyCount) * sizeof(TMapPolygon) + 8 + sectorBytes +
                  4 + static_cast<size_t>(doc.PropCount()) * sizeof(TMapProp) + 4 +
                  static_cast<size_t>(doc.SceneryCount()) * sizeof(TSceneryEntry) + 4 +
                  static_cast<size_t>(ActiveCount(doc.Colliders)) * sizeof(TMapCollider) + 4 +
                  static_cast<size_t>(ActiveCount(doc.Spawns)) * sizeof(TMapSpawnPoint) + 4 +
                  static_cast<size_t>(top) * sizeof(TMapWaypoint));
    ByteWriter out(bytes);
    out.Put(int32_t{MapVersion});

    TMapOptions header;
    header.Name.Set(s.MapName);
    header.Texture.Set(doc.TextureName);
    header.BackgroundColorTop = doc.Map.BackgroundColorTop;
    header.BackgroundColorBottom = doc.Map.BackgroundColorBottom;
    header.JetAmount = s.JetAmount;
    header.RandomId = options.RandomId ? *options.RandomId : DrawRandomId();
    header.Grenades = static_cast<uint8_t>(s.Grenades & 0xFF);
    header.Medikits = static_cast<uint8_t>(s.Medikits & 0xFF);
    header.Weather = s.Weather;
    header.Steps = s.Steps;
    out.Put(header);

    const int32_t polygons = std::max(0, map.PolyCount - std::max(0, options.PolygonsLeftOut));
    out.Put(polygons);
    {
        // Each record is the polygon's three vertices, three normals and type, copied in place.
        const size_t at = bytes.size();
        bytes.resize(at + static_cast<size_t>(polygons) * sizeof(TMapPolygon));
        uint8_t* dst = bytes.data() + at;
        for (int k = 1; k <= polygons; ++k) {
            const auto i = static_cast<size_t>(k);
            std::memcpy(dst, map.Vertices[i].data(), sizeof(PolygonVertices));
            std::memcpy(dst + sizeof(PolygonVertices), map.Normals[i].data(),
                        sizeof(PolygonNormals));
            dst[sizeof(TMapPolygon) - 1] = map.PolyTypes[i];
            dst += sizeof(TMapPolygon);
        }
    }

    out.Put(map.SectorsDivision);
    out.Put(int32_t{SectorsNum});
    for (int i = -SectorsNum; i <= SectorsNum; ++i) {
        for (int j = -SectorsNum; j <= SectorsNum; ++j) {
            const TSectorCell& cell = map.SectorGrid.Cell(i, j);
            out.Put(uint16_t{cell.Count});
            out.Put(cell.Polys, cell.Count * sizeof(int16_t));
        }
    }

    PutActive(out, doc.Props);

    out.Put(int32_t{doc.SceneryCount()});
    const LookupRun run(host);
    for (int e = 1; e <= doc.SceneryCount(); ++e) {
        TSceneryEntry entry;
        const std::string& name = doc.Scenery.Names[static_cast<size_t>(e)];
        entry.Name.Set(name);
        std::optional<int32_t> date = host ? host->SceneryFileDate(name) : std::nullopt;
        // An image that is not at hand keeps the date the map file had for it, if any.
        const auto& dates = doc.Scenery.FileDates;
        if (date)
            entry.FileDate = *date;
        else if (static_cast<size_t>(e) < dates.size())
            entry.FileDate = dates[static_cast<size_t>(e)];
        out.Put(entry);
    }

    PutActive(out, doc.Colliders);
    PutActive(out, doc.Spawns);

    out.Put(top);
    if (top > 0) out.Put(&map.Waypoints[1], static_cast<size_t>(top) * sizeof(TMapWaypoint));
    if (map.Waypoints[MaxWaypoints].Active) {
        r.Warnings.push_back("the waypoint in slot 5000 was not written: a map file holds 4999");
        r.WarningKinds.push_back("slot5000");
    }

    r.Ok = true;
    return r;
}

FileReport WriteMapFile(const Document& doc, const std::string& path, DocumentHost* host,
                        const WriteOptions& options) {
    std::vector<uint8_t>& bytes = MapBytesBuffer();
    FileReport r = EncodeMapFile(doc, bytes, host, options);
    if (!r.Ok) {
        r.Error = path + ": " + r.Error;
        return r;
    }
    if (!WriteFileAtomically(path, bytes, r.Error, options.FlushToDisk)) r.Ok = false;
    for (auto& w : r.Warnings) w = path + ": " + w;
    return r;
}

}  // namespace terramold
