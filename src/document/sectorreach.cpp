// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/sectorreach.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "document/processors.h"
#include "document/samplelattice.h"
#include "document/threadteam.h"

namespace terramold {

namespace {

using namespace sampling;

// Where in one sample column the edges let a point be, as bounds on the row index: row r of
// column c is possible only where Lower_i(c) <= r <= Upper_i(c) and c lies in [ColFrom, ColTo].
// The outer lines are the edges moved out by the test's rounding slack, so nothing beyond them
// passes the test; the inner ones are moved in by as much, so that everything within them passes
// it. Each is moved a hair more, far beyond the error of computing them in double precision. A
// triangle's inward normals span the plane, so at most two edges bound it from below and two
// from above; a missing line bounds nothing.
struct RowLines {
    std::array<double, 2> LowerA{-1e300, -1e300}, LowerB{}, UpperA{1e300, 1e300}, UpperB{};
    double ColFrom = -HUGE_VAL, ColTo = HUGE_VAL;
    bool Usable = true;  // false: three edges on one side, which no triangle has

    // The possible rows of column c, as reals; empty when to < from.
    void At(double c, double& from, double& to) const {
        from = std::max(LowerA[0] + LowerB[0] * c, LowerA[1] + LowerB[1] * c);
        to = std::min(UpperA[0] + UpperB[0] * c, UpperA[1] + UpperB[1] * c);
    }
};

// `outward` +1 for the outer lines, -1 for the inner ones.
RowLines LinesOf(const PolygonVertices& v, const PolygonNormals& nm, const Lattice& g, double reach,
                 int outward) {
    constexpr double U = 1.0 / 16777216.0;
    RowLines l;
    size_t lower = 0, upper = 0;
    const double half = g.Half();
    for (size_t k = 0; k < 3; ++k) {
        const double a = nm[k].X, b = nm[k].Y;
        const double size = std::fabs(a) + std::fabs(b);
        const double slack = 3.0 * U * size * reach + 1e-9;
        const double margin = 1e-9 * (1.0 + size * reach);
        // Inside only where a x + b y >= c, with x = -half + 5 column and y = -half + 5 row.
        const double c = a * v[k].X + b * v[k].Y - outward * (slack + margin);
        if (b != 0) {
            if ((b > 0 ? lower : upper) == 2) {
                l.Usable = false;
                return l;
            }
            const size_t i = b > 0 ? lower++ : upper++;
            (b > 0 ? l.LowerA : l.UpperA)[i] = (c + (a + b) * half) / (SampleStep * b);
            (b > 0 ? l.LowerB : l.UpperB)[i] = -a / b;
        } else if (a != 0) {
            const double column = (c + a * half) / (SampleStep * a);
            if (a > 0)
                l.ColFrom = std::max(l.ColFrom, column);
            else
                l.ColTo = std::min(l.ColTo, column);
        } else {
            l.ColFrom = HUGE_VAL;  // every value is 0: nothing passes
        }
    }
    return l;
}

struct Polygon {
    const PolygonVertices& V;
    const PolygonNormals& N;
    HalfPlanes Outer;
    RowLines OuterRows, InnerRows;
};

// Bounds computed from the lines are widened by this much (in columns or rows), far beyond the
// error of a division in double precision.
constexpr double Widen = 1e-6;

// Narrows c0..c1 to the columns where a row of r0..r1 may be possible: the lower lines at or
// below r1, the upper ones at or above r0. A few more may be left, never fewer.
bool ColumnsMeeting(const RowLines& l, int32_t r0, int32_t r1, int32_t& c0, int32_t& c1) {
    double lo = std::max(static_cast<double>(c0), l.ColFrom),
           hi = std::min(static_cast<double>(c1), l.ColTo);
    // A + B c <= bound for a lower line, A + B c >= bound for an upper one.
    const auto limit = [&](double a, double b, double bound, bool below) {
        if (b == 0) {
            if (below ? a > bound : a < bound) hi = -HUGE_VAL;
            return;
        }
        const double c = (bound - a) / b;
        if ((b > 0) == below)
            hi = std::min(hi, c + Widen * (1 + std::fabs(c)));
        else
            lo = std::max(lo, c - Widen * (1 + std::fabs(c)));
    };
    for (size_t i = 0; i < 2; ++i) {
        if (l.LowerA[i] > -1e299) limit(l.LowerA[i], l.LowerB[i], r1, true);
        if (l.UpperA[i] < 1e299) limit(l.UpperA[i], l.UpperB[i], r0, false);
    }
    if (!(lo <= hi)) return false;
    c0 = ClampIndex(std::ceil(lo), c0, c1 + 1);
    c1 = ClampIndex(std::floor(hi), c0 - 1, c1);
    return c0 <= c1;
}

// Narrows r0..r1 to the rows possible somewhere in columns c0..c1: the lowest the lower lines
// reach there and the highest the upper ones do, which lie at an end or where two lines cross.
bool RowsMeeting(const RowLines& l, int32_t c0, int32_t c1, int32_t& r0, int32_t& r1) {
    const double a = std::max(static_cast<double>(c0), l.ColFrom),
                 b = std::min(static_cast<double>(c1), l.ColTo);
    if (!(a <= b)) return false;
    std::array<double, 4> at{a, b, a, a};
    size_t points = 2;
    const auto crossing = [&](double a0, double b0, double a1, double b1) {
        if (b0 == b1) return;
        const double c = (a1 - a0) / (b0 - b1);
        if (c > a && c < b) at[points++] = c;
    };
    crossing(l.LowerA[0], l.LowerB[0], l.LowerA[1], l.LowerB[1]);
    crossing(l.UpperA[0], l.UpperB[0], l.UpperA[1], l.UpperB[1]);
    double from = HUGE_VAL, to = -HUGE_VAL;
    for (size_t k = 0; k < points; ++k) {
        double f, t;
        l.At(at[k], f, t);
        from = std::min(from, f);
        to = std::max(to, t);
    }
    from -= Widen * (1 + std::fabs(from));
    to += Widen * (1 + std::fabs(to));
    if (!(from <= to)) return false;
    r0 = ClampIndex(std::ceil(std::max(from, static_cast<double>(r0))), r0, r1 + 1);
    r1 = ClampIndex(std::floor(std::min(to, static_cast<double>(r1))), r0 - 1, r1);
    return r0 <= r1;
}

// Whether a sample point of columns c0..c1 and rows r0..r1 passes the test.
bool AnyInside(const Polygon& p, const Lattice& g, int32_t c0, int32_t c1, int32_t r0, int32_t r1) {
    const RowLines& out = p.OuterRows;
    const RowLines& in = p.InnerRows;
    if (out.Usable ? !ColumnsMeeting(out, r0, r1, c0, c1)
                   : !PossibleColumns(p.Outer, g, r0, r1, c0, c1))
        return false;
    if (!out.Usable) {
        // Normals no triangle has: every possible row is tested.
        for (int32_t c = c0; c <= c1; ++c) {
            int32_t l = r0, h = r1;
            if (InsideRows(p.V, p.N, g.At(c), g, l, h)) return true;
        }
        return false;
    }
    c0 = ClampIndex(std::ceil(std::max(out.ColFrom, static_cast<double>(c0))), c0, c1 + 1);
    c1 = ClampIndex(std::floor(std::min(out.ColTo, static_cast<double>(c1))), c0 - 1, c1);
    const double lo = r0, hi = r1;
    for (int32_t c = c0; c <= c1; ++c) {
        const double x = c;
        double from, to;
        out.At(x, from, to);
        from = std::max(from, lo);
        to = std::min(to, hi);
        // Rows are not negative: truncation is the floor. Most columns stop here.
        if (!(to >= from) || static_cast<double>(static_cast<int32_t>(to)) < from) continue;
        const auto first = static_cast<int32_t>(std::ceil(from)), last = static_cast<int32_t>(to);
        if (in.Usable && x >= in.ColFrom && x <= in.ColTo) {
            double a, b;
            in.At(x, a, b);
            a = std::max(a, from);
            b = std::min(b, to);
            if (b >= a && std::floor(b) >= a) return true;
        }
        // What is left lies within the slack of an edge: a row or two, seldom more.
        const float xf = g.At(c);
        if (last - first < 4) {
            for (int32_t row = first; row <= last; ++row)
                if (PointInPolygon(p.V, p.N, xf, g.At(row))) return true;
        } else {
            int32_t l = first, h = last;
            if (InsideRows(p.V, p.N, xf, g, l, h)) return true;
        }
    }
    return false;
}

// Rows of column c that certainly pass the test, within lo..hi.
bool CertainRows(const Polygon& p, int32_t c, int32_t lo, int32_t hi, int32_t& r0, int32_t& r1) {
    const RowLines& in = p.InnerRows;
    const double x = c;
    if (!in.Usable || !(x >= in.ColFrom && x <= in.ColTo)) return false;
    double from, to;
    in.At(x, from, to);
    from = std::max(from, static_cast<double>(lo));
    to = std::min(to, static_cast<double>(hi));
    if (!(from <= to)) return false;
    r0 = static_cast<int32_t>(std::ceil(from));
    r1 = static_cast<int32_t>(std::floor(to));
    return r0 <= r1;
}

uint64_t Span(int from, int to) {
    // Bits from..to of 0..50.
    const uint64_t upTo = to >= 63 ? ~uint64_t{0} : (uint64_t{2} << to) - 1;
    return upTo & ~((uint64_t{1} << from) - 1);
}

// The sectors polygon `p` reaches, one mask of rows per sector column.
// `rowful`: the sectors that hold a sample row (at a size below 5 some hold none).
void Reach(const Polygon& p, const Lattice& g, int32_t n, const std::array<int32_t, 52>& starts,
           uint64_t rowful, double reach, uint64_t* rows) {
    Region r;
    bool thin = false;
    if (!SearchRegion(p.V, p.N, g, reach, r, thin)) return;
    if (!(r.ColLo <= r.ColHi && r.RowLo <= r.RowHi &&
          PossibleRows(p.Outer, g, r.ColLo, r.ColHi, r.RowLo, r.RowHi) &&
          PossibleColumns(p.Outer, g, r.RowLo, r.RowHi, r.ColLo, r.ColHi)))
        return;
    const int sxLo = SectorOf(g.Coordinate(r.ColLo), n), sxHi = SectorOf(g.Coordinate(r.ColHi), n);
    const auto sector = [&](int32_t row) { return SectorOf(g.Coordinate(row), n) + SectorsNum; };
    for (int sx = sxLo; sx <= sxHi; ++sx) {
        const size_t strip = static_cast<size_t>(sx + SectorsNum);
        const int32_t c0 = std::max(r.ColLo, starts[strip]);
        const int32_t c1 = std::min(r.ColHi, starts[strip + 1] - 1);
        if (c0 > c1) continue;
        int32_t rLo = r.RowLo, rHi = r.RowHi;
        if (p.OuterRows.Usable ? !RowsMeeting(p.OuterRows, c0, c1, rLo, rHi)
                               : !PossibleRows(p.Outer, g, c0, c1, rLo, rHi))
            continue;
        uint64_t found = 0;
        // A column whose certain rows run across several sectors settles them all.
        for (const int32_t c : {c0, c0 + (c1 - c0) / 2, c1}) {
            int32_t a, b;
            if (CertainRows(p, c, rLo, rHi, a, b)) found |= Span(sector(a), sector(b));
        }
        found &= rowful;
        uint64_t open = Span(sector(rLo), sector(rHi)) & rowful & ~found;
        while (open) {
            const int bit = std::countr_zero(open);
            open &= open - 1;
            const int32_t lo = std::max(rLo, starts[static_cast<size_t>(bit)]);
            const int32_t hi = std::min(rHi, starts[static_cast<size_t>(bit) + 1] - 1);
            if (lo <= hi && AnyInside(p, g, c0, c1, lo, hi)) found |= uint64_t{1} << bit;
        }
        rows[strip] = found;
    }
}

// Polygons with the same corners and normals reach the same sectors: a map may stack copies.
using ShapeKey = SectorReachCache::Key;
ShapeKey KeyOf(const PolygonVertices& v, const PolygonNormals& n, int32_t division) {
    ShapeKey k;
    for (size_t i = 0; i < 3; ++i) {
        std::memcpy(&k.Bits[4 * i], &v[i].X, 4);
        std::memcpy(&k.Bits[4 * i + 1], &v[i].Y, 4);
        std::memcpy(&k.Bits[4 * i + 2], &n[i].X, 4);
        std::memcpy(&k.Bits[4 * i + 3], &n[i].Y, 4);
    }
    k.Bits[12] = static_cast<uint32_t>(division);
    return k;
}

// Beyond this many shapes the cache starts again: twice the polygons a map holds is room for a
// map and the one it becomes after a compile.
constexpr size_t MostShapesKept = 2 * MaxPolygons;

}  // namespace

size_t SectorReachCache::Hash::operator()(const Key& k) const {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const uint32_t b : k.Bits) h = (h ^ b) * 0x100000001b3ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

const SectorReachCache::Rows* SectorReachCache::Find(const Key& k) const {
    const auto it = map_.find(k);
    return it == map_.end() ? nullptr : &it->second;
}

void SectorReachCache::Keep(const Key& k, const Rows& rows) {
    if (map_.size() >= MostShapesKept) map_.clear();
    map_.emplace(k, rows);
}

SectorReach FindSectorReach(const PolygonVertices* vertices, const PolygonNormals* normals,
                            int32_t count, int32_t division, const std::vector<uint8_t>& skip,
                            int threads, SectorReachCache* cache) {
    SectorReach out;
    out.Division = division;
    out.Polygons = count;
    out.Block.assign(static_cast<size_t>(std::max(count, 0)) + 1, 0);
    out.Rows.assign(SectorGridSide, 0);
    if (division < 1 || division > MaxSectorsDivision || count <= 0) return out;
    const Lattice g(division);
    std::array<int32_t, 52> starts{};
    for (int s = -SectorsNum; s <= SectorsNum; ++s)
        starts[static_cast<size_t>(s + SectorsNum)] = FirstTrue(
            [&](int32_t i) { return SectorOf(g.Coordinate(i), division) >= s; }, 0, g.Last(), 0);
    starts[SectorGridSide] = g.Last() + 1;
    uint64_t rowful = 0;
    for (size_t s = 0; s < SectorGridSide; ++s)
        if (starts[s] < starts[s + 1]) rowful |= uint64_t{1} << s;

    float farthest = 0;
    for (int32_t j = 1; j <= count; ++j)
        for (const TMapVertex& v : vertices[static_cast<size_t>(j)])
            if (std::isfinite(v.X) && std::isfinite(v.Y))
                farthest = std::max({farthest, std::fabs(v.X), std::fabs(v.Y)});
    const double reach = static_cast<double>(g.Half()) + farthest;

    // Each shape once, in a block of its own: copies share the block of the first, and a shape
    // the cache holds takes its rows from there.
    std::vector<int32_t> work;  // polygons whose block is to be found
    work.reserve(static_cast<size_t>(count));
    {
        std::unordered_map<ShapeKey, int32_t, SectorReachCache::Hash> blockOf;
        blockOf.reserve(static_cast<size_t>(count));
        std::vector<const SectorReachCache::Rows*> kept;
        int32_t blocks = 1;
        for (int32_t j = 1; j <= count; ++j) {
            const auto js = static_cast<size_t>(j);
            if (js < skip.size() && skip[js]) continue;
            const ShapeKey key = KeyOf(vertices[js], normals[js], division);
            const auto [it, added] = blockOf.try_emplace(key, blocks);
            out.Block[js] = it->second;
            if (!added) continue;
            ++blocks;
            const SectorReachCache::Rows* rows = cache ? cache->Find(key) : nullptr;
            kept.push_back(rows);
            if (!rows) work.push_back(j);
        }
        out.Rows.resize(static_cast<size_t>(blocks) * SectorGridSide);
        for (size_t b = 0; b < kept.size(); ++b)
            if (kept[b])
                std::copy(kept[b]->begin(), kept[b]->end(), &out.Rows[(b + 1) * SectorGridSide]);
    }
    const auto rowsOf = [&](size_t js) {
        return &out.Rows[static_cast<size_t>(out.Block[js]) * SectorGridSide];
    };

    std::atomic<size_t> next{0};
    const auto run = [&] {
        constexpr size_t Batch = 32;
        for (;;) {
            const size_t from = next.fetch_add(Batch);
            if (from >= work.size()) break;
            for (size_t i = from; i < std::min(work.size(), from + Batch); ++i) {
                const auto js = static_cast<size_t>(work[i]);
                const PolygonVertices& v = vertices[js];
                const PolygonNormals& nm = normals[js];
                const Polygon p{v, nm, PlanesOf(v, nm, reach), LinesOf(v, nm, g, reach, 1),
                                LinesOf(v, nm, g, reach, -1)};
                Reach(p, g, division, starts, rowful, reach, rowsOf(js));
            }
        }
    };
    // Small maps take one thread: starting more costs more than they would save.
    if (threads <= 0)
        threads = std::clamp(static_cast<int>(work.size() / 400), 1, WorkerThreads(16));
    ForkJoin(threads, [&](int) { run(); });
    if (cache) {
        SectorReachCache::Rows rows;
        for (const int32_t j : work) {
            const auto js = static_cast<size_t>(j);
            std::copy_n(rowsOf(js), SectorGridSide, rows.begin());
            cache->Keep(KeyOf(vertices[js], normals[js], division), rows);
        }
    }
    return out;
}

}  // namespace terramold
