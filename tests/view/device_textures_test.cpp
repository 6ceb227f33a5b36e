// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "platform/process.h"

#include "device_testsupport.h"
#include "view/softwaredevice.h"
#include "view/textures.h"
#include "view/viewresources.h"

namespace terramold {
namespace {

namespace fs = std::filesystem;

class TextureFiles : public ::testing::Test {
  protected:
    fs::path Dir;
    SoftwareDevice Device{8, 8};
    testing::RecordingDialogs Dialogs;

    void SetUp() override {
        Dir = fs::temp_directory_path() /
              ("terramold_textures_" + std::to_string(OwnProcessId()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    // A 4 x 2 image: pure green, almost green, red, blue / white, black, green at half alpha,
    // pure green.
    fs::path Write(const std::string& name, const char* format, bool withAlpha = false) {
        QImage img(4, 2, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        const uint32_t px[8] = {0xFF00FF00,
                                0xFF00FE00,
                                0xFFFF0000,
                                0xFF0000FF,
                                0xFFFFFFFF,
                                0xFF000000,
                                withAlpha ? 0x8000FF00u : 0xFF00FF00u,
                                0xFF00FF00};
        for (int i = 0; i < 8; ++i) img.setPixel(i % 4, i / 4, px[i]);
        fs::path p = Dir / name;
        EXPECT_TRUE(img.save(QString::fromStdString(p.string()), format));
        return p;
    }
};

TEST_F(TextureFiles, BmpAndPngDecodeToArgbAndTheKeyClearsOnlyOpaquePureGreen) {
    for (auto [name, format, alpha] :
         {std::tuple{"a.bmp", "BMP", false}, std::tuple{"b.png", "PNG", true}}) {
        SCOPED_TRACE(name);
        auto img = DecodeImageFile(Write(name, format, alpha));
        ASSERT_TRUE(img);
        ASSERT_EQ(img->Width, 4);
        ASSERT_EQ(img->Height, 2);
        EXPECT_EQ(img->At(0, 0), 0xFF00FF00u);
        ApplyColorKey(*img, ColorKeyGreen);
        EXPECT_EQ(img->At(0, 0), 0u);
        EXPECT_EQ(img->At(1, 0), 0xFF00FE00u);
        EXPECT_EQ(img->At(2, 0), 0xFFFF0000u);
        EXPECT_EQ(img->At(3, 1), 0u);
        EXPECT_EQ(img->At(2, 1), alpha ? 0x8000FF00u : 0u);  // keyed only when opaque
    }
}

TEST_F(TextureFiles, JpegDecodesAndUnreadableFilesDoNot) {
    auto jpg = DecodeImageFile(Write("c.jpg", "JPEG"));
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->Width, 4);
    EXPECT_EQ(jpg->At(0, 1) >> 24, 0xFFu);
    std::ofstream(Dir / "junk.bmp") << "not an image";
    EXPECT_FALSE(DecodeImageFile(Dir / "junk.bmp"));
    EXPECT_FALSE(DecodeImageFile(Dir / "missing.png"));
    EXPECT_FALSE(DecodeImageFile(Dir));
}

TEST_F(TextureFiles, LoadTextureExReleasesTheTargetAndXLoadTextureReportsTheSlot) {
    Write("ICON.BMP", "BMP");
    TexturePtr slot;
    EXPECT_TRUE(xLoadTexture(Device, Dir / "icon.bmp", ColorKeyGreen, slot));  // any letter case
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->Width(), 4);
    auto* soft = dynamic_cast<SoftwareTexture*>(slot.get());
    ASSERT_TRUE(soft);
    EXPECT_EQ(soft->Straight.At(0, 0), 0u);  // keyed

    TexturePtr held = slot;
    EXPECT_FALSE(xLoadTexture(Device, Dir / "gone.bmp", ColorKeyGreen, slot));
    EXPECT_EQ(slot, nullptr);  // the failed load leaves the slot empty
    EXPECT_EQ(held.use_count(), 1);

    TexturePtr target = held;
    LoadTextureEx(Device, Dir / "gone.bmp", ColorKeyGreen, target);
    EXPECT_EQ(target, nullptr);
    EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(TextureFiles, TheViewKeysItsIconsButNotTheMapOrOverlayTextureAndReportsAMissingMapTexture) {
    testing::EnsureGuiApp();  // the font's glyphs
    fs::create_directories(Dir / "Terramold" / "GFX");
    fs::create_directories(Dir / "Textures");
    Write("Textures/Banana.BMP", "BMP");
    std::vector<std::string> icons(GfxFileNames.begin(), GfxFileNames.end());
    icons.push_back(LineFileName);
    icons.push_back(SelectionOverlayFileName);
    for (int i = 0; i < SpawnTypeCount; ++i) icons.push_back(std::to_string(i) + ".BMP");
    for (const std::string& name : icons) Write("Terramold/GFX/" + name, "BMP");

    ViewResources res(Device, GameFolders::FromGameDir(Dir), &Dialogs);
    auto doc = std::make_unique<Document>();
    ASSERT_EQ(res.StartUp(*doc), StartupResult::Ready);
    auto texel = [](const DeviceTexture* t) {
        auto* soft = dynamic_cast<const SoftwareTexture*>(t);
        return soft ? soft->Straight.At(0, 0) : 0xDEADu;
    };
    EXPECT_EQ(texel(res.MapTexture.get()), 0xFF00FF00u);
    EXPECT_EQ(texel(res.SelectionOverlayTexture.get()), 0xFF00FF00u);
    EXPECT_EQ(texel(res.Gfx(GfxGrid)), 0u);
    EXPECT_EQ(texel(res.SceneryTextures[0].get()), 0u);
    EXPECT_EQ(texel(res.SpawnIcon(16)), 0u);
    EXPECT_TRUE(Dialogs.Shown.empty());

    res.LoadMapTexture("nothere.bmp");
    EXPECT_EQ(res.MapTexture, nullptr);
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0].Text,
              "Cannot load texture " + (res.Folders().TexturesDir() / "nothere.bmp").string());
    EXPECT_EQ(Dialogs.Shown[0].Caption, "Error");
    EXPECT_EQ(Dialogs.Shown[0].Icon, MessageIcon::Error);

    // A file that is there but is no image is reported the same way.
    std::ofstream(Dir / "Textures" / "junk.bmp") << "not an image";
    res.LoadMapTexture("junk.bmp");
    EXPECT_EQ(res.MapTexture, nullptr);
    EXPECT_EQ(Dialogs.Shown.size(), 2u);
}

TEST(TextureDevice, ImagesTheDeviceCannotHoldGiveNoTexture) {
    SoftwareDevice d(4, 4);
    Image32 huge(SoftwareDevice::MaxSize + 1, 1);
    EXPECT_EQ(d.CreateTexture(huge), nullptr);
    Image32 broken(4, 4);
    broken.Pixels.resize(3);
    EXPECT_EQ(d.CreateTexture(broken), nullptr);
}

}  // namespace
}  // namespace terramold
