// SPDX-License-Identifier: GPL-3.0-or-later
// Rounding as the map's numbers are rounded everywhere: to the nearest integer, halves to the even
// one (under the default rounding mode, which nothing in the program changes).
#pragma once

#include <cstdint>

namespace terramold {

// Saturates at the int32 range; NaN gives 0.
int32_t RoundToInt32(double value);

// A rounded value stored in a single-precision field: the whole number as a float, so a value
// that rounds to zero is +0.0, never -0.0.
float RoundToWhole(float value);

}  // namespace terramold
