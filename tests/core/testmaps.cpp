// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmaps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "document/geometry.h"
#include "document/scenerylist.h"
#include "support/systemfixtures.h"

namespace terramold::test {

std::unique_ptr<Document> RichDocument() {
    auto doc = std::make_unique<Document>();
    Document& d = *doc;
    TPolyMap& m = d.Map;
    const float coords[3][6] = {{0, 0, 100, 0, 0, 100},
                                {-50.5f, 10, 20, 30.25f, -10, 80},
                                {300, -200, 420, -150, 310, -20}};
    for (int k = 1; k <= 3; ++k) {
        const float* c = coords[k - 1];
        for (int i = 0; i < 3; ++i)
            m.Vertices[static_cast<size_t>(k)][static_cast<size_t>(i)] =
                FillVertex(0xFF000000u | static_cast<uint32_t>(k * 0x101010 + i), c[2 * i],
                           c[2 * i + 1], 1, 1, 0, 0);
        ComputePolygonNormals(m, k);
        m.PolyTypes[static_cast<size_t>(k)] = static_cast<uint8_t>(k * 3);
    }
    m.Normals[2][0].Z = 0.25f;  // a z as a file may carry
    m.PolyCount = 3;
    m.SectorsDivision = 40;
    TSectorCell& c = m.SectorGrid.Cell(-3, 7);
    c.Polys[0] = 2;
    c.Polys[1] = 1;
    c.Count = 2;
    m.SectorGrid.Cell(-25, -25).Polys[0] = 1;
    m.SectorGrid.Cell(-25, -25).Count = 1;
    m.SectorGrid.Cell(25, -25).Polys[0] = 3;
    m.SectorGrid.Cell(25, -25).Count = 1;
    m.BackgroundColorTop = 0xFF102030;
    m.BackgroundColorBottom = 0xFF405060;
    d.RebuildBackground();

    AddCustomScenery(d, "tree.bmp", nullptr);
    AddCustomScenery(d, "rock.png", nullptr);
    for (int slot : {1, 2}) {
        TMapProp& p = d.Props[slot];
        p.Active = 1;
        p.Style = static_cast<uint16_t>(slot);
        p.Width = 64;
        p.Height = 32 * slot;
        p.X = 10.5f * slot;
        p.Y = -7.25f;
        p.Rotation = 0.5f;
        p.ScaleX = 1.5f;
        p.ScaleY = 0.75f;
        p.Alpha = static_cast<uint8_t>(100 + slot);
        p.Color = 0xFF8040C0;
        p.Level = static_cast<uint8_t>(slot);
    }
    d.Colliders[1] = TMapCollider{1, {}, 12.5f, -3, 16};
    d.Colliders[2] = TMapCollider{1, {}, 100, 200, 32};
    for (int s = 1; s <= 3; ++s) d.Spawns[s] = TMapSpawnPoint{1, {}, s * 10, -s * 5, s + 4};

    // Waypoints keep their slots: 1, 2, 4 and 5, slot 3 empty.
    for (int s : {1, 2, 4, 5}) {
        TMapWaypoint& w = m.Waypoints[s];
        w.Active = 1;
        w.Id = s;
        w.X = s * 30;
        w.Y = -s * 3;
        w.Left = s == 1;
        w.Right = 1;
        w.Up = s == 4;
        w.Down = 0;
        w.Fly = s == 5;
        w.Path = static_cast<uint8_t>(s < 4 ? 1 : 2);
        w.Special = static_cast<uint8_t>(s % 7);
        w.Reserved[0] = 0xAB;
        w.Reserved[1] = static_cast<uint8_t>(s);
    }
    m.Waypoints[1].ConnectionsNum = 2;
    m.Waypoints[1].Connections[0] = 2;
    m.Waypoints[1].Connections[1] = 4;
    m.Waypoints[4].ConnectionsNum = 1;
    m.Waypoints[4].Connections[0] = 5;

    d.Settings.MapName = "Rich \xE9tude";  // Windows-1252 e-acute
    d.TextureName = "rock.bmp";
    d.Settings.JetAmount = 500;
    d.Settings.Grenades = 7;
    d.Settings.Medikits = 3;
    d.Settings.Weather = 3;
    d.Settings.Steps = 1;
    d.Recount();
    return doc;
}

std::filesystem::path TempDir(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path p = std::filesystem::temp_directory_path() / "terramold-tests" /
                              (std::string(info->test_suite_name()) + "." + info->name()) / name;
    RemoveAllOf(p);
    std::filesystem::create_directories(p);
    return p;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace terramold::test
