// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/compile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "document/geometry.h"
#include "document/processors.h"
#include "document/rounding.h"
#include "document/samplelattice.h"
#include "document/threadteam.h"
#include "tools/compilereference.h"

namespace terramold {

std::string ProgressCaption(int percent) {
    return "Progress... " + std::to_string(percent) + "%";
}

std::string FullSectorsMessage(const CompileResult& result) {
    if (result.FullSectors.empty()) return {};
    constexpr size_t MaxLines = 20;
    std::string text =
        "More polygons reached these sectors than the 255 a sector holds; each "
        "keeps the first 255 found:";
    for (size_t k = 0; k < result.FullSectors.size() && k < MaxLines; ++k) {
        const FullSector& f = result.FullSectors[k];
        text += "\nsector (" + std::to_string(f.X) + ", " + std::to_string(f.Y) +
                "): " + std::to_string(f.Candidates) + " polygons";
    }
    if (result.FullSectors.size() > MaxLines)
        text += "\nand " + std::to_string(result.FullSectors.size() - MaxLines) + " more sectors";
    return text;
}

namespace compiling {

using namespace sampling;

namespace {

// Time between two turns of the event pump when no caption changes.
constexpr auto PumpInterval = std::chrono::milliseconds(25);

// A polygon whose normals are nearly parallel, degenerate or all but, can be inside only in a
// strip a hair wide along its line. The strip may cross the whole map and yet meet a few sample
// points or none: searched by the strips, such a polygon would be tested in every column it
// crosses, since no sector ever lists it. When the strip can meet only a few sample points, the
// polygon is searched once instead, before the strips, at a few operations a column, and the
// points it is inside at are handed to the strips. In index space, row r of column c is possible
// only where A + B c <= r for each lower line and r <= A + B c for each upper one: the edge lines
// moved out by the rounding slack of SearchRegion and by a margin that the error of computing in
// double precision stays far below.
struct ThinBounds {
    int Lower = 0, Upper = 0;  // the lower lines first, then the upper ones
    std::array<double, 3> A{}, B{};
};

// The lines of a thin polygon. An edge whose normal has no y part bounds the columns instead: it
// narrows the region's. False when no column is left.
bool ThinBoundsOf(const PolygonVertices& v, const PolygonNormals& nm, const Lattice& g,
                  double reach, Region& region, ThinBounds& t) {
    constexpr double U = 1.0 / 16777216.0;
    std::array<double, 3> lowerA{}, lowerB{}, upperA{}, upperB{};
    size_t lower = 0, upper = 0;
    const double half = g.Half();
    for (size_t k = 0; k < 3; ++k) {
        const double a = nm[k].X, b = nm[k].Y;
        const double size = std::fabs(a) + std::fabs(b);
        const double slack = 3.0 * U * size * reach + 1e-9;
        const double margin = 1e-9 * (1.0 + size * reach);
        // Inside only where a x + b y >= c, with x = -half + 5 column and y = -half + 5 row.
        const double c = a * v[k].X + b * v[k].Y - slack - margin;
        if (b > 0) {
            lowerA[lower] = (c + (a + b) * half) / (SampleStep * b);
            lowerB[lower++] = -a / b;
        } else if (b < 0) {
            upperA[upper] = (c + (a + b) * half) / (SampleStep * b);
            upperB[upper++] = -a / b;
        } else {
            const double column = (c + a * half) / (SampleStep * a);
            if (a > 0)
                region.ColLo = std::max(
                    region.ColLo, ClampIndex(std::ceil(column), region.ColLo, region.ColHi + 1));
            else
                region.ColHi = std::min(
                    region.ColHi, ClampIndex(std::floor(column), region.ColLo - 1, region.ColHi));
        }
    }
    t.Lower = static_cast<int>(lower);
    t.Upper = static_cast<int>(upper);
    for (size_t i = 0; i < lower; ++i) t.A[i] = lowerA[i], t.B[i] = lowerB[i];
    for (size_t i = 0; i < upper; ++i) t.A[lower + i] = upperA[i], t.B[lower + i] = upperB[i];
    return region.ColLo <= region.ColHi;
}

// How many rows column c leaves possible, as a real number (negative when none).
double ThinWidth(const ThinBounds& t, const Region& r, double c) {
    double from = r.RowLo, to = r.RowHi + 1.0;
    for (size_t i = 0; i < static_cast<size_t>(t.Lower); ++i)
        from = std::max(from, t.A[i] + t.B[i] * c);
    for (size_t i = static_cast<size_t>(t.Lower); i < static_cast<size_t>(t.Lower + t.Upper); ++i)
        to = std::min(to, t.A[i] + t.B[i] * c);
    return to - from;
}

// About how many sample points the strip meets in the region, or more: the widest column's rows
// times the columns. The width is concave in the column, so it is widest at an end of the region
// or where two lines cross.
double ThinPoints(const ThinBounds& t, const Region& r) {
    const double c0 = r.ColLo, c1 = r.ColHi;
    double widest = std::max(ThinWidth(t, r, c0), ThinWidth(t, r, c1));
    const size_t lines = static_cast<size_t>(t.Lower + t.Upper);
    for (size_t i = 0; i < lines; ++i)
        for (size_t k = i + 1; k < lines; ++k)
            if (t.B[i] != t.B[k]) {
                const double c = (t.A[k] - t.A[i]) / (t.B[i] - t.B[k]);
                if (c > c0 && c < c1) widest = std::max(widest, ThinWidth(t, r, c));
            }
    return std::max(widest, 0.0) * (c1 - c0 + 1.0);
}

// The possible rows of a thin polygon in column c, within the region's rows; false when none.
bool ThinRows(const ThinBounds& t, const Region& r, int32_t c, int32_t& lo, int32_t& hi) {
    const double column = c;
    double from = r.RowLo, to = r.RowHi;
    for (size_t i = 0; i < static_cast<size_t>(t.Lower); ++i)
        from = std::max(from, t.A[i] + t.B[i] * column);
    for (size_t i = static_cast<size_t>(t.Lower); i < static_cast<size_t>(t.Lower + t.Upper); ++i)
        to = std::min(to, t.A[i] + t.B[i] * column);
    if (!(from <= to)) return false;
    // Both lie in the region's rows, which are not negative: truncation is the floor.
    const auto whole = static_cast<int32_t>(from);
    lo = whole + (static_cast<double>(whole) < from);
    hi = static_cast<int32_t>(to);
    return lo <= hi;
}

// Where a thin polygon is inside: in column Column, rows Lo..Hi.
struct ThinRun {
    int32_t Column = 0;
    int32_t Lo = 0, Hi = 0;
    int Polygon = 0;
    bool operator<(const ThinRun& o) const {
        if (Column != o.Column) return Column < o.Column;
        return Polygon != o.Polygon ? Polygon < o.Polygon : Lo < o.Lo;
    }
};

// A thin polygon is searched once when the strip meets at most this many sample points. One that
// turns out to be inside in more columns than MostThinRuns, or to leave more than MostThinTests
// possible points, goes back to the strips' search.
constexpr double FewThinPoints = 64;
constexpr size_t MostThinRuns = 128;
constexpr int64_t MostThinTests = 4096;

// Appends the runs of thin polygon j, testing every possible point as the reference does; false
// (and nothing appended) when it goes back to the strips.
bool SearchThin(const TPolyMap& map, int j, const ThinBounds& t, const Region& r, const Lattice& g,
                std::vector<ThinRun>& runs) {
    const PolygonVertices& v = map.Vertices[static_cast<size_t>(j)];
    const PolygonNormals& nm = map.Normals[static_cast<size_t>(j)];
    const size_t before = runs.size();
    int64_t tests = 0;
    // Most columns have no possible row. With two lines or fewer on each side (nearly always),
    // they are passed over without a branch on the number of lines.
    const bool two = t.Lower <= 2 && t.Upper <= 2;
    std::array<double, 8> line{-1e300, 0, -1e300, 0, 1e300, 0, 1e300, 0};
    for (size_t i = 0; two && i < static_cast<size_t>(t.Lower + t.Upper); ++i) {
        const size_t slot = i < static_cast<size_t>(t.Lower) ? i : 2 + i - t.Lower;
        line[2 * slot] = t.A[i], line[2 * slot + 1] = t.B[i];
    }
    const double rowLo = r.RowLo, rowHi = r.RowHi;
    for (int32_t c = r.ColLo; c <= r.ColHi; ++c) {
        if (two) {
            const double x = c;
            const double from =
                std::max(std::max(line[0] + line[1] * x, line[2] + line[3] * x), rowLo);
            const double to =
                std::min(std::min(line[4] + line[5] * x, line[6] + line[7] * x), rowHi);
            // to lies in the rows, which are not negative, when it is not below from.
            if (!(to >= from) || static_cast<double>(static_cast<int32_t>(to)) < from) continue;
        }
        int32_t lo, hi;
        if (!ThinRows(t, r, c, lo, hi)) continue;
        tests += hi - lo + 1;
        if (tests > MostThinTests) break;
        const float x = g.At(c);
        for (int32_t row = lo; row <= hi; ++row) {
            if (!PointInPolygon(v, nm, x, g.At(row))) continue;
            if (runs.size() > before && runs.back().Column == c && runs.back().Hi == row - 1) {
                runs.back().Hi = row;
                continue;
            }
            if (runs.size() - before == MostThinRuns) break;
            runs.push_back(ThinRun{c, row, row, j});
        }
        if (runs.size() - before == MostThinRuns) break;
    }
    if (tests <= MostThinTests && runs.size() - before < MostThinRuns) return true;
    runs.resize(before);
    return false;
}

// What every strip reads: the polygons that can be inside somewhere, by first column, their
// regions and half-planes, and where each sector starts on the lattice.
struct SharedStrips {
    int32_t N;
    const Lattice& Grid;
    const std::vector<Region>& Regions;
    const std::vector<int>& Order;
    // starts[s + 25]: the first sample index of sector s; starts[51] ends the last sector.
    std::array<int32_t, SectorGridSide + 1> Starts{};
    std::vector<HalfPlanes> Planes;
    std::vector<ThinRun> Runs;  // of the thin polygons searched apart, by column
};

// One thread's memory: per polygon, the sectors of the current strip that already list it, those
// it can reach, and the first column at which it can reach each of them.
struct StripScratch {
    std::vector<uint64_t> Seen;
    std::vector<uint64_t> Reachable;
    std::vector<int32_t> WakeAt;  // where the polygon's wake columns start in Wakes
    std::vector<int32_t> Wakes;   // per polygon of the strip, one per sector row, lowest first
    std::vector<int8_t> FirstSector;
    std::vector<int> Active;
    std::vector<uint64_t> Found;                    // first row << 32 | sector row << 16 | polygon
    std::vector<std::pair<int32_t, int>> Sleeping;  // a heap: the column to wake at, polygon
};

int64_t Nanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A run of sample columns of one sector column, searched by one thread. Its owner claims the
// columns one at a time; an idle thread may cut off the upper half of what is left and search
// that as a piece of its own, so that one costly sector column does not keep the others waiting.
struct Piece {
    int Strip = 0;      // sector column + SectorsNum
    int32_t First = 0;  // its first sample column
    // next << 32 | end: the next column to search and the end of the piece.
    std::atomic<uint64_t> Range{0};
    // Each (sector row + SectorsNum) << 16 | polygon first found in the piece, in discovery order.
    std::vector<uint32_t> Found;
    // For judging whether a split pays: how long the set-up took, and the nanoseconds per column
    // of the latest columns (-1 until known).
    std::atomic<int64_t> SetUpTook{-1};
    std::atomic<double> Pace{-1};

    Piece(int strip, int32_t first, int32_t end)
        : Strip(strip), First(first), Range(static_cast<uint64_t>(first) << 32 | uint32_t(end)) {}
    int32_t Next() const { return static_cast<int32_t>(Range.load() >> 32); }
    int32_t End() const { return static_cast<int32_t>(Range.load() & 0xFFFFFFFFu); }
};

// Searches the columns of `piece`: every sample column in turn, each awake
// polygon searched for its inside rows, each (sector, polygon) pair new to the piece recorded in
// order of first discovery. A polygon sleeps until the first column at which it can reach a
// sector of this strip that the piece has not found it in (nothing it could find before then is
// new), and leaves when the piece found it in every sector it can reach. Returns false when
// `stop` was raised.
bool SearchPiece(Piece& piece, const TPolyMap& map, const SharedStrips& w, StripScratch& k,
                 const std::atomic<bool>& stop, std::atomic<int64_t>& columnsDone) {
    const int32_t first = piece.First;
    const int32_t end = piece.End();
    const auto later = [](const std::pair<int32_t, int>& a, const std::pair<int32_t, int>& b) {
        return a > b;
    };
    // A piece of few columns is searched column by column: finding where to wake would cost more.
    const bool narrow = end - first < 8;
    // The earliest column at which polygon j can still add a sector (or any column up to `soon`,
    // which is soon enough), or Never.
    const auto nextWake = [&](int j, int32_t soon) {
        const size_t js = static_cast<size_t>(j);
        uint64_t open = k.Reachable[js] & ~k.Seen[js];
        if (narrow) return open ? first : Never;
        int32_t wake = Never;
        while (open && wake > soon) {
            const int bit = std::countr_zero(open);
            open &= open - 1;
            wake = std::min(wake,
                            k.Wakes[static_cast<size_t>(k.WakeAt[js] + bit - k.FirstSector[js])]);
        }
        return wake;
    };
    const int64_t setUpFrom = Nanoseconds();
    k.Active.clear();
    k.Sleeping.clear();
    k.Wakes.clear();
    for (const int j : w.Order) {
        const size_t js = static_cast<size_t>(j);
        const Region& r = w.Regions[js];
        if (r.ColLo >= end) break;
        if (r.ColHi < first) continue;
        const int32_t colLo = std::max(first, r.ColLo), colHi = std::min(end - 1, r.ColHi);
        int32_t rowLo = r.RowLo, rowHi = r.RowHi;
        if (!narrow && !PossibleRows(w.Planes[js], w.Grid, colLo, colHi, rowLo, rowHi)) continue;
        k.Seen[js] = 0;
        k.Reachable[js] = 0;
        const int syLo = SectorOf(w.Grid.Coordinate(rowLo), w.N);
        const int syHi = SectorOf(w.Grid.Coordinate(rowHi), w.N);
        k.WakeAt[js] = static_cast<int32_t>(k.Wakes.size());
        k.FirstSector[js] = static_cast<int8_t>(syLo + SectorsNum);
        for (int sy = syLo; sy <= syHi; ++sy) {
            if (narrow) {
                k.Reachable[js] |= uint64_t{1} << (sy + SectorsNum);
                continue;
            }
            const int32_t lo = std::max(rowLo, w.Starts[static_cast<size_t>(sy + SectorsNum)]);
            const int32_t hi =
                std::min(rowHi, w.Starts[static_cast<size_t>(sy + SectorsNum + 1)] - 1);
            const int32_t wake =
                lo > hi ? Never : FirstPossibleColumn(w.Planes[js], w.Grid, colLo, colHi, lo, hi);
            k.Wakes.push_back(wake);
            if (wake != Never) k.Reachable[js] |= uint64_t{1} << (sy + SectorsNum);
        }
        const int32_t wake = nextWake(j, colLo);
        if (wake != Never) k.Sleeping.emplace_back(wake, j);
    }
    std::make_heap(k.Sleeping.begin(), k.Sleeping.end(), later);
    // The thin polygons searched apart that are inside in these columns are new to the piece.
    auto run = std::lower_bound(w.Runs.begin(), w.Runs.end(), ThinRun{first, 0, 0, 0});
    for (auto it = run; it != w.Runs.end() && it->Column < end; ++it)
        k.Seen[static_cast<size_t>(it->Polygon)] = 0;
    int64_t paceFrom = Nanoseconds();
    piece.SetUpTook = paceFrom - setUpFrom;

    // Columns are claimed one by one, so that a thread cutting the piece short takes only
    // columns not yet begun.
    int64_t unreported = 0;
    for (;;) {
        uint64_t range = piece.Range.load(std::memory_order_relaxed);
        while ((range >> 32) < (range & 0xFFFFFFFFu) &&
               !piece.Range.compare_exchange_weak(range, range + (uint64_t{1} << 32))) {
        }
        if ((range >> 32) >= (range & 0xFFFFFFFFu)) break;
        const int32_t ix = static_cast<int32_t>(range >> 32);
        if (stop.load(std::memory_order_relaxed)) return false;
        while (!k.Sleeping.empty() && k.Sleeping.front().first <= ix) {
            std::pop_heap(k.Sleeping.begin(), k.Sleeping.end(), later);
            k.Active.push_back(k.Sleeping.back().second);
            k.Sleeping.pop_back();
        }
        const float xf = w.Grid.At(ix);
        k.Found.clear();
        // Polygon j is inside at rows lo..hi of this column: the sectors new to it are found.
        const auto inside = [&](int j, int32_t lo, int32_t hi) {
            uint64_t& seen = k.Seen[static_cast<size_t>(j)];
            const int syLo = SectorOf(w.Grid.Coordinate(lo), w.N);
            const int syHi = SectorOf(w.Grid.Coordinate(hi), w.N);
            for (int sy = syLo; sy <= syHi; ++sy) {
                const uint64_t bit = uint64_t{1} << (sy + SectorsNum);
                if (seen & bit) continue;
                seen |= bit;
                const int32_t row = std::max(lo, w.Starts[static_cast<size_t>(sy + SectorsNum)]);
                k.Found.push_back(static_cast<uint64_t>(row) << 32 |
                                  static_cast<uint64_t>(sy + SectorsNum) << 16 |
                                  static_cast<uint64_t>(j));
            }
        };
        for (; run != w.Runs.end() && run->Column <= ix; ++run)
            if (run->Column == ix) inside(run->Polygon, run->Lo, run->Hi);
        size_t kept = 0;
        for (const int j : k.Active) {
            const size_t js = static_cast<size_t>(j);
            const Region& r = w.Regions[js];
            if (r.ColHi < ix) continue;
            int32_t lo = r.RowLo, hi = r.RowHi;
            if (InsideRows(map.Vertices[js], map.Normals[js], xf, w.Grid, lo, hi))
                inside(j, lo, hi);
            const int32_t wake = nextWake(j, ix + 1);
            if (wake <= ix + 1) {
                k.Active[kept++] = j;
            } else if (wake != Never) {
                k.Sleeping.emplace_back(wake, j);
                std::push_heap(k.Sleeping.begin(), k.Sleeping.end(), later);
            }
        }
        k.Active.resize(kept);
        std::sort(k.Found.begin(), k.Found.end());
        for (const uint64_t key : k.Found) piece.Found.push_back(static_cast<uint32_t>(key));
        // The shared count is touched now and then, not at every column: its cache line is
        // contended.
        if (++unreported == 64) {
            columnsDone.fetch_add(unreported, std::memory_order_relaxed);
            unreported = 0;
            const int64_t now = Nanoseconds();
            piece.Pace.store(static_cast<double>(now - paceFrom) / 64, std::memory_order_relaxed);
            paceFrom = now;
        }
    }
    columnsDone.fetch_add(unreported, std::memory_order_relaxed);
    return true;
}

// Enters the pairs the pieces of sector column sx found, in column order, into its cells: a pair
// a later piece found again was found first by an earlier one. `seen` is all zero, and is left so.
void FillStrip(int sx, std::vector<std::unique_ptr<Piece>>& pieces, TPolyMap& map,
               std::vector<int>& candidates, std::vector<uint64_t>& seen) {
    std::sort(pieces.begin(), pieces.end(),
              [](const auto& a, const auto& b) { return a->First < b->First; });
    const bool several = pieces.size() > 1;
    for (const auto& piece : pieces)
        for (const uint32_t pair : piece->Found) {
            const int row = static_cast<int>(pair >> 16);
            const int j = static_cast<int>(pair & 0xFFFF);
            if (several) {
                uint64_t& bits = seen[static_cast<size_t>(j)];
                const uint64_t bit = uint64_t{1} << row;
                if (bits & bit) continue;
                bits |= bit;
            }
            ++candidates[static_cast<size_t>((sx + SectorsNum) * SectorGridSide + row)];
            TSectorCell& cell = map.SectorGrid.Cell(sx, row - SectorsNum);
            if (cell.Count < MaxCellEntries) cell.Polys[cell.Count++] = static_cast<int16_t>(j);
        }
    if (several)
        for (const auto& piece : pieces)
            for (const uint32_t pair : piece->Found) seen[pair & 0xFFFF] = 0;
    pieces.clear();
}

}  // namespace

bool FastSampleLoop(TPolyMap& map, int32_t n, CompileCallbacks* callbacks,
                    std::vector<FullSector>& full, int threadCount, int32_t pieceColumns) {
    const Lattice lattice(n);
    const int32_t last = lattice.Last();
    const int count = std::clamp(map.PolyCount, 0, MaxPolygons);

    float farthest = 0;
    for (int j = 1; j <= count; ++j)
        for (const TMapVertex& p : map.Vertices[static_cast<size_t>(j)])
            farthest = std::max({farthest, std::fabs(p.X), std::fabs(p.Y)});
    const double reach = static_cast<double>(lattice.Half()) + farthest;

    std::vector<Region> regions(static_cast<size_t>(count) + 1);
    std::vector<HalfPlanes> planes(static_cast<size_t>(count) + 1);
    std::vector<ThinBounds> thinBounds(static_cast<size_t>(count) + 1);
    std::vector<int> order;  // the polygons that can be inside anywhere, by first column
    std::vector<int> thin;   // the thin polygons searched apart
    for (int j = 1; j <= count; ++j) {
        const size_t js = static_cast<size_t>(j);
        Region& r = regions[js];
        bool isThin = false;
        if (!SearchRegion(map.Vertices[js], map.Normals[js], lattice, reach, r, isThin)) continue;
        // A sliver or a degenerate polygon gets the whole map as its region; its half-planes
        // narrow that to where the test can hold, if anywhere.
        planes[js] = PlanesOf(map.Vertices[js], map.Normals[js], reach);
        if (!(r.ColLo <= r.ColHi && r.RowLo <= r.RowHi &&
              PossibleRows(planes[js], lattice, r.ColLo, r.ColHi, r.RowLo, r.RowHi) &&
              PossibleColumns(planes[js], lattice, r.RowLo, r.RowHi, r.ColLo, r.ColHi)))
            continue;
        if (isThin) {
            if (!ThinBoundsOf(map.Vertices[js], map.Normals[js], lattice, reach, r, thinBounds[js]))
                continue;
            if (ThinPoints(thinBounds[js], r) <= FewThinPoints) {
                thin.push_back(j);
                continue;
            }
        }
        order.push_back(j);
    }
    const auto byFirstColumn = [&]() {
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const int32_t ca = regions[static_cast<size_t>(a)].ColLo;
            const int32_t cb = regions[static_cast<size_t>(b)].ColLo;
            return ca != cb ? ca < cb : a < b;
        });
    };
    byFirstColumn();

    SharedStrips shared{n, lattice, regions, order, {}, {}, {}};
    for (int s = -SectorsNum; s <= SectorsNum; ++s)
        shared.Starts[static_cast<size_t>(s + SectorsNum)] = FirstTrue(
            [&](int32_t i) { return SectorOf(lattice.Coordinate(i), n) >= s; }, 0, last, 0);
    shared.Starts[SectorGridSide] = last + 1;
    shared.Planes = std::move(planes);
    std::vector<int> candidates(SectorGridSide * SectorGridSide, 0);

    // The caption climbs by one towards the share of sample columns done, the stop question and
    // the events coming with each change, and the events every PumpInterval between changes.
    ProgressDisplay progress(callbacks);
    const auto aimAt = [&](int64_t columns) {
        return SampleProgress(n,
                              lattice.Coordinate(static_cast<int32_t>(
                                  std::min<int64_t>(std::max<int64_t>(columns, 1), last + 1) - 1)));
    };
    // True when the compile is to stop.
    const auto report = [&](int64_t columns) {
        if (!callbacks) return false;
        bool pumped = false;
        while (progress.Shown() < aimAt(columns)) {
            progress.Step(aimAt(columns));
            if (callbacks->StopCompile()) return true;
            callbacks->PumpEvents();
            pumped = true;
        }
        if (!pumped) {
            if (callbacks->StopCompile()) return true;
            callbacks->PumpEvents();
        }
        return false;
    };
    // Before the first column, as at the reference's first sample point.
    if (report(0)) return false;

    // Sector columns are independent: each fills its own cells, in its own order of discovery,
    // so they are shared among threads and the table is the same however they are scheduled.
    // Small maps take one thread.
    const int64_t work = static_cast<int64_t>(order.size() + thin.size()) * (last + 1);
    if (threadCount <= 0) threadCount = ThreadSetting();
    const int threads =
        threadCount > 0 ? std::min(threadCount, SectorGridSide)
                        : static_cast<int>(std::clamp<int64_t>(work >> 17, 1, WorkerThreads(32)));
    // The pieces not yet begun: each sector column whole, or in runs of pieceColumns.
    std::vector<std::vector<std::unique_ptr<Piece>>> pieces(SectorGridSide);
    std::array<int, SectorGridSide> outstanding{};
    std::vector<Piece*> queue;
    for (int strip = 0; strip < SectorGridSide; ++strip) {
        const int32_t end = shared.Starts[static_cast<size_t>(strip + 1)];
        const int32_t step = pieceColumns > 0 ? pieceColumns : INT32_MAX;
        for (int32_t at = shared.Starts[static_cast<size_t>(strip)]; at < end;) {
            const int32_t to = end - at > step ? at + step : end;
            pieces[static_cast<size_t>(strip)].push_back(std::make_unique<Piece>(strip, at, to));
            queue.push_back(pieces[static_cast<size_t>(strip)].back().get());
            ++outstanding[static_cast<size_t>(strip)];
            at = to;
        }
    }
    std::atomic<size_t> nextPiece{0};
    std::atomic<bool> stop{false};
    alignas(64) std::atomic<int64_t> columnsDone{0};
    std::mutex mutex;  // guards `searching`, `outstanding` and the lists of `pieces`
    std::vector<Piece*> searching;
    // With nothing left to begin, an idle thread takes the upper half of the piece with the most
    // work left, when that half would take longer than a few set-ups of a new piece (judged
    // from the pace of the piece's latest columns).
    const auto split = [&]() -> Piece* {
        for (;;) {
            Piece* best = nullptr;
            double most = 0;
            for (Piece* p : searching) {
                const double pace = p->Pace;
                const int64_t setUp = p->SetUpTook;
                const int32_t left = p->End() - p->Next();
                if (pace < 0 || left < 2) continue;
                const int32_t halfColumns = left / 2;
                const double half = pace * halfColumns;
                if (half > 3.0 * static_cast<double>(setUp) + 1e5 && half > most)
                    most = half, best = p;
            }
            if (!best) return nullptr;
            uint64_t range = best->Range.load();
            const int32_t next = static_cast<int32_t>(range >> 32);
            const int32_t end = static_cast<int32_t>(range & 0xFFFFFFFFu);
            if (end - next < 2) continue;  // its owner went on meanwhile
            const int32_t middle = next + (end - next) / 2;
            if (!best->Range.compare_exchange_strong(
                    range, static_cast<uint64_t>(next) << 32 | static_cast<uint32_t>(middle)))
                continue;
            auto& list = pieces[static_cast<size_t>(best->Strip)];
            list.push_back(std::make_unique<Piece>(best->Strip, middle, end));
            ++outstanding[static_cast<size_t>(best->Strip)];
            return list.back().get();
        }
    };
    // The thin polygons are searched first, shared among the threads in small batches; the
    // strips wait for all of them. Those found inside at too many points join the strips' search.
    constexpr size_t ThinBatch = 16;
    const size_t thinBatches = (thin.size() + ThinBatch - 1) / ThinBatch;
    std::atomic<size_t> nextThin{0};
    size_t thinDone = 0;  // guarded by `mutex`, as are the two below
    bool thinReady = thinBatches == 0;
    std::condition_variable thinSearched;
    const auto searchThin = [&]() {
        std::vector<ThinRun> runs;
        std::vector<int> back;
        for (;;) {
            const size_t batch = nextThin.fetch_add(1);
            if (batch >= thinBatches) break;
            runs.clear();
            back.clear();
            const size_t end = std::min(thin.size(), (batch + 1) * ThinBatch);
            for (size_t i = batch * ThinBatch; i < end && !stop; ++i) {
                const int j = thin[i];
                const size_t js = static_cast<size_t>(j);
                if (!SearchThin(map, j, thinBounds[js], regions[js], lattice, runs))
                    back.push_back(j);
            }
            std::lock_guard<std::mutex> lock(mutex);
            shared.Runs.insert(shared.Runs.end(), runs.begin(), runs.end());
            order.insert(order.end(), back.begin(), back.end());
            if (++thinDone == thinBatches) {
                std::sort(shared.Runs.begin(), shared.Runs.end());
                byFirstColumn();
                thinReady = true;
                thinSearched.notify_all();
            }
        }
        std::unique_lock<std::mutex> lock(mutex);
        thinSearched.wait(lock, [&] { return thinReady; });
    };
    const auto runStrips = [&]() {
        searchThin();
        StripScratch scratch;
        scratch.Seen.assign(static_cast<size_t>(count) + 1, 0);
        scratch.Reachable.assign(static_cast<size_t>(count) + 1, 0);
        scratch.WakeAt.assign(static_cast<size_t>(count) + 1, 0);
        scratch.FirstSector.assign(static_cast<size_t>(count) + 1, 0);
        std::vector<uint64_t> filled(static_cast<size_t>(count) + 1, 0);
        for (;;) {
            const size_t next = nextPiece.fetch_add(1);
            std::unique_lock<std::mutex> lock(mutex);
            Piece* piece = next < queue.size() ? queue[next] : split();
            if (!piece) break;
            searching.push_back(piece);
            lock.unlock();
            const bool searched = SearchPiece(*piece, map, shared, scratch, stop, columnsDone);
            lock.lock();
            searching.erase(std::find(searching.begin(), searching.end(), piece));
            const bool stripDone = --outstanding[static_cast<size_t>(piece->Strip)] == 0;
            lock.unlock();
            if (!searched) break;
            // No piece of this sector column is left to search or to split: its cells are ours.
            if (stripDone)
                FillStrip(piece->Strip - SectorsNum, pieces[static_cast<size_t>(piece->Strip)], map,
                          candidates, filled);
        }
    };
    // The calling thread keeps the progress (and the window) going while the team searches.
    bool stopped = false;
    ThreadTeam team(threads + 1);
    team.RunPumping(
        team.Size(), [&](int) { runStrips(); }, PumpInterval,
        [&] {
            if (!stopped && report(columnsDone.load())) {
                stopped = true;
                stop = true;
            }
        });
    if (stopped || report(columnsDone.load())) return false;

    for (int sx = -SectorsNum; sx <= SectorsNum; ++sx)
        for (int sy = -SectorsNum; sy <= SectorsNum; ++sy) {
            const int c = candidates[static_cast<size_t>((sx + SectorsNum) * SectorGridSide + sy +
                                                         SectorsNum)];
            if (c > MaxCellEntries) full.push_back(FullSector{sx, sy, c});
        }
    return true;
}

}  // namespace compiling

namespace {

bool FitsInt32(float v) {
    return v >= -2147483648.0f && v < 2147483648.0f;
}

// Round(v + first), then Round(that - centre), each kept as a 32-bit whole number.
bool MoveWhole(float v, float first, float centre, float& shifted, float& moved) {
    shifted = RoundToWhole(v + first);
    if (!FitsInt32(shifted)) return false;
    moved = RoundToWhole(static_cast<float>(static_cast<int32_t>(shifted)) - centre);
    return FitsInt32(moved);
}

std::string Number(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// The largest extent a sector size of MaxSectorsDivision covers: Round((R + 100) / 25) <= max.
constexpr double MaxCompileExtent = 25.0 * MaxSectorsDivision + 12.5 - 100.0;

}  // namespace

CompileResult CompileMap(Document& doc, float& cameraX, float& cameraY, CompileCallbacks* callbacks,
                         DocumentHost* host, CompileMethod method) {
    CompileResult result;
    TPolyMap& map = doc.Map;
    const auto refuse = [&](std::string message) {
        result.Message = std::move(message);
        return result;
    };
    if (map.PolyCount <= 0) return refuse(NoPolygonsMessage);
    if (map.PolyCount > MaxPolygons)
        return refuse("The map cannot be compiled: it has " + std::to_string(map.PolyCount) +
                      " polygons, more than the 10000 a map holds.");
    const int count = map.PolyCount;
    const auto vertices = [&](int j) -> PolygonVertices& {
        return map.Vertices[static_cast<size_t>(j)];
    };

    // Everything is checked before anything moves: a refused map stays as it was.
    float minX = 1e11f, maxX = -1e11f, minY = 1e11f, maxY = -1e11f;
    for (int j = 1; j <= count; ++j)
        for (const TMapVertex& p : vertices(j)) {
            if (!std::isfinite(p.X) || !std::isfinite(p.Y))
                return refuse("The map cannot be compiled: polygon " + std::to_string(j) +
                              " has a vertex whose position is not a finite number.");
            minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
        }
    const float firstX = std::fabs(minX), firstY = std::fabs(minY);
    const float cx = (std::fabs(minX) + std::fabs(maxX)) / 2.0f;
    const float cy = (std::fabs(minY) + std::fabs(maxY)) / 2.0f;
    const auto extentAfterMove = [&]() {
        float extent = 0;
        for (int j = 1; j <= count; ++j)
            for (const TMapVertex& p : vertices(j)) {
                const float x = (p.X + firstX) - cx, y = (p.Y + firstY) - cy;
                if (!std::isfinite(x) || !std::isfinite(y)) return HUGE_VALF;
                extent = std::max({extent, std::fabs(x), std::fabs(y)});
            }
        return extent;
    };
    const float extent = extentAfterMove();
    const float division = RoundToWhole((extent + 100.0f) / 25.0f);
    if (!(division <= static_cast<float>(MaxSectorsDivision)))
        return refuse("The map cannot be compiled: its polygons reach " + Number(extent) +
                      " units from the centre, and the sector table covers at most " +
                      std::to_string(static_cast<int64_t>(MaxCompileExtent)) + ".");

    float shifted = 0, moved = 0;
    const auto outOfRange = [&](const std::string& what) {
        return refuse("The map cannot be compiled: " + what +
                      " would move beyond the range of a 32-bit whole number.");
    };
    for (int s = 1; s <= MaxSpawns; ++s) {
        const TMapSpawnPoint& p = doc.Spawns[s];
        if (p.Active && (!MoveWhole(static_cast<float>(p.X), firstX, cx, shifted, moved) ||
                         !MoveWhole(static_cast<float>(p.Y), firstY, cy, shifted, moved)))
            return outOfRange("spawn point " + std::to_string(s));
    }
    for (int s = 1; s <= MaxWaypoints; ++s) {
        const TMapWaypoint& w = map.Waypoints[s];
        if (w.Active && (!MoveWhole(static_cast<float>(w.X), firstX, cx, shifted, moved) ||
                         !MoveWhole(static_cast<float>(w.Y), firstY, cy, shifted, moved)))
            return outOfRange("waypoint " + std::to_string(s));
    }
    // The editor holds the camera as 32-bit whole numbers.
    if (!MoveWhole(cameraX, firstX, cx, shifted, moved) ||
        !MoveWhole(cameraY, firstY, cy, shifted, moved))
        return outOfRange("the camera");

    if (callbacks) {
        callbacks->Started();
        callbacks->PumpEvents();
    }

    // First shift: the normals are taken where the polygons stand now.
    for (int j = 1; j <= count; ++j) {
        ComputePolygonNormals(map, j);
        for (TMapVertex& p : vertices(j)) {
            p.X = p.X + firstX;
            p.Y = p.Y + firstY;
        }
    }
    const auto moveInt = [](int32_t& v, float by) { v = RoundToInt32(static_cast<float>(v) + by); };
    // A float field gets the whole number itself: +0.0 where the sum rounds to zero.
    const auto moveFloat = [](float& v, float by) { v = RoundToWhole(v + by); };
    const auto moveObjects = [&](float byX, float byY) {
        for (int s = 1; s <= MaxSpawns; ++s)
            if (TMapSpawnPoint& p = doc.Spawns[s]; p.Active) moveInt(p.X, byX), moveInt(p.Y, byY);
        for (int s = 1; s <= MaxProps; ++s)
            if (TMapProp& p = doc.Props[s]; p.Active) moveFloat(p.X, byX), moveFloat(p.Y, byY);
        for (int s = 1; s <= MaxColliders; ++s)
            if (TMapCollider& c = doc.Colliders[s]; c.Active)
                moveFloat(c.X, byX), moveFloat(c.Y, byY);
        for (int s = 1; s <= MaxWaypoints; ++s)
            if (TMapWaypoint& w = map.Waypoints[s]; w.Active) moveInt(w.X, byX), moveInt(w.Y, byY);
        moveFloat(cameraX, byX);
        moveFloat(cameraY, byY);
    };
    moveObjects(firstX, firstY);

    // Second shift.
    for (int j = 1; j <= count; ++j)
        for (TMapVertex& p : vertices(j)) {
            p.X = p.X - cx;
            p.Y = p.Y - cy;
        }
    moveObjects(-cx, -cy);

    float farthest = 0;
    for (int j = 1; j <= count; ++j)
        for (const TMapVertex& p : vertices(j))
            farthest = std::max({farthest, std::fabs(p.X), std::fabs(p.Y)});
    const int32_t n = RoundToInt32((farthest + 100.0f) / 25.0f);
    map.SectorsDivision = n;
    result.SectorsDivision = n;
    result.ShiftX = firstX - cx;
    result.ShiftY = firstY - cy;

    map.SectorGrid.ClearCounts();
    const bool finished =
        method == CompileMethod::Reference
            ? compiling::ReferenceSampleLoop(map, n, callbacks, result.FullSectors)
            : compiling::FastSampleLoop(map, n, callbacks, result.FullSectors);
    if (!finished) {
        result.Stopped = true;
        doc.MapCompiled.Set(false);
        return result;
    }
    if (map.PolyCount != count) {
        // The events let through added or deleted polygons: the table cannot match them.
        doc.MapCompiled.Set(false);
        return refuse(PolygonsChangedMessage);
    }

    doc.MapCompiled.Set(true);
    map.SectorGridPlacement = PolygonPlacement(map);
    doc.MakeBackgroundOpaque();
    if (host && !host->RefreshVertexBuffers()) result.RefreshFailed = true;
    for (int i = -SectorsNum; i <= SectorsNum; ++i)
        for (int j = -SectorsNum; j <= SectorsNum; ++j) {
            const int c = map.SectorGrid.Cell(i, j).Count;
            result.FilledSectors += c > 0;
            result.LongestList = std::max(result.LongestList, c);
        }
    result.Compiled = true;
    if (callbacks) callbacks->Finished();
    return result;
}

}  // namespace terramold
