// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/ansitext.h"

#include <cstdint>

namespace terramold {

namespace {

// 0x80..0x9F; the five unassigned bytes map to the C1 controls of the same value, as Windows
// does, so that every byte survives a round trip.
constexpr char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<uint8_t>(c);
        uint32_t cp = (b >= 0x80 && b < 0xA0) ? High[b - 0x80] : b;
        AppendUtf8(out, cp);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view s, bool* lossy) {
    std::string out;
    out.reserve(s.size());
    auto bad = [&] {
        out += '?';
        if (lossy) *lossy = true;
    };
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<uint8_t>(s[i]);
        uint32_t cp;
        size_t extra;
        uint32_t least;  // the smallest code point of this length: shorter forms are invalid
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
            least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
            least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
            least = 0x10000;
        } else {
            bad();
            ++i;
            continue;
        }
        // A broken sequence costs one '?', and whatever follows it is read afresh.
        size_t k = 1;
        while (k <= extra && i + k < s.size() && (static_cast<uint8_t>(s[i + k]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
            ++k;
        }
        i += k;
        if (k <= extra || cp < least) {
            bad();
            continue;
        }
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        bool found = false;
        for (int h = 0; h < 32; ++h) {
            if (High[h] == cp) {
                out += static_cast<char>(0x80 + h);
                found = true;
                break;
            }
        }
        if (!found) bad();
    }
    return out;
}

}  // namespace terramold
