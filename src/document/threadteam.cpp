// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/threadteam.h"

#include <algorithm>
#include <system_error>

namespace terramold {

ThreadTeam::ThreadTeam(int threads) {
    for (int k = 1; k < threads; ++k) {
        try {
            helpers_.emplace_back([this, k] { Serve(k); });
        } catch (const std::system_error&) {
            break;  // no more threads to be had: those started do the work
        }
    }
}

ThreadTeam::~ThreadTeam() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_) t.join();
}

void ThreadTeam::Start(int workers, const std::function<void(int)>& work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = &work;
        workers_ = workers;
        pending_ = workers - 1;
        ++generation_;
    }
    wake_.notify_all();
}

void ThreadTeam::Run(int workers, const std::function<void(int)>& work) {
    workers = std::min(workers, Size());
    if (workers <= 1) {
        work(0);
        return;
    }
    Start(workers, work);
    work(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    work_ = nullptr;
}

void ThreadTeam::RunPumping(int workers, const std::function<void(int)>& work,
                            std::chrono::milliseconds interval, const std::function<void()>& pump) {
    workers = std::min(workers, Size());
    if (workers <= 1) {
        work(0);
        return;
    }
    Start(workers, work);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (done_.wait_for(lock, interval, [this] { return pending_ == 0; })) {
                work_ = nullptr;
                return;
            }
        }
        pump();
    }
}

void ThreadTeam::Serve(int index) {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* work;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
            if (quit_) return;
            seen = generation_;
            // A run of fewer workers than the team leaves this helper waiting for the next.
            if (index >= workers_) continue;
            work = work_;
        }
        (*work)(index);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--pending_ == 0) done_.notify_one();
    }
}

void ForkJoin(int threads, const std::function<void(int)>& work) {
    ThreadTeam team(threads);
    team.Run(threads, work);
}

}  // namespace terramold
