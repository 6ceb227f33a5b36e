// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <random>

#include "device_scenes.h"
#include "device_testsupport.h"
#include "document/geometry.h"
#include "view/softwaredevice.h"

namespace terramold {
namespace {

using testing::BufferOf;
using testing::V;

uint32_t Rgb(uint32_t argb) {
    return argb & 0xFFFFFF;
}

int CountPixels(const Image32& img, uint32_t rgb) {
    int n = 0;
    for (uint32_t p : img.Pixels) n += Rgb(p) == rgb;
    return n;
}

// A busy frame of an odd size: textured and plain triangles (many in one call, and a few, which
// are drawn without bands), a blended batch, and sprites one for one, scaled, rotated and tinted.
Image32 BusyFrame(int threads, FillMode fill, const SoftwareDevice::BandSink& sink = {}) {
    SoftwareDevice d(301, 203);
    d.SetThreads(threads);
    d.SetBandSink(sink);
    d.SetFillMode(fill);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> px(-30, 330), py(-30, 230), u(0, 1);
    std::uniform_int_distribution<uint32_t> colour(0, 0xFFFFFFFF);
    auto texture = d.CreateTexture(testing::PatternImage(16, 12));
    std::vector<TMapVertex> tris;
    for (int t = 0; t < 3 * 600; ++t)
        tris.push_back(V(px(rng), py(rng), colour(rng) | 0xFF000000u, u(rng) * 3, u(rng) * 3));
    auto many = BufferOf(d, tris);
    auto few = BufferOf(d, std::vector<TMapVertex>(tris.begin(), tris.begin() + 9));
    d.Clear(0xFF102030);
    d.BeginScene();
    d.DrawTriangleList(*many, 600, texture.get());
    d.DrawTriangleList(*few, 3, nullptr);
    d.DrawTrianglesBlended(tris.data() + 300, 100, texture.get());
    d.SpriteBegin();
    for (int k = 0; k < 300; ++k) {
        SpriteDraw s;
        s.Texture = texture.get();
        s.X = std::floor(px(rng)), s.Y = std::floor(py(rng));
        if (k % 3 == 1) s.ScaleX = 0.5f + 3 * u(rng), s.ScaleY = 0.5f + 2 * u(rng);
        if (k % 3 == 2) s.Rotation = u(rng) * 6.28f, s.CenterX = 8, s.CenterY = 6;
        s.Rgb = colour(rng) & 0xFFFFFF;
        s.Alpha = static_cast<uint8_t>(colour(rng));
        d.DrawSprite(s);
    }
    d.SpriteEnd();
    SpriteDraw single;  // outside a batch: drawn at once
    single.Texture = texture.get();
    single.X = 40.5f, single.Y = 60.25f;
    d.DrawSprite(single);
    d.EndScene();
    d.Present();
    if (threads > 1) {
        EXPECT_GT(d.BandedRuns(), 0u) << "the frame was not drawn in bands";
    }
    return d.ReadFrame();
}

// Primitives across every row, so that whatever rows the bands take each band edge cuts through
// some: thin and tall triangles, shaded, textured and blended, wireframe edges both ways, and
// sprites one for one, scaled and rotated, at fractions of a pixel.
Image32 StraddlingFrame(int threads, FillMode fill) {
    constexpr int W = 257, H = 331;
    SoftwareDevice d(W, H);
    d.SetThreads(threads);
    auto texture = d.CreateTexture(testing::PatternImage(16, 12));
    std::vector<TMapVertex> tris;
    for (int r = 0; r < H; ++r) {
        const float y = static_cast<float>(r) + 0.25f * static_cast<float>(r % 4) - 0.5f;
        const float x = static_cast<float>((r * 37) % (W - 40));
        const uint32_t c = 0xFF000000u | (static_cast<uint32_t>(r) * 0x010307u);
        // Three rows high and wide, then one across many rows.
        tris.push_back(V(x, y, c, 0, 0));
        tris.push_back(V(x + 40, y + 1.5f, c ^ 0x00FF00, 2.5f, 0.3f));
        tris.push_back(V(x + 3, y + 2.75f, c ^ 0xFF, 0.7f, 1.9f));
        tris.push_back(V(x + 5, y - 20.5f, 0x80FFFFFF & c, 0, 0));
        tris.push_back(V(x + 9, y + 30.25f, 0xC0FFFFFF & c, 1, 3));
        tris.push_back(V(x + 1, y + 33.5f, c, 0.5f, 2));
    }
    const int count = static_cast<int>(tris.size() / 3);
    auto list = BufferOf(d, tris);
    d.SetFillMode(fill);
    d.Clear(0xFF203040);
    d.DrawTriangleList(*list, count, texture.get());
    d.DrawTrianglesBlended(tris.data(), count, texture.get());
    d.DrawTrianglesBlended(tris.data(), count, nullptr);
    d.SpriteBegin();
    for (int r = -8; r < H; r += 3) {
        SpriteDraw s;
        s.Texture = texture.get();
        s.X = static_cast<float>((r * 53) % W) + 0.5f * static_cast<float>(r % 2);
        s.Y = static_cast<float>(r) + 0.125f * static_cast<float>(r % 8);
        if (r % 3 == 1) s.ScaleX = 1.5f, s.ScaleY = 0.75f;
        if (r % 3 == 2) s.Rotation = 0.3f * static_cast<float>(r), s.CenterX = 8, s.CenterY = 6;
        s.Alpha = static_cast<uint8_t>(100 + r % 150);
        s.Rgb = 0xFFFFFF - static_cast<uint32_t>(r & 0xFF) * 0x010101u;
        d.DrawSprite(s);
    }
    d.SpriteEnd();
    d.Present();
    if (threads > 1) {
        EXPECT_GT(d.BandedRuns(), 0u) << "the frame was not drawn in bands";
    }
    return d.ReadFrame();
}

TEST(SoftwareDevice, BandsOnAnyNumberOfThreadsGiveTheOneThreadFrame) {
    for (FillMode fill : {FillMode::Solid, FillMode::Wireframe}) {
        SCOPED_TRACE(fill == FillMode::Solid ? "solid" : "wireframe");
        const Image32 one = BusyFrame(1, fill);
        for (int threads : {2, 3, 8, 13}) {
            SCOPED_TRACE(threads);
            EXPECT_TRUE(BusyFrame(threads, fill).Pixels == one.Pixels);
        }
        const Image32 straddling = StraddlingFrame(1, fill);
        for (int threads : {2, 3, 5, 8, 16}) {
            SCOPED_TRACE(::testing::Message() << threads << " threads, straddling");
            EXPECT_TRUE(StraddlingFrame(threads, fill).Pixels == straddling.Pixels);
        }
    }
}

// Presented into a sink, every row comes out once, as it would be shown, and nothing is shown.
TEST(SoftwareDevice, APresentIntoASinkHandsOverEachRowOnceAsItWouldBeShown) {
    for (int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        const Image32 shown = BusyFrame(threads, FillMode::Solid);
        Image32 taken(shown.Width, shown.Height);
        std::vector<int> times(static_cast<size_t>(shown.Height));
        std::mutex mutex;
        int bands = 0;
        const Image32 after =
            BusyFrame(threads, FillMode::Solid, [&](const Image32& frame, int rowLo, int rowHi) {
                const std::lock_guard<std::mutex> lock(mutex);
                ++bands;
                for (int y = rowLo; y < rowHi; ++y) {
                    ++times[static_cast<size_t>(y)];
                    for (int x = 0; x < frame.Width; ++x)
                        taken.At(x, y) = frame.At(x, y) | 0xFF000000u;
                }
            });
        EXPECT_EQ(std::count(times.begin(), times.end(), 1), shown.Height);
        if (threads > 1) {
            EXPECT_GT(bands, 1);
        }
        EXPECT_TRUE(taken.Pixels == shown.Pixels);
        EXPECT_TRUE(after.Pixels == Image32(shown.Width, shown.Height, 0xFF000000u).Pixels);
    }
}

// Draws wait for the frame: what they were given is what they draw, whatever the caller does
// with it meanwhile, and a texture outside a shared pointer is drawn from at once.
TEST(SoftwareDevice, WaitingDrawsKeepTheirVerticesAndTextures) {
    const std::vector<TMapVertex> tri = {
        V(-10, -10, 0xFFFFFFFF, 0, 0), V(300, 20, 0xFF80FF80, 4, 0), V(40, 250, 0xFFFF8080, 0, 3)};
    auto frame = [&](bool disturb) {
        SoftwareDevice d(200, 150);
        d.SetThreads(4);
        TexturePtr texture = d.CreateTexture(testing::PatternImage(16, 12));
        auto buffer = BufferOf(d, tri);
        std::vector<TMapVertex> loose = tri;
        d.Clear(0xFF000000);
        d.DrawTriangleList(*buffer, 1, texture.get());
        SpriteDraw s;
        s.Texture = texture.get();
        s.X = 20.5f, s.Y = 30.25f, s.ScaleX = 3, s.ScaleY = 2, s.Alpha = 200;
        d.DrawSprite(s);
        for (TMapVertex& v : loose) v.X += 30;
        d.DrawTrianglesBlended(loose.data(), 1, texture.get());
        {
            SoftwareTexture stack(testing::PatternImage(5, 7));  // not held by a shared pointer
            s.Texture = &stack;
            s.X = 100, s.Y = 80;
            d.DrawSprite(s);
            if (disturb) std::fill(stack.Premultiplied.begin(), stack.Premultiplied.end(), 0u);
        }
        if (disturb) {
            TMapVertex* p = buffer->Lock(0, 3 * sizeof(TMapVertex));
            EXPECT_NE(p, nullptr);
            if (p) p[0].X = p[1].X = p[2].X = 0;
            buffer->Unlock();
            for (TMapVertex& v : loose) v.Y = 0;
            texture.reset();  // the caller's last reference
        }
        d.Present();
        return d.ReadFrame();
    };
    const Image32 kept = frame(false), disturbed = frame(true);
    EXPECT_TRUE(kept.Pixels == disturbed.Pixels);
    EXPECT_GT(CountPixels(kept, 0), 0);
    EXPECT_LT(CountPixels(kept, 0), 200 * 150 / 2);
}

// A frame too small to gain from threads is drawn on the calling thread; a clear drops what
// waits under it.
TEST(SoftwareDevice, SmallFramesStayOnTheCallingThread) {
    SoftwareDevice small(96, 64), large(640, 480);
    small.SetThreads(8), large.SetThreads(8);
    for (SoftwareDevice* d : {&small, &large}) {
        auto texture = d->CreateTexture(testing::PatternImage(16, 12));
        d->Clear(0xFF000000);
        SpriteDraw s;
        s.Texture = texture.get();
        d->DrawSprite(s);
        d->Clear(0xFF112233);
        d->Present();
    }
    EXPECT_EQ(small.BandedRuns(), 0u);
    EXPECT_EQ(large.BandedRuns(), 1u);
    EXPECT_EQ(CountPixels(small.ReadFrame(), 0x112233), 96 * 64);
    EXPECT_EQ(CountPixels(large.ReadFrame(), 0x112233), 640 * 480);
}

// Big opaque triangles many deep, some of one colour, some shaded, textured or not: drawn as one
// list (from the last back, each pixel shaded once) and one by one they give the same frame.
TEST(SoftwareDevice, AnOpaqueListManyDeepGivesTheFrameOfItsTrianglesOneByOne) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> px(-150, 450), py(-150, 350), u(0, 1);
    std::uniform_int_distribution<uint32_t> colour(0, 0xFFFFFFFF);
    std::vector<TMapVertex> tris;
    for (int t = 0; t < 300; ++t) {
        const uint32_t c = colour(rng) | 0xFF000000u;
        for (int k = 0; k < 3; ++k)
            tris.push_back(V(px(rng), py(rng), t % 3 ? c : colour(rng), u(rng) * 4, u(rng) * 4));
    }
    for (int threads : {1, 8}) {
        for (bool textured : {false, true}) {
            SCOPED_TRACE(::testing::Message() << threads << " threads, textured " << textured);
            SoftwareDevice whole(301, 203), single(301, 203);
            whole.SetThreads(threads), single.SetThreads(threads);
            auto wholeTex = whole.CreateTexture(testing::PatternImage(16, 12));
            auto singleTex = single.CreateTexture(testing::PatternImage(16, 12));
            auto list = BufferOf(whole, tris);
            whole.Clear(0xFF203040);
            whole.DrawTriangleList(*list, 300, textured ? wholeTex.get() : nullptr);
            single.Clear(0xFF203040);
            for (int t = 0; t < 300; ++t) {
                auto one = BufferOf(single, std::vector<TMapVertex>(tris.begin() + 3 * t,
                                                                    tris.begin() + 3 * t + 3));
                single.DrawTriangleList(*one, 1, textured ? singleTex.get() : nullptr);
            }
            EXPECT_TRUE(whole.BackBuffer().Pixels == single.BackBuffer().Pixels);
        }
    }
}

// Golden frames: at most 4 levels per channel, but for at most 8 pixels whose centres lie
// within rounding of an edge; a change of rounding passes, a change of coverage or sampling
// moves whole edges and does not.
TEST(SoftwareDeviceGolden, FramesMatchTheStoredImages) {
    struct Case {
        const char* Name;
        void (*Draw)(GraphicsDevice&);
    } cases[] = {{"device_triangles", testing::DrawTriangleScene},
                 {"device_sprites", testing::DrawSpriteScene},
                 {"device_wireframe", testing::DrawWireframeScene}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SoftwareDevice d(96, 64);
        c.Draw(d);
        Image32 frame = d.ReadFrame();
        Image32 golden = testing::Golden(c.Name, frame);
        ASSERT_EQ(golden.Width, 96) << "missing " << testing::GoldenPath(c.Name)
                                    << "; set TERRAMOLD_UPDATE_GOLDEN=1 to make it";
        auto diff = testing::CompareImages(frame, golden, 4);
        EXPECT_TRUE(diff.SameSize);
        EXPECT_LE(diff.Pixels, 8) << "worst channel difference " << diff.WorstChannel;
    }
}

TEST(SoftwareDeviceTriangles, SharedEdgesCoverEachPixelOnce) {
    // Two half-transparent triangles making the square [2, 6) x [2, 6); a pixel drawn twice
    // would come out darker.
    SoftwareDevice d(10, 10);
    d.Clear(0xFFFFFFFF);
    std::array<TMapVertex, 6> quad = {V(2, 2, 0x80000000), V(6, 2, 0x80000000),
                                      V(6, 6, 0x80000000), V(2, 2, 0x80000000),
                                      V(6, 6, 0x80000000), V(2, 6, 0x80000000)};
    d.DrawTrianglesBlended(quad.data(), 2, nullptr);
    d.Present();
    Image32 f = d.ReadFrame();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(Rgb(f.At(x, y)), inside ? 0x7F7F7Fu : 0xFFFFFFu) << x << "," << y;
        }
}

TEST(SoftwareDeviceTriangles, ColoursInterpolateLinearlyAndIgnoreRhw) {
    SoftwareDevice d(64, 8);
    std::array<TMapVertex, 6> quad = {V(0, 0, 0xFF000000),  V(64, 0, 0xFFFF0000),
                                      V(64, 8, 0xFFFF0000), V(0, 0, 0xFF000000),
                                      V(64, 8, 0xFFFF0000), V(0, 8, 0xFF000000)};
    quad[1].Rhw = 0.1f;  // a perspective-correct rasteriser would bend the ramp
    auto vb = BufferOf(d, quad);
    d.DrawTriangleList(*vb, 2, nullptr);
    d.Present();
    Image32 f = d.ReadFrame();
    for (int x = 0; x < 64; ++x) {
        int expected = static_cast<int>(std::lround(x * 255.0 / 64.0));
        EXPECT_NEAR(static_cast<int>((f.At(x, 4) >> 16) & 0xFF), expected, 1) << x;
    }
}

TEST(SoftwareDeviceTriangles, TextureWrapsAndIsModulatedWithoutBlending) {
    // A 4 x 1 texture, u from 0 to 2 across 16 pixels: two repeats of 2 pixels per texel.
    SoftwareDevice d(16, 4);
    d.Clear(0xFF0000FF);
    Image32 img(4, 1);
    img.Pixels = {0xFFFF0000, 0xFF00FF00, 0x80FFFFFF, 0x00808080};
    auto tex = d.CreateTexture(img);
    // Vertex colour: half red, full green, full blue, alpha 0 (no blending: alpha changes nothing).
    const uint32_t c = 0x0080FFFF;
    std::array<TMapVertex, 6> quad = {V(0, 0, c, 0, 0), V(16, 0, c, 2, 0), V(16, 4, c, 2, 1),
                                      V(0, 0, c, 0, 0), V(16, 4, c, 2, 1), V(0, 4, c, 0, 1)};
    auto vb = BufferOf(d, quad);
    d.DrawTriangleList(*vb, 2, tex.get());
    d.Present();
    Image32 f = d.ReadFrame();
    const uint32_t expected[4] = {0x800000, 0x00FF00, 0x80FFFF, 0x408080};
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Rgb(f.At(x, 2)), expected[(x / 2) % 4]) << x;
}

TEST(SoftwareDeviceTriangles, OneColouredTrianglesMatchTheInterpolatingPath) {
    // A triangle of one colour converts its colour once; the same triangle with only its vertex
    // alphas differing takes the interpolating path, and without blending alpha changes nothing:
    // the two frames must agree bit for bit, textured or not, across the frame's edges.
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> unit(0, 1);
    int drawn = 0;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        SoftwareDevice flat(31, 23), general(31, 23);
        auto flatTex = flat.CreateTexture(testing::PatternImage(7, 5));
        auto generalTex = general.CreateTexture(testing::PatternImage(7, 5));
        const uint32_t rgb = rng() & 0xFFFFFF;
        std::array<TMapVertex, 3> tri;
        for (TMapVertex& v : tri)
            v = V(unit(rng) * 45 - 7, unit(rng) * 35 - 6, 0xFF000000u | rgb, unit(rng) * 8 - 4,
                  unit(rng) * 8 - 4);
        const bool textured = n % 3 != 0;
        flat.DrawTriangleList(*BufferOf(flat, tri), 1, textured ? flatTex.get() : nullptr);
        for (TMapVertex& v : tri) v.Color = (rng() << 24) | rgb;
        general.DrawTriangleList(*BufferOf(general, tri), 1, textured ? generalTex.get() : nullptr);
        ASSERT_EQ(flat.BackBuffer().Pixels, general.BackBuffer().Pixels);
        drawn += CountPixels(flat.BackBuffer(), 0) < 31 * 23;
    }
    EXPECT_GT(drawn, 200);
}

TEST(SoftwareDeviceTriangles, TexturedRowsModulateEachPixelsOwnColour) {
    // Textured rows are shaded several pixels at a time with a tail one by one. With a texture
    // of one texel T, every pixel must be the untextured triangle's colour times T / 255,
    // rounded, wherever it lies in its row.
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> unit(0, 1);
    int checked = 0;
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(n);
        SoftwareDevice plain(37, 27), textured(37, 27);
        const uint32_t t = rng() | 0xFF000000u;
        auto tex = textured.CreateTexture(Image32(1, 1, t));
        std::array<TMapVertex, 3> tri;
        for (TMapVertex& v : tri)
            v = V(unit(rng) * 50 - 7, unit(rng) * 40 - 7, rng(), unit(rng) * 6 - 3,
                  unit(rng) * 6 - 3);
        plain.DrawTriangleList(*BufferOf(plain, tri), 1, nullptr);
        textured.DrawTriangleList(*BufferOf(textured, tri), 1, tex.get());
        for (size_t i = 0; i < plain.BackBuffer().Pixels.size(); ++i) {
            const uint32_t c = plain.BackBuffer().Pixels[i], got = textured.BackBuffer().Pixels[i];
            if (c == 0xFF000000u) continue;  // not covered (or black, where the product is too)
            ++checked;
            for (int shift : {0, 8, 16}) {
                const double want = ((c >> shift) & 0xFF) * ((t >> shift) & 0xFF) / 255.0;
                ASSERT_EQ((got >> shift) & 0xFF, static_cast<uint32_t>(std::lround(want)))
                    << "pixel " << i << " channel " << shift;
            }
        }
    }
    EXPECT_GT(checked, 10000);
}

TEST(SoftwareDeviceTriangles, BlendedTrianglesMixByTextureTimesVertexAlpha) {
    SoftwareDevice d(8, 8);
    d.Clear(0xFF000000);
    Image32 img(1, 1, 0x80FFFFFF);
    auto tex = d.CreateTexture(img);
    std::array<TMapVertex, 3> tri = {V(0, 0, 0xFFFF8000), V(8, 0, 0xFFFF8000), V(0, 8, 0xFFFF8000)};
    d.DrawTrianglesBlended(tri.data(), 1, tex.get());
    d.Present();
    // 0xFF8000 at alpha 0x80 over black.
    EXPECT_EQ(Rgb(d.ReadFrame().At(1, 1)), 0x804000u);
}

TEST(SoftwareDeviceTriangles, WireframeDrawsOnlyTheEdges) {
    SoftwareDevice d(32, 32);
    d.Clear(0xFFFFFFFF);
    d.SetFillMode(FillMode::Wireframe);
    std::array<TMapVertex, 3> tri = {V(2, 2, 0xFF000000), V(28, 2, 0xFF000000),
                                     V(2, 28, 0xFF000000)};
    auto vb = BufferOf(d, tri);
    d.DrawTriangleList(*vb, 1, nullptr);
    d.Present();
    Image32 f = d.ReadFrame();
    EXPECT_EQ(Rgb(f.At(10, 2)), 0u);        // top edge
    EXPECT_EQ(Rgb(f.At(2, 10)), 0u);        // left edge
    EXPECT_EQ(Rgb(f.At(15, 15)), 0u);       // the diagonal
    EXPECT_EQ(Rgb(f.At(8, 8)), 0xFFFFFFu);  // inside stays white
    int black = CountPixels(f, 0);
    EXPECT_GT(black, 26 * 3 - 6);
    EXPECT_LT(black, 26 * 3 + 6);
    EXPECT_EQ(d.GetFillMode(), FillMode::Wireframe);
}

TEST(SoftwareDeviceTriangles, DrawsRefusedBeyondTheBufferAndLocksOutOfRange) {
    SoftwareDevice d(8, 8);
    auto vb = d.CreateVertexBuffer(168);
    ASSERT_TRUE(vb);
    EXPECT_EQ(vb->SizeBytes(), 168u);
    EXPECT_EQ(vb->Lock(0, 169), nullptr);
    EXPECT_EQ(vb->Lock(28, 141), nullptr);
    EXPECT_EQ(vb->Lock(3, 28), nullptr);  // not on a vertex boundary
    TMapVertex* p = vb->Lock(0, 168);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 6; ++i) p[i] = V(i % 3 == 1 ? 8.0f : 0.0f, i % 3 == 2 ? 8.0f : 0.0f);
    vb->Unlock();
    d.Clear(0xFF000000);
    d.DrawTriangleList(*vb, 3, nullptr);  // 9 vertices from a buffer of 6
    d.Present();
    EXPECT_EQ(CountPixels(d.ReadFrame(), 0xFFFFFF), 0);
    d.DrawTriangleList(*vb, 2, nullptr);
    d.Present();
    EXPECT_GT(CountPixels(d.ReadFrame(), 0xFFFFFF), 0);
}

TEST(SoftwareDeviceTriangles, NonFiniteAndHugeVerticesAreSafe) {
    SoftwareDevice d(16, 16);
    d.Clear(0xFF000000);
    std::array<TMapVertex, 9> tris = {V(NAN, 0),
                                      V(8, 0),
                                      V(0, 8),
                                      V(-1e15f, -1e15f),
                                      V(1e15f, 0),
                                      V(0, 1e15f),
                                      V(0, 0, 0xFFFFFFFF, 1e20f, -1e20f),
                                      V(4, 0),
                                      V(0, 4)};
    Image32 img(2, 2, 0xFFFFFFFF);
    auto tex = d.CreateTexture(img);
    d.DrawTrianglesBlended(tris.data(), 3, tex.get());
    d.SetFillMode(FillMode::Wireframe);
    d.DrawTrianglesBlended(tris.data(), 3, tex.get());
    d.Present();
    EXPECT_EQ(Rgb(d.ReadFrame().At(15, 15)), 0xFFFFFFu);  // the huge triangle covers the frame
}

TEST(SoftwareDeviceFrame, ClearPresentAndReadBack) {
    SoftwareDevice d(4, 3);
    EXPECT_EQ(d.Width(), 4);
    EXPECT_EQ(d.Height(), 3);
    d.Clear(0x00123456);
    EXPECT_EQ(d.ReadFrame().At(0, 0), 0xFF000000u);  // not presented yet
    d.Present();
    Image32 f = d.ReadFrame();
    EXPECT_EQ(f.At(3, 2), 0xFF123456u);  // the frame is opaque
    d.Clear(0xFFFFFFFF);
    EXPECT_EQ(d.ReadFrame().At(3, 2), 0xFF123456u);
    d.Resize(640, 480);
    EXPECT_EQ(d.ReadFrame().Width, 640);
    EXPECT_EQ(d.CreateTexture(Image32(0, 4)), nullptr);
    EXPECT_EQ(d.CreateTexture(Image32(SoftwareDevice::MaxSize + 1, 1)), nullptr);
}

// On a screen of twice the density: coordinates stay in view pixels, the frame has twice as many
// each way, and an edge falls where it lies in the view, not at a whole view pixel.
TEST(SoftwareDeviceFrame, APixelRatioDrawsTheViewInFinerPixels) {
    SoftwareDevice d(16, 12);
    d.SetPixelRatio(2.0f);
    EXPECT_EQ(d.Width(), 16);
    EXPECT_EQ(d.Height(), 12);
    EXPECT_EQ(d.PixelRatio(), 2.0f);
    d.Clear(0xFF000000);
    // A square through the centres of view pixels 2 and 6 across, 4 and 8 down.
    const std::array<TMapVertex, 6> square = {testing::V(2, 4), testing::V(6, 4), testing::V(6, 8),
                                              testing::V(2, 4), testing::V(6, 8), testing::V(2, 8)};
    d.DrawTrianglesBlended(square.data(), 2, nullptr);
    Image32 img(2, 1);
    img.Pixels = {0xFFFF0000, 0xFF0000FF};
    auto tex = d.CreateTexture(img);
    SpriteDraw s;
    s.Texture = tex.get();
    s.X = 10, s.Y = 1;  // corners: frame pixels 20 .. 23 across, 2 .. 3 down
    d.DrawSprite(s);
    d.Present();
    const Image32 f = d.ReadFrame();
    ASSERT_EQ(f.Width, 32);
    ASSERT_EQ(f.Height, 24);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool inSquare = x >= 5 && x < 13 && y >= 9 && y < 17;
            const bool inSprite = x >= 20 && x < 24 && y >= 2 && y < 4;
            if (!inSprite) {
                EXPECT_EQ(Rgb(f.At(x, y)), inSquare ? 0xFFFFFFu : 0u) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(Rgb(f.At(20, 2)), 0xFF0000u);
    EXPECT_EQ(Rgb(f.At(23, 3)), 0x0000FFu);
    // Back at one: the frame of the view's size.
    d.SetPixelRatio(1.0f);
    EXPECT_EQ(d.ReadFrame().Width, 16);
    d.SetPixelRatio(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(d.PixelRatio(), 1.0f);
    d.SetPixelRatio(1000.0f);
    EXPECT_EQ(d.PixelRatio(), 8.0f);
}

// --- sprites ---

class SoftwareSprite : public ::testing::Test {
  protected:
    SoftwareDevice D{64, 64};
    void SetUp() override { D.Clear(0xFF000000); }
    Image32 Frame() {
        D.Present();
        return D.ReadFrame();
    }
};

TEST_F(SoftwareSprite, PositionIsTheTopLeftCornerAndTexelsMapOneForOne) {
    Image32 img(3, 2);
    img.Pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    auto tex = D.CreateTexture(img);
    SpriteDraw s;
    s.Texture = tex.get();
    s.X = 10, s.Y = 20;
    D.SpriteBegin();
    D.DrawSprite(s);
    D.SpriteEnd();
    Image32 f = Frame();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(f.At(10 + x, 20 + y), img.At(x, y)) << x << y;
    EXPECT_EQ(CountPixels(f, 0), 64 * 64 - 6);
}

TEST_F(SoftwareSprite, ScalingStretchesFromTheCorner) {
    auto tex = D.CreateTexture(Image32(4, 2, 0xFFFFFFFF));
    SpriteDraw s;
    s.Texture = tex.get();
    s.X = 5, s.Y = 7, s.ScaleX = 2.5f, s.ScaleY = 3;
    D.DrawSprite(s);
    Image32 f = Frame();
    EXPECT_EQ(CountPixels(f, 0xFFFFFF), 10 * 6);
    EXPECT_EQ(Rgb(f.At(5, 7)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(f.At(14, 12)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(f.At(15, 12)), 0u);
    EXPECT_EQ(Rgb(f.At(14, 13)), 0u);
}

TEST_F(SoftwareSprite, SegmentWithMinusPointAngleRunsFromPToQ) {
    auto line = D.CreateTexture(Image32(10, 1, 0xFFFFFFFF));
    const TPoint2 p{32, 32};
    for (double deg : {0.0, 30.0, 90.0, 135.0, 180.0, 225.0, -90.0, -60.0}) {
        SCOPED_TRACE(deg);
        D.Clear(0xFF000000);
        const double a = deg * std::numbers::pi / 180.0;
        const TPoint2 q{static_cast<float>(p.X + 24 * std::cos(a)),
                        static_cast<float>(p.Y + 24 * std::sin(a))};  // y grows downward
        SpriteDraw s;
        s.Texture = line.get();
        s.X = p.X, s.Y = p.Y;
        s.ScaleX = 2.4f;
        s.Rotation = -PointAngle(p, q);
        D.DrawSprite(s);
        Image32 f = Frame();
        auto lit = [&](double t, double mirror) {
            int x = static_cast<int>(std::floor(p.X + t * std::cos(a)));
            int y = static_cast<int>(std::floor(p.Y + mirror * t * std::sin(a)));
            uint32_t best = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    best = std::max(best, (f.At(x + dx, y + dy) >> 8) & 0xFF);
            return best > 100;
        };
        EXPECT_TRUE(lit(12, 1)) << "middle of p..q";
        EXPECT_TRUE(lit(22, 1)) << "near q";
        EXPECT_FALSE(lit(-12, 1)) << "behind p";
        if (std::fabs(std::sin(a)) > 0.4) {
            EXPECT_FALSE(lit(16, -1)) << "mirrored about x";
        }
    }
}

TEST_F(SoftwareSprite, PositiveRotationTurnsCounterClockwiseAboutTheCentre) {
    // A 9 x 3 bar rotated by +90 degrees about its centre: its right end goes up.
    Image32 img(9, 3, 0xFFFFFFFF);
    for (int y = 0; y < 3; ++y) img.At(8, y) = 0xFFFF0000;
    auto tex = D.CreateTexture(img);
    SpriteDraw s;
    s.Texture = tex.get();
    s.X = 20, s.Y = 30;
    s.CenterX = 4.5f, s.CenterY = 1.5f;
    s.Rotation = static_cast<float>(std::numbers::pi / 2);
    D.DrawSprite(s);
    Image32 f = Frame();
    // The centre stays at (24.5, 31.5); the red end now lies above it, at y = 27.
    EXPECT_EQ(Rgb(f.At(24, 27)), 0xFF0000u);
    EXPECT_EQ(Rgb(f.At(24, 35)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(f.At(24, 36)), 0u);
    EXPECT_EQ(Rgb(f.At(28, 31)), 0u);  // nothing left of the horizontal bar
}

TEST_F(SoftwareSprite, ColourAlphaAndColourKeyedTexels) {
    D.Clear(0xFF204060);
    Image32 img(2, 1);
    img.Pixels = {0xFFFFFFFF, 0x00000000};  // the second texel is what the colour key leaves
    auto tex = D.CreateTexture(img);
    SpriteDraw s;
    s.Texture = tex.get();
    s.X = 1, s.Y = 1;
    s.Rgb = 0xFF0080;
    s.Alpha = 128;
    D.DrawSprite(s);
    Image32 f = Frame();
    // 0xFF0080 at alpha 128 over 0x204060.
    EXPECT_LE(testing::ChannelDiff(f.At(1, 1), 0xFF8F2070), 1);
    EXPECT_EQ(f.At(2, 1), 0xFF204060u);
    s.Alpha = 0;
    s.X = 4;
    D.DrawSprite(s);
    EXPECT_EQ(Frame().At(4, 1), 0xFF204060u);
}

TEST_F(SoftwareSprite, SourceRectangleAndDegenerateInputs) {
    Image32 img(4, 4, 0xFF0000FF);
    img.At(2, 1) = 0xFFFF0000;
    auto tex = D.CreateTexture(img);
    SpriteDraw s;
    s.Texture = tex.get();
    s.Source = SpriteRect{2, 1, 3, 2};
    s.X = 0, s.Y = 0;
    D.DrawSprite(s);
    s.Source = SpriteRect{3, 3, 1, 1};  // empty
    s.X = 10;
    D.DrawSprite(s);
    s.Source.reset();
    s.ScaleX = 0;
    D.DrawSprite(s);
    s.ScaleX = NAN;
    D.DrawSprite(s);
    s.ScaleX = 1;
    s.X = -1e30f;
    D.DrawSprite(s);
    s.Texture = nullptr;
    s.X = 20;
    D.DrawSprite(s);
    Image32 f = Frame();
    EXPECT_EQ(Rgb(f.At(0, 0)), 0xFF0000u);
    EXPECT_EQ(CountPixels(f, 0), 64 * 64 - 1);
}

// Random backgrounds and textures for the sprite row tests: opaque, translucent and fully
// transparent texels mixed.
Image32 RandomImage(std::mt19937& rng, int w, int h, bool opaque) {
    Image32 img(w, h);
    for (uint32_t& p : img.Pixels) {
        const uint32_t r = rng();
        p = opaque ? (r | 0xFF000000u) : (r % 4 == 0 ? 0u : r % 4 == 1 ? (r | 0xFF000000u) : r);
    }
    return img;
}

// The frame before a sprite: an opaque random image, or a clear whose alpha is 0 (a sprite
// texel with no alpha must leave even that untouched).
void RandomBackground(SoftwareDevice& d, std::mt19937& rng) {
    if (rng() % 2) {
        d.Clear(rng() & 0x00FFFFFF);
        return;
    }
    auto bg = d.CreateTexture(RandomImage(rng, d.Width(), d.Height(), true));
    SpriteDraw s;
    s.Texture = bg.get();
    d.DrawSprite(s);
}

TEST(SoftwareSpriteRows, OneForOneSpritesBlendEachTexelAndClipAtEveryEdge) {
    // Rows are blended several pixels at a time with a tail one by one; widths 1 .. 13 and
    // positions across every edge exercise both. Each pixel must be its own texel,
    // premultiplied, tinted and blended over what was there, against a model in floating point.
    constexpr int W = 23, H = 17;
    SoftwareDevice d(W, H);
    std::mt19937 rng(3);
    int worst = 0, drawn = 0;
    for (int n = 0; n < 400; ++n) {
        SCOPED_TRACE(n);
        RandomBackground(d, rng);
        const Image32 before = d.BackBuffer();
        const int w = 1 + static_cast<int>(rng() % 13), h = 1 + static_cast<int>(rng() % 6);
        const Image32 img = RandomImage(rng, w, h, false);
        auto tex = d.CreateTexture(img);
        SpriteDraw s;
        s.Texture = tex.get();
        const int x0 = static_cast<int>(rng() % (W + w + 2)) - w - 1;
        const int y0 = static_cast<int>(rng() % (H + h + 2)) - h - 1;
        s.X = static_cast<float>(x0), s.Y = static_cast<float>(y0);
        s.Rgb = rng() % 2 ? 0xFFFFFFu : (rng() & 0xFFFFFFu);
        s.Alpha = rng() % 2 ? 255 : static_cast<uint8_t>(1 + rng() % 255);
        d.DrawSprite(s);
        const Image32& after = d.BackBuffer();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int tx = x - x0, ty = y - y0;
                const uint32_t bg = before.At(x, y), got = after.At(x, y);
                const uint32_t t = tx >= 0 && tx < w && ty >= 0 && ty < h ? img.At(tx, ty) : 0;
                if (t == 0) {
                    ASSERT_EQ(got, bg) << x << "," << y;
                    continue;
                }
                ++drawn;
                const double a = ((t >> 24) / 255.0) * (s.Alpha / 255.0);
                for (int shift : {0, 8, 16}) {
                    const double c = ((t >> shift) & 0xFF) * ((s.Rgb >> shift) & 0xFF) / 255.0;
                    const double want = c * a + ((bg >> shift) & 0xFF) * (1 - a);
                    const int diff = std::abs(static_cast<int>((got >> shift) & 0xFF) -
                                              static_cast<int>(std::lround(want)));
                    worst = std::max(worst, diff);
                    ASSERT_LE(diff, 2) << x << "," << y << " channel " << shift;
                }
            }
    }
    EXPECT_GT(drawn, 2000);
    EXPECT_GE(worst, 1);  // the fixed-point blend does round; the model is not the code
}

TEST(SoftwareSpriteRows, FastPathsGiveThePixelsOfTheRotatedPath) {
    // A rotation of 1e-9 leaves every texel position as it was, but takes the general path
    // (bilinear, span of each row found from the inverse mapping); the unrotated paths must
    // give the same frame, bit for bit, wherever the sprite lies, at the frame's edges too.
    constexpr int W = 29, H = 19;
    std::mt19937 rng(8);
    for (int n = 0; n < 120; ++n) {
        SCOPED_TRACE(n);
        SoftwareDevice fast(W, H), general(W, H);
        const uint32_t seed = rng();
        std::mt19937 a(seed), b(seed);
        RandomBackground(fast, a);
        RandomBackground(general, b);
        const int w = 1 + static_cast<int>(rng() % 11), h = 1 + static_cast<int>(rng() % 7);
        const Image32 img = RandomImage(rng, w, h, false);
        auto fastTex = fast.CreateTexture(img), generalTex = general.CreateTexture(img);
        SpriteDraw s;
        const float scale = n % 3 == 2 ? 2.0f : 1.0f;  // 2: the unrotated, scaled path
        s.ScaleX = s.ScaleY = scale;
        const int reachX = static_cast<int>(w * scale), reachY = static_cast<int>(h * scale);
        s.X = static_cast<float>(static_cast<int>(rng() % (W + reachX + 2)) - reachX - 1);
        s.Y = static_cast<float>(static_cast<int>(rng() % (H + reachY + 2)) - reachY - 1);
        s.Rgb = rng() % 2 ? 0xFFFFFFu : (rng() & 0xFFFFFFu);
        s.Alpha = rng() % 2 ? 255 : static_cast<uint8_t>(1 + rng() % 255);
        const Image32 background = fast.BackBuffer();
        s.Texture = fastTex.get();
        fast.DrawSprite(s);
        s.Texture = generalTex.get();
        s.Rotation = 1e-9f;
        general.DrawSprite(s);
        ASSERT_EQ(fast.BackBuffer().Pixels, general.BackBuffer().Pixels)
            << "at " << s.X << "," << s.Y << " scale " << scale;
        const bool visible = s.X >= 0 && s.Y >= 0 && s.X + reachX <= W && s.Y + reachY <= H &&
                             s.Alpha == 255 && (img.At(0, 0) >> 24) >= 128;
        if (visible) {
            EXPECT_NE(fast.BackBuffer().Pixels, background.Pixels);
        }
    }
}

TEST(SoftwareSpriteRows, RotatedSpritesCoverThePixelsWhoseCentresMapInside) {
    // Each row's span is found once from the inverse mapping; a pixel centre that maps inside
    // the source rectangle must be drawn and one that maps outside must not, near every edge of
    // the sprite and of the frame.
    constexpr int W = 41, H = 31;
    SoftwareDevice d(W, H);
    auto tex = d.CreateTexture(Image32(9, 5, 0xFFFFFFFF));
    std::mt19937 rng(12);
    std::uniform_real_distribution<double> unit(0, 1);
    int inside = 0;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        d.Clear(0xFF000000);
        SpriteDraw s;
        s.Texture = tex.get();
        s.X = static_cast<float>(unit(rng) * 60 - 15),
        s.Y = static_cast<float>(unit(rng) * 50 - 15);
        s.ScaleX = static_cast<float>(0.3 + unit(rng) * 3);
        s.ScaleY = static_cast<float>(0.3 + unit(rng) * 3);
        s.CenterX = static_cast<float>(unit(rng) * 10),
        s.CenterY = static_cast<float>(unit(rng) * 6);
        s.Rotation = static_cast<float>(unit(rng) * 13 - 6.5);
        d.DrawSprite(s);
        const double c = std::cos(double(s.Rotation)), sn = std::sin(double(s.Rotation));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const double dx = x + 0.5 - s.X - s.CenterX, dy = y + 0.5 - s.Y - s.CenterY;
                const double tx = (dx * c - dy * sn + s.CenterX) / s.ScaleX;
                const double ty = (dx * sn + dy * c + s.CenterY) / s.ScaleY;
                const double margin = 0.01;
                const bool in = tx > margin && tx < 9 - margin && ty > margin && ty < 5 - margin;
                const bool out = tx < -margin || tx > 9 + margin || ty < -margin || ty > 5 + margin;
                const uint32_t got = d.BackBuffer().At(x, y);
                if (in) {
                    ++inside;
                    ASSERT_EQ(got, 0xFFFFFFFFu) << x << "," << y;
                }
                if (out) {
                    ASSERT_EQ(got, 0xFF000000u) << x << "," << y;
                }
            }
    }
    EXPECT_GT(inside, 3000);
}

TEST(SoftwareSpriteRows, RotatedAndScaledRowsFilterBilinearlyInGroupsAndTails) {
    // Rows are filtered four pixels at a time with a tail one by one; every pixel, wherever it
    // falls, must be the bilinear mix of its four premultiplied texels (clamped to the source
    // rectangle) blended over the frame, against a model in floating point.
    constexpr int W = 37, H = 29;
    SoftwareDevice d(W, H);
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> unit(0, 1);
    int checked = 0;
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(n);
        const int w = 2 + static_cast<int>(rng() % 9), h = 2 + static_cast<int>(rng() % 7);
        Image32 img(w, h);
        for (uint32_t& p : img.Pixels) p = rng() % 2 ? (rng() | 0xFF000000u) : rng();
        auto tex = d.CreateTexture(img);
        RandomBackground(d, rng);
        const Image32 before = d.BackBuffer();
        SpriteDraw s;
        s.Texture = tex.get();
        s.X = static_cast<float>(unit(rng) * 40 - 8), s.Y = static_cast<float>(unit(rng) * 30 - 8);
        s.ScaleX = static_cast<float>(0.5 + unit(rng) * 3);
        s.ScaleY = static_cast<float>(0.5 + unit(rng) * 3);
        s.Rotation = n % 4 == 0 ? 0.0f : static_cast<float>(unit(rng) * 13 - 6.5);
        d.DrawSprite(s);
        const double c = std::cos(double(s.Rotation)), sn = std::sin(double(s.Rotation));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const double dx = x + 0.5 - s.X, dy = y + 0.5 - s.Y;
                const double tx = (dx * c - dy * sn) / s.ScaleX, ty = (dx * sn + dy * c) / s.ScaleY;
                if (!(tx > 0.01 && tx < w - 0.01 && ty > 0.01 && ty < h - 0.01)) continue;
                ++checked;
                const double fx = tx - 0.5, fy = ty - 0.5;
                const int xa = static_cast<int>(std::floor(fx)),
                          ya = static_cast<int>(std::floor(fy));
                const double wx = fx - xa, wy = fy - ya;
                auto texel = [&](int i, int j, int shift) {
                    const uint32_t t = img.At(std::clamp(i, 0, w - 1), std::clamp(j, 0, h - 1));
                    const double a = (t >> 24) / 255.0;
                    return shift == 24 ? a : ((t >> shift) & 0xFF) * a;
                };
                auto mixed = [&](int shift) {
                    return (texel(xa, ya, shift) * (1 - wx) + texel(xa + 1, ya, shift) * wx) *
                               (1 - wy) +
                           (texel(xa, ya + 1, shift) * (1 - wx) +
                            texel(xa + 1, ya + 1, shift) * wx) *
                               wy;
                };
                const double a = mixed(24);
                const uint32_t bg = before.At(x, y), got = d.BackBuffer().At(x, y);
                for (int shift : {0, 8, 16}) {
                    const double want = mixed(shift) + ((bg >> shift) & 0xFF) * (1 - a);
                    ASSERT_NEAR(static_cast<double>((got >> shift) & 0xFF), want, 4.0)
                        << x << "," << y << " channel " << shift;
                }
            }
    }
    EXPECT_GT(checked, 10000);
}

TEST(SoftwareDeviceRobustness, GeometryOutsideTheFrameTouchesNothing) {
    // Random triangles, edges and sprites wholly left of, right of, above or below the frame,
    // with extreme sizes and texture coordinates: not one pixel may change.
    SoftwareDevice d(37, 23);
    d.Clear(0xFF123456);
    auto tex = d.CreateTexture(testing::PatternImage(5, 7));
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(0, 1);
    auto far = [&](float lo, float hi) {
        float e = std::pow(10.0f, unit(rng) * 12);
        return unit(rng) < 0.5f ? lo - 0.51f - e * unit(rng) : hi + 0.51f + e * unit(rng);
    };
    for (int n = 0; n < 3000; ++n) {
        const bool byX = n % 2 == 0;
        std::array<TMapVertex, 3> tri;
        float side = unit(rng) < 0.5f ? -1.0f : 1.0f;
        for (TMapVertex& v : tri) {
            float outside = side < 0 ? -0.51f - std::pow(10.0f, unit(rng) * 8)
                                     : (byX ? 37.0f : 23.0f) + std::pow(10.0f, unit(rng) * 8);
            float along = (unit(rng) - 0.5f) * std::pow(10.0f, unit(rng) * 8);
            v = testing::V(byX ? outside : along, byX ? along : outside, 0xFFFFFFFF,
                           (unit(rng) - 0.5f) * 1e9f, (unit(rng) - 0.5f) * 1e3f);
        }
        d.SetFillMode(n % 3 == 0 ? FillMode::Wireframe : FillMode::Solid);
        d.DrawTrianglesBlended(tri.data(), 1, n % 4 ? tex.get() : nullptr);
        SpriteDraw s;
        s.Texture = tex.get();
        s.ScaleX = 0.01f + unit(rng) * 50, s.ScaleY = 0.01f + unit(rng) * 50;
        s.Rotation = unit(rng) * 100 - 50;
        // A sprite's reach from its position is at most its scaled diagonal.
        const float reach = std::hypot(5 * s.ScaleX, 7 * s.ScaleY) + 1;
        s.X = byX ? far(-reach, 37 + reach) : unit(rng) * 37;
        s.Y = byX ? unit(rng) * 23 : far(-reach, 23 + reach);
        d.DrawSprite(s);
    }
    d.Present();
    EXPECT_EQ(CountPixels(d.ReadFrame(), 0x123456), 37 * 23);
}

TEST(SoftwareDeviceRobustness, ExtremeGeometryAcrossTheFrameDrawsTheSameEveryTime) {
    // Slivers, huge and tiny triangles and sprites of extreme scale, position and rotation
    // crossing the frame; two devices given the same draws must agree pixel for pixel (a read
    // outside the data would not), and the sanitizer builds check every access.
    auto draw = [](SoftwareDevice& d) {
        auto tex = d.CreateTexture(testing::PatternImage(6, 5));
        d.Clear(0xFF000000);
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> unit(0, 1);
        auto wild = [&] {
            float m = std::pow(10.0f, unit(rng) * 14 - 6);
            return (unit(rng) - 0.4f) * m;
        };
        for (int n = 0; n < 2000; ++n) {
            std::array<TMapVertex, 3> tri;
            for (TMapVertex& v : tri)
                v = testing::V(16 + wild(), 12 + wild(), 0x80000000u | (rng() & 0xFFFFFF), wild(),
                               wild());
            if (n % 5 == 0) tri[2] = testing::V(tri[0].X + 1e-4f, tri[0].Y + wild());  // sliver
            d.SetFillMode(n % 3 == 0 ? FillMode::Wireframe : FillMode::Solid);
            d.DrawTrianglesBlended(tri.data(), 1, n % 4 ? tex.get() : nullptr);
            SpriteDraw s;
            s.Texture = tex.get();
            s.X = 16 + wild(), s.Y = 12 + wild();
            s.ScaleX = wild(), s.ScaleY = wild();
            s.CenterX = wild(), s.CenterY = wild();
            s.Rotation = n % 7 == 0 ? 0.0f : wild();
            s.Alpha = static_cast<uint8_t>(rng());
            d.DrawSprite(s);
        }
        d.Present();
    };
    SoftwareDevice a(33, 25), b(33, 25);
    draw(a);
    draw(b);
    EXPECT_EQ(a.ReadFrame().Pixels, b.ReadFrame().Pixels);
    EXPECT_LT(CountPixels(a.ReadFrame(), 0), 33 * 25);  // something was drawn
}

}  // namespace
}  // namespace terramold
