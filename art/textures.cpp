// SPDX-License-Identifier: GPL-3.0-or-later

#include "textures.h"

#include <QPen>
#include <cmath>
#include <functional>

namespace terramold::art {

namespace {

constexpr int Side = 256;

QRgb Rgb(const QColor& c) {
    return qRgb(c.red(), c.green(), c.blue());
}

// Pixel by pixel from a function of the tile coordinates u, v in 0..1.
QImage FromField(const std::function<QColor(double, double)>& f) {
    QImage img(Side, Side, QImage::Format_RGB32);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            img.setPixel(x, y, Rgb(f((x + 0.5) / Side, (y + 0.5) / Side)));
    return img;
}

// Draws `draw` nine times, shifted by whole tiles, so that what crosses an edge comes back on the
// other side and the tile stays seamless.
void Wrapped(QImage& img, const std::function<void(QPainter&)>& draw) {
    QPainter p;
    BeginPainter(p, img);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            p.save();
            p.translate(dx * Side, dy * Side);
            draw(p);
            p.restore();
        }
    p.end();
}

QImage Banana() {
    // Light, warm and quiet: vertex colours tint it, so it must not fight them.
    const auto n = MakeOctaves(4, 5, 101);
    const auto streak = MakeOctaves(2, 3, 202);
    QImage img = FromField([&](double u, double v) {
        const double a = Fractal(n, u, v);
        const double s = Fractal(streak, u * 1, v);
        const double band = 0.5 + 0.5 * std::sin(2 * M_PI * (v * 6 + s * 1.5));
        QColor base = Mix(QColor(232, 214, 150), QColor(196, 168, 96), a);
        return Mix(base, QColor(246, 232, 180), band * 0.25);
    });
    Wrapped(img, [&](QPainter& p) {
        Rng local(7);
        for (int k = 0; k < 40; ++k) {
            const QPointF c(local.Range(0, Side), local.Range(0, Side));
            const double r = local.Range(1.5, 4.5);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(150, 120, 60, 90));
            p.drawEllipse(c + QPointF(0.8, 0.8), r, r * 0.7);
            p.setBrush(QColor(250, 240, 200, 120));
            p.drawEllipse(c, r * 0.8, r * 0.55);
        }
    });
    return img;
}

QImage Rock() {
    const auto n = MakeOctaves(4, 5, 303);
    const auto ridge = MakeOctaves(3, 4, 404);
    return FromField([&](double u, double v) {
        const double a = Fractal(n, u, v);
        const double r = std::abs(2 * Fractal(ridge, u, v) - 1);  // near 0 along the cracks
        QColor c = Mix(QColor(168, 164, 158), QColor(112, 108, 104), a);
        if (r < 0.025)
            c = Shade(c, 0.7 + r * 8);
        else if (r < 0.045)
            c = Shade(c, 1.08);
        return c;
    });
}

QImage Grass() {
    const auto n = MakeOctaves(4, 5, 505);
    QImage img = FromField([&](double u, double v) {
        return Mix(QColor(86, 150, 52), QColor(52, 104, 34), Fractal(n, u, v));
    });
    Wrapped(img, [](QPainter& p) {
        Rng rng(606);
        for (int k = 0; k < 700; ++k) {
            const QPointF base(rng.Range(0, Side), rng.Range(0, Side));
            const double h = rng.Range(5, 12), lean = rng.Range(-3, 3);
            const QColor c = Mix(QColor(130, 190, 70), QColor(40, 90, 30), rng.Unit());
            p.setPen(QPen(c, 1.1, Qt::SolidLine, Qt::RoundCap));
            QPainterPath blade;
            blade.moveTo(base);
            blade.quadTo(base + QPointF(lean * 0.2, -h * 0.6), base + QPointF(lean, -h));
            p.setBrush(Qt::NoBrush);
            p.drawPath(blade);
        }
    });
    return img;
}

QImage Sand() {
    const auto n = MakeOctaves(4, 5, 707);
    const auto warp = MakeOctaves(2, 3, 808);
    Rng grain(909);
    std::vector<double> speckle(Side * Side);
    for (auto& s : speckle) s = grain.Unit();
    QImage img(Side, Side, QImage::Format_RGB32);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const double u = (x + 0.5) / Side, v = (y + 0.5) / Side;
            const double ripple =
                0.5 + 0.5 * std::sin(2 * M_PI * (8 * v + 2 * u + 1.2 * Fractal(warp, u, v)));
            QColor c = Mix(QColor(238, 212, 160), QColor(206, 172, 116),
                           Fractal(n, u, v) * 0.7 + ripple * 0.3);
            const double s = speckle[static_cast<size_t>(y * Side + x)];
            if (s > 0.97)
                c = Shade(c, 0.8);
            else if (s < 0.03)
                c = Shade(c, 1.2);
            img.setPixel(x, y, Rgb(c));
        }
    return img;
}

}  // namespace

std::vector<NamedImage> TextureImages() {
    return {{"banana.bmp", Banana()},
            {"rock.bmp", Rock()},
            {"grass.bmp", Grass()},
            {"sand.bmp", Sand()}};
}

}  // namespace terramold::art
