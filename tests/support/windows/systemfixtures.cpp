// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/systemfixtures.h"

#include <windows.h>

#include <cstdlib>

namespace terramold::test {

std::vector<SpecialFile> MakeSpecialFiles(const std::filesystem::path&,
                                          const std::string& extension) {
    std::vector<SpecialFile> devices;
    for (const char* device : {"CON", "nul", "COM1", "Lpt2"}) {
        const std::string name = device + extension;
        devices.push_back({name, name + ": is a device, not a file"});
    }
    return devices;
}

namespace {

// This test program again, running no test.
bool StartSelf(DWORD flags, PROCESS_INFORMATION& child) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" --gtest_filter=NoSuchTest";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, flags | CREATE_NO_WINDOW,
                          nullptr, nullptr, &startup, &child);
}

}  // namespace

int64_t EndedProcessId() {
    // A child that ends at once; its handle is kept, so that its id stays its own.
    PROCESS_INFORMATION child{};
    if (!StartSelf(0, child)) return 0;
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    return child.dwProcessId;
}

int64_t OtherRunningProcessId() {
    // A child kept waiting, never started, until the tests end (a parent's id may name nothing
    // under wine).
    static const DWORD id = [] {
        PROCESS_INFORMATION child{};
        if (!StartSelf(CREATE_SUSPENDED, child)) return DWORD{0};
        static const HANDLE process = child.hProcess;
        CloseHandle(child.hThread);
        std::atexit([] { TerminateProcess(process, 0); });
        return child.dwProcessId;
    }();
    return id;
}

HeldFile::HeldFile(const std::filesystem::path& path) {
    // As most programs open a document: others may read and write it, not rename or remove it.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<intptr_t>(h);
}

HeldFile::~HeldFile() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace terramold::test
