// SPDX-License-Identifier: GPL-3.0-or-later
// A graphics device that draws nothing and records every call with its arguments, and a small
// game folder of named stand-in textures, for checking what a frame draws.
#pragma once

#include <gtest/gtest.h>

#include "platform/process.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "view/devicestartup.h"
#include "view/graphicsdevice.h"
#include "view/viewresources.h"

namespace terramold::test {

class FakeTexture : public DeviceTexture {
  public:
    FakeTexture(std::string name, int w, int h) : Name(std::move(name)), w_(w), h_(h) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    std::string Name;

  private:
    int w_, h_;
};

inline std::string TextureName(const DeviceTexture* t) {
    auto f = dynamic_cast<const FakeTexture*>(t);
    return f ? f->Name : (t ? "?" : "");
}

class FakeBuffer : public VertexBuffer {
  public:
    explicit FakeBuffer(size_t bytes) : data(bytes / sizeof(TMapVertex)), bytes_(bytes) {}
    size_t SizeBytes() const override { return bytes_; }
    TMapVertex* Lock(size_t offset, size_t bytes) override {
        ++locks;
        if (failLocks || offset + bytes > bytes_ || offset % sizeof(TMapVertex)) return nullptr;
        locked = true;
        return data.data() + offset / sizeof(TMapVertex);
    }
    void Unlock() override { locked = false; }
    std::vector<TMapVertex> data;
    int locks = 0;
    bool locked = false;
    bool failLocks = false;

  private:
    size_t bytes_;
};

struct Call {
    enum Kind {
        Clear,
        BeginScene,
        EndScene,
        TriangleList,
        Blended,
        SpriteBegin,
        Sprite,
        SpriteEnd,
        Present
    };
    Call(Kind k, uint32_t c = 0) : kind(k), color(c) {}
    Kind kind;
    uint32_t color = 0;
    const VertexBuffer* buffer = nullptr;
    int triangles = 0;
    std::string texture;
    SpriteDraw sprite;
    std::vector<TMapVertex> vertices;  // the buffer's first vertices or the blended ones
    FillMode fill = FillMode::Solid;
};

class RecordingDevice : public GraphicsDevice {
  public:
    bool IsHardware() const override { return false; }
    int Width() const override { return 640; }
    int Height() const override { return 480; }
    void Resize(int, int) override {}
    int MaxTextureSize() const override { return 8192; }
    VertexBufferPtr CreateVertexBuffer(size_t bytes) override {
        created.push_back(bytes);
        if (failBuffers) return nullptr;
        auto b = std::make_unique<FakeBuffer>(bytes);
        buffers.push_back(b.get());
        return b;
    }
    TexturePtr CreateTexture(const Image32& image) override {
        return std::make_shared<FakeTexture>("image", image.Width, image.Height);
    }
    void SetFillMode(FillMode mode) override { fill = mode; }
    FillMode GetFillMode() const override { return fill; }
    void Clear(uint32_t argb) override { Push({Call::Clear, argb}); }
    void BeginScene() override { Push({Call::BeginScene}); }
    void EndScene() override { Push({Call::EndScene}); }
    void DrawTriangleList(const VertexBuffer& buffer, int count,
                          const DeviceTexture* texture) override {
        Call c{Call::TriangleList};
        c.buffer = &buffer;
        c.triangles = count;
        c.texture = TextureName(texture);
        auto& fb = static_cast<const FakeBuffer&>(buffer);
        size_t n = std::min(fb.data.size(), static_cast<size_t>(std::max(count, 0)) * 3);
        c.vertices.assign(fb.data.begin(), fb.data.begin() + static_cast<long>(n));
        Push(std::move(c));
    }
    void DrawTrianglesBlended(const TMapVertex* v, int count, const DeviceTexture* t) override {
        Call c{Call::Blended};
        c.triangles = count;
        c.texture = TextureName(t);
        c.vertices.assign(v, v + count * 3);
        Push(std::move(c));
    }
    void SpriteBegin() override { Push({Call::SpriteBegin}); }
    void DrawSprite(const SpriteDraw& s) override {
        Call c{Call::Sprite};
        c.sprite = s;
        c.texture = TextureName(s.Texture);
        Push(std::move(c));
    }
    void SpriteEnd() override { Push({Call::SpriteEnd}); }
    void Present() override { Push({Call::Present}); }
    Image32 ReadFrame() override { return Image32(640, 480); }

    std::vector<Call> Sprites(const std::string& texture) const {
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.kind == Call::Sprite && c.texture == texture) out.push_back(c);
        return out;
    }
    // The textures of every sprite in drawing order.
    std::vector<std::string> SpriteTextures() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.kind == Call::Sprite) out.push_back(c.texture);
        return out;
    }
    int Count(Call::Kind kind) const {
        int n = 0;
        for (const auto& c : calls) n += c.kind == kind;
        return n;
    }

    std::vector<Call> calls;
    std::vector<size_t> created;
    std::vector<FakeBuffer*> buffers;
    FillMode fill = FillMode::Solid;
    bool failBuffers = false;

  private:
    void Push(Call c) {
        c.fill = fill;
        calls.push_back(std::move(c));
    }
};

// A program folder with empty stand-in files for every image the view loads; the loader turns
// a file into a texture named after it, 32 x 32, without reading it.
class FakeGameFolder {
  public:
    FakeGameFolder() {
        EnsureGuiApplication();  // the font's glyphs
        root =
            std::filesystem::temp_directory_path() /
            ("terramold-view-" + std::to_string(OwnProcessId()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root / "Terramold" / "GFX");
        std::filesystem::create_directories(root / "Textures");
        std::filesystem::create_directories(root / "Scenery-gfx");
        for (const char* n : GfxFileNames) Touch("Terramold/GFX", n);
        Touch("Terramold/GFX", LineFileName);
        Touch("Terramold/GFX", SelectionOverlayFileName);
        for (int i = 0; i < SpawnTypeCount; ++i) Touch("Terramold/GFX", std::to_string(i) + ".BMP");
        Touch("Textures", DefaultMapTexture);
    }
    ~FakeGameFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Touch(const std::string& dir, const std::string& name) {
        std::ofstream(root / dir / name) << "x";
    }
    GameFolders Folders() const { return GameFolders::FromGameDir(root); }
    static ViewResources::ImageLoader Loader() {
        return [](GraphicsDevice&, const std::filesystem::path& file, bool) -> TexturePtr {
            if (!std::filesystem::is_regular_file(file)) return nullptr;
            return std::make_shared<FakeTexture>(file.filename().string(), 32, 32);
        };
    }
    std::filesystem::path root;
    static inline int counter = 0;
};

}  // namespace terramold::test
