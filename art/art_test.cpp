// SPDX-License-Identifier: GPL-3.0-or-later
// The game folder the build lays out: every file the editor loads, in the sizes the renderer
// assumes, with pure green where the picture is meant to be see-through, and demo maps that read
// back cleanly and show every kind of object.
#include <gtest/gtest.h>

#include <QImage>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "art/appicon.h"
#include "document/mapfile.h"
#include "document/polymapfile.h"
#include "platform/process.h"

namespace fs = std::filesystem;
using namespace terramold;

namespace {

const fs::path Game = TERRAMOLD_GAME_DIR;
const fs::path Gfx = Game / "Terramold" / "GFX";
constexpr QRgb Green = 0xFF00FF00;

QImage Load(const fs::path& file) {
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

// Pixels close to the key colour but not on it: a green fringe the key would leave visible.
int NearGreen(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += p != Green && qGreen(p) > 200 && qRed(p) < 70 && qBlue(p) < 70;
        }
    return n;
}

double GreenShare(const QImage& img) {
    long n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == Green;
    return static_cast<double>(n) / (img.width() * img.height());
}

struct IconCase {
    const char* Name;
    int W, H;
    enum { Shape, Opaque, GridLines } Kind;
};

// Sizes follow the offsets of the renderer: spawn icons at minus (16, 16), waypoints at minus
// (7, 7), the vertex marker at minus (3, 3), a collider of size s at minus (s/2, s/2); the link
// texture is stretched from 5 pixels, the line texture from 10.
const IconCase Icons[] = {
    {"WAYPOINT.BMP", 14, 14, IconCase::Shape},  {"WAYPOINT2.BMP", 14, 14, IconCase::Shape},
    {"WAYPOINT3.BMP", 14, 14, IconCase::Shape}, {"COLLIDER0.BMP", 12, 12, IconCase::Shape},
    {"COLLIDER1.BMP", 16, 16, IconCase::Shape}, {"COLLIDER2.BMP", 24, 24, IconCase::Shape},
    {"COLLIDER3.BMP", 32, 32, IconCase::Shape}, {"GRID.BMP", 150, 120, IconCase::GridLines},
    {"VERT.BMP", 6, 6, IconCase::Opaque},       {"BULLET.BMP", 5, 3, IconCase::Opaque},
    {"LINE.BMP", 10, 3, IconCase::Opaque},
};

TEST(GameFolder, EditorIconsHaveTheRendererSizesAndTheirTransparentColour) {
    for (const auto& c : Icons) {
        SCOPED_TRACE(c.Name);
        // The exact name: the editor loads them by these names.
        ASSERT_TRUE(fs::exists(Gfx / c.Name));
        const QImage img = Load(Gfx / c.Name);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.width(), c.W);
        EXPECT_EQ(img.height(), c.H);
        switch (c.Kind) {
            case IconCase::Shape:
                EXPECT_EQ(img.pixel(0, 0), Green);
                EXPECT_EQ(img.pixel(c.W - 1, c.H - 1), Green);
                EXPECT_LT(GreenShare(img), 0.7);
                EXPECT_EQ(NearGreen(img), 0);
                break;
            case IconCase::Opaque:  // tinted when drawn: no hole, light enough to take a tint
                EXPECT_EQ(GreenShare(img), 0.0);
                EXPECT_GE(qRed(img.pixel(c.W / 2, c.H / 2)), 200);
                break;
            case IconCase::GridLines:  // lines along the top and left edges, see-through inside
                EXPECT_NE(img.pixel(0, 0), Green);
                EXPECT_NE(img.pixel(c.W - 1, 0), Green);
                EXPECT_NE(img.pixel(0, c.H - 1), Green);
                EXPECT_GT(GreenShare(img), 0.9);
                break;
        }
    }
}

TEST(GameFolder, SpawnIconsAreCentredAndTellTheSeventeenTypesApart) {
    std::vector<QImage> icons;
    for (int t = 0; t < 17; ++t) {
        SCOPED_TRACE(t);
        const fs::path file = Gfx / (std::to_string(t) + ".BMP");
        ASSERT_TRUE(fs::exists(file));
        QImage img = Load(file);
        ASSERT_EQ(img.size(), QSize(32, 32));
        EXPECT_EQ(img.pixel(0, 0), Green);
        EXPECT_NE(img.pixel(16, 16), Green);  // the point itself is covered
        EXPECT_EQ(NearGreen(img), 0);
        icons.push_back(img);
    }
    // Any two types differ in a good part of their pixels.
    for (size_t a = 0; a < icons.size(); ++a)
        for (size_t b = a + 1; b < icons.size(); ++b) {
            int differ = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const QRgb p = icons[a].pixel(x, y), q = icons[b].pixel(x, y);
                    differ += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                  std::abs(qBlue(p) - qBlue(q)) >
                              60;
                }
            EXPECT_GT(differ, 60) << "spawn icons " << a << " and " << b;
        }
}

// The wrap from the last column to the first is no harsher than a step inside the picture.
void ExpectSeamless(const QImage& img) {
    auto step = [&](int x0, int y0, int x1, int y1) {
        const QRgb p = img.pixel(x0, y0), q = img.pixel(x1, y1);
        return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
               std::abs(qBlue(p) - qBlue(q));
    };
    const int w = img.width(), h = img.height();
    double wrapX = 0, wrapY = 0, inside = 0;
    for (int y = 0; y < h; ++y) wrapX += step(w - 1, y, 0, y);
    for (int x = 0; x < w; ++x) wrapY += step(x, h - 1, x, 0);
    for (int y = 0; y < h; ++y) inside += step(w / 2 - 1, y, w / 2, y);
    EXPECT_LT(wrapX / h, 2.0 * inside / h + 4);
    EXPECT_LT(wrapY / w, 2.0 * inside / h + 4);
}

TEST(GameFolder, TexturesTileAndTheSelectionTextureLoads) {
    int textures = 0;
    for (const auto& e : fs::directory_iterator(Game / "Textures")) {
        SCOPED_TRACE(e.path().string());
        const QImage img = Load(e.path());
        ASSERT_FALSE(img.isNull());
        EXPECT_TRUE(img.width() == 128 || img.width() == 256);
        EXPECT_EQ(img.width(), img.height());
        ExpectSeamless(img);
        ++textures;
    }
    EXPECT_TRUE(fs::exists(Game / "Textures" / "banana.bmp"));
    EXPECT_GE(textures, 3);
    const QImage overlay = Load(Gfx / "cytryna.bmp");
    ASSERT_FALSE(overlay.isNull());
    ExpectSeamless(overlay);
}

TEST(GameFolder, SceneryFolderHoldsTheWholeCatalogueWithTransparentBackgrounds) {
    const fs::path dir = Game / "Scenery-gfx";
    for (const char* name : SceneryCatalogue) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(dir / name));  // spelled exactly, upper case
        const QImage img = Load(dir / name);
        ASSERT_FALSE(img.isNull());
        EXPECT_LT(GreenShare(img), 0.97);
        EXPECT_EQ(NearGreen(img), 0);
    }
    std::set<std::string> extensions;
    for (const auto& e : fs::directory_iterator(dir))
        extensions.insert(e.path().extension().string());
    EXPECT_TRUE(extensions.count(".png"));
    EXPECT_TRUE(extensions.count(".jpg"));
}

TEST(GameFolder, DemoMapsReadBackCleanlyAndShowEveryKindOfObject) {
    std::set<int> spawnTypes, polyTypes, levels, colliderSizes, paths;
    bool rotated = false, scaled = false, faded = false, tinted = false, linkedAcross = false;
    unsigned flags = 0;
    int maps = 0;
    for (const auto& e : fs::directory_iterator(Game / "Maps")) {
        if (e.path().extension() != ".pmk") continue;
        SCOPED_TRACE(e.path().string());
        ++maps;
        Document doc;
        const FileReport r = ReadMapFile(doc, e.path().string());
        ASSERT_TRUE(r.Ok) << r.Error;
        EXPECT_TRUE(r.Warnings.empty()) << r.Warnings.front();
        EXPECT_TRUE(fs::exists(Game / "Textures" / doc.TextureName)) << doc.TextureName;
        EXPECT_GT(doc.Map.PolyCount, 20);
        for (int k = 1; k <= doc.Map.PolyCount; ++k)
            polyTypes.insert(doc.Map.PolyTypes[static_cast<size_t>(k)]);
        for (int k = 1; k <= MaxProps; ++k) {
            const TMapProp& p = doc.Props[k];
            if (!p.Active) continue;
            const std::string& name = doc.Scenery.Names[p.Style];
            const QImage img = Load(Game / "Scenery-gfx" / name);
            ASSERT_FALSE(img.isNull()) << name;
            EXPECT_EQ(p.Width, img.width()) << name;
            EXPECT_EQ(p.Height, img.height()) << name;
            levels.insert(p.Level);
            rotated |= p.Rotation != 0;
            scaled |= p.ScaleX != 1 || p.ScaleY != 1;
            EXPECT_GT(p.ScaleX, 0) << name;  // the editor makes no mirrored props
            EXPECT_GT(p.ScaleY, 0) << name;
            faded |= p.Alpha < 255;
            tinted |= (p.Color & 0xFFFFFF) != 0xFFFFFF;
        }
        for (int k = 1; k <= MaxSpawns; ++k)
            if (doc.Spawns[k].Active) spawnTypes.insert(doc.Spawns[k].Team);
        for (int k = 1; k <= MaxColliders; ++k)
            if (doc.Colliders[k].Active)
                colliderSizes.insert(static_cast<int>(doc.Colliders[k].Radius));
        for (int k = 1; k <= MaxWaypoints; ++k) {
            const TMapWaypoint& w = doc.Map.Waypoints[k];
            if (!w.Active) continue;
            EXPECT_EQ(w.Id, k);
            paths.insert(w.Path);
            flags |= w.Left | w.Right << 1 | w.Up << 2 | w.Down << 3 | w.Fly << 4;
            for (int c = 0; c < w.ConnectionsNum; ++c) {
                const TMapWaypoint& t = doc.Map.Waypoints[w.Connections[c]];
                EXPECT_TRUE(t.Active) << "waypoint " << k << " leads to an empty slot";
                linkedAcross |= t.Path != w.Path;
            }
        }
    }
    EXPECT_GE(maps, 2);
    EXPECT_EQ(spawnTypes.size(), 17u);
    EXPECT_EQ(polyTypes.size(), 10u);
    EXPECT_EQ(levels, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(colliderSizes, (std::set<int>{12, 16, 24, 32}));
    EXPECT_EQ(paths, (std::set<int>{1, 2}));
    EXPECT_EQ(flags, 31u);
    EXPECT_TRUE(rotated && scaled && faded && tinted && linkedAcross);
}

}  // namespace

namespace {

TEST(GameFolder, CatalogueGalleryReadsInTheOldFormatWithEveryCatalogueImage) {
    Document doc;
    const FileReport r = ReadPolymapFile(doc, (Game / "Maps" / "catalogue.pmp").string());
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_TRUE(r.Warnings.empty()) << r.Warnings.front();
    std::set<int> styles;
    for (int k = 1; k <= LegacyMaxProps; ++k) {
        const TMapProp& p = doc.Props[k];
        if (!p.Active) continue;
        ASSERT_GE(p.Style, 1);
        ASSERT_LE(p.Style, LegacyCatalogueSize);
        const QImage img = Load(Game / "Scenery-gfx" / SceneryCatalogue[p.Style - 1]);
        EXPECT_EQ(p.Width, img.width()) << SceneryCatalogue[p.Style - 1];
        EXPECT_EQ(p.Height, img.height()) << SceneryCatalogue[p.Style - 1];
        styles.insert(p.Style);
    }
    EXPECT_EQ(static_cast<int>(styles.size()), LegacyCatalogueSize);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two runs give the same bytes: nothing depends on the clock or on chance.
TEST(GameFolder, GenerationIsReproducible) {
    const fs::path work =
        fs::temp_directory_path() / ("terramold-art-" + std::to_string(OwnProcessId()));
    fs::remove_all(work);
    for (const char* run : {"a", "b"}) {
        const std::string cmd = std::string("\"") + TERRAMOLD_ARTGEN + "\" --game-dir \"" +
                                (work / run).string() + "\"";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(work / "a")) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), work / "a");
        SCOPED_TRACE(rel.string());
        const std::string a = ReadAll(e.path());
        EXPECT_TRUE(a == ReadAll(work / "b" / rel));
        ++files;
    }
    EXPECT_GT(files, 100);
    fs::remove_all(work);
}

// The desktop's icons: each drawn in every size and written as SVG from one list of shapes,
// inside the 64-unit box, with the box's corners left clear (a rounded tile, a page).
TEST(DesktopIcons, PicturesAndScalableIconsComeFromTheSameShapes) {
    using art::IconKind;
    for (IconKind kind : {IconKind::Application, IconKind::MapFile, IconKind::PolymapFile}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const std::vector<art::IconLayer> layers = art::IconLayers(kind);
        ASSERT_GT(layers.size(), 5u);
        for (const art::IconLayer& l : layers) {
            const QRectF box = l.Path.boundingRect();
            EXPECT_TRUE(QRectF(0, 0, 64, 64).contains(box)) << box.x() << " " << box.y();
            EXPECT_TRUE(l.Fill.isValid() || l.Stroke.isValid());
        }
        QXmlStreamReader svg(QString::fromStdString(art::IconSvg(layers)));
        size_t paths = 0;
        while (!svg.atEnd())
            if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == u"path") ++paths;
        EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
        EXPECT_EQ(paths, layers.size());
        for (int size : {16, 256}) {
            const QImage img = art::DrawIcon(layers, size);
            EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(img.pixel(size / 2, size * 3 / 4)), 255);
        }
    }
}

}  // namespace
