// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/rounding.h"

#include <cmath>
#include <limits>

namespace terramold {

int32_t RoundToInt32(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    double f = std::floor(value);
    const double frac = value - f;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
    if (f <= lo) return std::numeric_limits<int32_t>::min();
    if (f >= hi) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(f);
}

float RoundToWhole(float value) {
    // Adding +0.0 turns -0.0 into +0.0 and leaves every other value as it is.
    return std::nearbyint(value) + 0.0f;
}

}  // namespace terramold
