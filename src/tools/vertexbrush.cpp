// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/vertexbrush.h"

#include <algorithm>

#include "document/geometry.h"
#include "document/rounding.h"

namespace terramold {

namespace {

uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

uint32_t Opaque(uint32_t r, uint32_t g, uint32_t b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// One step of the slow brush: each channel one nearer the target's.
uint32_t StepToward(uint32_t c, uint32_t target) {
    return c < target ? c + 1 : c > target ? c - 1 : c;
}

uint32_t Shaded(uint32_t channel, double factor, float distance) {
    // Right under the pointer the pull term grows without bound (a Darken stroke a hundredth of
    // a unit off a vertex would turn it white): nearer than one unit counts as one unit.
    const double d = std::max(1.0, static_cast<double>(distance));
    const double value = static_cast<double>(channel) * factor + 81.0 / d / 70.0;
    return static_cast<uint32_t>(std::clamp(RoundToInt32(value), 0, 255));
}

}  // namespace

void RebuildVertex(TMapVertex& v, uint32_t color, float tu, float tv) {
    v = FillVertex(color, v.X, v.Y, v.Z, v.Rhw, tu, tv);
}

void PaintVertex(TMapVertex& v, uint32_t target, bool quick) {
    uint32_t color = target;
    if (!quick) {
        color = Opaque(StepToward(Channel(v.Color, 16), Channel(target, 16)),
                       StepToward(Channel(v.Color, 8), Channel(target, 8)),
                       StepToward(Channel(v.Color, 0), Channel(target, 0)));
    }
    RebuildVertex(v, color, v.Tu, v.Tv);
}

void ShadeVertex(TMapVertex& v, bool darken, float distance) {
    const double f = darken ? 0.99 : 1.01;
    const uint32_t color =
        Opaque(Shaded(Channel(v.Color, 16), f, distance), Shaded(Channel(v.Color, 8), f, distance),
               Shaded(Channel(v.Color, 0), f, distance));
    RebuildVertex(v, color, v.Tu, v.Tv);
}

void StretchVertexTexture(TMapVertex& v, float dx, float dy) {
    const float tu =
        static_cast<float>(static_cast<double>(v.Tu) - static_cast<double>(dx) / 100.0);
    const float tv =
        static_cast<float>(static_cast<double>(v.Tv) - static_cast<double>(dy) / 100.0);
    RebuildVertex(v, v.Color, tu, tv);
}

}  // namespace terramold
