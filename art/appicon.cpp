// SPDX-License-Identifier: GPL-3.0-or-later

#include "appicon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <system_error>

namespace terramold::art {

QImage AppIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // A rounded tile of sky.
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    QLinearGradient sky(0, 2, 0, 62);
    sky.setColorAt(0, QColor(0x3A, 0x7B, 0xD5));
    sky.setColorAt(1, QColor(0xA8, 0xD8, 0xF0));
    p.fillPath(tile, sky);
    p.setClipPath(tile);

    // The hill: triangles with a colour at each corner, drawn as fans of flat shades.
    const QPointF ground[] = {{2, 62},  {2, 40},  {14, 30}, {26, 36},
                              {38, 20}, {50, 28}, {62, 24}, {62, 62}};
    const QColor grass[] = {QColor(0x3C, 0x8D, 0x2F), QColor(0x5F, 0xB0, 0x3A),
                            QColor(0x2E, 0x6E, 0x25), QColor(0x72, 0xC0, 0x45)};
    const QPointF base(32, 62);
    for (size_t i = 1; i + 1 < std::size(ground); ++i) {
        const QPointF tri[] = {ground[i], ground[i + 1], base};
        p.setPen(Qt::NoPen);
        p.setBrush(grass[i % std::size(grass)]);
        p.drawPolygon(tri, 3);
    }
    // The edges an editor shows in wireframe.
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(ground + 1, static_cast<int>(std::size(ground)) - 2);
    for (size_t i = 1; i + 1 < std::size(ground); ++i) p.drawLine(ground[i], base);
    // The vertex being placed.
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.2));
    p.setBrush(QColor(0xFF, 0xD8, 0x30));
    p.drawEllipse(ground[4], 3.5, 3.5);
    p.setClipping(false);
    p.setPen(QPen(QColor(0x1C, 0x3F, 0x70), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tile);
    p.end();
    return img;
}

bool SaveAppIcons(const std::filesystem::path& dir, std::string& error) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string box = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = dir / "hicolor" / box / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::filesystem::path file = folder / "terramold.png";
        if (ec || !AppIcon(size).save(QString::fromStdString(file.string()), "PNG")) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace terramold::art
