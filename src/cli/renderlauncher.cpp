// SPDX-License-Identifier: GPL-3.0-or-later
// render in terramold-cli: the picture code lives in terramold-cli-render beside it, which runs in
// this process's place (on POSIX the same process; on Windows a child waited for), with the same
// terminal, arguments and exit status.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cliutil.h"
#include "cli/commands.h"
#include "document/safefile.h"

namespace terramold::cli {

int RunRender(const Args& args, const char* argv0) {
    const std::filesystem::path program =
        ProgramDir(argv0) / PathFromUtf8(std::string("terramold-cli-render") + ExecutableSuffix);
    std::vector<std::string> words = {argv0, "render"};
    words.insert(words.end(), args.begin(), args.end());
    std::error_code ec;
    if (const std::optional<int> status = RunInPlace(program, words, ec)) return *status;
    std::fprintf(stderr, "terramold-cli render: %s cannot be started: %s\n",
                 PathToUtf8(program).c_str(), ec.message().c_str());
    return 1;
}

}  // namespace terramold::cli
