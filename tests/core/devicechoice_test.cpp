// SPDX-License-Identifier: GPL-3.0-or-later
// Which device the view draws with, from the setting and what OpenGL turned out to be.
#include "editing/settings/devicechoice.h"

#include <gtest/gtest.h>

namespace terramold::test {
namespace {

TEST(DeviceChoiceTest, AutomaticLeavesOpenGLOnlyWhenAProcessorRasterisesIt) {
    const OpenGLProbe none{false, "no OpenGL context can be created", ""};
    auto usable = [](const char* renderer) { return OpenGLProbe{true, "", renderer}; };
    struct Case {
        OpenGLProbe Probe;
        DeviceChoice Choice;
        bool OpenGL, Warned;
    };
    const Case cases[] = {
        {usable("llvmpipe (LLVM 15.0.6, 256 bits)"), DeviceChoice::Automatic, false, false},
        {usable("Mesa softpipe"), DeviceChoice::Automatic, false, false},
        {usable("Software Rasterizer (SWRAST)"), DeviceChoice::Automatic, false, false},
        {usable("GDI Generic"), DeviceChoice::Automatic, false, false},
        {usable("Microsoft Basic Render Driver"), DeviceChoice::Automatic, false, false},
        {usable("Intel(R) Iris(R) Xe Graphics"), DeviceChoice::Automatic, true, false},
        {usable("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"), DeviceChoice::Automatic,
         true, false},
        {usable("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), DeviceChoice::Automatic, true, false},
        {usable(""), DeviceChoice::Automatic, true, false},
        // Forced either way.
        {usable("llvmpipe (LLVM 15.0.6, 256 bits)"), DeviceChoice::OpenGL, true, false},
        {usable("NVIDIA GeForce GTX 1080/PCIe/SSE2"), DeviceChoice::Software, false, false},
        // No OpenGL: the software device, with the warning only where OpenGL was wanted.
        {none, DeviceChoice::Automatic, false, true},
        {none, DeviceChoice::OpenGL, false, true},
        {none, DeviceChoice::Software, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseOpenGL(c.Choice, c.Probe), c.OpenGL)
            << c.Probe.Renderer << " / " << static_cast<int>(c.Choice);
        EXPECT_EQ(OpenGLFallbackWarned(c.Choice, c.Probe), c.Warned)
            << c.Probe.Renderer << " / " << static_cast<int>(c.Choice);
        // The options say which device draws, and why.
        const std::string says = DeviceInUseText(c.Choice, c.Probe, c.OpenGL);
        EXPECT_EQ(says.rfind("Drawing with OpenGL", 0) == 0, c.OpenGL) << says;
        if (c.OpenGL || (c.Probe.Usable && c.Choice != DeviceChoice::Software)) {
            EXPECT_NE(says.find(c.Probe.Renderer), std::string::npos) << says;
        }
    }
    EXPECT_EQ(
        DeviceInUseText(DeviceChoice::Automatic, usable("llvmpipe (LLVM 15.0.6, 256 bits)"), false),
        "Drawing with our own software device: OpenGL here is llvmpipe (LLVM 15.0.6, 256 "
        "bits), drawn by the processor and slower than ours");
    EXPECT_EQ(DeviceInUseText(DeviceChoice::Automatic, none, false),
              "Drawing with our own software device: no OpenGL (no OpenGL context can be created)");
    EXPECT_EQ(DeviceInUseText(DeviceChoice::OpenGL, usable("Mesa Intel(R) UHD Graphics 620"), true),
              "Drawing with OpenGL: Mesa Intel(R) UHD Graphics 620");
}

}  // namespace
}  // namespace terramold::test
