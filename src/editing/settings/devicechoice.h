// SPDX-License-Identifier: GPL-3.0-or-later
// Which device draws the map view: the settings' choice against what OpenGL turned out to be.
#pragma once

#include <string>
#include <string_view>

#include "editing/settings/config.h"

namespace terramold {

// What trying an OpenGL context found.
struct OpenGLProbe {
    bool Usable = false;
    std::string Reason;    // why not, when it is not
    std::string Renderer;  // GL_RENDERER of the context, when it is
};

// Mesa's llvmpipe, softpipe and swrast, Windows' GDI Generic and Basic Render Driver: OpenGL
// drawn by the processor.
bool IsSoftwareRasteriser(std::string_view renderer);

// Whether the view draws through OpenGL: never when the software device is chosen, whenever it
// can be had when OpenGL is, and by default only when a graphics processor draws it (a software
// rasteriser behind OpenGL is several times slower than our own device).
bool ChooseOpenGL(DeviceChoice choice, const OpenGLProbe& probe);

// The start-up warning is owed when OpenGL was wanted and could not be had.
bool OpenGLFallbackWarned(DeviceChoice choice, const OpenGLProbe& probe);

// What draws the view, as the options say it: OpenGL and its renderer, or our software device
// and why.
std::string DeviceInUseText(DeviceChoice choice, const OpenGLProbe& probe, bool openGL);

}  // namespace terramold
