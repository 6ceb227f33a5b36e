// SPDX-License-Identifier: GPL-3.0-or-later
// The steps both map readers share around decoding a file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "document/mapfile.h"
#include "document/problems.h"

namespace terramold {

using MapParser = FileReport (*)(std::span<const uint8_t>, Document&);

// The buffer of this thread for a map file's bytes, kept from one read or write to the next:
// reading a map and writing it again (a convert, a save after an open) then touch the memory the
// first one had the system hand out instead of fresh pages. Not for a read or write within
// another.
std::vector<uint8_t>& MapBytesBuffer();

// Reads `path` and decodes it into a fresh document that starts from doc's settings. Only when
// the whole file is sound are the map's tables moved into `doc`. Messages name the file.
FileReport ReadAndAdopt(Document& doc, const std::string& path, MapParser parse);
// The same for bytes already read; `path` names them in the messages.
FileReport AdoptBytes(Document& doc, std::span<const uint8_t> bytes, const std::string& path,
                      MapParser parse);

// Checks both readers make of what they keep; each adds a warning for what is unsound.
void CheckTextureName(Problems& problems, uint8_t lengthByte);
void CheckDivision(Problems& problems, int32_t division);
void CheckSpawnPoint(Problems& problems, int slot, const TMapSpawnPoint& spawn);
// Says what is wrong with a waypoint's connections.
void ReportWaypoint(Problems& problems, int slot, const TMapWaypoint& waypoint);

// A count within 0..20 and connections 1..count that name waypoint slots. Hot: a full map has
// 4999 waypoints, and the fixed trip count lets the loop be vectorised.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#endif
inline bool
ConnectionsSound(const TMapWaypoint& w) {
    if (w.ConnectionsNum < 0 || w.ConnectionsNum > MaxConnections) return false;
    int any = 0;
    for (int c = 0; c < MaxConnections; ++c) {
        const int32_t x = w.Connections[c];
        any |= (c < w.ConnectionsNum) & ((x < 1) | (x > MaxWaypoints));
    }
    return any == 0;
}

inline void CheckWaypoint(Problems& problems, int slot, const TMapWaypoint& w) {
    if (w.Active && !ConnectionsSound(w)) ReportWaypoint(problems, slot, w);
}
// Cell entries are checked by the caller, which copies them as it goes.
void ReportCellEntries(Problems& problems, int i, int j, const TSectorCell& cell,
                       int32_t polyCount);

// Loads every scenery list entry's image through the host; returns the names that failed.
std::vector<std::string> LoadSceneryImages(Document& doc, DocumentHost* host);

}  // namespace terramold
