// SPDX-License-Identifier: GPL-3.0-or-later
// render in terramold-cli: the picture code lives in terramold-cli-render beside it, which takes
// over this process (the same process id, terminal and exit status).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cliutil.h"
#include "cli/commands.h"

namespace terramold::cli {

int RunRender(const Args& args, const char* argv0) {
    const std::string program = (ProgramDir(argv0) / "terramold-cli-render").string();
    std::vector<std::string> words = {argv0, "render"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    std::fprintf(stderr, "terramold-cli render: %s cannot be started: %s\n", program.c_str(),
                 std::strerror(errno));
    return 1;
}

}  // namespace terramold::cli
