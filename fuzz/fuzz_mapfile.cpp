// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes: the map reader either refuses them or yields a document that writes and reads
// back to the same bytes, and that the document's own operations handle without fault.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "document/ansitext.h"
#include "document/geometry.h"
#include "document/mapfile.h"
#include "document/polymapfile.h"
#include "freshdocument.h"

using namespace terramold;
using terramold::fuzz::Fresh;

namespace {

// The texts of a file survive the trip to the user interface's UTF-8 and back.
void CheckText(const std::string& bytes) {
    bool lossy = false;
    if (Utf8ToCp1252(Cp1252ToUtf8(bytes), &lossy) != bytes || lossy) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Any bytes taken as UTF-8: never more characters out than bytes in.
    if (Utf8ToCp1252(std::string(reinterpret_cast<const char*>(data), size)).size() > size)
        std::abort();

    Document* doc = &Fresh(0);
    FileReport r = ParseMapBytes(std::span<const uint8_t>(data, size), *doc);
    if (!r.Ok) return 0;
    std::vector<uint8_t> first, second;
    if (!EncodeMapFile(*doc, first, nullptr, WriteOptions{1}).Ok) std::abort();
    Document* back = &Fresh(1);
    if (!ParseMapBytes(first, *back).Ok) std::abort();
    if (!EncodeMapFile(*back, second, nullptr, WriteOptions{1}).Ok) std::abort();
    if (first != second) std::abort();

    CheckText(doc->Settings.MapName);
    CheckText(doc->TextureName);
    for (const std::string& name : doc->Scenery.Names) CheckText(name);

    // What opening the map does next, with the values as read.
    doc->MakeBackgroundOpaque();
    doc->Recount();
    const TPolyMap& map = doc->Map;
    for (int k = 1; k <= map.PolyCount; ++k) {
        PolygonVertices v = map.Vertices[static_cast<size_t>(k)];
        PolygonNormals n = map.Normals[static_cast<size_t>(k)];
        ComputePolygonNormals(v, n);
        const TPoint2 p{v[0].X, v[1].Y};
        (void)PointInPolygon(map, k, p.X, p.Y);
        const int edge = NearestEdge(map, k, p);
        if (edge < 1 || edge > 3) std::abort();
        (void)PointAngle({v[0].X, v[0].Y}, {v[2].X, v[2].Y});
    }
    (void)PolymapLosses(*doc);
    std::vector<uint8_t> record;
    const bool fits = map.PolyCount <= LegacyMaxPolygons;
    if (EncodePolymapFile(*doc, record, WriteOptions{1}).Ok != fits) std::abort();
    if (fits && !ParsePolymapBytes(record, Fresh(2)).Ok) std::abort();
    return 0;
}
