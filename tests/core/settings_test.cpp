// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: its ini rules and their bad input, the settings' defaults and ranges, the
// colour file, the options dialog's number rules and where the files go.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "document/safefile.h"
#include "editing/options/options.h"
#include "editing/options/settingsfile.h"
#include "editing/settings/config.h"
#include "editing/settings/editorpaths.h"
#include "editing/settings/inifile.h"
#include "support/fakeview.h"
#include "support/systemfixtures.h"
#include "testmaps.h"

using namespace terramold;
using namespace terramold::test;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p) {
    const auto b = ReadBytes(p);
    return std::string(b.begin(), b.end());
}

void WriteText(const fs::path& p, const std::string& s) {
    WriteBytes(p, std::vector<uint8_t>(s.begin(), s.end()));
}

}  // namespace

TEST(IniFileTest, AWriteChangesOneLineAndKeepsEverythingElse) {
    const std::string before =
        "; kept comment\n"
        "[RecentFile]\n"
        "File1=/maps/a.pmk\n"
        "\n"
        "[option]\n"
        "  usegetcolor = 0\n"
        "Unknown=stays\n"
        "not an ini line\n"
        "\n"
        "[Other]\n"
        "X=1";
    IniFile ini = IniFile::FromText(before);
    EXPECT_FALSE(ini.ReadBool("Option", "UseGetColor", true));  // names compare without case
    ini.WriteBool("Option", "UseGetColor", true);
    ini.WriteInteger("Option", "TabStyle", 2);
    ini.WriteString("Third", "K", "v");
    EXPECT_EQ(ini.Text(),
              "; kept comment\n"
              "[RecentFile]\n"
              "File1=/maps/a.pmk\n"
              "\n"
              "[option]\n"
              "UseGetColor=1\n"
              "Unknown=stays\n"
              "not an ini line\n"
              "TabStyle=2\n"
              "\n"
              "[Other]\n"
              "X=1\n"
              "\n"
              "[Third]\n"
              "K=v\n");
}

TEST(IniFileTest, ANewFileHasWindowsLineBreaksAndBooleansAsDigits) {
    IniFile ini;
    ini.WriteBool("Option", "A", true);
    ini.WriteBool("Option", "B", false);
    EXPECT_EQ(ini.Text(), "[Option]\r\nA=1\r\nB=0\r\n");
    // The first of equal sections and keys counts, as the platform's own reader has it.
    const IniFile twice = IniFile::FromText("[S]\nK=1\nK=2\n[S]\nK=3\nJ=4\n");
    EXPECT_EQ(twice.ReadInteger("S", "K", 0), 1);
    EXPECT_EQ(twice.ReadInteger("S", "J", 0), 0);
}

TEST(IniFileTest, WholeNumbers) {
    const std::pair<const char*, std::optional<int32_t>> cases[] = {{"0", 0},
                                                                    {"  42 ", 42},
                                                                    {"-7", -7},
                                                                    {"+7", 7},
                                                                    {"2147483647", INT32_MAX},
                                                                    {"-2147483648", INT32_MIN},
                                                                    {"2147483648", {}},
                                                                    {"99999999999999999999", {}},
                                                                    {"$FF", 255},
                                                                    {"0x10", 16},
                                                                    {"$FFFFFFFF", -1},
                                                                    {"$123456789", {}},
                                                                    {"", {}},
                                                                    {"abc", {}},
                                                                    {"12abc", {}},
                                                                    {"1 2", {}},
                                                                    {"-", {}},
                                                                    {"$", {}},
                                                                    {"0x", {}},
                                                                    {"1.5", {}}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseInt32(text), expected) << text;
}

TEST(IniFileTest, JunkLongLinesAndBinaryReadAsDefaultsAndGoBackUnchanged) {
    std::string blob;
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b) blob += static_cast<char>(b);
    const std::string longLine(1 << 20, 'x');
    const std::string text = blob + "\n[Option]\nTabStyle=junk\nFRAMEAT=" + longLine +
                             "\nLeftSide\n=1\n" + blob + "\n[Option";
    const auto dir = TempDir("junk");
    WriteText(dir / "terramold.ini", text);
    IniFile ini = IniFile::Load(dir / "terramold.ini");
    ASSERT_EQ(ini.From(), FileState::Read);
    EXPECT_EQ(ini.ReadInteger("Option", "TabStyle", 5), 5);
    EXPECT_EQ(ini.ReadInteger("Option", "FRAMEAT", 5), 5);
    EXPECT_TRUE(ini.ReadBool("Option", "LeftSide", true));
    EXPECT_EQ(ini.ReadString("Missing", "Key", "d"), "d");
    // A value that would break the file's lines is refused; nothing changes.
    EXPECT_FALSE(ini.WriteString("Option", "GameDir", "a\nb"));
    EXPECT_FALSE(ini.WriteString("Option", "GameDir", std::string("a\0b", 3)));
    EXPECT_EQ(ini.Text(), text);
    ini.WriteInteger("Option", "TabStyle", 1);
    std::string error;
    ASSERT_TRUE(ini.Save(dir / "terramold.ini", error)) << error;
    std::string expected = text;
    expected.replace(expected.find("TabStyle=junk"), 13, "TabStyle=1");
    EXPECT_EQ(ReadText(dir / "terramold.ini"), expected);
}

TEST(IniFileTest, AFileThatCannotBeReadIsNeitherReadNorReplaced) {
    const auto dir = TempDir("unreadable");
    fs::create_directories(dir / "folder.ini");
    std::vector<std::string> names = {"folder.ini", "big.ini"};
    // Reading them would block.
    for (const SpecialFile& special : MakeSpecialFiles(dir, ".ini")) names.push_back(special.Name);
    { std::ofstream big(dir / "big.ini"); }
    fs::resize_file(dir / "big.ini", MaxSettingsFileBytes + 1);
    for (const std::string& name : names) {
        IniFile ini = IniFile::Load(dir / name);
        EXPECT_EQ(ini.From(), FileState::Unreadable) << name;
        EXPECT_NE(ini.Error().find(name), std::string::npos) << ini.Error();
        ini.WriteBool("Option", "A", true);
        std::string error;
        EXPECT_FALSE(ini.Save(dir / name, error)) << name;
        EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
    }
    EXPECT_EQ(fs::file_size(dir / "big.ini"), MaxSettingsFileBytes + 1);
    EXPECT_EQ(IniFile::Load(dir / "none.ini").From(), FileState::Missing);
}

TEST(ConfigTest, WithoutASettingsFileEveryDefault) {
    EditorFixture f("defaults");
    Editor& e = *f.E;
    e.Controls.PaintSwatch = 0x123456;
    e.Controls.PaintSwatchTextWhite = false;
    LoadConfig(e);
    ApplyConfig(e);
    const TConfig& c = e.Config;
    EXPECT_TRUE(c.UseGetColor);
    EXPECT_FALSE(c.ReadLastFile);
    EXPECT_TRUE(c.RenderNumber);
    EXPECT_TRUE(c.SaveCustomColor);
    EXPECT_TRUE(c.ConfirmationOfFile);
    EXPECT_FALSE(c.LeftSide);
    EXPECT_TRUE(c.AutoFPS);
    EXPECT_EQ(c.TabStyle, 0);
    EXPECT_EQ(c.FRAMEAT, 0);
    EXPECT_TRUE(c.DrawOnChange);
    EXPECT_TRUE(c.CompileOnSave);
    EXPECT_EQ(c.Device, DeviceChoice::Automatic);
    EXPECT_EQ(c.GameDir, "");
    EXPECT_FALSE(e.Camera().GridSnap);
    EXPECT_FALSE(e.Controls.SidePanelLeft);
    EXPECT_EQ(e.Controls.TabStyle, 0);
    EXPECT_EQ(e.Controls.TabHeight, 0);
    EXPECT_EQ(e.Controls.PaintSwatch, 0x000000u);
    EXPECT_TRUE(e.Controls.PaintSwatchTextWhite);
    EXPECT_EQ(e.Controls.CustomColors, EditorControls{}.CustomColors);
    EXPECT_TRUE(f.Dialogs.Shown.empty());
}

TEST(ConfigTest, OutOfRangeTabStyleFrameDelayAndDeviceReadAsZero) {
    const std::pair<const char*, int32_t> tabStyles[] = {{"3", 0}, {"-1", 0}, {"2", 2}, {"x", 0}};
    const std::pair<const char*, DeviceChoice> devices[] = {{"3", DeviceChoice::Automatic},
                                                            {"-1", DeviceChoice::Automatic},
                                                            {"1", DeviceChoice::OpenGL},
                                                            {"2", DeviceChoice::Software}};
    for (const auto& [stored, expected] : devices) {
        EditorFixture f("device");
        WriteText(f.E->Paths().SettingsFile, std::string("[Option]\nDevice=") + stored + "\n");
        LoadConfig(*f.E);
        EXPECT_EQ(f.E->Config.Device, expected) << stored;
    }
    const std::pair<const char*, int32_t> delays[] = {{"101", 0}, {"-1", 0},  {"100", 100},
                                                      {"0", 0},   {"16", 16}, {"junk", 0}};
    for (const auto& [stored, expected] : tabStyles) {
        EditorFixture f("tabstyle");
        WriteText(f.E->Paths().SettingsFile, std::string("[Option]\nTabStyle=") + stored + "\n");
        LoadConfig(*f.E);
        EXPECT_EQ(f.E->Config.TabStyle, expected) << stored;
    }
    for (const auto& [stored, expected] : delays) {
        EditorFixture f("frameat");
        WriteText(f.E->Paths().SettingsFile, std::string("[Option]\nFRAMEAT=") + stored + "\n");
        LoadConfig(*f.E);
        EXPECT_EQ(f.E->Config.FRAMEAT, expected) << stored;
    }
}

TEST(ConfigTest, TheUndoMemoryIsKeptWithinItsBoundsAndGivenToTheHistory) {
    const std::pair<const char*, int32_t> cases[] = {
        {"100", 100}, {"8", 16}, {"99999", 4096}, {"-5", 16}, {"lots", 256}};
    for (const auto& [stored, expected] : cases) {
        EditorFixture f("undomemory");
        WriteText(f.E->Paths().SettingsFile,
                  std::string("[Option]\nUndoMemoryMB=") + stored + "\n");
        LoadConfig(*f.E);
        ApplyConfig(*f.E);
        EXPECT_EQ(f.E->Config.UndoMemoryMB, expected) << stored;
        EXPECT_EQ(f.E->History().Budget(), static_cast<size_t>(expected) << 20) << stored;
    }
}

TEST(ConfigTest, SavedFileHasEveryKeyInOrderAndReadsBack) {
    EditorFixture f("roundtrip");
    Editor& e = *f.E;
    e.Config.ReadLastFile = true;
    e.Config.LeftSide = true;
    e.Config.AutoFPS = false;
    e.Config.TabStyle = 2;
    e.Config.FRAMEAT = 16;
    e.Config.DrawOnChange = false;
    e.Config.CompileOnSave = false;
    e.Config.Device = DeviceChoice::Software;
    e.Config.GameDir = "/games/korvan";
    e.Config.UndoMemoryMB = 64;
    e.Camera().CameraX = -120;
    e.Camera().CameraY = 75;
    ChooseGridMenuItem(e.Camera(), GridSnapMenuIndex);  // snapping on, as the grid menu turns it
    e.Controls.TabHeight = 30;
    e.Controls.PaintSwatch = 0x00FF80;
    ASSERT_TRUE(SaveConfig(e));
    EXPECT_EQ(
        ReadText(e.Paths().SettingsFile),
        "[Option]\r\nUseGetColor=1\r\nReadLastFile=1\r\nCameraX=-120\r\nCameraY=75\r\n"
        "RenderNumber=1\r\nSaveCustomColor=1\r\nConfirmationOfFile=1\r\nColor=65408\r\n"
        "LeftSide=1\r\nTabStyle=2\r\nTabHeight=30\r\nAutoFPS=0\r\nFRAMEAT=16\r\n"
        "DrawOnChange=0\r\nCompileOnSave=0\r\nDevice=2\r\nGameDir=/games/korvan\r\nBackups=5\r\n"
        "UndoMemoryMB=64\r\nGridSnap=1\r\n");

    EditorFixture g("reread");
    Editor& back = *g.E;
    fs::copy_file(e.Paths().SettingsFile, back.Paths().SettingsFile);
    LoadConfig(back);
    ApplyConfig(back);
    EXPECT_TRUE(back.Config.ReadLastFile);
    EXPECT_EQ(back.Camera().CameraX, -120);
    EXPECT_EQ(back.Camera().CameraY, 75);
    EXPECT_TRUE(back.Camera().GridSnap);
    EXPECT_TRUE(back.Controls.SidePanelLeft);
    EXPECT_EQ(back.Controls.TabStyle, 2);
    EXPECT_EQ(back.Controls.TabHeight, 30);
    EXPECT_FALSE(back.Config.AutoFPS);
    EXPECT_EQ(back.Config.FRAMEAT, 16);
    EXPECT_FALSE(back.Config.DrawOnChange);
    EXPECT_FALSE(back.Config.CompileOnSave);
    EXPECT_EQ(back.Config.Device, DeviceChoice::Software);
    EXPECT_EQ(back.Config.GameDir, "/games/korvan");
    EXPECT_EQ(back.History().Budget(), size_t{64} << 20);
    EXPECT_EQ(back.Controls.PaintSwatch, 0x00FF80u);
    EXPECT_FALSE(back.Controls.PaintSwatchTextWhite);  // 0 + 255 + 128 > 381
}

TEST(ConfigTest, CameraKeysOnlyWhileReadLastFile) {
    EditorFixture f("camera");
    Editor& e = *f.E;
    WriteText(e.Paths().SettingsFile,
              "[Option]\nReadLastFile=0\nCameraX=500\nCameraY=-300\n[RecentFile]\nFile1=a\n");
    e.Camera().CameraX = 7;
    e.Camera().CameraY = 8;
    LoadConfig(e);
    EXPECT_EQ(e.Camera().CameraX, 7);
    EXPECT_EQ(e.Camera().CameraY, 8);
    ASSERT_TRUE(SaveConfig(e));
    const IniFile ini = IniFile::Load(e.Paths().SettingsFile);
    EXPECT_EQ(ini.ReadInteger("Option", "CameraX", 0), 500);
    EXPECT_EQ(ini.ReadInteger("Option", "CameraY", 0), -300);
    EXPECT_EQ(ini.ReadString("RecentFile", "File1", ""), "a");
}

TEST(ConfigTest, CustomColoursLiveInTheirFileOnlyWhileSaveCustomColor) {
    EditorFixture f("colours");
    Editor& e = *f.E;
    // Entries of either case and the dialog's "no colour"; junk and missing entries keep theirs.
    WriteText(e.Paths().ColorFile,
              "ColorA=0000FF\r\ncolorB=FFFFFFFF\r\nColorC=junk\r\nColorQ=123456\r\nbinary\x01\r\n");
    WriteText(e.Paths().SettingsFile, "[Option]\nColor=16777215\n");
    LoadConfig(e);
    CustomColorList expected = EditorControls{}.CustomColors;
    expected[0] = 0x0000FF;
    expected[1] = 0xFFFFFF;
    EXPECT_EQ(e.Controls.CustomColors, expected);
    EXPECT_EQ(e.Controls.PaintSwatch, 0xFFFFFFu);
    EXPECT_FALSE(e.Controls.PaintSwatchTextWhite);

    e.Controls.CustomColors[15] = 0xABCDEF;
    ASSERT_TRUE(SaveConfig(e));
    const std::string written = ReadText(e.Paths().ColorFile);
    EXPECT_EQ(written.substr(0, 30), "ColorA=0000FF\r\nColorB=FFFFFF\r\n");
    EXPECT_EQ(written.substr(written.size() - 15), "ColorP=ABCDEF\r\n");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 16);

    // Turned off: neither the file nor the "Color" key is touched again, on save or on load.
    e.Config.SaveCustomColor = false;
    e.Controls.CustomColors[15] = 0x111111;
    e.Controls.PaintSwatch = 0x222222;
    ASSERT_TRUE(SaveConfig(e));
    EXPECT_EQ(ReadText(e.Paths().ColorFile), written);
    EXPECT_EQ(IniFile::Load(e.Paths().SettingsFile).ReadInteger("Option", "Color", 0), 0xFFFFFF);
    LoadConfig(e);
    EXPECT_EQ(e.Controls.PaintSwatch, 0x222222u);
    EXPECT_EQ(e.Controls.CustomColors[15], 0x111111u);
}

TEST(ConfigTest, SwatchTextColour) {
    EXPECT_TRUE(SwatchTextWhite(0x7F7F7F));   // 381
    EXPECT_FALSE(SwatchTextWhite(0x7F7F80));  // 382
    EXPECT_TRUE(SwatchTextWhite(0x0000FF));
}

TEST(ConfigTest, SettingsThatCannotBeWrittenAreReportedOnce) {
    EditorFixture f("readonly");
    Editor& e = *f.E;
    WriteText(e.Paths().SettingsFile, "[Option]\nLeftSide=1\n");
    fs::permissions(e.Paths().SettingsFile, fs::perms::owner_read);
    LoadConfig(e);
    EXPECT_TRUE(e.Config.LeftSide);
    e.Config.LeftSide = false;
    EXPECT_FALSE(SaveConfig(e));
    EXPECT_FALSE(SaveConfig(e));
    e.Recent.PutOnTop("/maps/a.pmk");
    EXPECT_FALSE(SaveRecentFiles(e));
    ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
    const std::string text = f.Dialogs.Texts()[0];
    EXPECT_EQ(text.rfind("The settings could not be saved", 0), 0u) << text;
    EXPECT_NE(text.find(PathToUtf8(e.Paths().SettingsFile)), std::string::npos) << text;
    EXPECT_NE(text.find("read-only"), std::string::npos) << text;
    EXPECT_EQ(ReadText(e.Paths().SettingsFile), "[Option]\nLeftSide=1\n");
    fs::permissions(e.Paths().SettingsFile, fs::perms::owner_all);
}

TEST(ConfigTest, ASettingsFileThatCannotBeReadIsSaidAndDefaultsUsed) {
    EditorFixture f("folder");
    Editor& e = *f.E;
    fs::create_directories(e.Paths().SettingsFile);
    e.Config.LeftSide = true;
    LoadConfig(e);
    EXPECT_FALSE(e.Config.LeftSide);
    ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
    EXPECT_NE(f.Dialogs.Texts()[0].find("is a folder"), std::string::npos);
    EXPECT_FALSE(SaveConfig(e));
    EXPECT_TRUE(fs::is_directory(e.Paths().SettingsFile));
}

TEST(OptionDialogTest, OpensWithTheSettings) {
    EditorFixture f("fill");
    Editor& e = *f.E;
    e.Config.UseGetColor = false;
    e.Config.LeftSide = true;
    e.Config.TabStyle = 1;
    e.Config.FRAMEAT = 33;
    e.Controls.TabHeight = 21;
    const OptionDialogValues v = FillOptionDialog(e);
    EXPECT_FALSE(v.UseGetColor);
    EXPECT_FALSE(v.ReadLastFile);
    EXPECT_TRUE(v.RenderNumber);
    EXPECT_TRUE(v.SaveCustomColor);
    EXPECT_TRUE(v.ConfirmationOfFile);
    EXPECT_TRUE(v.LeftSide);
    EXPECT_TRUE(v.AutoFPS);
    EXPECT_EQ(v.TabStyle, 1);
    EXPECT_EQ(v.TabHeight, "21");
    EXPECT_EQ(v.FrameDelay, "33");
    EXPECT_EQ(OptionDialogCaption(), "Korvan Terramold - Options");
}

TEST(OptionDialogTest, OkTakesWholeNumbersWithinTheirRules) {
    struct Case {
        const char* Edit1;
        const char* Edit2;
        int32_t TabHeight, Frameat;
    };
    const Case cases[] = {{"abc", "150", 12, 0}, {"0", "100", 0, 100}, {"25", "abc", 25, 0},
                          {"-4", "-1", -4, 0},   {" 7 ", "0", 7, 0},   {"", "16", 12, 16}};
    for (const Case& c : cases) {
        EditorFixture f("ok");
        Editor& e = *f.E;
        e.Controls.TabHeight = 12;
        e.Config.FRAMEAT = 50;
        OptionDialogValues v = FillOptionDialog(e);
        v.TabHeight = c.Edit1;
        v.FrameDelay = c.Edit2;
        v.LeftSide = true;
        ASSERT_TRUE(AcceptOptionDialog(e, v));
        EXPECT_EQ(e.Controls.TabHeight, c.TabHeight) << c.Edit1;
        EXPECT_EQ(e.Config.FRAMEAT, c.Frameat) << c.Edit2;
        EXPECT_TRUE(e.Config.LeftSide);
        const IniFile ini = IniFile::Load(e.Paths().SettingsFile);
        EXPECT_EQ(ini.ReadInteger("Option", "FRAMEAT", -9), c.Frameat);
        EXPECT_EQ(ini.ReadInteger("Option", "TabHeight", -9), c.TabHeight);
        EXPECT_TRUE(ini.ReadBool("Option", "LeftSide", false));
    }
}

namespace {

struct FakeAssociation : FileAssociationService {
    std::string Relate() override {
        ++Relates;
        return Error;
    }
    std::string Release() override {
        ++Releases;
        return Error;
    }
    int Relates = 0, Releases = 0;
    std::string Error;
};

}  // namespace

TEST(OptionDialogTest, RelateAndReleaseAskFirstAndSayHowItWent) {
    ScriptedDialogs dialogs;
    FakeAssociation a;
    RelatePmk(dialogs, a);  // answered No: nothing done, nothing more shown
    ReleasePmk(dialogs, a);
    EXPECT_EQ(a.Relates + a.Releases, 0);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Relate the PMK files?", "Release?"}));

    dialogs.Shown.clear();
    dialogs.Answers = {true, true};
    RelatePmk(dialogs, a);
    a.Error = "cannot write /x";
    ReleasePmk(dialogs, a);
    EXPECT_EQ(a.Relates, 1);
    EXPECT_EQ(a.Releases, 1);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Relate the PMK files?", "Complete.",
                                                         "Release?", "cannot write /x"}));
    EXPECT_EQ(dialogs.Shown.back().Icon, MessageIcon::Error);
}

TEST(EditorPathsTest, BesideTheProgramWhenItsFolderCanBeWritten) {
    const auto root = TempDir("paths");
    fs::create_directories(root / "game" / "Terramold");
    const UserFolders user{root / "config", root / "data"};
    const EditorPaths p = ChooseEditorPaths(root / "game" / "Terramold" / "terramold", user);
    EXPECT_EQ(p.Folders.ProgramDir, root / "game" / "Terramold");
    EXPECT_EQ(p.SettingsFile, root / "game" / "Terramold" / "terramold.ini");
    EXPECT_EQ(p.ColorFile, root / "game" / "Terramold" / "terramold_color.dat");
    EXPECT_EQ(p.TempDir, root / "game" / "Terramold" / "Temp");
    EXPECT_EQ(p.ScreensDir, root / "game" / "Terramold" / "Screens");
    // Backups and recovery copies are the user's, never the game's folder's, even when the
    // program's folder can be written.
    EXPECT_EQ(p.BackupsDir, root / "data" / "backups");
    EXPECT_EQ(p.RecoveryDir, root / "data" / "recovery");
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "game" / "Terramold"), {}), 0);

    // A folder that cannot take a file (here: one that is not there at all).
    const EditorPaths away = ChooseEditorPaths(root / "nowhere" / "terramold.exe", user);
    EXPECT_EQ(away.SettingsFile, root / "config" / "terramold.ini");
    EXPECT_EQ(away.ColorFile, root / "config" / "terramold_color.dat");
    EXPECT_EQ(away.TempDir, root / "data" / "Temp");
    EXPECT_EQ(away.ScreensDir, root / "data" / "Screens");
    EXPECT_TRUE(fs::is_directory(root / "config"));
    EXPECT_EQ(away.Folders.GfxDir(), root / "nowhere" / "GFX");
    EXPECT_FALSE(p.Installed);

    // An installed program writes nothing beside itself, even where it could (as root).
    WriteText(root / "game" / "Terramold" / InstalledMarker, "installed");
    const EditorPaths installed =
        ChooseEditorPaths(root / "game" / "Terramold" / "terramold", user);
    EXPECT_TRUE(installed.Installed);
    EXPECT_EQ(installed.SettingsFile, root / "config" / "terramold.ini");
    EXPECT_EQ(installed.TempDir, root / "data" / "Temp");
    EXPECT_EQ(installed.ScreensDir, root / "data" / "Screens");
}

TEST(EditorPathsTest, TheGameFolderFromTheCommandLineTheSettingOrAboveTheProgram) {
    const auto root = TempDir("gamedir");
    fs::create_directories(root / "prefix" / "Terramold");
    EditorPaths p = ChooseEditorPaths(root / "prefix" / "Terramold" / "terramold", {});
    EXPECT_FALSE(ChooseGameDir(p, std::nullopt).has_value());
    EXPECT_EQ(p.Folders.MapsDir(), root / "prefix" / "Maps");

    WriteText(p.SettingsFile, "[Option]\nGameDir=../../korvan\n");
    ASSERT_EQ(ChooseGameDir(p, std::nullopt), root / "korvan");
    EXPECT_EQ(p.Folders.TexturesDir(), root / "korvan" / "Textures");
    EXPECT_EQ(p.Folders.GfxDir(), root / "prefix" / "Terramold" / "GFX");

    ASSERT_EQ(ChooseGameDir(p, PathToUtf8(root / "other")), root / "other");
    EXPECT_EQ(p.Folders.SceneryDir(), root / "other" / "Scenery-gfx");
    EXPECT_EQ(p.Folders.ProgramDir, root / "prefix" / "Terramold");
}

TEST(IniFileTest, RemovingTheLastKeyOfASectionRemovesItsHeader) {
    IniFile ini = IniFile::FromText("[A]\nk=1\nj=2\n\n[B]\nk=1\n");
    ini.RemoveKey("A", "K");
    EXPECT_EQ(ini.Keys("A"), (std::vector<std::string>{"j"}));
    ini.RemoveKey("A", "j");
    EXPECT_EQ(ini.Text(), "[B]\nk=1\n");
    ini.RemoveKey("B", "k");
    EXPECT_TRUE(ini.Blank());

    // A repeated key goes whole: its later line would count once the first has gone.
    ini = IniFile::FromText("[A]\r\nk=1\r\nj=2\r\nK=3\r\n[A]\r\nk=4\r\n");
    ini.RemoveKey("A", "k");
    EXPECT_EQ(ini.Value("A", "k"), std::nullopt);
    EXPECT_EQ(ini.Text(), "[A]\r\nj=2\r\n[A]\r\nk=4\r\n");
    // An emptied section goes, and the next of its name has the key: that goes too.
    ini = IniFile::FromText("[A]\nk=1\n[B]\nx=1\n[A]\nk=2\nm=3\n");
    ini.RemoveKey("A", "k");
    EXPECT_EQ(ini.Value("A", "k"), std::nullopt);
    EXPECT_EQ(ini.Text(), "[B]\nx=1\n[A]\nm=3\n");
}

// Whatever the file held before (a last line cut short by a carriage return, a header never
// closed, a byte-order mark, line breaks of either kind), what is written reads back as written,
// in the first section of its name: the window's place is never lost to a shadowing section.
TEST(IniFileTest, WhatIsWrittenAlwaysReadsBackAsWritten) {
    const std::vector<std::string> cases = {
        "[Option\r",
        "a=b\n[Option\r",
        "WindowLeft=7\r\n[Option",
        "\r",
        "\xEF\xBB\xBF[Option]\r\n\r",
        "[ option ]\nWindowLeft = 3 \n",
        "[Option]\rWindowLeft=9\r",
        "[RecentFile]\nFile1=a\n[Option]\n[Option]\nWindowTop=1"};
    auto check = [](const std::string& text, const std::string& label) {
        IniFile ini = IniFile::FromText(text);
        const std::vector<std::pair<std::string, std::string>> writes = {
            {"WindowLeft", "120"}, {"WindowTop", "-40"}, {"GameDir", "/games/korvan game"}};
        for (const auto& [key, value] : writes) ASSERT_TRUE(ini.WriteString("Option", key, value));
        EXPECT_TRUE(ini.WriteString("RecentFile", "File2", "/maps/b.pmk"));
        const IniFile back = IniFile::FromText(ini.Text());
        for (const auto& [key, value] : writes)
            EXPECT_EQ(back.Value("Option", key), value) << label << " " << key;
        EXPECT_EQ(back.Value("RecentFile", "File2"), "/maps/b.pmk") << label;
        // Written once more, the file stays as it is.
        IniFile again = back;
        for (const auto& [key, value] : writes) again.WriteString("Option", key, value);
        EXPECT_EQ(again.Text(), back.Text()) << label;
    };
    for (const std::string& text : cases) check(text, "case \"" + text + "\"");
    // And from seeded random texts of the pieces that trip ini readers.
    const char* pieces[] = {"[", "]", "Option",     "RecentFile",   "=", "\r", "\n", "\r\n", "x",
                            " ", ";", "WindowLeft", "\xEF\xBB\xBF", "\t"};
    std::mt19937 random(23);
    for (int n = 0; n < 2000; ++n) {
        std::string text;
        const int length = static_cast<int>(random() % 14);
        for (int k = 0; k < length; ++k) text += pieces[random() % std::size(pieces)];
        check(text, "random text " + std::to_string(n));
        if (::testing::Test::HasFailure()) break;
    }
    // A value that cannot read back as written is not written at all.
    IniFile ini = IniFile::FromText("[Option]\nGameDir=/old\n");
    for (const char* bad : {" /lead", "/trail ", "/two\nlines", "/cr\r"})
        EXPECT_FALSE(ini.WriteString("Option", "GameDir", bad)) << bad;
    EXPECT_EQ(ini.Text(), "[Option]\nGameDir=/old\n");
}

// A recent file that no settings file can hold is dropped from the list, and the message says
// just that: the settings themselves and the other entries were saved.
TEST(ConfigTest, WhatIsNotKeptIsSaidAsSuch) {
    EditorFixture f("notkept");
    Editor& e = *f.E;
    e.Recent.PutOnTop("/maps/a.pmk");
    e.Recent.PutOnTop("/maps/two\nlines.pmk");
    e.Config.LeftSide = true;
    ASSERT_TRUE(SaveConfig(e));
    EXPECT_FALSE(SaveRecentFiles(e));
    EXPECT_FALSE(SaveRecentFiles(e));  // said once
    ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
    const std::string text = f.Dialogs.Texts()[0];
    EXPECT_EQ(text.rfind("The settings were saved in " + PathToUtf8(e.Paths().SettingsFile) +
                             ", but not all of them:\nThe recent file /maps/two\nlines.pmk is not "
                             "kept in the list",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find("could not be saved"), std::string::npos) << text;
    const IniFile ini = IniFile::Load(e.Paths().SettingsFile);
    EXPECT_TRUE(ini.ReadBool("Option", "LeftSide", false));
    EXPECT_EQ(ini.Value("RecentFile", "File2"), "/maps/a.pmk");
}
