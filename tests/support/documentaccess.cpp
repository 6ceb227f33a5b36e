// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/documentaccess.h"

#include <cstring>

namespace terramold::test {

namespace {

struct Fnv {
    uint64_t h = 0xcbf29ce484222325ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t k = 0; k < n; ++k) h = (h ^ b[k]) * 0x100000001b3ull;
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Text(const std::string& s) {
        Value(s.size());
        Bytes(s.data(), s.size());
    }
};

template <class T, int N>
void Slots(Fnv& f, const SlotTable<T, N>& table) {
    for (int s = 1; s <= N; ++s) f.Value(table[s]);
}

}  // namespace

uint64_t DocumentFingerprint(const Document& d) {
    Fnv f;
    const TPolyMap& m = d.Map;
    // Every slot, beyond the count too: emptying the map clears them.
    for (int p = 0; p <= MaxPolygons; ++p) {
        f.Value(m.Vertices[static_cast<size_t>(p)]);
        f.Value(m.Normals[static_cast<size_t>(p)]);
        f.Value(m.PolyTypes[static_cast<size_t>(p)]);
    }
    f.Value(m.PolyCount);
    for (int i = -SectorsNum; i <= SectorsNum; ++i)
        for (int j = -SectorsNum; j <= SectorsNum; ++j) {
            const TSectorCell& c = m.SectorGrid.Cell(i, j);
            f.Value(c.Count);
            f.Bytes(c.Polys, sizeof(int16_t) * c.Count);
        }
    f.Value(m.SectorsDivision);
    f.Value(m.BackgroundColorTop);
    f.Value(m.BackgroundColorBottom);
    f.Value(m.BackgroundVertices);
    Slots(f, m.Waypoints);
    f.Value(m.SectorGridPlacement);
    Slots(f, d.Spawns);
    Slots(f, d.Props);
    Slots(f, d.Colliders);
    f.Text(d.TextureName);
    for (const std::string& name : d.Scenery.Names) f.Text(name);
    for (const int32_t date : d.Scenery.FileDates) f.Value(date);
    f.Bytes(d.Scenery.Widths.data(), d.Scenery.Widths.size() * sizeof(int32_t));
    f.Bytes(d.Scenery.Heights.data(), d.Scenery.Heights.size() * sizeof(int32_t));
    const MapSettings& s = d.Settings;
    f.Text(s.MapName);
    for (const int32_t v : {s.JetAmount, s.Grenades, s.Medikits}) f.Value(v);
    f.Value(s.Weather);
    f.Value(s.Steps);
    for (const int32_t v : {d.PlacedPropCount, d.PropTop, d.WaypointCount, d.WayTop}) f.Value(v);
    f.Value(d.SpawnTotal);
    f.Value(d.ColliderTotal);
    for (const bool flag : {bool(d.Saved), bool(d.MapCompiled), d.LegacyMode}) f.Value(flag);
    return f.h;
}

}  // namespace terramold::test
