// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "document/geometry.h"
#include "document/scenerylist.h"
#include "editing/documentchange.h"
#include "editing/input/dispatch.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/tabs/scenery/placing.h"
#include "editing/tabs/scenery/scenerypanel.h"
#include "support/documentflags.h"
#include "support/fakeview.h"

using namespace terramold;
using namespace terramold::test;

namespace {

struct Placing : ::testing::Test {
    EditorFixture f{"placing"};
    Editor& e = *f.E;
    Document& d = Writable(e);

    void SetUp() override { f.StartUp(); }
    void At(int32_t x, int32_t y) {
        e.Edit.Camera.CursorMapX = x;
        e.Edit.Camera.CursorMapY = y;
    }
    // A left release at map point (x, y) through the release rules.
    bool LeftAt(int32_t x, int32_t y) {
        At(x, y);
        return ApplyReleaseRules(e, MouseEvent{MouseButton::Left, {}, 0, 0});
    }
    int Spawn(int32_t x, int32_t y) {
        const int s = FreeSlot(d.Spawns);
        d.Spawns[s].Active = 1;
        d.Spawns[s].X = x;
        d.Spawns[s].Y = y;
        return s;
    }
    // Arms one scenery of a 40 x 30 entry.
    void ArmRockScenery() {
        if (d.SceneryCount() == 0) AddSceneryEntry(e, "rock.bmp");
        e.Controls.SceneryEntry = 1;
        ArmScenery(e);
        ASSERT_TRUE(e.Edit.Armed(OneShot::PlacingScenery));
    }
};

TEST_F(Placing, TheSpawnMenuRunsInItsOwnOrderNotTheTypes) {
    const std::vector<std::string> captions = SpawnPointMenuCaptions();
    EXPECT_EQ(captions, (std::vector<std::string>{"Player - Default",
                                                  "Team 1 (Red)",
                                                  "Team 2 (Blue)",
                                                  "Team 3 (Yellow)",
                                                  "Team 4 (Green)",
                                                  "-",
                                                  "Team 1 Flag (Red)",
                                                  "Team 2 Flag (Blue)",
                                                  "Yellow Flag",
                                                  "Rambo Bow",
                                                  "-",
                                                  "Grenades",
                                                  "Medikits",
                                                  "-",
                                                  "Cluster Grenades",
                                                  "Bulletproof Vest",
                                                  "Flamer Bonus",
                                                  "Berserker Bonus",
                                                  "Predator Bonus",
                                                  "-",
                                                  "Stationary gun",
                                                  "-",
                                                  "Undo",
                                                  "Delete"}));
    std::vector<int32_t> types;
    for (const auto& item : SpawnPointMenu)
        if (item.Action == SpawnMenuAction::Arm) types.push_back(item.Type);
    EXPECT_EQ(types,
              (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 14, 15, 7, 8, 9, 10, 11, 12, 13, 16}));
    EXPECT_EQ(ColliderMenuCaptions(),
              (std::vector<std::string>{"Very Small", "Small", "Medium", "Big", "-", "Delete"}));
}

TEST_F(Placing, AYellowFlagFromTheMenuStoresType14) {
    f.Dialogs.MenuChoices = {8};
    ChooseSpawnMenuItem(e);
    ASSERT_EQ(f.Dialogs.Menus.size(), 1u);
    EXPECT_TRUE(e.Edit.Armed(OneShot::PlacingSpawn));
    EXPECT_EQ(e.Edit.SpawnType, 14);
    EXPECT_EQ(e.Controls.ModeText, "- Placing Spawn Point");

    EXPECT_FALSE(LeftAt(30, -40));
    ASSERT_TRUE(d.Spawns[1].Active);
    EXPECT_EQ(d.Spawns[1].Team, 14);
    EXPECT_EQ(d.Spawns[1].X, 30);
    EXPECT_EQ(d.Spawns[1].Y, -40);
    EXPECT_EQ(e.Edit.LastSpawn, 1);
    EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingSpawn));
    EXPECT_EQ(e.Controls.SpawnButtonCaption, "Spawn Point 1/255");
    EXPECT_TRUE(e.HasSnapshot());  // the snapshot came first
    EXPECT_FALSE(d.Saved);

    // A separator or a dismissed menu does nothing.
    f.Dialogs.MenuChoices = {5, -1};
    ChooseSpawnMenuItem(e);
    ChooseSpawnMenuItem(e);
    EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingSpawn));
}

TEST_F(Placing, SpawnPointsGoWhereTheirBoxesHoldTheCursor) {
    struct Case {
        int32_t cx, cy;
        bool firstGoes, secondGoes;
    } cases[] = {
        {5, 0, true, true},     // inside both 18 x 18 boxes
        {-8, 8, true, false},   // inside the first only
        {9, 0, false, true},    // exactly 9 from the first
        {-9, 0, false, false},  // exactly 9 from the first, 19 from the second
        {0, -9, false, false},
    };
    for (const Case& c : cases) {
        d.Spawns.Clear();
        const int a = Spawn(0, 0), b = Spawn(10, 0);
        d.RecountSpawnPoints();
        e.Edit.Arm(OneShot::DeletingSpawn);
        LeftAt(c.cx, c.cy);
        EXPECT_EQ(d.Spawns[a].Active == 0, c.firstGoes) << c.cx << "," << c.cy;
        EXPECT_EQ(d.Spawns[b].Active == 0, c.secondGoes) << c.cx << "," << c.cy;
        EXPECT_FALSE(e.Edit.Armed(OneShot::DeletingSpawn));
        EXPECT_EQ(d.SpawnTotal, 2 - c.firstGoes - c.secondGoes);
        EXPECT_EQ(e.Controls.SpawnButtonCaption,
                  "Spawn Point " + std::to_string(d.SpawnTotal) + "/255");
    }
}

TEST_F(Placing, The256thSpawnPointIsRefused) {
    for (int k = 0; k < MaxSpawns; ++k) {
        ArmSpawn(e, 1);
        LeftAt(k, 0);
    }
    EXPECT_EQ(e.Controls.SpawnButtonCaption, "Spawn Point 255/255");
    EXPECT_TRUE(f.Dialogs.Texts().empty());
    ArmSpawn(e, 1);
    LeftAt(0, 100);
    EXPECT_EQ(f.Dialogs.Texts(), std::vector<std::string>{MaxSpawnsReached});
    EXPECT_EQ(f.Dialogs.Shown.back().Icon, MessageIcon::Information);
    EXPECT_EQ(e.Controls.SpawnButtonCaption, "Spawn Point 255/255");
    EXPECT_EQ(d.SpawnTotal, 255);
    EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingSpawn));
    EXPECT_EQ(e.Edit.LastSpawn, 255);
}

TEST_F(Placing, SpawnUndoRemovesTheLastAndWalksBackWithTheCountRight) {
    for (int x : {0, 50, 100}) {
        ArmSpawn(e, 0);
        LeftAt(x, 0);
    }
    ASSERT_EQ(e.Edit.LastSpawn, 3);
    f.Dialogs.MenuChoices = {22};  // "Undo"
    ChooseSpawnMenuItem(e);
    EXPECT_FALSE(d.Spawns[3].Active);
    EXPECT_EQ(d.SpawnTotal, 2);
    EXPECT_EQ(e.Controls.SpawnButtonCaption, "Spawn Point 2/255");
    EXPECT_EQ(e.Edit.LastSpawn, 2);
    RemoveLastSpawn(e);
    RemoveLastSpawn(e);
    EXPECT_EQ(d.SpawnTotal, 0);
    EXPECT_EQ(e.Controls.SpawnButtonCaption, "Spawn Point 0/255");
    EXPECT_EQ(e.Edit.LastSpawn, 0);
    RemoveLastSpawn(e);  // from 0 to the top slot
    EXPECT_EQ(e.Edit.LastSpawn, 255);
}

TEST_F(Placing, CollidersTakeTheMenusSizesAndGoWithinTheirRadius) {
    const float sizes[] = {12, 16, 24, 32};
    for (int i = 0; i < 4; ++i) {
        f.Dialogs.MenuChoices = {i};
        ChooseColliderMenuItem(e);
        EXPECT_TRUE(e.Edit.Armed(OneShot::PlacingCollider));
        EXPECT_EQ(e.Edit.ColliderSize, sizes[i]);
        EXPECT_EQ(e.Controls.ModeText, "- Making Colliders");
        LeftAt(100 * i, 0);
        EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingCollider));
        EXPECT_EQ(d.Colliders[i + 1].Radius, sizes[i]);
        EXPECT_EQ(d.Colliders[i + 1].X, 100.0f * i);
    }
    EXPECT_EQ(e.Controls.ColliderButtonCaption, "Colliders 4/128");

    f.Dialogs.MenuChoices = {5};  // "Delete"
    ChooseColliderMenuItem(e);
    ASSERT_TRUE(e.Edit.Armed(OneShot::DeletingCollider));
    LeftAt(216, 0);  // 16 from the medium one (radius 24), 116 from the small one (16)
    EXPECT_TRUE(d.Colliders[2].Active);
    EXPECT_FALSE(d.Colliders[3].Active);
    EXPECT_FALSE(e.Edit.Armed(OneShot::DeletingCollider));
    EXPECT_EQ(e.Controls.ColliderButtonCaption, "Colliders 3/128");
    e.Edit.Arm(OneShot::DeletingCollider);
    LeftAt(324, 0);  // 24 from the big one (radius 32)
    EXPECT_FALSE(d.Colliders[4].Active);
    e.Edit.Arm(OneShot::DeletingCollider);
    LeftAt(12, 0);  // exactly the very small one's radius away
    EXPECT_TRUE(d.Colliders[1].Active);
}

TEST_F(Placing, The129thColliderIsRefused) {
    {
        DocumentChange fill(e, "Fill collider table", 0);
        for (int k = 0; k < MaxColliders; ++k) CreateCollider(e, fill, k, 0, 12);
    }
    ArmCollider(e, 16);
    LeftAt(0, 0);
    EXPECT_EQ(f.Dialogs.Texts(), std::vector<std::string>{MaxCollidersReached});
    EXPECT_EQ(e.Controls.ColliderButtonCaption, "Colliders 128/128");
    EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingCollider));
}

TEST_F(Placing, ANewPropTakesTheTabsTransparencyColourAndLevel) {
    ArmRockScenery();
    SetSceneryAlpha(e, 90);
    e.Controls.SceneryColorBox.Item = 10;  // "Red"
    e.Controls.Level = 2;
    LeftAt(100, 100);
    const TMapProp& p = d.Props[1];
    ASSERT_TRUE(p.Active);
    EXPECT_EQ(p.Style, 1);
    EXPECT_EQ(p.Width, 40);
    EXPECT_EQ(p.Height, 30);
    EXPECT_EQ(p.X, 100.0f);
    EXPECT_EQ(p.Alpha, 90);
    EXPECT_EQ(p.Color, 0xFFFF0000u);
    EXPECT_EQ(p.Level, 2);
    EXPECT_EQ(d.PlacedPropCount, 1);
    EXPECT_EQ(d.PropTop, 1);
    EXPECT_EQ(e.Controls.SceneryCountText.Caption, "Sceneries: 1/500(255)");
    EXPECT_EQ(e.Edit.SceneryClicks, 1);
    EXPECT_TRUE(e.Edit.Armed(OneShot::PlacingScenery));
    EXPECT_FALSE(e.Controls.DeleteEnabled);
    EXPECT_TRUE(e.HasSnapshot());

    // Two clicks without a move in between: unturned and unscaled.
    e.Controls.ScaleWidth = e.Controls.ScaleHeight = true;
    LeftAt(100, 100);
    EXPECT_EQ(p.Rotation, 0.0f);
    EXPECT_FALSE(std::signbit(p.Rotation));
    EXPECT_EQ(p.ScaleX, 1.0f);
    EXPECT_EQ(p.ScaleY, 1.0f);
    EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingScenery));
    EXPECT_TRUE(e.Controls.DeleteEnabled);
    EXPECT_EQ(e.Controls.ModeText, "- Making Polygons");
    EXPECT_EQ(d.PlacedPropCount, 1);
}

TEST_F(Placing, ThePreviewTurnsThePropTowardTheCursorAndStretchesOnlyWhatIsChecked) {
    ArmRockScenery();
    LeftAt(100, 100);
    e.Controls.ScaleHeight = true;
    SetFlag(d.Saved, true);  // saved between the clicks: the turn is a change again
    At(100, 160);            // straight down, 60 away
    ScenerySpinPreview(e);
    EXPECT_FALSE(d.Saved);
    const TMapProp& p = d.Props[1];
    EXPECT_FLOAT_EQ(p.Rotation, -PointAngle({100, 100}, {100, 160}));
    EXPECT_FLOAT_EQ(p.ScaleY, 2.0f);  // 60 / 30
    EXPECT_EQ(p.ScaleX, 1.0f);

    At(70, 100);
    ScenerySpinPreview(e);
    EXPECT_FLOAT_EQ(p.Rotation, -PointAngle({100, 100}, {70, 100}));
    EXPECT_FLOAT_EQ(p.ScaleY, 1.0f);
    const float turned = p.Rotation;
    At(100, 100);  // on the point: no direction, the rotation stays
    ScenerySpinPreview(e);
    EXPECT_EQ(p.Rotation, turned);

    LeftAt(100, 100);
    At(300, 300);
    ScenerySpinPreview(e);  // fixed: no longer follows
    EXPECT_EQ(p.Rotation, turned);
}

TEST_F(Placing, APropIsDeletedWithinItsUnscaledSizeToBothSides) {
    struct Case {
        int32_t cx, cy;
        bool goes;
    } cases[] = {
        {61, 71, true}, {60, 71, false}, {139, 129, true}, {140, 100, false}, {100, 70, false}};
    for (const Case& c : cases) {
        d.Props.Clear();
        const int slot = [&] {
            DocumentChange place(e, "Place scenery", 0);
            return CreateProp(e, place, 100, 100, 1);
        }();
        d.Props[slot].Width = 40;
        d.Props[slot].Height = 30;
        d.Props[slot].ScaleX = 5;  // the scale does not count
        d.Recount();
        ArmDeleteScenery(e);
        EXPECT_FALSE(e.Controls.CreateEnabled);
        LeftAt(c.cx, c.cy);
        EXPECT_EQ(d.Props[slot].Active == 0, c.goes) << c.cx << "," << c.cy;
        EXPECT_FALSE(e.Edit.Armed(OneShot::DeletingProp));
        EXPECT_TRUE(e.Controls.CreateEnabled);
        EXPECT_EQ(d.PlacedPropCount, c.goes ? 0 : 1);
        EXPECT_EQ(d.PropTop, c.goes ? 0 : 1);
    }
}

TEST_F(Placing, DeleteLastRemovesTheLastPropOnce) {
    ArmRockScenery();
    LeftAt(0, 0);
    LeftAt(0, 0);
    ArmRockScenery();
    LeftAt(50, 0);
    LeftAt(50, 0);
    ASSERT_EQ(e.Edit.LastProp, 2);
    RemoveLastScenery(e);
    EXPECT_FALSE(d.Props[2].Active);
    EXPECT_EQ(d.PlacedPropCount, 1);
    EXPECT_EQ(d.PropTop, 1);
    EXPECT_EQ(e.Controls.SceneryCountText.Caption, "Sceneries: 1/500(255)");
    RemoveLastScenery(e);
    EXPECT_TRUE(d.Props[1].Active);
    EXPECT_EQ(d.PlacedPropCount, 1);
}

TEST_F(Placing, ModesArmedInWaypointModeWaitOrNeverAct) {
    d.Spawns.Clear();
    Spawn(0, 0);
    d.RecountSpawnPoints();
    ArmSpawn(e, 3);
    e.Edit.Arm(OneShot::DeletingSpawn);
    e.Edit.WaypointMode = true;
    LeftAt(0, 0);
    EXPECT_TRUE(e.Edit.Armed(OneShot::PlacingSpawn));
    EXPECT_TRUE(e.Edit.Armed(OneShot::DeletingSpawn));
    EXPECT_TRUE(d.Spawns[1].Active);
    EXPECT_FALSE(e.HasSnapshot());

    // A right release acts on nothing either.
    e.Edit.WaypointMode = false;
    At(0, 0);
    ApplyReleaseRules(e, MouseEvent{MouseButton::Right, {}, 0, 0});
    EXPECT_TRUE(d.Spawns[1].Active);

    // Placing comes before deleting: the new spawn point goes at once with the old.
    LeftAt(0, 0);
    EXPECT_FALSE(d.Spawns[1].Active);
    EXPECT_FALSE(d.Spawns[2].Active);
    EXPECT_EQ(d.SpawnTotal, 0);
}

TEST_F(Placing, NothingIsPlacedWhenTheSnapshotCannotBeWritten) {
    // A scenery list longer than a map file holds: there is no undo step to take.
    d.Scenery.Names.resize(MaxSceneries + 2);
    ArmCollider(e, 12);
    LeftAt(0, 0);
    EXPECT_FALSE(d.Colliders[1].Active);
    EXPECT_TRUE(e.Edit.Armed(OneShot::PlacingCollider));  // still armed: the user may try again
    ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
    EXPECT_NE(f.Dialogs.Texts()[0].find("undo snapshot could not be written"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(Placing, ThroughTheMouseHandlersTheSceneryFollowsTheMoves) {
    ArmRockScenery();
    auto view = [](int32_t x, int32_t y) { return MouseEvent{MouseButton::Left, {}, x, y}; };
    // Unzoomed with the camera at the origin, view pixel (320, 240) is map point (0, 0).
    ViewMouseMove(e, view(420, 240));
    ViewMousePress(e, view(420, 240));
    ViewMouseRelease(e, view(420, 240));
    ASSERT_TRUE(d.Props[1].Active);
    EXPECT_EQ(d.Props[1].X, 100.0f);
    EXPECT_EQ(e.Controls.ModeText, "- Making Scenery");
    ViewMouseMove(e, view(420, 140));  // straight up from the point
    EXPECT_FLOAT_EQ(d.Props[1].Rotation, -PointAngle({100, 0}, {100, -100}));
    ViewMousePress(e, view(420, 140));
    ViewMouseRelease(e, view(420, 140));
    EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingScenery));
    EXPECT_EQ(e.Controls.ModeText, "- Making Polygons");
    EXPECT_EQ(d.Props[1].X, 100.0f);  // the second click places nothing
    EXPECT_FALSE(d.Props[2].Active);
}

// Undo while a placed prop still turns with the pointer takes the prop back and ends the
// placing: nothing of the map restored follows the pointer.
TEST_F(Placing, UndoWhilePlacingEndsThePlacingFirst) {
    ArmRockScenery();
    LeftAt(0, 0);
    LeftAt(0, 0);  // one prop fixed: a step to go back to
    ArmRockScenery();
    auto view = [](int32_t x, int32_t y) { return MouseEvent{MouseButton::Left, {}, x, y}; };
    ViewMouseMove(e, view(420, 240));
    ViewMousePress(e, view(420, 240));
    ViewMouseRelease(e, view(420, 240));
    ASSERT_TRUE(d.Props[2].Active);
    ViewMouseMove(e, view(420, 140));
    ASSERT_NE(d.Props[2].Rotation, 0.0f);
    const std::vector<std::string> steps = e.History().UndoNames();
    Undo(e);
    EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingScenery));
    EXPECT_FALSE(d.Props[2].Active);
    EXPECT_TRUE(d.Props[1].Active);
    EXPECT_EQ(e.History().UndoNames(), std::vector<std::string>(steps.begin() + 1, steps.end()));
    EXPECT_EQ(e.Controls.ModeText, "- Making Polygons");
    const TMapProp first = d.Props[1];
    ViewMouseMove(e, view(200, 300));
    EXPECT_EQ(d.Props[1].Rotation, first.Rotation);
    EXPECT_EQ(d.Props[1].X, first.X);
    // The next Undo takes back the prop fixed before.
    Undo(e);
    EXPECT_FALSE(d.Props[1].Active);
}

TEST_F(Placing, UndoAfterCreateKeepsTheChosenImageOrEndsPlacing) {
    AddSceneryEntry(e, "bush.bmp");
    ASSERT_TRUE(e.WriteUndoSnapshot());  // the snapshot of the last edit
    f.Dialogs.Answers = {true};          // yes, a new map without saving
    NewMap(e);                           // the list is empty again
    // Into the list without a step of its own, so that Undo goes back to before New.
    AddCustomScenery(d, "rock.bmp", &e);
    e.Controls.SceneryEntry = 1;
    ArmScenery(e);
    ASSERT_EQ(e.Edit.SceneryStyle, 1);
    ASSERT_EQ(d.Scenery.Names[1], "rock.bmp");
    Undo(e);  // back to the map whose entry 1 is another image
    ASSERT_EQ(d.SceneryCount(), 1);
    ASSERT_EQ(d.Scenery.Names[1], "bush.bmp");
    EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingScenery));
    EXPECT_TRUE(e.Controls.DeleteEnabled);
    EXPECT_EQ(e.Controls.ModeText, "- Making Polygons");
    LeftAt(0, 0);
    EXPECT_FALSE(d.Props[1].Active);

    // An image the restored list still holds goes on being placed, under its number there.
    AddSceneryEntry(e, "rock.bmp");
    ASSERT_TRUE(e.WriteUndoSnapshot());
    f.Dialogs.Answers = {true};
    NewMap(e);
    ASSERT_EQ(d.SceneryCount(), 0);
    AddCustomScenery(d, "rock.bmp", &e);
    e.Controls.SceneryEntry = 1;
    ArmScenery(e);
    Undo(e);
    EXPECT_TRUE(e.Edit.Armed(OneShot::PlacingScenery));
    EXPECT_EQ(e.Edit.SceneryStyle, 2);
    LeftAt(0, 0);
    EXPECT_EQ(d.Props[1].Style, 2);
}

TEST_F(Placing, TheUndoCommandsLeaveAMapJustOpenedAlone) {
    ArmRockScenery();
    LeftAt(0, 0);
    LeftAt(0, 0);
    ArmSpawn(e, 0);
    LeftAt(50, 0);
    ASSERT_EQ(e.Edit.LastProp, 1);
    ASSERT_EQ(e.Edit.LastSpawn, 1);
    const std::string path = (f.MapsDir() / "placed.pmk").string();
    f.Dialogs.Answers = {true};
    f.Dialogs.Files = {path};
    ASSERT_TRUE(SaveMap(e));
    // The same map again: its prop and spawn point were not placed since it was opened.
    ASSERT_TRUE(LoadFile(e, path));
    RemoveLastScenery(e);
    RemoveLastSpawn(e);
    EXPECT_TRUE(d.Props[1].Active);
    EXPECT_TRUE(d.Spawns[1].Active);
    EXPECT_EQ(d.PlacedPropCount, 1);

    f.Dialogs.Answers = {true};
    NewMap(e);
    EXPECT_EQ(e.Edit.LastProp, 0);
    EXPECT_EQ(e.Edit.LastSpawn, 0);
}

TEST_F(Placing, LeavingTheTabEndsPlacingAndFreesDelete) {
    ArmRockScenery();
    LeftAt(0, 0);
    ASSERT_FALSE(e.Controls.DeleteEnabled);
    SwitchTab(e, 0);
    EXPECT_FALSE(e.Edit.Armed(OneShot::PlacingScenery));
    EXPECT_TRUE(e.Controls.DeleteEnabled);
    EXPECT_TRUE(d.Props[1].Active);  // the prop stays as it was turned
}

}  // namespace

namespace {

TEST_F(Placing, EntriesAbove255CanBePlaced) {
    for (int k = 1; k <= 300; ++k) AddSceneryEntry(e, "s" + std::to_string(k) + ".bmp");
    d.Scenery.Widths[300] = 77;
    e.Controls.SceneryEntry = 300;
    ArmScenery(e);
    ASSERT_EQ(e.Edit.SceneryStyle, 300);
    LeftAt(5, 5);
    EXPECT_EQ(d.Props[1].Style, 300);
    EXPECT_EQ(d.Props[1].Width, 77);
}

TEST_F(Placing, TheColourBoxAsksForACustomColour) {
    SelectSceneryColor(e, 13);  // "Blue"
    EXPECT_EQ(e.Controls.SceneryColorBox.Color(), 0xFF0000u);
    EXPECT_TRUE(f.Dialogs.Shown.empty());
    f.Dialogs.Colors = {0x123456u, std::nullopt};
    SelectSceneryColor(e, ColorBoxCustom);
    EXPECT_EQ(e.Controls.SceneryColorBox.Color(), 0x123456u);
    EXPECT_EQ(WinColorToARGB(e.Controls.SceneryColorBox.Color()), 0xFF563412u);
    SelectSceneryColor(e, ColorBoxCustom);  // cancelled: the colour stays
    EXPECT_EQ(e.Controls.SceneryColorBox.Color(), 0x123456u);
    EXPECT_EQ(f.Dialogs.Shown.size(), 2u);
}

}  // namespace
