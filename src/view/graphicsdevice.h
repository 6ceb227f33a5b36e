// SPDX-License-Identifier: GPL-3.0-or-later
// What the view needs of a graphics device: pre-transformed, textured, vertex-coloured triangle
// lists from 28-byte vertices, vertex buffers filled by lock/copy/unlock, textures, fill mode,
// sprites, clear, present, and the presented frame read back. Two devices implement it: the
// software rasteriser (the "reference" device) and OpenGL (the "hardware" device); the rules
// both follow (pixel centres, fill rule, sampling, blending) are written in softwaredevice.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "document/maptypes.h"

namespace terramold {

// 32-bit ARGB pixels, rows top to bottom.
struct Image32 {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;

    Image32() = default;
    Image32(int w, int h, uint32_t fill = 0)
        : Width(w), Height(h), Pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}
    uint32_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
    uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

class DeviceTexture {
  public:
    virtual ~DeviceTexture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};
using TexturePtr = std::shared_ptr<DeviceTexture>;

class VertexBuffer {
  public:
    virtual ~VertexBuffer() = default;
    virtual size_t SizeBytes() const = 0;
    // The vertices from byte `offset` on, writable until Unlock; nullptr when the range does not
    // fit the buffer or the device failed. A buffer is never held locked across calls.
    virtual TMapVertex* Lock(size_t offset, size_t bytes) = 0;
    virtual void Unlock() = 0;
};
using VertexBufferPtr = std::unique_ptr<VertexBuffer>;

enum class FillMode { Wireframe = 2, Solid = 3 };

struct SpriteRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// One sprite as the renderer asks for it. Position is the top-left corner on screen; the sprite
// is scaled, then rotated by `Rotation` radians about `Center` (in scaled sprite pixels), then
// moved to Position. A segment drawn with Rotation = -PointAngle(p, q) runs from p to q.
struct SpriteDraw {
    const DeviceTexture* Texture = nullptr;
    std::optional<SpriteRect> Source;
    float X = 0, Y = 0;
    float ScaleX = 1, ScaleY = 1;
    float CenterX = 0, CenterY = 0;
    float Rotation = 0;
    uint32_t Rgb = 0xFFFFFF;
    uint8_t Alpha = 255;
};

// What both devices draw of a sprite: its source rectangle clipped to the texture, or nothing
// when the sprite draws nothing (an empty source, no opacity, a zero scale, or a value that is not
// finite, which a damaged file can produce).
inline std::optional<SpriteRect> SpriteSourceOf(const SpriteDraw& s, int texWidth, int texHeight) {
    if (s.Alpha == 0) return std::nullopt;
    SpriteRect r{0, 0, texWidth, texHeight};
    if (s.Source) {
        r.Left = std::clamp(s.Source->Left, 0, texWidth);
        r.Right = std::clamp(s.Source->Right, 0, texWidth);
        r.Top = std::clamp(s.Source->Top, 0, texHeight);
        r.Bottom = std::clamp(s.Source->Bottom, 0, texHeight);
    }
    if (r.Right <= r.Left || r.Bottom <= r.Top) return std::nullopt;
    for (float f : {s.X, s.Y, s.ScaleX, s.ScaleY, s.CenterX, s.CenterY, s.Rotation})
        if (!std::isfinite(f)) return std::nullopt;
    if (s.ScaleX == 0.0f || s.ScaleY == 0.0f) return std::nullopt;
    return r;
}

class GraphicsDevice {
  public:
    virtual ~GraphicsDevice() = default;

    virtual bool IsHardware() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void Resize(int width, int height) = 0;
    // A screen of high density shows `ratio` of its pixels for each pixel of the view: the
    // device then draws that finely. Every coordinate, and Width and Height, stay in view pixels;
    // the frame read back is round(Width * ratio) x round(Height * ratio). 1 at first.
    virtual void SetPixelRatio(float) {}
    virtual float PixelRatio() const { return 1.0f; }
    // The largest texture side the device holds.
    virtual int MaxTextureSize() const { return 4096; }

    virtual VertexBufferPtr CreateVertexBuffer(size_t bytes) = 0;
    // nullptr when the device cannot hold it.
    virtual TexturePtr CreateTexture(const Image32& image) = 0;

    virtual void SetFillMode(FillMode mode) = 0;
    virtual FillMode GetFillMode() const = 0;

    virtual void Clear(uint32_t argb) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    // Triangle list from a buffer: texture colour modulated by the vertex colour, no blending;
    // no texture draws the vertex colours alone.
    virtual void DrawTriangleList(const VertexBuffer& buffer, int triangleCount,
                                  const DeviceTexture* texture) = 0;
    // The same from memory, with alpha blending (the texture font's batches).
    virtual void DrawTrianglesBlended(const TMapVertex* vertices, int triangleCount,
                                      const DeviceTexture* texture) = 0;

    virtual void SpriteBegin() = 0;
    virtual void DrawSprite(const SpriteDraw& sprite) = 0;  // alpha-blended
    virtual void SpriteEnd() = 0;

    virtual void Present() = 0;
    // The last presented frame.
    virtual Image32 ReadFrame() = 0;
};

}  // namespace terramold
