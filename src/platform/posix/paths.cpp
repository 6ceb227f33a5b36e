// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/paths.h"

#include <cstdlib>

namespace terramold {

namespace fs = std::filesystem;

const char* const ExecutableSuffix = "";

fs::path PathFromUtf8(std::string_view utf8) {
    return fs::path(std::string(utf8));
}

std::string PathToUtf8(const fs::path& path) {
    return path.native();
}

std::FILE* OpenFile(const fs::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

fs::path ExecutablePath() {
    // The kernel's name of the running program, links resolved (bin/ holds a link to it).
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self;
    return {};
}

std::vector<std::string> CommandLineWords(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

std::optional<std::string> EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

void SetEnvironmentDefault(const char* name, const char* value) {
    ::setenv(name, value, 0);
}

bool HasDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

UserDataFolders UserFoldersOfProgram() {
    // The XDG variables count only when they hold an absolute path.
    auto base = [](const char* variable, const char* fallback) -> fs::path {
        if (const char* set = std::getenv(variable); set && *set == '/') return set;
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        return fs::path(home) / fallback;
    };
    UserDataFolders folders;
    if (fs::path config = base("XDG_CONFIG_HOME", ".config"); !config.empty())
        folders.Config = config / "terramold";
    if (fs::path data = base("XDG_DATA_HOME", ".local/share"); !data.empty())
        folders.Data = data / "terramold";
    return folders;
}

}  // namespace terramold
