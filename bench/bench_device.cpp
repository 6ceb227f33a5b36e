// SPDX-License-Identifier: GPL-3.0-or-later
// The software device on one core: 10000 textured triangles in a 640 x 480 frame, a few
// thousand sprites, and both together as one frame. Frames per second are reported as the
// "fps" counter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "view/softwaredevice.h"

namespace terramold {
namespace {

constexpr int W = 640, H = 480;

Image32 Checker(int w, int h, uint32_t a, uint32_t b, bool keyedCorners) {
    Image32 img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.At(x, y) = ((x / 4 + y / 4) % 2) ? a : b;
    if (keyedCorners)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) > w * h / 4)
                    img.At(x, y) = 0;
    return img;
}

TMapVertex Vertex(float x, float y, uint32_t colour) {
    TMapVertex v;
    v.X = x, v.Y = y, v.Z = 0, v.Rhw = 1, v.Color = colour;
    v.Tu = (x - 320) / 160, v.Tv = (y - 240) / 120;  // the map texture's own repeat
    return v;
}

// 10000 triangles: a 100 x 50 mesh covering the frame once (a map seen whole), or scattered
// triangles of some 40 pixels across that cover it about a dozen times (overlapping scenery).
std::vector<TMapVertex> Triangles(bool scattered) {
    std::vector<TMapVertex> v;
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> colour(0, 0xFFFFFF);
    if (!scattered) {
        const float cw = W / 100.0f, ch = H / 50.0f;
        for (int j = 0; j < 50; ++j)
            for (int i = 0; i < 100; ++i) {
                const float x = i * cw, y = j * ch;
                const uint32_t c = 0xFF000000 | colour(rng);
                v.insert(v.end(), {Vertex(x, y, c), Vertex(x + cw, y, c),
                                   Vertex(x + cw, y + ch, 0xFFFFFFFF), Vertex(x, y, c),
                                   Vertex(x + cw, y + ch, 0xFFFFFFFF), Vertex(x, y + ch, c)});
            }
    } else {
        std::uniform_real_distribution<float> px(-20, W + 20), py(-20, H + 20), d(-28, 28);
        for (int t = 0; t < 10000; ++t) {
            const float x = px(rng), y = py(rng);
            const uint32_t c = 0xFF000000 | colour(rng);
            v.insert(v.end(), {Vertex(x, y, c), Vertex(x + d(rng), y + d(rng), c),
                               Vertex(x + d(rng), y + d(rng), 0xFFFFFFFF)});
        }
    }
    return v;
}

struct Scene {
    SoftwareDevice Device{W, H};
    TexturePtr MapTexture, Icon32, Icon14, Link, Prop;
    VertexBufferPtr Polygons;
    std::vector<SpriteDraw> Sprites;

    explicit Scene(bool scattered) {
        Device.SetThreads(1);
        MapTexture = Device.CreateTexture(Checker(128, 128, 0xFF8A6A40, 0xFFB09060, false));
        Icon32 = Device.CreateTexture(Checker(32, 32, 0xFFFF4040, 0xFFFFFFFF, true));
        Icon14 = Device.CreateTexture(Checker(14, 14, 0xFF40FF40, 0xFF204020, true));
        Link = Device.CreateTexture(Image32(5, 3, 0xFFFFFFFF));
        Prop = Device.CreateTexture(Checker(64, 48, 0xFF306030, 0xFF50A050, true));
        const auto tris = Triangles(scattered);
        Polygons = Device.CreateVertexBuffer(840000);
        TMapVertex* p = Polygons->Lock(0, 840000);
        std::copy(tris.begin(), tris.end(), p);
        Polygons->Unlock();

        // 3000 sprites: 1000 props (scaled, rotated, tinted, translucent), 255 spawn icons and
        // 128 colliders one for one, 800 waypoint icons and 800 stretched link segments.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> px(-40, W), py(-40, H), u(0, 1);
        for (int i = 0; i < 1000; ++i) {
            SpriteDraw s;
            s.Texture = Prop.get();
            s.X = px(rng), s.Y = py(rng);
            s.ScaleX = 0.5f + u(rng), s.ScaleY = 0.5f + u(rng);
            s.CenterY = 0.5f;
            s.Rotation = u(rng) * 6.28f - 3.14f;
            s.Rgb = 0xFFFFFF - (i % 5) * 0x101010;
            s.Alpha = static_cast<uint8_t>(160 + i % 96);
            Sprites.push_back(s);
        }
        for (int i = 0; i < 255 + 128; ++i) {
            SpriteDraw s;
            s.Texture = Icon32.get();
            s.X = std::floor(px(rng)), s.Y = std::floor(py(rng));
            s.Alpha = i < 255 ? 250 : 80;
            Sprites.push_back(s);
        }
        for (int i = 0; i < 800; ++i) {
            SpriteDraw icon;
            icon.Texture = Icon14.get();
            icon.X = std::floor(px(rng)), icon.Y = std::floor(py(rng));
            icon.Alpha = 250;
            Sprites.push_back(icon);
            SpriteDraw link;
            link.Texture = Link.get();
            link.X = icon.X + 7, link.Y = icon.Y + 7;
            link.ScaleX = (20 + 60 * u(rng)) / 5.0f;
            link.Rotation = u(rng) * 6.28f;
            link.Rgb = 0xDDDDDD;
            link.Alpha = 125;
            Sprites.push_back(link);
        }
    }

    void DrawTriangles() { Device.DrawTriangleList(*Polygons, 10000, MapTexture.get()); }
    void DrawSprites() {
        Device.SpriteBegin();
        for (const SpriteDraw& s : Sprites) Device.DrawSprite(s);
        Device.SpriteEnd();
    }
};

void Report(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Triangles(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    for (auto _ : state) {
        scene.Device.Clear(0xFFFFFFFF);
        scene.DrawTriangles();
        scene.Device.Present();
    }
    Report(state);
}
BENCHMARK(BM_Triangles)->Arg(0)->Arg(1)->ArgName("scattered")->Unit(benchmark::kMillisecond);

// Argument 1: the zoomed view's way, every sprite unrotated at half scale.
void BM_Sprites(benchmark::State& state) {
    Scene scene(false);
    if (state.range(0))
        for (SpriteDraw& s : scene.Sprites) s.Rotation = 0, s.ScaleX *= 0.5f, s.ScaleY *= 0.5f;
    for (auto _ : state) {
        scene.Device.Clear(0xFFFFFFFF);
        scene.DrawSprites();
        scene.Device.Present();
    }
    state.counters["sprites"] = static_cast<double>(scene.Sprites.size());
    Report(state);
}
BENCHMARK(BM_Sprites)->Arg(0)->Arg(1)->ArgName("zoomed")->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    for (auto _ : state) {
        scene.Device.Clear(0xFFFFFFFF);
        scene.DrawTriangles();
        scene.DrawSprites();
        scene.Device.Present();
        benchmark::DoNotOptimize(scene.Device.BackBuffer().Pixels.data());
    }
    Report(state);
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->ArgName("scattered")->Unit(benchmark::kMillisecond);

void BM_Wireframe(benchmark::State& state) {
    Scene scene(false);
    scene.Device.SetFillMode(FillMode::Wireframe);
    for (auto _ : state) {
        scene.Device.Clear(0xFFFFFFFF);
        scene.DrawTriangles();
        scene.Device.Present();
    }
    Report(state);
}
BENCHMARK(BM_Wireframe)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace terramold

BENCHMARK_MAIN();
