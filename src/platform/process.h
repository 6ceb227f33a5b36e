// SPDX-License-Identifier: GPL-3.0-or-later
// Processes and the machine: this process's id, whether another still runs, the machine's name,
// the CPUs this process may use, local time, and running another program in this one's stead.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace terramold {

int64_t OwnProcessId();

// False when no process has the id, or its process has ended and waits to be reaped; one of
// another user counts as running.
bool ProcessRuns(int64_t pid);

// When the process of the id started, in seconds since the epoch; none when no running process
// has it or the system does not say.
std::optional<int64_t> ProcessStartedAt(int64_t pid);

// The machine's name; empty when the system does not say.
std::string HostName();

// The CPUs in the calling thread's affinity mask (which threads inherit from the process); 0
// where the system keeps no such mask or does not say.
int AffinityProcessorCount();

// The calendar time of `t` in the local time zone; all zero (tm_mday 0, which no date has) when
// the system cannot give one.
std::tm LocalTime(std::time_t t);

// Runs `program` with `words` (words[0] is the name it is shown) in place of this process: same
// terminal, same standard streams, and its exit status becomes this process's. On POSIX it takes
// over this process (same id) and returns only when it could not be started; on Windows it runs
// as a child that this process waits for, and the child's exit status is returned. None, with
// `ec` set, when it could not be started.
std::optional<int> RunInPlace(const std::filesystem::path& program,
                              const std::vector<std::string>& words, std::error_code& ec);

// The command line that hands `words` to a Windows program unchanged (the quoting that
// CommandLineToArgvW and the C run-time undo). Plain text on every system, so it is tested on all.
std::string WindowsCommandLine(const std::vector<std::string>& words);

}  // namespace terramold
