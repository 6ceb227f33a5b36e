// The map-wide settings of the "Map" tab as plain values. The widgets mirror this model; the file
// reader spreads a header into it and the writer gathers the header from it.
#pragma once

#include <cstdint>
#include <optional>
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
    int JetItem = JetItemNormal;             // JetBox item index
    int JetBarPosition = 190;
    int JetBarMax = JetBarDefaultMax;
    bool JetBarEnabled = true;
    bool JetCustom = false;
    std::string GrenadeText = "5";
    std::string MedicText = "5";
    // The header's bytes; a byte that names no item of its list is kept as it is.
    uint8_t Weather = 0;
    uint8_t Steps = 0;

    // Header values the controls cannot show. They are written back unchanged until the user
    // picks another value, so that a plain open and save does not alter them.
    std::optional<int32_t> KeptJetAmount;
};

// The item the weather and step sound boxes select for the header's bytes; -1 (none) for a byte
// that names no item.
int WeatherItemShown(const MapSettings& s);
int StepItemShown(const MapSettings& s);

// The amount the writer stores for the current jet controls.
int32_t JetAmountToWrite(const MapSettings& s);

// What the reader does with a stored jet amount: select the matching item (or "Custom") and put
// the bar at the amount, in its usual range unless the amount is "Infinite"'s. An amount the bar
// cannot show is kept to be written back.
void SpreadJetAmount(MapSettings& s, int32_t amount);

// A whole number as the settings boxes accept it: optional surrounding blanks, an optional sign,
// decimal digits, within 32 bits.
bool ParseWholeNumber(std::string_view text, int32_t& out);

}  // namespace terramold
