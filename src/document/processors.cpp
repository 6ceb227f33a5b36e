// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/processors.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#ifdef __linux__
#include <sched.h>

#include <cerrno>
#endif

namespace terramold {

int AllowedProcessors() {
#ifdef __linux__
    // The kernel refuses a mask smaller than its own: grow until it fits.
    for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (!set) break;
        const size_t bytes = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(bytes, set);
        if (sched_getaffinity(0, bytes, set) == 0) {
            const int count = CPU_COUNT_S(bytes, set);
            CPU_FREE(set);
            return std::max(count, 1);
        }
        const int error = errno;
        CPU_FREE(set);
        if (error != EINVAL) break;
    }
#endif
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 1u << 20));
}

int ThreadSetting() {
    const char* text = std::getenv("TERRAMOLD_THREADS");
    if (!text || !*text) return 0;
    int value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return 0;
        value = value * 10 + (*c - '0');
        if (value > MaxThreadSetting) return 0;
    }
    return value;
}

std::string ThreadSettingProblem() {
    const char* text = std::getenv("TERRAMOLD_THREADS");
    if (!text || !*text || ThreadSetting() > 0) return {};
    std::string shown(text);
    if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
    return "TERRAMOLD_THREADS is \"" + shown + "\", not a whole number from 1 to " +
           std::to_string(MaxThreadSetting) + "; it is ignored";
}

int WorkerThreads(int most) {
    const int set = ThreadSetting();
    return set > 0 ? set : std::clamp(AllowedProcessors(), 1, std::max(most, 1));
}

}  // namespace terramold
