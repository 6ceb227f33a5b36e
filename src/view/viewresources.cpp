// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/viewresources.h"

#include <cstring>

#include "document/ansitext.h"
#include "document/safefile.h"
#include "view/d3dfont.h"
#include "view/textures.h"

namespace terramold {

namespace fs = std::filesystem;

const std::array<const char*, GfxSlotCount> GfxFileNames = {
    "WAYPOINT.BMP",  "WAYPOINT2.BMP", "BULLET.BMP",    "WAYPOINT3.BMP", "COLLIDER0.BMP",
    "COLLIDER1.BMP", "COLLIDER2.BMP", "COLLIDER3.BMP", "GRID.BMP",      "VERT.BMP"};

namespace {

static_assert(sizeof(PolygonVertices) == 3 * sizeof(TMapVertex));
static_assert(sizeof(TMapVertex) * 3 * MaxPolygons == PolygonBufferBytes);
static_assert(sizeof(TMapVertex) * 6 == BackgroundBufferBytes);
static_assert(sizeof(TMapVertex) * 3 * MaxOverlayPolygons == SelectionOverlayBytes);

// Vertices of polygons 1..10000 as one block, the way the polygon buffer takes them.
const TMapVertex* PolygonVertexBlock(const Document& doc) {
    return doc.Map.Vertices[1].data();
}

bool Upload(VertexBuffer* buffer, const void* source, size_t bytes) {
    if (!buffer) return false;
    TMapVertex* dst = buffer->Lock(0, bytes);
    if (!dst) return false;
    std::memcpy(dst, source, bytes);
    buffer->Unlock();
    return true;
}

}  // namespace

ViewResources::ViewResources(GraphicsDevice& device, GameFolders folders, UserDialogs* dialogs)
    : device_(device), folders_(std::move(folders)), dialogs_(dialogs) {
    loader_ = [](GraphicsDevice& dev, const fs::path& file, bool colorKey) {
        if (!colorKey) return CreateTextureFromFile(dev, file);
        TexturePtr t;
        xLoadTexture(dev, file, ColorKeyGreen, t);
        return t;
    };
}

ViewResources::~ViewResources() = default;

TexturePtr ViewResources::LoadFile(const fs::path& file, bool colorKey) {
    return loader_ ? loader_(device_, file, colorKey) : nullptr;
}

StartupResult ViewResources::StartUp(const Document& doc) {
    if (!ResetMapBuffers(doc)) return StartupResult::BufferFailed;
    LoadMapTexture(DefaultMapTexture);
    if (!LoadGfxTextures()) return StartupResult::IconMissing;
    CreateFont();
    if (!CreateSelectionOverlayBuffer()) return StartupResult::OverlayFailed;
    if (!LoadSelectionOverlayTexture()) return StartupResult::OverlayFailed;
    return StartupResult::Ready;
}

bool ViewResources::ResetMapBuffers(const Document& doc) {
    // The map texture is kept: the next read or the texture command replaces it.
    PolygonBuffer.reset();
    PolygonBuffer = device_.CreateVertexBuffer(PolygonBufferBytes);
    if (!Upload(PolygonBuffer.get(), PolygonVertexBlock(doc), PolygonBufferBytes)) return false;
    BackgroundBuffer.reset();
    BackgroundBuffer = device_.CreateVertexBuffer(BackgroundBufferBytes);
    return Upload(BackgroundBuffer.get(), doc.Map.BackgroundVertices.data(), BackgroundBufferBytes);
}

bool ViewResources::RefreshVertexBuffers(const Document& doc) {
    if (!Upload(PolygonBuffer.get(), PolygonVertexBlock(doc), PolygonBufferBytes)) return false;
    return Upload(BackgroundBuffer.get(), doc.Map.BackgroundVertices.data(), BackgroundBufferBytes);
}

void ViewResources::ReleaseMapBuffers() {
    PolygonBuffer.reset();
    MapTexture.reset();
}

bool ViewResources::LoadGfx(const char* name, TexturePtr& slot) {
    auto file = FindFileNoCase(folders_.GfxDir(), name);
    TexturePtr t = file ? LoadFile(*file, true) : nullptr;
    slot = t;
    return slot != nullptr;
}

bool ViewResources::LoadGfxTextures(std::string* failed) {
    auto load = [&](const std::string& name, TexturePtr& slot) {
        if (LoadGfx(name.c_str(), slot)) return true;
        if (failed) *failed = name;
        return false;
    };
    for (int i = 0; i < GfxSlotCount; ++i)
        if (!load(GfxFileNames[static_cast<size_t>(i)], GfxTextures[static_cast<size_t>(i)]))
            return false;
    if (!load(LineFileName, SceneryTextures[0])) return false;
    for (int team = 0; team < SpawnTypeCount; ++team)
        if (!load(std::to_string(team) + ".BMP", SpawnIcons[static_cast<size_t>(team)]))
            return false;
    return true;
}

bool ViewResources::CreateSelectionOverlayBuffer() {
    SelectionOverlayBuffer = device_.CreateVertexBuffer(SelectionOverlayBytes);
    if (!Upload(SelectionOverlayBuffer.get(), SelectionOverlay.data(), SelectionOverlayBytes))
        return false;
    SelectionOverlayCount = 0;
    return true;
}

bool ViewResources::LoadSelectionOverlayTexture() {
    auto file = FindFileNoCase(folders_.GfxDir(), SelectionOverlayFileName);
    SelectionOverlayTexture = file ? LoadFile(*file, false) : nullptr;
    if (SelectionOverlayTexture) return true;
    // Which file: without it the view cannot draw.
    if (dialogs_)
        dialogs_->OkBox(
            "Cannot load texture " + PathToUtf8(folders_.GfxDir() / SelectionOverlayFileName),
            "Error", MessageIcon::Error);
    return false;
}

void ViewResources::CreateFont() {
    Font.reset();
    Font = std::make_unique<CD3DFont>("MS Sans Serif", 0, 8);
    Font->BuildGlyphAtlas(device_);
    Font->CreateDrawResources();
}

void ViewResources::RebuildSelectionOverlay(const Document& doc,
                                            std::span<const int32_t> polygons) {
    int n = 0;
    for (int32_t p : polygons) {
        if (n == MaxOverlayPolygons) break;
        if (p < 1 || p > doc.Map.PolyCount) continue;
        const PolygonVertices& v = doc.Map.Vertices[static_cast<size_t>(p)];
        for (int k = 0; k < 3; ++k) {
            TMapVertex c = v[static_cast<size_t>(k)];
            c.Color = 0x00FFFFFF;
            SelectionOverlay[static_cast<size_t>(n * 3 + k)] = c;
        }
        ++n;
    }
    SelectionOverlayCount = n;
    Upload(SelectionOverlayBuffer.get(), SelectionOverlay.data(), SelectionOverlayBytes);
}

void ViewResources::LoadMapTextureFile(const fs::path& file) {
    MapTexture.reset();
    MapTexture = LoadFile(file, false);
    if (!MapTexture) ReportMapTexture(file);
}

void ViewResources::LoadMapTextureFile(const std::string& path) {
    LoadMapTextureFile(PathFromUtf8(path));
}

void ViewResources::ReportMapTexture(const fs::path& file) {
    if (dialogs_)
        dialogs_->OkBox("Cannot load texture " + PathToUtf8(file), "Error", MessageIcon::Error);
}

void ViewResources::LoadMapTexture(const std::string& textureName) {
    const std::string name = Cp1252ToUtf8(textureName);
    if (auto found = FindFileNoCase(folders_.TexturesDir(), name)) {
        LoadMapTextureFile(*found);
        return;
    }
    // Not in the folder (or naming another one): nothing is opened, the path it meant is shown.
    MapTexture.reset();
    ReportMapTexture(folders_.TexturesDir() / PathFromUtf8(name));
}

bool ViewResources::LoadSceneryImage(int entry, const std::string& name, int32_t& width,
                                     int32_t& height) {
    if (entry < 1 || entry > MaxSceneries) return false;
    TexturePtr& slot = SceneryTextures[static_cast<size_t>(entry)];
    slot.reset();
    auto file = scenery_.Find(Cp1252ToUtf8(name));
    if (!file) return false;
    if (lookupRuns_ > 0) {
        auto [at, fresh] = loadedInRun_.try_emplace(*file);
        if (fresh) at->second = LoadFile(*file, true);
        slot = at->second;
    } else {
        slot = LoadFile(*file, true);
    }
    if (!slot) return false;
    width = slot->Width();
    height = slot->Height();
    return true;
}

void ViewResources::BeginLookups() {
    ++lookupRuns_;
    scenery_.BeginRun();
}

void ViewResources::EndLookups() {
    scenery_.EndRun();
    if (lookupRuns_ > 0 && --lookupRuns_ == 0) loadedInRun_.clear();
}

std::optional<int32_t> ViewResources::SceneryFileDate(const std::string& name) {
    auto file = scenery_.Find(Cp1252ToUtf8(name));
    if (!file) return std::nullopt;
    return DosFileDate(*file);
}

const DeviceTexture* ViewResources::SceneryTexture(int style) const {
    if (style < 1 || style > MaxSceneries) return nullptr;
    return SceneryTextures[static_cast<size_t>(style)].get();
}

const DeviceTexture* ViewResources::SpawnIcon(int team) const {
    if (team < 0 || team >= SpawnTypeCount) return nullptr;
    return SpawnIcons[static_cast<size_t>(team)].get();
}

}  // namespace terramold
