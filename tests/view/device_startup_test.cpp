// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>

#include "device_testsupport.h"
#include "view/devicestartup.h"
#include "view/softwaredevice.h"

namespace terramold {
namespace {

class DeviceStartUp : public ::testing::Test {
  protected:
    void SetUp() override { testing::EnsureGuiApp(); }
    testing::RecordingDialogs Dialogs;

    void ExpectOnlyTheWarning() {
        ASSERT_EQ(Dialogs.Shown.size(), 1u);
        EXPECT_EQ(Dialogs.Shown[0].Text,
                  "Error initializing 3D Hardware.\nNow software will be used...");
        EXPECT_EQ(Dialogs.Shown[0].Caption, "Warning.");
        EXPECT_EQ(Dialogs.Shown[0].Icon, MessageIcon::Warning);
    }
};

TEST_F(DeviceStartUp, NoHardwareDeviceMeansOneWarningThenTheSoftwareDevice) {
    int asked = 0;
    auto device = InitGraphicsDevice(
        Dialogs, [&] { return ++asked, std::unique_ptr<GraphicsDevice>(); }, 640, 480);
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->IsHardware());
    EXPECT_EQ(device->Width(), 640);
    EXPECT_EQ(device->Height(), 480);
    EXPECT_LE(asked, 1);
    ExpectOnlyTheWarning();

    Dialogs.Shown.clear();
    device = InitGraphicsDevice(Dialogs, nullptr, 320, 200);  // no OpenGL device at all
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->IsHardware());
    ExpectOnlyTheWarning();
}

TEST_F(DeviceStartUp, WithoutOpenGLTheHardwareDeviceIsNeverAttempted) {
    std::string why;
    if (CanCreateOpenGLContext(&why)) GTEST_SKIP() << "OpenGL is available here";
    EXPECT_FALSE(why.empty());
    bool asked = false;
    auto device = InitGraphicsDevice(
        Dialogs, [&] { return asked = true, std::unique_ptr<GraphicsDevice>(); }, 640, 480);
    EXPECT_FALSE(asked);  // an OpenGL widget made here could crash the program
    ASSERT_TRUE(device);
    ExpectOnlyTheWarning();
}

TEST_F(DeviceStartUp, TheOffscreenPlatformHasNoOpenGL) {
    if (QGuiApplication::platformName() != "offscreen") GTEST_SKIP() << "running on a display";
    std::string why;
    EXPECT_FALSE(CanCreateOpenGLContext(&why));
    EXPECT_NE(why.find("offscreen"), std::string::npos) << why;
}

// The editor asks whether OpenGL can be had in a process of its own: what that process prints,
// and how it is read back (the process itself: posix/).
TEST_F(DeviceStartUp, TheOpenGLTestsReportReadsBack) {
    const OpenGLProbe gpu{true, "", "Fake GPU\nline"};
    const std::string report = ProbeReport(gpu);
    EXPECT_EQ(report, "usable\nFake GPU line\n\n");
    const auto back = ReadProbeReport(report);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Usable);
    EXPECT_EQ(back->Renderer, "Fake GPU line");
    for (const char* bad : {"", "usable\n", "maybe\nx\n\n", "usable\nx\ny"})
        EXPECT_FALSE(ReadProbeReport(bad)) << bad;
}

TEST_F(DeviceStartUp, NoDeviceAtAllShowsTheFatalMessage) {
    auto device = InitGraphicsDevice(Dialogs, nullptr, 0, 0);
    EXPECT_EQ(device, nullptr);
    ASSERT_EQ(Dialogs.Shown.size(), 2u);
    EXPECT_EQ(Dialogs.Shown[1].Text,
              "Could not initialize DirectX Graphics.\nYou must have installed DirectX 8 or "
              "better \nand a 16, 24 or 32 bpp desktop to run this sample.");
    EXPECT_EQ(Dialogs.Shown[1].Caption, "Error");
    EXPECT_EQ(Dialogs.Shown[1].Icon, MessageIcon::Error);
}

}  // namespace
}  // namespace terramold
