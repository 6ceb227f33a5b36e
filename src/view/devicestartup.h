// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the graphics device at start-up: OpenGL unless the settings or a software rasteriser
// behind it say otherwise; when no OpenGL context can be made, one warning and the software device.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editing/dialogs.h"
#include "editing/settings/devicechoice.h"
#include "view/graphicsdevice.h"

class QSurfaceFormat;

namespace terramold {

inline constexpr const char* HardwareFallbackWarning =
    "Error initializing 3D Hardware.\nNow software will be used...";
inline constexpr const char* NoGraphicsDeviceError =
    "Could not initialize DirectX Graphics.\nYou must have installed DirectX 8 or better \nand a "
    "16, 24 or 32 bpp desktop to run this sample.";

// The OpenGL surface format the hardware device draws with (3.3 core, no depth, no samples).
// The editor sets it as the default before it creates its OpenGL widget.
QSurfaceFormat DeviceSurfaceFormat();

// Whether an OpenGL context of that format can be made and made current, tried with a
// QOpenGLContext on a QOffscreenSurface: safe where no OpenGL exists at all (an OpenGL widget is
// not). Needs a QGuiApplication. `reason` gets why not.
bool CanCreateOpenGLContext(std::string* reason = nullptr);

// The same test, and which renderer answered.
OpenGLProbe ProbeOpenGL();

// The same test in a process of its own, `program` run with ProbeArgument: the OpenGL driver
// (and a software rasteriser's threads) stay out of this process when it will not draw with
// them. Where that process cannot be run, the test here.
inline constexpr const char* ProbeArgument = "--probe-opengl";
OpenGLProbe ProbeOpenGLInProcessOf(const std::string& program);
// What the probing process prints, and the probe read back from it.
std::string ProbeReport(const OpenGLProbe& probe);
std::optional<OpenGLProbe> ReadProbeReport(std::string_view report);

// Makes the hardware device; nullptr when it cannot.
using HardwareDeviceFactory = std::function<std::unique_ptr<GraphicsDevice>()>;

// The start-up order with its fallback. The hardware device is tried only when an OpenGL context
// can be made and `hardware` is given; when it is not had, the warning is shown once and the
// software device made instead. When no device can be made at all, the fatal message is shown
// and the result is nullptr (the caller ends the program).
std::unique_ptr<GraphicsDevice> InitGraphicsDevice(UserDialogs& dialogs,
                                                   const HardwareDeviceFactory& hardware, int width,
                                                   int height);

// A QGuiApplication for programs without windows (fonts need one): the offscreen platform when
// there is no display and no platform was chosen. Does nothing when one exists.
void EnsureGuiApplication();

}  // namespace terramold
