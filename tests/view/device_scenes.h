// SPDX-License-Identifier: GPL-3.0-or-later
// Small frames drawn the same way on every device: the golden images of the software device and
// the comparison of the OpenGL device with it.
#pragma once

#include <array>
#include <cmath>

#include "device_testsupport.h"
#include "document/geometry.h"
#include "view/graphicsdevice.h"

namespace terramold::testing {

// A w x h texture: a 4-colour checker of 2-texel squares with a darker first column, and the
// corners transparent.
inline Image32 PatternImage(int w, int h) {
    static const uint32_t colours[4] = {0xFFE04040, 0xFF40C040, 0xFF4060E0, 0xFFF0D030};
    Image32 img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = colours[((x / 2) + 2 * (y / 2)) % 4];
            if (x == 0) c = 0xFF202020;
            img.At(x, y) = c;
        }
    img.At(0, 0) = img.At(w - 1, 0) = img.At(0, h - 1) = img.At(w - 1, h - 1) = 0;
    return img;
}

// Colour gradients, a texture repeated three times across a triangle and modulated by its
// vertex colours, and a half-transparent blended triangle on top.
inline void DrawTriangleScene(GraphicsDevice& d) {
    auto tex = d.CreateTexture(PatternImage(8, 8));
    d.Clear(0x00FFFFFF);
    d.BeginScene();
    std::array<TMapVertex, 9> tris = {
        V(4, 4, 0xFFFF0000),
        V(60, 10, 0xFF00FF00),
        V(10, 58, 0xFF0000FF),
        V(40, 8, 0xFFFFFFFF, 0, 0),
        V(92, 20, 0xFFFFFF80, 3, 0),
        V(50, 60, 0xFF80FFFF, 0, 3),
        V(70.5f, 30.25f, 0xFF3080FF, 0.25f, 0.5f),
        V(94, 62, 0xFFFF8030, 1.5f, 2.0f),
        V(60, 62, 0xFF30FF80, 0.1f, 1.75f),
    };
    auto vbPlain = BufferOf(d, std::array<TMapVertex, 3>{tris[0], tris[1], tris[2]});
    auto vbTex = BufferOf(
        d, std::array<TMapVertex, 6>{tris[3], tris[4], tris[5], tris[6], tris[7], tris[8]});
    d.DrawTriangleList(*vbPlain, 1, nullptr);
    d.DrawTriangleList(*vbTex, 2, tex.get());
    std::array<TMapVertex, 3> blended = {V(2, 40, 0x80000080, 0.2f, 0.2f),
                                         V(90, 44, 0x80000080, 2.7f, 0.4f),
                                         V(30, 63, 0x80FFFFFF, 1.0f, 1.6f)};
    d.DrawTrianglesBlended(blended.data(), 1, tex.get());
    d.EndScene();
    d.Present();
}

// Sprites: one for one, scaled, rotated about their centre, tinted and half transparent, and
// a segment laid from p to q.
inline void DrawSpriteScene(GraphicsDevice& d) {
    auto tex = d.CreateTexture(PatternImage(8, 6));
    Image32 line(10, 2, 0xFFFFFFFF);
    auto lineTex = d.CreateTexture(line);
    d.Clear(0x00506070);
    d.BeginScene();
    d.SpriteBegin();
    SpriteDraw s;
    s.Texture = tex.get();
    s.X = 2, s.Y = 2;
    d.DrawSprite(s);
    s.X = 14, s.Y = 2, s.ScaleX = 2, s.ScaleY = 3;
    d.DrawSprite(s);
    s.X = 40, s.Y = 10, s.ScaleX = 2.5f, s.ScaleY = 2.5f, s.CenterX = 10, s.CenterY = 7.5f;
    s.Rotation = 0.5f;
    d.DrawSprite(s);
    s = SpriteDraw{};
    s.Texture = tex.get();
    s.X = 66.5f, s.Y = 4.25f, s.ScaleX = 3, s.ScaleY = 3, s.Rgb = 0xFF8040, s.Alpha = 128;
    s.Source = SpriteRect{1, 1, 7, 5};
    d.DrawSprite(s);
    TPoint2 p{10, 58}, q{80, 36};
    SpriteDraw seg;
    seg.Texture = lineTex.get();
    seg.X = p.X, seg.Y = p.Y;
    seg.ScaleX = std::hypot(q.X - p.X, q.Y - p.Y) / 10.0f;
    seg.Rotation = -PointAngle(p, q);
    seg.Rgb = 0x22FF22;
    seg.Alpha = 200;
    d.DrawSprite(seg);
    d.SpriteEnd();
    d.EndScene();
    d.Present();
}

inline void DrawWireframeScene(GraphicsDevice& d) {
    FillMode before = d.GetFillMode();
    d.SetFillMode(FillMode::Wireframe);
    DrawTriangleScene(d);
    d.SetFillMode(before);
}

}  // namespace terramold::testing
