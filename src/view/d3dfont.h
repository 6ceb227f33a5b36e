// SPDX-License-Identifier: GPL-3.0-or-later
// Texture font: the printable characters of a font drawn once into a glyph atlas, then texts
// drawn as two textured triangles per character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "view/graphicsdevice.h"

namespace terramold {

class CD3DFont {
  public:
    static constexpr uint32_t Bold = 1;
    static constexpr uint32_t Italic = 2;
    static constexpr uint32_t Filtered = 4;
    static constexpr int BufferVertices = 300;
    static constexpr int FlushVertices = 294;  // a batch is drawn once it holds more than this

    struct GlyphCoords {
        float Left = 0, Top = 0, Right = 0, Bottom = 0;
    };

    CD3DFont(std::string faceName, uint32_t flags, uint32_t height);
    ~CD3DFont();
    CD3DFont(const CD3DFont&) = delete;
    CD3DFont& operator=(const CD3DFont&) = delete;

    bool BuildGlyphAtlas(GraphicsDevice& device);
    bool CreateDrawResources();
    // Draws single-byte text with its top-left corner at (x, y); a line feed starts a new line
    // at x. Characters outside 32 .. 126 draw nothing. Always filled, whatever the device's fill
    // mode, which is restored afterwards. Glyphs are sampled nearest: the Filtered flag (here or
    // at creation) has no effect, as the devices' triangles have no linear filtering.
    bool DrawString(float x, float y, uint32_t color, const std::string& text, uint32_t flags = 0);
    // Texts drawn between these share the buffer and its draw calls (one per 50 characters, not
    // one per text) and the fill mode is set and restored once: the same picture at a fraction
    // of the device calls when every polygon gets its number.
    void BeginBatch();
    void EndBatch();
    void ReleaseDrawResources();
    void ReleaseGlyphAtlas();

    int TextureWidth() const { return TexWidth; }
    int TextureHeight() const { return TexHeight; }
    float TextScale() const { return Scale; }
    // Atlas rectangle of a character 32 .. 126 (in texture coordinates 0 .. 1); an empty one for
    // any other character, which has no glyph.
    GlyphCoords TexCoords(char c) const {
        const unsigned char u = static_cast<unsigned char>(c);
        return u >= 32 && u <= 126 ? Coords[u - 32] : GlyphCoords{};
    }
    // The atlas as uploaded: white texels with 4-bit alpha.
    const Image32& Atlas() const { return AtlasImage; }
    // The font family the glyphs were drawn with (the face, or the system's sans serif).
    const std::string& Family() const { return UsedFamily; }
    int PixelHeight() const { return CharHeight; }

  private:
    bool Ready() const;
    void FlushPending();

    std::string FaceName;
    uint32_t Height;
    uint32_t Flags;
    GraphicsDevice* Device = nullptr;
    TexturePtr Texture;
    std::vector<TMapVertex> Vertices;  // the draw buffer, BufferVertices long when created
    int PendingTriangles = 0;          // in Vertices, not drawn yet
    bool Batching = false;
    FillMode SavedFill = FillMode::Solid;
    int TexWidth = 0, TexHeight = 0;
    float Scale = 1.0f;
    std::array<GlyphCoords, 95> Coords{};
    Image32 AtlasImage;
    std::string UsedFamily;
    int CharHeight = 0;
};

}  // namespace terramold
