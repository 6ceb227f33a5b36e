// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/d3dfont.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace terramold {

namespace {

// Logical pixels per inch the atlas is laid out for.
constexpr int AtlasDpi = 96;

int MulDiv(int a, int b, int c) {
    long long p = static_cast<long long>(a) * b;
    return static_cast<int>((p + c / 2) / c);
}

}  // namespace

CD3DFont::CD3DFont(std::string faceName, uint32_t flags, uint32_t height)
    : FaceName(std::move(faceName)), Height(height), Flags(flags) {}

CD3DFont::~CD3DFont() {
    ReleaseDrawResources();
    ReleaseGlyphAtlas();
}

bool CD3DFont::BuildGlyphAtlas(GraphicsDevice& device) {
    Device = &device;
    Scale = 1.0f;
    TexWidth = Height > 40 ? 1024 : Height > 20 ? 512 : 256;
    TexHeight = TexWidth;
    const int maxSize = device.MaxTextureSize();
    if (maxSize > 0 && maxSize < TexWidth) {
        Scale = static_cast<float>(maxSize) / static_cast<float>(TexWidth);
        TexWidth = TexHeight = maxSize;
    }
    if (Height == 0 || Height > 1000) return false;

    QImage bitmap(TexWidth, TexHeight, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    CharHeight = MulDiv(static_cast<int>(Height),
                        static_cast<int>(std::trunc(AtlasDpi * static_cast<double>(Scale))), 72);
    if (CharHeight <= 0) return false;
    QFont font(QString::fromStdString(FaceName));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(CharHeight);
    font.setWeight((Flags & Bold) ? QFont::Bold : QFont::Normal);
    font.setItalic((Flags & Italic) != 0);
    // The font is asked for an average character width equal to its height: glyphs are widened
    // to that.
    const qreal naturalWidth = QFontMetricsF(font, &bitmap).averageCharWidth();
    if (naturalWidth > 0)
        font.setStretch(
            std::clamp(static_cast<int>(std::lround(100.0 * CharHeight / naturalWidth)), 1, 4000));
    UsedFamily = QFontInfo(font).family().toStdString();

    QPainter painter(&bitmap);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetrics metrics(font, &bitmap);
    const int glyphHeight = metrics.height();
    int x = 0, y = 0;
    for (int c = 32; c < 127; ++c) {
        const QString s(QChar(static_cast<char16_t>(c)));
        const int width = metrics.horizontalAdvance(s);
        if (x + width + 1 > TexWidth) {
            x = 0;
            y += glyphHeight + 1;
        }
        GlyphCoords& g = Coords[static_cast<size_t>(c - 32)];
        // A glyph that no longer fits the atlas gets an empty rectangle rather than texels
        // from outside it.
        if (y + glyphHeight > TexHeight || width > TexWidth) {
            g = GlyphCoords{};
            continue;
        }
        painter.drawText(x, y + metrics.ascent(), s);
        g.Left = static_cast<float>(x) / static_cast<float>(TexWidth);
        g.Top = static_cast<float>(y) / static_cast<float>(TexHeight);
        g.Right = static_cast<float>(x + width) / static_cast<float>(TexWidth);
        g.Bottom = static_cast<float>(y + glyphHeight) / static_cast<float>(TexHeight);
        x += width + 1;
    }
    painter.end();

    // 4-bit alpha from the glyph's brightness; white texels.
    AtlasImage = Image32(TexWidth, TexHeight);
    for (int j = 0; j < TexHeight; ++j) {
        const auto* line = reinterpret_cast<const uint32_t*>(bitmap.constScanLine(j));
        for (int i = 0; i < TexWidth; ++i) {
            const uint32_t a = (line[i] & 0xFF) >> 4;
            AtlasImage.At(i, j) = a > 0 ? ((a * 0x11u) << 24) | 0x00FFFFFFu : 0u;
        }
    }
    Texture = device.CreateTexture(AtlasImage);
    return Texture != nullptr;
}

bool CD3DFont::CreateDrawResources() {
    Vertices.assign(BufferVertices, TMapVertex{});
    return true;
}

void CD3DFont::ReleaseDrawResources() {
    EndBatch();
    Vertices.clear();
    Vertices.shrink_to_fit();
}

void CD3DFont::ReleaseGlyphAtlas() {
    EndBatch();
    Texture.reset();
    Device = nullptr;
}

bool CD3DFont::Ready() const {
    return Device && Texture && Vertices.size() >= static_cast<size_t>(BufferVertices);
}

void CD3DFont::FlushPending() {
    if (PendingTriangles > 0)
        Device->DrawTrianglesBlended(Vertices.data(), PendingTriangles, Texture.get());
    PendingTriangles = 0;
}

void CD3DFont::BeginBatch() {
    if (Batching || !Ready()) return;
    Batching = true;
    SavedFill = Device->GetFillMode();
    Device->SetFillMode(FillMode::Solid);
}

void CD3DFont::EndBatch() {
    if (!Batching) return;
    Batching = false;
    if (Ready()) {
        FlushPending();
        Device->SetFillMode(SavedFill);
    }
    PendingTriangles = 0;
}

bool CD3DFont::DrawString(float x, float y, uint32_t color, const std::string& text,
                          uint32_t /*flags*/) {
    if (!Ready()) return false;
    const bool single = !Batching;
    if (single) BeginBatch();

    const float lineStart = x;
    const float atlasW = static_cast<float>(TexWidth), atlasH = static_cast<float>(TexHeight);
    const GlyphCoords& space = Coords[0];
    int& triangles = PendingTriangles;
    auto vertex = [&](float vx, float vy, float u, float v) {
        TMapVertex r;
        r.X = vx;
        r.Y = vy;
        r.Z = 0.9f;
        r.Rhw = 1.0f;
        r.Color = color;
        r.Tu = u;
        r.Tv = v;
        return r;
    };
    for (unsigned char c : text) {
        if (c == '\n') {
            // One glyph height, in screen pixels like the glyphs themselves.
            y += (space.Bottom - space.Top) * atlasH / Scale;
            x = lineStart;
        }
        if (c < 32 || c > 126) continue;
        const GlyphCoords& g = Coords[c - 32];
        const float w = (g.Right - g.Left) * atlasW / Scale;
        const float h = (g.Bottom - g.Top) * atlasH / Scale;
        TMapVertex* v = &Vertices[static_cast<size_t>(triangles) * 3];
        v[0] = vertex(x - 0.5f, y + h - 0.5f, g.Left, g.Bottom);
        v[1] = vertex(x - 0.5f, y - 0.5f, g.Left, g.Top);
        v[2] = vertex(x + w - 0.5f, y + h - 0.5f, g.Right, g.Bottom);
        v[3] = vertex(x + w - 0.5f, y - 0.5f, g.Right, g.Top);
        v[4] = vertex(x + w - 0.5f, y + h - 0.5f, g.Right, g.Bottom);
        v[5] = vertex(x - 0.5f, y - 0.5f, g.Left, g.Top);
        triangles += 2;
        if (triangles * 3 > FlushVertices) FlushPending();
        x += w;
    }
    if (single) EndBatch();
    return true;
}

}  // namespace terramold
