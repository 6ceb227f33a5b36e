// SPDX-License-Identifier: GPL-3.0-or-later
// Fork and join: the heavy loops (Compile Map, the software device's bands, picture encoding)
// hand one piece of work to a team of threads and go on when every thread has done its part.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace terramold {

// The calling thread and helpers that wait between runs. Each run's work takes its pieces from
// something shared (a counter, a queue), so that whatever number of threads take part, the
// work is done and comes out the same.
class ThreadTeam {
  public:
    // `threads` counts the calling thread. Helpers the system refuses to start are done without:
    // the team is then smaller (Size() says how large), never broken.
    explicit ThreadTeam(int threads);
    ~ThreadTeam();
    ThreadTeam(const ThreadTeam&) = delete;
    ThreadTeam& operator=(const ThreadTeam&) = delete;

    int Size() const { return static_cast<int>(helpers_.size()) + 1; }

    // work(k) for k = 0 .. min(workers, Size()) - 1, k = 0 on the calling thread; returns when
    // every one has returned.
    void Run(int workers, const std::function<void(int)>& work);

    // work(k) for k = 1 .. min(workers, Size()) - 1 on the helpers, while the calling thread
    // calls `pump` every `interval` until they have all returned (to keep a window drawing, say,
    // or to ask the work to stop). A team without helpers runs work(0) on the calling thread,
    // unpumped.
    void RunPumping(int workers, const std::function<void(int)>& work,
                    std::chrono::milliseconds interval, const std::function<void()>& pump);

  private:
    void Start(int workers, const std::function<void(int)>& work);
    void Serve(int index);

    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* work_ = nullptr;
    int workers_ = 0, pending_ = 0;
    uint64_t generation_ = 0;
    bool quit_ = false;
};

// One run on a team made for it: work(k) for k = 0 .. threads - 1, or on fewer threads when the
// system gives no more.
void ForkJoin(int threads, const std::function<void(int)>& work);

}  // namespace terramold
