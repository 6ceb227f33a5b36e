// SPDX-License-Identifier: GPL-3.0-or-later
// The editor asks whether OpenGL can be had in a process of its own; what that process prints is
// read back, and a program that does not answer so is passed by for the test here. The program
// here is a shell script.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>

#include "view/device_testsupport.h"
#include "view/devicestartup.h"

namespace terramold {
namespace {

TEST(DeviceStartUpProcess, TheOpenGLTestRunsInAProcessOfItsOwn) {
    testing::EnsureGuiApp();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("terramold-probe-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path fake = dir / "editor";
    {
        std::FILE* f = std::fopen(fake.c_str(), "wb");
        ASSERT_TRUE(f);
        const std::string script =
            "#!/bin/sh\n[ \"$1\" = --probe-opengl ] && printf "
            "'usable\\nRadeon RX 6600\\n\\n'\n";
        std::fwrite(script.data(), 1, script.size(), f);
        std::fclose(f);
        std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    }
    const OpenGLProbe there = ProbeOpenGLInProcessOf(fake.string());
    EXPECT_TRUE(there.Usable);
    EXPECT_EQ(there.Renderer, "Radeon RX 6600");
    // No such program, or one that answers otherwise: the test here, as before.
    const OpenGLProbe here = ProbeOpenGL();
    for (const std::string& program : {(dir / "missing").string(), std::string("/bin/true")}) {
        const OpenGLProbe p = ProbeOpenGLInProcessOf(program);
        EXPECT_EQ(p.Usable, here.Usable) << program;
        EXPECT_EQ(p.Renderer, here.Renderer) << program;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace terramold
