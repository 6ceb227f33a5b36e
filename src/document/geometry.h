// SPDX-License-Identifier: GPL-3.0-or-later
// Polygon geometry. Every value is single precision and every expression is evaluated as
// written: the results are stored in map files and read by the game, so a reordered or fused
// operation would change them. This code must be built with -ffp-contract=off.
#pragma once

#include "document/document.h"

namespace terramold {

struct TPoint2 {
    float X = 0;
    float Y = 0;
};

// Cross value of the winding rule; the vertices run clockwise on screen when it is >= 0.
float PolygonCross(const PolygonVertices& v);

// Orders the polygon's vertices clockwise and recomputes its three inward edge normals, keeping
// the z of the first normal. A zero-length normal becomes (0, 0, 0).
void ComputePolygonNormals(TPolyMap& map, int index);
void ComputePolygonNormals(PolygonVertices& v, PolygonNormals& n);

// Strictly inside: a point on an edge line is outside.
bool PointInPolygon(const TPolyMap& map, int index, float x, float y);
bool PointInPolygon(const PolygonVertices& v, const PolygonNormals& n, float x, float y);

float PointDistance(TPoint2 a, TPoint2 b);
// Distance from p to the infinite line through a and b; for a == b, the distance to a.
float PointLineDistance(TPoint2 a, TPoint2 b, TPoint2 p);
// 1..3; ties go to the lower edge number.
int NearestEdge(const TPolyMap& map, int index, TPoint2 p);
// Direction from a to b with y growing downward, in (-pi/2, 3pi/2); 0 when a == b.
float PointAngle(TPoint2 a, TPoint2 b);

}  // namespace terramold
