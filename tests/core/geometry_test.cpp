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
