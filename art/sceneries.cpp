// SPDX-License-Identifier: GPL-3.0-or-later

#include "sceneries.h"

#include <QLinearGradient>
#include <QPen>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <map>

namespace terramold::art {

namespace {

using Painter = std::function<void(QPainter&, Rng&, int w, int h)>;

struct Recipe {
    const char* Name;
    int W, H;
    Painter Paint;
};

QPen Pen(const QColor& c, double w) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// --- plants --------------------------------------------------------------------------------

// A mass of leaves: dark blobs behind for the outline and the shadow, lighter ones in front and
// towards the upper left, where the light comes from.
void Canopy(QPainter& p, Rng& rng, QPointF c, double rx, double ry, const QColor& leaf, int count,
            double blobMin, double blobMax) {
    struct B {
        QPointF at;
        double r;
    };
    std::vector<B> blobs;
    for (int k = 0; k < count; ++k) {
        const double a = rng.Range(0, 2 * M_PI), d = std::sqrt(rng.Unit());
        const double r = rng.Range(blobMin, blobMax);
        blobs.push_back({c + QPointF(std::cos(a) * d * (rx - r), std::sin(a) * d * (ry - r)), r});
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Shade(leaf, 0.35));
    for (const auto& b : blobs) p.drawEllipse(b.at, b.r + 1.5, b.r + 1.5);
    // Back to front by height, so the lower leaves shade the ones above them less.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& b : blobs) {
            const double lx = (b.at.x() - c.x()) / rx, ly = (b.at.y() - c.y()) / ry;
            const double light = std::clamp(1.0 - 0.35 * lx - 0.45 * ly, 0.45, 1.45);
            QColor col = pass == 0 ? Shade(leaf, 0.7 * light) : Shade(leaf, light);
            QRadialGradient g(b.at - QPointF(b.r * 0.35, b.r * 0.4), b.r * 1.2);
            g.setColorAt(0, light > 1 ? Shade(col, 1.2) : col);
            g.setColorAt(1, Shade(col, 0.75));
            p.setBrush(g);
            const double r = pass == 0 ? b.r : b.r * 0.72;
            const QPointF at = pass == 0 ? b.at : b.at - QPointF(b.r * 0.15, b.r * 0.2);
            p.drawEllipse(at, r, r);
        }
}

void Trunk(QPainter& p, double x, double bottom, double top, double wBottom, double wTop,
           const QColor& bark, double bend = 0) {
    QPainterPath t;
    t.moveTo(x - wBottom / 2 - 3, bottom);
    t.cubicTo(x - wBottom / 2, bottom - 6, x - wTop / 2 + bend, (bottom + top) / 2,
              x - wTop / 2 + bend, top);
    t.lineTo(x + wTop / 2 + bend, top);
    t.cubicTo(x + wTop / 2 + bend, (bottom + top) / 2, x + wBottom / 2, bottom - 6,
              x + wBottom / 2 + 3, bottom);
    t.closeSubpath();
    FillShaded(p, t, bark, QPointF(x - wBottom / 2, 0), QPointF(x + wBottom / 2, 0), 1.2);
}

void BarkLines(QPainter& p, Rng& rng, double x, double bottom, double top, double w,
               const QColor& bark) {
    p.setPen(Pen(Shade(bark, 0.6), 1.0));
    for (int k = 0; k < (bottom - top) / 7; ++k) {
        const double y = rng.Range(top + 4, bottom - 4), dx = rng.Range(-w * 0.3, w * 0.3);
        p.drawLine(QPointF(x + dx, y), QPointF(x + dx + rng.Range(-1, 1), y + rng.Range(4, 9)));
    }
}

void Branch(QPainter& p, QPointF from, QPointF to, double width, const QColor& c) {
    p.setPen(Pen(Shade(c, 0.45), width + 2));
    p.drawLine(from, to);
    p.setPen(Pen(c, width));
    p.drawLine(from, to);
}

void Blades(QPainter& p, Rng& rng, int w, int h, int count, const QColor& light, const QColor& dark,
            double maxH, double width) {
    for (int k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / count;
        const double x = rng.Range(3, w - 3), bh = rng.Range(maxH * 0.35, maxH);
        const double lean = rng.Range(-bh * 0.45, bh * 0.45);
        const QColor c = Mix(dark, light, std::min(1.0, t * 1.3 * rng.Range(0.6, 1.0)));
        QPainterPath b;
        b.moveTo(x - width, h);
        b.quadTo(x + lean * 0.2 - width * 0.3, h - bh * 0.6, x + lean, h - bh);
        b.quadTo(x + lean * 0.2 + width * 0.3, h - bh * 0.6, x + width, h);
        b.closeSubpath();
        p.setPen(Pen(Shade(c, 0.5), 0.8));
        p.setBrush(c);
        p.drawPath(b);
    }
}

void Leaf(QPainter& p, QPointF base, double angle, double len, double wid, const QColor& c) {
    p.save();
    p.translate(base);
    p.rotate(angle);
    QPainterPath l;
    l.moveTo(0, 0);
    l.cubicTo(len * 0.3, -wid, len * 0.75, -wid * 0.8, len, 0);
    l.cubicTo(len * 0.75, wid * 0.8, len * 0.3, wid, 0, 0);
    FillOutlined(p, l, c, 0.7);
    p.setPen(Pen(Shade(c, 0.6), 0.7));
    p.drawLine(QPointF(1, 0), QPointF(len * 0.9, 0));
    p.restore();
}

void Frond(QPainter& p, QPointF base, double angle, double len, const QColor& c, double droop) {
    // A palm or fern frond: a curved rib with leaflets on both sides.
    p.save();
    p.translate(base);
    p.rotate(angle);
    QPainterPath rib;
    rib.moveTo(0, 0);
    rib.quadTo(len * 0.5, -len * 0.12, len, droop);
    const int n = 14;
    for (int k = 1; k <= n; ++k) {
        const double t = static_cast<double>(k) / (n + 1);
        const QPointF at = rib.pointAtPercent(t);
        const double a = rib.angleAtPercent(t);
        const double l = len * 0.32 * std::sin(M_PI * (0.15 + 0.85 * t));
        for (int side = -1; side <= 1; side += 2) {
            p.save();
            p.translate(at);
            p.rotate(-a + side * 55);
            QPainterPath lf;
            lf.moveTo(0, 0);
            lf.quadTo(l * 0.5, -l * 0.14, l, l * 0.18);
            lf.quadTo(l * 0.5, l * 0.14, 0, 0);
            FillOutlined(p, lf, Shade(c, side < 0 ? 1.1 : 0.85), 0.6);
            p.restore();
        }
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(Shade(c, 0.5), 1.4));
    p.drawPath(rib);
    p.restore();
}

// The droop that bends a frond pointing at `angle` degrees towards the ground.
double DroopDown(double angle, double amount) {
    return std::cos(angle * M_PI / 180) >= 0 ? amount : -amount;
}

void Vine(QPainter& p, Rng& rng, double x, double top, double bottom, double sway,
          const QColor& stem, const QColor& leaf, double leafLen) {
    QPainterPath v;
    v.moveTo(x, top);
    const int segs = 4;
    for (int k = 1; k <= segs; ++k) {
        const double y = top + (bottom - top) * k / segs;
        v.quadTo(x + (k % 2 ? sway : -sway), y - (bottom - top) / segs / 2,
                 x + rng.Range(-sway, sway) * 0.3, y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(Shade(stem, 0.45), 3.4));
    p.drawPath(v);
    p.setPen(Pen(stem, 1.8));
    p.drawPath(v);
    for (double t = 0.05; t < 0.98; t += rng.Range(0.05, 0.1)) {
        const QPointF at = v.pointAtPercent(t);
        const double side = rng.Unit() < 0.5 ? -1 : 1;
        Leaf(p, at, 90 + side * rng.Range(35, 75), leafLen * rng.Range(0.7, 1.1), leafLen * 0.35,
             Shade(leaf, rng.Range(0.8, 1.2)));
    }
}

// --- stone, wood, metal ------------------------------------------------------------------------

void Stone(QPainter& p, Rng& rng, QPointF c, double rx, double ry, const QColor& col,
           int points = 9) {
    QPainterPath s = Blob(c, rx, ry, points, 0.3, rng);
    FillShaded(p, s, col, c - QPointF(rx, ry), c + QPointF(rx * 0.6, ry), 1.2);
    // A facet highlight and a crack.
    p.setPen(Pen(Shade(col, 1.3), 1.0));
    p.drawLine(c + QPointF(-rx * 0.5, -ry * 0.35), c + QPointF(-rx * 0.1, -ry * 0.6));
    p.setPen(Pen(Shade(col, 0.55), 1.0));
    p.drawLine(c + QPointF(rx * 0.1, -ry * 0.2), c + QPointF(rx * 0.35, ry * 0.3));
}

void Planks(QPainter& p, QRectF r, int count, bool vertical, const QColor& wood, Rng& rng) {
    for (int k = 0; k < count; ++k) {
        QRectF pl =
            vertical
                ? QRectF(r.left() + r.width() * k / count, r.top(), r.width() / count, r.height())
                : QRectF(r.left(), r.top() + r.height() * k / count, r.width(), r.height() / count);
        const QColor c = Shade(wood, rng.Range(0.85, 1.12));
        QPainterPath pp;
        pp.addRect(pl.adjusted(0.5, 0.5, -0.5, -0.5));
        FillShaded(p, pp, c, pl.topLeft(), vertical ? pl.topRight() : pl.bottomLeft(), 0.6);
        p.setPen(Pen(Shade(c, 0.72), 0.8));
        for (int g = 0; g < 2; ++g) {
            if (vertical) {
                const double x = pl.left() + pl.width() * rng.Range(0.25, 0.75);
                p.drawLine(QPointF(x, pl.top() + 3),
                           QPointF(x + rng.Range(-1, 1), pl.bottom() - 3));
            } else {
                const double y = pl.top() + pl.height() * rng.Range(0.25, 0.75);
                p.drawLine(QPointF(pl.left() + 3, y),
                           QPointF(pl.right() - 3, y + rng.Range(-1, 1)));
            }
        }
    }
}

void Nail(QPainter& p, QPointF at) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 55, 50));
    p.drawEllipse(at, 1.4, 1.4);
}

void Crate(QPainter& p, Rng& rng, QRectF r, const QColor& wood, bool brace) {
    QPainterPath back;
    back.addRect(r);
    FillOutlined(p, back, Shade(wood, 0.6), 1.2);
    const double f = std::max(4.0, r.width() * 0.12);
    Planks(p, r.adjusted(f, f, -f, -f), std::max(2, static_cast<int>(r.height() / 14)), false, wood,
           rng);
    if (brace) {
        QPainterPath d;
        const QPointF a = r.topLeft() + QPointF(f, f), b = r.bottomRight() - QPointF(f, f);
        d.moveTo(a + QPointF(0, f * 0.8));
        d.lineTo(a);
        d.lineTo(a + QPointF(f * 0.8, 0));
        d.lineTo(b - QPointF(0, f * 0.8));
        d.lineTo(b);
        d.lineTo(b - QPointF(f * 0.8, 0));
        d.closeSubpath();
        FillShaded(p, d, Shade(wood, 1.08), r.topLeft(), r.bottomRight(), 0.6);
    }
    // The frame.
    QPainterPath frame;
    frame.addRect(r);
    frame.addRect(r.adjusted(f, f, -f, -f));
    frame.setFillRule(Qt::OddEvenFill);
    FillShaded(p, frame, Shade(wood, 0.92), r.topLeft(), r.bottomRight(), 0.8);
    for (QPointF c :
         {r.topLeft() + QPointF(f / 2, f / 2), r.topRight() + QPointF(-f / 2, f / 2),
          r.bottomLeft() + QPointF(f / 2, -f / 2), r.bottomRight() + QPointF(-f / 2, -f / 2)})
        Nail(p, c);
}

void Barrel(QPainter& p, QRectF r, const QColor& body, bool wooden, Rng& rng) {
    QPainterPath b;
    const double bulge = wooden ? r.width() * 0.08 : 0;
    b.moveTo(r.left() + bulge, r.top() + 3);
    b.quadTo(r.left() - bulge, r.center().y(), r.left() + bulge, r.bottom() - 3);
    b.quadTo(r.center().x(), r.bottom() + 2, r.right() - bulge, r.bottom() - 3);
    b.quadTo(r.right() + bulge, r.center().y(), r.right() - bulge, r.top() + 3);
    b.quadTo(r.center().x(), r.top() - 2, r.left() + bulge, r.top() + 3);
    b.closeSubpath();
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, Shade(body, 0.6));
    g.setColorAt(0.3, Shade(body, 1.35));
    g.setColorAt(0.55, body);
    g.setColorAt(1, Shade(body, 0.5));
    p.setPen(Pen(Shade(body, 0.35), 2.2));
    p.setBrush(g);
    p.drawPath(b);
    if (wooden) {
        p.setPen(Pen(Shade(body, 0.6), 0.9));
        for (int k = 1; k < 5; ++k) {
            const double x = r.left() + r.width() * k / 5;
            p.drawLine(QPointF(x, r.top() + 2), QPointF(x + rng.Range(-0.5, 0.5), r.bottom() - 2));
        }
    }
    const QColor hoop = wooden ? QColor(70, 70, 75) : Shade(body, 0.65);
    for (double t : {0.2, 0.8, wooden ? 0.5 : 0.5}) {
        const double y = r.top() + r.height() * t;
        p.setPen(Pen(Shade(hoop, 0.6), 3.2));
        p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
        p.setPen(Pen(Shade(hoop, 1.3), 1.2));
        p.drawLine(QPointF(r.left() + 1, y - 0.6), QPointF(r.right() - 1, y - 0.6));
    }
}

void Sandbag(QPainter& p, QRectF r, const QColor& cloth) {
    QPainterPath b;
    b.addRoundedRect(r, r.height() * 0.45, r.height() * 0.45);
    FillShaded(p, b, cloth, r.topLeft(), r.bottomLeft(), 1.0);
    p.setPen(Pen(Shade(cloth, 0.7), 0.8));
    p.drawLine(QPointF(r.left() + r.width() * 0.18, r.top() + 2),
               QPointF(r.left() + r.width() * 0.14, r.bottom() - 2));
    p.drawLine(QPointF(r.right() - r.width() * 0.18, r.top() + 2),
               QPointF(r.right() - r.width() * 0.14, r.bottom() - 2));
}

void SandbagWall(QPainter& p, Rng& rng, double left, double right, double bottom, int rows,
                 double bagW, double bagH, const QColor& cloth) {
    for (int row = 0; row < rows; ++row) {
        const double inset = row * bagW * 0.25;
        const double y = bottom - (row + 1) * bagH * 0.82;
        const double off = (row % 2) * bagW * 0.5;
        for (double x = left + inset - off; x < right - inset - bagW * 0.3; x += bagW * 0.92) {
            const double x0 = std::max(x, left + inset), x1 = std::min(x + bagW, right - inset);
            if (x1 - x0 < bagW * 0.45) continue;
            Sandbag(p, QRectF(x0, y, x1 - x0, bagH), Shade(cloth, rng.Range(0.9, 1.08)));
        }
    }
}

void Column(QPainter& p, Rng& rng, int w, int h, const QColor& stone, bool broken) {
    const double cap = 12, base = 12;
    const double top = broken ? h * 0.28 : 0;
    QPainterPath shaft;
    const double sx = w * 0.2, sw = w * 0.6;
    if (broken) {
        shaft.moveTo(sx, h - base);
        shaft.lineTo(sx, top + 8);
        shaft.lineTo(sx + sw * 0.3, top);
        shaft.lineTo(sx + sw * 0.5, top + 10);
        shaft.lineTo(sx + sw * 0.75, top + 4);
        shaft.lineTo(sx + sw, top + 14);
        shaft.lineTo(sx + sw, h - base);
        shaft.closeSubpath();
    } else {
        shaft.addRect(QRectF(sx, cap, sw, h - cap - base));
    }
    FillShaded(p, shaft, stone, QPointF(sx, 0), QPointF(sx + sw, 0), 1.2);
    p.setPen(Pen(Shade(stone, 0.7), 1.0));
    for (int k = 1; k < 4; ++k) {
        const double x = sx + sw * k / 4;
        p.drawLine(QPointF(x, (broken ? top + 16 : cap) + 2), QPointF(x, h - base - 2));
    }
    QPainterPath b;
    b.addRect(QRectF(w * 0.08, h - base, w * 0.84, base - 1));
    b.addRect(QRectF(w * 0.14, h - base - 4, w * 0.72, 4));
    b.setFillRule(Qt::WindingFill);
    FillShaded(p, b.simplified(), Shade(stone, 0.95), QPointF(0, h - base), QPointF(w, h), 1.0);
    if (!broken) {
        QPainterPath c;
        c.addRect(QRectF(w * 0.06, 1, w * 0.88, 6));
        c.addRect(QRectF(w * 0.14, 7, w * 0.72, cap - 6));
        c.setFillRule(Qt::WindingFill);
        FillShaded(p, c.simplified(), Shade(stone, 0.95), QPointF(0, 0), QPointF(w, cap), 1.0);
    } else {
        // Fallen pieces at the foot.
        Stone(p, rng, QPointF(w * 0.25, h - 4), 5, 3.5, stone, 7);
    }
}

void Tire(QPainter& p, QPointF c, double r) {
    p.setPen(Pen(QColor(15, 15, 15), r * 0.55));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.75, r * 0.45);
    p.setPen(Pen(QColor(70, 70, 70), r * 0.2));
    p.drawEllipse(c, r * 0.75, r * 0.45);
}

void Net(QPainter& p, QPainterPath area, Rng& rng, double cell) {
    // Camouflage patches inside the area, then the mesh over them.
    p.save();
    p.setClipPath(area);
    const QColor camo[4] = {QColor(84, 100, 52), QColor(120, 112, 70), QColor(58, 70, 40),
                            QColor(140, 140, 90)};
    const QRectF b = area.boundingRect();
    p.fillRect(b, camo[0]);
    for (int k = 0; k < b.width() * b.height() / 60; ++k) {
        const QPointF at(rng.Range(b.left(), b.right()), rng.Range(b.top(), b.bottom()));
        FillOutlined(p, Blob(at, rng.Range(4, 9), rng.Range(3, 6), 7, 0.4, rng),
                     camo[rng.Int(1, 3)], 0);
    }
    p.setPen(Pen(QColor(40, 36, 24), 0.8));
    for (double x = b.left() - b.height(); x < b.right(); x += cell) {
        p.drawLine(QPointF(x, b.top()), QPointF(x + b.height(), b.bottom()));
        p.drawLine(QPointF(x + b.height(), b.top()), QPointF(x, b.bottom()));
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(QColor(40, 36, 24), 1.6));
    p.drawPath(area);
}

// --- the catalogue -------------------------------------------------------------------------------

const QColor Bark(120, 84, 50), DarkBark(80, 56, 36), Leafy(70, 140, 50), Jungle(40, 120, 60);
const QColor StoneGrey(160, 156, 146), Khaki(196, 176, 124), Wood(170, 120, 70);

void PaintGrass(QPainter& p, Rng& rng, int w, int h, const QColor& light, const QColor& dark,
                int count, double width, bool flowers) {
    Blades(p, rng, w, h, count, light, dark, h - 2, width);
    if (flowers)
        for (int k = 0; k < 6; ++k) {
            const QPointF c(rng.Range(6, w - 6), rng.Range(4, h * 0.5));
            p.setPen(Pen(QColor(60, 110, 40), 1.0));
            p.drawLine(c, QPointF(c.x() + rng.Range(-2, 2), h));
            const QColor petal = k % 2 ? QColor(250, 240, 120) : QColor(240, 120, 160);
            for (int a = 0; a < 5; ++a) {
                const double ang = a * 2 * M_PI / 5;
                p.setPen(Qt::NoPen);
                p.setBrush(petal);
                p.drawEllipse(c + QPointF(std::cos(ang) * 2.2, std::sin(ang) * 2.2), 1.8, 1.8);
            }
            p.setBrush(QColor(230, 150, 30));
            p.drawEllipse(c, 1.3, 1.3);
        }
}

void PaintBush(QPainter& p, Rng& rng, int w, int h, const QColor& leaf, int count, bool berries) {
    Canopy(p, rng, QPointF(w / 2.0, h * 0.55), w / 2.0 - 2, h * 0.45 - 1, leaf, count, h * 0.12,
           h * 0.22);
    if (berries)
        for (int k = 0; k < 10; ++k) {
            const QPointF c(rng.Range(w * 0.2, w * 0.8), rng.Range(h * 0.3, h * 0.8));
            FillOutlined(
                p,
                [&] {
                    QPainterPath b;
                    b.addEllipse(c, 2, 2);
                    return b;
                }(),
                QColor(200, 30, 40), 0.6);
        }
}

void PaintTree(QPainter& p, Rng& rng, int w, int h, const QColor& leaf, double trunkW,
               const QColor& bark) {
    const double cx = w / 2.0;
    Trunk(p, cx, h - 1, h * 0.35, trunkW, trunkW * 0.55, bark);
    BarkLines(p, rng, cx, h - 4, h * 0.45, trunkW, bark);
    Branch(p, QPointF(cx, h * 0.55), QPointF(cx - w * 0.25, h * 0.38), trunkW * 0.25, bark);
    Branch(p, QPointF(cx, h * 0.5), QPointF(cx + w * 0.22, h * 0.32), trunkW * 0.22, bark);
    Canopy(p, rng, QPointF(cx, h * 0.33), w / 2.0 - 2, h * 0.32, leaf, 60, w * 0.07, w * 0.14);
}

void PaintPine(QPainter& p, Rng& rng, int w, int h) {
    const double cx = w / 2.0;
    Trunk(p, cx, h - 1, h * 0.2, 12, 6, DarkBark);
    const QColor needle(40, 100, 60);
    const int tiers = 6;
    for (int k = 0; k < tiers; ++k) {
        const double t = static_cast<double>(k) / (tiers - 1);
        const double y = h * (0.08 + 0.68 * t), half = (w / 2.0 - 3) * (0.3 + 0.7 * t);
        QPainterPath tier;
        tier.moveTo(cx, y - h * 0.13);
        tier.quadTo(cx - half * 0.3, y, cx - half, y + h * 0.1);
        for (int z = 0; z < 6; ++z)
            tier.lineTo(cx - half + (z + 0.5) * half / 3,
                        y + h * 0.1 - ((z % 2) ? 4 : 0) + rng.Range(-1, 1));
        tier.lineTo(cx + half, y + h * 0.1);
        tier.quadTo(cx + half * 0.3, y, cx, y - h * 0.13);
        tier.closeSubpath();
        FillShaded(p, tier, Shade(needle, 0.85 + 0.2 * t), QPointF(cx - half, y),
                   QPointF(cx + half, y + 20), 1.1);
    }
}

void PaintPalm(QPainter& p, Rng& rng, int w, int h) {
    // A curved, ringed trunk and fronds from its top.
    QPainterPath t;
    const QPointF top(w * 0.56, h * 0.32);
    t.moveTo(w * 0.38, h - 1);
    t.quadTo(w * 0.3, h * 0.55, top.x() - 4, top.y());
    t.lineTo(top.x() + 4, top.y());
    t.quadTo(w * 0.42, h * 0.55, w * 0.52, h - 1);
    t.closeSubpath();
    FillShaded(p, t, QColor(150, 118, 74), QPointF(w * 0.3, 0), QPointF(w * 0.55, 0), 1.2);
    QPainterPath mid;
    mid.moveTo(w * 0.45, h - 1);
    mid.quadTo(w * 0.36, h * 0.55, top.x(), top.y());
    p.setPen(Pen(QColor(100, 74, 44), 1.0));
    for (double s = 0.05; s < 0.95; s += 0.05) {
        const QPointF at = mid.pointAtPercent(s);
        p.drawLine(at + QPointF(-5, 0), at + QPointF(5, -1.5));
    }
    const double angles[] = {-175, -145, -115, -85, -60, -30, -5, 20, 160};
    for (double a : angles) {
        const double len = w * rng.Range(0.38, 0.44);
        Frond(p, top, a, len, QColor(60, 140, 50), DroopDown(a, len * 0.3));
    }
    for (int k = 0; k < 3; ++k)
        FillOutlined(
            p,
            [&] {
                QPainterPath c;
                c.addEllipse(top + QPointF(-4 + k * 4, 5), 3.5, 3.5);
                return c;
            }(),
            QColor(110, 80, 40), 0.7);
}

void PaintDeadTree(QPainter& p, Rng& rng, int w, int h) {
    const QColor grey(110, 100, 90);
    const double cx = w / 2.0;
    Trunk(p, cx, h - 1, h * 0.3, 16, 8, grey);
    std::function<void(QPointF, double, double, double, int)> limb =
        [&](QPointF from, double ang, double len, double wid, int depth) {
            const QPointF to = from + QPointF(std::cos(ang) * len, std::sin(ang) * len);
            Branch(p, from, to, wid, grey);
            if (depth == 0) return;
            limb(to, ang - rng.Range(0.3, 0.6), len * 0.68, wid * 0.65, depth - 1);
            limb(to, ang + rng.Range(0.3, 0.6), len * 0.62, wid * 0.6, depth - 1);
        };
    limb(QPointF(cx, h * 0.32), -M_PI / 2, h * 0.18, 5, 3);
    limb(QPointF(cx, h * 0.55), -M_PI * 0.85, w * 0.3, 3.5, 2);
    limb(QPointF(cx, h * 0.48), -M_PI * 0.15, w * 0.3, 3.5, 2);
    BarkLines(p, rng, cx, h - 4, h * 0.4, 12, grey);
}

void PaintBirch(QPainter& p, Rng& rng, int w, int h) {
    const double cx = w / 2.0;
    Trunk(p, cx, h - 1, h * 0.2, 10, 6, QColor(235, 232, 225));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    for (int k = 0; k < 16; ++k) {
        const double y = rng.Range(h * 0.3, h - 6);
        p.drawRect(QRectF(cx - rng.Range(2, 4), y, rng.Range(2, 5), 1.5));
    }
    Canopy(p, rng, QPointF(cx, h * 0.28), w / 2.0 - 2, h * 0.26, QColor(120, 170, 60), 45, w * 0.1,
           w * 0.18);
}

void PaintJungleTree(QPainter& p, Rng& rng, int w, int h, int lianas) {
    const double cx = w / 2.0;
    // Buttress roots, a tall trunk, a wide flat crown and lianas hanging from it.
    Trunk(p, cx, h - 1, h * 0.25, 26, 14, QColor(110, 90, 64));
    for (int s = -1; s <= 1; s += 2) {
        QPainterPath r;
        r.moveTo(cx + s * 6, h * 0.75);
        r.quadTo(cx + s * 12, h - 10, cx + s * 26, h - 1);
        r.lineTo(cx + s * 8, h - 1);
        r.closeSubpath();
        FillShaded(p, r, QColor(100, 80, 56), QPointF(cx - 20, 0), QPointF(cx + 20, 0), 1.0);
    }
    BarkLines(p, rng, cx, h - 8, h * 0.3, 20, QColor(110, 90, 64));
    Canopy(p, rng, QPointF(cx - w * 0.18, h * 0.2), w * 0.32, h * 0.14, Jungle, 30, 8, 15);
    Canopy(p, rng, QPointF(cx + w * 0.2, h * 0.17), w * 0.3, h * 0.13, Jungle, 30, 8, 15);
    Canopy(p, rng, QPointF(cx, h * 0.12), w * 0.3, h * 0.11, Shade(Jungle, 1.1), 30, 8, 14);
    for (int k = 0; k < lianas; ++k) {
        const double x = w * (0.15 + 0.7 * k / std::max(1, lianas - 1));
        Vine(p, rng, x, h * 0.25, h * rng.Range(0.45, 0.7), 4, QColor(90, 110, 50),
             QColor(70, 150, 60), 8);
    }
}

void PaintLiana(QPainter& p, Rng& rng, int w, int h, int strands) {
    for (int k = 0; k < strands; ++k) {
        const double x = w * (k + 0.5) / strands;
        Vine(p, rng, x, 0, h * rng.Range(0.75, 0.98), w * 0.12, QColor(100, 110, 50), Leafy,
             std::min(14.0, w * 0.35));
    }
}

void PaintRocks(QPainter& p, Rng& rng, int w, int h, int count) {
    for (int k = 0; k < count; ++k) {
        const double t = (k + 0.5) / count;
        const double r = h * rng.Range(0.45, 0.6);
        Stone(p, rng, QPointF(w * (0.18 + 0.64 * t) + rng.Range(-4, 4), h - r * 0.85), r * 1.1,
              r * 0.8, Shade(StoneGrey, rng.Range(0.75, 1.05)), 10);
    }
}

void PaintRubble(QPainter& p, Rng& rng, int w, int h, int count, bool bricks) {
    for (int k = 0; k < count; ++k) {
        // A heap: pieces lower down are wider spread.
        const double t = rng.Unit();
        const double y = h - 3 - t * (h * 0.7);
        const double spread = (1 - t) * w * 0.45 + 4;
        const QPointF c(w / 2.0 + rng.Range(-spread, spread), y);
        const double r = rng.Range(3, 7) * std::max(1.0, h / 36.0);
        if (bricks && rng.Unit() < 0.5) {
            p.save();
            p.translate(c);
            p.rotate(rng.Range(-40, 40));
            QPainterPath b;
            b.addRect(QRectF(-r, -r * 0.45, r * 2, r * 0.9));
            FillShaded(p, b, QColor(170, 80, 60), QPointF(-r, -r), QPointF(r, r), 0.8);
            p.restore();
        } else {
            Stone(p, rng, c, r * 1.2, r * 0.8, Shade(QColor(150, 140, 128), rng.Range(0.75, 1.1)),
                  7);
        }
    }
}

QPainterPath RectPath(QRectF r) {
    QPainterPath path;
    path.addRect(r);
    return path;
}

std::vector<Recipe> Catalogue() {
    std::vector<Recipe> r;
    auto add = [&r](const char* n, int w, int h, Painter f) {
        r.push_back({n, w, h, std::move(f)});
    };

    add("GRASS.BMP", 64, 32, [](QPainter& p, Rng& g, int w, int h) {
        PaintGrass(p, g, w, h, QColor(120, 200, 70), QColor(40, 100, 30), 40, 1.6, false);
    });
    add("GRASS2.BMP", 96, 40, [](QPainter& p, Rng& g, int w, int h) {
        PaintGrass(p, g, w, h, QColor(140, 210, 80), QColor(50, 110, 30), 70, 1.8, false);
    });
    add("GRASS3.BMP", 48, 24, [](QPainter& p, Rng& g, int w, int h) {
        PaintGrass(p, g, w, h, QColor(220, 200, 110), QColor(140, 110, 50), 30, 1.4, false);
    });
    add("GRASS4.BMP", 128, 56, [](QPainter& p, Rng& g, int w, int h) {
        PaintGrass(p, g, w, h, QColor(110, 190, 60), QColor(30, 90, 30), 110, 2.0, false);
    });
    add("LIANA.BMP", 32, 128, [](QPainter& p, Rng& g, int w, int h) { PaintLiana(p, g, w, h, 1); });
    add("LIANA2.BMP", 48, 160,
        [](QPainter& p, Rng& g, int w, int h) { PaintLiana(p, g, w, h, 2); });
    add("FENCE.BMP", 128, 64, [](QPainter& p, Rng&, int w, int h) {
        // Chain-link between two posts, a top rail.
        p.save();
        p.setClipRect(QRectF(6, 6, w - 12, h - 8));
        p.setPen(Pen(QColor(150, 155, 160), 1.0));
        for (double x = -h; x < w + h; x += 7) {
            p.drawLine(QPointF(x, 0), QPointF(x + h, h));
            p.drawLine(QPointF(x + h, 0), QPointF(x, h));
        }
        p.restore();
        FillShaded(p, RectPath(QRectF(4, 5, w - 8, 3)), QColor(130, 135, 140), QPointF(0, 5),
                   QPointF(0, 8), 0.7);
        for (double x : {2.0, w - 8.0, w / 2.0 - 3})
            FillShaded(p, RectPath(QRectF(x, 2, 6, h - 3)), QColor(110, 115, 120), QPointF(x, 0),
                       QPointF(x + 6, 0), 0.9);
    });
    add("RUBBLE.BMP", 96, 40,
        [](QPainter& p, Rng& g, int w, int h) { PaintRubble(p, g, w, h, 40, true); });
    add("RUBBLE2.BMP", 64, 32,
        [](QPainter& p, Rng& g, int w, int h) { PaintRubble(p, g, w, h, 26, false); });
    add("RUBBLE3.BMP", 128, 48, [](QPainter& p, Rng& g, int w, int h) {
        PaintRubble(p, g, w, h, 60, true);
        Branch(p, QPointF(w * 0.3, h * 0.35), QPointF(w * 0.55, h * 0.15), 2.5,
               QColor(120, 60, 40));  // a bent bar
    });
    add("COL.BMP", 48, 160, [](QPainter& p, Rng& g, int w, int h) {
        Column(p, g, w, h, QColor(215, 205, 185), false);
    });
    add("COL2.BMP", 48, 128,
        [](QPainter& p, Rng& g, int w, int h) { Column(p, g, w, h, QColor(200, 190, 170), true); });
    add("COL3.BMP", 40, 160, [](QPainter& p, Rng& g, int w, int h) {
        // A square pillar of stone blocks.
        for (int k = 0; k < 8; ++k) {
            const double y = h * k / 8.0;
            FillShaded(p, RectPath(QRectF(4 + (k % 2), y + 0.5, w - 9, h / 8.0 - 1)),
                       Shade(StoneGrey, g.Range(0.85, 1.05)), QPointF(4, 0), QPointF(w - 4, 0),
                       0.9);
        }
    });
    add("ROCKS.BMP", 96, 56, [](QPainter& p, Rng& g, int w, int h) { PaintRocks(p, g, w, h, 3); });
    add("LIANA3.BMP", 24, 96, [](QPainter& p, Rng& g, int w, int h) { PaintLiana(p, g, w, h, 1); });
    add("ROCKS2.BMP", 128, 64, [](QPainter& p, Rng& g, int w, int h) {
        Stone(p, g, QPointF(w * 0.42, h * 0.55), w * 0.34, h * 0.42, QColor(140, 130, 118), 12);
        Stone(p, g, QPointF(w * 0.8, h - 12), 16, 11, QColor(150, 145, 135), 9);
        Stone(p, g, QPointF(w * 0.12, h - 8), 10, 7, QColor(130, 125, 115), 8);
    });
    add("BARREL.BMP", 40, 56, [](QPainter& p, Rng& g, int w, int h) {
        Barrel(p, QRectF(3, 3, w - 6, h - 6), QColor(190, 40, 30), false, g);
    });
    add("GARBISH.BMP", 96, 40, [](QPainter& p, Rng& g, int w, int h) {
        // A heap of junk: a sack, a tire, cans, a plank and paper.
        FillShaded(p, Blob(QPointF(w * 0.55, h - 12), w * 0.32, 11, 12, 0.15, g),
                   QColor(90, 84, 70), QPointF(0, h - 24), QPointF(0, h), 1.0);
        p.save();
        p.translate(w * 0.5, h - 22);
        p.rotate(-12);
        Planks(p, QRectF(-22, -3, 44, 6), 1, false, Wood, g);
        p.restore();
        Tire(p, QPointF(w * 0.25, h - 10), 16);
        FillShaded(p, Blob(QPointF(w * 0.75, h - 16), 12, 10, 9, 0.2, g), QColor(60, 70, 60),
                   QPointF(0, h - 26), QPointF(0, h), 1.0);
        for (int k = 0; k < 7; ++k) {
            const QPointF c(g.Range(w * 0.15, w * 0.9), g.Range(h * 0.5, h - 4));
            p.save();
            p.translate(c);
            p.rotate(g.Range(-80, 80));
            FillShaded(p, RectPath(QRectF(-3, -5, 6, 10)),
                       k % 2 ? QColor(200, 60, 50) : QColor(180, 190, 200), QPointF(-3, 0),
                       QPointF(3, 0), 0.7);
            p.restore();
        }
        for (int k = 0; k < 4; ++k)
            FillOutlined(
                p, Blob(QPointF(g.Range(10, w - 10), g.Range(h * 0.6, h - 3)), 6, 3, 6, 0.5, g),
                QColor(235, 230, 210), 0.7);
    });
    add("SMALLCRATE.BMP", 32, 32, [](QPainter& p, Rng& g, int w, int h) {
        Crate(p, g, QRectF(1.5, 1.5, w - 3, h - 3), Wood, false);
    });
    add("SANDBAGS.BMP", 96, 40, [](QPainter& p, Rng& g, int w, int h) {
        SandbagWall(p, g, 2, w - 2, h - 1, 3, 26, 13, Khaki);
    });
    add("BIGCRATE.BMP", 96, 96, [](QPainter& p, Rng& g, int w, int h) {
        Crate(p, g, QRectF(2, 2, w - 4, h - 4), Wood, true);
    });
    add("BUNKER.BMP", 160, 96, [](QPainter& p, Rng& g, int w, int h) {
        QPainterPath body;
        body.moveTo(8, h - 2);
        body.lineTo(18, 24);
        body.quadTo(w / 2.0, 4, w - 18, 24);
        body.lineTo(w - 8, h - 2);
        body.closeSubpath();
        FillShaded(p, body, QColor(150, 150, 140), QPointF(20, 10), QPointF(w - 20, h), 1.5);
        p.setPen(Pen(QColor(110, 110, 100), 1.0));
        for (int k = 0; k < 14; ++k) {
            const QPointF a(g.Range(24, w - 24), g.Range(30, h - 8));
            p.drawLine(a, a + QPointF(g.Range(-6, 6), g.Range(2, 6)));
        }
        // The firing slit.
        FillOutlined(p, RectPath(QRectF(w * 0.3, 36, w * 0.4, 8)), QColor(20, 20, 22), 0.8);
        SandbagWall(p, g, 4, w - 4, h - 1, 2, 24, 12, Khaki);
    });
    add("OBSTACLE.BMP", 64, 56, [](QPainter& p, Rng&, int w, int h) {
        // A steel hedgehog: three crossed beams.
        const QColor steel(90, 92, 96);
        auto beam = [&](QPointF a, QPointF b, double wid) {
            p.setPen(Pen(QColor(30, 30, 32), wid + 2.5));
            p.drawLine(a, b);
            p.setPen(Pen(steel, wid));
            p.drawLine(a, b);
            p.setPen(Pen(QColor(150, 152, 156), wid * 0.3));
            p.drawLine(a - QPointF(0, wid * 0.25), b - QPointF(0, wid * 0.25));
        };
        beam(QPointF(w * 0.5, 4), QPointF(w * 0.5, h - 4), 5);
        beam(QPointF(6, h - 6), QPointF(w - 8, 8), 6);
        beam(QPointF(8, 8), QPointF(w - 6, h - 6), 6);
    });
    add("OBSTACLE2.BMP", 64, 48, [](QPainter& p, Rng& g, int w, int h) {
        // A concrete barrier.
        QPainterPath b;
        b.moveTo(4, h - 1);
        b.lineTo(12, h - 12);
        b.lineTo(20, 4);
        b.lineTo(w - 20, 4);
        b.lineTo(w - 12, h - 12);
        b.lineTo(w - 4, h - 1);
        b.closeSubpath();
        FillShaded(p, b, QColor(175, 172, 162), QPointF(0, 0), QPointF(0, h), 1.3);
        for (int k = 0; k < 4; ++k) {
            const double x = 22 + k * 7;
            FillShaded(p, RectPath(QRectF(x, 16, 4, 6)), QColor(220, 180, 40), QPointF(x, 0),
                       QPointF(x + 4, 0), 0.5);
        }
        for (int k = 0; k < 6; ++k) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(120, 118, 110));
            p.drawEllipse(QPointF(g.Range(14, w - 14), g.Range(26, h - 6)), 1.2, 1.2);
        }
    });
    const struct {
        const char* name;
        int w, h;
        QColor leaf;
        int count;
        bool berries;
    } bushes[] = {{"BUSH.BMP", 64, 40, Leafy, 28, false},
                  {"BUSH2.BMP", 96, 56, QColor(60, 130, 60), 40, false},
                  {"BUSH3.BMP", 48, 32, QColor(110, 150, 50), 22, false},
                  {"BUSH4.BMP", 80, 48, QColor(70, 120, 45), 34, true},
                  {"BUSH5.BMP", 128, 64, QColor(50, 110, 50), 55, false},
                  {"BUSH6.BMP", 64, 48, QColor(150, 120, 50), 30, false}};
    for (const auto& b : bushes) {
        const QColor leaf = b.leaf;
        const int count = b.count;
        const bool berries = b.berries;
        add(b.name, b.w, b.h, [leaf, count, berries](QPainter& p, Rng& g, int w, int h) {
            PaintBush(p, g, w, h, leaf, count, berries);
        });
    }
    add("TREE.BMP", 128, 192,
        [](QPainter& p, Rng& g, int w, int h) { PaintTree(p, g, w, h, Leafy, 20, Bark); });
    add("TREE2.BMP", 96, 192, [](QPainter& p, Rng& g, int w, int h) { PaintPine(p, g, w, h); });
    add("TREE3.BMP", 128, 208, [](QPainter& p, Rng& g, int w, int h) { PaintPalm(p, g, w, h); });
    add("TREE4.BMP", 112, 176,
        [](QPainter& p, Rng& g, int w, int h) { PaintDeadTree(p, g, w, h); });
    add("TREE5.BMP", 160, 160, [](QPainter& p, Rng& g, int w, int h) {
        PaintTree(p, g, w, h, QColor(60, 120, 40), 28, DarkBark);
    });
    add("TREE6.BMP", 64, 192, [](QPainter& p, Rng& g, int w, int h) { PaintBirch(p, g, w, h); });
    add("TREE7.BMP", 96, 128, [](QPainter& p, Rng& g, int w, int h) {
        PaintTree(p, g, w, h, QColor(210, 120, 40), 14, Bark);
    });
    add("ROOTS.BMP", 96, 64, [](QPainter& p, Rng& g, int, int h) {
        // Roots hanging from a ceiling.
        std::function<void(QPointF, double, double, double, int)> root =
            [&](QPointF from, double ang, double len, double wid, int depth) {
                QPointF to = from + QPointF(std::cos(ang) * len, std::sin(ang) * len);
                to.setY(std::min(to.y(), h - 2.0));
                Branch(p, from, to, wid, QColor(130, 96, 60));
                if (depth == 0) return;
                root(to, ang - g.Range(0.2, 0.5), len * 0.7, wid * 0.65, depth - 1);
                root(to, ang + g.Range(0.2, 0.5), len * 0.65, wid * 0.6, depth - 1);
            };
        for (int k = 0; k < 4; ++k)
            root(QPointF(12 + k * 24, 0), M_PI / 2 + g.Range(-0.3, 0.3), 20, 4, 3);
    });
    add("BARBWIRE.BMP", 128, 32, [](QPainter& p, Rng& g, int w, int h) {
        p.setBrush(Qt::NoBrush);
        for (double x = 8; x < w - 8; x += 7) {
            p.setPen(Pen(QColor(50, 50, 55), 2.2));
            p.drawEllipse(QPointF(x, h / 2.0 + 2), 9, 12);
            p.setPen(Pen(QColor(170, 170, 175), 0.9));
            p.drawEllipse(QPointF(x, h / 2.0 + 2), 9, 12);
        }
        p.setPen(Pen(QColor(60, 60, 60), 1.2));
        for (int k = 0; k < 30; ++k) {
            const QPointF c(g.Range(4, w - 4), g.Range(4, h - 4));
            p.drawLine(c - QPointF(2, 2), c + QPointF(2, 2));
            p.drawLine(c - QPointF(-2, 2), c + QPointF(-2, 2));
        }
    });
    add("COL4.BMP", 32, 192, [](QPainter& p, Rng& g, int w, int h) {
        // A brick chimney-like pillar.
        FillOutlined(p, RectPath(QRectF(2, 1, w - 4, h - 2)), QColor(120, 70, 50), 1.0);
        for (int row = 0; row < h / 8; ++row)
            for (int k = -1; k < 3; ++k) {
                const double x = 3 + k * 14 + (row % 2) * 7, y = 1.5 + row * 8;
                QRectF b(std::max(x, 3.0), y, std::min(x + 13, w - 3.0) - std::max(x, 3.0), 7);
                if (b.width() < 3) continue;
                FillShaded(p, RectPath(b), Shade(QColor(176, 86, 60), g.Range(0.85, 1.1)),
                           b.topLeft(), b.bottomLeft(), 0);
            }
    });
    add("SANDBAGS2.BMP", 128, 56, [](QPainter& p, Rng& g, int w, int h) {
        SandbagWall(p, g, 2, w - 2, h - 1, 4, 28, 14, QColor(180, 166, 120));
    });
    add("JUNGLETREE.BMP", 160, 256,
        [](QPainter& p, Rng& g, int w, int h) { PaintJungleTree(p, g, w, h, 4); });
    add("JUNGLETREE2.BMP", 128, 224,
        [](QPainter& p, Rng& g, int w, int h) { PaintJungleTree(p, g, w, h, 2); });
    const struct {
        const char* name;
        int w, h, fronds;
        QColor c;
    } jbushes[] = {{"JUNGLEBUSH.BMP", 96, 64, 9, QColor(40, 130, 60)},
                   {"JUNGLEBUSH2.BMP", 128, 80, 12, QColor(50, 120, 40)},
                   {"JUNGLEBUSH3.BMP", 64, 48, 7, QColor(70, 150, 60)},
                   {"JUNGLEBUSH4.BMP", 112, 72, 10, QColor(30, 110, 70)}};
    for (const auto& j : jbushes) {
        const int fronds = j.fronds;
        const QColor c = j.c;
        add(j.name, j.w, j.h, [fronds, c](QPainter& p, Rng& g, int w, int h) {
            for (int k = 0; k < fronds; ++k) {
                const double a = -180 + 180.0 * (k + 0.5) / fronds + g.Range(-8, 8);
                Frond(p, QPointF(w / 2.0, h - 2), a,
                      std::min(w * 0.5, h * 0.95) * g.Range(0.8, 1.0),
                      Shade(c, g.Range(0.85, 1.15)), std::abs(a + 90) > 45 ? 10 : 0);
            }
        });
    }
    add("BRANCHES.BMP", 128, 64, [](QPainter& p, Rng& g, int w, int h) {
        Branch(p, QPointF(0, h * 0.35), QPointF(w * 0.95, h * 0.5), 4, Bark);
        Branch(p, QPointF(w * 0.35, h * 0.42), QPointF(w * 0.6, h * 0.12), 2.5, Bark);
        Branch(p, QPointF(w * 0.55, h * 0.46), QPointF(w * 0.8, h * 0.85), 2.5, Bark);
        for (int k = 0; k < 26; ++k) {
            const double t = g.Range(0.2, 1.0);
            const QPointF at(w * 0.95 * t, h * (0.35 + 0.15 * t) + g.Range(-2, 2));
            Leaf(p, at, g.Range(-160, 160), g.Range(9, 15), 4, Shade(Leafy, g.Range(0.8, 1.2)));
        }
    });
    add("JUNGLEBUSH5.BMP", 96, 56, [](QPainter& p, Rng& g, int w, int h) {
        PaintBush(p, g, w, h, QColor(40, 120, 60), 30, false);
        for (int k = 0; k < 5; ++k)
            Frond(p, QPointF(w / 2.0, h - 2), -160 + k * 35, w * 0.45, QColor(60, 140, 60), 6);
    });
    add("GRASS5.BMP", 64, 48, [](QPainter& p, Rng& g, int w, int h) {
        PaintGrass(p, g, w, h, QColor(130, 200, 80), QColor(40, 100, 30), 36, 1.6, true);
    });
    add("GRASS6.BMP", 96, 32, [](QPainter& p, Rng& g, int w, int h) {
        PaintGrass(p, g, w, h, QColor(80, 140, 60), QColor(20, 60, 30), 80, 1.5, false);
    });
    add("LIANA4.BMP", 64, 192,
        [](QPainter& p, Rng& g, int w, int h) { PaintLiana(p, g, w, h, 3); });
    add("BAMBOODOOR.BMP", 64, 96, [](QPainter& p, Rng& g, int w, int h) {
        const int n = 7;
        for (int k = 0; k < n; ++k) {
            const double x = 2 + (w - 4) * k / static_cast<double>(n),
                         sw = (w - 4) / static_cast<double>(n) - 0.5;
            const double top = g.Range(1, 6);
            QPainterPath s;
            s.addRoundedRect(QRectF(x, top, sw, h - top - 1), 2, 2);
            FillShaded(p, s, QColor(200, 180, 90), QPointF(x, 0), QPointF(x + sw, 0), 0.8);
            p.setPen(Pen(QColor(130, 110, 40), 1.3));
            for (double y = top + g.Range(8, 14); y < h - 4; y += g.Range(16, 22))
                p.drawLine(QPointF(x + 1, y), QPointF(x + sw - 1, y));
        }
        for (double y : {h * 0.22, h * 0.78}) {
            p.setPen(Pen(QColor(90, 60, 30), 3));
            p.drawLine(QPointF(1, y), QPointF(w - 1, y + 1));
            p.setPen(Pen(QColor(160, 120, 70), 1.2));
            p.drawLine(QPointF(1, y - 0.5), QPointF(w - 1, y + 0.5));
        }
    });
    add("COL5.BMP", 40, 128, [](QPainter& p, Rng& g, int w, int h) {
        // A wooden post with a cross beam.
        Planks(p, QRectF(w * 0.3, 2, w * 0.4, h - 3), 1, true, Wood, g);
        FillShaded(p, RectPath(QRectF(2, 14, w - 4, 7)), Shade(Wood, 0.9), QPointF(0, 14),
                   QPointF(0, 21), 0.8);
        Nail(p, QPointF(w / 2.0, 17.5));
    });
    add("COL6.BMP", 32, 160, [](QPainter& p, Rng&, int w, int h) {
        // A steel girder with rivets.
        const QColor steel(120, 128, 140);
        FillShaded(p, RectPath(QRectF(2, 1, w - 4, 6)), steel, QPointF(0, 1), QPointF(0, 7), 0.8);
        FillShaded(p, RectPath(QRectF(2, h - 7, w - 4, 6)), steel, QPointF(0, h - 7),
                   QPointF(0, h - 1), 0.8);
        FillShaded(p, RectPath(QRectF(w / 2.0 - 4, 7, 8, h - 14)), Shade(steel, 0.9),
                   QPointF(w / 2.0 - 4, 0), QPointF(w / 2.0 + 4, 0), 0.8);
        for (double y = 12; y < h - 10; y += 12) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(70, 74, 80));
            p.drawEllipse(QPointF(w / 2.0, y), 1.5, 1.5);
        }
    });
    add("BARREL2.BMP", 44, 56, [](QPainter& p, Rng& g, int w, int h) {
        Barrel(p, QRectF(3, 3, w - 6, h - 6), QColor(150, 100, 55), true, g);
    });
    add("CAMONET.BMP", 160, 64, [](QPainter& p, Rng& g, int w, int h) {
        QPainterPath a;
        a.moveTo(2, h - 2);
        a.quadTo(w * 0.15, 6, w * 0.35, 8);
        a.quadTo(w * 0.5, 2, w * 0.65, 8);
        a.quadTo(w * 0.85, 6, w - 2, h - 2);
        for (double x = w - 2; x > 4; x -= 12)
            a.lineTo(x - 6, h - 2 - ((static_cast<int>(x) / 12) % 2 ? 5 : 0));
        a.closeSubpath();
        Net(p, a, g, 6);
    });
    add("CAMONET2.BMP", 128, 96, [](QPainter& p, Rng& g, int w, int h) {
        for (double x : {10.0, w - 14.0})
            FillShaded(p, RectPath(QRectF(x, 10, 4, h - 11)), Wood, QPointF(x, 0),
                       QPointF(x + 4, 0), 0.8);
        QPainterPath a;
        a.moveTo(4, h * 0.75);
        a.lineTo(12, 8);
        a.quadTo(w / 2.0, 20, w - 12, 8);
        a.lineTo(w - 4, h * 0.75);
        a.quadTo(w / 2.0, h * 0.55, 4, h * 0.75);
        a.closeSubpath();
        Net(p, a, g, 6);
    });
    add("CRATE.BMP", 64, 64, [](QPainter& p, Rng& g, int w, int h) {
        Crate(p, g, QRectF(2, 2, w - 4, h - 4), Wood, true);
    });
    add("CRATE2.BMP", 64, 48, [](QPainter& p, Rng&, int w, int h) {
        // A metal case with ribs and latches.
        QPainterPath b;
        b.addRoundedRect(QRectF(2, 4, w - 4, h - 6), 3, 3);
        FillShaded(p, b, QColor(110, 130, 150), QPointF(0, 4), QPointF(0, h), 1.2);
        p.setPen(Pen(QColor(70, 85, 100), 1.5));
        for (int k = 1; k < 5; ++k)
            p.drawLine(QPointF(w * k / 5.0, 8), QPointF(w * k / 5.0, h - 6));
        for (double x : {12.0, w - 18.0})
            FillOutlined(p, RectPath(QRectF(x, 2, 6, 6)), QColor(200, 200, 205), 0.6);
    });
    add("CRATE3.BMP", 48, 48, [](QPainter& p, Rng& g, int w, int h) {
        // An ammunition box.
        Crate(p, g, QRectF(2, 6, w - 4, h - 8), QColor(100, 120, 60), false);
        FillOutlined(p, RectPath(QRectF(w / 2.0 - 8, 2, 16, 5)), QColor(60, 60, 60), 0.6);
        FillOutlined(p, RectPath(QRectF(w / 2.0 - 10, h / 2.0 - 2, 20, 8)), QColor(230, 210, 80),
                     0.6);
    });
    add("CRATE4.BMP", 64, 64, [](QPainter& p, Rng& g, int w, int h) {
        Crate(p, g, QRectF(2, 2, w - 4, h - 4), QColor(120, 85, 55), false);
    });
    add("CRATEBOX.BMP", 64, 48, [](QPainter& p, Rng&, int w, int h) {
        // A cardboard box: flaps, tape, an arrow that says "this side up".
        FillShaded(p, RectPath(QRectF(3, 8, w - 6, h - 9)), QColor(200, 160, 100), QPointF(0, 8),
                   QPointF(w, h), 1.2);
        QPainterPath flaps;
        flaps.moveTo(3, 8);
        flaps.lineTo(10, 2);
        flaps.lineTo(w / 2.0, 8);
        flaps.lineTo(w - 10, 2);
        flaps.lineTo(w - 3, 8);
        flaps.closeSubpath();
        FillShaded(p, flaps, QColor(180, 140, 85), QPointF(0, 2), QPointF(0, 8), 1.0);
        p.fillRect(QRectF(w / 2.0 - 3, 8, 6, h - 9), QColor(220, 200, 150));
        p.setPen(Pen(QColor(60, 40, 20), 1.5));
        p.drawLine(QPointF(12, h - 8), QPointF(12, h - 24));
        p.drawLine(QPointF(8, h - 19), QPointF(12, h - 24));
        p.drawLine(QPointF(16, h - 19), QPointF(12, h - 24));
    });
    add("FOLIAGE.BMP", 96, 64, [](QPainter& p, Rng& g, int w, int h) {
        // Leaves hanging from a twig along the top, the far ones darker.
        QPainterPath twig;
        twig.moveTo(0, 5);
        twig.cubicTo(w * 0.3, 1, w * 0.6, 10, w, 4);
        p.setBrush(Qt::NoBrush);
        p.setPen(Pen(Shade(Bark, 0.5), 4));
        p.drawPath(twig);
        p.setPen(Pen(Bark, 2.2));
        p.drawPath(twig);
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < 22; ++k) {
                const QPointF at = twig.pointAtPercent(g.Range(0.03, 0.97));
                const double len = g.Range(h * 0.3, h * (pass ? 0.6 : 0.85));
                Leaf(p, at, g.Range(40, 140), len, len * 0.22,
                     Shade(QColor(60, 140, 50), pass ? g.Range(0.95, 1.3) : g.Range(0.6, 0.8)));
            }
    });
    add("BARREL3.BMP", 40, 56, [](QPainter& p, Rng& g, int w, int h) {
        Barrel(p, QRectF(3, 3, w - 6, h - 6), QColor(60, 120, 60), false, g);
        // A hazard mark.
        QPainterPath t;
        t.moveTo(w / 2.0, h * 0.34);
        t.lineTo(w / 2.0 + 7, h * 0.6);
        t.lineTo(w / 2.0 - 7, h * 0.6);
        t.closeSubpath();
        FillOutlined(p, t, QColor(240, 210, 40), 0.8);
    });
    add("SANDBAGS3.BMP", 64, 24, [](QPainter& p, Rng& g, int w, int h) {
        SandbagWall(p, g, 2, w - 2, h - 1, 2, 22, 11, QColor(150, 140, 100));
    });
    add("SANDBAGS4.BMP", 96, 72, [](QPainter& p, Rng& g, int w, int h) {
        SandbagWall(p, g, 2, w - 2, h - 1, 5, 24, 14, QColor(200, 186, 140));
    });
    add("JUNGLEFLORA.BMP", 96, 64, [](QPainter& p, Rng& g, int w, int h) {
        for (int k = 0; k < 7; ++k) {
            const double a = -165 + k * 25 + g.Range(-6, 6);
            p.save();
            p.translate(w / 2.0, h - 2);
            p.rotate(a);
            const double len = h * g.Range(0.75, 0.95), wid = len * 0.28;
            QPainterPath l;
            l.moveTo(0, 0);
            l.cubicTo(len * 0.3, -wid, len * 0.8, -wid, len, 0);
            l.cubicTo(len * 0.8, wid, len * 0.3, wid, 0, 0);
            FillShaded(p, l, Shade(QColor(40, 140, 70), g.Range(0.85, 1.15)), QPointF(0, -wid),
                       QPointF(0, wid), 0.9);
            p.setPen(Pen(QColor(180, 220, 150), 0.9));
            p.drawLine(QPointF(2, 0), QPointF(len * 0.9, 0));
            p.restore();
        }
        for (int k = 0; k < 3; ++k) {
            const QPointF c(w * (0.3 + 0.2 * k), h * 0.55);
            FillOutlined(
                p,
                [&] {
                    QPainterPath b;
                    b.addEllipse(c, 3.5, 3.5);
                    return b;
                }(),
                QColor(230, 60, 90), 0.6);
        }
    });
    add("WOODFENCE.BMP", 128, 56, [](QPainter& p, Rng& g, int w, int h) {
        for (double y : {h * 0.3, h * 0.7})
            FillShaded(p, RectPath(QRectF(1, y, w - 2, 6)), Shade(Wood, 0.8), QPointF(0, y),
                       QPointF(0, y + 6), 0.8);
        for (int k = 0; k < 10; ++k) {
            const double x = 3 + k * (w - 6) / 10.0, pw = (w - 6) / 10.0 - 3;
            QPainterPath pk;
            pk.moveTo(x, h - 1);
            pk.lineTo(x, 8);
            pk.lineTo(x + pw / 2, 2);
            pk.lineTo(x + pw, 8);
            pk.lineTo(x + pw, h - 1);
            pk.closeSubpath();
            FillShaded(p, pk, Shade(Wood, g.Range(0.9, 1.1)), QPointF(x, 0), QPointF(x + pw, 0),
                       0.8);
            Nail(p, QPointF(x + pw / 2, h * 0.3 + 3));
            Nail(p, QPointF(x + pw / 2, h * 0.7 + 3));
        }
    });
    // Ropes lie along x, so that a rope rotated towards a point reaches it.
    auto rope = [](double thick) {
        return [thick](QPainter& p, Rng&, int w, int h) {
            const double y = h / 2.0;
            p.setPen(Pen(QColor(90, 66, 36), thick));
            p.drawLine(QPointF(thick / 2, y), QPointF(w - thick / 2, y));
            p.setPen(Pen(QColor(200, 160, 100), thick * 0.5));
            p.drawLine(QPointF(thick / 2, y), QPointF(w - thick / 2, y));
            p.setPen(Pen(QColor(110, 80, 45), std::max(0.8, thick * 0.25)));
            for (double x = 2; x < w - 2; x += thick * 1.2)
                p.drawLine(QPointF(x, y + thick * 0.4), QPointF(x + thick * 0.6, y - thick * 0.4));
        };
    };
    add("ROPE.BMP", 128, 8, rope(6.5));
    add("THINROPE.BMP", 128, 4, rope(3.2));
    add("CRATER.BMP", 128, 40, [](QPainter& p, Rng& g, int w, int h) {
        QPainterPath rim = Blob(QPointF(w / 2.0, h * 0.55), w / 2.0 - 2, h * 0.42, 16, 0.12, g);
        FillShaded(p, rim, QColor(120, 100, 78), QPointF(0, 0), QPointF(0, h), 1.2);
        QRadialGradient hole(QPointF(w / 2.0, h * 0.6), w * 0.36);
        hole.setColorAt(0, QColor(30, 24, 20));
        hole.setColorAt(1, QColor(80, 64, 50));
        p.setPen(Qt::NoPen);
        p.setBrush(hole);
        p.drawEllipse(QPointF(w / 2.0, h * 0.58), w * 0.36, h * 0.26);
        for (int k = 0; k < 8; ++k)
            Stone(p, g, QPointF(g.Range(8, w - 8), g.Range(h * 0.2, h * 0.35)), 3, 2,
                  QColor(130, 115, 95), 6);
    });
    return r;
}

// Not in the old catalogue: names in lower case and other formats.
std::vector<Recipe> Extras() {
    std::vector<Recipe> r;
    r.push_back({"lamp.png", 32, 128, [](QPainter& p, Rng&, int w, int h) {
                     const QColor iron(60, 64, 70);
                     FillShaded(p, RectPath(QRectF(w / 2.0 - 2, 20, 4, h - 28)), iron,
                                QPointF(w / 2.0 - 2, 0), QPointF(w / 2.0 + 2, 0), 0.8);
                     FillShaded(p, RectPath(QRectF(w / 2.0 - 7, h - 9, 14, 8)), iron,
                                QPointF(0, h - 9), QPointF(0, h), 0.8);
                     QRadialGradient glow(QPointF(w / 2.0, 13), 12);
                     glow.setColorAt(0, QColor(255, 250, 200));
                     glow.setColorAt(1, QColor(250, 200, 80));
                     QPainterPath lampHead;
                     lampHead.moveTo(w / 2.0 - 8, 6);
                     lampHead.lineTo(w / 2.0 + 8, 6);
                     lampHead.lineTo(w / 2.0 + 5, 20);
                     lampHead.lineTo(w / 2.0 - 5, 20);
                     lampHead.closeSubpath();
                     p.setPen(Pen(iron, 2));
                     p.setBrush(glow);
                     p.drawPath(lampHead);
                     FillOutlined(p, RectPath(QRectF(w / 2.0 - 10, 2, 20, 4)), iron, 0.6);
                 }});
    r.push_back({"signpost.png", 64, 72, [](QPainter& p, Rng& g, int w, int h) {
                     Planks(p, QRectF(w / 2.0 - 3, 10, 6, h - 11), 1, true, Wood, g);
                     QPainterPath s;
                     s.moveTo(4, 8);
                     s.lineTo(w - 12, 8);
                     s.lineTo(w - 2, 18);
                     s.lineTo(w - 12, 28);
                     s.lineTo(4, 28);
                     s.closeSubpath();
                     FillShaded(p, s, QColor(190, 140, 80), QPointF(0, 8), QPointF(0, 28), 1.0);
                     p.setPen(Pen(QColor(80, 50, 25), 2));
                     p.drawLine(QPointF(12, 18), QPointF(w - 18, 18));
                     p.drawLine(QPointF(w - 24, 13), QPointF(w - 18, 18));
                     p.drawLine(QPointF(w - 24, 23), QPointF(w - 18, 18));
                 }});
    r.push_back({"stonewall.jpg", 128, 64, [](QPainter& p, Rng& g, int w, int h) {
                     p.fillRect(QRectF(0, 0, w, h), QColor(90, 84, 76));
                     for (int row = 0; row < 4; ++row)
                         for (int k = -1; k < 5; ++k) {
                             const double bw = 32, x = k * bw + (row % 2) * bw / 2, y = row * 16;
                             QPainterPath b;
                             b.addRoundedRect(QRectF(x + 1, y + 1, bw - 2, 14), 2, 2);
                             FillShaded(p, b, Shade(QColor(168, 160, 146), g.Range(0.8, 1.1)),
                                        QPointF(0, y), QPointF(0, y + 16), 0);
                         }
                 }});
    r.push_back({"poster.jpg", 48, 64, [](QPainter& p, Rng&, int w, int h) {
                     p.fillRect(QRectF(0, 0, w, h), QColor(60, 40, 30));
                     p.fillRect(QRectF(3, 3, w - 6, h - 6), QColor(235, 225, 195));
                     p.fillRect(QRectF(6, 6, w - 12, 24), QColor(190, 50, 40));
                     DrawPixelText(p, "B", QPointF(w / 2.0 - 4.5, 9), 3.6, QColor(250, 240, 210));
                     for (int k = 0; k < 5; ++k)
                         p.fillRect(QRectF(7, 36 + k * 5, w - 14 - (k % 2) * 8, 2),
                                    QColor(80, 70, 60));
                 }});
    return r;
}

NamedImage Make(const Recipe& r, uint64_t seed) {
    QImage img = NewCanvas(r.W, r.H);
    QPainter p;
    BeginPainter(p, img);
    Rng rng(seed);
    r.Paint(p, rng, r.W, r.H);
    p.end();
    const std::string name = r.Name;
    if (name.ends_with(".jpg")) {
        QImage opaque(img.size(), QImage::Format_RGB32);
        opaque.fill(Qt::black);
        QPainter q(&opaque);
        q.drawImage(0, 0, img);
        q.end();
        return {name, opaque};
    }
    return {name, KeyOnGreen(img)};
}

}  // namespace

std::vector<NamedImage> SceneryImages() {
    std::vector<NamedImage> out;
    uint64_t seed = 1000;
    for (const auto& r : Catalogue()) out.push_back(Make(r, seed++));
    for (const auto& r : Extras()) out.push_back(Make(r, seed++));
    return out;
}

}  // namespace terramold::art
