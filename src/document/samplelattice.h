// SPDX-License-Identifier: GPL-3.0-or-later
// The sample lattice Compile Map fills the sector table from: the points of every fifth unit
// within the sector square, and the bounds that tell where a polygon's inside test can hold
// there without testing every point. Compile Map and the check of a stored table share them, so
// that both judge every point by the same single-precision test.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

#include "document/document.h"
#include "document/geometry.h"
#include "document/rounding.h"

namespace terramold {

inline constexpr int SampleStep = 5;
// Larger sectors are refused, so that a map of big polygons takes minutes at worst, not hours, and
// every sample point stays an exact single-precision value. 40000 is a map reaching about a
// million units from its centre.
inline constexpr int32_t MaxSectorsDivision = 40000;

// The sector number of a sample coordinate: Round(coordinate / n), the quotient in single
// precision. Monotone in the coordinate, so the sample points of one sector form a run.
inline int32_t SectorOf(int32_t coordinate, int32_t n) {
    return RoundToInt32(static_cast<float>(coordinate) / static_cast<float>(n));
}

namespace sampling {

// Sample points on one axis: index i is the coordinate -25n + 5i, for i in 0..10n.
class Lattice {
  public:
    explicit Lattice(int32_t n) : half_(SectorsNum * n), last_(2 * SectorsNum * n / SampleStep) {}
    int32_t Half() const { return half_; }
    int32_t Last() const { return last_; }
    int32_t Coordinate(int32_t i) const { return -half_ + SampleStep * i; }
    float At(int32_t i) const { return static_cast<float>(Coordinate(i)); }
    // The fractional index of a map coordinate.
    double IndexOf(double coordinate) const { return (coordinate + half_) / SampleStep; }

  private:
    int32_t half_;
    int32_t last_;
};

// A double to an index in lo..hi; NaN goes to lo.
inline int32_t ClampIndex(double v, int32_t lo, int32_t hi) {
    if (!(v >= lo)) return lo;
    if (v > hi) return hi;
    return static_cast<int32_t>(v);
}

// `pred` is false, then true, over lo..hi (either part may be empty). Returns the first index
// where it holds, or hi + 1. Starts at `guess` and gallops, so a good guess costs two calls.
template <class Pred>
int32_t FirstTrue(const Pred& pred, int32_t lo, int32_t hi, int32_t guess) {
    guess = std::clamp(guess, lo, hi);
    int32_t f, t;  // pred(f) is false or f == lo - 1; pred(t) is true or t == hi + 1
    int32_t step = 1;
    if (pred(guess)) {
        t = guess;
        for (;;) {
            const int32_t probe = t - step;
            if (probe < lo) {
                f = lo - 1;
                break;
            }
            if (!pred(probe)) {
                f = probe;
                break;
            }
            t = probe;
            step *= 2;
        }
    } else {
        f = guess;
        for (;;) {
            const int32_t probe = f + step;
            if (probe > hi) {
                t = hi + 1;
                break;
            }
            if (pred(probe)) {
                t = probe;
                break;
            }
            f = probe;
            step *= 2;
        }
    }
    while (t - f > 1) {
        const int32_t m = f + (t - f) / 2;
        if (pred(m))
            t = m;
        else
            f = m;
    }
    return t;
}

// Narrows rows lo..hi of sample column x to those where the polygon's inside test holds.
// For a fixed x every edge term is a monotone function of y (each rounding step is monotone),
// so each edge keeps a run of rows reaching one end, and the three together keep one run.
inline bool InsideRows(const PolygonVertices& v, const PolygonNormals& nm, float x,
                       const Lattice& lattice, int32_t& lo, int32_t& hi) {
    for (int k = 0; k < 3; ++k) {
        // The same operations, in the same order, as PointInPolygon.
        const float across = nm[k].X * (x - v[k].X);
        const float ny = nm[k].Y, vy = v[k].Y;
        const auto inside = [&](int32_t i) { return across + ny * (lattice.At(i) - vy) > 0.0f; };
        if (ny > 0.0f || ny < 0.0f) {
            const double root = static_cast<double>(vy) - static_cast<double>(across) / ny;
            const int32_t guess = ClampIndex(std::ceil(lattice.IndexOf(root)), lo, hi);
            if (ny > 0.0f)
                lo = FirstTrue(inside, lo, hi, guess);
            else
                hi = FirstTrue([&](int32_t i) { return !inside(i); }, lo, hi, guess) - 1;
        } else if (!inside(lo)) {
            return false;  // the term does not depend on y
        }
        if (lo > hi) return false;
    }
    return true;
}

// Sample index ranges outside which the polygon's inside test cannot hold.
struct Region {
    int32_t ColLo = 0, ColHi = -1, RowLo = 0, RowHi = -1;
};

// False when the inside test holds nowhere. Rounding lets the test accept points slightly outside
// the polygon's lines: with u = 2^-24, a computed edge value above 0 means the exact one exceeds
// -3u (|nx| + |ny|) * reach, where reach bounds every coordinate difference. Each edge is moved
// out by that much; when the normals span the plane well, the moved lines bound a triangle whose
// corners give the region. Nearly parallel normals (a sliver, a degenerate polygon) could accept
// points far away, so those polygons search every sample point, still column by column; `thin`
// tells them apart.
inline bool SearchRegion(const PolygonVertices& v, const PolygonNormals& nm, const Lattice& lattice,
                         double reach, Region& region, bool& thin) {
    thin = false;
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(nm[k].X) || !std::isfinite(nm[k].Y)) return false;  // NaN: never
        if (nm[k].X == 0.0f && nm[k].Y == 0.0f) return false;  // every edge value is 0
    }
    const int32_t last = lattice.Last();
    region = Region{0, last, 0, last};
    constexpr double U = 1.0 / 16777216.0;
    constexpr double MinSine = 1e-4;
    double c[3];
    for (int k = 0; k < 3; ++k) {
        const double nx = nm[k].X, ny = nm[k].Y;
        const double slack = 3.0 * U * (std::fabs(nx) + std::fabs(ny)) * reach + 1e-9;
        c[k] = nx * v[k].X + ny * v[k].Y - slack;
    }
    double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
    int sign = 0;
    for (int k = 0; k < 3; ++k) {
        const int l = (k + 1) % 3;
        const double ax = nm[k].X, ay = nm[k].Y, bx = nm[l].X, by = nm[l].Y;
        const double det = ax * by - ay * bx;
        const double scale = std::hypot(ax, ay) * std::hypot(bx, by);
        const int s = det > 0 ? 1 : -1;
        if (!(std::fabs(det) >= MinSine * scale) || (sign != 0 && s != sign)) {
            thin = true;
            return true;
        }
        sign = s;
        const double px = (c[k] * by - c[l] * ay) / det;
        const double py = (ax * c[l] - bx * c[k]) / det;
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    constexpr double Pad = 1.0;  // far beyond the error of the corners computed above
    region.ColLo = ClampIndex(std::ceil(lattice.IndexOf(minX - Pad)), 0, last);
    region.ColHi = ClampIndex(std::floor(lattice.IndexOf(maxX + Pad)), 0, last);
    region.RowLo = ClampIndex(std::ceil(lattice.IndexOf(minY - Pad)), 0, last);
    region.RowHi = ClampIndex(std::floor(lattice.IndexOf(maxY + Pad)), 0, last);
    return true;
}

// The inside test of one edge can hold only where a x + b y >= c: the edge's line moved out by
// the rounding slack of SearchRegion and by Pad more, so that every point the test accepts lies
// at least Pad inside (in distance), far beyond the error of what is computed from these.
struct HalfPlane {
    double A = 0, B = 0, C = 0;
    double At(double x, double y) const { return A * x + B * y - C; }
};
using HalfPlanes = std::array<HalfPlane, 3>;

inline HalfPlanes PlanesOf(const PolygonVertices& v, const PolygonNormals& nm, double reach) {
    constexpr double U = 1.0 / 16777216.0;
    constexpr double Pad = 1.0;
    HalfPlanes h;
    for (int k = 0; k < 3; ++k) {
        const double a = nm[static_cast<size_t>(k)].X, b = nm[static_cast<size_t>(k)].Y;
        const double slack = 3.0 * U * (std::fabs(a) + std::fabs(b)) * reach + 1e-9;
        h[static_cast<size_t>(k)] = {a, b,
                                     a * v[static_cast<size_t>(k)].X +
                                         b * v[static_cast<size_t>(k)].Y - slack -
                                         Pad * std::hypot(a, b)};
    }
    return h;
}

inline constexpr int32_t Never = INT32_MAX;

// The sample points of columns colLo..colHi and rows rowLo..rowHi, as a rectangle one unit larger
// on every side, cut by the three half-planes: an accepted point lies a unit inside what is left,
// so the corners of what is left bound every point where the test holds. Returns the number of
// corners (0: the test holds nowhere there), or -1 when the whole rectangle is left.
using Corners = std::array<std::array<double, 2>, 8>;
inline int CutRectangle(const HalfPlanes& h, const Lattice& g, int32_t colLo, int32_t colHi,
                        int32_t rowLo, int32_t rowHi, Corners& poly) {
    const double x0 = g.Coordinate(colLo) - 1.0, x1 = g.Coordinate(colHi) + 1.0;
    const double y0 = g.Coordinate(rowLo) - 1.0, y1 = g.Coordinate(rowHi) + 1.0;
    poly = {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
    bool whole = true;
    for (const HalfPlane& p : h)
        for (int i = 0; i < 4; ++i) whole = whole && p.At(poly[i][0], poly[i][1]) >= 0;
    if (whole) return -1;
    // Sutherland-Hodgman: a convex polygon of at most 7 corners.
    Corners cut{};
    size_t corners = 4;
    for (const HalfPlane& p : h) {
        size_t kept = 0;
        for (size_t i = 0; i < corners; ++i) {
            const auto& a = poly[i];
            const auto& b = poly[(i + 1) % corners];
            const double da = p.At(a[0], a[1]), db = p.At(b[0], b[1]);
            if (da >= 0) cut[kept++] = a;
            if ((da >= 0) != (db >= 0)) {
                const double t = da / (da - db);
                cut[kept++] = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
            }
        }
        if (kept == 0) return 0;
        poly = cut;
        corners = kept;
    }
    return static_cast<int>(corners);
}

// The first sample column of colLo..colHi at which the inside test can hold in one of the rows
// rowLo..rowHi, or Never.
inline int32_t FirstPossibleColumn(const HalfPlanes& h, const Lattice& g, int32_t colLo,
                                   int32_t colHi, int32_t rowLo, int32_t rowHi) {
    Corners poly;
    const int corners = CutRectangle(h, g, colLo, colHi, rowLo, rowHi, poly);
    if (corners < 0) return colLo;
    double minX = HUGE_VAL;
    for (int i = 0; i < corners; ++i) minX = std::min(minX, poly[static_cast<size_t>(i)][0]);
    const double column = std::ceil(g.IndexOf(minX));
    if (!(column <= colHi)) return Never;
    return std::max(colLo, static_cast<int32_t>(std::max(column, -1.0)));
}

// Narrows rowLo..rowHi to the rows in which the inside test can hold somewhere in columns
// colLo..colHi; false when it holds in none.
inline bool PossibleRows(const HalfPlanes& h, const Lattice& g, int32_t colLo, int32_t colHi,
                         int32_t& rowLo, int32_t& rowHi) {
    Corners poly;
    const int corners = CutRectangle(h, g, colLo, colHi, rowLo, rowHi, poly);
    if (corners < 0) return true;
    if (corners == 0) return false;
    double minY = HUGE_VAL, maxY = -HUGE_VAL;
    for (int i = 0; i < corners; ++i) {
        minY = std::min(minY, poly[static_cast<size_t>(i)][1]);
        maxY = std::max(maxY, poly[static_cast<size_t>(i)][1]);
    }
    rowLo = std::max(rowLo, ClampIndex(std::ceil(g.IndexOf(minY)), rowLo, rowHi + 1));
    rowHi = std::min(rowHi, ClampIndex(std::floor(g.IndexOf(maxY)), rowLo - 1, rowHi));
    return rowLo <= rowHi;
}

// The same across: narrows colLo..colHi to the columns in which the inside test can hold
// somewhere in rows rowLo..rowHi.
inline bool PossibleColumns(const HalfPlanes& h, const Lattice& g, int32_t rowLo, int32_t rowHi,
                            int32_t& colLo, int32_t& colHi) {
    Corners poly;
    const int corners = CutRectangle(h, g, colLo, colHi, rowLo, rowHi, poly);
    if (corners < 0) return true;
    if (corners == 0) return false;
    double minX = HUGE_VAL, maxX = -HUGE_VAL;
    for (int i = 0; i < corners; ++i) {
        minX = std::min(minX, poly[static_cast<size_t>(i)][0]);
        maxX = std::max(maxX, poly[static_cast<size_t>(i)][0]);
    }
    colLo = std::max(colLo, ClampIndex(std::ceil(g.IndexOf(minX)), colLo, colHi + 1));
    colHi = std::min(colHi, ClampIndex(std::floor(g.IndexOf(maxX)), colLo - 1, colHi));
    return colLo <= colHi;
}

}  // namespace sampling
}  // namespace terramold
