// SPDX-License-Identifier: GPL-3.0-or-later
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
// Draws wait until the frame is presented or read (or their vertices fill a bound), and are then
// drawn in bands of rows on several threads, each band taking every draw in order, clipped to its
// rows. Every pixel is computed from the draw's own setup and its row alone, so a frame is the
// same, byte for byte, whatever the number of threads; a frame too small to gain is drawn on the
// calling thread. A draw's vertices are copied when it is made, and its textures are kept alive
// until it is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "view/graphicsdevice.h"

namespace terramold {

class ThreadTeam;

class SoftwareTexture : public DeviceTexture, public std::enable_shared_from_this<SoftwareTexture> {
  public:
    explicit SoftwareTexture(const Image32& image);
    int Width() const override { return Straight.Width; }
    int Height() const override { return Straight.Height; }

    // Neither changes once made: draws waiting to be drawn read them.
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
    // While a sink is set, Present hands the frame to it instead of the front buffer: each band
    // of rows as soon as it is final, on the thread that drew it (several at once), the bands
    // covering the rows once; their top bytes are not set. A program that only writes frames out
    // so spares the front buffer (it is not even allocated) and the copy into it; the shown frame
    // stays as it was. An empty sink presents as usual again.
    using BandSink = std::function<void(const Image32& frame, int rowLo, int rowHi)>;
    void SetBandSink(BandSink sink) { Sink = std::move(sink); }
    Image32 ReadFrame() override;
    // The frame Present showed, opaque, without a copy.
    const Image32& ShownFrame();

    // The frame being drawn, every draw so far in it, in frame pixels.
    const Image32& BackBuffer();

    // Threads that draw bands of rows: 1 draws everything on the calling thread. By default the
    // processors this process may run on (or TERRAMOLD_THREADS), at most 8.
    void SetThreads(int threads);
    int Threads() const;
    // How many times waiting draws were drawn in bands on more than one thread.
    uint64_t BandedRuns() const { return Banded; }

    ~SoftwareDevice() override;

  private:
    struct Scratch;
    class Coverage;
    struct Command;

    // Draws the waiting draws into the back buffer, in bands when there is work enough; with
    // `present`, each band then shows its rows in the front buffer, or hands them to `sink`.
    void Flush(bool present = false, const BandSink* sink = nullptr);
    void DropPending();
    // The front buffer, made (black) when the frame has none yet.
    Image32& FrontBuffer();
    void DrawCommand(const Command& c, int rowLo, int rowHi, Scratch& scratch);
    // Keeps `texture` alive until the waiting draws are drawn; false when it is not held by a
    // shared pointer, and the draw must be drawn at once.
    bool Hold(const SoftwareTexture* texture);
    void Record(const Command& c, double pixels, bool held);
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
    void DrawSpriteRows(const SpriteDraw& sprite, const SoftwareTexture* texture, int rowLo,
                        int rowHi, Scratch& scratch);

    Image32 Back;
    Image32 Front;  // empty until a frame is shown or read
    BandSink Sink;
    int ViewWidth = 0, ViewHeight = 0;
    float Ratio = 1.0f;
    FillMode Fill = FillMode::Solid;
    std::vector<Command> Pending;                              // the draws waiting, in order
    std::vector<std::pair<int, int>> PendingRows;              // the rows each may touch
    std::vector<TMapVertex> PendingVertices;                   // their triangles' vertices
    std::vector<std::shared_ptr<const SoftwareTexture>> Held;  // their textures
    double PendingPixels = 0;                                  // about how many pixels they write
    uint64_t Banded = 0;
    std::vector<std::unique_ptr<Scratch>> Scratches;  // one per thread
    std::unique_ptr<ThreadTeam> Pool;
};

}  // namespace terramold
