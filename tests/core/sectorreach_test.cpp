// SPDX-License-Identifier: GPL-3.0-or-later
// The sectors each polygon reaches, against every sample point tested one by one.
#include "document/sectorreach.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "document/geometry.h"
#include "document/samplelattice.h"

namespace terramold::test {
namespace {

struct Shapes {
    std::vector<PolygonVertices> V{1};
    std::vector<PolygonNormals> N{1};
    int32_t Count() const { return static_cast<int32_t>(V.size()) - 1; }
    void Add(float x0, float y0, float x1, float y1, float x2, float y2, float z = 0) {
        PolygonVertices v = {FillVertex(0, x0, y0, 1, 1, 0, 0), FillVertex(0, x1, y1, 1, 1, 0, 0),
                             FillVertex(0, x2, y2, 1, 1, 0, 0)};
        PolygonNormals n{};
        n[0].Z = z;
        ComputePolygonNormals(v, n);
        V.push_back(v);
        N.push_back(n);
    }
};

// Every polygon at every sample point, as the compile's reference loop tests them.
std::vector<uint64_t> EveryPoint(const Shapes& s, int32_t n) {
    std::vector<uint64_t> rows((static_cast<size_t>(s.Count()) + 1) * SectorGridSide);
    const int32_t half = SectorsNum * n;
    for (int32_t x = -half; x <= half; x += SampleStep)
        for (int32_t y = -half; y <= half; y += SampleStep)
            for (int32_t j = 1; j <= s.Count(); ++j) {
                const auto js = static_cast<size_t>(j);
                if (!PointInPolygon(s.V[js], s.N[js], static_cast<float>(x), static_cast<float>(y)))
                    continue;
                rows[js * SectorGridSide + static_cast<size_t>(SectorOf(x, n) + SectorsNum)] |=
                    uint64_t{1} << (SectorOf(y, n) + SectorsNum);
            }
    return rows;
}

// The polygon in full, for a failure to be reproduced.
std::string Describe(const Shapes& s, int32_t j) {
    std::string t;
    char buf[160];
    for (size_t k = 0; k < 3; ++k) {
        const TMapVertex& v = s.V[static_cast<size_t>(j)][k];
        const TEdgeNormal& n = s.N[static_cast<size_t>(j)][k];
        std::snprintf(buf, sizeof buf, " v(%.9g, %.9g) n(%.9g, %.9g, %.9g)", v.X, v.Y, n.X, n.Y,
                      n.Z);
        t += buf;
    }
    return t;
}

void ExpectSameAsEveryPoint(const Shapes& s, int32_t n, int threads) {
    const SectorReach r = FindSectorReach(s.V.data(), s.N.data(), s.Count(), n, {}, threads);
    const std::vector<uint64_t> want = EveryPoint(s, n);
    for (int32_t j = 1; j <= s.Count(); ++j)
        for (int sx = -SectorsNum; sx <= SectorsNum; ++sx)
            ASSERT_EQ(r.Row(j, sx), want[static_cast<size_t>(j) * SectorGridSide +
                                         static_cast<size_t>(sx + SectorsNum)])
                << "polygon " << j << " sector column " << sx << " at n = " << n << Describe(s, j);
}

TEST(SectorReach, RandomShapesReachWhatEveryPointFinds) {
    std::mt19937 rng(25);
    std::uniform_real_distribution<float> unit(0, 1);
    for (const int32_t n : {4, 5, 9, 16, 40}) {
        const float reach = static_cast<float>(SectorsNum * n) * 1.1f;  // some beyond the square
        const auto place = [&] { return (2 * unit(rng) - 1) * reach; };
        Shapes s;
        for (int k = 0; k < 60; ++k) {
            switch (k % 6) {
                case 0:  // anywhere, often large
                    s.Add(place(), place(), place(), place(), place(), place());
                    break;
                case 1: {  // small, near the lattice
                    const float x = place(), y = place(), r = 2 + 12 * unit(rng);
                    s.Add(x, y, x + r, y + unit(rng), x + unit(rng) * r, y + r);
                    break;
                }
                case 2: {  // a sliver across the map
                    const float y0 = place(), y1 = place(), w = 0.2f + 3 * unit(rng);
                    s.Add(-reach, y0, reach, y1, 0, (y0 + y1) / 2 + w);
                    break;
                }
                case 3: {  // corners on the lattice: points on the edges count as outside
                    const float x = 5.0f * std::round(place() / 5),
                                y = 5.0f * std::round(place() / 5);
                    s.Add(x, y, x + 10, y, x, y + 10);
                    break;
                }
                case 4:  // a stored z shortens the normals
                    s.Add(place(), place(), place(), place(), place(), place(), 0.75f);
                    break;
                default: {  // nearly vertical and nearly horizontal needles
                    const float x = place(), y = place();
                    s.Add(x, y, x + 0.01f, y + 200, x + 3, y + 100);
                    break;
                }
            }
        }
        ExpectSameAsEveryPoint(s, n, 1);
        ExpectSameAsEveryPoint(s, n, 3);
    }
}

TEST(SectorReach, CopiesSkipsAndBadSizes) {
    Shapes s;
    s.Add(-40, -40, 40, -40, 0, 40);
    s.Add(-40, -40, 40, -40, 0, 40);  // a copy reaches what the first does
    s.Add(-40, -40, 40, -40, 0, 40);
    const SectorReach r = FindSectorReach(s.V.data(), s.N.data(), s.Count(), 6, {0, 0, 0, 1});
    for (int sx = -SectorsNum; sx <= SectorsNum; ++sx) {
        EXPECT_EQ(r.Row(2, sx), r.Row(1, sx));
        EXPECT_EQ(r.Row(3, sx), 0u) << "skipped";
    }
    EXPECT_TRUE(r.Reaches(1, 0, 0));
    for (const int32_t bad : {0, -3, MaxSectorsDivision + 1}) {
        const SectorReach none = FindSectorReach(s.V.data(), s.N.data(), s.Count(), bad, {});
        EXPECT_EQ(none.Row(1, 0), 0u) << bad;
    }
}

}  // namespace
}  // namespace terramold::test
