// SPDX-License-Identifier: GPL-3.0-or-later

#include "demomaps.h"

#include <cmath>
#include <cstdio>

#include "document/mapfile.h"
#include "document/polymapfile.h"
#include "mapbuilder.h"
#include "tools/compile.h"

namespace terramold::art {

namespace {

using Surface = std::vector<std::pair<float, float>>;

constexpr uint32_t Argb(int r, int g, int b, int a = 255) {
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
           (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}
// A colour as the settings controls hold it: red in the low byte.
constexpr uint32_t Win(int r, int g, int b) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
           (static_cast<uint32_t>(b) << 16);
}

enum PolyType : uint8_t {
    Normal = 0,
    OnlyBullets = 1,
    OnlyPlayer = 2,
    NoCollide = 3,
    Ice = 4,
    Deadly = 5,
    BloodyDeadly = 6,
    Hurts = 7,
    Regenerates = 8,
    Lava = 9
};
enum Level : uint8_t { Behind = 0, BehindMap = 1, InFront = 2 };
enum Spawn : int {
    Player = 0,
    Red = 1,
    Blue = 2,
    Yellow = 3,
    Green = 4,
    RedFlag = 5,
    BlueFlag = 6,
    Grenades = 7,
    Medikits = 8,
    Cluster = 9,
    Vest = 10,
    Flamer = 11,
    Berserker = 12,
    Predator = 13,
    YellowFlag = 14,
    Bow = 15,
    Gun = 16
};
enum Special : uint8_t { None = 0, Camp = 1, Wait1 = 2, Wait5 = 3, Wait10 = 4 };

// A row of waypoints along a surface, each linked both ways to the next.
std::vector<int> Walk(MapBuilder& b, const Surface& s, float x0, float x1, float step, uint8_t path,
                      float lift = 18) {
    std::vector<int> w;
    for (float x = x0; x <= x1 + 0.5f; x += step) {
        const int k = b.Waypoint(static_cast<int>(std::lround(x)),
                                 static_cast<int>(std::lround(SurfaceAt(s, x) - lift)), path,
                                 MoveLeft | MoveRight);
        if (!w.empty()) b.LinkBoth(w.back(), k);
        w.push_back(k);
    }
    return w;
}

// --- Jungle Outpost ------------------------------------------------------------------------------

void Jungle(MapBuilder& b) {
    Document& d = b.Doc();
    d.TextureName = "banana.bmp";
    d.Settings.MapName = "Jungle Outpost";
    d.Map.BackgroundColorTop = WinColorToARGB(Win(40, 96, 120));
    d.Map.BackgroundColorBottom = WinColorToARGB(Win(214, 236, 190));
    d.Settings.JetAmount = JetAmounts[4];  // Normal
    d.Settings.Grenades = 4;
    d.Settings.Medikits = 3;
    d.Settings.Weather = 1;  // Rain
    d.Settings.Steps = 1;    // Soft ground

    const Surface ground = {{-1000, -70}, {-860, -50}, {-720, 10},  {-580, 36}, {-440, 30},
                            {-300, 56},   {-180, 74},  {-90, 70},   {-60, 150}, {60, 150},
                            {90, 66},     {200, 56},   {330, 28},   {470, -8},  {610, -36},
                            {770, -28},   {900, -76},  {1000, -120}};
    const uint32_t grassTop = Argb(140, 210, 90), earth = Argb(60, 40, 28);
    // Trees far behind, hazed by their tint and alpha.
    const PropLook far{0, 1.25f, 1.25f, 210, Argb(150, 170, 190)};
    b.Stand("JUNGLETREE.BMP", -780, SurfaceAt(ground, -780) + 30, Behind, far);
    b.Stand("JUNGLETREE2.BMP", -330, SurfaceAt(ground, -330) + 30, Behind, far);
    b.Stand("TREE3.BMP", 300, SurfaceAt(ground, 300) + 24, Behind, far);
    b.Stand("JUNGLETREE.BMP", 820, SurfaceAt(ground, 820) + 30, Behind,
            {0, 1.1f, 1.1f, 200, Argb(140, 160, 180)});

    b.Ground(ground, 420, {14, grassTop, Argb(70, 130, 50), Argb(150, 110, 70), earth}, Normal);
    // The stream in the gully: water one falls through, spikes under it.
    b.Quad({-66, 112, Argb(60, 140, 220, 150)}, {66, 112, Argb(60, 140, 220, 150)},
           {66, 150, Argb(20, 60, 140, 200)}, {-66, 150, Argb(20, 60, 140, 200)}, NoCollide);
    for (int k = 0; k < 6; ++k) {
        const float x = -60 + k * 20.0f;
        b.Triangle({x, 150, Argb(90, 90, 100)}, {x + 20, 150, Argb(90, 90, 100)},
                   {x + 10, 126, Argb(230, 230, 240)}, Deadly);
    }
    // A bridge that stops players but not bullets.
    b.Slab(-110, 60, 220, 10, Argb(200, 150, 90), Argb(120, 80, 50), OnlyPlayer);
    b.Span("ROPE.BMP", -104, 6, 0, 40, BehindMap);  // hand ropes sagging from the posts
    b.Span("ROPE.BMP", 0, 40, 104, 6, BehindMap);
    b.Stand("COL5.BMP", -106, 64, BehindMap, {0, 0.6f, 0.5f, 255, 0xFFFFFFFF});
    b.Stand("COL5.BMP", 106, 60, BehindMap, {0, 0.6f, 0.5f, 255, 0xFFFFFFFF});

    // Floating ledges with lianas under them.
    b.Slab(-660, -130, 190, 22, Argb(170, 190, 130), Argb(90, 80, 60), Normal);
    b.Slab(380, -170, 210, 22, Argb(170, 190, 130), Argb(90, 80, 60), Normal);
    b.Hang("LIANA2.BMP", -630, -112, InFront);
    b.Hang("LIANA.BMP", -520, -112, InFront, {0, 1, 0.8f, 255, 0xFFFFFFFF});
    b.Hang("LIANA4.BMP", 540, -152, InFront, {0, 0.8f, 0.7f, 230, 0xFFFFFFFF});
    b.Hang("ROOTS.BMP", 430, -150, BehindMap);
    b.Span("THINROPE.BMP", -472, -126, -336, -70, BehindMap);
    // A spring that heals on the far hill.
    b.Quad({690, -40, Argb(120, 255, 160, 190)}, {760, -36, Argb(120, 255, 160, 190)},
           {760, -24, Argb(20, 120, 60)}, {690, -30, Argb(20, 120, 60)}, Regenerates);

    // The outpost on the right hill.
    b.Stand("BUNKER.BMP", 610, -36, BehindMap);
    b.Stand("CAMONET.BMP", 610, -80, InFront, {0, 1.1f, 1, 225, 0xFFFFFFFF});
    b.Stand("SANDBAGS2.BMP", 470, -8, InFront);
    b.Stand("CRATE.BMP", 760, -28, BehindMap, {0.08f, 0.8f, 0.8f, 255, 0xFFFFFFFF});
    b.Stand("SMALLCRATE.BMP", 790, -36, BehindMap, {-0.12f, 1, 1, 255, 0xFFFFFFFF});
    b.Stand("BARREL2.BMP", 720, -34, BehindMap);

    // Undergrowth: behind the ground's edge, and in front of everything.
    b.Stand("JUNGLEBUSH2.BMP", -860, -50, BehindMap, {}, 14);
    b.Stand("JUNGLEBUSH.BMP", -560, 36, BehindMap, {}, 12);
    b.Stand("BUSH2.BMP", -250, 66, BehindMap, {0, 1, 1, 255, Argb(200, 255, 200)}, 10);
    b.Stand("JUNGLEBUSH4.BMP", 210, 56, BehindMap, {}, 12);
    b.Stand("BUSH4.BMP", 900, -76, BehindMap, {}, 10);
    b.Stand("GRASS4.BMP", -700, 14, InFront, {}, 6);
    b.Stand("GRASS2.BMP", -420, 34, InFront, {}, 6);
    b.Stand("JUNGLEFLORA.BMP", -150, 76, InFront, {}, 8);
    b.Stand("GRASS5.BMP", 340, 30, InFront, {}, 6);
    b.Stand("GRASS.BMP", 650, -34, InFront, {}, 5);
    b.Stand("JUNGLEBUSH3.BMP", 140, 60, InFront, {0, 0.9f, 0.9f, 255, 0xFFFFFFFF}, 8);
    b.Hang("FOLIAGE.BMP", -600, -112, InFront, {0, 1.2f, 1.1f, 255, 0xFFFFFFFF});
    b.Prop("BRANCHES.BMP", -930, -236, InFront, {0.3f, 1.2f, 1.2f, 255, 0xFFFFFFFF});
    b.Stand("ROCKS.BMP", -40, 72, BehindMap, {-0.2f, 0.7f, 0.7f, 255, 0xFFFFFFFF}, 10);

    // Players and what they find.
    b.Spawn(Player, -880, -80);
    b.Spawn(Player, -560, -156);
    b.Spawn(Player, -200, 46);
    b.Spawn(Player, 250, 30);
    b.Spawn(Player, 480, -196);
    b.Spawn(Player, 880, -110);
    b.Spawn(Grenades, -600, 14);
    b.Spawn(Medikits, 0, 44);
    b.Spawn(Vest, 500, -196);
    b.Spawn(Flamer, 725, -58);
    b.Spawn(Bow, -600, -156);
    b.Spawn(Cluster, 380, 8);

    // Tree trunks and the bunker's corners stop bullets.
    b.Collider(-780, -20, 32);
    b.Collider(-330, 20, 24);
    b.Collider(540, -60, 16);
    b.Collider(680, -60, 16);
    b.Collider(-110, 50, 12);
    b.Collider(110, 50, 12);

    // Path 1 along the ground, path 2 over the ledges; bots jump up and drop down between them.
    const std::vector<int> low = Walk(b, ground, -940, -160, 130, 1);
    const int bridge = b.Waypoint(0, 42, 1, MoveLeft | MoveRight);
    b.LinkBoth(low.back(), bridge);
    const std::vector<int> east = Walk(b, ground, 140, 940, 160, 1);
    b.LinkBoth(bridge, east.front());
    const int w1 = b.Waypoint(-640, -148, 2, MoveUp | MoveFly);
    const int w2 = b.Waypoint(-490, -148, 2, MoveLeft | MoveRight, Camp);
    b.LinkBoth(w1, w2);
    const int e1 = b.Waypoint(400, -188, 2, MoveUp | MoveFly);
    const int e2 = b.Waypoint(570, -188, 2, MoveRight, Wait5);
    b.LinkBoth(e1, e2);
    const int drop = b.Waypoint(-300, 38, 2, MoveDown | MoveRight);
    b.Link(w2, drop);
    b.Link(low[2], w1);  // jump up
    b.Link(drop, low[5]);
    b.Link(east[1], e1);
    b.Link(e2, east[3]);  // drop down onto the outpost
}

// --- Desert Fortress -----------------------------------------------------------------------------

void Fortress(MapBuilder& b) {
    Document& d = b.Doc();
    d.TextureName = "sand.bmp";
    d.Settings.MapName = "Desert Fortress";
    d.Map.BackgroundColorTop = WinColorToARGB(Win(90, 150, 220));
    d.Map.BackgroundColorBottom = WinColorToARGB(Win(250, 214, 160));
    d.Settings.JetAmount = JetAmounts[5];  // Lots
    d.Settings.Grenades = 3;
    d.Settings.Medikits = 2;
    d.Settings.Weather = 2;  // Sand storm
    d.Settings.Steps = 0;    // Hard ground

    const Surface dunes = {{-1100, 40}, {-900, 40}, {-700, 60}, {-520, 80}, {-360, 70},
                           {-200, 80},  {-150, 80}, {150, 80},  {200, 80},  {360, 70},
                           {520, 80},   {700, 60},  {900, 40},  {1100, 40}};
    const uint32_t sandTop = Argb(250, 226, 170), sandLow = Argb(150, 110, 70);

    // Far behind: a wall of stone and a dead tree, hazed.
    b.Stand("stonewall.jpg", -330, 84, Behind, {0, 1.5f, 1.2f, 200, Argb(230, 215, 200)}, 10);
    b.Stand("stonewall.jpg", 330, 84, Behind, {0, 1.2f, 0.9f, 200, Argb(230, 215, 200)}, 10);
    b.Stand("TREE4.BMP", -300, 80, Behind, {0, 1, 1, 200, Argb(220, 200, 180)}, 12);
    b.Stand("TREE3.BMP", 260, 80, Behind, {0, 0.9f, 0.9f, 230, 0xFFFFFFFF}, 12);
    b.Stand("COL.BMP", -120, 84, Behind, {0, 1, 1, 220, 0xFFFFFFFF});
    b.Stand("COL2.BMP", 120, 84, Behind, {0, 1, 1, 220, 0xFFFFFFFF});

    // Ground with a gap for the lava pit in the middle.
    const MapBuilder::Layers sand{10, Argb(255, 240, 200), sandTop, sandTop, sandLow};
    b.Ground({dunes.begin(), dunes.begin() + 7}, 400, sand, Normal);
    b.Ground({dunes.begin() + 7, dunes.end()}, 400, sand, Normal);
    b.Quad({-150, 180, Argb(255, 200, 40)}, {150, 180, Argb(255, 200, 40)},
           {150, 400, Argb(140, 20, 0)}, {-150, 400, Argb(140, 20, 0)}, Lava);
    // An ice bridge over it, thin and slippery.
    b.Slab(-160, 70, 320, 10, Argb(230, 250, 255, 230), Argb(120, 180, 230, 230), Ice);

    // The two forts: walls, a floor, a background one passes through, a field that stops only
    // bullets at the gate.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        const float inner = 560 * s, outer = 960 * s;
        const uint32_t stone = Argb(196, 186, 170), stoneDark = Argb(120, 110, 100);
        const uint32_t team = side < 0 ? Argb(230, 120, 110) : Argb(120, 150, 240);
        b.Quad({inner, -160, stoneDark}, {outer, -160, stoneDark}, {outer, 50, Argb(70, 64, 60)},
               {inner, 50, Argb(70, 64, 60)}, NoCollide);
        b.Slab(std::min(inner, outer), -180, 400, 22, team, stone, Normal);
        b.Slab(side < 0 ? outer - 30 : outer, -180, 30, 240, stone, stoneDark, Normal);
        b.Slab(side < 0 ? inner : inner - 24, -180, 24, 120, stone, stoneDark, Normal);
        b.Quad({inner - 12, -60, Argb(120, 240, 255, 110)},
               {inner + 12, -60, Argb(120, 240, 255, 110)},
               {inner + 12, 46, Argb(60, 180, 255, 110)}, {inner - 12, 46, Argb(60, 180, 255, 110)},
               OnlyBullets);
        // A walkway one can stand on and shoot through.
        b.Slab(side < 0 ? inner + 20 : inner - 220, -80, 200, 8, Argb(200, 160, 110),
               Argb(140, 100, 60), OnlyPlayer);
        b.Stand("poster.jpg", 760 * s, -110, Behind, {0, 1, 1, 255, 0xFFFFFFFF}, 0);
        b.Stand("SANDBAGS4.BMP", 640 * s, 50, InFront, {}, 4);
        b.Stand("CRATE2.BMP", 880 * s, 46, BehindMap);
        b.Stand("CRATE3.BMP", 836 * s, 46, BehindMap);
        b.Stand("BIGCRATE.BMP", 800 * s, -180, BehindMap, {0, 0.7f, 0.7f, 255, 0xFFFFFFFF});
        b.Stand("CAMONET2.BMP", 700 * s, -180, InFront,
                {0, 1.2f, 1, 200, side < 0 ? Argb(255, 220, 210) : Argb(210, 220, 255)});
        b.Stand("lamp.png", 590 * s, -180, BehindMap, {0, 1, 0.8f, 255, 0xFFFFFFFF});
        b.Stand("BARREL.BMP", 900 * s, -180, BehindMap);
        b.Stand("BARREL3.BMP", 926 * s, -180, BehindMap, {0.0f, 0.8f, 0.8f, 255, 0xFFFFFFFF});
    }

    // No man's land: wire one gets hurt on, tank traps, sandbags, a crater, rubble.
    b.Quad({-420, 74, Argb(220, 120, 100)}, {-300, 73, Argb(220, 120, 100)},
           {-300, 84, Argb(160, 80, 60)}, {-420, 84, Argb(160, 80, 60)}, Hurts);
    b.Quad({300, 73, Argb(220, 120, 100)}, {420, 74, Argb(220, 120, 100)},
           {420, 84, Argb(160, 80, 60)}, {300, 84, Argb(160, 80, 60)}, Hurts);
    b.Stand("BARBWIRE.BMP", -360, 76, InFront, {0, 1, 1, 255, 0xFFFFFFFF}, 4);
    b.Stand("BARBWIRE.BMP", 360, 76, InFront, {0, 1.2f, 1, 255, 0xFFFFFFFF}, 4);
    b.Stand("OBSTACLE.BMP", -480, 78, BehindMap);
    b.Stand("OBSTACLE2.BMP", 480, 78, BehindMap);
    b.Stand("SANDBAGS.BMP", -230, 80, InFront, {}, 3);
    b.Stand("SANDBAGS3.BMP", 230, 80, InFront, {}, 3);
    b.Stand("CRATER.BMP", -650, 70, BehindMap, {0.1f, 1, 1, 255, 0xFFFFFFFF}, 16);
    b.Stand("RUBBLE.BMP", 650, 68, InFront, {}, 4);
    b.Stand("RUBBLE2.BMP", -560, 80, InFront, {}, 4);
    b.Stand("GRASS3.BMP", -1000, 40, InFront, {}, 4);
    b.Stand("GRASS3.BMP", 1010, 40, InFront, {0, 1.3f, 1, 255, 0xFFFFFFFF}, 4);
    b.Stand("ROCKS2.BMP", -140, 84, BehindMap, {0, 0.8f, 0.8f, 255, 0xFFFFFFFF}, 10);
    b.Stand("signpost.png", 190, 80, BehindMap, {0, 0.8f, 0.8f, 255, 0xFFFFFFFF}, 4);
    b.Stand("signpost.png", -190, 80, BehindMap, {}, 4);
    b.Stand("GARBISH.BMP", 560, 76, BehindMap, {}, 4);

    // Teams, their flags and their guns; the goods in the middle.
    for (int k = 0; k < 3; ++k) {
        b.Spawn(Red, -900 + k * 60, 10);
        b.Spawn(Blue, 900 - k * 60, 10);
    }
    b.Spawn(RedFlag, -700, -206);
    b.Spawn(BlueFlag, 700, -206);
    b.Spawn(Gun, -450, -98);  // on the balconies
    b.Spawn(Gun, 450, -98);
    b.Spawn(Medikits, -820, -206);
    b.Spawn(Medikits, 820, -206);
    b.Spawn(Grenades, -420, 40);
    b.Spawn(Grenades, 420, 40);
    b.Spawn(Cluster, 0, 30);
    b.Spawn(Vest, -100, 50);
    b.Spawn(Berserker, 100, 50);
    b.Spawn(Predator, 0, -120);

    b.Collider(-880, 28, 24);
    b.Collider(880, 28, 24);
    b.Collider(-480, 60, 32);
    b.Collider(480, 60, 32);
    b.Collider(-900, -200, 16);
    b.Collider(900, -200, 16);
    b.Collider(-230, 66, 12);
    b.Collider(230, 66, 12);

    // Path 1 through the middle from base to base, path 2 along the forts' roofs and walkways.
    const std::vector<int> west = Walk(b, dunes, -900, -220, 170, 1);
    const int over = b.Waypoint(0, 52, 1, MoveLeft | MoveRight | MoveFly);
    const std::vector<int> eastRow = Walk(b, dunes, 220, 900, 170, 1);
    b.LinkBoth(west.back(), over);
    b.LinkBoth(over, eastRow.front());
    const int rw = b.Waypoint(-880, -198, 2, MoveUp | MoveFly, Camp);
    const int rm = b.Waypoint(-700, -198, 2, MoveLeft | MoveRight);
    const int rk = b.Waypoint(-460, -98, 2, MoveDown | MoveRight, Wait1);
    const int be = b.Waypoint(880, -198, 2, MoveUp | MoveFly, Camp);
    const int bm = b.Waypoint(700, -198, 2, MoveLeft | MoveRight);
    const int bk = b.Waypoint(460, -98, 2, MoveDown | MoveLeft, Wait1);
    b.LinkBoth(rw, rm);
    b.LinkBoth(rm, rk);
    b.LinkBoth(be, bm);
    b.LinkBoth(bm, bk);
    const int sky = b.Waypoint(0, -140, 2, MoveFly | MoveLeft | MoveRight, Wait10);
    b.LinkBoth(rk, sky);
    b.LinkBoth(sky, bk);
    b.Link(west.front(), rw);
    b.Link(rk, west[2]);
    b.Link(eastRow.back(), be);
    b.Link(bk, eastRow[eastRow.size() - 3]);
}

// --- Frozen Caves --------------------------------------------------------------------------------

void Caves(MapBuilder& b) {
    Document& d = b.Doc();
    d.TextureName = "rock.bmp";
    d.Settings.MapName = "Frozen Caves";
    d.Map.BackgroundColorTop = WinColorToARGB(Win(16, 20, 40));
    d.Map.BackgroundColorBottom = WinColorToARGB(Win(90, 110, 150));
    d.Settings.JetAmount = JetAmounts[3];  // Low
    d.Settings.Grenades = 2;
    d.Settings.Medikits = 4;
    d.Settings.Weather = 3;  // Snow
    d.Settings.Steps = 1;

    const Surface floorLine = {{-900, 120}, {-760, 110}, {-620, 150}, {-480, 170},
                               {-380, 160}, {-300, 180}, {-220, 180}, {-200, 260},
                               {-60, 260},  {-40, 170},  {80, 150},   {240, 110},
                               {420, 90},   {600, 120},  {760, 100},  {900, 60}};
    const Surface ceiling = {{-900, -200}, {-700, -160}, {-520, -200}, {-360, -150}, {-160, -190},
                             {40, -150},   {240, -210},  {440, -170},  {640, -220},  {900, -180}};
    const uint32_t rockTop = Argb(170, 180, 200), rockLow = Argb(40, 44, 60);

    // Pillars one walks past, behind the rock.
    b.Quad({-565, -190, Argb(90, 100, 130)}, {-515, -190, Argb(90, 100, 130)},
           {-495, 170, Argb(60, 66, 90)}, {-585, 170, Argb(60, 66, 90)}, NoCollide);
    b.Stand("COL3.BMP", 340, 100, Behind, {0, 1.2f, 1.6f, 200, Argb(150, 170, 220)}, 10);
    b.Stand("COL2.BMP", -120, 180, Behind, {0, 1, 1, 200, Argb(160, 180, 230)}, 0);

    b.Ground(floorLine, 420, {8, Argb(235, 245, 255), rockTop, rockTop, rockLow}, Normal);
    b.Ground(ceiling, -420,
             {6, Argb(200, 215, 235), Argb(110, 116, 140), Argb(110, 116, 140), Argb(20, 22, 34)},
             Normal);
    // Stalactites.
    for (int k = 0; k < 9; ++k) {
        const float x = -820 + k * 200.0f, top = SurfaceAt(ceiling, x) - 6;
        const float len = 40 + (k % 3) * 22.0f;
        b.Triangle({x - 18, top, Argb(110, 116, 140)}, {x + 18, top, Argb(110, 116, 140)},
                   {x + 3, top + len, Argb(220, 235, 255)}, Normal);
    }
    // A frozen slope, spikes in the pit, thorns, and crystals that heal.
    b.Quad({240, 104, Argb(240, 250, 255, 235)}, {600, 114, Argb(240, 250, 255, 235)},
           {600, 124, Argb(140, 190, 240, 235)}, {240, 116, Argb(140, 190, 240, 235)}, Ice);
    for (int k = 0; k < 7; ++k) {
        const float x = -200 + k * 20.0f;
        b.Triangle({x, 260, Argb(60, 0, 0)}, {x + 20, 260, Argb(60, 0, 0)},
                   {x + 10, 226, Argb(255, 60, 60)}, BloodyDeadly);
    }
    b.Quad({-760, 104, Argb(120, 160, 60)}, {-620, 146, Argb(120, 160, 60)},
           {-620, 156, Argb(60, 90, 30)}, {-760, 114, Argb(60, 90, 30)}, Hurts);
    for (int k = 0; k < 4; ++k) {
        const float x = 720 + k * 26.0f, y = SurfaceAt(floorLine, x) + 4;
        b.Triangle({x - 10, y, Argb(40, 120, 140)}, {x + 10, y, Argb(40, 120, 140)},
                   {x + 2, y - 30 - (k % 2) * 14.0f, Argb(190, 255, 255, 220)}, Regenerates);
    }
    // A ledge over the pit and a rope across it.
    b.Slab(-300, 40, 140, 16, Argb(170, 180, 200), Argb(70, 74, 90), Normal);
    b.Span("THINROPE.BMP", -220, 170, -40, 160, InFront);
    b.Span("ROPE.BMP", -300, 42, -480, 150, BehindMap);

    // Things in the caves.
    const PropLook cold{0, 1, 1, 255, Argb(190, 210, 255)};
    b.Hang("ROOTS.BMP", -700, -168, InFront);
    b.Hang("ROOTS.BMP", 200, -196, InFront, {0, 1.3f, 1.2f, 255, 0xFFFFFFFF});
    b.Hang("LIANA3.BMP", -360, -156, InFront, cold);
    b.Hang("LIANA.BMP", 460, -176, BehindMap, cold);
    b.Stand("ROCKS.BMP", -840, 120, BehindMap, cold, 8);
    b.Stand("RUBBLE3.BMP", 100, 150, InFront, cold, 4);
    b.Stand("CRATE4.BMP", -420, 166, BehindMap, {0.15f, 0.7f, 0.7f, 255, 0xFFFFFFFF}, 4);
    b.Stand("CRATEBOX.BMP", -380, 162, BehindMap, {-0.1f, 0.8f, 0.8f, 255, 0xFFFFFFFF}, 2);
    b.Stand("BARREL2.BMP", 640, 118, BehindMap, {0, 0.9f, 0.9f, 255, 0xFFFFFFFF}, 3);
    b.Stand("BAMBOODOOR.BMP", 860, 66, BehindMap, cold, 2);
    b.Stand("WOODFENCE.BMP", -600, 150, InFront, {0.12f, 0.8f, 0.8f, 220, 0xFFFFFFFF}, 8);
    b.Stand("lamp.png", -280, 40, BehindMap, {0, 0.8f, 0.8f, 255, Argb(170, 200, 255)}, 0);
    b.Stand("BUSH6.BMP", 520, 110, InFront, {0, 1, 1, 255, Argb(220, 230, 255)}, 10);
    b.Stand("SANDBAGS3.BMP", 40, 168, InFront, {-0.1f, 1, 1, 255, 0xFFFFFFFF}, 6);
    b.Stand("CRATER.BMP", 780, 104, BehindMap, cold, 14);
    b.Stand("TREE6.BMP", -860, 118, Behind, {0, 1, 1, 160, Argb(180, 200, 255)}, 10);

    // Two teams and the flag between them.
    b.Spawn(Yellow, -840, 90);
    b.Spawn(Yellow, -700, 80);
    b.Spawn(Yellow, -600, 120);
    b.Spawn(Green, 840, 30);
    b.Spawn(Green, 700, 70);
    b.Spawn(Green, 560, 86);
    b.Spawn(YellowFlag, -230, 14);
    b.Spawn(Medikits, -480, 146);
    b.Spawn(Grenades, 420, 66);
    b.Spawn(Flamer, 100, 126);
    b.Spawn(Bow, -860, 96);
    b.Spawn(Predator, 860, 36);
    b.Spawn(Player, 0, -100);

    b.Collider(-560, 0, 32);
    b.Collider(340, 40, 24);
    b.Collider(-300, 40, 16);
    b.Collider(-160, 40, 16);
    b.Collider(640, 96, 12);

    const std::vector<int> west = Walk(b, floorLine, -860, -320, 135, 1);
    const std::vector<int> eastRow = Walk(b, floorLine, 0, 860, 172, 1);
    const int l1 = b.Waypoint(-280, 22, 2, MoveUp | MoveFly);
    const int l2 = b.Waypoint(-180, 22, 2, MoveRight | MoveFly, Wait1);
    const int top = b.Waypoint(-110, -60, 2, MoveFly, Camp);
    b.LinkBoth(l1, l2);
    b.Link(west.back(), l1);
    b.Link(l2, top);
    b.Link(top, eastRow.front());
    b.Link(eastRow.front(), top);
    b.Link(l2, eastRow.front());
    b.Link(top, l1);
}

// --- The old format's catalogue, as a gallery ----------------------------------------------------

// Every catalogue scenery on shelves, in catalogue order, in the old polymap format: its props
// name sceneries by catalogue number, so opening it shows all 72 images.
void Catalogue(MapBuilder& b) {
    Document& d = b.Doc();
    d.TextureName = "banana.bmp";
    d.Map.BackgroundColorTop = WinColorToARGB(Win(200, 215, 230));
    d.Map.BackgroundColorBottom = WinColorToARGB(Win(240, 240, 235));
    const int perShelf = 12;
    const float slot = 176, shelfGap = 300;
    const float left = -perShelf * slot / 2;
    for (int k = 0; k < LegacyCatalogueSize; ++k) {
        const int shelf = k / perShelf, place = k % perShelf;
        const float floor = -750 + shelf * shelfGap;
        if (place == 0)
            b.Slab(left - 20, floor, perShelf * slot + 40, 18, Argb(230, 220, 200),
                   Argb(150, 130, 110), Normal);
        // Sceneries of the catalogue in list order, so that list entry k is catalogue number k.
        PropLook legacy;
        legacy.Color = 0x00FFFFFF;
        const std::string name = SceneryCatalogue[k];
        const bool hanging =
            name.starts_with("LIANA") || name == "ROOTS.BMP" || name == "FOLIAGE.BMP";
        const float cx = left + (place + 0.5f) * slot;
        if (name.starts_with("ROPE") || name.starts_with("THINROPE"))
            b.Span(name, cx - 70, floor - 40, cx + 70, floor - 60, BehindMap, legacy);
        else if (hanging)
            b.Hang(name, cx, floor - shelfGap + 18, BehindMap, legacy);
        else
            b.Stand(name, cx, floor, BehindMap, legacy, 2);
    }
    // A ceiling for the top shelf's hanging sceneries.
    b.Slab(left - 20, -750 - shelfGap, perShelf * slot + 40, 18, Argb(230, 220, 200),
           Argb(150, 130, 110), Normal);
    // On the top shelf's middle, which the old format's sector table keeps.
    for (int k = 0; k < 6; ++k) b.Spawn(Player, -600 + k * 240, -780);
}

}  // namespace

bool WriteDemoMaps(const std::filesystem::path& mapsDir, const std::vector<NamedImage>& sceneries,
                   std::string& error) {
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& s : sceneries) sizes[s.Name] = {s.Image.width(), s.Image.height()};
    std::error_code ec;
    std::filesystem::create_directories(mapsDir, ec);
    if (ec) {
        error = "cannot create " + mapsDir.string() + ": " + ec.message();
        return false;
    }
    const struct {
        const char* file;
        void (*build)(MapBuilder&);
        int32_t id;
    } maps[] = {{"jungle.pmk", Jungle, 424242},
                {"fortress.pmk", Fortress, 515151},
                {"caves.pmk", Caves, 606060}};
    for (const auto& m : maps) {
        MapBuilder b(sizes);
        m.build(b);
        b.Finish();
        if (!b.Ok()) {
            error = std::string(m.file) + ": " + b.Error();
            return false;
        }
        // Compiled as the editor would before saving, so the game finds its polygons.
        float cameraX = 0, cameraY = 0;
        const CompileResult c = CompileMap(b.Doc(), cameraX, cameraY);
        if (!c.Compiled || !c.FullSectors.empty()) {
            error = std::string(m.file) + ": the map did not compile cleanly" +
                    (c.Message.empty() ? std::string() : ": " + c.Message);
            return false;
        }
        WriteOptions options;
        options.RandomId = m.id;
        const FileReport r = WriteMapFile(b.Doc(), (mapsDir / m.file).string(), nullptr, options);
        if (!r.Ok) {
            error = r.Error;
            return false;
        }
        for (const auto& w : r.Warnings) std::fprintf(stderr, "artgen: %s\n", w.c_str());
    }
    // The gallery in the old format, compiled as the editor saves it: the file keeps the middle
    // 31 x 31 sectors of the table, which hold the shelves' middles and the spawn points.
    MapBuilder b(sizes);
    for (int k = 0; k < LegacyCatalogueSize; ++k) b.Style(SceneryCatalogue[k]);
    Catalogue(b);
    b.Finish();
    if (!b.Ok()) {
        error = "catalogue.pmp: " + b.Error();
        return false;
    }
    float cameraX = 0, cameraY = 0;
    const CompileResult c = CompileMap(b.Doc(), cameraX, cameraY);
    if (!c.Compiled || !c.FullSectors.empty() || c.LongestList > LegacyCellEntries) {
        error = "catalogue.pmp: the map did not compile cleanly" +
                (c.Message.empty() ? std::string() : ": " + c.Message);
        return false;
    }
    // The outer sectors are the one loss the format imposes on a compiled map of this size.
    for (const std::string& loss : PolymapLosses(b.Doc()))
        if (loss.find("outside the old 31 x 31 sector table") == std::string::npos) {
            error = "catalogue.pmp: the old format cannot hold " + loss;
            return false;
        }
    WriteOptions options;
    options.RandomId = 727272;
    const FileReport r = WritePolymapFile(b.Doc(), (mapsDir / "catalogue.pmp").string(), options);
    if (!r.Ok) {
        error = r.Error;
        return false;
    }
    return true;
}

}  // namespace terramold::art
