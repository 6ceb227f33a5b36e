// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/threadteam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

using namespace terramold;

namespace {

// Which thread ran which index, for one run.
struct Record {
    std::mutex Mutex;
    std::vector<int> Indices;
    std::set<std::thread::id> Threads;
    std::thread::id Zero;
    void Ran(int k) {
        std::lock_guard<std::mutex> lock(Mutex);
        Indices.push_back(k);
        Threads.insert(std::this_thread::get_id());
        if (k == 0) Zero = std::this_thread::get_id();
    }
    std::vector<int> Sorted() {
        std::sort(Indices.begin(), Indices.end());
        return Indices;
    }
};

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int k = from; k < to; ++k) v.push_back(k);
    return v;
}

}  // namespace

// One team, runs of every size in turn: each index once, each on a thread of its own, 0 on the
// caller; a helper left out of one run takes its part in the next.
TEST(ThreadTeam, EachRunGivesEveryIndexOneThreadAndTheCallerTheFirst) {
    ThreadTeam team(4);
    ASSERT_EQ(team.Size(), 4);
    for (int workers : {4, 1, 2, 7, 3, 4, 0}) {
        SCOPED_TRACE(workers);
        Record r;
        // Each waits for all the others, so none can have run two indices.
        const int expected = std::clamp(workers, 1, 4);
        std::atomic<int> arrived{0};
        team.Run(workers, [&](int k) {
            r.Ran(k);
            ++arrived;
            while (arrived.load() < expected) std::this_thread::yield();
        });
        EXPECT_EQ(r.Sorted(), Range(0, expected));
        EXPECT_EQ(r.Threads.size(), static_cast<size_t>(expected));
        EXPECT_EQ(r.Zero, std::this_thread::get_id());
    }
    Record one;
    ForkJoin(1, [&](int k) { one.Ran(k); });
    EXPECT_EQ(one.Sorted(), Range(0, 1));
    EXPECT_EQ(one.Zero, std::this_thread::get_id());
    Record three;
    ForkJoin(3, [&](int k) { three.Ran(k); });
    EXPECT_EQ(three.Sorted(), Range(0, 3));
}

// While the helpers work, the caller pumps and takes no index; they go on only once it has
// pumped, so a caller that waited without pumping would hang here.
TEST(ThreadTeam, PumpingKeepsTheCallerFreeUntilTheHelpersAreDone) {
    ThreadTeam team(3);
    Record r;
    std::atomic<int> pumped{0};
    std::thread::id pumper;
    team.RunPumping(
        3,
        [&](int k) {
            while (pumped.load() < 2) std::this_thread::yield();
            r.Ran(k);
        },
        std::chrono::milliseconds(1),
        [&] {
            pumper = std::this_thread::get_id();
            ++pumped;
        });
    EXPECT_EQ(r.Sorted(), Range(1, 3));
    EXPECT_EQ(r.Threads.count(std::this_thread::get_id()), 0u);
    EXPECT_EQ(pumper, std::this_thread::get_id());

    // Alone, the caller does the work itself and has no one to wait for.
    ThreadTeam alone(1);
    Record solo;
    alone.RunPumping(
        5, [&](int k) { solo.Ran(k); }, std::chrono::milliseconds(1), [&] { ADD_FAILURE(); });
    EXPECT_EQ(solo.Sorted(), Range(0, 1));
    EXPECT_EQ(solo.Zero, std::this_thread::get_id());
}
