// SPDX-License-Identifier: GPL-3.0-or-later
// The size of a BMP, PNG or JPEG picture from its header alone, for the commands that need a
// scenery's size but not its pixels. The format is told by the file's first bytes, not its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace terramold {

struct ImageSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// Nothing when the file cannot be read, is of another format, or its header is cut short or
// names an empty picture; nothing either for a PNG that is not whole (PngIsWhole), which the
// editor's decoder cannot show. A BMP or a JPEG cut short shows what it holds, as there.
std::optional<ImageSize> ReadImageSize(const std::filesystem::path& file);

// Whether a PNG's bytes hold the whole picture as its decoder reads it: the header first, image
// data, every chunk the picture needs passing its check, and the end chunk reached.
bool PngIsWhole(const uint8_t* bytes, size_t size);

// The same from the file's bytes (those of the header are enough).
std::optional<ImageSize> ImageSizeOf(const uint8_t* bytes, size_t size);

}  // namespace terramold
