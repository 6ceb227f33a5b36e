// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include <windows.h>

#include <atomic>
#include <bit>

#include "platform/windows/wide.h"

namespace terramold {

int64_t OwnProcessId() {
    return static_cast<int64_t>(GetCurrentProcessId());
}

bool ProcessRuns(int64_t pid) {
    if (pid <= 0 || pid > 0xFFFFFFFFll) return false;
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // Refused: it runs, as another user's.
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool known = GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return !known || code == STILL_ACTIVE;
}

std::optional<int64_t> ProcessStartedAt(int64_t pid) {
    if (pid <= 0 || pid > 0xFFFFFFFFll) return std::nullopt;
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return std::nullopt;
    FILETIME created{}, exited{}, kernel{}, user{};
    DWORD code = 0;
    // An ended process whose handle another still holds keeps its id, but runs no more.
    const bool known = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE &&
                       GetProcessTimes(process, &created, &exited, &kernel, &user);
    CloseHandle(process);
    if (!known) return std::nullopt;
    // Steps of 100 ns since 1601.
    const uint64_t steps = (uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
    return static_cast<int64_t>(steps / 10000000u) - 11644473600;
}

std::string HostName() {
    wchar_t name[256] = {};
    DWORD length = 256;
    if (!GetComputerNameExW(ComputerNameDnsHostname, name, &length)) return {};
    return windows::Narrow(std::wstring_view(name, length));
}

int AffinityProcessorCount() {
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 0;
    return std::popcount(static_cast<unsigned long long>(process));
}

std::tm LocalTime(std::time_t t) {
    std::tm local{};
    if (localtime_s(&local, &t) != 0) return std::tm{};
    return local;
}

namespace {

std::atomic<HANDLE> runningChild{nullptr};

// While the child runs, Ctrl+C reaches it as well (they share the console): the child answers
// it, and this process waits to hand on its status. A closed console ends this process when the
// handler returns, and the child with it: it is given the few seconds Windows allows to finish.
BOOL WINAPI LetChildAnswer(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        if (const HANDLE child = runningChild.load()) WaitForSingleObject(child, 4000);
    return TRUE;
}

void MakeInheritable(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    if (h && h != INVALID_HANDLE_VALUE)
        SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
}

}  // namespace

std::optional<int> RunInPlace(const std::filesystem::path& program,
                              const std::vector<std::string>& words, std::error_code& ec) {
    std::wstring commandLine = windows::Widen(WindowsCommandLine(words));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    MakeInheritable(STD_INPUT_HANDLE);
    MakeInheritable(STD_OUTPUT_HANDLE);
    MakeInheritable(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // The child goes when this process goes, however it ends: it is no program of its own.
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_SUSPENDED, nullptr, nullptr, &startup, &child)) {
        ec = windows::LastWindowsError();
        if (job) CloseHandle(job);
        return std::nullopt;
    }
    if (job) AssignProcessToJobObject(job, child.hProcess);
    runningChild = child.hProcess;
    SetConsoleCtrlHandler(LetChildAnswer, TRUE);
    ResumeThread(child.hThread);
    CloseHandle(child.hThread);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(child.hProcess, &status);
    SetConsoleCtrlHandler(LetChildAnswer, FALSE);
    runningChild = nullptr;
    CloseHandle(child.hProcess);
    // The job is kept until this process ends: closing it now would be the same, the child is done.
    return static_cast<int>(status);
}

}  // namespace terramold
