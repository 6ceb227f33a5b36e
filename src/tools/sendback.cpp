// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/sendback.h"

#include "document/geometry.h"

namespace terramold {

namespace {

// Puts old polygon j at position to[j] for j = 1..PolyCount, with its type and normals (whose z
// belongs to the polygon), and recomputes the normals of positions 1..recompute. The sector table
// follows the new numbers, so a compiled map stays compiled.
void Reorder(Document& d, const std::vector<int32_t>& to, int32_t recompute) {
    TPolyMap& m = d.Map;
    const auto n = static_cast<size_t>(m.PolyCount);
    const std::vector<PolygonVertices> vertices(m.Vertices.begin() + 1, m.Vertices.begin() + 1 + n);
    const std::vector<PolygonNormals> normals(m.Normals.begin() + 1, m.Normals.begin() + 1 + n);
    const std::vector<uint8_t> types(m.PolyTypes.begin() + 1, m.PolyTypes.begin() + 1 + n);
    for (size_t j = 1; j <= n; ++j) {
        const auto at = static_cast<size_t>(to[j]);
        if (at == j) continue;
        m.Vertices[at] = vertices[j - 1];
        m.Normals[at] = normals[j - 1];
        m.PolyTypes[at] = types[j - 1];
    }
    for (int32_t p = 1; p <= recompute; ++p) ComputePolygonNormals(m, p);
    for (int i = -SectorsNum; i <= SectorsNum; ++i) {
        for (int k = -SectorsNum; k <= SectorsNum; ++k) {
            TSectorCell& cell = m.SectorGrid.Cell(i, k);
            for (int e = 0; e < cell.Count; ++e) {
                const int16_t p = cell.Polys[e];
                if (p >= 1 && static_cast<size_t>(p) <= n)
                    cell.Polys[e] = static_cast<int16_t>(to[static_cast<size_t>(p)]);
            }
        }
    }
}

}  // namespace

void SendPolygonsBack(Document& d, const std::vector<int32_t>& listed) {
    const auto n = static_cast<size_t>(d.Map.PolyCount);
    std::vector<int32_t> to(n + 1);
    const auto m = static_cast<int32_t>(listed.size());
    std::vector<bool> isListed(n + 1);
    for (int32_t p : listed) isListed[static_cast<size_t>(p)] = true;
    // The others keep their order behind the listed ones.
    int32_t met = 0;
    for (size_t j = 1; j <= n; ++j) {
        if (isListed[j])
            ++met;
        else
            to[j] = static_cast<int32_t>(j) + m - met;
    }
    for (int32_t i = 0; i < m; ++i) to[static_cast<size_t>(listed[static_cast<size_t>(i)])] = i + 1;
    Reorder(d, to, d.Map.PolyCount);
}

void SendPolygonBack(Document& d, int32_t polygon) {
    const auto n = static_cast<size_t>(d.Map.PolyCount);
    std::vector<int32_t> to(n + 1);
    const auto k = static_cast<size_t>(polygon);
    for (size_t j = 1; j <= n; ++j) to[j] = static_cast<int32_t>(j < k ? j + 1 : j);
    to[k] = 1;
    Reorder(d, to, polygon);
}

}  // namespace terramold
