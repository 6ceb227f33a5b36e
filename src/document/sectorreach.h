// SPDX-License-Identifier: GPL-3.0-or-later
// Which sectors each polygon reaches: those holding a sample point that its inside test accepts,
// the sectors Compile Map's sample loop enters it into at a given sector size. Found from the
// polygon's shape, sector by sector: only the points too near an edge for its lines to decide
// are tested, by the same single-precision test as the compile's. The check of a stored table
// compares it with this, which costs a fraction of a compile: there is no order to find and no
// list to fill, and a point deep inside a polygon settles its whole sector.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "document/document.h"

namespace terramold {

struct SectorReach {
    int32_t Division = 0;
    int32_t Polygons = 0;  // polygons 1..Polygons were judged
    // Polygons of one shape share their rows: polygon j's are block Block[j] of Rows, where
    // Rows[block * SectorGridSide + sx + SectorsNum] has bit sy + SectorsNum set when the shape
    // reaches sector (sx, sy). Block 0 reaches nothing.
    std::vector<int32_t> Block;
    std::vector<uint64_t> Rows;

    uint64_t Row(int32_t polygon, int sx) const {
        return Rows[static_cast<size_t>(Block[static_cast<size_t>(polygon)]) * SectorGridSide +
                    static_cast<size_t>(sx + SectorsNum)];
    }
    bool Reaches(int32_t polygon, int sx, int sy) const {
        return (Row(polygon, sx) >> (sy + SectorsNum) & 1) != 0;
    }
};

// The sectors shapes reached at a sector size, kept for a caller that asks about nearly the same
// polygons again and again (the editor's problems list, after every change). Not to be shared
// between threads.
class SectorReachCache {
  public:
    struct Key {
        std::array<uint32_t, 13> Bits{};  // the corners and normals (x and y), the sector size
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const;
    };
    using Rows = std::array<uint64_t, SectorGridSide>;
    const Rows* Find(const Key& k) const;
    void Keep(const Key& k, const Rows& rows);
    size_t Size() const { return map_.size(); }

  private:
    std::unordered_map<Key, Rows, Hash> map_;
};

// Polygons 1..count of `vertices` and `normals` (index 0 unused, as in the map's tables) at sector
// size `division` (1..MaxSectorsDivision); those marked in `skip` reach nothing. `threads` 0: as
// many as the work merits and the process may use.
SectorReach FindSectorReach(const PolygonVertices* vertices, const PolygonNormals* normals,
                            int32_t count, int32_t division, const std::vector<uint8_t>& skip,
                            int threads = 0, SectorReachCache* cache = nullptr);

}  // namespace terramold
