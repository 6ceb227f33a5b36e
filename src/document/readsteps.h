// The steps both map readers share around decoding a file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "document/mapfile.h"
#include "document/problems.h"

namespace terramold {

using MapParser = FileReport (*)(std::span<const uint8_t>, Document&);

// Reads `path` and decodes it into a fresh document that starts from doc's settings. Only when
// the whole file is sound are the map's tables moved into `doc`. Messages name the file.
FileReport ReadAndAdopt(Document& doc, const std::string& path, MapParser parse);

// Checks both readers make of what they keep; each adds a warning for what is unsound.
void CheckTextureName(Problems& problems, uint8_t lengthByte);
void CheckDivision(Problems& problems, int32_t division);
void CheckSpawnPoint(Problems& problems, int slot, const TMapSpawnPoint& spawn);
void CheckWaypoint(Problems& problems, int slot, const TMapWaypoint& waypoint);
// Cell entries are checked by the caller, which copies them as it goes.
void ReportCellEntries(Problems& problems, int i, int j, const TSectorCell& cell,
                       int32_t polyCount);

// Loads every scenery list entry's image through the host; returns the names that failed.
std::vector<std::string> LoadSceneryImages(Document& doc, DocumentHost* host);

// Applies the colour boxes to the background, refreshes the buffers and takes the snapshot.
void FinishRead(Document& doc, DocumentHost* host, FileReport& r);

}  // namespace terramold
