// Textures from image files: BMP, JPEG and PNG decoded to 32-bit ARGB, with the colour key that
// makes opaque pure green transparent, and the loading routines with their failure rules.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "document/dialogs.h"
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
// Releases the map texture and loads the file without colour key. On failure the message
// "Cannot load texture " + the file name, and the slot stays empty; the caller goes on.
void LoadMapTexture(GraphicsDevice& device, UserDialogs& dialogs, TexturePtr& mapTexture,
                    const std::filesystem::path& file);

// The editor's icons from GFX/, in the order start-up loads them.
struct GfxIconSet {
    TexturePtr Waypoint, Waypoint2, Bullet, Waypoint3;
    std::array<TexturePtr, 4> Collider;  // sizes 12, 16, 24, 32
    TexturePtr Grid, Vert, Line;
    std::array<TexturePtr, 17> Spawn;  // by spawn type
};
inline constexpr std::array<const char*, 28> GfxIconFiles = {
    "WAYPOINT.BMP",  "WAYPOINT2.BMP", "BULLET.BMP",    "WAYPOINT3.BMP", "COLLIDER0.BMP",
    "COLLIDER1.BMP", "COLLIDER2.BMP", "COLLIDER3.BMP", "GRID.BMP",      "VERT.BMP",
    "LINE.BMP",      "0.BMP",         "1.BMP",         "2.BMP",         "3.BMP",
    "4.BMP",         "5.BMP",         "6.BMP",         "7.BMP",         "8.BMP",
    "9.BMP",         "10.BMP",        "11.BMP",        "12.BMP",        "13.BMP",
    "14.BMP",        "15.BMP",        "16.BMP"};
// Loads the icons in order with the colour key; the first that fails ends the loading, with no
// message, and the result is false (the view then stays empty).
bool LoadGfxIcons(GraphicsDevice& device, const std::filesystem::path& gfxDir, GfxIconSet& icons);

}  // namespace terramold
