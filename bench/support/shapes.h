// SPDX-License-Identifier: GPL-3.0-or-later
// Maps of the shapes where the costs of Compile Map and of the checks of a table differ, for the
// benchmarks and for `bench_compile --write-maps`.
#pragma once

#include <memory>

#include "document/document.h"

namespace terramold::bench {

enum Shape { Spread, Dense, Large, Degenerate, Covering, Slivers };
inline const char* const ShapeNames[] = {"spread",     "dense",    "large",
                                         "degenerate", "covering", "slivers"};

// Spread: triangles of 10 to 150 units at random places within +-3950, two of them at the
// corners so that every map has the same extent and sector size (164). Dense: triangles of 40 to
// 120 units within +-300, many sectors full. Large: triangles with corners anywhere within +-4000,
// each covering a good part of the map. Degenerate: needles and collinear triples within +-4000.
// Covering: the worst case, each triangle three corners of a map reaching 10^6 units from its
// centre (sector size 40000), so that every one covers half the map. Slivers: one to three units
// wide, across the whole width of that map.
// The polygons' normals are left as the file would hold them from a writer that computes none;
// a compile computes them.
std::unique_ptr<Document> GeneratedMap(Shape shape, int triangles);

}  // namespace terramold::bench
