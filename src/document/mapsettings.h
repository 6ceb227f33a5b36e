// SPDX-License-Identifier: GPL-3.0-or-later
// The map-wide settings of the "Map" tab: the header's values as the file holds them. What the
// tab's boxes and bar show is the editor's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace terramold {

inline constexpr int JetItemCount = 9;
inline constexpr int JetItemInfinite = 7;
inline constexpr int JetItemCustom = 8;
inline constexpr int JetItemNormal = 4;
inline constexpr int JetBarDefaultMax = 800;
inline constexpr int32_t JetAmountInfinite = 32766;
// Amounts of the jet items "None" .. "Infinite(Halvemir)".
inline constexpr int32_t JetAmounts[8] = {0, 12, 45, 95, 190, 320, 800, 32766};
inline constexpr int WeatherItemCount = 4;
inline constexpr int StepItemCount = 3;

extern const char* const JetCaptions[JetItemCount];
extern const char* const WeatherCaptions[WeatherItemCount];
extern const char* const StepCaptions[StepItemCount];

struct MapSettings {
    std::string MapName = "New Korvan Map";  // Windows-1252 bytes, as the file holds them
    int32_t JetAmount = JetAmounts[JetItemNormal];
    // Whole numbers as the boxes took them; the file keeps the low byte of each.
    int32_t Grenades = 5;
    int32_t Medikits = 5;
    // The header's bytes; a byte that names no item of its list is kept as it is.
    uint8_t Weather = 0;
    uint8_t Steps = 0;
};

// The item the weather and step sound boxes select for the header's bytes; -1 (none) for a byte
// that names no item.
int WeatherItemShown(const MapSettings& s);
int StepItemShown(const MapSettings& s);

// The jet item an amount names: the first whose amount it is, else "Custom".
int JetItemOfAmount(int32_t amount);
// Whether the jet bar, in its usual range or at "Infinite", can show the amount.
bool JetBarShows(int32_t amount);

// A whole number as the settings boxes accept it: optional surrounding blanks, an optional sign,
// decimal digits, within 32 bits.
bool ParseWholeNumber(std::string_view text, int32_t& out);

}  // namespace terramold
