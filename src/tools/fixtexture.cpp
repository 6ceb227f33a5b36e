// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/fixtexture.h"

#include "document/geometry.h"

namespace terramold {

void FixPolygonTexture(Document& d, int32_t polygon) {
    for (TMapVertex& v : d.Map.Vertices[static_cast<size_t>(polygon)])
        v = FillVertex(v.Color, v.X, v.Y, v.Z, v.Rhw, 0, 0);
}

}  // namespace terramold
