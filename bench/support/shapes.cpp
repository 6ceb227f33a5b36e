// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/shapes.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace terramold::bench {

std::unique_ptr<Document> GeneratedMap(Shape shape, int triangles) {
    auto doc = std::make_unique<Document>();
    std::mt19937 rng(static_cast<unsigned>(triangles * 7 + shape));
    std::uniform_real_distribution<float> unit(0, 1), turn(0, 6.2831853f);
    const float reach = shape == Dense ? 300.0f : shape >= Covering ? 999000.0f : 3950.0f;
    const auto place = [&] { return (2 * unit(rng) - 1) * reach; };
    for (int j = 1; j <= triangles; ++j) {
        float c[6];
        switch (shape) {
            case Spread:
            case Dense: {
                float cx = place(), cy = place();
                if (j == 1) cx = cy = -reach;
                if (j == 2) cx = cy = reach;
                const float r = shape == Dense ? 40 + 80 * unit(rng) : 10 + 140 * unit(rng);
                const float a = turn(rng);
                for (int k = 0; k < 3; ++k) {
                    const float t = a + 2.0943951f * static_cast<float>(k) + 0.3f * unit(rng);
                    c[2 * k] = cx + r * std::cos(t), c[2 * k + 1] = cy + r * std::sin(t);
                }
                break;
            }
            case Large:
                for (float& v : c) v = place();
                break;
            case Degenerate: {
                const float x = place(), y = place(), dx = 200 * unit(rng), dy = 200 * unit(rng);
                const float f = j % 2 ? 0.5f : 1.7f;  // the third point on the line, or beyond
                const float t[6] = {x, y, x + dx, y + dy, x + f * dx, y + f * dy};
                std::copy(t, t + 6, c);
                break;
            }
            case Covering: {
                const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                const int skip = j % 4;
                int k = 0;
                for (int q = 0; q < 4; ++q) {
                    if (q == skip) continue;
                    c[2 * k] = corners[q][0] * (reach - 5000 * unit(rng));
                    c[2 * k + 1] = corners[q][1] * (reach - 5000 * unit(rng));
                    ++k;
                }
                break;
            }
            case Slivers: {
                const float w = 1 + 2 * unit(rng), y0 = place(), y1 = place();
                const float t[6] = {-reach, y0, reach, y1, 0, (y0 + y1) / 2 + w};
                std::copy(t, t + 6, c);
                break;
            }
        }
        auto& v = doc->Map.Vertices[static_cast<size_t>(j)];
        for (int k = 0; k < 3; ++k)
            v[static_cast<size_t>(k)] = FillVertex(0xFFFFFFFF, c[2 * k], c[2 * k + 1], 1, 1, 0, 0);
    }
    doc->Map.PolyCount = triangles;
    return doc;
}

}  // namespace terramold::bench
