// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/problems.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "document/geometry.h"
#include "document/rounding.h"
#include "document/safefile.h"

namespace terramold {

void Problems::Add(const std::string& kind, const std::string& message) {
    for (auto& e : entries_) {
        if (e.Kind == kind) {
            ++e.Count;
            return;
        }
    }
    entries_.push_back({kind, message, 1});
}

std::vector<std::string> Problems::Lines() const {
    std::vector<std::string> lines;
    for (const auto& e : entries_) {
        std::string line = e.First;
        if (e.Count > 1) line += " (and " + std::to_string(e.Count - 1) + " more like it)";
        lines.push_back(line);
    }
    return lines;
}

namespace {

constexpr int SampleSpacing = 5;  // the compile's sample step
// An unlisted polygon wider than this many sample columns is not searched for a sample point:
// only a damaged file holds such a thing, and the search would cost more than the whole check.
constexpr int64_t MaxColumnsSearched = 20000;

bool NearlyFull(int64_t count, int64_t capacity) {
    return count * 100 >= capacity * NearlyFullPercent;
}

// Problems of one severity each, so that the list comes out in order without a sort. Beyond
// MaxProblemsOfAKind of one kind only the count goes on: a damaged or machine-made map can hold
// a hundred thousand of them, which no one reads and which would cost the list its speed.
struct Collector {
    std::vector<MapProblem> Errors, Warnings, Notes;
    std::array<int32_t, ProblemKindCount> Counts{};
    std::array<ProblemSeverity, ProblemKindCount> Severities{};
    MapProblem Discarded;
    std::vector<MapProblem>& ListOf(ProblemSeverity severity) {
        return severity == ProblemSeverity::Error     ? Errors
               : severity == ProblemSeverity::Warning ? Warnings
                                                      : Notes;
    }
    MapProblem& Add(ProblemKind kind, ProblemSeverity severity, ProblemObject object,
                    int32_t number = 0, int32_t other = 0) {
        const auto k = static_cast<size_t>(kind);
        Severities[k] = severity;
        MapProblem& p =
            Counts[k]++ < MaxProblemsOfAKind ? ListOf(severity).emplace_back() : Discarded;
        p.Kind = kind;
        p.Severity = severity;
        p.Object = object;
        p.Number = number;
        p.Other = other;
        return p;
    }
};

void Place(MapProblem& p, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    p.HasPlace = true;
    p.X = x;
    p.Y = y;
}

bool Finite(const PolygonVertices& v) {
    for (const TMapVertex& p : v)
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
    return true;
}

void PlaceAtPolygon(MapProblem& p, const PolygonVertices& v) {
    if (Finite(v)) Place(p, (v[0].X + v[1].X + v[2].X) / 3.0f, (v[0].Y + v[1].Y + v[2].Y) / 3.0f);
}

// The first sample point of the compile's lattice (multiples of 5 within +-half) strictly inside
// the polygon, found column by column. False when there is none, or when the polygon is too wide
// to search (`searched` is then false).
bool FirstSamplePoint(const PolygonVertices& v, const PolygonNormals& n, int64_t half, int32_t& sx,
                      int32_t& sy, bool& searched) {
    searched = true;
    double x0 = v[0].X, x1 = v[0].X, y0 = v[0].Y, y1 = v[0].Y;
    for (const TMapVertex& p : v) {
        x0 = std::min<double>(x0, p.X);
        x1 = std::max<double>(x1, p.X);
        y0 = std::min<double>(y0, p.Y);
        y1 = std::max<double>(y1, p.Y);
    }
    x0 = std::max<double>(x0, static_cast<double>(-half));
    x1 = std::min<double>(x1, static_cast<double>(half));
    y0 = std::max<double>(y0, static_cast<double>(-half));
    y1 = std::min<double>(y1, static_cast<double>(half));
    if (x0 > x1 || y0 > y1) return false;
    const int64_t c0 = static_cast<int64_t>(std::ceil(x0 / SampleSpacing));
    const int64_t c1 = static_cast<int64_t>(std::floor(x1 / SampleSpacing));
    if (c1 - c0 + 1 > MaxColumnsSearched) {
        searched = false;
        return false;
    }
    for (int64_t c = c0; c <= c1; ++c) {
        const double x = static_cast<double>(c * SampleSpacing);
        // Where the vertical line through x crosses the triangle; one step of slack on each side
        // so that single precision decides, as it does in the compile.
        double lo = y1, hi = y0;
        for (int k = 0; k < 3; ++k) {
            const TMapVertex& a = v[static_cast<size_t>(k)];
            const TMapVertex& b = v[static_cast<size_t>((k + 1) % 3)];
            const double ax = a.X, bx = b.X;
            if (x < std::min(ax, bx) || x > std::max(ax, bx)) continue;
            if (ax == bx) {
                lo = std::min<double>({lo, a.Y, b.Y});
                hi = std::max<double>({hi, a.Y, b.Y});
                continue;
            }
            const double y = a.Y + (x - ax) * (static_cast<double>(b.Y) - a.Y) / (bx - ax);
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        if (lo > hi) continue;
        lo = std::max(lo - SampleSpacing, y0 - SampleSpacing);
        hi = std::min(hi + SampleSpacing, y1 + SampleSpacing);
        const int64_t r0 = std::max<int64_t>(static_cast<int64_t>(std::ceil(lo / SampleSpacing)),
                                             -half / SampleSpacing);
        const int64_t r1 = std::min<int64_t>(static_cast<int64_t>(std::floor(hi / SampleSpacing)),
                                             half / SampleSpacing);
        for (int64_t r = r0; r <= r1; ++r) {
            const auto px = static_cast<int32_t>(c * SampleSpacing);
            const auto py = static_cast<int32_t>(r * SampleSpacing);
            if (PointInPolygon(v, n, static_cast<float>(px), static_cast<float>(py))) {
                sx = px;
                sy = py;
                return true;
            }
        }
    }
    return false;
}

int32_t SectorOfSample(int32_t coordinate, int32_t n) {
    return RoundToInt32(static_cast<float>(coordinate) / static_cast<float>(n));
}

void CheckSectorTable(const Document& doc, int32_t polygons, const std::vector<uint8_t>& skip,
                      Collector& out) {
    const TPolyMap& m = doc.Map;
    const int32_t n = m.SectorsDivision;
    if (n <= 0) {
        MapProblem& p = out.Add(ProblemKind::SectorTableStale, ProblemSeverity::Error,
                                ProblemObject::Map, 0, n);
        p.Detail = 1;
        return;
    }
    // Every number a cell can hold, as its 16 bits: the scan of the full table stays branch-free,
    // and a number outside 1..PolyCount is looked for afterwards.
    std::vector<uint8_t> listed(1u << 16);
    for (int i = -SectorsNum; i <= SectorsNum; ++i) {
        for (int j = -SectorsNum; j <= SectorsNum; ++j) {
            const TSectorCell& cell = m.SectorGrid.Cell(i, j);
            for (int e = 0; e < cell.Count; ++e) listed[static_cast<uint16_t>(cell.Polys[e])] = 1;
            if (cell.Count >= MaxCellEntries) {
                MapProblem& p = out.Add(ProblemKind::SectorFull, ProblemSeverity::Warning,
                                        ProblemObject::Sector, 0, cell.Count);
                p.CellX = static_cast<int16_t>(i);
                p.CellY = static_cast<int16_t>(j);
                Place(p, static_cast<float>(i) * n, static_cast<float>(j) * n);
            }
        }
    }
    bool stale = listed[0] != 0;
    for (size_t k = static_cast<size_t>(std::max(m.PolyCount, 0)) + 1; k < listed.size() && !stale;
         ++k)
        stale = listed[k] != 0;
    // One is enough: the table as a whole is out of date.
    for (int i = -SectorsNum; i <= SectorsNum && stale; ++i) {
        for (int j = -SectorsNum; j <= SectorsNum && stale; ++j) {
            const TSectorCell& cell = m.SectorGrid.Cell(i, j);
            for (int e = 0; e < cell.Count && stale; ++e) {
                const int16_t poly = cell.Polys[e];
                if (poly >= 1 && poly <= m.PolyCount) continue;
                stale = false;
                MapProblem& p = out.Add(ProblemKind::SectorTableStale, ProblemSeverity::Error,
                                        ProblemObject::Sector, 0, poly);
                p.CellX = static_cast<int16_t>(i);
                p.CellY = static_cast<int16_t>(j);
                Place(p, static_cast<float>(i) * n, static_cast<float>(j) * n);
            }
        }
    }
    const int64_t half = static_cast<int64_t>(SectorsNum) * n;
    for (int k = 1; k <= polygons; ++k) {
        const auto i = static_cast<size_t>(k);
        if (listed[i] || skip[i]) continue;
        const PolygonVertices& v = m.Vertices[i];
        MapProblem& p = out.Add(ProblemKind::PolygonInNoSector, ProblemSeverity::Error,
                                ProblemObject::Polygon, k);
        PlaceAtPolygon(p, v);
        int32_t sx = 0, sy = 0;
        bool searched = true;
        bool outside = true;
        for (const TMapVertex& c : v)
            outside = outside && !(std::fabs(c.X) <= half && std::fabs(c.Y) <= half);
        NoSectorCause cause = NoSectorCause::Stale;
        if (outside) {
            cause = NoSectorCause::Outside;
        } else if (FirstSamplePoint(v, m.Normals[i], half, sx, sy, searched)) {
            const int cx = SectorOfSample(sx, n), cy = SectorOfSample(sy, n);
            if (TSectorGrid::Valid(cx, cy) && m.SectorGrid.Cell(cx, cy).Count >= MaxCellEntries) {
                cause = NoSectorCause::Full;
                p.CellX = static_cast<int16_t>(cx);
                p.CellY = static_cast<int16_t>(cy);
            }
        } else if (searched) {
            cause = NoSectorCause::Thin;
        }
        p.Detail = static_cast<uint8_t>(cause);
    }
}

// The half-width of the sector square the map has, or, while the table is not current, the one
// the next compile would give it, with the move that compile would make.
struct MapSquare {
    bool Known = false;
    double Half = 0;
    double ShiftX = 0, ShiftY = 0;
};

MapSquare SquareOf(const Document& doc, int32_t polygons, bool current) {
    MapSquare s;
    const TPolyMap& m = doc.Map;
    if (current) {
        if (m.SectorsDivision <= 0) return s;
        s.Known = true;
        s.Half = static_cast<double>(SectorsNum) * m.SectorsDivision;
        return s;
    }
    if (polygons == 0) return s;
    float minX = 1e11f, maxX = -1e11f, minY = 1e11f, maxY = -1e11f;
    for (int k = 1; k <= polygons; ++k)
        for (const TMapVertex& p : m.Vertices[static_cast<size_t>(k)]) {
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y);
            maxY = std::max(maxY, p.Y);
        }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) ||
        !std::isfinite(maxY))
        return s;
    s.ShiftX = std::fabs(minX) - (std::fabs(minX) + std::fabs(maxX)) / 2.0;
    s.ShiftY = std::fabs(minY) - (std::fabs(minY) + std::fabs(maxY)) / 2.0;
    double farthest = 0;
    for (int k = 1; k <= polygons; ++k)
        for (const TMapVertex& p : m.Vertices[static_cast<size_t>(k)])
            farthest = std::max({farthest, std::fabs(p.X + s.ShiftX), std::fabs(p.Y + s.ShiftY)});
    s.Known = true;
    s.Half = static_cast<double>(SectorsNum) * RoundToInt32((farthest + 100.0) / 25.0);
    return s;
}

void CheckOutside(const Document& doc, const MapSquare& sq, Collector& out) {
    if (!sq.Known) return;
    const auto other = static_cast<int32_t>(std::min(sq.Half, 2e9));
    auto check = [&](ProblemObject object, int slot, double x, double y) {
        const double mx = x + sq.ShiftX, my = y + sq.ShiftY;
        if (std::fabs(mx) <= sq.Half && std::fabs(my) <= sq.Half) return;
        if (std::isnan(mx) || std::isnan(my)) return;
        MapProblem& p =
            out.Add(ProblemKind::OutsideMap, ProblemSeverity::Warning, object, slot, other);
        Place(p, static_cast<float>(x), static_cast<float>(y));
    };
    for (int s = 1; s <= MaxSpawns; ++s)
        if (const TMapSpawnPoint& p = doc.Spawns[s]; p.Active)
            check(ProblemObject::Spawn, s, p.X, p.Y);
    for (int s = 1; s <= MaxProps; ++s)
        if (const TMapProp& p = doc.Props[s]; p.Active) check(ProblemObject::Prop, s, p.X, p.Y);
    for (int s = 1; s <= MaxColliders; ++s)
        if (const TMapCollider& c = doc.Colliders[s]; c.Active)
            check(ProblemObject::Collider, s, c.X, c.Y);
    for (int s = 1; s <= MaxWaypoints; ++s)
        if (const TMapWaypoint& w = doc.Map.Waypoints[s]; w.Active)
            check(ProblemObject::Waypoint, s, w.X, w.Y);
}

void CheckScenery(const Document& doc, const MapCheckInputs& in, Collector& out) {
    const int count = std::min(doc.SceneryCount(), MaxSceneries);
    std::vector<int32_t> uses(static_cast<size_t>(count) + 1);
    std::vector<int32_t> firstProp(static_cast<size_t>(count) + 1);
    for (int s = 1; s <= MaxProps; ++s) {
        const TMapProp& p = doc.Props[s];
        if (!p.Active || p.Style < 1 || p.Style > count) continue;
        if (uses[p.Style]++ == 0) firstProp[p.Style] = s;
    }
    for (int e = 1; e <= count; ++e) {
        const auto i = static_cast<size_t>(e);
        const std::string& name = doc.Scenery.Names[i];
        if (uses[i] > 0 && i < in.MissingImages.size() && in.MissingImages[i]) {
            MapProblem& p = out.Add(ProblemKind::SceneryImageMissing, ProblemSeverity::Error,
                                    ProblemObject::SceneryEntry, e, uses[i]);
            p.Text = name;
            const TMapProp& first = doc.Props[firstProp[i]];
            Place(p, first.X, first.Y);
        }
        if (name.size() > static_cast<size_t>(SceneryNameCapacity)) {
            MapProblem& p =
                out.Add(ProblemKind::NameTooLong, ProblemSeverity::Warning,
                        ProblemObject::SceneryEntry, e, static_cast<int32_t>(name.size()));
            p.Text = name;
        }
    }
    if (in.MissingImages.empty() && count > 0) {
        MapProblem& p =
            out.Add(ProblemKind::SceneryImagesUnchecked, ProblemSeverity::Note, ProblemObject::Map);
        p.Text = in.SceneryFolder;
    }
    for (int e = 1; e <= count; ++e) {
        if (uses[static_cast<size_t>(e)] > 0) continue;
        MapProblem& p = out.Add(ProblemKind::SceneryUnused, ProblemSeverity::Note,
                                ProblemObject::SceneryEntry, e);
        p.Text = doc.Scenery.Names[static_cast<size_t>(e)];
    }
}

void CheckWaypoints(const Document& doc, Collector& out) {
    const auto& wp = doc.Map.Waypoints;
    // The active flags on their own: a link's target is looked up a hundred thousand times on a
    // full map, and the records are 112 bytes each.
    std::vector<uint8_t> active(MaxWaypoints + 1);
    for (int s = 1; s <= MaxWaypoints; ++s) active[static_cast<size_t>(s)] = wp[s].Active != 0;
    auto valid = [&](int32_t t) {
        return t >= 1 && t <= MaxWaypoints && active[static_cast<size_t>(t)];
    };
    // Who links to each waypoint, so that a link's way back is found without searching.
    std::vector<int32_t> firstIn(MaxWaypoints + 2), incoming;
    for (int s = 1; s <= MaxWaypoints; ++s) {
        if (!wp[s].Active) continue;
        const int count = UsableConnections(wp[s]);
        for (int c = 0; c < count; ++c)
            if (const int32_t t = wp[s].Connections[c]; valid(t))
                ++firstIn[static_cast<size_t>(t) + 1];
    }
    for (size_t t = 1; t < firstIn.size(); ++t) firstIn[t] += firstIn[t - 1];
    incoming.resize(static_cast<size_t>(firstIn.back()));
    std::vector<int32_t> fill(firstIn.begin(), firstIn.end() - 1);
    for (int s = 1; s <= MaxWaypoints; ++s) {
        if (!wp[s].Active) continue;
        const int count = UsableConnections(wp[s]);
        for (int c = 0; c < count; ++c)
            if (const int32_t t = wp[s].Connections[c]; valid(t))
                incoming[static_cast<size_t>(fill[static_cast<size_t>(t)]++)] = s;
    }

    // Marks hold the waypoint being checked: `linksBack` the waypoints that lead to it, `seen`
    // the targets it has already been checked against (a target joined twice counts once).
    std::vector<int32_t> linksBack(MaxWaypoints + 1), seen(MaxWaypoints + 1);
    std::vector<uint8_t> reached(MaxWaypoints + 1);
    auto place = [&](MapProblem& p, const TMapWaypoint& w) {
        Place(p, static_cast<float>(w.X), static_cast<float>(w.Y));
    };
    for (int s = 1; s <= MaxWaypoints; ++s) {
        const TMapWaypoint& w = wp[s];
        if (!w.Active) continue;
        if (w.ConnectionsNum < 0 || w.ConnectionsNum > MaxConnections) {
            place(out.Add(ProblemKind::WaypointBadCount, ProblemSeverity::Error,
                          ProblemObject::Waypoint, s, w.ConnectionsNum),
                  w);
            continue;
        }
        const auto us = static_cast<size_t>(s);
        for (int32_t i = firstIn[us]; i < firstIn[us + 1]; ++i)
            linksBack[static_cast<size_t>(incoming[static_cast<size_t>(i)])] = s;
        for (int c = 0; c < w.ConnectionsNum; ++c) {
            const int32_t t = w.Connections[c];
            if (t == s || !valid(t)) {
                // The same broken target twice is one problem.
                bool again = false;
                for (int d = 0; d < c && !again; ++d) again = w.Connections[d] == t;
                if (!again)
                    place(out.Add(ProblemKind::WaypointBrokenLink, ProblemSeverity::Error,
                                  ProblemObject::Waypoint, s, t),
                          w);
                continue;
            }
            const auto ut = static_cast<size_t>(t);
            if (seen[ut] == s) continue;
            seen[ut] = s;
            reached[ut] = 1;
            if (linksBack[ut] != s)
                place(out.Add(ProblemKind::WaypointOneWay, ProblemSeverity::Note,
                              ProblemObject::Waypoint, s, t),
                      w);
        }
    }
    for (int s = 1; s <= MaxWaypoints; ++s) {
        const TMapWaypoint& w = wp[s];
        if (!w.Active || reached[static_cast<size_t>(s)] || w.ConnectionsNum != 0) continue;
        place(
            out.Add(ProblemKind::WaypointAlone, ProblemSeverity::Note, ProblemObject::Waypoint, s),
            w);
    }
}

void CheckCapacities(const Document& doc, int32_t polygons, Collector& out) {
    auto add = [&](ProblemSeverity severity, CapacityTable table, int32_t count) {
        out.Add(ProblemKind::Capacity, severity, ProblemObject::Map, 0, count).Detail =
            static_cast<uint8_t>(table);
    };
    const int32_t limit = doc.PolyLimit();
    if (polygons > limit)
        add(ProblemSeverity::Warning, CapacityTable::PolygonsOverLimit, polygons);
    else if (NearlyFull(polygons, limit))
        add(ProblemSeverity::Note, CapacityTable::Polygons, polygons);
    const int32_t props = ActiveCount(doc.Props);
    if (props > 500)
        add(ProblemSeverity::Warning, CapacityTable::SceneriesOver500, props);
    else if (props > 255)
        add(doc.LegacyMode ? ProblemSeverity::Warning : ProblemSeverity::Note,
            CapacityTable::SceneriesOver255, props);
    const int32_t waypoints = ActiveCount(doc.Map.Waypoints);
    if (waypoints > 500)
        add(ProblemSeverity::Warning, CapacityTable::WaypointsOver500, waypoints);
    else if (NearlyFull(waypoints, 500))
        add(ProblemSeverity::Note, CapacityTable::Waypoints, waypoints);
    if (const int32_t spawns = ActiveCount(doc.Spawns); NearlyFull(spawns, MaxSpawns))
        add(ProblemSeverity::Note, CapacityTable::SpawnPoints, spawns);
    if (const int32_t colliders = ActiveCount(doc.Colliders); NearlyFull(colliders, MaxColliders))
        add(ProblemSeverity::Note, CapacityTable::Colliders, colliders);
    if (NearlyFull(doc.SceneryCount(), MaxSceneries))
        add(ProblemSeverity::Note, CapacityTable::SceneryList, doc.SceneryCount());
}

}  // namespace

std::vector<MapProblem> CheckMap(const Document& doc, const MapCheckInputs& in) {
    Collector out;
    const TPolyMap& m = doc.Map;
    const int32_t stored = std::clamp(m.PolyCount, 0, MaxPolygons);
    const int32_t polygons =
        in.PolygonBeingDrawn > 0 && in.PolygonBeingDrawn == stored ? stored - 1 : stored;

    // Polygons that are no triangle at all; the table's checks pass over them.
    std::vector<uint8_t> degenerate(static_cast<size_t>(stored) + 1);
    for (int k = 1; k <= polygons; ++k) {
        const PolygonVertices& v = m.Vertices[static_cast<size_t>(k)];
        const bool finite = Finite(v);
        if (finite && PolygonCross(v) != 0.0f) continue;
        degenerate[static_cast<size_t>(k)] = 1;
        MapProblem& p = out.Add(ProblemKind::DegeneratePolygon, ProblemSeverity::Error,
                                ProblemObject::Polygon, k);
        p.Detail = finite ? 0 : 1;
        PlaceAtPolygon(p, v);
    }

    if (polygons == 0) {
        out.Add(ProblemKind::NoPolygons, ProblemSeverity::Note, ProblemObject::Map);
    } else if (!in.SectorTableCurrent) {
        out.Add(ProblemKind::NotCompiled, ProblemSeverity::Error, ProblemObject::Map);
    } else {
        CheckSectorTable(doc, polygons, degenerate, out);
    }
    CheckOutside(doc, SquareOf(doc, polygons, in.SectorTableCurrent), out);
    CheckScenery(doc, in, out);
    CheckWaypoints(doc, out);

    if (doc.Settings.MapName.size() > static_cast<size_t>(MapNameCapacity))
        out.Add(ProblemKind::NameTooLong, ProblemSeverity::Warning, ProblemObject::Map, 0,
                static_cast<int32_t>(doc.Settings.MapName.size()));
    if (doc.TextureName.size() > static_cast<size_t>(TextureNameCapacity))
        out.Add(ProblemKind::NameTooLong, ProblemSeverity::Warning, ProblemObject::Texture, 0,
                static_cast<int32_t>(doc.TextureName.size()))
            .Text = doc.TextureName;
    CheckCapacities(doc, polygons, out);

    if (polygons > 0) {
        bool playerSpawn = false;
        for (int s = 1; s <= MaxSpawns && !playerSpawn; ++s)
            playerSpawn =
                doc.Spawns[s].Active && doc.Spawns[s].Team >= 0 && doc.Spawns[s].Team <= 4;
        if (!playerSpawn)
            out.Add(ProblemKind::NoPlayerSpawn, ProblemSeverity::Warning, ProblemObject::Map);
    }

    for (size_t k = 0; k < ProblemKindCount; ++k) {
        if (out.Counts[k] <= MaxProblemsOfAKind) continue;
        MapProblem& p = out.ListOf(out.Severities[k]).emplace_back();
        p.Kind = ProblemKind::MoreOfAKind;
        p.Severity = out.Severities[k];
        p.Other = out.Counts[k] - MaxProblemsOfAKind;
        p.Detail = static_cast<uint8_t>(k);
    }

    std::vector<MapProblem> all;
    all.reserve(out.Errors.size() + out.Warnings.size() + out.Notes.size());
    all.insert(all.end(), std::make_move_iterator(out.Errors.begin()),
               std::make_move_iterator(out.Errors.end()));
    all.insert(all.end(), std::make_move_iterator(out.Warnings.begin()),
               std::make_move_iterator(out.Warnings.end()));
    all.insert(all.end(), std::make_move_iterator(out.Notes.begin()),
               std::make_move_iterator(out.Notes.end()));
    return all;
}

std::vector<MapProblem> ReadWarningProblems(const std::vector<std::string>& warnings) {
    std::vector<MapProblem> out;
    for (const std::string& w : warnings) {
        MapProblem& p = out.emplace_back();
        p.Kind = ProblemKind::ReadWarning;
        p.Severity = ProblemSeverity::Warning;
        p.Text = w;
    }
    return out;
}

namespace {

std::string N(int64_t v) {
    return std::to_string(v);
}

std::string Sector(const MapProblem& p) {
    return "sector (" + N(p.CellX) + ", " + N(p.CellY) + ")";
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string ObjectName(const MapProblem& p) {
    switch (p.Object) {
        case ProblemObject::Polygon:
            return "Polygon " + N(p.Number);
        case ProblemObject::Sector:
            return "Sector (" + N(p.CellX) + ", " + N(p.CellY) + ")";
        case ProblemObject::SceneryEntry:
            return "Scenery " + Quoted(p.Text) + " (entry " + N(p.Number) + " of the list)";
        case ProblemObject::Prop:
            return "Placed scenery " + N(p.Number);
        case ProblemObject::Spawn:
            return "Spawn point " + N(p.Number);
        case ProblemObject::Collider:
            return "Collider " + N(p.Number);
        case ProblemObject::Waypoint:
            return "Waypoint " + N(p.Number);
        case ProblemObject::Texture:
            return "The texture name " + Quoted(p.Text);
        case ProblemObject::Map:
            break;
    }
    return "The map";
}

std::string CapacityText(const MapProblem& p) {
    const std::string count = N(p.Other);
    switch (static_cast<CapacityTable>(p.Detail)) {
        case CapacityTable::Polygons:
            return count + " polygons of the 10000 a map holds: the map is nearly full.";
        case CapacityTable::PolygonsOverLimit:
            return count + " polygons: an old polymap map holds 400.";
        case CapacityTable::SceneriesOver500:
            return count + " placed sceneries: the game shows at most 500.";
        case CapacityTable::SceneriesOver255:
            return count + " placed sceneries: older versions of the game show only 255.";
        case CapacityTable::WaypointsOver500:
            return count + " waypoints: the game's bots use at most 500.";
        case CapacityTable::Waypoints:
            return count + " waypoints of the 500 the game's bots use.";
        case CapacityTable::SpawnPoints:
            return count + " spawn points of the 255 a map holds.";
        case CapacityTable::Colliders:
            return count + " colliders of the 128 a map holds.";
        case CapacityTable::SceneryList:
            return count + " scenery list entries of the 1000 a map holds.";
    }
    return count;
}

// What the problems of a kind are about, for the line that counts those not listed.
std::string KindNoun(ProblemKind kind) {
    switch (kind) {
        case ProblemKind::ReadWarning:
            return "problems reading the file";
        case ProblemKind::SectorTableStale:
            return "sectors out of date";
        case ProblemKind::PolygonInNoSector:
            return "polygons in no sector";
        case ProblemKind::SectorFull:
            return "full sectors";
        case ProblemKind::DegeneratePolygon:
            return "polygons with no area";
        case ProblemKind::SceneryImageMissing:
            return "scenery entries without an image";
        case ProblemKind::SceneryUnused:
            return "scenery entries no placed scenery uses";
        case ProblemKind::WaypointBadCount:
            return "waypoints with an impossible number of connections";
        case ProblemKind::WaypointBrokenLink:
            return "links to no waypoint";
        case ProblemKind::WaypointOneWay:
            return "one-way waypoint links";
        case ProblemKind::WaypointAlone:
            return "waypoints joined to no other";
        case ProblemKind::OutsideMap:
            return "objects outside the map";
        case ProblemKind::NameTooLong:
            return "names too long for the file";
        default:
            break;
    }
    return "problems of this kind";
}

}  // namespace

std::string DescribeProblem(const MapProblem& p) {
    const std::string who = ObjectName(p);
    switch (p.Kind) {
        case ProblemKind::ReadWarning:
            return p.Text;
        case ProblemKind::NotCompiled:
            return "The map has changed since it was last compiled: the game finds the polygons "
                   "through the sector table, which is out of date. Compile Map.";
        case ProblemKind::SectorTableStale:
            if (p.Detail == 1)
                return "The sector size is " + N(p.Other) +
                       ", so the game finds no polygon at all. Compile Map.";
            return "The sector table is out of date: " + Sector(p) + " lists polygon " +
                   N(p.Other) + ", which the map does not have. Compile Map.";
        case ProblemKind::PolygonInNoSector:
            switch (static_cast<NoSectorCause>(p.Detail)) {
                case NoSectorCause::Thin:
                    return who +
                           " is in no sector, so nothing collides with it in the game: it is "
                           "too thin for any point of the compile's 5-unit grid to lie inside "
                           "it. Make it wider.";
                case NoSectorCause::Full:
                    return who + " is in no sector, so nothing collides with it in the game: " +
                           Sector(p) + " was already full.";
                case NoSectorCause::Outside:
                    return who +
                           " is in no sector, so nothing collides with it in the game: it lies "
                           "outside the sector table. Compile Map.";
                case NoSectorCause::Stale:
                    break;
            }
            return who +
                   " is in no sector, so nothing collides with it in the game: the sector table "
                   "is older than the polygon. Compile Map.";
        case ProblemKind::SectorFull:
            return who +
                   " is full: it lists the 255 polygons a sector holds, and polygons "
                   "beyond those may not collide there. Use fewer, larger polygons there.";
        case ProblemKind::DegeneratePolygon:
            if (p.Detail == 1) return who + " has a corner at no real position. Delete it.";
            return who + " has no area (its corners lie on one line). Delete it.";
        case ProblemKind::SceneryImageMissing:
            return who +
                   " has no image: no readable file of that name is in the scenery "
                   "folder, so " +
                   (p.Other == 1 ? std::string("the placed scenery that uses it does")
                                 : "the " + N(p.Other) + " placed sceneries that use it do") +
                   " not show in the game.";
        case ProblemKind::SceneryUnused:
            return who + " is used by no placed scenery. Clean removes it.";
        case ProblemKind::SceneryImagesUnchecked:
            return "Scenery images were not checked: there is no scenery folder " + p.Text + ".";
        case ProblemKind::WaypointBadCount:
            return who + " says it has " + N(p.Other) +
                   " connections (a waypoint holds 20), so bots follow none of them. Remove "
                   "the broken links.";
        case ProblemKind::WaypointBrokenLink:
            if (p.Other == p.Number) return who + " leads to itself. Remove the link.";
            if (p.Other < 1 || p.Other > MaxWaypoints)
                return who + " leads to " + N(p.Other) +
                       ", which is no waypoint number. Remove the link.";
            return who + " leads to waypoint " + N(p.Other) +
                   ", which does not exist: bots that follow it get stuck. Remove the link.";
        case ProblemKind::WaypointOneWay:
            return who + " leads to waypoint " + N(p.Other) +
                   ", which does not lead back: bots go only from " + N(p.Number) + " to " +
                   N(p.Other) + ". Join " + N(p.Other) + " to " + N(p.Number) +
                   " too where they must come back.";
        case ProblemKind::WaypointAlone:
            return who + " is joined to no other waypoint: bots never go there.";
        case ProblemKind::OutsideMap:
            return who + " lies outside the map: the sector table reaches " + N(p.Other) +
                   " units from the map's centre, and the game has nothing beyond.";
        case ProblemKind::NameTooLong:
            if (p.Object == ProblemObject::Map)
                return "The map's long name has " + N(p.Other) +
                       " characters: the file keeps the first 38.";
            if (p.Object == ProblemObject::Texture)
                return who + " has " + N(p.Other) + " characters: the file keeps the first 24.";
            return who + " has a name of " + N(p.Other) +
                   " characters: the file keeps the first 50.";
        case ProblemKind::Capacity:
            return CapacityText(p);
        case ProblemKind::NoPolygons:
            return "The map has no polygons: there is no ground to stand on.";
        case ProblemKind::MoreOfAKind:
            return "And " + N(p.Other) + " more " + KindNoun(static_cast<ProblemKind>(p.Detail)) +
                   ", not listed one by one.";
        case ProblemKind::NoPlayerSpawn:
            return "The map has no spawn point for players: add a \"Player - Default\" or a team "
                   "spawn point.";
    }
    return who;
}

std::string ProblemLine(const MapProblem& p) {
    return std::string(SeverityWord(p.Severity)) + ": " + DescribeProblem(p);
}

MapCheckInputs CheckInputsFor(const Document& doc, const std::filesystem::path& sceneryFolder,
                              const std::function<bool(const std::string&)>& imageMissing) {
    MapCheckInputs in;
    in.SectorTableCurrent = SectorTableCurrent(doc);
    std::error_code ec;
    if (!std::filesystem::is_directory(sceneryFolder, ec)) {
        in.SceneryFolder = PathToUtf8(sceneryFolder);
        return in;
    }
    const int count = std::min(doc.SceneryCount(), MaxSceneries);
    in.MissingImages.assign(static_cast<size_t>(count) + 1, 0);
    for (int e = 1; e <= count; ++e)
        in.MissingImages[static_cast<size_t>(e)] =
            imageMissing(doc.Scenery.Names[static_cast<size_t>(e)]) ? 1 : 0;
    return in;
}

const char* SeverityWord(ProblemSeverity s) {
    switch (s) {
        case ProblemSeverity::Error:
            return "error";
        case ProblemSeverity::Warning:
            return "warning";
        case ProblemSeverity::Note:
            break;
    }
    return "note";
}

bool AnyErrorOrWarning(const std::vector<MapProblem>& problems) {
    return std::any_of(problems.begin(), problems.end(),
                       [](const MapProblem& p) { return p.Severity != ProblemSeverity::Note; });
}

}  // namespace terramold
