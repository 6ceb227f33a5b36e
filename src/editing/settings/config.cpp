// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/settings/config.h"

#include <cstdio>

#include "editing/settings/inifile.h"

namespace terramold {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t RgbMask = 0xFFFFFF;

fs::path WithSuffix(const fs::path& executable, const char* suffix) {
    fs::path p = executable;
    p.replace_extension();
    p += suffix;
    return p;
}

}  // namespace

fs::path SettingsFileOf(const fs::path& executable) {
    return WithSuffix(executable, ".ini");
}

fs::path ColorFileOf(const fs::path& executable) {
    return WithSuffix(executable, "_color.dat");
}

std::string ColorFileText(const CustomColorList& colors) {
    std::string text;
    for (size_t i = 0; i < colors.size(); ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "Color%c=%06X\r\n", static_cast<char>('A' + i),
                      static_cast<unsigned>(colors[i] & RgbMask));
        text += line;
    }
    return text;
}

void ReadColorFileText(std::string_view text, CustomColorList& colors) {
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        // "ColorA=..": the letter names the entry, either case as the dialog takes it.
        if (line.size() < 8 || line[6] != '=') continue;
        bool named = true;
        for (size_t i = 0; i < 5; ++i) named = named && (line[i] | 0x20) == "color"[i];
        if (!named) continue;
        const char letter = static_cast<char>(line[5] & ~0x20);
        if (letter < 'A' || letter > 'P') continue;
        // The dialog's own "no colour" is FFFFFFFF, which it shows as white.
        if (const auto v = ParseInt32("$" + std::string(line.substr(7))))
            colors[static_cast<size_t>(letter - 'A')] = static_cast<uint32_t>(*v) & RgbMask;
    }
}

bool SwatchTextWhite(uint32_t color) {
    const uint32_t sum = (color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF);
    return sum <= 381;
}

}  // namespace terramold
