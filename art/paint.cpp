// SPDX-License-Identifier: GPL-3.0-or-later

#include "paint.h"

#include <QLinearGradient>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace terramold::art {

uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

QImage NewCanvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

void BeginPainter(QPainter& p, QImage& img) {
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QImage KeyOnGreen(const QImage& painted) {
    QImage src = painted.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            QRgb c = in[x];
            if (qAlpha(c) < 128) {
                o[x] = KeyGreen;
                continue;
            }
            // Edge pixels keep their own colour rather than a blend towards green, so no green
            // fringe survives the colour key.
            QRgb opaque = qRgb(qRed(c), qGreen(c), qBlue(c));
            if ((opaque & 0xFFFFFF) == 0x00FF00) opaque = qRgb(0, 0xFE, 0);
            o[x] = opaque;
        }
    }
    return out;
}

TileNoise::TileNoise(int period, uint64_t seed) : period_(period) {
    Rng rng(seed);
    values_.resize(static_cast<size_t>(period * period));
    for (auto& v : values_) v = rng.Unit();
}

double TileNoise::At(double x, double y) const {
    auto cell = [&](int i, int j) {
        i = ((i % period_) + period_) % period_;
        j = ((j % period_) + period_) % period_;
        return values_[static_cast<size_t>(j * period_ + i)];
    };
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const double a = cell(x0, y0) + (cell(x0 + 1, y0) - cell(x0, y0)) * fx;
    const double b = cell(x0, y0 + 1) + (cell(x0 + 1, y0 + 1) - cell(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
}

std::vector<TileNoise> MakeOctaves(int basePeriod, int count, uint64_t seed) {
    std::vector<TileNoise> o;
    for (int k = 0; k < count; ++k)
        o.emplace_back(basePeriod << k, seed + static_cast<uint64_t>(k));
    return o;
}

double Fractal(const std::vector<TileNoise>& octaves, double u, double v) {
    // u, v in 0..1 over one tile; every octave's period covers the tile exactly once.
    double sum = 0, weight = 0, amp = 1;
    for (const auto& n : octaves) {
        sum += amp * n.At(u * n.Period(), v * n.Period());
        weight += amp;
        amp *= 0.5;
    }
    return sum / weight;
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    auto l = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(l(a.red(), b.red()), l(a.green(), b.green()), l(a.blue(), b.blue()),
                  l(a.alpha(), b.alpha()));
}

QColor Shade(const QColor& c, double factor) {
    auto s = [factor](int x) {
        double v = factor >= 1 ? x + (255 - x) * (factor - 1) : x * factor;
        return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
    };
    return QColor(s(c.red()), s(c.green()), s(c.blue()), c.alpha());
}

void FillOutlined(QPainter& p, const QPainterPath& path, const QColor& fill, double outline) {
    if (outline > 0) {
        p.setPen(QPen(Shade(fill, 0.45), outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

void FillShaded(QPainter& p, const QPainterPath& path, const QColor& fill, QPointF from, QPointF to,
                double outline) {
    if (outline > 0) {
        p.setPen(QPen(Shade(fill, 0.45), outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    QLinearGradient g(from, to);
    g.setColorAt(0, Shade(fill, 1.35));
    g.setColorAt(0.55, fill);
    g.setColorAt(1, Shade(fill, 0.7));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
}

QPainterPath Blob(QPointF centre, double rx, double ry, int points, double jag, Rng& rng) {
    std::vector<QPointF> pts;
    for (int k = 0; k < points; ++k) {
        const double a = 2 * M_PI * k / points;
        const double r = 1 - jag * rng.Unit();
        pts.emplace_back(centre.x() + std::cos(a) * rx * r, centre.y() + std::sin(a) * ry * r);
    }
    QPainterPath path;
    // Smooth closed curve through the midpoints.
    auto mid = [](QPointF a, QPointF b) { return (a + b) / 2; };
    const size_t n = pts.size();
    path.moveTo(mid(pts[n - 1], pts[0]));
    for (size_t k = 0; k < n; ++k) path.quadTo(pts[k], mid(pts[k], pts[(k + 1) % n]));
    path.closeSubpath();
    return path;
}

}  // namespace terramold::art

namespace terramold::art {

namespace {
// 3 x 5 glyphs, one row per string, 'x' set.
const char* Glyph(char c) {
    switch (c) {
        case '0':
            return "xxxx.xx.xx.xxxx";
        case '1':
            return ".x.xx..x..x.xxx";
        case '2':
            return "xx...x.x.x..xxx";
        case '3':
            return "xx...x.x...xxx.";
        case '4':
            return "x.xx.xxxx..x..x";
        case 'B':
            return "xx.x.xxx.x.xxx.";
        case 'F':
            return "xxxx..xx.x..x..";
        case 'P':
            return "xx.x.xxx.x..x..";
        default:
            return "...............";
    }
}
}  // namespace

void DrawPixelText(QPainter& p, const char* text, QPointF topLeft, double cell, const QColor& c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    double x = topLeft.x();
    for (const char* t = text; *t; ++t) {
        const char* g = Glyph(*t);
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 3; ++k)
                if (g[r * 3 + k] == 'x')
                    p.fillRect(QRectF(x + k * cell, topLeft.y() + r * cell, cell, cell), c);
        x += 4 * cell;
    }
    p.restore();
}

}  // namespace terramold::art
