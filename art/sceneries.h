// SPDX-License-Identifier: GPL-3.0-or-later
// Scenery images of the game folder: every name of the old format's catalogue and a few more in
// other formats, drawn so that they look like what they are called.
#pragma once

#include <vector>

#include "paint.h"

namespace terramold::art {

// Pure green is the transparent colour of each image, except the JPEG ones, which are opaque
// (a lossy file cannot keep a pure colour).
std::vector<NamedImage> SceneryImages();

}  // namespace terramold::art
