// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers the device tests share: a GUI application for fonts and OpenGL, image comparison,
// golden images and vertex building.
#pragma once

#include <QGuiApplication>
#ifdef TERRAMOLD_HAVE_GL
#include <QApplication>
#endif
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "editing/dialogs.h"

#include "platform/paths.h"
#include "support/scripteddialogs.h"
#include "view/devicestartup.h"
#include "view/graphicsdevice.h"

namespace terramold::testing {

// Fonts and OpenGL need a QGuiApplication, OpenGL widgets a QApplication; without a display the
// offscreen platform serves.
inline void EnsureGuiApp() {
#ifdef TERRAMOLD_HAVE_GL
    if (!QCoreApplication::instance()) {
        if (!HasDisplay()) SetEnvironmentDefault("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "terramold_view_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
#endif
    EnsureGuiApplication();
}

using RecordingDialogs = terramold::test::ScriptedDialogs;

inline QImage ToQImage(const Image32& img) {
    QImage q(img.Width, img.Height, QImage::Format_ARGB32);
    for (int y = 0; y < img.Height; ++y)
        for (int x = 0; x < img.Width; ++x) q.setPixel(x, y, img.At(x, y));
    return q;
}

inline Image32 FromQImage(const QImage& in) {
    QImage q = in.convertToFormat(QImage::Format_ARGB32);
    Image32 img(q.width(), q.height());
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) img.At(x, y) = q.pixel(x, y);
    return img;
}

inline int ChannelDiff(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int s = 0; s < 32; s += 8) {
        int d = std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

struct ImageDiff {
    int Pixels = 0;        // pixels whose largest channel difference exceeds the tolerance
    int WorstChannel = 0;  // largest channel difference anywhere
    bool SameSize = true;
};

inline ImageDiff CompareImages(const Image32& a, const Image32& b, int tolerance) {
    ImageDiff d;
    if (a.Width != b.Width || a.Height != b.Height) {
        d.SameSize = false;
        return d;
    }
    for (size_t i = 0; i < a.Pixels.size(); ++i) {
        int c = ChannelDiff(a.Pixels[i], b.Pixels[i]);
        d.WorstChannel = std::max(d.WorstChannel, c);
        if (c > tolerance) ++d.Pixels;
    }
    return d;
}

inline std::string GoldenPath(const std::string& name) {
    return std::string(TERRAMOLD_TEST_DATA) + "/golden/" + name + ".png";
}

// The stored golden image, or, when TERRAMOLD_UPDATE_GOLDEN is set, `frame` written as the new
// golden image first.
inline Image32 Golden(const std::string& name, const Image32& frame) {
    if (std::getenv("TERRAMOLD_UPDATE_GOLDEN"))
        ToQImage(frame).save(QString::fromStdString(GoldenPath(name)));
    QImage q(QString::fromStdString(GoldenPath(name)));
    return q.isNull() ? Image32() : FromQImage(q);
}

inline TMapVertex V(float x, float y, uint32_t color = 0xFFFFFFFF, float u = 0, float v = 0) {
    TMapVertex r;
    r.X = x;
    r.Y = y;
    r.Z = 0;
    r.Rhw = 1;
    r.Color = color;
    r.Tu = u;
    r.Tv = v;
    return r;
}

// A buffer holding exactly these vertices.
template <class Device, class Container>
VertexBufferPtr BufferOf(Device& device, const Container& vertices) {
    auto vb = device.CreateVertexBuffer(vertices.size() * sizeof(TMapVertex));
    if (!vb) return vb;
    TMapVertex* p = vb->Lock(0, vertices.size() * sizeof(TMapVertex));
    if (p) {
        std::copy(vertices.begin(), vertices.end(), p);
        vb->Unlock();
    }
    return vb;
}

}  // namespace terramold::testing
