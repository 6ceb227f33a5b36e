// SPDX-License-Identifier: GPL-3.0-or-later
// Whole frames of the demo maps on the OpenGL device and on the software device, and on the
// software device on one thread and on several. The OpenGL comparison needs a display with OpenGL
// (CI runs the tests under xvfb-run); both need the game folder the build lays out, and are
// skipped otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "device_testsupport.h"
#include "document/mapformats.h"
#include "view/renderframe.h"
#include "view/softwaredevice.h"

#ifdef TERRAMOLD_HAVE_GL
#include "view/gl/gldevice.h"
#endif

using namespace terramold;

namespace {

struct MapFrame {
    const char* Map;
    bool Zoomed;
    float Zoom;
    int32_t CameraX, CameraY;
    bool Wireframe, Waypoints, Grid;
};

Image32 Draw(GraphicsDevice& device, const MapFrame& f) {
    terramold::testing::RecordingDialogs dialogs;
    ViewResources res(device, GameFolders::FromGameDir(TERRAMOLD_GAME_DIR), &dialogs);
    auto doc = std::make_unique<Document>();
    EXPECT_EQ(res.StartUp(*doc), StartupResult::Ready);
    const std::string path = std::string(TERRAMOLD_GAME_DIR) + "/Maps/" + f.Map;
    ViewDocumentHost host(res, *doc);
    EXPECT_TRUE(ReadAnyMapFile(*doc, path, &host).Ok);
    EXPECT_TRUE(res.RefreshVertexBuffers(*doc));
    EXPECT_TRUE(dialogs.Shown.empty());
    ViewCamera cam;
    cam.Zoomed = f.Zoomed;
    cam.ZoomX = cam.ZoomY = f.Zoom;
    cam.CameraX = f.CameraX;
    cam.CameraY = f.CameraY;
    cam.GridOn = f.Grid;
    RenderEditState edit;
    edit.WaypointMode = f.Waypoints;
    edit.SelectedPolygon = 3;
    device.SetFillMode(FillMode::Solid);  // the OpenGL device serves every frame
    if (f.Wireframe) ToggleWireframe(edit.Wireframe, &device);
    RenderFrame(res, *doc, cam, edit);
    return device.ReadFrame();
}

TEST(RenderOnOpenGL, DemoMapsLookTheSameAsOnTheSoftwareDevice) {
#ifndef TERRAMOLD_HAVE_GL
    GTEST_SKIP() << "built without the OpenGL device library";
#else
    terramold::testing::EnsureGuiApp();
    if (!std::filesystem::exists(std::string(TERRAMOLD_GAME_DIR) + "/Maps/caves.pmk"))
        GTEST_SKIP() << "the demo maps have not been built";
    std::string why;
    auto gl = GLDevice::CreateOffscreen(640, 480, &why);
    if (!gl) GTEST_SKIP() << "no OpenGL context can be made here: " << why;
    const MapFrame frames[] = {{"caves.pmk", false, 1, -150, 30, false, true, false},
                               {"jungle.pmk", false, 1, 200, 0, true, false, true},
                               {"fortress.pmk", true, 0.4f, -320, -200, false, false, false}};
    for (const MapFrame& f : frames) {
        SCOPED_TRACE(f.Map);
        SoftwareDevice sw(640, 480);
        const Image32 a = Draw(sw, f), b = Draw(*gl, f);
        // Rotated and stretched sprites and triangle edges may round to the other pixel.
        const auto diff = terramold::testing::CompareImages(a, b, 8);
        ASSERT_TRUE(diff.SameSize);
        EXPECT_LE(diff.Pixels, 640 * 480 / 100)
            << diff.Pixels << " pixels differ, worst channel difference " << diff.WorstChannel;
        if (std::getenv("TERRAMOLD_DUMP_FRAMES")) {
            terramold::testing::ToQImage(a).save(QString("sw-") + f.Map + ".png");
            terramold::testing::ToQImage(b).save(QString("gl-") + f.Map + ".png");
        }
    }
#endif
}

// The demo maps at a maximised window's view size and at the specified one, in every way the
// frame is drawn: in bands on several threads they are the one-thread frames, byte for byte.
TEST(RenderOnSoftware, DemoMapFramesAreTheSameOnAnyNumberOfThreads) {
    terramold::testing::EnsureGuiApp();  // the map numbers' font
    if (!std::filesystem::exists(std::string(TERRAMOLD_GAME_DIR) + "/Maps/caves.pmk"))
        GTEST_SKIP() << "the demo maps have not been built";
    const MapFrame frames[] = {{"jungle.pmk", false, 1, 0, 0, false, false, false},
                               {"caves.pmk", false, 1, -150, 30, false, true, false},
                               {"jungle.pmk", false, 1, 200, 0, true, false, true},
                               {"fortress.pmk", true, 0.4f, -320, -200, false, false, false},
                               {"catalogue.pmp", false, 1, 100, -50, false, true, true}};
    for (const auto& [w, h] : {std::pair{1745, 987}, std::pair{640, 480}}) {
        for (const MapFrame& f : frames) {
            SCOPED_TRACE(::testing::Message()
                         << f.Map << " at " << w << "x" << h << ", wireframe " << f.Wireframe);
            SoftwareDevice one(w, h);
            one.SetThreads(1);
            const Image32 expected = Draw(one, f);
            for (int threads : {3, 8}) {
                SoftwareDevice banded(w, h);
                banded.SetThreads(threads);
                const Image32 got = Draw(banded, f);
                EXPECT_GT(banded.BandedRuns(), 0u);
                EXPECT_TRUE(got.Pixels == expected.Pixels) << threads << " threads";
            }
        }
    }
}

}  // namespace
