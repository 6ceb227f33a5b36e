// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/problems.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>

#include "document/geometry.h"
#include "document/mapsettings.h"
#include "document/polymapfile.h"
#include "document/rounding.h"
#include "document/safefile.h"
#include "document/samplelattice.h"
#include "document/sectorreach.h"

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

std::vector<std::string> Problems::Kinds() const {
    std::vector<std::string> kinds;
    for (const auto& e : entries_) kinds.push_back(e.Kind);
    return kinds;
}

namespace {

bool NearlyFull(int64_t count, int64_t capacity) {
    return count * 100 >= capacity * NearlyFullPercent;
}

// Problems of one severity each, so that the list comes out in order of severity. Beyond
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
        // A kind found in several severities is counted under its gravest.
        if (Counts[k] == 0 || severity < Severities[k]) Severities[k] = severity;
        MapProblem& p =
            Counts[k]++ < MaxProblemsOfAKind ? ListOf(severity).emplace_back() : Discarded;
        p = MapProblem{};
        p.Kind = kind;
        p.Severity = severity;
        p.Object = object;
        p.Number = number;
        p.Other = other;
        return p;
    }
    void Take(const MapProblem& p) { Add(p.Kind, p.Severity, p.Object) = p; }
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

constexpr uint8_t DoesNotCollide = 3;  // the polygon type "Doesn't collide"

// The edge (1..3) whose stored normal does not point into the polygon across that edge, 0 when
// every one does. Compile Map computes the normals from corners that it moves after: they may
// be off by the rounding of a move, which is allowed for, as is a stored z, which shortens them.
int BadNormal(const PolygonVertices& v, const PolygonNormals& n) {
    const double cross =
        (static_cast<double>(v[1].X) - v[0].X) * (static_cast<double>(v[2].Y) - v[1].Y) -
        (static_cast<double>(v[1].Y) - v[0].Y) * (static_cast<double>(v[2].X) - v[1].X);
    const double turn = cross > 0 ? 1.0 : -1.0;
    double far = 1;
    for (const TMapVertex& p : v)
        far = std::max({far, std::fabs(double{p.X}), std::fabs(double{p.Y})});
    for (size_t k = 0; k < 3; ++k) {
        const TMapVertex& a = v[k];
        const TMapVertex& b = v[(k + 1) % 3];
        const double ex = static_cast<double>(b.X) - a.X, ey = static_cast<double>(b.Y) - a.Y;
        const double ix = -ey * turn, iy = ex * turn;  // into the polygon
        const double nx = n[k].X, ny = n[k].Y;
        const double along = nx * ix + ny * iy, across = nx * iy - ny * ix;
        if (!(along > 0)) return static_cast<int>(k) + 1;
        // No overflow to fear: the squares of single-precision values fit a double.
        const double length = std::sqrt(ex * ex + ey * ey);
        // The angle allowed: a thousandth of a radian, and more where the edge is short against
        // the coordinates, whose rounding then turns it further.
        const double allowed = 1e-3 + 16.0 / 16777216.0 * far / length;
        if (std::fabs(across) > allowed * along) return static_cast<int>(k) + 1;
    }
    return 0;
}

// The bits set, without the library call a processor of no popcount instruction makes of it.
int Ones(uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555ull);
    v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((v * 0x0101010101010101ull) >> 56);
}

// The first sector of a set of masks per sector column, and how many there are.
struct SectorSet {
    int32_t Count = 0;
    int16_t FirstX = 0, FirstY = 0;
    void Add(int sx, uint64_t rows) {
        if (!rows) return;
        if (Count == 0) {
            FirstX = static_cast<int16_t>(sx);
            FirstY = static_cast<int16_t>(std::countr_zero(rows) - SectorsNum);
        }
        Count += Ones(rows);
    }
};

// What the sector table's checks found, kept for the table and polygons it was found for.
struct TableJudgement {
    std::vector<MapProblem> Problems;
    bool NeedsCompile = false;
};

// Everything the table's checks read, hashed: the polygons judged, their corners, normals and
// types, the sector size and the cells the map's format keeps.
uint64_t TableFingerprint(const Document& doc, int32_t polygons) {
    constexpr uint64_t Prime = 0x100000001b3ull;
    uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&](uint64_t v) { h = (h ^ v) * Prime; };
    const TPolyMap& m = doc.Map;
    mix(static_cast<uint32_t>(polygons));
    mix(static_cast<uint32_t>(m.SectorsDivision));
    mix(doc.LegacyMode ? 1 : 0);
    for (int32_t k = 1; k <= polygons; ++k) {
        const auto i = static_cast<size_t>(k);
        for (size_t c = 0; c < 3; ++c) {
            uint64_t a, b;
            std::memcpy(&a, &m.Vertices[i][c].X, sizeof a);  // X and Y
            std::memcpy(&b, &m.Normals[i][c].X, sizeof b);
            mix(a);
            mix(b);
        }
        mix(m.PolyTypes[i]);
    }
    const int limit = doc.LegacyMode ? LegacySectorsNum : SectorsNum;
    for (int i = -limit; i <= limit; ++i)
        for (int j = -limit; j <= limit; ++j) {
            const TSectorCell& cell = m.SectorGrid.Cell(i, j);
            mix(cell.Count);
            int e = 0;
            for (; e + 4 <= cell.Count; e += 4) {
                uint64_t w;
                std::memcpy(&w, cell.Polys + e, sizeof w);
                mix(w);
            }
            for (; e < cell.Count; ++e) mix(static_cast<uint16_t>(cell.Polys[e]));
        }
    return h;
}

TableJudgement JudgeTableNow(const Document& doc, int32_t polygons, SectorReachCache* cache,
                             int threads) {
    TableJudgement out;
    const TPolyMap& m = doc.Map;
    const auto add = [&](ProblemKind kind, ProblemSeverity severity, ProblemObject object,
                         int32_t number = 0, int32_t other = 0) -> MapProblem& {
        MapProblem& p = out.Problems.emplace_back();
        p.Kind = kind;
        p.Severity = severity;
        p.Object = object;
        p.Number = number;
        p.Other = other;
        return p;
    };

    // Polygons that are no triangle at all; the table's checks pass over them. 1: degenerate, 2:
    // normals that do not fit.
    std::vector<uint8_t> skip(static_cast<size_t>(polygons) + 1);
    for (int32_t k = 1; k <= polygons; ++k) {
        const PolygonVertices& v = m.Vertices[static_cast<size_t>(k)];
        const bool finite = Finite(v);
        if (finite && PolygonCross(v) != 0.0f) continue;
        skip[static_cast<size_t>(k)] = 1;
        MapProblem& p =
            add(ProblemKind::DegeneratePolygon, ProblemSeverity::Error, ProblemObject::Polygon, k);
        p.Detail = finite ? 0 : 1;
        PlaceAtPolygon(p, v);
    }
    if (polygons == 0) return out;

    const int32_t n = m.SectorsDivision;
    if (n <= 0 || n > MaxSectorsDivision) {
        add(ProblemKind::SectorSizeInvalid, ProblemSeverity::Error, ProblemObject::Map, 0, n)
            .Detail = n <= 0 ? 0 : 1;
        out.NeedsCompile = true;
        return out;
    }

    // The normals the game tests with, where they fit the corners.
    const PolygonVertices* vertices = m.Vertices.data();
    for (int32_t k = 1; k <= polygons; ++k) {
        const auto i = static_cast<size_t>(k);
        if (skip[i]) continue;
        if (const int edge = BadNormal(m.Vertices[i], m.Normals[i])) {
            skip[i] = 2;
            const bool collides = m.PolyTypes[i] != DoesNotCollide;
            MapProblem& p = add(ProblemKind::PolygonBadNormals,
                                collides ? ProblemSeverity::Error : ProblemSeverity::Note,
                                ProblemObject::Polygon, k);
            p.Detail = static_cast<uint8_t>(edge);
            PlaceAtPolygon(p, m.Vertices[i]);
            out.NeedsCompile = true;
        }
    }
    // A given count of threads is at most what the work merits.
    if (threads > 0) threads = std::min(threads, std::max(1, polygons / 400));
    const SectorReach reach =
        FindSectorReach(vertices, m.Normals.data(), polygons, n, skip, threads, cache);

    // What the table lists, as the map's format keeps it.
    const int limit = doc.LegacyMode ? LegacySectorsNum : SectorsNum;
    const int capacity = doc.LegacyMode ? LegacyCellEntries : MaxCellEntries;
    const uint64_t kept = doc.LegacyMode ? ((uint64_t{1} << (2 * LegacySectorsNum + 1)) - 1)
                                               << (SectorsNum - LegacySectorsNum)
                                         : (uint64_t{1} << SectorGridSide) - 1;
    // Each polygon's cells, polygon by polygon: (sector column) << 6 | sector row.
    std::vector<int32_t> firstCell(static_cast<size_t>(polygons) + 2, 0);
    std::vector<uint16_t> cells;
    std::vector<uint32_t> pairs;  // polygon << 16 | cell, as the table lists them
    {
        size_t entries = 0;
        for (int i = -limit; i <= limit; ++i)
            for (int j = -limit; j <= limit; ++j)
                entries += std::min<size_t>(m.SectorGrid.Cell(i, j).Count, capacity);
        pairs.reserve(entries);
    }
    std::array<uint64_t, SectorGridSide> full{};
    std::vector<int32_t> lastCell(static_cast<size_t>(polygons) + 1, -1);
    const auto atCell = [&](MapProblem& p, int i, int j) {
        p.CellX = static_cast<int16_t>(i);
        p.CellY = static_cast<int16_t>(j);
        Place(p, static_cast<float>(i) * static_cast<float>(n),
              static_cast<float>(j) * static_cast<float>(n));
    };
    for (int i = -limit; i <= limit; ++i) {
        for (int j = -limit; j <= limit; ++j) {
            const TSectorCell& cell = m.SectorGrid.Cell(i, j);
            const int count = std::min<int>(cell.Count, capacity);
            const int32_t index = (i + SectorsNum) * SectorGridSide + j + SectorsNum;
            if (count >= capacity)
                full[static_cast<size_t>(i + SectorsNum)] |= uint64_t{1} << (j + SectorsNum);
            bool strange = false, twice = false;
            // One line a sector for each fault, naming the first entry that has it.
            const auto once = [&](bool& said, ProblemKind kind, int16_t poly) {
                if (said) return;
                said = true;
                atCell(add(kind, ProblemSeverity::Error, ProblemObject::Sector, 0, poly), i, j);
            };
            for (int e = 0; e < count; ++e) {
                const int16_t poly = cell.Polys[e];
                if (poly < 1 || poly > polygons) {
                    once(strange, ProblemKind::SectorListsNoPolygon, poly);
                    continue;
                }
                const auto ps = static_cast<size_t>(poly);
                if (lastCell[ps] == index) {
                    once(twice, ProblemKind::SectorListsTwice, poly);
                    continue;
                }
                lastCell[ps] = index;
                ++firstCell[ps + 1];
                pairs.push_back(static_cast<uint32_t>(poly) << 16 |
                                static_cast<uint32_t>((i + SectorsNum) << 6 | (j + SectorsNum)));
            }
            out.NeedsCompile = out.NeedsCompile || strange || twice;
        }
    }
    for (size_t k = 1; k < firstCell.size(); ++k) firstCell[k] += firstCell[k - 1];
    cells.resize(static_cast<size_t>(firstCell.back()));
    {
        std::vector<int32_t> fill(firstCell.begin(), firstCell.end() - 1);
        for (const uint32_t pair : pairs)
            cells[static_cast<size_t>(fill[pair >> 16]++)] = static_cast<uint16_t>(pair & 0xFFFF);
    }

    const double half = static_cast<double>(SectorsNum) * n;
    int32_t outerReach = 0;  // polygons reaching sectors the old format lacks
    for (int32_t k = 1; k <= polygons; ++k) {
        const auto i = static_cast<size_t>(k);
        if (skip[i]) continue;
        const PolygonVertices& v = vertices[i];
        SectorSet stale, absent, leftOut;
        bool reaches = false, isListed = false, outer = false;
        std::array<uint64_t, SectorGridSide> listed{};
        for (int32_t c = firstCell[i]; c < firstCell[i + 1]; ++c) {
            const uint16_t at = cells[static_cast<size_t>(c)];
            listed[at >> 6] |= uint64_t{1} << (at & 63);
        }
        // What it reaches as the format keeps it; then what the table lacks of that, and only
        // where it lacks nothing, what it lists in vain, then where full sectors left it out.
        const uint64_t* const all =
            &reach.Rows[static_cast<size_t>(reach.Block[i]) * SectorGridSide];
        std::array<uint64_t, SectorGridSide> r{};
        for (int s = SectorsNum - limit; s <= SectorsNum + limit; ++s) {
            const auto c = static_cast<size_t>(s);
            r[c] = all[c] & kept;
            stale.Add(s - SectorsNum, r[c] & ~listed[c] & ~full[c]);
        }
        for (size_t c = 0; c < SectorGridSide; ++c) {
            outer = outer || r[c] != all[c];
            reaches = reaches || r[c] != 0;
            isListed = isListed || listed[c] != 0;
        }
        if (stale.Count == 0)
            for (size_t c = 0; c < SectorGridSide; ++c)
                absent.Add(static_cast<int>(c) - SectorsNum, listed[c] & ~r[c]);
        if (stale.Count == 0 && absent.Count == 0)
            for (size_t c = 0; c < SectorGridSide; ++c)
                leftOut.Add(static_cast<int>(c) - SectorsNum, r[c] & ~listed[c] & full[c]);
        outerReach += outer;
        bool wholly = true, partly = false;
        for (const TMapVertex& c : v) {
            const bool in = std::fabs(c.X) <= half && std::fabs(c.Y) <= half;
            wholly = wholly && !in;
            partly = partly || !in;
        }
        const bool collides = m.PolyTypes[i] != DoesNotCollide;
        // A polygon nothing collides with matters to the table only as far as the table differs
        // from what a compile builds.
        const ProblemSeverity grave = collides ? ProblemSeverity::Error : ProblemSeverity::Note;
        const auto polygon = [&](ProblemKind kind, ProblemSeverity severity,
                                 const SectorSet& where) -> MapProblem& {
            MapProblem& p = add(kind, severity, ProblemObject::Polygon, k);
            p.Count = where.Count;
            p.CellX = where.FirstX;
            p.CellY = where.FirstY;
            PlaceAtPolygon(p, v);
            return p;
        };
        if (!reaches && wholly) {
            polygon(ProblemKind::PolygonInNoSector, grave, {}).Detail =
                static_cast<uint8_t>(NoSectorCause::Outside);
            out.NeedsCompile = true;
            continue;
        }
        if (stale.Count > 0) {
            if (isListed) {
                polygon(ProblemKind::PolygonMissingFromSectors, grave, stale);
            } else {
                polygon(ProblemKind::PolygonInNoSector, grave, stale).Detail =
                    static_cast<uint8_t>(NoSectorCause::Stale);
            }
            out.NeedsCompile = true;
        } else if (absent.Count > 0) {
            polygon(ProblemKind::PolygonListedWhereAbsent,
                    collides ? ProblemSeverity::Warning : ProblemSeverity::Note, absent);
            out.NeedsCompile = true;
        } else if (!reaches && !isListed && outer) {
            // It reaches only sectors the old format does not keep: the note below says so.
        } else if (!reaches && !isListed) {
            if (collides) {
                // Narrower than the grid, or wide enough but set so that the grid's points near
                // it lie on its edges (a 10 x 10 triangle with its corners on the grid).
                const double area = std::fabs(static_cast<double>(PolygonCross(v))) / 2;
                double longest = 0;
                for (size_t c = 0; c < 3; ++c)
                    longest = std::max(longest,
                                       std::hypot(static_cast<double>(v[(c + 1) % 3].X) - v[c].X,
                                                  static_cast<double>(v[(c + 1) % 3].Y) - v[c].Y));
                const bool thin = 2 * area / longest < SampleStep;
                polygon(ProblemKind::PolygonInNoSector, ProblemSeverity::Error, {}).Detail =
                    static_cast<uint8_t>(thin ? NoSectorCause::Thin : NoSectorCause::Small);
            }
        } else if (leftOut.Count > 0 && collides) {
            if (isListed) {
                polygon(ProblemKind::PolygonLeftOut, ProblemSeverity::Warning, leftOut).Other =
                    capacity;
            } else {
                MapProblem& p =
                    polygon(ProblemKind::PolygonInNoSector, ProblemSeverity::Error, leftOut);
                p.Detail = static_cast<uint8_t>(NoSectorCause::Full);
                p.Other = capacity;
            }
        }
        // Corners beyond the square: the part out there collides nowhere (corners all outside
        // with sectors reached is a polygon over the whole square, and beyond it too).
        if (partly && reaches && stale.Count == 0 && absent.Count == 0) {
            polygon(ProblemKind::PolygonPartlyOutside,
                    collides ? ProblemSeverity::Warning : ProblemSeverity::Note, {})
                .Other = static_cast<int32_t>(std::min(half, 2e9));
            out.NeedsCompile = true;
        }
    }
    if (outerReach > 0)
        add(ProblemKind::OldFormatOuterSectors, ProblemSeverity::Note, ProblemObject::Map).Count =
            outerReach;
    return out;
}

// The judgements of the last few tables: the window asks after every change, and most changes
// leave the polygons and the table as they were.
class JudgementCache {
  public:
    TableJudgement Judge(const Document& doc, int32_t polygons, SectorReachCache* cache,
                         int threads) {
        const uint64_t key = TableFingerprint(doc, polygons);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->first == key) {
                    entries_.splice(entries_.begin(), entries_, it);
                    return it->second;
                }
        }
        TableJudgement j = JudgeTableNow(doc, polygons, cache, threads);
        const std::lock_guard<std::mutex> lock(mutex_);
        entries_.emplace_front(key, j);
        if (entries_.size() > 4) entries_.pop_back();
        return j;
    }

    void Forget() {
        const std::lock_guard<std::mutex> lock(mutex_);
        entries_.clear();
    }

  private:
    std::mutex mutex_;
    std::list<std::pair<uint64_t, TableJudgement>> entries_;
};

JudgementCache& Judgements() {
    static JudgementCache cache;
    return cache;
}

TableJudgement JudgeTable(const Document& doc, int32_t polygons, SectorReachCache* reach = nullptr,
                          int threads = 0) {
    return Judgements().Judge(doc, polygons, reach, threads);
}

int32_t PolygonsJudged(const Document& doc, int32_t polygonBeingDrawn) {
    const int32_t stored = std::clamp(doc.Map.PolyCount, 0, MaxPolygons);
    return polygonBeingDrawn > 0 && polygonBeingDrawn == stored ? stored - 1 : stored;
}

// The half-width of the sector square the map has, or, while the table wants a compile, the one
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
        if (!p.Active) continue;
        if (p.Style < 1 || p.Style > count) {
            MapProblem& bad = out.Add(ProblemKind::PropBadScenery, ProblemSeverity::Warning,
                                      ProblemObject::Prop, s, p.Style);
            bad.Count = count;
            Place(bad, p.X, p.Y);
        } else if (uses[p.Style]++ == 0) {
            firstProp[p.Style] = s;
        }
        if (p.Level >= PropLevelCount)
            Place(out.Add(ProblemKind::PropBadLevel, ProblemSeverity::Warning, ProblemObject::Prop,
                          s, p.Level),
                  p.X, p.Y);
    }
    for (int e = 1; e <= count; ++e) {
        const auto i = static_cast<size_t>(e);
        const std::string& name = doc.Scenery.Names[i];
        if (uses[i] > 0 && i < in.MissingImages.size() && in.MissingImages[i]) {
            MapProblem& p = out.Add(ProblemKind::SceneryImageMissing, ProblemSeverity::Error,
                                    ProblemObject::SceneryEntry, e);
            p.Count = uses[i];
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
    // An old polymap file has no list of its own: its fixed catalogue cannot lose an entry.
    if (doc.LegacyMode) return;
    for (int e = 1; e <= count; ++e) {
        if (uses[static_cast<size_t>(e)] > 0) continue;
        MapProblem& p = out.Add(ProblemKind::SceneryUnused, ProblemSeverity::Note,
                                ProblemObject::SceneryEntry, e);
        p.Text = doc.Scenery.Names[static_cast<size_t>(e)];
    }
}

void CheckSettings(const Document& doc, int32_t polygons, Collector& out) {
    const MapSettings& s = doc.Settings;
    const auto unlisted = [&](MapSetting which, int32_t value) {
        out.Add(ProblemKind::SettingUnlisted, ProblemSeverity::Warning, ProblemObject::Map, 0,
                value)
            .Detail = static_cast<uint8_t>(which);
    };
    // An old polymap file holds none of these: its map keeps the panel's.
    if (!doc.LegacyMode) {
        if (!JetBarShows(s.JetAmount)) unlisted(MapSetting::JetAmount, s.JetAmount);
        if (s.Weather >= WeatherItemCount) unlisted(MapSetting::Weather, s.Weather);
        if (s.Steps >= StepItemCount) unlisted(MapSetting::Steps, s.Steps);
    }
    for (int32_t k = 1; k <= polygons; ++k) {
        const uint8_t type = doc.Map.PolyTypes[static_cast<size_t>(k)];
        if (type < PolygonTypeCount) continue;
        PlaceAtPolygon(out.Add(ProblemKind::PolygonBadType, ProblemSeverity::Warning,
                               ProblemObject::Polygon, k, type),
                       doc.Map.Vertices[static_cast<size_t>(k)]);
    }
    for (int slot = 1; slot <= MaxSpawns; ++slot) {
        const TMapSpawnPoint& p = doc.Spawns[slot];
        if (!p.Active || (p.Team >= 0 && p.Team < SpawnTypeCount)) continue;
        Place(out.Add(ProblemKind::SpawnBadType, ProblemSeverity::Warning, ProblemObject::Spawn,
                      slot, p.Team),
              static_cast<float>(p.X), static_cast<float>(p.Y));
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
    const int32_t polygons = PolygonsJudged(doc, in.PolygonBeingDrawn);

    const TableJudgement table = in.KeepTableJudgement
                                     ? JudgeTable(doc, polygons, in.ReachCache, in.ReachThreads)
                                     : JudgeTableNow(doc, polygons, in.ReachCache, in.ReachThreads);
    for (const MapProblem& p : table.Problems) out.Take(p);
    if (polygons == 0) out.Add(ProblemKind::NoPolygons, ProblemSeverity::Note, ProblemObject::Map);
    CheckOutside(doc, SquareOf(doc, polygons, !table.NeedsCompile), out);
    CheckScenery(doc, in, out);
    CheckWaypoints(doc, out);
    CheckSettings(doc, polygons, out);

    if (doc.Settings.MapName.size() > static_cast<size_t>(MapNameCapacity) && !doc.LegacyMode)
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
    for (auto* list : {&out.Errors, &out.Warnings, &out.Notes}) {
        // By kind, the count of the rest last; within a kind in the order found, by object.
        std::stable_sort(list->begin(), list->end(),
                         [](const MapProblem& a, const MapProblem& b) { return a.Kind < b.Kind; });
        all.insert(all.end(), std::make_move_iterator(list->begin()),
                   std::make_move_iterator(list->end()));
    }
    return all;
}

void ForgetTableJudgements() {
    Judgements().Forget();
}

bool SectorTableNeedsCompile(const Document& doc, int32_t polygonBeingDrawn) {
    const int32_t polygons = PolygonsJudged(doc, polygonBeingDrawn);
    return polygons > 0 && JudgeTable(doc, polygons).NeedsCompile;
}

namespace {

// Reader warnings about what the map still holds once read: its own checks report those.
bool CheckedInTheMap(const std::string& kind) {
    static const char* const kinds[] = {"division", "cell",    "connnum", "connection",
                                        "style",    "level",   "team",    "polytype",
                                        "jet",      "weather", "steps",   "images"};
    return std::any_of(std::begin(kinds), std::end(kinds),
                       [&](const char* k) { return kind == k; });
}

}  // namespace

std::vector<MapProblem> ReadWarningProblems(const std::vector<std::string>& warnings,
                                            const std::vector<std::string>& kinds) {
    std::vector<MapProblem> out;
    for (size_t i = 0; i < warnings.size(); ++i) {
        if (i < kinds.size() && CheckedInTheMap(kinds[i])) continue;
        MapProblem& p = out.emplace_back();
        p.Kind = ProblemKind::ReadWarning;
        p.Severity = ProblemSeverity::Warning;
        p.Text = warnings[i];
    }
    return out;
}

namespace {

std::string N(int64_t v) {
    return std::to_string(v);
}

// A coordinate as the author reads it: whole, or to a tenth.
std::string Coordinate(float v) {
    char buf[48];
    if (v == std::round(v) && std::fabs(v) < 1e15f)
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v) + 0.0);
    else
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

std::string Sector(int x, int y) {
    return "sector (" + N(x) + ", " + N(y) + ")";
}

std::string Sector(const MapProblem& p) {
    return Sector(p.CellX, p.CellY);
}

// A sector the line is about, with where its middle lies on the map.
std::string SectorWithPlace(const MapProblem& p) {
    return Sector(p) + (p.HasPlace ? " at (" + Coordinate(p.X) + ", " + Coordinate(p.Y) + ")" : "");
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string Plural(int64_t n, const char* one, const char* many) {
    return N(n) + " " + (n == 1 ? one : many);
}

// "sector (3, 4)" or "sector (3, 4) and 6 more".
std::string Sectors(const MapProblem& p) {
    return Sector(p) + (p.Count > 1 ? " and " + N(p.Count - 1) + " more" : "");
}

std::string ObjectName(const MapProblem& p) {
    const std::string at =
        p.HasPlace ? " at (" + Coordinate(p.X) + ", " + Coordinate(p.Y) + ")" : "";
    switch (p.Object) {
        case ProblemObject::Polygon:
            return "Polygon " + N(p.Number) + at;
        case ProblemObject::Sector:
            return "Sector (" + N(p.CellX) + ", " + N(p.CellY) + ")";
        case ProblemObject::SceneryEntry:
            return "Scenery " + Quoted(p.Text) + " (entry " + N(p.Number) + " of the list)";
        case ProblemObject::Prop:
            return "Placed scenery " + N(p.Number) + at;
        case ProblemObject::Spawn:
            return "Spawn point " + N(p.Number) + at;
        case ProblemObject::Collider:
            return "Collider " + N(p.Number) + at;
        case ProblemObject::Waypoint:
            return "Waypoint " + N(p.Number) + at;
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

std::string SettingText(const MapProblem& p) {
    switch (static_cast<MapSetting>(p.Detail)) {
        case MapSetting::JetAmount:
            return "The jet fuel amount " + N(p.Other) +
                   " is none the jet bar can show; the map keeps it as it is.";
        case MapSetting::Weather:
            return "The weather number " + N(p.Other) + " names no weather.";
        case MapSetting::Steps:
            break;
    }
    return "The step sound number " + N(p.Other) + " names no step sound.";
}

// What the problems of a kind are about, for the line that counts those not listed.
std::string KindNoun(ProblemKind kind) {
    switch (kind) {
        case ProblemKind::ReadWarning:
            return "problems reading the file";
        case ProblemKind::SectorListsNoPolygon:
            return "sectors listing polygons the map lacks";
        case ProblemKind::SectorListsTwice:
            return "sectors listing a polygon twice";
        case ProblemKind::PolygonInNoSector:
            return "polygons in no sector";
        case ProblemKind::PolygonMissingFromSectors:
            return "polygons missing from sectors they reach";
        case ProblemKind::PolygonListedWhereAbsent:
            return "polygons listed in sectors they do not reach";
        case ProblemKind::PolygonLeftOut:
            return "polygons left out of full sectors";
        case ProblemKind::PolygonPartlyOutside:
            return "polygons reaching beyond the sector table";
        case ProblemKind::PolygonBadNormals:
            return "polygons whose normals do not fit their corners";
        case ProblemKind::DegeneratePolygon:
            return "polygons with no area";
        case ProblemKind::PolygonBadType:
            return "polygons of no known type";
        case ProblemKind::SceneryImageMissing:
            return "scenery entries without an image";
        case ProblemKind::SceneryUnused:
            return "scenery entries no placed scenery uses";
        case ProblemKind::PropBadScenery:
            return "placed sceneries using no entry of the list";
        case ProblemKind::PropBadLevel:
            return "placed sceneries on no level";
        case ProblemKind::SpawnBadType:
            return "spawn points of no known type";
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

std::string NoSectorText(const MapProblem& p, const std::string& who) {
    const std::string lead = who + " is in no sector, so nothing collides with it in the game: ";
    switch (static_cast<NoSectorCause>(p.Detail)) {
        case NoSectorCause::Thin:
            return lead +
                   "it is too thin for any point of the compile's 5-unit grid to lie inside it. "
                   "Make it wider.";
        case NoSectorCause::Small:
            return lead +
                   "no point of the compile's 5-unit grid lies inside it; those near it lie on "
                   "its edges, which count as outside. Make it larger or move it off the grid.";
        case NoSectorCause::Full:
            return lead + "it was left out of " + Sectors(p) + ", which already held the " +
                   N(p.Other) + " polygons a sector holds. Use fewer, larger polygons there.";
        case NoSectorCause::Outside:
            return lead + "it lies outside the sector table. Compile Map.";
        case NoSectorCause::Stale:
            break;
    }
    return lead + "the sector table is older than the polygon, which reaches " + Sectors(p) +
           ". Compile Map.";
}

}  // namespace

SectorSquare SectorSquareOf(int cellX, int cellY, int32_t division) {
    const float n = static_cast<float>(division);
    const float x = static_cast<float>(cellX) * n, y = static_cast<float>(cellY) * n;
    return {x - n / 2, y - n / 2, x + n / 2, y + n / 2};
}

std::string DescribeProblem(const MapProblem& p) {
    const std::string who = ObjectName(p);
    switch (p.Kind) {
        case ProblemKind::ReadWarning:
            return p.Text;
        case ProblemKind::SectorSizeInvalid:
            if (p.Detail == 1)
                return "The sector size is " + N(p.Other) + ", larger than Compile Map makes (" +
                       N(MaxSectorsDivision) + "). Compile Map.";
            return "The sector size is " + N(p.Other) +
                   ", so the game finds no polygon at all. Compile Map.";
        case ProblemKind::SectorListsNoPolygon:
            return "The sector table is out of date: " + SectorWithPlace(p) + " lists polygon " +
                   N(p.Other) + ", which the map does not have. Compile Map.";
        case ProblemKind::SectorListsTwice:
            return "The sector table is not as Compile Map builds it: " + SectorWithPlace(p) +
                   " lists polygon " + N(p.Other) + " more than once. Compile Map.";
        case ProblemKind::PolygonInNoSector:
            return NoSectorText(p, who);
        case ProblemKind::PolygonMissingFromSectors:
            return who + " is missing from " + Sectors(p) +
                   ", which it reaches: nothing collides with it there, as the sector table is "
                   "older than the polygon. Compile Map.";
        case ProblemKind::PolygonListedWhereAbsent:
            return who + " is listed in " + Sectors(p) +
                   ", which it does not reach: the sector table is older than the polygon. "
                   "Compile Map.";
        case ProblemKind::PolygonLeftOut:
            return who + " was left out of " + Sectors(p) + ", which already held the " +
                   N(p.Other) +
                   " polygons a sector holds: nothing collides with it there. Use fewer, larger "
                   "polygons there.";
        case ProblemKind::PolygonPartlyOutside:
            return who + " reaches beyond the sector table, which ends " + N(p.Other) +
                   " units from the map's centre: nothing collides with the part beyond. "
                   "Compile Map.";
        case ProblemKind::PolygonBadNormals:
            return who + " has an edge normal (" + N(p.Detail) +
                   " of 3) that does not point into it, so the game's collisions with it go "
                   "wrong. Compile Map.";
        case ProblemKind::DegeneratePolygon:
            if (p.Detail == 1) return who + " has a corner at no real position. Delete it.";
            return who + " has no area (its corners lie on one line). Delete it.";
        case ProblemKind::PolygonBadType:
            return who + " has type " + N(p.Other) + ", which names no polygon type.";
        case ProblemKind::OldFormatOuterSectors:
            return Plural(p.Count, "polygon reaches", "polygons reach") +
                   " sectors beyond the middle 31 x 31 that an old polymap file keeps: in that "
                   "format nothing collides with them there.";
        case ProblemKind::SceneryImageMissing:
            return who +
                   " has no image: no readable picture of that name is in the scenery folder "
                   "(names are matched as on Windows, where the game runs: without regard to "
                   "case, trailing spaces and dots left out), so " +
                   (p.Count == 1 ? std::string("the placed scenery that uses it does")
                                 : "the " + N(p.Count) + " placed sceneries that use it do") +
                   " not show in the game.";
        case ProblemKind::SceneryUnused:
            return who + " is used by no placed scenery. Clean removes it.";
        case ProblemKind::SceneryImagesUnchecked:
            return "Scenery images were not checked: there is no scenery folder " + p.Text + ".";
        case ProblemKind::PropBadScenery:
            return who + " uses scenery " + N(p.Other) + " of a list of " + N(p.Count) +
                   ", which is no entry: it does not show in the game.";
        case ProblemKind::PropBadLevel:
            return who + " is on level " + N(p.Other) + ", which names no drawing level.";
        case ProblemKind::SpawnBadType:
            return who + " has type " + N(p.Other) + ", which names no spawn type.";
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
        case ProblemKind::NoPlayerSpawn:
            return "The map has no spawn point for players: add a \"Player - Default\" or a team "
                   "spawn point.";
        case ProblemKind::SettingUnlisted:
            return SettingText(p);
        case ProblemKind::MoreOfAKind:
            return "And " + N(p.Other) + " more " + KindNoun(static_cast<ProblemKind>(p.Detail)) +
                   ", not listed one by one.";
    }
    return who;
}

std::string ProblemLine(const MapProblem& p) {
    return std::string(SeverityWord(p.Severity)) + ": " + DescribeProblem(p);
}

MapCheckInputs CheckInputsFor(const Document& doc, const std::filesystem::path& sceneryFolder,
                              const std::function<bool(const std::string&)>& imageMissing) {
    MapCheckInputs in;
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

const char* ProblemKindName(ProblemKind k) {
    static const char* const names[] = {
        "read-warning",
        "sector-size",
        "sector-lists-missing-polygon",
        "sector-lists-polygon-twice",
        "polygon-in-no-sector",
        "polygon-missing-from-sectors",
        "polygon-listed-where-absent",
        "polygon-left-out",
        "polygon-partly-outside",
        "polygon-bad-normals",
        "polygon-no-area",
        "polygon-bad-type",
        "old-format-outer-sectors",
        "scenery-image-missing",
        "scenery-unused",
        "scenery-images-unchecked",
        "scenery-bad-entry",
        "scenery-bad-level",
        "spawn-bad-type",
        "waypoint-bad-count",
        "waypoint-broken-link",
        "waypoint-one-way",
        "waypoint-alone",
        "outside-map",
        "name-too-long",
        "capacity",
        "no-polygons",
        "no-player-spawn",
        "setting-unlisted",
        "more-of-a-kind",
    };
    static_assert(std::size(names) == ProblemKindCount);
    return names[static_cast<size_t>(k)];
}

const char* ProblemObjectName(ProblemObject o) {
    static const char* const names[] = {"map",           "polygon",        "sector",
                                        "scenery-entry", "placed-scenery", "spawn-point",
                                        "collider",      "waypoint",       "texture"};
    return names[static_cast<size_t>(o)];
}

bool AnyErrorOrWarning(const std::vector<MapProblem>& problems) {
    return std::any_of(problems.begin(), problems.end(),
                       [](const MapProblem& p) { return p.Severity != ProblemSeverity::Note; });
}

bool FixedByCompile(const MapProblem& p) {
    switch (p.Kind) {
        case ProblemKind::SectorSizeInvalid:
        case ProblemKind::SectorListsNoPolygon:
        case ProblemKind::SectorListsTwice:
        case ProblemKind::PolygonMissingFromSectors:
        case ProblemKind::PolygonListedWhereAbsent:
        case ProblemKind::PolygonPartlyOutside:
        case ProblemKind::PolygonBadNormals:
            return true;
        case ProblemKind::PolygonInNoSector:
            return static_cast<NoSectorCause>(p.Detail) == NoSectorCause::Stale ||
                   static_cast<NoSectorCause>(p.Detail) == NoSectorCause::Outside;
        default:
            return false;
    }
}

}  // namespace terramold
