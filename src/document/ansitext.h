// SPDX-License-Identifier: GPL-3.0-or-later
// Map texts are single-byte Windows-1252 in the files; the user interface works in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace terramold {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters with no Windows-1252 form become '?' and set *lossy when given.
std::string Utf8ToCp1252(std::string_view utf8, bool* lossy = nullptr);

}  // namespace terramold
