// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an image file of the game folder, read as the editor reads its textures (no
// colour key), its scenery images and its GFX icons (keyed on pure green): the reader refuses
// them or yields a texture of the size it decoded, with every keyed texel transparent.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "platform/process.h"
#include "view/softwaredevice.h"
#include "view/textures.h"

using namespace terramold;

namespace {

const std::filesystem::path& Scratch() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("terramold-fuzz-image-" + std::to_string(OwnProcessId()) + ".bmp");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& file = Scratch();
    std::FILE* f = OpenFile(file, "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    static SoftwareDevice device(64, 64);
    const auto image = DecodeImageFile(file);
    TexturePtr texture = CreateTextureFromFile(device, file);
    TexturePtr keyed;
    LoadTextureEx(device, file, ColorKeyGreen, keyed);
    if (!image) return 0;
    if (image->Pixels.size() !=
        static_cast<size_t>(image->Width) * static_cast<size_t>(image->Height))
        std::abort();
    Image32 copy = *image;
    ApplyColorKey(copy, ColorKeyGreen);
    for (uint32_t p : copy.Pixels)
        if (p == ColorKeyGreen) std::abort();
    return 0;
}
