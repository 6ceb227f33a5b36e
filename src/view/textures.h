// SPDX-License-Identifier: GPL-3.0-or-later
// Textures from image files: BMP, JPEG and PNG decoded to 32-bit ARGB, with the colour key that
// makes opaque pure green transparent, and the loading routines with their failure rules. The
// view's slots, the icon list and the map texture's message are ViewResources'.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "view/graphicsdevice.h"

class QImage;

namespace terramold {

// Texels of exactly this colour (opaque pure green) become fully transparent.
inline constexpr uint32_t ColorKeyGreen = 0xFF00FF00;

Image32 ImageFromQImage(const QImage& image);
// The decoded file, or nothing when it is missing or not an image Qt can read.
std::optional<Image32> DecodeImageFile(const std::filesystem::path& file);
// Texels equal to `key` become 0 (transparent black); a key of 0 keys nothing.
void ApplyColorKey(Image32& image, uint32_t key);

// `file` itself when it exists, else the entry of its folder with the same name in another
// letter case, else `file` unchanged.
std::filesystem::path ResolveNoCase(const std::filesystem::path& file);

// A texture straight from the file, no colour key; nullptr when it cannot be loaded.
TexturePtr CreateTextureFromFile(GraphicsDevice& device, const std::filesystem::path& file);

// Releases `target`, then loads the file with the colour key; `target` stays empty on failure.
void LoadTextureEx(GraphicsDevice& device, const std::filesystem::path& file, uint32_t colorKey,
                   TexturePtr& target);
// Loads into a temporary and stores it in `slot`, replacing what was there (also by nothing);
// true when the slot now holds a texture.
bool xLoadTexture(GraphicsDevice& device, const std::filesystem::path& file, uint32_t colorKey,
                  TexturePtr& slot);
}  // namespace terramold
