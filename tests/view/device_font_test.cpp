// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <vector>

#include "device_testsupport.h"
#include "view/d3dfont.h"
#include "view/softwaredevice.h"

namespace terramold {
namespace {

// The software device, recording each blended draw with the fill mode it was drawn in.
class RecordingDevice : public SoftwareDevice {
  public:
    RecordingDevice(int w, int h, int maxTexture = MaxSize)
        : SoftwareDevice(w, h), MaxTexture(maxTexture) {}
    struct Draw {
        std::vector<TMapVertex> Vertices;
        FillMode Fill;
        const DeviceTexture* Texture;
    };
    std::vector<Draw> Draws;
    int MaxTexture;

    int MaxTextureSize() const override { return MaxTexture; }
    void DrawTrianglesBlended(const TMapVertex* v, int n, const DeviceTexture* t) override {
        Draws.push_back({std::vector<TMapVertex>(v, v + 3 * n), GetFillMode(), t});
        SoftwareDevice::DrawTrianglesBlended(v, n, t);
    }
};

class Font : public ::testing::Test {
  protected:
    void SetUp() override { testing::EnsureGuiApp(); }
};

TEST_F(Font, AtlasSizeFollowsTheHeightAndTheDeviceLimit) {
    struct Case {
        uint32_t Height;
        int MaxTexture;
        int Atlas;
        float Scale;
    } cases[] = {{8, 8192, 256, 1.0f},
                 {20, 8192, 256, 1.0f},
                 {21, 8192, 512, 1.0f},
                 {41, 8192, 1024, 1.0f},
                 {8, 128, 128, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Height);
        RecordingDevice d(8, 8, c.MaxTexture);
        CD3DFont font("MS Sans Serif", 0, c.Height);
        ASSERT_TRUE(font.BuildGlyphAtlas(d));
        EXPECT_EQ(font.TextureWidth(), c.Atlas);
        EXPECT_EQ(font.TextureHeight(), c.Atlas);
        EXPECT_FLOAT_EQ(font.TextScale(), c.Scale);
    }
}

TEST_F(Font, GlyphsAreLaidOutInCodeOrderWithFourBitWhiteAlpha) {
    RecordingDevice d(8, 8);
    CD3DFont font("MS Sans Serif", 0, 8);
    ASSERT_TRUE(font.BuildGlyphAtlas(d));
    EXPECT_EQ(font.PixelHeight(), 11);  // 8 points at 96 pixels per inch
    // Without the face the glyphs come from a family the system has.
    EXPECT_TRUE(QFontDatabase::hasFamily(QString::fromStdString(font.Family()))) << font.Family();
    if (!QFontDatabase::hasFamily("MS Sans Serif")) {
        EXPECT_NE(font.Family(), "MS Sans Serif");
    }

    const float W = static_cast<float>(font.TextureWidth());
    // The font is made with an average character width equal to its height.
    float letters = 0;
    for (char c = 'a'; c <= 'z'; ++c)
        letters += (font.TexCoords(c).Right - font.TexCoords(c).Left) * W;
    EXPECT_NEAR(letters / 26, font.PixelHeight(), 0.25 * font.PixelHeight());
    float expectLeft = 0, rowTop = 0;
    for (char c = 32; c < 127; ++c) {
        SCOPED_TRACE(c);
        const auto& g = font.TexCoords(c);
        EXPECT_GT(g.Right, g.Left);
        EXPECT_GT(g.Bottom, g.Top);
        if (g.Top != rowTop) {  // a new row starts at the left
            EXPECT_GT(g.Top, rowTop);
            EXPECT_EQ(g.Left, 0.0f);
            rowTop = g.Top;
        } else {
            EXPECT_NEAR(g.Left * W, expectLeft, 1e-3);  // one texel after the previous glyph
        }
        expectLeft = g.Right * W + 1;
        EXPECT_NEAR((g.Bottom - g.Top), font.TexCoords(' ').Bottom - font.TexCoords(' ').Top, 1e-6);
    }
    for (char c : {'\0', '\n', '\x7f', '\xff'}) {  // no glyph: an empty rectangle
        const auto g = font.TexCoords(c);
        EXPECT_EQ(g.Right - g.Left, 0.0f);
        EXPECT_EQ(g.Bottom - g.Top, 0.0f);
    }
    int lit = 0;
    for (uint32_t t : font.Atlas().Pixels) {
        if (t == 0) continue;
        ++lit;
        EXPECT_EQ(t & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ((t >> 24) % 0x11, 0u) << std::hex << t;
    }
    EXPECT_GT(lit, 200);
}

TEST_F(Font, TwelveIsTwoQuadsSideBySide) {
    RecordingDevice d(200, 100);
    d.Clear(0xFFFFFFFF);
    CD3DFont font("MS Sans Serif", 0, 8);
    ASSERT_TRUE(font.BuildGlyphAtlas(d));
    ASSERT_TRUE(font.CreateDrawResources());
    ASSERT_TRUE(font.DrawString(100, 50, 0xFF000000, "12"));
    ASSERT_EQ(d.Draws.size(), 1u);
    const auto& v = d.Draws[0].Vertices;
    ASSERT_EQ(v.size(), 12u);  // four triangles
    const auto& one = font.TexCoords('1');
    const float w1 = (one.Right - one.Left) * 256, h = (one.Bottom - one.Top) * 256;
    for (const TMapVertex& p : v) {
        EXPECT_FLOAT_EQ(p.Z, 0.9f);
        EXPECT_FLOAT_EQ(p.Rhw, 1.0f);
        EXPECT_EQ(p.Color, 0xFF000000u);
    }
    // Corners: bottom-left, top-left, bottom-right, top-right, bottom-right, top-left.
    EXPECT_FLOAT_EQ(v[0].X, 99.5f);
    EXPECT_FLOAT_EQ(v[0].Y, 49.5f + h);
    EXPECT_FLOAT_EQ(v[1].Y, 49.5f);
    EXPECT_FLOAT_EQ(v[2].X, 99.5f + w1);
    EXPECT_FLOAT_EQ(v[1].Tu, one.Left);
    EXPECT_FLOAT_EQ(v[1].Tv, one.Top);
    EXPECT_FLOAT_EQ(v[3].Tu, one.Right);
    EXPECT_FLOAT_EQ(v[0].Tv, one.Bottom);
    EXPECT_FLOAT_EQ(v[6].X, 99.5f + w1);  // "2" starts where "1" ends
    EXPECT_FLOAT_EQ(v[7].Y, 49.5f);
    EXPECT_FLOAT_EQ(v[7].Tu, font.TexCoords('2').Left);

    // What is drawn lies in the text's box, and something is.
    d.Present();
    Image32 f = d.ReadFrame();
    int dark = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if ((f.At(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                EXPECT_TRUE(x >= 100 && x < 100 + 2 * w1 + 2 && y >= 50 && y < 50 + h)
                    << x << "," << y;
                ++dark;
            }
    EXPECT_GT(dark, 6);
}

TEST_F(Font, LineFeedStartsOneGlyphHeightLowerAndControlCharactersDrawNothing) {
    RecordingDevice d(64, 64);
    CD3DFont font("MS Sans Serif", 0, 8);
    ASSERT_TRUE(font.BuildGlyphAtlas(d));
    ASSERT_TRUE(font.CreateDrawResources());
    ASSERT_TRUE(font.DrawString(10, 5, 0xFFFFFFFF, "12\n\t3\x80"));
    ASSERT_EQ(d.Draws.size(), 1u);
    const auto& v = d.Draws[0].Vertices;
    ASSERT_EQ(v.size(), 18u);  // "1", "2", "3"
    const float h = (font.TexCoords(' ').Bottom - font.TexCoords(' ').Top) * 256;
    EXPECT_FLOAT_EQ(v[12 + 1].X, 9.5f);
    EXPECT_FLOAT_EQ(v[12 + 1].Y, 5 + h - 0.5f);
}

TEST_F(Font, LongTextsAreDrawnInBatchesThatFitTheBuffer) {
    RecordingDevice d(8, 8);
    CD3DFont font("MS Sans Serif", 0, 8);
    ASSERT_TRUE(font.BuildGlyphAtlas(d));
    ASSERT_TRUE(font.CreateDrawResources());
    ASSERT_TRUE(font.DrawString(0, 0, 0xFF000000, std::string(120, '7')));
    // A batch is drawn once it holds more than 294 vertices: 50 characters, 300 vertices.
    ASSERT_EQ(d.Draws.size(), 3u);
    EXPECT_EQ(d.Draws[0].Vertices.size(), 300u);
    EXPECT_EQ(d.Draws[1].Vertices.size(), 300u);
    EXPECT_EQ(d.Draws[2].Vertices.size(), 120u);
    // Batches continue where the previous one ended.
    EXPECT_FLOAT_EQ(d.Draws[1].Vertices[1].X, d.Draws[0].Vertices[298].X);
    d.Draws.clear();
    ASSERT_TRUE(font.DrawString(0, 0, 0xFF000000, std::string(49, '7')));
    ASSERT_EQ(d.Draws.size(), 1u);
    EXPECT_EQ(d.Draws[0].Vertices.size(), 294u);
}

TEST_F(Font, TextIsFilledInWireframeAndTheFillModeIsRestored) {
    RecordingDevice wire(40, 20), solid(40, 20);
    for (RecordingDevice* d : {&wire, &solid}) {
        CD3DFont font("MS Sans Serif", 0, 8);
        ASSERT_TRUE(font.BuildGlyphAtlas(*d));
        ASSERT_TRUE(font.CreateDrawResources());
        d->Clear(0xFFFFFFFF);
        if (d == &wire) d->SetFillMode(FillMode::Wireframe);
        ASSERT_TRUE(font.DrawString(2, 2, 0xFF000000, "808"));
        d->Present();
    }
    ASSERT_EQ(wire.Draws.size(), 1u);
    EXPECT_EQ(wire.Draws[0].Fill, FillMode::Solid);
    EXPECT_EQ(wire.GetFillMode(), FillMode::Wireframe);
    EXPECT_EQ(wire.ReadFrame().Pixels, solid.ReadFrame().Pixels);
}

TEST_F(Font, TextsOfABatchShareTheirDrawsAndLookAsDrawnOneByOne) {
    RecordingDevice batched(120, 20), single(120, 20);
    for (RecordingDevice* d : {&batched, &single}) {
        CD3DFont font("MS Sans Serif", 0, 8);
        ASSERT_TRUE(font.BuildGlyphAtlas(*d));
        ASSERT_TRUE(font.CreateDrawResources());
        d->Clear(0xFFFFFFFF);
        d->SetFillMode(FillMode::Wireframe);
        if (d == &batched) font.BeginBatch();
        ASSERT_TRUE(font.DrawString(2, 2, 0xFF000000, "12"));
        ASSERT_TRUE(font.DrawString(60, 4, 0xFF000000, "34"));
        if (d == &batched) {
            EXPECT_TRUE(d->Draws.empty());  // nothing drawn before the batch ends
            font.EndBatch();
        }
        EXPECT_EQ(d->GetFillMode(), FillMode::Wireframe);
        d->Present();
    }
    ASSERT_EQ(batched.Draws.size(), 1u);
    EXPECT_EQ(batched.Draws[0].Vertices.size(), 24u);
    EXPECT_EQ(batched.Draws[0].Fill, FillMode::Solid);
    EXPECT_EQ(single.Draws.size(), 2u);
    EXPECT_EQ(batched.ReadFrame().Pixels, single.ReadFrame().Pixels);

    // A batch fills the buffer across texts as one long text does.
    RecordingDevice d(8, 8);
    CD3DFont font("MS Sans Serif", 0, 8);
    ASSERT_TRUE(font.BuildGlyphAtlas(d));
    ASSERT_TRUE(font.CreateDrawResources());
    font.BeginBatch();
    for (int i = 0; i < 60; ++i) font.DrawString(0, 0, 0xFF000000, "77");
    font.EndBatch();
    ASSERT_EQ(d.Draws.size(), 3u);
    EXPECT_EQ(d.Draws[0].Vertices.size(), 300u);
    EXPECT_EQ(d.Draws[2].Vertices.size(), 120u);
}

TEST_F(Font, NothingIsDrawnBeforeTheResourcesExist) {
    RecordingDevice d(8, 8);
    CD3DFont font("MS Sans Serif", 0, 8);
    EXPECT_FALSE(font.DrawString(0, 0, 0xFF000000, "1"));
    ASSERT_TRUE(font.BuildGlyphAtlas(d));
    EXPECT_FALSE(font.DrawString(0, 0, 0xFF000000, "1"));
    ASSERT_TRUE(font.CreateDrawResources());
    EXPECT_TRUE(font.DrawString(0, 0, 0xFF000000, "1"));
    font.ReleaseDrawResources();
    EXPECT_FALSE(font.DrawString(0, 0, 0xFF000000, "1"));
    EXPECT_EQ(d.Draws.size(), 1u);
}

}  // namespace
}  // namespace terramold
