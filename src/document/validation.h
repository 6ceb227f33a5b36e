// SPDX-License-Identifier: GPL-3.0-or-later
// What `terramold-cli validate` finds in a map file: the reader's warnings, then the map's
// problems, checked as the editor checks the map it has just opened.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "document/documenthost.h"
#include "document/mapfile.h"
#include "document/mapformats.h"
#include "document/problems.h"

namespace terramold {

struct MapValidation {
    FileReport Read;                   // Ok false: the file could not be read (Error says why)
    std::vector<MapProblem> Problems;  // the reader's warnings first, then the map's own
    int32_t SectorsDivision = 0;       // the sector size of the table the problems name
};

// Reads `path` (either format), asking `host` for the scenery images as opening the file in the
// editor does. The reader's error and warnings come without the file's name in front.
MapValidation ValidateMapFile(const std::string& path, const std::filesystem::path& sceneryFolder,
                              DocumentHost& host);
// The same for a map file's bytes held in memory (standard input), of the format given; `name`
// stands for the file in the messages.
MapValidation ValidateMapBytes(std::span<const uint8_t> bytes, const std::string& name,
                               MapFormat format, const std::filesystem::path& sceneryFolder,
                               DocumentHost& host);

}  // namespace terramold
