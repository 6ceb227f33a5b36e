// SPDX-License-Identifier: GPL-3.0-or-later
// The problems list's checks, away from the window's thread, so that no input waits for them:
// after a change the window asks for a check, a copy of the map is checked on a thread of the
// checker's own, and the newest result is taken when it is ready. A request while a check runs
// replaces any that waits, so a drag asks as often as it likes and costs one check at a time;
// a request that finds nothing changed since the last one costs nothing at all.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "document/problems.h"
#include "document/sectorreach.h"
#include "editing/editor.h"

namespace terramold {

class ProblemChecker {
  public:
    // `ready` is called on the checker's thread each time a result can be taken.
    explicit ProblemChecker(std::function<void()> ready = {});
    ~ProblemChecker();
    ProblemChecker(const ProblemChecker&) = delete;
    ProblemChecker& operator=(const ProblemChecker&) = delete;

    // A check of the map as the editor holds it now, unless the map, its images and the polygon
    // being drawn are as they were at the last request, or Compile Map is at work on it. True
    // when a check was asked for.
    bool Request(const Editor& e);
    // The newest result not yet taken, if a check has finished since.
    std::optional<std::vector<MapProblem>> Take();
    // A check was asked for whose result has not been taken.
    bool Pending() const;
    // Until the last check asked for has finished.
    void Wait();

  private:
    struct Job {
        std::unique_ptr<Document> Doc;
        MapCheckInputs Inputs;
        std::vector<MapProblem> ReadWarnings;
        uint64_t Number = 0;
    };
    void Serve();
    std::vector<MapProblem> Check(Job& job);

    std::function<void()> ready_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::optional<Job> waiting_;
    std::optional<std::vector<MapProblem>> result_;
    uint64_t asked_ = 0, done_ = 0, taken_ = 0;
    bool quit_ = false;
    std::optional<uint64_t> lastKey_;
    // Sectors each shape reaches, kept from one check to the next: a drag moves a few polygons.
    SectorReachCache reach_;
    std::thread thread_;  // none when the system gave none: then Request checks at once
};

}  // namespace terramold
