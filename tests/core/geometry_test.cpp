// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cmath>

#include "document/geometry.h"

using namespace terramold;

namespace {

PolygonVertices Tri(float x1, float y1, float x2, float y2, float x3, float y3) {
    PolygonVertices v;
    v[0] = FillVertex(0xFF112233, x1, y1, 1, 1, 0, 0);
    v[1] = FillVertex(0xFF445566, x2, y2, 1, 1, 0, 0);
    v[2] = FillVertex(0xFF778899, x3, y3, 1, 1, 0, 0);
    return v;
}

}  // namespace

TEST(Geometry, CounterClockwiseInputIsReorderedWithItsVertexData) {
    PolygonVertices v = Tri(0, 0, 0, 100, 100, 0);
    const TMapVertex first = v[0], second = v[1];
    PolygonNormals n{};
    ComputePolygonNormals(v, n);
    EXPECT_EQ(v[0].X, 0.0f);
    EXPECT_EQ(v[0].Y, 100.0f);
    EXPECT_EQ(v[0].Color, second.Color);
    EXPECT_EQ(v[0].Tv, second.Tv);
    EXPECT_EQ(v[1].Color, first.Color);
    EXPECT_EQ(v[1].Tu, first.Tu);
    EXPECT_GE(PolygonCross(v), 0.0f);
}

TEST(Geometry, InsideTestIsStrict) {
    PolygonVertices v = Tri(0, 0, 100, 0, 0, 100);
    PolygonNormals n{};
    ComputePolygonNormals(v, n);
    EXPECT_TRUE(PointInPolygon(v, n, 10, 10));
    EXPECT_FALSE(PointInPolygon(v, n, 50, 0));  // on the first edge
    EXPECT_FALSE(PointInPolygon(v, n, 60, 60));
    EXPECT_FALSE(PointInPolygon(v, n, 50, 50));  // on the hypotenuse
}

TEST(Geometry, NormalsAreUnitInwardAndKeepTheFirstZ) {
    PolygonVertices v = Tri(0, 0, 100, 0, 0, 100);
    PolygonNormals n{};
    ComputePolygonNormals(v, n);
    // Edge 1 runs along y = 0: its normal is (-0, 1), the zero negative as computed.
    EXPECT_EQ(n[0].X, 0.0f);
    EXPECT_TRUE(std::signbit(n[0].X));
    EXPECT_EQ(n[0].Y, 1.0f);
    EXPECT_EQ(n[2].X, 1.0f);
    const float h = std::sqrt(0.5f);
    EXPECT_FLOAT_EQ(n[1].X, -h);
    EXPECT_FLOAT_EQ(n[1].Y, -h);

    // A z from a file takes part in every normalisation: normal 1's edge is (-0, 100, 1), and
    // normals 2 and 3 start from normal 1's normalised z.
    n[0].Z = 1.0f;
    ComputePolygonNormals(v, n);
    const float len1 = std::sqrt(10001.0f);
    EXPECT_FLOAT_EQ(n[0].Y, 100.0f / len1);
    EXPECT_FLOAT_EQ(n[0].Z, 1.0f / len1);
    const float z1 = 1.0f / len1;
    EXPECT_FLOAT_EQ(n[2].Z, z1 / std::sqrt(10000.0f + z1 * z1));
}

TEST(Geometry, CoincidentVerticesGiveZeroNormalsNotNaN) {
    PolygonVertices v = Tri(5, 5, 5, 5, 40, 9);
    PolygonNormals n{};
    ComputePolygonNormals(v, n);
    for (const auto& e : n) {
        EXPECT_FALSE(std::isnan(e.X));
        EXPECT_FALSE(std::isnan(e.Y));
    }
    EXPECT_EQ(n[0].X, 0.0f);
    EXPECT_EQ(n[0].Y, 0.0f);
    EXPECT_FALSE(PointInPolygon(v, n, 6, 6));
}

TEST(Geometry, Distances) {
    EXPECT_EQ(PointDistance({0, 0}, {3, 4}), 5.0f);
    EXPECT_EQ(PointLineDistance({0, 0}, {10, 0}, {25, 7}), 7.0f);  // the line is not clamped
    EXPECT_EQ(PointLineDistance({2, 2}, {2, 2}, {5, 6}), 5.0f);    // a point, not NaN
}

TEST(Geometry, NearestEdgeTiesGoToTheLowerEdge) {
    TPolyMap map;
    map.Vertices[1] = Tri(0, 0, 100, 0, 100, 100);
    map.PolyCount = 1;
    // Equally far from edge 1 (y = 0) and edge 2 (x = 100).
    EXPECT_EQ(NearestEdge(map, 1, {90, 10}), 1);
    EXPECT_EQ(NearestEdge(map, 1, {95, 50}), 2);
    EXPECT_EQ(NearestEdge(map, 1, {40, 45}), 3);
}

TEST(Geometry, PointAngle) {
    const float pi = 3.14159265358979323846f;
    struct Case {
        TPoint2 B;
        float Angle;
    };
    const Case cases[] = {
        {{1, 0}, 0.0f},   {{-1, 0}, pi},           {{0, -1}, -pi / 2}, {{0, 1}, pi / 2},
        {{1, 1}, pi / 4}, {{-1, -1}, pi + pi / 4}, {{0, 0}, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(PointAngle({0, 0}, c.B), c.Angle);
}
