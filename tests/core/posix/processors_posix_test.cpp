// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>
#include <sched.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "document/processors.h"

using namespace terramold;

namespace {

// The CPUs the calling thread may run on, lowest first.
std::vector<int> AllowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) cpus.push_back(c);
    return cpus;
}

// Runs `body` on a new thread restricted to the first `count` allowed CPUs, so the test's own
// thread keeps its mask.
template <class Body>
void OnFirstCpus(size_t count, const Body& body) {
    const std::vector<int> cpus = AllowedCpus();
    ASSERT_GE(cpus.size(), count);
    std::thread([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (size_t k = 0; k < count; ++k) CPU_SET(cpus[k], &set);
        ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
        body();
    }).join();
}

}  // namespace

TEST(Processors, CountsTheCpusTheAffinityAllows) {
    unsetenv("TERRAMOLD_THREADS");
    EXPECT_EQ(AllowedProcessors(), static_cast<int>(AllowedCpus().size()));
    OnFirstCpus(1, [] {
        EXPECT_EQ(AllowedProcessors(), 1);
        EXPECT_EQ(WorkerThreads(8), 1);
    });
    if (AllowedCpus().size() >= 2) {
        OnFirstCpus(2, [] {
            EXPECT_EQ(AllowedProcessors(), 2);
            EXPECT_EQ(WorkerThreads(8), 2);
            EXPECT_EQ(WorkerThreads(1), 1);
        });
    }
}

TEST(Processors, TheSettingIsObeyedWhenUsableAndNamedWhenNot) {
    struct Case {
        const char* Value;
        int Setting;  // 0: ignored
    };
    const Case cases[] = {
        {"1", 1},   {"8", 8},  {"256", 256}, {"0", 0}, {"257", 0},
        {"-2", 0},  {"4x", 0}, {" 4", 0},    {"", 0},  {"99999999999999999999", 0},
        {"2.5", 0},
    };
    for (const Case& c : cases) {
        setenv("TERRAMOLD_THREADS", c.Value, 1);
        EXPECT_EQ(ThreadSetting(), c.Setting) << '"' << c.Value << '"';
        const std::string problem = ThreadSettingProblem();
        if (c.Setting > 0) {
            EXPECT_EQ(problem, "") << c.Value;
            // Obeyed even past the affinity and the caller's limit: it is for measuring.
            EXPECT_EQ(WorkerThreads(1), c.Setting);
        } else if (*c.Value) {
            EXPECT_NE(problem.find("TERRAMOLD_THREADS is \"" + std::string(c.Value).substr(0, 40)),
                      std::string::npos)
                << problem;
            EXPECT_NE(problem.find("not a whole number from 1 to 256"), std::string::npos);
            EXPECT_EQ(WorkerThreads(1), 1);
        } else {
            EXPECT_EQ(problem, "");  // an empty setting is no setting
        }
    }
    unsetenv("TERRAMOLD_THREADS");
    EXPECT_EQ(ThreadSettingProblem(), "");
}
