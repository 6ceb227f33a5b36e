// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's own icons: every file it loads from its GFX folder.
#pragma once

#include <vector>

#include "paint.h"

namespace terramold::art {

// Waypoint, link, collider, grid, vertex and line icons, the 17 spawn icons and the selection
// overlay texture, named as the editor loads them.
std::vector<NamedImage> GfxImages();

}  // namespace terramold::art
