// The OpenGL device draws what the software device draws. Needs a display with OpenGL 3.3
// (CI runs the tests under xvfb-run, where Mesa provides one); skipped otherwise.
#include <gtest/gtest.h>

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
void ExpectSameFrame(GraphicsDevice& gl, void (*draw)(GraphicsDevice&), int w, int h) {
    SoftwareDevice sw(w, h);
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
}

TEST(GLDevice, ManySpritesAndTextureChangesKeepTheirOrder) {
    REQUIRE_GL(gl, 64, 64);
    auto draw = [](GraphicsDevice& d) {
        auto red = d.CreateTexture(Image32(4, 4, 0xFFFF0000));
        auto blue = d.CreateTexture(Image32(4, 4, 0x800000FF));
        d.Clear(0xFFFFFFFF);
        d.SpriteBegin();
        for (int i = 0; i < 200; ++i) {
            SpriteDraw s;
            s.Texture = (i % 3 == 0 ? blue : red).get();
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
    struct Dialogs : UserDialogs {
        int Messages = 0;
        void InfoBox(const std::string&) override { ++Messages; }
        bool ConfirmBox(const std::string&) override { return ++Messages, false; }
        bool OkCancelBox(const std::string&, const std::string&, MessageIcon) override {
            return ++Messages, false;
        }
        void MessageBox(const std::string&, const std::string&, MessageIcon) override {
            ++Messages;
        }
    } dialogs;
    auto device = InitGraphicsDevice(
        dialogs,
        [] { return std::unique_ptr<GraphicsDevice>(GLDevice::CreateOffscreen(640, 480)); }, 640,
        480);
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->IsHardware());
    EXPECT_EQ(dialogs.Messages, 0);
}

}  // namespace
}  // namespace terramold

#else
TEST(GLDevice, DrawsTheSameFramesAsTheSoftwareDevice) {
    GTEST_SKIP() << "built without the OpenGL device library";
}
#endif
