// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/geometry.h"

#include <cmath>
#include <utility>

namespace terramold {

namespace {

constexpr float Pi = 3.14159265358979323846f;

void Normalize(TEdgeNormal& n) {
    const float length = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
    if (length == 0.0f) {
        // Coincident vertices: no direction to keep, so a defined zero instead of NaN.
        n = TEdgeNormal{};
        return;
    }
    n.X = n.X / length;
    n.Y = n.Y / length;
    n.Z = n.Z / length;
}

}  // namespace

float PolygonCross(const PolygonVertices& v) {
    return (v[1].X - v[0].X) * (v[2].Y - v[1].Y) - (v[1].Y - v[0].Y) * (v[2].X - v[1].X);
}

void ComputePolygonNormals(PolygonVertices& v, PolygonNormals& n) {
    if (PolygonCross(v) < 0.0f) std::swap(v[0], v[1]);
    const float z = n[0].Z;
    n[0] = TEdgeNormal{-(v[1].Y - v[0].Y), v[1].X - v[0].X, z};
    Normalize(n[0]);
    n[1] = n[0];
    n[2] = n[0];
    n[1].X = -(v[2].Y - v[1].Y);
    n[1].Y = v[2].X - v[1].X;
    Normalize(n[1]);
    n[2].X = -(v[0].Y - v[2].Y);
    n[2].Y = v[0].X - v[2].X;
    Normalize(n[2]);
}

void ComputePolygonNormals(TPolyMap& map, int index) {
    ComputePolygonNormals(map.Vertices[static_cast<size_t>(index)],
                          map.Normals[static_cast<size_t>(index)]);
}

bool PointInPolygon(const PolygonVertices& v, const PolygonNormals& n, float x, float y) {
    for (int k = 0; k < 3; ++k) {
        const float d = n[k].X * (x - v[k].X) + n[k].Y * (y - v[k].Y);
        if (!(d > 0.0f)) return false;
    }
    return true;
}

bool PointInPolygon(const TPolyMap& map, int index, float x, float y) {
    return PointInPolygon(map.Vertices[static_cast<size_t>(index)],
                          map.Normals[static_cast<size_t>(index)], x, y);
}

float PointDistance(TPoint2 a, TPoint2 b) {
    const float dx = b.X - a.X, dy = b.Y - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

float PointLineDistance(TPoint2 a, TPoint2 b, TPoint2 p) {
    const float bx = b.X - a.X, by = b.Y - a.Y;
    const float len2 = bx * bx + by * by;
    if (len2 == 0.0f) return PointDistance(a, p);
    const float t = ((p.X - a.X) * bx + (p.Y - a.Y) * by) / len2;
    const TPoint2 foot{a.X + t * bx, a.Y + t * by};
    return PointDistance(foot, p);
}

int NearestEdge(const TPolyMap& map, int index, TPoint2 p) {
    const auto& v = map.Vertices[static_cast<size_t>(index)];
    const TPoint2 v1{v[0].X, v[0].Y}, v2{v[1].X, v[1].Y}, v3{v[2].X, v[2].Y};
    const float d1 = PointLineDistance(v1, v2, p);
    const float d2 = PointLineDistance(v2, v3, p);
    const float d3 = PointLineDistance(v3, v1, p);
    int result = 1;
    if (d2 < d1) result = 2;
    if (d3 < d1 && d3 < d2) result = 3;
    return result;
}

float PointAngle(TPoint2 a, TPoint2 b) {
    if (b.X == a.X) {
        if (b.Y > a.Y) return Pi / 2.0f;
        if (b.Y < a.Y) return -Pi / 2.0f;
        return 0.0f;
    }
    float angle = std::atan((b.Y - a.Y) / (b.X - a.X));
    if (b.X < a.X) angle = angle + Pi;
    return angle;
}

}  // namespace terramold
