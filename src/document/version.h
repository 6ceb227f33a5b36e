// The version the editor and terramold-cli report.
#pragma once

namespace terramold {

inline constexpr const char* Version = "1.6";

}  // namespace terramold
