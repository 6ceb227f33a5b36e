// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor asks of the view: the map texture and scenery images, the device's vertex
// buffers and the selection overlay. The view implements it; tests record it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "document/document.h"

namespace terramold {

class ViewServices {
  public:
    virtual ~ViewServices() = default;
    // Loads the map texture named `textureName` (Windows-1252) from the textures folder; shows
    // "Cannot load texture " and the path when it cannot.
    virtual void LoadMapTexture(const std::string& textureName) = 0;
    // Loads a texture file the user chose (a UTF-8 path) as the map texture, with the same message.
    virtual void LoadMapTextureFile(const std::string& path) = 0;
    // Scenery image `name` as the texture of list entry `entry`; false when it cannot be loaded.
    virtual bool LoadSceneryImage(int entry, const std::string& name, int32_t& width,
                                  int32_t& height) = 0;
    virtual std::optional<int32_t> SceneryFileDate(const std::string& name) = 0;
    // Around the images of a whole scenery list: the scenery folder may be listed once for them.
    virtual void BeginLookups() {}
    virtual void EndLookups() {}
    // Copies the polygon and background vertices to the device; false if that failed.
    virtual bool RefreshVertexBuffers(const Document& doc) = 0;
    // Recreates the polygon and background buffers, filled from `doc`.
    virtual bool ResetMapBuffers(const Document& doc) = 0;
    // The listed polygons (at most 500) drawn over the map as the multi-selection.
    virtual void RebuildSelectionOverlay(const Document& doc,
                                         std::span<const int32_t> polygons) = 0;
};

}  // namespace terramold
