// SPDX-License-Identifier: GPL-3.0-or-later
// Fix Texture's mapping: texture coordinates from each vertex's own position.
#pragma once

#include <cstdint>

#include "document/document.h"

namespace terramold {

void FixPolygonTexture(Document& d, int32_t polygon);

}  // namespace terramold
