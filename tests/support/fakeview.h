// SPDX-License-Identifier: GPL-3.0-or-later
// The view as the core's tests see it: it records what the editor asks of it, loads no images,
// and can be told to fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "editing/editor.h"
#include "editing/viewservices.h"
#include "support/documentaccess.h"
#include "support/scripteddialogs.h"

namespace terramold::test {

class RecordingView : public ViewServices {
  public:
    void LoadMapTexture(const std::string& name) override { Textures.push_back(name); }
    void LoadMapTextureFile(const std::string& path) override { TextureFiles.push_back(path); }
    bool LoadSceneryImage(int entry, const std::string& name, int32_t& w, int32_t& h) override {
        (void)entry;
        Images.push_back(name);
        w = ImageWidth;
        h = ImageHeight;
        return !FailImages && !MissingImages.count(name);
    }
    std::optional<int32_t> SceneryFileDate(const std::string&) override { return std::nullopt; }
    bool RefreshVertexBuffers(const Document& doc) override {
        ++Refreshes;
        RefreshedPolyCount = doc.Map.PolyCount;
        return !FailRefresh;
    }
    bool ResetMapBuffers(const Document& doc) override {
        ++Resets;
        RefreshedPolyCount = doc.Map.PolyCount;
        return !FailReset;
    }
    void RebuildSelectionOverlay(const Document&, std::span<const int32_t> polygons) override {
        ++Overlays;
        Overlay.assign(polygons.begin(), polygons.end());
    }

    std::vector<std::string> Textures, TextureFiles, Images;
    std::set<std::string> MissingImages;  // these fail to load
    std::vector<int32_t> Overlay;
    int Refreshes = 0, Resets = 0, Overlays = 0;
    int32_t RefreshedPolyCount = -1;
    int32_t ImageWidth = 40, ImageHeight = 30;
    bool FailRefresh = false, FailReset = false, FailImages = false;
};

// An editor over a recording view and scripted dialogs, with its files in a fresh folder laid
// out as a game folder: <root>/Terramold (the program), <root>/Maps, <root>/Textures,
// <root>/Scenery-gfx.
struct EditorFixture {
    explicit EditorFixture(const std::string& name);

    std::filesystem::path Root;
    RecordingView View;
    ScriptedDialogs Dialogs;
    std::unique_ptr<Editor> E;
    // The editor's clock, which only the test moves.
    uint32_t Now = 100000;

    std::filesystem::path MapsDir() const { return Root / "Maps"; }
    // Runs what start-up does after the device is ready and clears the first-activation flag.
    void StartUp();
};

}  // namespace terramold::test
