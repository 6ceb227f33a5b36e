// SPDX-License-Identifier: GPL-3.0-or-later

#include "preview.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <map>

#include "document/gamefolders.h"
#include "document/mapfile.h"
#include "document/polymapfile.h"
#include "paint.h"

namespace terramold::art {

namespace {

QImage LoadKeyed(const std::filesystem::path& file) {
    QImage img(QString::fromStdString(file.string()));
    if (img.isNull()) return img;
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* l = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (l[x] == KeyGreen) l[x] = 0;
    }
    return img;
}

QImage Tinted(const QImage& src, uint32_t argb) {
    QImage img = src.copy();
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    for (int y = 0; y < img.height(); ++y) {
        QRgb* l = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            l[x] = qRgba(qRed(l[x]) * r / 255, qGreen(l[x]) * g / 255, qBlue(l[x]) * b / 255,
                         qAlpha(l[x]));
    }
    return img;
}

QColor Argb(uint32_t c) {
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, c >> 24);
}

}  // namespace

bool PreviewMap(const std::filesystem::path& mapFile, const std::filesystem::path& gameDir,
                const std::filesystem::path& out, int width, int height, std::string& error,
                const float* camera) {
    Document doc;
    FileReport r = mapFile.extension() == ".pmp" ? ReadPolymapFile(doc, mapFile.string())
                                                 : ReadMapFile(doc, mapFile.string());
    if (!r.Ok) {
        error = r.Error;
        return false;
    }
    const GameFolders f = GameFolders::FromGameDir(gameDir);
    TPolyMap& m = doc.Map;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int k = 1; k <= m.PolyCount; ++k)
        for (const auto& v : m.Vertices[static_cast<size_t>(k)]) {
            x0 = std::min(x0, v.X), y0 = std::min(y0, v.Y), x1 = std::max(x1, v.X),
            y1 = std::max(y1, v.Y);
        }
    double s = std::min(width / (x1 - x0 + 40.0), height / (y1 - y0 + 40.0));
    double ox = width / 2.0 - s * (x0 + x1) / 2, oy = height / 2.0 - s * (y0 + y1) / 2;
    if (camera) {
        s = 1;
        ox = width / 2.0 - camera[0];
        oy = height / 2.0 - camera[1];
    }

    QImage img(width, height, QImage::Format_ARGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The background runs over the whole sector area; only its middle shows.
    const double e = 25.0 * m.SectorsDivision;
    QLinearGradient bg(0, oy - s * e, 0, oy + s * e);
    bg.setColorAt(0, Argb(m.BackgroundColorTop));
    bg.setColorAt(1, Argb(m.BackgroundColorBottom));
    p.fillRect(img.rect(), bg);
    p.translate(ox, oy);
    p.scale(s, s);

    std::map<int, QImage> scenery;
    for (int e2 = 1; e2 <= doc.SceneryCount(); ++e2) {
        auto file = FindFileNoCase(f.SceneryDir(), doc.Scenery.Names[static_cast<size_t>(e2)]);
        if (file) scenery[e2] = LoadKeyed(*file);
    }
    auto props = [&](bool front) {
        for (int k = 1; k <= MaxProps; ++k) {
            const TMapProp& pr = doc.Props[k];
            if (!pr.Active || (pr.Level == 2) != front || !scenery.count(pr.Style)) continue;
            p.save();
            p.translate(pr.X, pr.Y);
            p.rotate(-pr.Rotation * 180.0 / M_PI);
            p.scale(pr.ScaleX, pr.ScaleY);
            p.setOpacity(pr.Alpha / 255.0);
            p.drawImage(0, 0, Tinted(scenery[pr.Style], pr.Color));
            p.restore();
        }
    };
    props(false);

    auto texFile = FindFileNoCase(f.TexturesDir(), doc.TextureName);
    QImage tex = texFile ? QImage(QString::fromStdString(texFile->string())) : QImage();
    for (int k = 1; k <= m.PolyCount; ++k) {
        const auto& v = m.Vertices[static_cast<size_t>(k)];
        QPainterPath tri;
        tri.moveTo(v[0].X, v[0].Y);
        tri.lineTo(v[1].X, v[1].Y);
        tri.lineTo(v[2].X, v[2].Y);
        tri.closeSubpath();
        int r2 = 0, g = 0, b = 0, a = 0;
        for (const auto& c : v) {
            r2 += (c.Color >> 16) & 0xFF, g += (c.Color >> 8) & 0xFF, b += c.Color & 0xFF,
                a += c.Color >> 24;
        }
        p.save();
        p.setPen(Qt::NoPen);
        p.setOpacity(a / 3.0 / 255.0);
        if (!tex.isNull()) {
            // From texture pixels to map units, through the three corners.
            QPolygonF from, to;
            for (const auto& c : v) {
                from << QPointF(c.Tu * tex.width(), c.Tv * tex.height());
                to << QPointF(c.X, c.Y);
            }
            const QTransform tf(from[1].x() - from[0].x(), from[1].y() - from[0].y(),
                                from[2].x() - from[0].x(), from[2].y() - from[0].y(), from[0].x(),
                                from[0].y());
            const QTransform tt(to[1].x() - to[0].x(), to[1].y() - to[0].y(), to[2].x() - to[0].x(),
                                to[2].y() - to[0].y(), to[0].x(), to[0].y());
            bool invertible = false;
            const QTransform inv = tf.inverted(&invertible);
            if (invertible) {
                QBrush brush(tex);
                brush.setTransform(inv * tt);
                p.setBrush(brush);
                p.drawPath(tri);
            }
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
        }
        p.setBrush(QColor(r2 / 3, g / 3, b / 3));
        p.drawPath(tri);
        p.restore();
    }
    props(true);

    auto icon = [&](const std::string& name) { return LoadKeyed(f.GfxDir() / name); };
    for (int k = 1; k <= MaxSpawns; ++k) {
        const auto& sp = doc.Spawns[k];
        if (!sp.Active) continue;
        p.drawImage(QPointF(sp.X - 16, sp.Y - 16), icon(std::to_string(sp.Team) + ".BMP"));
    }
    const int sizes[4] = {12, 16, 24, 32};
    for (int k = 1; k <= MaxColliders; ++k) {
        const auto& c = doc.Colliders[k];
        if (!c.Active) continue;
        for (int i = 0; i < 4; ++i)
            if (std::lround(c.Radius) == sizes[i]) {
                p.setOpacity(80 / 255.0);
                p.drawImage(QPointF(c.X - c.Radius / 2, c.Y - c.Radius / 2),
                            icon("COLLIDER" + std::to_string(i) + ".BMP"));
                p.setOpacity(1);
            }
    }
    for (int k = 1; k < MaxWaypoints; ++k) {
        const auto& w = m.Waypoints[k];
        if (!w.Active) continue;
        for (int c = 0; c < UsableConnections(w); ++c) {
            const auto& t = m.Waypoints[w.Connections[c]];
            p.setPen(QPen(QColor(80, 80, 80, 160), 2));
            p.drawLine(QPointF(w.X, w.Y), QPointF(t.X, t.Y));
            const QColor flag = t.Left    ? QColor(0x22, 0xFF, 0x22)
                                : t.Right ? QColor(0xFF, 0x22, 0x22)
                                : t.Up    ? QColor(0xFF, 0xFF, 0x22)
                                : t.Down  ? QColor(0x22, 0xFF, 0xFF)
                                          : QColor(0xDD, 0xDD, 0xDD);
            p.setPen(QPen(flag, 1));
            p.drawLine(QPointF(w.X, w.Y), QPointF(t.X, t.Y));
        }
    }
    for (int k = 1; k < MaxWaypoints; ++k) {
        const auto& w = m.Waypoints[k];
        if (w.Active)
            p.drawImage(QPointF(w.X - 7, w.Y - 7),
                        icon(w.Path == 1 ? "WAYPOINT.BMP" : "WAYPOINT3.BMP"));
    }
    p.end();
    if (!img.save(QString::fromStdString(out.string()), "PNG")) {
        error = "cannot write " + out.string();
        return false;
    }
    return true;
}

}  // namespace terramold::art
