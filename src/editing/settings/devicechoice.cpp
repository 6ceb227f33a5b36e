// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/settings/devicechoice.h"

#include <cctype>

namespace terramold {

bool IsSoftwareRasteriser(std::string_view renderer) {
    std::string lower(renderer);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Windows' own renderer ("GDI Generic", OpenGL 1.1) and its basic display driver draw with the
    // processor too.
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "gdi generic", "microsoft basic render driver"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

bool ChooseOpenGL(DeviceChoice choice, const OpenGLProbe& probe) {
    switch (choice) {
        case DeviceChoice::Software:
            return false;
        case DeviceChoice::OpenGL:
            return probe.Usable;
        case DeviceChoice::Automatic:
            return probe.Usable && !IsSoftwareRasteriser(probe.Renderer);
    }
    return false;
}

bool OpenGLFallbackWarned(DeviceChoice choice, const OpenGLProbe& probe) {
    return choice != DeviceChoice::Software && !probe.Usable;
}

std::string DeviceInUseText(DeviceChoice choice, const OpenGLProbe& probe, bool openGL) {
    if (openGL)
        return "Drawing with OpenGL" +
               (probe.Renderer.empty() ? std::string() : ": " + probe.Renderer);
    const std::string ours = "our own software device";
    if (choice == DeviceChoice::Software) return "Drawing with " + ours + ", as chosen";
    if (probe.Usable)
        return "Drawing with " + ours + ": OpenGL here is " + probe.Renderer +
               ", drawn by the processor and slower than ours";
    return "Drawing with " + ours + ": no OpenGL" +
           (probe.Reason.empty() ? std::string() : " (" + probe.Reason + ")");
}

}  // namespace terramold
