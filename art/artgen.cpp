// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the game folder: the editor's icons, the textures, the scenery images and the demo
// maps, all drawn by this program. Run by the build; the same input gives the same files.
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "appicon.h"
#include "demomaps.h"
#include "icons.h"
#include "preview.h"
#include "sceneries.h"
#include "textures.h"

namespace fs = std::filesystem;
using namespace terramold::art;

namespace {

bool Save(const NamedImage& img, const fs::path& dir) {
    const fs::path file = dir / img.Name;
    const std::string ext = file.extension().string();
    const char* format = ext == ".png" ? "PNG" : ext == ".jpg" ? "JPG" : "BMP";
    if (!img.Image.save(QString::fromStdString(file.string()), format,
                        format[0] == 'J' ? 92 : -1)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

// The scenery images carry the date the demo maps record for them, so that opening a demo map
// and saving it gives the same bytes.
bool DateAsRecorded(const fs::path& file) {
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::ReadWrite)) return false;
    return f.setFileTime(QDateTime(QDate(2026, 12, 24), QTime(12, 0)),
                         QFileDevice::FileModificationTime);
}

bool SaveAll(const std::vector<NamedImage>& images, const fs::path& dir, bool dated = false) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "artgen: cannot create %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    for (const auto& i : images) {
        if (!Save(i, dir)) return false;
        if (dated && !DateAsRecorded(dir / i.Name)) {
            std::fprintf(stderr, "artgen: cannot date %s\n", (dir / i.Name).string().c_str());
            return false;
        }
    }
    return true;
}

// Green made transparent, as the editor shows the image.
QImage Keyed(const QImage& img, bool key) {
    QImage out = img.convertToFormat(QImage::Format_ARGB32);
    if (!key) return out;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (line[x] == KeyGreen) line[x] = 0;
    }
    return out;
}

// Every image on one sheet, small ones enlarged, over a light and a dark backdrop, with names.
bool ContactSheet(const std::vector<std::pair<std::string, std::vector<NamedImage>>>& groups,
                  const std::string& out) {
    const int cell = 170, cols = 8;
    int rows = 0;
    for (const auto& g : groups) rows += 1 + (static_cast<int>(g.second.size()) + cols - 1) / cols;
    QImage sheet(cols * cell, rows * cell / 1, QImage::Format_RGB32);
    sheet.fill(QColor(235, 235, 235));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    int row = 0;
    for (const auto& [title, images] : groups) {
        p.setPen(Qt::black);
        QFont f = p.font();
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(10, row * cell, cols * cell, cell), Qt::AlignLeft | Qt::AlignBottom,
                   QString::fromStdString(title));
        ++row;
        f.setPixelSize(12);
        f.setBold(false);
        p.setFont(f);
        for (size_t k = 0; k < images.size(); ++k) {
            const int cx = static_cast<int>(k % cols) * cell,
                      cy = (row + static_cast<int>(k / cols)) * cell;
            const QRect box(cx + 5, cy + 5, cell - 10, cell - 28);
            // Half light sky, half dark ground, so every edge shows.
            p.fillRect(QRect(box.left(), box.top(), box.width(), box.height() / 2),
                       QColor(170, 200, 230));
            p.fillRect(QRect(box.left(), box.top() + box.height() / 2, box.width(),
                             box.height() - box.height() / 2),
                       QColor(70, 60, 50));
            const bool key = images[k].Name != "cytryna.bmp" && !images[k].Name.ends_with(".jpg");
            QImage im = Keyed(images[k].Image, key);
            double s = std::min(static_cast<double>(box.width()) / im.width(),
                                static_cast<double>(box.height()) / im.height());
            s = s >= 1 ? std::min(6.0, std::floor(s)) : s;
            const QSize size(static_cast<int>(im.width() * s), static_cast<int>(im.height() * s));
            p.setRenderHint(QPainter::SmoothPixmapTransform, s < 1);
            p.drawImage(QRect(box.center().x() - size.width() / 2,
                              box.center().y() - size.height() / 2, size.width(), size.height()),
                        im);
            p.setPen(Qt::black);
            p.drawText(QRect(cx, cy + cell - 24, cell, 20), Qt::AlignCenter,
                       QString::fromStdString(images[k].Name + " " +
                                              std::to_string(images[k].Image.width()) + "x" +
                                              std::to_string(images[k].Image.height())));
        }
        row += (static_cast<int>(images.size()) + cols - 1) / cols;
    }
    p.end();
    return sheet.save(QString::fromStdString(out), "PNG");
}

}  // namespace

namespace {

// A finite number and nothing else.
bool ParseCoordinate(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string gameDir, sheet, appIcons, windowsIcon;
    std::vector<std::pair<std::string, std::string>> previews;
    struct View {
        std::string Map, Out;
        float Camera[2];
    };
    std::vector<View> views;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--game-dir") && i + 1 < argc)
            gameDir = argv[++i];
        else if (!std::strcmp(argv[i], "--contact-sheet") && i + 1 < argc)
            sheet = argv[++i];
        else if (!std::strcmp(argv[i], "--app-icons") && i + 1 < argc)
            appIcons = argv[++i];
        else if (!std::strcmp(argv[i], "--windows-icon") && i + 1 < argc)
            windowsIcon = argv[++i];
        else if (!std::strcmp(argv[i], "--preview") && i + 2 < argc) {
            previews.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
        } else if (!std::strcmp(argv[i], "--view") && i + 4 < argc) {
            float x = 0, y = 0;
            if (!ParseCoordinate(argv[i + 2], x) || !ParseCoordinate(argv[i + 3], y)) {
                std::fprintf(stderr, "%s: --view takes a map, two numbers X Y and a picture\n",
                             argv[0]);
                return 2;
            }
            views.push_back({argv[i + 1], argv[i + 4], {x, y}});
            i += 4;
        } else {
            std::fprintf(stderr,
                         "usage: %s --game-dir DIR [--app-icons DIR] [--windows-icon OUT.ico] "
                         "[--contact-sheet OUT.png] "
                         "[--preview MAP OUT.png] [--view MAP X Y OUT.png]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!appIcons.empty()) {
        std::string error;
        if (!SaveAppIcons(appIcons, error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (!windowsIcon.empty()) {
        std::string error;
        if (!SaveWindowsIcon(windowsIcon, error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (gameDir.empty() && sheet.empty() && appIcons.empty() && windowsIcon.empty()) {
        std::fprintf(stderr,
                     "usage: %s --game-dir DIR [--app-icons DIR] [--windows-icon OUT.ico] "
                     "[--contact-sheet OUT.png] "
                     "[--preview MAP OUT.png] [--view MAP X Y OUT.png]\n",
                     argv[0]);
        return 2;
    }
    const auto gfx = GfxImages();
    const auto textures = TextureImages();
    const auto sceneries = SceneryImages();
    if (!gameDir.empty()) {
        const fs::path root(gameDir);
        if (!SaveAll(gfx, root / "Terramold" / "GFX") || !SaveAll(textures, root / "Textures") ||
            !SaveAll(sceneries, root / "Scenery-gfx", true))
            return 1;
        std::string error;
        if (!WriteDemoMaps(root / "Maps", sceneries, error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
    }
    for (const auto& [map, png] : previews) {
        std::string error;
        if (gameDir.empty() || !PreviewMap(map, gameDir, png, 1600, 900, error)) {
            std::fprintf(stderr, "artgen: %s\n",
                         gameDir.empty() ? "--preview needs --game-dir" : error.c_str());
            return 1;
        }
    }
    for (const auto& v : views) {
        std::string error;
        if (gameDir.empty() || !PreviewMap(v.Map, gameDir, v.Out, 640, 480, error, v.Camera)) {
            std::fprintf(stderr, "artgen: %s\n",
                         gameDir.empty() ? "--view needs --game-dir" : error.c_str());
            return 1;
        }
    }
    if (!sheet.empty()) {
        // Names on the sheet need fonts, and fonts need an application; no display is used.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        // One sheet for everything, and pages of 24 to look at closely.
        std::vector<std::pair<std::string, std::vector<NamedImage>>> all = {
            {"GFX", gfx}, {"Textures", textures}, {"Scenery-gfx", sceneries}};
        bool ok = ContactSheet(all, sheet);
        const std::string stem = sheet.substr(0, sheet.size() - (sheet.ends_with(".png") ? 4 : 0));
        int page = 0;
        for (const auto& [title, images] : all)
            for (size_t k = 0; k < images.size(); k += 24) {
                std::vector<NamedImage> part(
                    images.begin() + static_cast<long>(k),
                    images.begin() + static_cast<long>(std::min(images.size(), k + 24)));
                ok = ok &&
                     ContactSheet({{title, part}}, stem + "-" + std::to_string(++page) + ".png");
            }
        if (!ok) {
            std::fprintf(stderr, "artgen: cannot write %s\n", sheet.c_str());
            return 1;
        }
    }
    return 0;
}
