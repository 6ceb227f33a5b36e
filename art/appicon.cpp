// SPDX-License-Identifier: GPL-3.0-or-later

#include "appicon.h"

#include <QBuffer>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTransform>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace terramold::art {

namespace {

// The hill of the application icon, in its 64 x 64 box.
const QPointF Ground[] = {{2, 62},  {2, 40},  {14, 30}, {26, 36},
                          {38, 20}, {50, 28}, {62, 24}, {62, 62}};
const QPointF GroundBase(32, 62);

struct Palette {
    QColor SkyTop, SkyBottom, Frame;
    QColor Grass[4];
};

const Palette Colours = {QColor(0x3A, 0x7B, 0xD5),
                         QColor(0xA8, 0xD8, 0xF0),
                         QColor(0x1C, 0x3F, 0x70),
                         {QColor(0x3C, 0x8D, 0x2F), QColor(0x5F, 0xB0, 0x3A),
                          QColor(0x2E, 0x6E, 0x25), QColor(0x72, 0xC0, 0x45)}};
// The old polymap format: the same picture, faded.
const Palette Faded = {QColor(0x7A, 0x86, 0x94),
                       QColor(0xC4, 0xCC, 0xD2),
                       QColor(0x4A, 0x50, 0x58),
                       {QColor(0x6E, 0x80, 0x66), QColor(0x86, 0x98, 0x7A),
                        QColor(0x5E, 0x6E, 0x58), QColor(0x96, 0xA6, 0x88)}};

// The sky tile with the hill on it, the whole 64 x 64 picture mapped by `to`; the frame and the
// vertex mark only when the picture is large enough to show them.
void AddHill(std::vector<IconLayer>& out, const QTransform& to, double radius, const Palette& c,
             bool frameAndMark) {
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2, 2, 60, 60), radius, radius);
    tile = to.map(tile);
    IconLayer sky;
    sky.Path = tile;
    sky.GradientTop = c.SkyTop;
    sky.Fill = c.SkyBottom;
    sky.GradientFrom = to.map(QPointF(0, 2)).y();
    sky.GradientTo = to.map(QPointF(0, 62)).y();
    out.push_back(sky);

    // Triangles with a colour at each corner, drawn as fans of flat shades, cut to the tile.
    for (size_t i = 1; i + 1 < std::size(Ground); ++i) {
        QPainterPath tri;
        tri.moveTo(to.map(Ground[i]));
        tri.lineTo(to.map(Ground[i + 1]));
        tri.lineTo(to.map(GroundBase));
        tri.closeSubpath();
        IconLayer shade;
        shade.Path = tri.intersected(tile);
        shade.Fill = c.Grass[i % std::size(c.Grass)];
        out.push_back(shade);
    }
    // The edges an editor shows in wireframe.
    const double scale = to.m11();
    IconLayer edges;
    edges.Path.moveTo(to.map(Ground[1]));
    for (size_t i = 2; i + 1 < std::size(Ground); ++i) edges.Path.lineTo(to.map(Ground[i]));
    for (size_t i = 1; i + 1 < std::size(Ground); ++i) {
        edges.Path.moveTo(to.map(Ground[i]));
        edges.Path.lineTo(to.map(GroundBase));
    }
    edges.Stroke = QColor(255, 255, 255, 200);
    edges.StrokeWidth = 1.4 * scale;
    out.push_back(edges);
    if (!frameAndMark) return;
    // The vertex being placed.
    IconLayer mark;
    mark.Path.addEllipse(to.map(Ground[4]), 3.5 * scale, 3.5 * scale);
    mark.Fill = QColor(0xFF, 0xD8, 0x30);
    mark.Stroke = QColor(0x20, 0x20, 0x20);
    mark.StrokeWidth = 1.2 * scale;
    out.push_back(mark);
    IconLayer frame;
    frame.Path = tile;
    frame.Stroke = c.Frame;
    frame.StrokeWidth = 1.5 * scale;
    out.push_back(frame);
}

// A page with its top right corner folded, and the hill on it.
void AddPage(std::vector<IconLayer>& out, const Palette& c) {
    const QColor paper(0xF6, 0xF6, 0xF2), line(0x5C, 0x5C, 0x5C);
    IconLayer page;
    page.Path.moveTo(10, 3);
    page.Path.lineTo(42, 3);
    page.Path.lineTo(54, 15);
    page.Path.lineTo(54, 61);
    page.Path.lineTo(10, 61);
    page.Path.closeSubpath();
    page.Fill = paper;
    page.Stroke = line;
    page.StrokeWidth = 1.5;
    out.push_back(page);
    IconLayer fold;
    fold.Path.moveTo(42, 3);
    fold.Path.lineTo(42, 15);
    fold.Path.lineTo(54, 15);
    fold.Path.closeSubpath();
    fold.Fill = QColor(0xD6, 0xD6, 0xCE);
    fold.Stroke = line;
    fold.StrokeWidth = 1.2;
    out.push_back(fold);
    // The picture in the page's lower part: the 64-unit hill in a 36-unit square.
    const double side = 36, scale = side / 60;
    QTransform to;
    to.translate(14 - 2 * scale, 21 - 2 * scale);
    to.scale(scale, scale);
    AddHill(out, to, 4, c, false);
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string Colour(const QColor& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red(), c.green(), c.blue());
    return text;
}

std::string PathData(const QPainterPath& path) {
    std::string d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
            case QPainterPath::MoveToElement:
                d += "M";
                break;
            case QPainterPath::LineToElement:
                d += "L";
                break;
            case QPainterPath::CurveToElement:
                d += "C";
                break;
            case QPainterPath::CurveToDataElement:
                d += " ";
                break;
        }
        d += Number(e.x) + " " + Number(e.y);
    }
    return d;
}

}  // namespace

std::vector<IconLayer> IconLayers(IconKind kind) {
    std::vector<IconLayer> layers;
    switch (kind) {
        case IconKind::Application:
            AddHill(layers, QTransform(), 10, Colours, true);
            break;
        case IconKind::MapFile:
            AddPage(layers, Colours);
            break;
        case IconKind::PolymapFile:
            AddPage(layers, Faded);
            break;
    }
    return layers;
}

QImage DrawIcon(const std::vector<IconLayer>& layers, int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    for (const IconLayer& l : layers) {
        if (l.Fill.isValid()) {
            if (l.GradientTop.isValid()) {
                QLinearGradient g(0, l.GradientFrom, 0, l.GradientTo);
                g.setColorAt(0, l.GradientTop);
                g.setColorAt(1, l.Fill);
                p.fillPath(l.Path, g);
            } else {
                p.fillPath(l.Path, l.Fill);
            }
        }
        if (l.Stroke.isValid())
            p.strokePath(
                l.Path, QPen(l.Stroke, l.StrokeWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    }
    p.end();
    return img;
}

std::string IconSvg(const std::vector<IconLayer>& layers) {
    std::string defs, body;
    int gradients = 0;
    for (const IconLayer& l : layers) {
        std::string fill = "none";
        if (l.Fill.isValid() && l.GradientTop.isValid()) {
            const std::string id = "g" + std::to_string(++gradients);
            defs += "    <linearGradient id=\"" + id +
                    "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" + Number(l.GradientFrom) +
                    "\" x2=\"0\" y2=\"" + Number(l.GradientTo) +
                    "\">\n      <stop offset=\"0\" "
                    "stop-color=\"" +
                    Colour(l.GradientTop) +
                    "\"/>\n      <stop offset=\"1\" "
                    "stop-color=\"" +
                    Colour(l.Fill) + "\"/>\n    </linearGradient>\n";
            fill = "url(#" + id + ")";
        } else if (l.Fill.isValid()) {
            fill = Colour(l.Fill);
        }
        body += "  <path d=\"" + PathData(l.Path) + "\" fill=\"" + fill + "\"";
        if (l.Fill.isValid() && l.Fill.alpha() != 255)
            body += " fill-opacity=\"" + Number(l.Fill.alphaF()) + "\"";
        if (l.Stroke.isValid()) {
            body += " stroke=\"" + Colour(l.Stroke) + "\" stroke-width=\"" + Number(l.StrokeWidth) +
                    "\" stroke-linecap=\"square\" stroke-linejoin=\"bevel\"";
            if (l.Stroke.alpha() != 255)
                body += " stroke-opacity=\"" + Number(l.Stroke.alphaF()) + "\"";
        }
        body += "/>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
           "viewBox=\"0 0 64 64\">\n" +
           (defs.empty() ? std::string() : "  <defs>\n" + defs + "  </defs>\n") + body + "</svg>\n";
}

QImage AppIcon(int size) {
    return DrawIcon(IconLayers(IconKind::Application), size);
}

bool SaveAppIcons(const std::filesystem::path& dir, std::string& error) {
    struct Icon {
        IconKind Kind;
        const char* Context;
        const char* Name;
    };
    const Icon icons[] = {{IconKind::Application, "apps", "terramold"},
                          {IconKind::MapFile, "mimetypes", "application-x-korvan-map"},
                          {IconKind::PolymapFile, "mimetypes", "application-x-korvan-polymap"}};
    const auto folder = [&](const std::string& box, const char* context) {
        const std::filesystem::path f = dir / "hicolor" / box / context;
        std::error_code ec;
        std::filesystem::create_directories(f, ec);
        return f;
    };
    for (const Icon& icon : icons) {
        const std::vector<IconLayer> layers = IconLayers(icon.Kind);
        for (int size : {16, 32, 48, 64, 128, 256}) {
            const std::string box = std::to_string(size) + "x" + std::to_string(size);
            const std::filesystem::path file =
                folder(box, icon.Context) / (std::string(icon.Name) + ".png");
            if (!DrawIcon(layers, size).save(QString::fromStdString(file.string()), "PNG")) {
                error = "cannot write " + file.string();
                return false;
            }
        }
        const std::filesystem::path svg =
            folder("scalable", icon.Context) / (std::string(icon.Name) + ".svg");
        std::ofstream out(svg, std::ios::binary | std::ios::trunc);
        out << IconSvg(layers);
        out.close();
        if (!out) {
            error = "cannot write " + svg.string();
            return false;
        }
    }
    return true;
}

bool SaveWindowsIcon(const std::filesystem::path& file, std::string& error) {
    // An ICO file whose pictures are PNGs, as Windows reads them since Vista: a directory of
    // little-endian entries, then the pictures.
    const std::vector<IconLayer> layers = IconLayers(IconKind::Application);
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
    std::vector<QByteArray> pictures;
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!DrawIcon(layers, size).save(&buffer, "PNG")) {
            error = "cannot draw the " + std::to_string(size) + " pixel icon";
            return false;
        }
        pictures.push_back(png);
    }
    QByteArray ico;
    const auto le = [&ico](uint32_t value, int bytes) {
        for (int k = 0; k < bytes; ++k) ico.append(static_cast<char>((value >> (8 * k)) & 0xFF));
    };
    le(0, 2);
    le(1, 2);  // an icon, not a cursor
    le(static_cast<uint32_t>(pictures.size()), 2);
    uint32_t offset = static_cast<uint32_t>(6 + 16 * pictures.size());
    for (size_t k = 0; k < pictures.size(); ++k) {
        le(sizes[k] >= 256 ? 0 : static_cast<uint32_t>(sizes[k]), 1);  // 0 stands for 256
        le(sizes[k] >= 256 ? 0 : static_cast<uint32_t>(sizes[k]), 1);
        le(0, 1);   // no palette
        le(0, 1);   // reserved
        le(1, 2);   // colour planes
        le(32, 2);  // bits per pixel
        le(static_cast<uint32_t>(pictures[k].size()), 4);
        le(offset, 4);
        offset += static_cast<uint32_t>(pictures[k].size());
    }
    for (const QByteArray& png : pictures) ico.append(png);
    QFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(ico) != ico.size()) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace terramold::art
