// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/processors.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "platform/process.h"

namespace terramold {

int AllowedProcessors() {
    if (const int inMask = AffinityProcessorCount(); inMask > 0) return inMask;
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
