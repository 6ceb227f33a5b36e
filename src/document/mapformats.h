// SPDX-License-Identifier: GPL-3.0-or-later
// The two map formats, told apart by the file name's extension in any letter case.
#pragma once

#include <string>

#include "document/mapfile.h"

namespace terramold {

enum class MapFormat { Unknown, Pmk, Pmp };

MapFormat FormatOfPath(const std::string& path);

// Reads a map of either format into `doc`, as opening it in the editor does: a .PMK file sets
// MapCompiled when its table names only its own polygons and clears LegacyMode, a .PMP file
// clears MapCompiled and sets LegacyMode. Then the counters are recounted.
FileReport ReadAnyMapFile(Document& doc, const std::string& path, DocumentHost* host = nullptr);

}  // namespace terramold
