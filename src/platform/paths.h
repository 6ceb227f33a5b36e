// SPDX-License-Identifier: GPL-3.0-or-later
// Paths, the program's own name, its arguments and environment, the user's folders. Inside the
// program every path and every text is UTF-8; only this layer speaks the system's own form (bytes
// on POSIX, UTF-16 on Windows, where the narrow code page is not UTF-8).
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terramold {

// Paths travel as UTF-8 in std::string. On Windows a name that is not valid UTF-16 (a lone
// surrogate) survives the round trip too; bytes that are not UTF-8 become U+FFFD there. On POSIX
// the bytes are the name, whatever they are.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// std::fopen for a path of any characters.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// The running program's executable, absolute; empty when the system does not say.
std::filesystem::path ExecutablePath();

// The suffix of an executable's file name: ".exe" on Windows.
extern const char* const ExecutableSuffix;

// The command line's words as UTF-8 (on POSIX the bytes as given; on Windows read from the wide
// command line, which argv's code page would mangle).
std::vector<std::string> CommandLineWords(int argc, char** argv);

// An environment variable as UTF-8; none when unset.
std::optional<std::string> EnvironmentValue(const char* name);
// Sets the variable unless it is set already.
void SetEnvironmentDefault(const char* name, const char* value);

// Whether a graphical session can be reached without asking for one: on POSIX a display named in
// the environment (X11 or Wayland); on Windows always.
bool HasDisplay();

// The user's own folders for this program, when the program's folder cannot hold its files: on
// POSIX the XDG folders ($XDG_CONFIG_HOME/terramold, $XDG_DATA_HOME/terramold, falling back to
// ~/.config and ~/.local/share); on Windows %APPDATA%\Terramold for the settings and
// %LOCALAPPDATA%\Terramold for the rest. Empty paths where the system names none.
struct UserDataFolders {
    std::filesystem::path Config;  // the settings
    std::filesystem::path Data;    // recovery copies, backups, the undo snapshot, screenshots
};
UserDataFolders UserFoldersOfProgram();

}  // namespace terramold
