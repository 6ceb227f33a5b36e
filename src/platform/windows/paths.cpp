// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include <windows.h>
// After windows.h, which these need.
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdlib>

#include "platform/windows/wide.h"

namespace terramold {

namespace fs = std::filesystem;
using windows::Narrow;
using windows::Widen;

const char* const ExecutableSuffix = ".exe";

fs::path PathFromUtf8(std::string_view utf8) {
    return fs::path(Widen(utf8));
}

std::string PathToUtf8(const fs::path& path) {
    return Narrow(path.native());
}

std::FILE* OpenFile(const fs::path& path, const char* mode) {
    return ::_wfopen(path.c_str(), Widen(mode).c_str());
}

fs::path ExecutablePath() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return fs::path(name);
        }
        if (name.size() >= 32768) return {};
        name.resize(name.size() * 2);
    }
}

std::vector<std::string> CommandLineWords(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) words.push_back(Narrow(wide[i]));
    LocalFree(wide);
    return words;
}

std::optional<std::string> EnvironmentValue(const char* name) {
    const wchar_t* value = ::_wgetenv(Widen(name).c_str());
    if (!value) return std::nullopt;
    return Narrow(value);
}

void SetEnvironmentDefault(const char* name, const char* value) {
    const std::wstring wideName = Widen(name);
    if (!::_wgetenv(wideName.c_str())) ::_wputenv_s(wideName.c_str(), Widen(value).c_str());
}

bool HasDisplay() {
    return true;
}

namespace {

fs::path KnownFolder(REFKNOWNFOLDERID id, const char* variable) {
    wchar_t* folder = nullptr;
    fs::path found;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK && folder)
        found = fs::path(folder);
    CoTaskMemFree(folder);
    if (found.empty()) {
        if (const auto set = EnvironmentValue(variable); set && !set->empty())
            found = PathFromUtf8(*set);
    }
    return found;
}

}  // namespace

UserDataFolders UserFoldersOfProgram() {
    UserDataFolders folders;
    if (fs::path roaming = KnownFolder(FOLDERID_RoamingAppData, "APPDATA"); !roaming.empty())
        folders.Config = roaming / L"Terramold";
    if (fs::path local = KnownFolder(FOLDERID_LocalAppData, "LOCALAPPDATA"); !local.empty())
        folders.Data = local / L"Terramold";
    return folders;
}

}  // namespace terramold
