// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/tabs/map/mappanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "document/mapfile.h"
#include "editing/lifecycle/lifecycle.h"
#include "support/documentflags.h"
#include "toolsfixture.h"

using namespace terramold;
using namespace terramold::test;

namespace {

MapSettings& Settings(ToolsFixture& f) {
    return f.D().Settings;
}

ColorBoxValue Item(int item) {
    ColorBoxValue v;
    v.Item = item;
    return v;
}

}  // namespace

TEST(MapPanel, NameLengthLabelTurnsRedFrom39) {
    ToolsFixture f;
    EXPECT_EQ(MapNameLengthText(Settings(f)), "14/38");
    EXPECT_FALSE(MapNameTooLong(Settings(f)));
    SetMapName(*f.E, std::string(38, 'n'));
    EXPECT_EQ(MapNameLengthText(Settings(f)), "38/38");
    EXPECT_FALSE(MapNameTooLong(Settings(f)));
    SetMapName(*f.E, std::string(39, 'n'));
    EXPECT_EQ(MapNameLengthText(Settings(f)), "39/38");
    EXPECT_TRUE(MapNameTooLong(Settings(f)));
    // Typing on is one step, and the compiled flag is left alone.
    EXPECT_EQ(f.E->History().UndoNames(), std::vector<std::string>{"Rename map"});
}

TEST(MapPanel, JetBarOnAPresetShowsItsName) {
    for (bool custom : {false, true}) {
        ToolsFixture f;
        JetControls& s = f.C().Jet;
        SelectJetItem(*f.E, 5);  // "Lots"
        EXPECT_EQ(s.JetBarPosition, 320);
        EXPECT_EQ(JetAmountText(s), "320");
        MoveJetBar(*f.E, 321);
        EXPECT_EQ(s.JetItem, JetItemCustom);
        EXPECT_EQ(JetAmountText(s), "321");
        if (custom) SelectJetItem(*f.E, JetItemCustom);  // chosen from the list this time
        EXPECT_EQ(s.JetBarPosition, 321);
        MoveJetBar(*f.E, 800);
        EXPECT_EQ(s.JetItem, custom ? JetItemCustom : 6) << custom;  // "Maximum" otherwise
        MoveJetBar(*f.E, 95);
        EXPECT_EQ(s.JetItem, 3);  // "Low"
    }
}

TEST(MapPanel, InfiniteJetFuelHidesTheBar) {
    ToolsFixture f;
    JetControls& s = f.C().Jet;
    SelectJetItem(*f.E, JetItemInfinite);
    EXPECT_FALSE(s.JetBarEnabled);
    EXPECT_EQ(s.JetBarMax, 32766);
    EXPECT_EQ(JetAmountText(s), "32766");
    EXPECT_EQ(s.JetItem, JetItemInfinite);
    EXPECT_EQ(JetAmountToWrite(s), 32766);
    MoveJetBar(*f.E, 10);  // a hidden bar cannot be dragged
    EXPECT_EQ(s.JetBarPosition, 32766);

    SelectJetItem(*f.E, 3);  // "Low"
    EXPECT_TRUE(s.JetBarEnabled);
    EXPECT_EQ(s.JetBarMax, 800);
    EXPECT_EQ(s.JetBarPosition, 95);
    EXPECT_EQ(s.JetItem, 3);
    EXPECT_EQ(JetAmountText(s), "95");

    // Leaving "Infinite" for "Custom" puts the bar at 800, still read as "Custom".
    SelectJetItem(*f.E, JetItemInfinite);
    SelectJetItem(*f.E, JetItemCustom);
    EXPECT_EQ(s.JetBarPosition, 800);
    EXPECT_EQ(s.JetItem, JetItemCustom);
    EXPECT_TRUE(s.JetCustom);
}

TEST(MapPanel, StepSoundReappliesTheJetItem) {
    ToolsFixture f;
    MapSettings& s = Settings(f);
    JetControls& jet = f.C().Jet;
    SelectJetItem(*f.E, 5);
    MoveJetBar(*f.E, 321);  // "Custom" by dragging: 800 would still read as "Maximum"
    SelectSteps(*f.E, 2);
    EXPECT_EQ(StepItemShown(s), 2);
    // The jet handler ran for "Custom", as if it had been chosen from the list.
    MoveJetBar(*f.E, 800);
    EXPECT_EQ(jet.JetItem, JetItemCustom);

    SelectWeather(*f.E, 3);
    EXPECT_EQ(WeatherItemShown(s), 3);
    // A jet amount the bar cannot show, kept from a file, survives a step change but not a
    // choice of the user's.
    SpreadJetAmount(jet, 1000);
    SelectSteps(*f.E, 0);
    EXPECT_EQ(JetAmountToWrite(jet), 1000);
    // The figure beside the bar is the amount the map holds, not the end of the bar.
    EXPECT_EQ(jet.JetBarPosition, 800);
    EXPECT_EQ(JetAmountText(jet), "1000");
    MoveJetBar(*f.E, 400);
    EXPECT_EQ(JetAmountToWrite(jet), 400);
    EXPECT_EQ(JetAmountText(jet), "400");
}

TEST(MapPanel, BackgroundBoxesRebuildTheGradient) {
    ToolsFixture f;
    f.D().Map.SectorsDivision = 100;
    const int refreshes = f.View.Refreshes;
    SelectUpperColor(*f.E, Item(10));  // "Red"
    ColorBoxValue system;
    system.SelectSystem(ColorBoxSystemFirst + static_cast<int>(SystemColor::Window), 0x563412);
    SelectLowerColor(*f.E, system);
    const auto& b = f.D().Map.BackgroundVertices;
    for (int i : {0, 1, 5}) EXPECT_EQ(b[i].Color, 0xFFFF0000u) << i;
    for (int i : {2, 3, 4}) EXPECT_EQ(b[i].Color, 0xFF123456u) << i;
    EXPECT_EQ(b[0].X, -2500);
    EXPECT_EQ(b[2].Y, 2500);
    EXPECT_EQ(f.View.Refreshes, refreshes + 2);
    EXPECT_EQ(ARGBToWinColor(f.D().Map.BackgroundColorBottom), 0x563412u);
    // The box keeps showing the system colour it was given.
    EXPECT_EQ(LowerColorShown(*f.E), system);
    EXPECT_TRUE(f.Dialogs.Shown.empty());
    EXPECT_EQ(f.E->History().UndoNames().front(), "Set background colour");
}

TEST(MapPanel, CustomBackgroundAsksUnlessQuiet) {
    ToolsFixture f;
    // Cancelled: "Custom" with its colour so far, white, becomes the background colour.
    f.D().Map.BackgroundColorTop = 0x80000000;
    SelectUpperColor(*f.E, Item(ColorBoxCustom));
    ASSERT_EQ(f.Dialogs.Shown.size(), 1u);
    EXPECT_EQ(f.Dialogs.Shown[0].What, ScriptedDialogs::Kind::Color);
    EXPECT_EQ(UpperColorShown(*f.E).Item, ColorBoxCustom);
    EXPECT_EQ(f.D().Map.BackgroundColorTop, 0xFFFFFFFFu);

    f.Dialogs.Colors = {0x00FF80u};
    SelectUpperColor(*f.E, UpperColorShown(*f.E));
    EXPECT_EQ(f.D().Map.BackgroundColorTop, 0xFF80FF00u);
    EXPECT_EQ(UpperColorShown(*f.E).Custom, 0x00FF80u);

    const Editor::QuietRebuild quiet(*f.E);
    SelectLowerColor(*f.E, Item(ColorBoxCustom));
    EXPECT_EQ(f.Dialogs.Shown.size(), 2u);
    EXPECT_EQ(f.D().Map.BackgroundColorBottom, 0xFFFFFFFFu);
}

TEST(MapPanel, BoxesFollowColoursSetElsewhere) {
    ToolsFixture f;
    SelectUpperColor(*f.E, Item(ColorBoxCustom));  // "Custom", white
    // New Map puts white in the map: the box still shows "Custom" white.
    EXPECT_EQ(UpperColorShown(*f.E).Item, ColorBoxCustom);
    // A file's colour the list names selects the name; another selects "Custom".
    f.D().Map.BackgroundColorTop = WinColorToARGB(0x008000);
    EXPECT_EQ(UpperColorShown(*f.E).Item, 3);
    f.D().Map.BackgroundColorTop = WinColorToARGB(0x123456);
    EXPECT_EQ(UpperColorShown(*f.E).Item, ColorBoxCustom);
    EXPECT_EQ(UpperColorShown(*f.E).Custom, 0x123456u);
}

// The settings are part of the map file: a change of one is a change closing asks about, and a
// dialog cancelled, or a colour the background already has, is none.
TEST(MapPanel, ChangedSettingsAreUnsavedChanges) {
    ToolsFixture f;
    SetFlag(f.D().MapCompiled, true);
    auto changes = [&](const char* what, auto&& command) {
        SetFlag(f.D().Saved, true);
        command();
        EXPECT_TRUE(f.D().MapCompiled) << what;
        return !f.D().Saved;
    };
    EXPECT_TRUE(changes("upper", [&] { SelectUpperColor(*f.E, Item(10)); }));
    EXPECT_TRUE(changes("lower", [&] { SelectLowerColor(*f.E, Item(13)); }));
    EXPECT_FALSE(changes("same lower", [&] { SelectLowerColor(*f.E, Item(13)); }));
    f.Dialogs.Colors = {std::nullopt};
    EXPECT_FALSE(changes("custom cancelled", [&] {
        ColorBoxValue white = Item(ColorBoxCustom);
        white.Custom = 0xFF0000;  // the box's custom colour is blue, as the background is
        SelectLowerColor(*f.E, white);
    }));
    // A loader rebuilding the map is no change of the user's.
    {
        const Editor::QuietRebuild quiet(*f.E);
        EXPECT_FALSE(changes("quiet", [&] { SelectUpperColor(*f.E, Item(3)); }));
    }
    EXPECT_TRUE(changes("name", [&] { SetMapName(*f.E, "Arena"); }));
    EXPECT_TRUE(changes("jet", [&] { SelectJetItem(*f.E, 5); }));
    EXPECT_TRUE(changes("bar", [&] { MoveJetBar(*f.E, 321); }));
    EXPECT_TRUE(changes("grenades", [&] { SetGrenadesText(*f.E, "7"); }));
    EXPECT_TRUE(changes("weather", [&] { SelectWeather(*f.E, 1); }));
    EXPECT_FALSE(changes("texture cancelled", [&] { ChooseMapTexture(*f.E); }));
    f.Dialogs.Files = {(f.Root / "Textures" / "rock.bmp").string()};
    EXPECT_TRUE(changes("texture", [&] { ChooseMapTexture(*f.E); }));
    // Each change is a step; what changed nothing is none.
    EXPECT_EQ(f.E->History().UndoNames(),
              (std::vector<std::string>{"Set texture", "Set weather", "Set grenades",
                                        "Move jet bar", "Set jet fuel", "Rename map",
                                        "Set background colour", "Set background colour"}));
}

TEST(MapPanel, LoadTextureKeepsTheNameWithoutItsFolder) {
    ToolsFixture f;
    ChooseMapTexture(*f.E);  // cancelled: nothing
    ASSERT_EQ(f.Dialogs.FileRequests.size(), 1u);
    const FileDialogRequest& r = f.Dialogs.FileRequests[0];
    EXPECT_EQ(r.Filters, (std::vector<FileFilter>{{"Bitmap Texture (*.BMP)", "*.BMP"}}));
    EXPECT_EQ(r.DefaultExtension, "BMP");
    EXPECT_EQ(r.InitialDir, f.C().TexturesDir);
    EXPECT_EQ(f.D().TextureName, "banana.bmp");
    EXPECT_TRUE(f.View.TextureFiles.empty());

    const std::string path = (f.Root / "Textures" / "rock.bmp").string();
    f.Dialogs.Files = {path};
    ChooseMapTexture(*f.E);
    EXPECT_EQ(f.View.TextureFiles, (std::vector<std::string>{path}));
    EXPECT_EQ(f.D().TextureName, "rock.bmp");
    EXPECT_EQ(f.C().TextureHint, "rock.bmp");
    EXPECT_TRUE(f.Dialogs.Texts().empty());

    // 30 characters: the map keeps 24, and says so.
    const std::string longName = "abcdefghijklmnopqrstuvwxyz.bmp";
    ASSERT_EQ(longName.size(), 30u);
    f.Dialogs.Files = {(f.Root / "Textures" / longName).string()};
    ChooseMapTexture(*f.E);
    EXPECT_EQ(f.D().TextureName, "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(f.C().TextureHint, "abcdefghijklmnopqrstuvwx");
    ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
    EXPECT_NE(f.Dialogs.Texts()[0].find("longer than the 24 characters"), std::string::npos);
    EXPECT_EQ(f.E->History().UndoNames().front(), "Set texture");
}

TEST(MapPanel, TheGrenadeAndMedikitBoxesTakeOnlyWhatAMapHolds) {
    ToolsFixture f;
    struct Case {
        const char* Text;
        bool Taken;
        int32_t Number;  // what the settings hold after it
    };
    for (const Case c : {Case{"7", true, 7}, Case{" 12 ", true, 12}, Case{"255", true, 255},
                         Case{"0", true, 0}, Case{"256", false, 5}, Case{"-1", false, 5},
                         Case{"lots", false, 5}, Case{"", false, 5}}) {
        f.C().GrenadeText = f.C().MedicText = "5";
        f.D().Settings.Grenades = f.D().Settings.Medikits = 5;
        EXPECT_EQ(SetGrenadesText(*f.E, c.Text), c.Taken) << c.Text;
        EXPECT_EQ(SetMedikitsText(*f.E, c.Text), c.Taken) << c.Text;
        EXPECT_EQ(f.C().GrenadeText, c.Taken ? c.Text : "5") << c.Text;
        EXPECT_EQ(f.C().MedicText, c.Taken ? c.Text : "5") << c.Text;
        EXPECT_EQ(f.D().Settings.Grenades, c.Number) << c.Text;
        EXPECT_EQ(f.D().Settings.Medikits, c.Number) << c.Text;
    }
    // Text that was not taken leaves every later edit free to take its snapshot.
    SetGrenadesText(*f.E, "abc");
    EXPECT_TRUE(f.E->WriteUndoSnapshot());
    EXPECT_TRUE(f.Dialogs.Texts().empty());
}

// What the boxes refuse to take, a save refuses to write, should a setting hold it otherwise.
TEST(MapPanel, GrenadesAndMedikitsMustFitAByteToBeSaved) {
    ToolsFixture f;
    SetFlag(f.D().MapCompiled, true);
    const auto path = f.MapsDir() / "arena.pmk";
    struct Case {
        int32_t Grenades;
        int32_t Medikits;
        bool Saved;
    };
    // Text that is no number never reaches the settings: the boxes refuse it.
    for (const Case c : {Case{300, 5, false}, Case{5, -1, false}, Case{12, 255, true}}) {
        f.D().Settings.Grenades = c.Grenades;
        f.D().Settings.Medikits = c.Medikits;
        f.Dialogs.Shown.clear();
        f.Dialogs.Files = {path.string()};
        EXPECT_EQ(SaveMap(*f.E), c.Saved) << c.Grenades << " " << c.Medikits;
        EXPECT_EQ(std::filesystem::exists(path), c.Saved);
        if (!c.Saved) {
            ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
            EXPECT_NE(f.Dialogs.Texts()[0].find("whole number from 0 to 255"), std::string::npos);
            EXPECT_NE(f.Dialogs.Texts()[0].find("not saved"), std::string::npos);
        }
    }
}

// The amount saved is the item's, and the bar is put at it.
TEST(MapPanel, CustomJetWritesTheBarAndSetsIt) {
    ToolsFixture f;
    SetFlag(f.D().MapCompiled, true);
    f.C().Jet.JetItem = 3;  // "Low"
    f.C().Jet.JetBarPosition = 12;
    Settings(f).JetAmount = JetAmountToWrite(f.C().Jet);
    const auto path = f.MapsDir() / "low.pmk";
    f.Dialogs.Files = {path.string()};
    ASSERT_TRUE(SaveMap(*f.E));
    auto back = std::make_unique<Document>();
    ASSERT_TRUE(ReadMapFile(*back, path.string(), nullptr).Ok);
    EXPECT_EQ(back->Settings.JetAmount, 95);
    EXPECT_EQ(f.C().Jet.JetBarPosition, 95);
}

TEST(MapPanel, SettingsComeBackFromTheSavedFile) {
    ToolsFixture f;
    SetMapName(*f.E, "Desert Storm");
    f.Dialogs.Colors = {0x563412u};
    SelectUpperColor(*f.E, Item(ColorBoxCustom));
    SelectLowerColor(*f.E, Item(13));  // "Blue"
    SelectJetItem(*f.E, JetItemCustom);
    MoveJetBar(*f.E, 500);
    SetGrenadesText(*f.E, "7");
    SetMedikitsText(*f.E, "12");
    SelectWeather(*f.E, 2);
    SelectSteps(*f.E, 1);
    f.Dialogs.Files = {(f.Root / "Textures" / "a-texture-name-of-thirty.bmp").string()};
    ChooseMapTexture(*f.E);

    const auto path = f.MapsDir() / "desert.pmk";
    f.Dialogs.Answers = {true};  // save although not compiled
    f.Dialogs.Files = {path.string()};
    ASSERT_TRUE(SaveMap(*f.E));
    NewMap(*f.E);
    ASSERT_EQ(Settings(f).MapName, "New Korvan Map");
    ASSERT_EQ(f.C().Jet.JetItem, 4);
    ASSERT_TRUE(LoadFile(*f.E, path.string()));

    const MapSettings& s = Settings(f);
    EXPECT_EQ(s.MapName, "Desert Storm");
    EXPECT_EQ(UpperColorShown(*f.E).Item, ColorBoxCustom);
    EXPECT_EQ(UpperColorShown(*f.E).Color(), 0x563412u);
    EXPECT_EQ(LowerColorShown(*f.E).Item, 13);
    EXPECT_EQ(f.D().Map.BackgroundColorTop, 0xFF123456u);
    EXPECT_EQ(s.JetAmount, 500);
    EXPECT_EQ(f.C().Jet.JetItem, JetItemCustom);
    EXPECT_EQ(f.C().Jet.JetBarPosition, 500);
    EXPECT_EQ(JetAmountText(f.C().Jet), "500");
    EXPECT_EQ(s.Grenades, 7);
    EXPECT_EQ(s.Medikits, 12);
    EXPECT_EQ(f.C().GrenadeText, "7");
    EXPECT_EQ(f.C().MedicText, "12");
    EXPECT_EQ(WeatherItemShown(s), 2);
    EXPECT_EQ(StepItemShown(s), 1);
    EXPECT_EQ(f.D().TextureName, "a-texture-name-of-thirty");
    EXPECT_EQ(f.C().TextureHint, "a-texture-name-of-thirty");
}
