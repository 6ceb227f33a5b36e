// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/devicestartup.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <cstdlib>

#include "platform/paths.h"
#include "view/softwaredevice.h"

namespace terramold {

QSurfaceFormat DeviceSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    format.setSamples(0);
    format.setSwapInterval(0);
    return format;
}

bool CanCreateOpenGLContext(std::string* reason) {
    OpenGLProbe probe = ProbeOpenGL();
    if (reason) *reason = std::move(probe.Reason);
    return probe.Usable;
}

OpenGLProbe ProbeOpenGL() {
    OpenGLProbe probe;
    auto fail = [&](const char* why) {
        probe.Reason = why;
        return probe;
    };
    if (!QGuiApplication::instance()) return fail("no QGuiApplication");
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return fail("the offscreen platform has no OpenGL");
    QOpenGLContext context;
    context.setFormat(DeviceSurfaceFormat());
    if (!context.create()) return fail("no OpenGL context can be created");
    const QSurfaceFormat got = context.format();
    if (got.renderableType() != QSurfaceFormat::OpenGL || got.version() < std::make_pair(3, 3))
        return fail("OpenGL 3.3 is not available");
    QOffscreenSurface surface;
    surface.setFormat(got);
    surface.create();
    if (!surface.isValid()) return fail("no offscreen surface for OpenGL");
    if (!context.makeCurrent(&surface)) return fail("the OpenGL context cannot be made current");
    if (const GLubyte* r = context.functions()->glGetString(GL_RENDERER))
        probe.Renderer = reinterpret_cast<const char*>(r);
    context.doneCurrent();
    probe.Usable = true;
    return probe;
}

std::unique_ptr<GraphicsDevice> InitGraphicsDevice(UserDialogs& dialogs,
                                                   const HardwareDeviceFactory& hardware, int width,
                                                   int height) {
    std::unique_ptr<GraphicsDevice> device;
    if (hardware && CanCreateOpenGLContext()) device = hardware();
    if (device) return device;
    dialogs.OkBox(HardwareFallbackWarning, "Warning.", MessageIcon::Warning);
    if (width > 0 && height > 0 && width <= SoftwareDevice::MaxSize &&
        height <= SoftwareDevice::MaxSize)
        device = std::make_unique<SoftwareDevice>(width, height);
    if (!device) dialogs.OkBox(NoGraphicsDeviceError, "Error", MessageIcon::Error);
    return device;
}

void EnsureGuiApplication() {
    if (QGuiApplication::instance()) return;
    if (!HasDisplay()) SetEnvironmentDefault("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "terramold";
    static char* argv[] = {name, nullptr};
    // Lives for the rest of the run, as an application object does.
    new QGuiApplication(argc, argv);
}

}  // namespace terramold
