// SPDX-License-Identifier: GPL-3.0-or-later
// The demo maps of the game folder, built with the document's own functions.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "paint.h"

namespace terramold::art {

// Writes the demo maps into `mapsDir`. Placed sceneries take their sizes from `sceneries`, the
// images written beside them.
bool WriteDemoMaps(const std::filesystem::path& mapsDir, const std::vector<NamedImage>& sceneries,
                   std::string& error);

}  // namespace terramold::art
