// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seeds that fuzz/corpus/ started from, with our own writers: an empty map and one
// with a little of everything in both formats, and a settings file and a colour file as the
// editor writes them (fuzz/corpus/ini/edited.ini, as people edit them, is written by hand):
//   build-fuzz/fuzz/fuzz_seeds fuzz/corpus/map fuzz/corpus/polymap fuzz/corpus/ini
#include <cstdio>
#include <memory>
#include <string>

#include "document/geometry.h"
#include "document/mapfile.h"
#include "document/polymapfile.h"
#include "document/safefile.h"
#include "document/scenerylist.h"
#include "editing/settings/config.h"
#include "editing/settings/inifile.h"
#include "editing/settings/recentfiles.h"

using namespace terramold;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz_seeds MAP_DIR POLYMAP_DIR INI_DIR\n");
        return 2;
    }
    const std::string maps = argv[1], polymaps = argv[2], inis = argv[3];
    auto doc = std::make_unique<Document>();
    bool ok = WriteMapFile(*doc, maps + "/empty.pmk", nullptr, {1}).Ok;
    for (int k = 1; k <= 2; ++k) {
        for (int i = 0; i < 3; ++i)
            doc->Map.Vertices[static_cast<size_t>(k)][static_cast<size_t>(i)] =
                FillVertex(0xFFFFFFFF, 10.0f * k + 50.0f * (i == 1), 20.0f * (i == 2), 1, 1, 0, 0);
        ComputePolygonNormals(doc->Map, k);
    }
    doc->Map.PolyCount = 2;
    doc->Map.SectorGrid.Cell(0, 0).Polys[0] = 1;
    doc->Map.SectorGrid.Cell(0, 0).Count = 1;
    AddCustomScenery(*doc, "tree.bmp", nullptr);
    doc->Props[1] = TMapProp{1, 0, 1, 10, 10, 5, 5, 0, 1, 1, 255, {}, 0xFFFFFFFF, 1, {}};
    doc->Colliders[1] = TMapCollider{1, {}, 1, 2, 16};
    doc->Spawns[1] = TMapSpawnPoint{1, {}, 3, 4, 5};
    doc->Map.Waypoints[1].Active = 1;
    doc->Map.Waypoints[1].ConnectionsNum = 1;
    doc->Map.Waypoints[1].Connections[0] = 2;
    doc->Map.Waypoints[2].Active = 1;
    ok = ok && WriteMapFile(*doc, maps + "/small.pmk", nullptr, {1}).Ok;
    ok = ok && WritePolymapFile(*doc, polymaps + "/small.pmp", {1}).Ok;

    // Every key the settings keep, in the order and form the editor writes them.
    IniFile ini = IniFile::FromText("");
    const char* s = OptionSection;
    for (const char* key : {"UseGetColor", "ReadLastFile"}) ini.WriteBool(s, key, true);
    ini.WriteInteger(s, "CameraX", -120);
    ini.WriteInteger(s, "CameraY", 340);
    for (const char* key : {"RenderNumber", "SaveCustomColor", "ConfirmationOfFile"})
        ini.WriteBool(s, key, true);
    ini.WriteInteger(s, "Color", 0x4080C0);
    ini.WriteBool(s, "LeftSide", false);
    ini.WriteInteger(s, "TabStyle", 1);
    ini.WriteInteger(s, "TabHeight", 22);
    ini.WriteBool(s, "AutoFPS", true);
    ini.WriteInteger(s, "FRAMEAT", 16);
    ini.WriteBool(s, "DrawOnChange", true);
    ini.WriteBool(s, "CompileOnSave", true);
    ini.WriteInteger(s, "Device", 2);
    ini.WriteInteger(s, "WindowLeft", 40);
    ini.WriteInteger(s, "WindowTop", 30);
    ini.WriteInteger(s, "WindowWidth", 819);
    ini.WriteInteger(s, "WindowHeight", 556);
    ini.WriteBool(s, "WindowMaximized", false);
    ini.WriteString(s, "GameDir", "/home/author/Korvan");
    ini.WriteInteger(s, "Backups", 5);
    ini.WriteInteger(s, "UndoMemoryMB", 256);
    ini.WriteBool(s, "GridSnap", false);
    RecentFiles recent;
    for (const char* map : {"../Maps/jungle.pmk", "../Maps/caves.pmk", "/tmp/Old.PMP"})
        recent.PutOnTop(map);
    recent.Write(ini);
    std::string error;
    ok = ok && ini.Save(PathFromUtf8(inis + "/terramold.ini"), error);
    CustomColorList colors{};
    for (size_t k = 0; k < colors.size(); ++k) colors[k] = static_cast<uint32_t>(k * 0x0F0F0F);
    const std::string text = ColorFileText(colors);
    ok = ok && WriteFileAtomically(inis + "/terramold_color.dat",
                                   std::vector<uint8_t>(text.begin(), text.end()), error);
    if (!error.empty()) std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
    return ok ? 0 : 1;
}
