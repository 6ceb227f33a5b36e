// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/devicestartup.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QSurfaceFormat>
#include <cstdlib>
#include <vector>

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

std::string ProbeReport(const OpenGLProbe& probe) {
    // One line each: the answer, the renderer, the reason; none holds a line break.
    auto line = [](std::string text) {
        for (char& c : text)
            if (c == '\n' || c == '\r') c = ' ';
        return text + "\n";
    };
    return line(probe.Usable ? "usable" : "unusable") + line(probe.Renderer) + line(probe.Reason);
}

std::optional<OpenGLProbe> ReadProbeReport(std::string_view report) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < report.size() && lines.size() < 3) {
        const size_t end = report.find('\n', at);
        if (end == std::string_view::npos) return std::nullopt;
        lines.emplace_back(report.substr(at, end - at));
        at = end + 1;
    }
    if (lines.size() != 3 || (lines[0] != "usable" && lines[0] != "unusable")) return std::nullopt;
    OpenGLProbe probe;
    probe.Usable = lines[0] == "usable";
    probe.Renderer = lines[1];
    probe.Reason = lines[2];
    return probe;
}

OpenGLProbe ProbeOpenGLInProcessOf(const std::string& program) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QString::fromStdString(program), {QString::fromLatin1(ProbeArgument)});
    // A driver that hangs is no driver to draw with; the editor goes on with its own device.
    if (!child.waitForStarted(5000)) return ProbeOpenGL();
    if (!child.waitForFinished(15000)) {
        child.kill();
        child.waitForFinished(1000);
        OpenGLProbe probe;
        probe.Reason = "the OpenGL test did not answer";
        return probe;
    }
    const QByteArray out = child.readAllStandardOutput();
    if (auto probe = ReadProbeReport(std::string_view(out.constData(), size_t(out.size()))))
        return *probe;
    // Not the editor, or it failed before answering: the test here.
    return ProbeOpenGL();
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
