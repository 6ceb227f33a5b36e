#include "tools/polygontools.h"

#include <vector>

#include "document/geometry.h"
#include "editing/documentchange.h"

namespace terramold {

const std::array<const char*, PolygonTypeCount> PolyTypeCaptions = {"Normal",
                                                                    "Only bullets collide",
                                                                    "Only player collides",
                                                                    "Doesn't collide",
                                                                    "Ice",
                                                                    "Deadly",
                                                                    "Bloody deadly",
                                                                    "Hurts",
                                                                    "Regenerates",
                                                                    "Lava"};

namespace {

// The automatic mapping: texture coordinates from the vertex's own position.
void FixTexture(Document& d, int32_t n) {
    for (TMapVertex& v : d.Map.Vertices[static_cast<size_t>(n)])
        v = FillVertex(v.Color, v.X, v.Y, v.Z, v.Rhw, 0, 0);
}

// The multi-selected polygons that exist, each once, in the list's order.
std::vector<int32_t> ListedPolygons(const Editor& e) {
    const Document& d = e.Doc();
    std::vector<int32_t> listed;
    std::vector<bool> seen(static_cast<size_t>(d.Map.PolyCount) + 1);
    for (const int32_t* p = e.Edit.MultiBegin(); p != e.Edit.MultiEnd(); ++p) {
        if (!IsPolygon(d, *p) || seen[static_cast<size_t>(*p)]) continue;
        seen[static_cast<size_t>(*p)] = true;
        listed.push_back(*p);
    }
    return listed;
}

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

void ToolButton11Click(Editor& e) {
    DocumentChange change(e, Snapshot);
    if (!change) return;
    Document& d = e.Doc();
    const EditingState& s = e.Edit;
    if (s.MultiSelectionCount > 0) {
        for (const int32_t* p = s.MultiBegin(); p != s.MultiEnd(); ++p)
            if (IsPolygon(d, *p)) FixTexture(d, *p);
        // The list stays, and stays highlighted.
        change.Add(Refresh | Overlay | Unsave);
        return;
    }
    if (IsPolygon(d, s.SelectedPolygon)) {
        FixTexture(d, s.SelectedPolygon);
        change.Add(Refresh | Unsave);
        return;
    }
    // The snapshot is taken even when the answer is No.
    if (!e.Dialogs().ConfirmBox(FixAllTexturesQuestion)) return;
    for (int32_t p = 1; p <= d.Map.PolyCount; ++p) FixTexture(d, p);
    change.Add(Refresh | Overlay | Unsave);
}

void Button8Click(Editor& e) {
    const Document& d = e.Doc();
    const EditingState& s = e.Edit;
    auto take = [&](int32_t n) {
        const uint8_t type = d.Map.PolyTypes[static_cast<size_t>(n)];
        // A type this editor has no name for leaves the box as it is.
        if (type < PolygonTypeCount) e.Controls.PolyBox = type;
    };
    if (IsPolygon(d, s.SelectedPolygon)) take(s.SelectedPolygon);
    if (s.MultiSelectionCount > 0 && IsPolygon(d, s.MultiSelection[1])) take(s.MultiSelection[1]);
}

void Button7Click(Editor& e) {
    const int type = e.Controls.PolyBox;
    if (type < 0 || type >= PolygonTypeCount) return;
    Document& d = e.Doc();
    EditingState& s = e.Edit;
    if (IsPolygon(d, s.SelectedPolygon)) {
        DocumentChange change(e, Snapshot | Unsave);
        if (!change) return;
        d.Map.PolyTypes[static_cast<size_t>(s.SelectedPolygon)] = static_cast<uint8_t>(type);
    }
    if (s.MultiSelectionCount > 0) {
        DocumentChange change(e, Snapshot | Refresh | Overlay | Unsave);
        if (!change) return;
        for (const int32_t* p = s.MultiBegin(); p != s.MultiEnd(); ++p)
            if (IsPolygon(d, *p))
                d.Map.PolyTypes[static_cast<size_t>(*p)] = static_cast<uint8_t>(type);
        s.MultiSelectionCount = 0;
    }
}

void Button11Click(Editor& e) {
    Document& d = e.Doc();
    EditingState& s = e.Edit;
    const auto n = static_cast<size_t>(d.Map.PolyCount);
    std::vector<int32_t> to(n + 1);
    if (s.MultiSelectionCount > 0) {
        DocumentChange change(e, Snapshot | Refresh | Overlay | Unsave);
        if (!change) return;
        const std::vector<int32_t> listed = ListedPolygons(e);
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
        for (int32_t i = 0; i < m; ++i)
            to[static_cast<size_t>(listed[static_cast<size_t>(i)])] = i + 1;
        Reorder(d, to, d.Map.PolyCount);
        s.MultiSelectionCount = 0;
        return;
    }
    // Without a multi-selection the snapshot is taken even when nothing is selected.
    DocumentChange change(e, Snapshot);
    if (!change) return;
    if (!IsPolygon(d, s.SelectedPolygon)) return;
    const auto k = static_cast<size_t>(s.SelectedPolygon);
    for (size_t j = 1; j <= n; ++j) to[j] = static_cast<int32_t>(j < k ? j + 1 : j);
    to[k] = 1;
    Reorder(d, to, s.SelectedPolygon);
    s.SelectedPolygon = 0;
    e.ShowNoPolygonSelected();
    change.Add(Refresh | Overlay | Unsave);
}

}  // namespace terramold
