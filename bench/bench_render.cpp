// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of a full map: 10000 polygons in view, 5000 sceneries (16 x 15 to 44 x 36 pixels),
// 255 spawn points, 128 colliders and 4999 waypoints in a chain of links, on the software device
// at 640 x 480 and spread over the 1920 x 1080 and 3840 x 2160 views of a maximised editor, and the
// CPU side of a frame (transform and submission) on a device that draws nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "document/geometry.h"
#include "view/devicestartup.h"
#include "view/renderframe.h"
#include "view/softwaredevice.h"
#include "view/viewresources.h"
#ifdef TERRAMOLD_HAVE_GL
#include "view/gl/gldevice.h"
#endif

using namespace terramold;

namespace {

Image32 Icon(int w, int h, uint32_t argb) {
    Image32 img(w, h, argb);
    // A transparent border, as the icons have.
    for (int x = 0; x < w; ++x) img.At(x, 0) = img.At(x, h - 1) = 0;
    for (int y = 0; y < h; ++y) img.At(0, y) = img.At(w - 1, y) = 0;
    return img;
}

void GiveTextures(ViewResources& r) {
    GraphicsDevice& d = r.Device();
    Image32 tex(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            tex.At(x, y) = 0xFF000000u | ((x * 2) << 16) | ((y * 2) << 8) | 0x40;
    r.MapTexture = d.CreateTexture(tex);
    const int collider[] = {12, 16, 24, 32};
    for (int i = 0; i < 4; ++i)
        r.GfxTextures[GfxCollider0 + i] =
            d.CreateTexture(Icon(collider[i], collider[i], 0xFF3060C0));
    r.GfxTextures[GfxWaypoint] = d.CreateTexture(Icon(14, 14, 0xFF20A020));
    r.GfxTextures[GfxWaypointSelected] = d.CreateTexture(Icon(14, 14, 0xFFE0E020));
    r.GfxTextures[GfxWaypointPath2] = d.CreateTexture(Icon(14, 14, 0xFF2020A0));
    r.GfxTextures[GfxLink] = d.CreateTexture(Icon(5, 3, 0xFFFFFFFF));
    r.GfxTextures[GfxGrid] = d.CreateTexture(Icon(150, 120, 0x40000000));
    r.GfxTextures[GfxVertex] = d.CreateTexture(Icon(6, 6, 0xFFFFFFFF));
    r.SceneryTextures[0] = d.CreateTexture(Icon(10, 3, 0xFFFFFFFF));
    for (int t = 0; t < SpawnTypeCount; ++t)
        r.SpawnIcons[static_cast<size_t>(t)] = d.CreateTexture(Icon(32, 32, 0xFFC03030));
    for (int e = 1; e <= 8; ++e)
        r.SceneryTextures[static_cast<size_t>(e)] =
            d.CreateTexture(Icon(12 + 4 * e, 12 + 3 * e, 0xC0806040 + static_cast<uint32_t>(e)));
    r.SelectionOverlayTexture = d.CreateTexture(tex);
}

// Everything at its capacity, all of it inside a view of w x h pixels centred on the origin.
std::unique_ptr<Document> FullMap(int w = 640, int h = 480) {
    auto doc = std::make_unique<Document>();
    auto& m = doc->Map;
    const float fx = static_cast<float>(w) / 640.0f, fy = static_cast<float>(h) / 480.0f;
    // 100 x 50 quads of two triangles over the view (camera 0, 0: map -320..320, -240..240).
    const float cw = 6.4f * fx, ch = 9.6f * fy;
    for (int j = 0; j < 50; ++j) {
        for (int i = 0; i < 100; ++i) {
            const float x = -320 * fx + i * cw, y = -240 * fy + j * ch;
            const uint32_t c =
                0xFF000000u | static_cast<uint32_t>((i * 2) << 16 | (j * 5) << 8 | 0x80);
            for (int t = 0; t < 2; ++t) {
                const int k = ++m.PolyCount;
                auto& v = m.Vertices[static_cast<size_t>(k)];
                if (t == 0)
                    v = {FillVertex(c, x, y, 1, 1, 0, 0), FillVertex(c, x + cw, y, 1, 1, 0, 0),
                         FillVertex(c, x, y + ch, 1, 1, 0, 0)};
                else
                    v = {FillVertex(c, x + cw, y, 1, 1, 0, 0),
                         FillVertex(c, x + cw, y + ch, 1, 1, 0, 0),
                         FillVertex(c, x, y + ch, 1, 1, 0, 0)};
                m.PolyTypes[static_cast<size_t>(k)] = static_cast<uint8_t>(k % 10);
                ComputePolygonNormals(m, k);
            }
        }
    }
    for (int e = 1; e <= 8; ++e) doc->Scenery.Names.push_back("s" + std::to_string(e));
    for (int s = 1; s <= MaxProps; ++s) {
        TMapProp& p = doc->Props[s];
        p.Active = 1;
        p.Style = static_cast<uint16_t>(1 + s % 8);
        p.X = (-320.0f + static_cast<float>((s * 37) % 600)) * fx;
        p.Y = (-240.0f + static_cast<float>((s * 53) % 440)) * fy;
        p.Rotation = (s % 3 == 0) ? static_cast<float>(s % 628) / 100.0f : 0.0f;
        p.ScaleX = p.ScaleY = 1.0f;
        p.Alpha = 200;
        p.Color = 0xFFFFFFFF;
        p.Level = static_cast<uint8_t>(s % 3);
    }
    for (int s = 1; s <= MaxSpawns; ++s)
        doc->Spawns[s] = {1,
                          {},
                          static_cast<int32_t>((-300 + (s * 29) % 600) * fx),
                          static_cast<int32_t>((-220 + (s * 17) % 440) * fy),
                          s % 17};
    const float sizes[] = {12, 16, 24, 32};
    for (int s = 1; s <= MaxColliders; ++s)
        doc->Colliders[s] = {1,
                             {},
                             (-300.0f + static_cast<float>((s * 41) % 600)) * fx,
                             (-220.0f + static_cast<float>((s * 23) % 440)) * fy,
                             sizes[s % 4]};
    for (int s = 1; s <= MaxWaypoints - 1; ++s) {
        TMapWaypoint& wp = m.Waypoints[s];
        wp.Active = 1;
        wp.Id = s;
        wp.X = static_cast<int32_t>((-310 + (s * 13) % 620) * fx);
        wp.Y = static_cast<int32_t>((-230 + (s * 7) % 460) * fy);
        wp.Path = static_cast<uint8_t>(1 + s % 2);
        wp.Left = s % 4 == 0;
        wp.Right = s % 5 == 0;
        // A chain through all of them; only the links to slots 1..499 are drawn.
        wp.ConnectionsNum = s > 1 ? 1 : 0;
        wp.Connections[0] = s - 1;
    }
    doc->Recount();
    return doc;
}

struct Scene {
    explicit Scene(GraphicsDevice& device, int w = 640, int h = 480)
        : resources(device, GameFolders{}, nullptr) {
        Document empty;
        resources.ResetMapBuffers(empty);
        doc = FullMap(w, h);
        resources.CreateSelectionOverlayBuffer();
        GiveTextures(resources);
        resources.RefreshVertexBuffers(*doc);
        edit.WaypointMode = true;
        edit.SelectedPolygon = 1;
        camera.GridOn = true;
        camera.GridLevel = 4;
    }
    ViewResources resources;
    std::unique_ptr<Document> doc;
    ViewCamera camera;
    RenderEditState edit;
};

void BM_FrameSoftware640x480(benchmark::State& state) {
    SoftwareDevice device(640, 480);
    Scene scene(device);
    scene.edit.WaypointMode = state.range(0) != 0;
    // Without the sceneries, to show what they cost.
    if (state.range(1) == 0) scene.doc->PropTop = 0;
    for (auto _ : state) {
        RenderFrame(scene.resources, *scene.doc, scene.camera, scene.edit);
        benchmark::ClobberMemory();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameSoftware640x480)
    ->ArgNames({"waypoints", "sceneries"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The frames a maximised editor shows: the same full map spread over the whole view, drawn on
// one thread and in bands on the default threads. Every banded frame is checked against the
// one-thread frame, byte for byte.
void BM_FrameSoftwareLarge(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    SoftwareDevice device(w, h);
    const int threads = state.range(2) ? device.Threads() : 1;
    Scene scene(device, w, h);
    CenterCamera(scene.camera, 0, 0, w, h);
    scene.camera.GridOn = true;
    scene.camera.GridLevel = 4;
    device.SetThreads(1);
    RenderFrame(scene.resources, *scene.doc, scene.camera, scene.edit);
    const Image32 oneThread = device.ReadFrame();
    device.SetThreads(threads);
    for (auto _ : state) {
        RenderFrame(scene.resources, *scene.doc, scene.camera, scene.edit);
        benchmark::ClobberMemory();
    }
    if (device.ReadFrame().Pixels != oneThread.Pixels)
        state.SkipWithError("the banded frame differs from the one-thread frame");
    state.counters["threads"] = threads;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameSoftwareLarge)
    ->ArgNames({"w", "h", "banded"})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A device that takes every call and draws nothing: what is left is the renderer's own work
// per frame, the part a hardware device adds its driver's submission cost to.
class NullTexture : public DeviceTexture {
  public:
    NullTexture(int w, int h) : w_(w), h_(h) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }

  private:
    int w_, h_;
};

class NullBuffer : public VertexBuffer {
  public:
    explicit NullBuffer(size_t bytes) : v_(bytes / sizeof(TMapVertex)), bytes_(bytes) {}
    size_t SizeBytes() const override { return bytes_; }
    TMapVertex* Lock(size_t offset, size_t bytes) override {
        return offset + bytes <= bytes_ ? v_.data() + offset / sizeof(TMapVertex) : nullptr;
    }
    void Unlock() override {}
    const TMapVertex* Data() const { return v_.data(); }

  private:
    std::vector<TMapVertex> v_;
    size_t bytes_;
};

class NullDevice : public GraphicsDevice {
  public:
    bool IsHardware() const override { return true; }
    int Width() const override { return 640; }
    int Height() const override { return 480; }
    void Resize(int, int) override {}
    int MaxTextureSize() const override { return 8192; }
    VertexBufferPtr CreateVertexBuffer(size_t bytes) override {
        return std::make_unique<NullBuffer>(bytes);
    }
    TexturePtr CreateTexture(const Image32& i) override {
        return std::make_shared<NullTexture>(i.Width, i.Height);
    }
    void SetFillMode(FillMode m) override { fill_ = m; }
    FillMode GetFillMode() const override { return fill_; }
    void Clear(uint32_t) override {}
    void BeginScene() override {}
    void EndScene() override {}
    void DrawTriangleList(const VertexBuffer& b, int n, const DeviceTexture*) override {
        benchmark::DoNotOptimize(static_cast<const NullBuffer&>(b).Data());
        triangles += n;
    }
    void DrawTrianglesBlended(const TMapVertex* v, int n, const DeviceTexture*) override {
        benchmark::DoNotOptimize(v);
        triangles += n;
    }
    void SpriteBegin() override {}
    void DrawSprite(const SpriteDraw& s) override {
        benchmark::DoNotOptimize(&s);
        ++sprites;
    }
    void SpriteEnd() override {}
    void Present() override {}
    Image32 ReadFrame() override { return {}; }
    int64_t sprites = 0, triangles = 0;

  private:
    FillMode fill_ = FillMode::Solid;
};

void BM_FrameTransformAndSubmission(benchmark::State& state) {
    NullDevice device;
    Scene scene(device);
    for (auto _ : state) RenderFrame(scene.resources, *scene.doc, scene.camera, scene.edit);
    state.counters["sprites/frame"] =
        static_cast<double>(device.sprites) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameTransformAndSubmission)->Unit(benchmark::kMicrosecond);

#ifdef TERRAMOLD_HAVE_GL
// The OpenGL device: the time is what the frame costs the calling thread (transform, buffer
// uploads, draw submission). The GPU's own work is waited for outside the measurement, so that
// frames do not pile up in the driver.
void BM_FrameOpenGL640x480(benchmark::State& state) {
    EnsureGuiApplication();
    std::string reason;
    auto device = GLDevice::CreateOffscreen(640, 480, &reason);
    if (!device) {
        state.SkipWithError(("no OpenGL: " + reason).c_str());
        return;
    }
    Scene scene(*device);
    scene.edit.WaypointMode = state.range(0) != 0;
    for (auto _ : state) {
        RenderFrame(scene.resources, *scene.doc, scene.camera, scene.edit);
        state.PauseTiming();
        benchmark::DoNotOptimize(device->ReadFrame());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameOpenGL640x480)
    ->ArgName("waypoints")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
