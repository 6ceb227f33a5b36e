// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/imagesize.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "platform/files.h"

namespace terramold {

namespace {

uint32_t Le16(const uint8_t* p) {
    return p[0] | uint32_t{p[1]} << 8;
}
uint32_t Le32(const uint8_t* p) {
    return Le16(p) | Le16(p + 2) << 16;
}
uint32_t Be16(const uint8_t* p) {
    return uint32_t{p[0]} << 8 | p[1];
}
uint32_t Be32(const uint8_t* p) {
    return Be16(p) << 16 | Be16(p + 2);
}

std::optional<ImageSize> Sized(int64_t w, int64_t h) {
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
    return ImageSize{static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

std::optional<ImageSize> Bmp(const uint8_t* b, size_t n) {
    if (n < 18) return std::nullopt;
    const uint32_t header = Le32(b + 14);
    if (header == 12 && n >= 26) return Sized(Le16(b + 18), Le16(b + 20));  // OS/2 1.x
    if (header < 40 || n < 26) return std::nullopt;
    // A negative height is a picture stored top row first.
    const int64_t h = static_cast<int32_t>(Le32(b + 22));
    return Sized(static_cast<int32_t>(Le32(b + 18)), h < 0 ? -h : h);
}

std::optional<ImageSize> Png(const uint8_t* b, size_t n) {
    if (n < 24 || Be32(b + 8) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R')
        return std::nullopt;
    return Sized(Be32(b + 16), Be32(b + 20));
}

// The first start-of-frame marker gives the size; markers before it are skipped by their length.
std::optional<ImageSize> Jpeg(const uint8_t* b, size_t n) {
    size_t at = 2;
    while (at + 4 <= n) {
        if (b[at] != 0xFF) return std::nullopt;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;  // no length
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame before the data
        const size_t length = Be16(b + at + 2);
        if (length < 2) return std::nullopt;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > n || length < 7) return std::nullopt;
            return Sized(Be16(b + at + 7), Be16(b + at + 5));
        }
        at += 2 + length;
    }
    return std::nullopt;
}

bool IsPng(const uint8_t* b, size_t n) {
    return n >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G' && b[4] == '\r' &&
           b[5] == '\n' && b[6] == 0x1A && b[7] == '\n';
}

uint32_t Crc32(const uint8_t* b, size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t k = 0; k < 256; ++k) {
            uint32_t c = k;
            for (int bit = 0; bit < 8; ++bit) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[k] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ b[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace

bool PngIsWhole(const uint8_t* b, size_t n) {
    if (!IsPng(b, n)) return false;
    size_t at = 8;
    bool first = true, data = false;
    for (;;) {
        if (at + 8 > n) return false;  // cut short before its end
        const uint32_t length = Be32(b + at);
        const uint8_t* type = b + at + 4;
        if (length > 0x7FFFFFFFu) return false;
        const bool end = type[0] == 'I' && type[1] == 'E' && type[2] == 'N' && type[3] == 'D';
        if (first && !(type[0] == 'I' && type[1] == 'H' && type[2] == 'D' && type[3] == 'R'))
            return false;
        first = false;
        // The decoder asks no more of the end than that it is there.
        if (end) return data;
        if (n - at - 8 < static_cast<size_t>(length) + 4) return false;
        data = data || (type[0] == 'I' && type[1] == 'D' && type[2] == 'A' && type[3] == 'T');
        // A chunk the picture needs (its type's first letter a capital) must pass its check; a
        // damaged one of the others is passed over.
        const bool critical = type[0] >= 'A' && type[0] <= 'Z';
        if (critical && Crc32(type, 4 + static_cast<size_t>(length)) != Be32(type + 4 + length))
            return false;
        at += 12 + static_cast<size_t>(length);
    }
}

std::optional<ImageSize> ImageSizeOf(const uint8_t* b, size_t n) {
    if (n >= 2 && b[0] == 'B' && b[1] == 'M') return Bmp(b, n);
    if (IsPng(b, n)) return Png(b, n);
    if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Jpeg(b, n);
    return std::nullopt;
}

std::optional<ImageSize> ReadImageSize(const std::filesystem::path& file) {
    // Only a plain file: a pipe or a device (CON on Windows) would wait for input.
    NativeFile f;
    uint64_t fileSize = 0;
    bool notRegular = false;
    std::error_code ec;
    if (!OpenRegularFile(file, f, fileSize, notRegular, ec)) return std::nullopt;
    // A JPEG's frame header may follow long metadata (a thumbnail, a colour profile): read on
    // in steps until it is found, the file ends, or the reader gives up at 16 MiB.
    std::vector<uint8_t> bytes;
    std::optional<ImageSize> size;
    for (size_t want = 4096; want <= (size_t{16} << 20); want *= 4) {
        const size_t had = bytes.size();
        bytes.resize(want);
        size_t got = 0;
        while (had + got < want) {
            const size_t n = f.Read(bytes.data() + had + got, want - had - got, ec);
            if (n == 0) break;
            got += n;
        }
        bytes.resize(had + got);
        size = ImageSizeOf(bytes.data(), bytes.size());
        if (size || got < want - had) break;
    }
    // A PNG is read whole: one cut short, or with a chunk its pixels need damaged, shows nothing
    // in the editor, whose decoder gives up on it, nor in the game.
    if (size && IsPng(bytes.data(), bytes.size())) {
        constexpr uint64_t MostRead = uint64_t{64} << 20;
        if (fileSize > MostRead) return std::nullopt;
        const size_t had = bytes.size();
        bytes.resize(static_cast<size_t>(std::max<uint64_t>(fileSize, had)));
        size_t got = 0;
        while (had + got < bytes.size()) {
            const size_t n = f.Read(bytes.data() + had + got, bytes.size() - had - got, ec);
            if (n == 0) break;
            got += n;
        }
        bytes.resize(had + got);
        if (!PngIsWhole(bytes.data(), bytes.size())) return std::nullopt;
    }
    return size;
}

}  // namespace terramold
