// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/problems/problemchecker.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "document/processors.h"
#include "editing/problems/problemslist.h"

namespace terramold {

namespace {

// What a check reads besides the map, and the map's count of changes.
uint64_t KeyOf(const Editor& e, const MapCheckInputs& in) {
    uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&](uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
    mix(e.ChangeCount());
    mix(reinterpret_cast<uintptr_t>(&e.Doc()));
    mix(static_cast<uint64_t>(e.Edit.DrawnVertexCount));
    mix(static_cast<uint64_t>(in.PolygonBeingDrawn));
    mix(e.ReadWarnings.size());
    mix(in.MissingImages.size());
    for (const uint8_t m : in.MissingImages) mix(m);
    for (const char c : in.SceneryFolder) mix(static_cast<uint8_t>(c));
    return h;
}

}  // namespace

ProblemChecker::ProblemChecker(std::function<void()> ready) : ready_(std::move(ready)) {
    try {
        thread_ = std::thread([this] { Serve(); });
    } catch (const std::system_error&) {
        // Without a thread of its own each request is checked where it is made.
    }
}

ProblemChecker::~ProblemChecker() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::vector<MapProblem> ProblemChecker::Check(Job& job) {
    job.Inputs.ReachCache = &reach_;
    // One processor is left to the window.
    job.Inputs.ReachThreads = std::clamp(AllowedProcessors() - 1, 1, 8);
    return CheckEditorMap(*job.Doc, job.Inputs, job.ReadWarnings);
}

bool ProblemChecker::Request(const Editor& e) {
    if (e.Compiling()) return false;
    MapCheckInputs in = EditorCheckInputs(e);
    const uint64_t key = KeyOf(e, in);
    if (lastKey_ == key) return false;
    lastKey_ = key;
    Job job;
    // The copy costs a few milliseconds on the largest map: the sector table is copied as far
    // as its cells are filled.
    job.Doc = std::make_unique<Document>(e.Doc());
    job.Inputs = std::move(in);
    job.ReadWarnings = e.ReadWarnings;
    std::unique_lock<std::mutex> lock(mutex_);
    job.Number = ++asked_;
    if (!thread_.joinable()) {
        lock.unlock();
        std::vector<MapProblem> found = Check(job);
        lock.lock();
        result_ = std::move(found);
        done_ = job.Number;
        return true;
    }
    waiting_ = std::move(job);
    lock.unlock();
    wake_.notify_one();
    return true;
}

void ProblemChecker::Serve() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || waiting_; });
            if (quit_) return;
            job = std::move(*waiting_);
            waiting_.reset();
        }
        std::vector<MapProblem> found = Check(job);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // A newer request waits: this result is already old, and goes.
            if (!waiting_) result_ = std::move(found);
            done_ = job.Number;
        }
        finished_.notify_all();
        if (ready_) ready_();
    }
}

std::optional<std::vector<MapProblem>> ProblemChecker::Take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!result_) return std::nullopt;
    std::optional<std::vector<MapProblem>> out = std::move(result_);
    result_.reset();
    taken_ = done_;
    return out;
}

bool ProblemChecker::Pending() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return taken_ < asked_;
}

void ProblemChecker::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return done_ >= asked_; });
}

}  // namespace terramold
