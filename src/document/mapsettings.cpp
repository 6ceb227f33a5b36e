// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/mapsettings.h"

#include <cctype>
#include <limits>

namespace terramold {

const char* const JetCaptions[JetItemCount] = {
    "None", "Minimal", "Very Low",           "Low",   "Normal",
    "Lots", "Maximum", "Infinite(Halvemir)", "Custom"};
const char* const WeatherCaptions[WeatherItemCount] = {"None (default)", "Rain", "Sand storm",
                                                       "Snow"};
const char* const StepCaptions[StepItemCount] = {"Hard ground", "Soft ground", "None"};

int WeatherItemShown(const MapSettings& s) {
    return s.Weather < WeatherItemCount ? s.Weather : -1;
}

int StepItemShown(const MapSettings& s) {
    return s.Steps < StepItemCount ? s.Steps : -1;
}

int JetItemOfAmount(int32_t amount) {
    int item = JetItemCustom;
    for (int i = 0; i < 8; ++i) {
        if (JetAmounts[i] == amount) item = i;
    }
    return item;
}

bool JetBarShows(int32_t amount) {
    return amount == JetAmountInfinite || (amount >= 0 && amount <= JetBarDefaultMax);
}

bool ParseWholeNumber(std::string_view text, int32_t& out) {
    size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == n) return false;
    int64_t value = 0;
    for (; i < n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        value = value * 10 + (text[i] - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

}  // namespace terramold
