// SPDX-License-Identifier: GPL-3.0-or-later
// The OpenGL device draws what the software device draws. Needs a display with OpenGL 3.3
// (CI runs the tests under xvfb-run, where Mesa provides one); skipped otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "device_scenes.h"
#include "device_testsupport.h"
#include "view/devicestartup.h"
#include "view/softwaredevice.h"

#ifdef TERRAMOLD_HAVE_GL
#include "view/gl/gldevice.h"

namespace terramold {
namespace {

std::unique_ptr<GLDevice> MakeGLDevice(int w, int h, std::string& why) {
    testing::EnsureGuiApp();
    return GLDevice::CreateOffscreen(w, h, &why);
}

#define REQUIRE_GL(device, w, h)           \
    std::string why;                       \
    auto device = MakeGLDevice(w, h, why); \
    if (!device) GTEST_SKIP() << "no OpenGL context can be made here: " << why;

// Edges of triangles and rotated sprites may fall on the other side of a pixel centre, and
// filtering rounds differently: within 6 levels per channel everywhere but at most 1.5% of the
// pixels.
void ExpectSameFrame(GraphicsDevice& gl, void (*draw)(GraphicsDevice&), int w, int h,
                     float ratio = 1.0f) {
    SoftwareDevice sw(w, h);
    sw.SetPixelRatio(ratio);
    gl.SetPixelRatio(ratio);
    w = static_cast<int>(std::lround(w * ratio));
    h = static_cast<int>(std::lround(h * ratio));
    draw(sw);
    draw(gl);
    const Image32 a = sw.ReadFrame(), b = gl.ReadFrame();
    auto diff = testing::CompareImages(a, b, 6);
    ASSERT_TRUE(diff.SameSize);
    EXPECT_LE(diff.Pixels, w * h * 15 / 1000)
        << diff.Pixels << " pixels differ, worst channel difference " << diff.WorstChannel;
    if (std::getenv("TERRAMOLD_DUMP_FRAMES")) {
        auto exact = testing::CompareImages(a, b, 0);
        printf("differ: %d beyond 6, %d at all, worst %d\n", diff.Pixels, exact.Pixels,
               diff.WorstChannel);
        testing::ToQImage(a).save("sw.png");
        testing::ToQImage(b).save("gl.png");
    }
}

TEST(GLDevice, DrawsTheSameFramesAsTheSoftwareDevice) {
    REQUIRE_GL(gl, 96, 64);
    EXPECT_TRUE(gl->IsHardware());
    struct Case {
        const char* Name;
        void (*Draw)(GraphicsDevice&);
    } cases[] = {{"triangles", testing::DrawTriangleScene},
                 {"sprites", testing::DrawSpriteScene},
                 {"wireframe", testing::DrawWireframeScene}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectSameFrame(*gl, c.Draw, 96, 64);
    }
    // On screens of high density too, where both draw in finer pixels.
    for (float ratio : {1.5f, 2.0f})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(ratio));
            ExpectSameFrame(*gl, c.Draw, 96, 64, ratio);
            EXPECT_EQ(gl->Width(), 96);
        }
    gl->SetPixelRatio(1.0f);
}

TEST(GLDevice, ExactPixelsForAxisAlignedDraws) {
    REQUIRE_GL(gl, 16, 16);
    // A whole-pixel sprite, the top-left fill rule of a square, a cleared frame read back.
    Image32 img(3, 2);
    img.Pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0x00000000, 0xFFFF00FF};
    auto tex = gl->CreateTexture(img);
    ASSERT_TRUE(tex);
    gl->Clear(0x00102030);
    std::array<TMapVertex, 6> quad = {testing::V(2, 8), testing::V(6, 8),  testing::V(6, 12),
                                      testing::V(2, 8), testing::V(6, 12), testing::V(2, 12)};
    auto vb = testing::BufferOf(*gl, quad);
    gl->DrawTriangleList(*vb, 2, nullptr);
    gl->SpriteBegin();
    SpriteDraw s;
    s.Texture = tex.get();
    s.X = 10, s.Y = 1;
    gl->DrawSprite(s);
    gl->SpriteEnd();
    gl->Present();
    Image32 f = gl->ReadFrame();
    EXPECT_EQ(f.At(0, 0), 0xFF102030u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(f.At(10 + x, 1 + y), img.At(x, y) ? img.At(x, y) : 0xFF102030u) << x << y;
    for (int y = 6; y < 14; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 8 && y < 12;
            EXPECT_EQ(f.At(x, y), inside ? 0xFFFFFFFFu : 0xFF102030u) << x << "," << y;
        }
    // A resized device draws and reads back at its new size; textures and buffers stay valid.
    gl->Resize(40, 30);
    EXPECT_EQ(gl->Width(), 40);
    gl->Clear(0xFF000000);
    gl->DrawTriangleList(*vb, 2, tex.get());
    gl->Present();
    f = gl->ReadFrame();
    ASSERT_EQ(f.Width, 40);
    ASSERT_EQ(f.Height, 30);
    EXPECT_EQ(f.At(39, 29), 0xFF000000u);
    EXPECT_NE(f.At(3, 9), 0xFF000000u);
}

TEST(GLDevice, TextureCoordinatesBeyondAnIntWrapAsInTheSoftwareDevice) {
    REQUIRE_GL(gl, 16, 16);
    // A damaged file may hold any coordinates; both devices must take the same texel.
    Image32 img(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            img.At(x, y) = 0xFF000000u | static_cast<uint32_t>(x * 0x40) << 16 |
                           static_cast<uint32_t>(y * 0x40);
    SoftwareDevice sw(16, 16);
    auto glTex = gl->CreateTexture(img);
    auto swTex = sw.CreateTexture(img);
    ASSERT_TRUE(glTex && swTex);
    for (float uv : {3.0e9f, -3.0e9f, 1.0e20f}) {
        std::array<TMapVertex, 3> tri = {testing::V(0, 0), testing::V(16, 0), testing::V(0, 16)};
        for (auto& v : tri) v.Tu = v.Tv = uv;
        for (GraphicsDevice* d :
             {static_cast<GraphicsDevice*>(gl.get()), static_cast<GraphicsDevice*>(&sw)}) {
            auto vb = testing::BufferOf(*d, tri);
            d->Clear(0xFF000000);
            d->DrawTriangleList(*vb, 1, d == &sw ? swTex.get() : glTex.get());
            d->Present();
        }
        EXPECT_EQ(gl->ReadFrame().At(2, 2), sw.ReadFrame().At(2, 2)) << uv;
    }
}

TEST(GLDevice, SpritesOfManyTexturesKeepTheirOrder) {
    REQUIRE_GL(gl, 64, 64);
    auto draw = [](GraphicsDevice& d) {
        // Eleven textures taken in turn: more than one batch holds.
        std::vector<TexturePtr> textures;
        for (uint32_t i = 0; i < 11; ++i)
            textures.push_back(d.CreateTexture(Image32(
                4, 4, ((i % 3 == 0 ? 0x80u : 0xFFu) << 24) | (0x1F3F7Fu * (i + 1) & 0xFFFFFF))));
        d.Clear(0xFFFFFFFF);
        d.SpriteBegin();
        for (int i = 0; i < 200; ++i) {
            SpriteDraw s;
            s.Texture = textures[static_cast<size_t>(i * 7 % 11)].get();
            s.X = static_cast<float>((i * 7) % 60), s.Y = static_cast<float>((i * 13) % 60);
            s.ScaleX = 1.0f + static_cast<float>(i % 4) * 0.5f;
            s.Rotation = static_cast<float>(i) * 0.1f;
            s.Alpha = static_cast<uint8_t>(80 + i % 170);
            d.DrawSprite(s);
        }
        d.SpriteEnd();
        d.Present();
    };
    ExpectSameFrame(*gl, draw, 64, 64);
}

TEST(GLDevice, StartUpTakesTheHardwareDeviceWithoutWarning) {
    std::string why;
    testing::EnsureGuiApp();
    if (!CanCreateOpenGLContext(&why)) GTEST_SKIP() << "no OpenGL context can be made: " << why;
    testing::RecordingDialogs dialogs;
    auto device = InitGraphicsDevice(
        dialogs,
        [] { return std::unique_ptr<GraphicsDevice>(GLDevice::CreateOffscreen(640, 480)); }, 640,
        480);
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->IsHardware());
    EXPECT_TRUE(dialogs.Shown.empty());
}

// The map view's way: a QOpenGLWidget whose context the device draws with, and whose paint
// handler copies the presented frame to the window.
class MapViewLikeWidget : public QOpenGLWidget {
  public:
    std::unique_ptr<GLDevice> Device;
    std::string Why;
    void initializeGL() override {
        Device =
            GLDevice::Create(std::make_shared<OpenGLWidgetHost>(this), width(), height(), &Why);
    }
    void paintGL() override {
        if (Device) Device->BlitPresented(defaultFramebufferObject(), width(), height());
    }
};

TEST(GLDevice, AWidgetShowsThePresentedFrame) {
    testing::EnsureGuiApp();
    std::string why;
    if (!CanCreateOpenGLContext(&why)) GTEST_SKIP() << "no OpenGL context can be made: " << why;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        GTEST_SKIP() << "widgets need a QApplication and this process has a "
                     << QCoreApplication::instance()->metaObject()->className();
    MapViewLikeWidget widget;
    widget.setFormat(DeviceSurfaceFormat());
    widget.resize(96, 64);
    widget.show();
    for (int i = 0; i < 50 && !widget.Device && widget.Why.empty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(widget.Device) << widget.Why;
    // The frame is drawn outside paintGL, as the idle pass draws it.
    testing::DrawSpriteScene(*widget.Device);
    SoftwareDevice sw(96, 64);
    testing::DrawSpriteScene(sw);
    QImage shown = widget.grabFramebuffer();
    ASSERT_EQ(shown.size(), QSize(96, 64));
    auto diff = testing::CompareImages(sw.ReadFrame(), testing::FromQImage(shown), 6);
    EXPECT_LE(diff.Pixels, 96 * 64 * 15 / 1000) << "worst " << diff.WorstChannel;
}

}  // namespace
}  // namespace terramold

#else
TEST(GLDevice, DrawsTheSameFramesAsTheSoftwareDevice) {
    GTEST_SKIP() << "built without the OpenGL device library";
}
#endif
