// SPDX-License-Identifier: GPL-3.0-or-later
// Polygon textures of the game folder: the default one and a few more to choose from.
#pragma once

#include <vector>

#include "paint.h"

namespace terramold::art {

// Every texture tiles seamlessly: polygons repeat it every 160 x 120 map units.
std::vector<NamedImage> TextureImages();

}  // namespace terramold::art
