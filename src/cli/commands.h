// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of terramold-cli. Each returns one of the exit statuses below.
#pragma once

#include <string>
#include <vector>

namespace terramold::cli {

// The exit statuses every command keeps to, as --help states them.
inline constexpr int ExitOk = 0;
// The map has problems: validate found an error or a warning; the command cannot take the map
// (nothing to compile, more than the target format holds).
inline constexpr int ExitProblems = 1;
inline constexpr int ExitUsage = 2;
// A file, or standard input or output, could not be read or written.
inline constexpr int ExitFileFailed = 3;
// (130: interrupted by Ctrl+C; 143: asked to end. Nothing was written then.)

// The lines on exit statuses that end the program's and every command's help.
extern const char* const ExitStatusHelp;

using Args = std::vector<std::string>;

struct Command {
    const char* Name;
    const char* Summary;
    int (*Run)(const Args& args, const char* argv0);
};

const std::vector<Command>& Commands();

int RunNew(const Args& args, const char* argv0);
int RunInfo(const Args& args, const char* argv0);
int RunValidate(const Args& args, const char* argv0);
int RunConvert(const Args& args, const char* argv0);
int RunCompile(const Args& args, const char* argv0);
int RunRender(const Args& args, const char* argv0);

}  // namespace terramold::cli
