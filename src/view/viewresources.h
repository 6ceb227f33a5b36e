// SPDX-License-Identifier: GPL-3.0-or-later
// What the view keeps on the device for the whole run: the three vertex buffers, the map
// texture, the editor's icons, the scenery textures, the selection overlay and the font. It is
// what the editor asks to load the map texture and scenery images and to refresh the buffers.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/documenthost.h"
#include "document/gamefolders.h"
#include "editing/dialogs.h"
#include "editing/viewservices.h"
#include "view/graphicsdevice.h"

namespace terramold {

class CD3DFont;

inline constexpr size_t PolygonBufferBytes = 840000;    // 10,000 polygons
inline constexpr size_t BackgroundBufferBytes = 168;    // 2 triangles
inline constexpr size_t SelectionOverlayBytes = 42000;  // 500 polygons
inline constexpr int MaxOverlayPolygons = 500;

// The fixed icon group, in the order start-up loads it; the line texture and the spawn icons
// follow.
enum GfxSlot {
    GfxWaypoint,
    GfxWaypointSelected,
    GfxLink,
    GfxWaypointPath2,
    GfxCollider0,
    GfxCollider1,
    GfxCollider2,
    GfxCollider3,
    GfxGrid,
    GfxVertex,
    GfxSlotCount
};
extern const std::array<const char*, GfxSlotCount> GfxFileNames;
inline constexpr const char* LineFileName = "LINE.BMP";
inline constexpr const char* SelectionOverlayFileName = "cytryna.bmp";
inline constexpr const char* DefaultMapTexture = "banana.bmp";

enum class StartupResult {
    Ready,
    BufferFailed,   // "Error initializing Vertex Buffer.": the program cannot go on
    IconMissing,    // an icon file failed: start-up stops silently, the view stays empty
    OverlayFailed,  // the overlay buffer or texture failed: start-up stops there
};

class ViewResources : public ViewServices {
  public:
    // Decodes an image file into a texture, with or without the colour key; empty on failure.
    using ImageLoader =
        std::function<TexturePtr(GraphicsDevice&, const std::filesystem::path&, bool colorKey)>;

    ViewResources(GraphicsDevice& device, GameFolders folders, UserDialogs* dialogs);
    ~ViewResources() override;
    ViewResources(const ViewResources&) = delete;
    ViewResources& operator=(const ViewResources&) = delete;

    GraphicsDevice& Device() { return device_; }
    const GameFolders& Folders() const { return folders_; }
    void SetImageLoader(ImageLoader loader) { loader_ = std::move(loader); }

    // The device part of start-up after the device exists: map buffers, default map texture,
    // icons, font, selection overlay buffer and texture, stopping where a step fails.
    StartupResult StartUp(const Document& doc);

    // Recreates the polygon and background buffers from the document.
    bool ResetMapBuffers(const Document& doc) override;
    bool RefreshVertexBuffers(const Document& doc) override;
    void ReleaseMapBuffers();
    // Loads the icons in start-up order; false at the first file that fails, whose name goes to
    // `failed` when given.
    bool LoadGfxTextures(std::string* failed = nullptr);
    bool CreateSelectionOverlayBuffer();
    // Shows "Cannot load texture " and the path when it fails.
    bool LoadSelectionOverlayTexture();
    void CreateFont();
    // Copies the listed polygons (numbers outside 1..PolyCount are skipped, at most 500 are
    // taken) with their colours made 0x00FFFFFF, and uploads the whole overlay.
    void RebuildSelectionOverlay(const Document& doc, std::span<const int32_t> polygons) override;

    // Loads `file` into the map texture slot; on failure the slot stays empty and
    // "Cannot load texture " + the path is shown.
    void LoadMapTextureFile(const std::filesystem::path& file);
    void LoadMapTextureFile(const std::string& path) override;

    void LoadMapTexture(const std::string& textureName) override;
    bool LoadSceneryImage(int entry, const std::string& name, int32_t& width,
                          int32_t& height) override;
    std::optional<int32_t> SceneryFileDate(const std::string& name) override;
    // During a run of lookups, entries that name one file share one texture, decoded once.
    void BeginLookups() override;
    void EndLookups() override;

    // The scenery texture of list entry `style`, or nullptr when there is none to draw.
    const DeviceTexture* SceneryTexture(int style) const;
    const DeviceTexture* Gfx(GfxSlot slot) const { return GfxTextures[slot].get(); }
    const DeviceTexture* SpawnIcon(int team) const;

    TexturePtr MapTexture;
    std::array<TexturePtr, GfxSlotCount> GfxTextures;
    std::array<TexturePtr, SpawnTypeCount> SpawnIcons;
    // Slot 0 is the line texture; 1..1000 the entries of the scenery list.
    std::vector<TexturePtr> SceneryTextures = std::vector<TexturePtr>(MaxSceneries + 1);
    TexturePtr SelectionOverlayTexture;

    VertexBufferPtr PolygonBuffer;
    VertexBufferPtr BackgroundBuffer;
    VertexBufferPtr SelectionOverlayBuffer;
    // Overlay source in map units, and how many of its polygons are drawn.
    std::vector<TMapVertex> SelectionOverlay = std::vector<TMapVertex>(MaxOverlayPolygons * 3);
    int32_t SelectionOverlayCount = 0;

    std::unique_ptr<CD3DFont> Font;

  private:
    TexturePtr LoadFile(const std::filesystem::path& file, bool colorKey);
    void ReportMapTexture(const std::filesystem::path& file);
    bool LoadGfx(const char* name, TexturePtr& slot);

    GraphicsDevice& device_;
    GameFolders folders_;
    FolderLookup scenery_{folders_.SceneryDir()};
    int lookupRuns_ = 0;
    // The scenery files loaded during the run, by path (empty: the file failed to load).
    std::map<std::filesystem::path, TexturePtr> loadedInRun_;
    UserDialogs* dialogs_;
    ImageLoader loader_;
};

// The host through which a map reader loads one document's texture and images into the view's
// resources, and Compile Map refreshes its buffers, for a program without the editor (the
// command-line tool, tests).
class ViewDocumentHost : public DocumentHost {
  public:
    ViewDocumentHost(ViewResources& resources, const Document& doc)
        : resources_(resources), doc_(doc) {}
    void LoadMapTexture(const std::string& textureName) override {
        resources_.LoadMapTexture(textureName);
    }
    bool LoadSceneryImage(int entry, const std::string& name, int32_t& width,
                          int32_t& height) override {
        return resources_.LoadSceneryImage(entry, name, width, height);
    }
    bool RefreshVertexBuffers() override { return resources_.RefreshVertexBuffers(doc_); }
    std::optional<int32_t> SceneryFileDate(const std::string& name) override {
        return resources_.SceneryFileDate(name);
    }
    void BeginLookups() override { resources_.BeginLookups(); }
    void EndLookups() override { resources_.EndLookups(); }

  private:
    ViewResources& resources_;
    const Document& doc_;
};

}  // namespace terramold
