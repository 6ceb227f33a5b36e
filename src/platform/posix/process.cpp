// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace terramold {

int64_t OwnProcessId() {
    return static_cast<int64_t>(::getpid());
}

bool ProcessRuns(int64_t pid) {
    if (pid <= 0 || pid != static_cast<pid_t>(pid)) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

std::string HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

int AffinityProcessorCount() {
#ifdef __linux__
    // The kernel refuses a mask smaller than its own: grow until it fits.
    for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (!set) break;
        const size_t bytes = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(bytes, set);
        if (::sched_getaffinity(0, bytes, set) == 0) {
            const int count = CPU_COUNT_S(bytes, set);
            CPU_FREE(set);
            return count;
        }
        const int error = errno;
        CPU_FREE(set);
        if (error != EINVAL) break;
    }
#endif
    return 0;
}

std::tm LocalTime(std::time_t t) {
    std::tm local{};
    if (!::localtime_r(&t, &local)) return std::tm{};
    return local;
}

std::optional<int> RunInPlace(const std::filesystem::path& program,
                              const std::vector<std::string>& words, std::error_code& ec) {
    std::vector<std::string> copies = words;
    std::vector<char*> argv;
    for (std::string& w : copies) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ec = std::error_code(errno, std::generic_category());
    return std::nullopt;
}

}  // namespace terramold
