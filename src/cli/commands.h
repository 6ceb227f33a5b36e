// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of terramold-cli. Each returns the exit status: 0 success, 1 bad input, 2 usage.
#pragma once

#include <string>
#include <vector>

namespace terramold::cli {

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
