// SPDX-License-Identifier: GPL-3.0-or-later

#include "mapbuilder.h"

#include "document/geometry.h"
#include "document/scenerylist.h"

namespace terramold::art {

namespace {
// The scenery images are written by the same run; the file date stored with their names is fixed,
// so that the maps come out byte for byte the same (2026-12-24 12:00:00 as an MS-DOS date).
constexpr int32_t FixedFileDate = ((2026 - 1980) << 25) | (12 << 21) | (24 << 16) | (12 << 11);
}  // namespace

void MapBuilder::Triangle(Corner a, Corner b, Corner c, uint8_t type) {
    TPolyMap& m = doc_.Map;
    if (m.PolyCount >= MaxPolygons) return Fail("too many polygons");
    const int k = ++m.PolyCount;
    auto& v = m.Vertices[static_cast<size_t>(k)];
    v[0] = FillVertex(a.Color, a.X, a.Y, 1, 1, 0, 0);
    v[1] = FillVertex(b.Color, b.X, b.Y, 1, 1, 0, 0);
    v[2] = FillVertex(c.Color, c.X, c.Y, 1, 1, 0, 0);
    m.Normals[static_cast<size_t>(k)] = PolygonNormals{};
    m.PolyTypes[static_cast<size_t>(k)] = type;
    ComputePolygonNormals(m, k);
}

void MapBuilder::Quad(Corner a, Corner b, Corner c, Corner d, uint8_t type) {
    Triangle(a, b, c, type);
    Triangle(a, c, d, type);
}

void MapBuilder::Ground(const std::vector<std::pair<float, float>>& s, float base, const Layers& l,
                        uint8_t type) {
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const auto [x0, y0] = s[k];
        const auto [x1, y1] = s[k + 1];
        const float dir = base > y0 ? 1.0f : -1.0f;
        const float c0 = y0 + dir * l.Crust, c1 = y1 + dir * l.Crust;
        if (l.Crust > 0)
            Quad({x0, y0, l.CrustOuter}, {x1, y1, l.CrustOuter}, {x1, c1, l.CrustInner},
                 {x0, c0, l.CrustInner}, type);
        Quad({x0, c0, l.Top}, {x1, c1, l.Top}, {x1, base, l.Bottom}, {x0, base, l.Bottom}, type);
    }
}

void MapBuilder::Slab(float x, float y, float w, float h, uint32_t top, uint32_t bottom,
                      uint8_t type) {
    Quad({x, y, top}, {x + w, y, top}, {x + w, y + h, bottom}, {x, y + h, bottom}, type);
}

int MapBuilder::Style(const std::string& name) {
    for (int e = 1; e <= doc_.SceneryCount(); ++e)
        if (doc_.Scenery.Names[static_cast<size_t>(e)] == name) return e;
    auto it = sizes_.find(name);
    if (it == sizes_.end()) {
        Fail("no scenery image " + name);
        return 0;
    }
    if (AddCustomScenery(doc_, name, nullptr, FixedFileDate) != AddSceneryResult::Added) {
        Fail("the scenery list refused " + name);
        return 0;
    }
    const int e = doc_.SceneryCount();
    doc_.Scenery.Widths[static_cast<size_t>(e)] = it->second.first;
    doc_.Scenery.Heights[static_cast<size_t>(e)] = it->second.second;
    return e;
}

int MapBuilder::Prop(const std::string& name, float x, float y, uint8_t level,
                     const PropLook& look) {
    const int style = Style(name);
    if (!style) return 0;
    const int s = FreeSlot(doc_.Props);
    if (!s) {
        Fail("too many props");
        return 0;
    }
    TMapProp& p = doc_.Props[s];
    p = TMapProp{};
    p.Active = 1;
    p.Style = static_cast<uint16_t>(style);
    p.Width = doc_.Scenery.Widths[static_cast<size_t>(style)];
    p.Height = doc_.Scenery.Heights[static_cast<size_t>(style)];
    p.X = x;
    p.Y = y;
    p.Rotation = look.Rotation;
    p.ScaleX = look.ScaleX;
    p.ScaleY = look.ScaleY;
    p.Alpha = look.Alpha;
    p.Color = look.Color;
    p.Level = level;
    return s;
}

int MapBuilder::Stand(const std::string& name, float cx, float footY, uint8_t level,
                      const PropLook& look, float sink) {
    auto it = sizes_.find(name);
    if (it == sizes_.end()) {
        Fail("no scenery image " + name);
        return 0;
    }
    const float w = static_cast<float>(it->second.first) * look.ScaleX;
    const float h = static_cast<float>(it->second.second) * look.ScaleY;
    return Prop(name, cx - w / 2, footY - h + sink, level, look);
}

int MapBuilder::Hang(const std::string& name, float cx, float topY, uint8_t level,
                     const PropLook& look) {
    auto it = sizes_.find(name);
    if (it == sizes_.end()) {
        Fail("no scenery image " + name);
        return 0;
    }
    return Prop(name, cx - static_cast<float>(it->second.first) * look.ScaleX / 2, topY, level,
                look);
}

int MapBuilder::Span(const std::string& name, float fx, float fy, float tx, float ty, uint8_t level,
                     const PropLook& look) {
    auto it = sizes_.find(name);
    if (it == sizes_.end()) {
        Fail("no scenery image " + name);
        return 0;
    }
    PropLook l = look;
    // The sprite turns the other way round from the angle of the line.
    l.Rotation = -PointAngle({fx, fy}, {tx, ty});
    l.ScaleX = PointDistance({fx, fy}, {tx, ty}) / static_cast<float>(it->second.first);
    return Prop(name, fx, fy, level, l);
}

void MapBuilder::Spawn(int team, int x, int y) {
    const int s = FreeSlot(doc_.Spawns);
    if (!s) return Fail("too many spawn points");
    doc_.Spawns[s] = TMapSpawnPoint{1, {}, x, y, team};
}

void MapBuilder::Collider(float x, float y, float size) {
    const int s = FreeSlot(doc_.Colliders);
    if (!s) return Fail("too many colliders");
    doc_.Colliders[s] = TMapCollider{1, {}, x, y, size};
}

int MapBuilder::Waypoint(int x, int y, uint8_t path, unsigned moves, uint8_t special) {
    // The last slot is never written to a map file.
    const int s = FreeSlot(doc_.Map.Waypoints, MaxWaypoints - 1);
    if (!s) {
        Fail("too many waypoints");
        return 0;
    }
    TMapWaypoint& w = doc_.Map.Waypoints[s];
    w = TMapWaypoint{};
    w.Active = 1;
    w.Id = s;
    w.X = x;
    w.Y = y;
    w.Path = path;
    w.Left = (moves & MoveLeft) != 0;
    w.Right = (moves & MoveRight) != 0;
    w.Up = (moves & MoveUp) != 0;
    w.Down = (moves & MoveDown) != 0;
    w.Fly = (moves & MoveFly) != 0;
    w.Special = special;
    return s;
}

void MapBuilder::Link(int from, int to) {
    if (!from || !to) return Fail("a link to no waypoint");
    TMapWaypoint& w = doc_.Map.Waypoints[from];
    for (int c = 0; c < w.ConnectionsNum; ++c)
        if (w.Connections[c] == to) return;
    if (w.ConnectionsNum >= MaxConnections) return Fail("too many connections");
    w.Connections[w.ConnectionsNum++] = to;
}

void MapBuilder::Finish() {
    doc_.MakeBackgroundOpaque();
    doc_.Recount();
}

float SurfaceAt(const std::vector<std::pair<float, float>>& s, float x) {
    if (s.empty()) return 0;
    if (x <= s.front().first) return s.front().second;
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const auto [x0, y0] = s[k];
        const auto [x1, y1] = s[k + 1];
        if (x <= x1) return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    }
    return s.back().second;
}

}  // namespace terramold::art
