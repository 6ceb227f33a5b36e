// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace terramold {

int64_t OwnProcessId() {
    return static_cast<int64_t>(::getpid());
}

namespace {

// A process that has ended but is not yet reaped by its parent (a zombie) still has its id, and
// a killed editor can stay one for seconds; it runs no more.
bool EndedUnreaped([[maybe_unused]] pid_t pid) {
#ifdef __linux__
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    std::FILE* f = std::fopen(path, "re");
    if (!f) return false;
    char buf[512];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // "PID (NAME) STATE ...": the name may hold any character, so the state follows the last ')'.
    const char* close = std::strrchr(buf, ')');
    return close && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X');
#else
    return false;
#endif
}

}  // namespace

bool ProcessRuns(int64_t pid) {
    if (pid <= 0 || pid != static_cast<pid_t>(pid)) return false;
    const auto p = static_cast<pid_t>(pid);
    if (::kill(p, 0) != 0 && errno == ESRCH) return false;
    return !EndedUnreaped(p);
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
