// SPDX-License-Identifier: GPL-3.0-or-later
// Builds a map document piece by piece with the document's own rules: polygons ordered and given
// their normals as the editor does, props sized from their images, waypoints in their slots.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "document/document.h"

namespace terramold::art {

struct Corner {
    float X, Y;
    uint32_t Color;
};

struct PropLook {
    float Rotation = 0;
    float ScaleX = 1, ScaleY = 1;
    uint8_t Alpha = 255;
    uint32_t Color = 0xFFFFFFFF;
};

enum Move : unsigned { MoveLeft = 1, MoveRight = 2, MoveUp = 4, MoveDown = 8, MoveFly = 16 };

class MapBuilder {
  public:
    // `sizes`: image sizes of the scenery folder, by file name.
    explicit MapBuilder(const std::map<std::string, std::pair<int, int>>& sizes) : sizes_(sizes) {}

    Document& Doc() { return doc_; }
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    void Triangle(Corner a, Corner b, Corner c, uint8_t type);
    // Corners in order around the quad.
    void Quad(Corner a, Corner b, Corner c, Corner d, uint8_t type);
    // Ground between a surface line and the level `base` (below it for a floor, above it for a
    // ceiling): a crust `crust` units thick in its own colours along the surface, then the body
    // shading from `top` to `bottom`.
    struct Layers {
        float Crust = 0;
        uint32_t CrustOuter = 0, CrustInner = 0;
        uint32_t Top = 0, Bottom = 0;
    };
    void Ground(const std::vector<std::pair<float, float>>& surface, float base, const Layers& l,
                uint8_t type);
    void Slab(float x, float y, float w, float h, uint32_t top, uint32_t bottom, uint8_t type);

    // The scenery list entry of an image, added on first use.
    int Style(const std::string& name);
    int Prop(const std::string& name, float x, float y, uint8_t level, const PropLook& look = {});
    // A prop standing on the ground with its foot at (cx, footY), sunk by `sink` units.
    int Stand(const std::string& name, float cx, float footY, uint8_t level,
              const PropLook& look = {}, float sink = 3);
    // A prop hung from (cx, topY).
    int Hang(const std::string& name, float cx, float topY, uint8_t level,
             const PropLook& look = {});
    // A prop stretched and turned so that its x axis runs from `from` to `to`.
    int Span(const std::string& name, float fx, float fy, float tx, float ty, uint8_t level,
             const PropLook& look = {});

    void Spawn(int team, int x, int y);
    void Collider(float x, float y, float size);
    int Waypoint(int x, int y, uint8_t path, unsigned moves, uint8_t special = 0);
    void Link(int from, int to);
    void LinkBoth(int a, int b) {
        Link(a, b);
        Link(b, a);
    }

    // Counters and background as an opened map has them.
    void Finish();

  private:
    void Fail(const std::string& what) {
        if (error_.empty()) error_ = what;
    }
    Document doc_;
    std::map<std::string, std::pair<int, int>> sizes_;
    std::string error_;
};

// The surface height at x along a surface line.
float SurfaceAt(const std::vector<std::pair<float, float>>& surface, float x);

}  // namespace terramold::art
