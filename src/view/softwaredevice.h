// The software ("reference") device: a rasteriser of our own in plain C++. Used when OpenGL
// cannot be had, by the command-line renderer and by the tests.
//
// Conventions both devices share:
// - Triangle vertices are screen positions with pixel centres on whole numbers; a pixel is
//   covered when its centre is inside the triangle, or on a top or left edge. Colours and texture
//   coordinates are interpolated linearly on the screen (Rhw is not used).
// - Triangles sample their texture with the nearest texel and wrap (repeat) both ways. The
//   texture colour is modulated by the vertex colour; no blending.
// - Sprites sample bilinearly, with premultiplied alpha, clamped to the source rectangle, and
//   are alpha-blended (source alpha, inverse source alpha). An unscaled, unrotated sprite
//   copies its texels one for one at the nearest whole pixel: texel (0, 0) lands on pixel
//   (X, Y) rounded, so icons stay sharp.
// - Sprites are drawn filled whatever the fill mode.
// - The frame has no alpha channel: what is read back is opaque.
//
// Large draws are split into bands of rows drawn on several threads. Every pixel is computed from
// the draw's own setup and its row alone, and each band takes the draws in order, so a frame is
// the same, byte for byte, whatever the number of threads. The sprites of a batch are drawn at
// SpriteEnd (or at the next other call); their textures must live until then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "view/graphicsdevice.h"

namespace terramold {

class SoftwareTexture : public DeviceTexture {
  public:
    explicit SoftwareTexture(const Image32& image);
    int Width() const override { return Straight.Width; }
    int Height() const override { return Straight.Height; }

    Image32 Straight;                     // ARGB as loaded
    std::vector<uint32_t> Premultiplied;  // the same, colour multiplied by alpha
};

class SoftwareVertexBuffer : public VertexBuffer {
  public:
    explicit SoftwareVertexBuffer(size_t bytes);
    size_t SizeBytes() const override { return Bytes; }
    TMapVertex* Lock(size_t offset, size_t bytes) override;
    void Unlock() override { Locked = false; }

    size_t VertexCount() const { return Vertices.size(); }
    const TMapVertex* Data() const { return Vertices.data(); }

  private:
    size_t Bytes;
    std::vector<TMapVertex> Vertices;
    bool Locked = false;
};

class SoftwareDevice : public GraphicsDevice {
  public:
    // Frames and textures larger than this on either side are refused.
    static constexpr int MaxSize = 8192;

    // A frame of width x height pixels, cleared to black; sizes are clamped to 0 .. MaxSize.
    SoftwareDevice(int width, int height);

    bool IsHardware() const override { return false; }
    int Width() const override { return ViewWidth; }
    int Height() const override { return ViewHeight; }
    void Resize(int width, int height) override;
    // Ratios are clamped to 0.25 .. 8, and the frame to MaxSize a side.
    void SetPixelRatio(float ratio) override;
    float PixelRatio() const override { return Ratio; }
    int MaxTextureSize() const override { return MaxSize; }

    VertexBufferPtr CreateVertexBuffer(size_t bytes) override;
    TexturePtr CreateTexture(const Image32& image) override;

    void SetFillMode(FillMode mode) override { Fill = mode; }
    FillMode GetFillMode() const override { return Fill; }

    void Clear(uint32_t argb) override;
    void BeginScene() override {}
    void EndScene() override {}
    void DrawTriangleList(const VertexBuffer& buffer, int triangleCount,
                          const DeviceTexture* texture) override;
    void DrawTrianglesBlended(const TMapVertex* vertices, int triangleCount,
                              const DeviceTexture* texture) override;

    void SpriteBegin() override;
    void DrawSprite(const SpriteDraw& sprite) override;
    void SpriteEnd() override;

    void Present() override;
    Image32 ReadFrame() override;
    // The frame Present showed, without a copy; its top bytes are not set.
    const Image32& ShownFrame();

    // The frame being drawn, before Present (a batch of sprites shows from its SpriteEnd on), in
    // frame pixels.
    const Image32& BackBuffer() const { return Back; }

    // Threads that draw bands of rows: 1 draws everything on the calling thread. By default the
    // machine's processors, at most 8.
    void SetThreads(int threads);
    int Threads() const;

    ~SoftwareDevice() override;

  private:
    struct Scratch;
    class Workers;
    class Coverage;

    // Runs draw(rowLo, rowHi, scratch) over the frame's rows, in bands when `work` is large.
    template <class Draw>
    void InBands(size_t work, const Draw& draw);
    void FlushSprites();
    void DrawTriangles(const TMapVertex* vertices, int triangleCount,
                       const SoftwareTexture* texture, bool blended);
    // How many times over the triangles' boxes (halved) would cover the frame.
    double Overdraw(const TMapVertex* vertices, int triangleCount) const;
    // `cover`: drawing an opaque list from its last triangle back, the pixels drawn already.
    void FillTriangle(const TMapVertex& a, const TMapVertex& b, const TMapVertex& c,
                      const SoftwareTexture* texture, bool blended, int rowLo, int rowHi,
                      Coverage* cover);
    void DrawEdge(const TMapVertex& a, const TMapVertex& b, const SoftwareTexture* texture,
                  bool blended, int rowLo, int rowHi);
    void DrawSpriteRows(const SpriteDraw& sprite, int rowLo, int rowHi, Scratch& scratch);

    Image32 Back;
    Image32 Front;
    int ViewWidth = 0, ViewHeight = 0;
    float Ratio = 1.0f;
    std::vector<TMapVertex> Scaled;  // a draw's vertices in frame pixels, when Ratio is not 1
    FillMode Fill = FillMode::Solid;
    bool InSpriteBatch = false;
    std::vector<SpriteDraw> PendingSprites;
    std::vector<std::unique_ptr<Scratch>> Scratches;  // one per band
    std::unique_ptr<Workers> Pool;
};

}  // namespace terramold
