// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons.h"

#include <QLinearGradient>
#include <QPen>
#include <QRadialGradient>
#include <cmath>

namespace terramold::art {

namespace {

// Sizes follow where the renderer puts each icon: a waypoint at minus (7, 7), a vertex marker at
// minus (3, 3), a spawn point at minus (16, 16), a collider of size s at minus (s/2, s/2); the
// link texture is 5 pixels long, the line texture 10.
constexpr int WaypointSize = 14;
constexpr int VertexSize = 6;
constexpr int SpawnSize = 32;

QImage Waypoint(bool path2) {
    QImage img = NewCanvas(WaypointSize, WaypointSize);
    QPainter p;
    BeginPainter(p, img);
    const QPointF c(7, 7);
    QPainterPath shape;
    if (path2) {
        // Path 2 is tinted when drawn, so its shape tells it apart, not only its colour.
        shape.moveTo(7, 0.8);
        shape.lineTo(13.2, 7);
        shape.lineTo(7, 13.2);
        shape.lineTo(0.8, 7);
        shape.closeSubpath();
        FillShaded(p, shape, QColor(255, 214, 150), QPointF(2, 2), QPointF(12, 12), 0.9);
    } else {
        shape.addEllipse(c, 5.6, 5.6);
        FillShaded(p, shape, QColor(120, 190, 255), QPointF(2, 2), QPointF(12, 12), 0.9);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(c, 1.7, 1.7);
    p.end();
    return KeyOnGreen(img);
}

QImage SelectedWaypoint() {
    QImage img = NewCanvas(WaypointSize, WaypointSize);
    QPainter p;
    BeginPainter(p, img);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 20, 0), 3.4));
    p.drawEllipse(QPointF(7, 7), 5.3, 5.3);
    p.setPen(QPen(QColor(255, 220, 40), 1.8));
    p.drawEllipse(QPointF(7, 7), 5.3, 5.3);
    p.end();
    return KeyOnGreen(img);
}

// Stretched along x between two points and tinted; brighter towards its end, so a link shows
// which way it leads.
QImage Segment(int length, int thickness, int startLevel) {
    QImage img(length, thickness, QImage::Format_RGB32);
    for (int x = 0; x < length; ++x) {
        const int level = startLevel + (255 - startLevel) * x / std::max(1, length - 1);
        for (int y = 0; y < thickness; ++y) {
            const bool middle = y == thickness / 2;
            const int v = middle ? level : level * 3 / 4;
            img.setPixel(x, y, qRgb(v, v, v));
        }
    }
    return img;
}

QImage Collider(int size) {
    QImage img = NewCanvas(size, size);
    QPainter p;
    BeginPainter(p, img);
    const double r = size / 2.0;
    const QPointF c(r, r);
    QRadialGradient g(c * 0.8, r);
    g.setColorAt(0, QColor(255, 140, 90));
    g.setColorAt(1, QColor(200, 40, 30));
    p.setPen(QPen(QColor(90, 10, 10), size >= 24 ? 2.0 : 1.4));
    p.setBrush(g);
    p.drawEllipse(c, r - 1, r - 1);
    p.setPen(QPen(QColor(255, 235, 220), size >= 24 ? 1.6 : 1.1));
    const double arm = r * 0.45;
    p.drawLine(QPointF(r - arm, r), QPointF(r + arm, r));
    p.drawLine(QPointF(r, r - arm), QPointF(r, r + arm));
    p.end();
    return KeyOnGreen(img);
}

// One tile of the screen-fixed grid: a line along its top and its left edge, so tiles laid side
// by side make the grid, and a dotted line through the middle.
QImage GridTile() {
    QImage img(150, 120, QImage::Format_RGB32);
    img.fill(KeyGreen);
    const QRgb line = qRgb(30, 40, 70), dot = qRgb(60, 70, 110);
    for (int x = 0; x < 150; ++x) img.setPixel(x, 0, line);
    for (int y = 0; y < 120; ++y) img.setPixel(0, y, line);
    for (int x = 2; x < 150; x += 4) img.setPixel(x, 60, dot);
    for (int y = 2; y < 120; y += 4) img.setPixel(75, y, dot);
    return img;
}

QImage VertexMarker() {
    // Tinted green, yellow or red for the three corners: a light square with a dark rim.
    QImage img(VertexSize, VertexSize, QImage::Format_RGB32);
    for (int y = 0; y < VertexSize; ++y)
        for (int x = 0; x < VertexSize; ++x) {
            const bool rim = x == 0 || y == 0 || x == VertexSize - 1 || y == VertexSize - 1;
            img.setPixel(x, y, rim ? qRgb(70, 70, 70) : qRgb(255, 255, 255));
        }
    return img;
}

// Lemon stripes: the multi-selection is drawn with this texture in place of the map's own.
QImage SelectionTexture() {
    const int n = 64;
    QImage img(n, n, QImage::Format_RGB32);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int d = (x + y) % 16;
            const bool stripe = d < 6;
            const bool rim = d == 6 || d == 15;
            QRgb c = stripe ? qRgb(255, 236, 60) : rim ? qRgb(230, 190, 40) : qRgb(255, 250, 190);
            img.setPixel(x, y, c);
        }
    return img;
}

// --- spawn icons -------------------------------------------------------------------------------

struct Icon {
    QImage img = NewCanvas(SpawnSize, SpawnSize);
    QPainter p;
    Icon() { BeginPainter(p, img); }
    QImage Done() {
        p.end();
        return KeyOnGreen(img);
    }
};

void Soldier(QPainter& p, const QColor& body, const char* number) {
    // Shadow on the ground, legs, body, arms, head with a helmet of the team colour.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40, 150));
    p.drawEllipse(QPointF(16, 29.5), 8, 2);
    const QColor dark = Shade(body, 0.55);
    QPainterPath legs;
    legs.moveTo(12, 19);
    legs.lineTo(11, 29);
    legs.lineTo(14.5, 29);
    legs.lineTo(16, 22);
    legs.lineTo(17.5, 29);
    legs.lineTo(21, 29);
    legs.lineTo(20, 19);
    legs.closeSubpath();
    FillOutlined(p, legs, dark, 1.0);
    QPainterPath torso;
    torso.addRoundedRect(QRectF(10.5, 10.5, 11, 10.5), 3, 3);
    FillShaded(p, torso, body, QPointF(10, 10), QPointF(22, 21), 1.0);
    QPainterPath arms;
    arms.addRoundedRect(QRectF(7.5, 11.5, 3.5, 8.5), 1.5, 1.5);
    arms.addRoundedRect(QRectF(21, 11.5, 3.5, 8.5), 1.5, 1.5);
    FillOutlined(p, arms, Shade(body, 0.8), 1.0);
    QPainterPath head;
    head.addEllipse(QPointF(16, 6.8), 4.2, 4.2);
    FillOutlined(p, head, QColor(236, 190, 150), 1.0);
    QPainterPath helmet;
    helmet.moveTo(11.5, 6.5);
    helmet.cubicTo(11.5, 1.0, 20.5, 1.0, 20.5, 6.5);
    helmet.closeSubpath();
    FillOutlined(p, helmet, Shade(body, 0.85), 0.8);
    if (number) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 20));
        p.drawRoundedRect(QRectF(12, 11, 8, 12), 1.5, 1.5);
        DrawPixelText(p, number, QPointF(13, 12), 2, QColor(255, 255, 255));
    }
}

void Flag(QPainter& p, const QColor& cloth, bool star) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40, 150));
    p.drawEllipse(QPointF(10, 29.5), 6, 1.8);
    QPainterPath pole;
    pole.addRoundedRect(QRectF(8.5, 2, 3, 27.5), 1.2, 1.2);
    FillShaded(p, pole, QColor(150, 120, 90), QPointF(8, 0), QPointF(12, 0), 0.8);
    QPainterPath knob;
    knob.addEllipse(QPointF(10, 2.5), 2.4, 2.4);
    FillOutlined(p, knob, QColor(230, 200, 80), 0.8);
    QPainterPath c;
    c.moveTo(11.5, 4.5);
    c.cubicTo(17, 2.0, 22, 7.5, 29.5, 4.5);
    c.lineTo(29.5, 17.5);
    c.cubicTo(22, 20.5, 17, 15.0, 11.5, 17.5);
    c.closeSubpath();
    FillShaded(p, c, cloth, QPointF(12, 4), QPointF(29, 18), 1.1);
    if (star) {
        QPainterPath s;
        for (int k = 0; k < 10; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 5, r = k % 2 ? 2.0 : 4.6;
            QPointF pt(20.5 + r * std::cos(a), 11 + r * std::sin(a));
            k ? s.lineTo(pt) : s.moveTo(pt);
        }
        s.closeSubpath();
        FillOutlined(p, s, QColor(250, 250, 250), 0.6);
    }
}

void Grenade(QPainter& p, QPointF c, double scale, const QColor& body) {
    p.save();
    p.translate(c);
    p.scale(scale, scale);
    QPainterPath b;
    b.addEllipse(QPointF(0, 3), 7.5, 9);
    FillShaded(p, b, body, QPointF(-7, -6), QPointF(7, 12), 1.1);
    // The segments of the casing.
    p.setPen(QPen(Shade(body, 0.5), 1.0));
    p.drawLine(QPointF(-7, 3), QPointF(7, 3));
    p.drawLine(QPointF(-5.5, -2.5), QPointF(5.5, -2.5));
    p.drawLine(QPointF(-5.5, 8.5), QPointF(5.5, 8.5));
    p.drawLine(QPointF(0, -6), QPointF(0, 12));
    QPainterPath top;
    top.addRoundedRect(QRectF(-3, -9.5, 6, 4.5), 1, 1);
    FillOutlined(p, top, QColor(170, 170, 160), 0.8);
    QPainterPath lever;
    lever.moveTo(2.5, -9.0);
    lever.cubicTo(7, -9.5, 8.5, -6, 8.0, 1);
    lever.lineTo(6.5, 1);
    lever.cubicTo(7, -5, 5.5, -7.5, 2.5, -7.3);
    lever.closeSubpath();
    FillOutlined(p, lever, QColor(190, 190, 180), 0.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 200, 60), 1.3));
    p.drawEllipse(QPointF(-5, -8.5), 2.6, 2.6);
    p.restore();
}

void Badge(QPainter& p, const QColor& fill) {
    QPainterPath b;
    b.addEllipse(QPointF(16, 16), 14.5, 14.5);
    QRadialGradient g(QPointF(12, 11), 18);
    g.setColorAt(0, Shade(fill, 1.5));
    g.setColorAt(1, Shade(fill, 0.75));
    p.setPen(QPen(QColor(20, 20, 20), 2.0));
    p.setBrush(g);
    p.drawPath(b);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.2));
    p.drawEllipse(QPointF(16, 16), 12.3, 12.3);
}

QImage SpawnIcon(int type) {
    Icon ic;
    QPainter& p = ic.p;
    const QColor red(220, 40, 40), blue(40, 90, 230), yellow(240, 210, 40), green(40, 170, 50);
    switch (type) {
        case 0:
            Soldier(p, QColor(200, 200, 195), nullptr);
            break;
        case 1:
            Soldier(p, red, "1");
            break;
        case 2:
            Soldier(p, blue, "2");
            break;
        case 3:
            Soldier(p, yellow, "3");
            break;
        case 4:
            Soldier(p, green, "4");
            break;
        case 5:
            Flag(p, red, false);
            break;
        case 6:
            Flag(p, blue, false);
            break;
        case 14:
            Flag(p, yellow, true);
            break;
        case 7:
            Grenade(p, QPointF(15, 17), 1.25, QColor(90, 120, 50));
            break;
        case 9:
            Grenade(p, QPointF(9.5, 12.5), 0.72, QColor(200, 90, 40));
            Grenade(p, QPointF(22.5, 12.5), 0.72, QColor(200, 90, 40));
            Grenade(p, QPointF(16, 22), 0.72, QColor(200, 90, 40));
            break;
        case 8: {
            QPainterPath handle;
            handle.addRoundedRect(QRectF(11, 3, 10, 6), 2, 2);
            handle.addRoundedRect(QRectF(13.5, 5.5, 5, 4), 1, 1);
            handle.setFillRule(Qt::OddEvenFill);
            FillOutlined(p, handle, QColor(120, 120, 120), 0.8);
            QPainterPath box;
            box.addRoundedRect(QRectF(3, 8, 26, 20), 3.5, 3.5);
            FillShaded(p, box, QColor(245, 245, 240), QPointF(3, 8), QPointF(29, 28), 1.2);
            QPainterPath cross;
            cross.addRect(QRectF(13, 11, 6, 14));
            cross.addRect(QRectF(9, 15, 14, 6));
            cross.setFillRule(Qt::WindingFill);
            FillOutlined(p, cross.simplified(), QColor(225, 30, 30), 0.6);
            break;
        }
        case 10: {
            QPainterPath v;
            v.moveTo(8, 3);
            v.lineTo(13, 3);
            v.cubicTo(13.5, 9, 18.5, 9, 19, 3);
            v.lineTo(24, 3);
            v.lineTo(24.5, 10);
            v.lineTo(28, 13);
            v.lineTo(27, 29);
            v.lineTo(5, 29);
            v.lineTo(4, 13);
            v.lineTo(7.5, 10);
            v.closeSubpath();
            FillShaded(p, v, QColor(70, 95, 120), QPointF(4, 3), QPointF(28, 29), 1.2);
            p.setPen(QPen(QColor(35, 50, 65), 1.2));
            p.drawLine(QPointF(16, 12), QPointF(16, 28));
            p.drawLine(QPointF(7, 19), QPointF(25, 19));
            p.drawLine(QPointF(7, 24), QPointF(25, 24));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(220, 200, 90));
            p.drawRect(QRectF(9, 13.5, 4, 2.5));
            p.drawRect(QRectF(19, 13.5, 4, 2.5));
            break;
        }
        case 11: {
            Badge(p, QColor(150, 40, 10));
            QPainterPath f;
            f.moveTo(16, 4.5);
            f.cubicTo(22, 11, 25, 15, 23.5, 21);
            f.cubicTo(22.5, 26, 19, 28, 16, 28);
            f.cubicTo(12, 28, 8.5, 25.5, 8.5, 20.5);
            f.cubicTo(8.5, 16, 11.5, 14, 12.5, 10.5);
            f.cubicTo(14, 13, 14, 15, 14.5, 16);
            f.cubicTo(16.5, 12, 17, 8, 16, 4.5);
            FillShaded(p, f, QColor(255, 140, 20), QPointF(16, 5), QPointF(16, 28), 0.8);
            QPainterPath inner;
            inner.moveTo(16, 15);
            inner.cubicTo(20, 19, 20.5, 22, 19.5, 24);
            inner.cubicTo(18.5, 26.5, 13.5, 26.5, 12.5, 24);
            inner.cubicTo(11.5, 21.5, 14, 19, 16, 15);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 235, 110));
            p.drawPath(inner);
            break;
        }
        case 12: {
            Badge(p, QColor(120, 0, 20));
            QPainterPath skull;
            skull.addEllipse(QPointF(16, 13.5), 8.5, 8);
            skull.addRoundedRect(QRectF(11, 17, 10, 8.5), 2, 2);
            skull.setFillRule(Qt::WindingFill);
            FillOutlined(p, skull.simplified(), QColor(245, 240, 225), 0.8);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(160, 0, 10));
            QPainterPath eyes;
            eyes.moveTo(9.5, 11);
            eyes.lineTo(15, 13.5);
            eyes.lineTo(14, 17);
            eyes.lineTo(10, 16);
            eyes.closeSubpath();
            eyes.moveTo(22.5, 11);
            eyes.lineTo(17, 13.5);
            eyes.lineTo(18, 17);
            eyes.lineTo(22, 16);
            eyes.closeSubpath();
            p.drawPath(eyes);
            p.setBrush(QColor(40, 20, 20));
            for (int k = 0; k < 4; ++k) p.drawRect(QRectF(12.2 + k * 2.2, 22, 1.2, 3));
            break;
        }
        case 13: {
            Badge(p, QColor(70, 30, 120));
            // A cloaked shape: only its outline shows, and the eyes.
            QPainterPath ghost;
            ghost.moveTo(9, 27);
            ghost.lineTo(9, 13);
            ghost.cubicTo(9, 5, 23, 5, 23, 13);
            ghost.lineTo(23, 27);
            ghost.lineTo(20.5, 24.5);
            ghost.lineTo(18, 27);
            ghost.lineTo(16, 24.5);
            ghost.lineTo(14, 27);
            ghost.lineTo(11.5, 24.5);
            ghost.closeSubpath();
            p.setBrush(QColor(150, 110, 210));
            p.setPen(QPen(QColor(120, 255, 255), 1.3, Qt::DashLine));
            p.drawPath(ghost);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 60, 60));
            p.drawEllipse(QPointF(13, 14), 2, 1.4);
            p.drawEllipse(QPointF(19, 14), 2, 1.4);
            break;
        }
        case 15: {
            // A recurve bow with its string and an arrow across it.
            QPainterPath bow;
            bow.moveTo(8, 2.5);
            bow.cubicTo(14, 3, 27, 12, 25.5, 16);
            bow.cubicTo(27, 20, 14, 29, 8, 29.5);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(50, 25, 5), 4.2, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(bow);
            p.setPen(QPen(QColor(170, 100, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(bow);
            p.setPen(QPen(QColor(230, 230, 220), 0.9));
            p.drawLine(QPointF(8.5, 3), QPointF(8.5, 29));
            p.setPen(QPen(QColor(40, 30, 20), 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3, 16), QPointF(27, 16));
            QPainterPath head;
            head.moveTo(31, 16);
            head.lineTo(26, 13);
            head.lineTo(26, 19);
            head.closeSubpath();
            FillOutlined(p, head, QColor(180, 180, 190), 0.6);
            QPainterPath feathers;
            feathers.moveTo(2, 13);
            feathers.lineTo(6, 13);
            feathers.lineTo(8, 16);
            feathers.lineTo(6, 19);
            feathers.lineTo(2, 19);
            feathers.lineTo(4, 16);
            feathers.closeSubpath();
            FillOutlined(p, feathers, QColor(220, 50, 40), 0.6);
            break;
        }
        case 16: {
            // A machine gun on a tripod.
            p.setPen(QPen(QColor(30, 30, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(14, 17), QPointF(6, 29));
            p.drawLine(QPointF(14, 17), QPointF(22, 29));
            p.drawLine(QPointF(14, 17), QPointF(14, 29));
            p.setPen(QPen(QColor(110, 110, 110), 1.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(14, 17), QPointF(6, 29));
            p.drawLine(QPointF(14, 17), QPointF(22, 29));
            p.drawLine(QPointF(14, 17), QPointF(14, 29));
            QPainterPath gun;
            gun.addRoundedRect(QRectF(4, 11, 16, 7), 1.5, 1.5);
            gun.addRect(QRectF(19, 12.5, 11, 3));
            gun.addRect(QRectF(1, 12, 4, 5));
            gun.setFillRule(Qt::WindingFill);
            FillShaded(p, gun.simplified(), QColor(80, 85, 90), QPointF(0, 11), QPointF(0, 18),
                       0.9);
            QPainterPath sight;
            sight.addRect(QRectF(9, 8, 5, 3));
            FillOutlined(p, sight, QColor(60, 60, 60), 0.6);
            QPainterPath belt;
            belt.addRoundedRect(QRectF(8, 18, 7, 5), 1, 1);
            FillOutlined(p, belt, QColor(200, 160, 60), 0.6);
            break;
        }
    }
    return ic.Done();
}

}  // namespace

std::vector<NamedImage> GfxImages() {
    std::vector<NamedImage> out;
    out.push_back({"WAYPOINT.BMP", Waypoint(false)});
    out.push_back({"WAYPOINT2.BMP", SelectedWaypoint()});
    out.push_back({"WAYPOINT3.BMP", Waypoint(true)});
    out.push_back({"BULLET.BMP", Segment(5, 3, 150)});
    const int sizes[4] = {12, 16, 24, 32};
    for (int k = 0; k < 4; ++k)
        out.push_back({"COLLIDER" + std::to_string(k) + ".BMP", Collider(sizes[k])});
    out.push_back({"GRID.BMP", GridTile()});
    out.push_back({"VERT.BMP", VertexMarker()});
    out.push_back({"LINE.BMP", Segment(10, 3, 255)});
    for (int t = 0; t < 17; ++t) out.push_back({std::to_string(t) + ".BMP", SpawnIcon(t)});
    out.push_back({"cytryna.bmp", SelectionTexture()});
    return out;
}

}  // namespace terramold::art
