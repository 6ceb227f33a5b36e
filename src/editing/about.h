// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor says about itself: its version, its licence and the libraries it is built on,
// each with its own licence (the Windows build carries their texts in THIRD-PARTY-LICENSES.txt).
#pragma once

#include <string>
#include <vector>

namespace terramold {

struct ThirdPartyLibrary {
    const char* Name;
    const char* Licence;  // as an SPDX expression
};
// The libraries the editor is built on, in the order THIRD-PARTY-LICENSES.txt lists them.
const std::vector<ThirdPartyLibrary>& ThirdPartyLibraries();

// The about box's text; `qtVersion` is the version of the Qt the editor runs on.
std::string AboutText(const std::string& qtVersion);
inline constexpr const char* AboutTitle = "About Korvan Terramold";

}  // namespace terramold
