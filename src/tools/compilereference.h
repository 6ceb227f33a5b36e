// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces both sample loops share, and the reference loop itself: every polygon tested at
// every sample point, in the order the sector lists are defined by.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "document/document.h"
#include "document/rounding.h"
#include "tools/compile.h"

namespace terramold::compiling {

// The sector of a sample coordinate, as the table is defined.
using terramold::SectorOf;

// The percentage the caption aims for at sample column x: Round((25n + x) / (50n) * 100).
inline int SampleProgress(int32_t n, int32_t x) {
    const float done = static_cast<float>(SectorsNum * n + x);
    const float all = static_cast<float>(2 * SectorsNum * n);
    return RoundToInt32(done / all * 100.0f);
}

// The displayed value: starts below 0 and climbs by one each time it differs from the aim.
class ProgressDisplay {
  public:
    explicit ProgressDisplay(CompileCallbacks* callbacks) : callbacks_(callbacks) {}
    // One step towards `percent`; true when the caption changed.
    bool Step(int percent) {
        if (percent == shown_) return false;
        ++shown_;
        if (callbacks_) callbacks_->Progress(shown_, ProgressCaption(shown_));
        return true;
    }
    int Shown() const { return shown_; }

  private:
    CompileCallbacks* callbacks_;
    int shown_ = -1;
};

// Fills the emptied grid of `map` for sector size `n`. Returns false when StopCompile ended it.
// Sectors that had more candidates than a cell holds are added to `full`, ordered by X, then Y.
// `fromX` and `toX` limit the sample columns (benchmarks time a part of the work).
bool ReferenceSampleLoop(TPolyMap& map, int32_t n, CompileCallbacks* callbacks,
                         std::vector<FullSector>& full, int32_t fromX = INT32_MIN,
                         int32_t toX = INT32_MAX);

// The same table, found column by column from each polygon's own inside sample points, the
// sector columns shared among `threads` threads (0: as many as the work and the machine merit).
// A sector column is searched whole, and split in two when a thread would be idle;
// `pieceColumns` splits every one into runs of that many sample columns from the start.
bool FastSampleLoop(TPolyMap& map, int32_t n, CompileCallbacks* callbacks,
                    std::vector<FullSector>& full, int threads = 0, int32_t pieceColumns = 0);

}  // namespace terramold::compiling
