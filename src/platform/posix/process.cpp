// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace terramold {

int64_t OwnProcessId() {
    return static_cast<int64_t>(::getpid());
}

namespace {

#ifdef __linux__
// A small file of /proc, whole; empty when it cannot be read.
std::string ReadProcFile(const char* path) {
    std::FILE* f = std::fopen(path, "re");
    if (!f) return {};
    char buf[4096];
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    return std::string(buf, n);
}

// The fields of /proc/PID/stat after the process's name, which may hold any character: from the
// state (the stat file's third field) on.
std::string StatFieldsAfterName(pid_t pid) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    const std::string stat = ReadProcFile(path);
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) return {};
    return stat.substr(close + 2);
}
#endif

// A process that has ended but is not yet reaped by its parent (a zombie) still has its id, and
// a killed editor can stay one for seconds; it runs no more.
bool EndedUnreaped([[maybe_unused]] pid_t pid) {
#ifdef __linux__
    const std::string fields = StatFieldsAfterName(pid);
    return !fields.empty() && (fields[0] == 'Z' || fields[0] == 'X');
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

std::optional<int64_t> ProcessStartedAt([[maybe_unused]] int64_t pid) {
#ifdef __linux__
    if (pid <= 0 || pid != static_cast<pid_t>(pid)) return std::nullopt;
    // The start is kept in clock ticks after the boot, in the 22nd field (the 20th from the
    // state on), and /proc/stat says when the boot was.
    const std::string fields = StatFieldsAfterName(static_cast<pid_t>(pid));
    size_t at = 0;
    for (int field = 0; field < 19 && at != std::string::npos; ++field) {
        at = fields.find(' ', at);
        if (at != std::string::npos) ++at;
    }
    if (fields.empty() || fields[0] == 'Z' || fields[0] == 'X' || at == std::string::npos)
        return std::nullopt;
    uint64_t ticks = 0;
    if (std::from_chars(fields.data() + at, fields.data() + fields.size(), ticks).ec != std::errc())
        return std::nullopt;
    const std::string stat = ReadProcFile("/proc/stat");
    const std::string_view key = "\nbtime ";
    const size_t line = stat.find(key);
    int64_t boot = 0;
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (line == std::string::npos || perSecond <= 0 ||
        std::from_chars(stat.data() + line + key.size(), stat.data() + stat.size(), boot).ec !=
            std::errc())
        return std::nullopt;
    return boot + static_cast<int64_t>(ticks / static_cast<uint64_t>(perSecond));
#else
    return std::nullopt;
#endif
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
