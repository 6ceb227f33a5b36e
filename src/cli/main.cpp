// SPDX-License-Identifier: GPL-3.0-or-later
// terramold-cli: map files from the command line. It holds no picture code, so that the commands
// start at once: render runs terramold-cli-render, beside it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "document/processors.h"
#include "document/version.h"
#include "platform/console.h"
#include "platform/paths.h"

namespace {

using terramold::cli::Command;

void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "Usage: terramold-cli COMMAND [ARGS]\n"
                 "Map files of Korvan (.pmk, and the older .pmp) from the command line.\n\n"
                 "Commands:\n");
    for (const Command& c : terramold::cli::Commands())
        std::fprintf(out, "  %-10s %s\n", c.Name, c.Summary);
    std::fprintf(out,
                 "\n'terramold-cli COMMAND --help' describes one command. After '--' every word\n"
                 "is a file name, even one that starts with '-'.\n"
                 "Exit status: 0 success, 1 bad input, 2 wrong usage.\n"
                 "'terramold-cli --version' prints the version.\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Every word as UTF-8, whatever the system's code page; and UTF-8 shown as such.
    const std::vector<std::string> words = terramold::CommandLineWords(argc, argv);
    terramold::SetUpStandardStreams();
    if (words.size() < 2) {
        PrintUsage(stderr);
        return 2;
    }
    const std::string& name = words[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return 0;
    }
    if (name == "--version") {
        std::printf("terramold-cli %s\n", terramold::Version);
        return 0;
    }
    for (const Command& c : terramold::cli::Commands()) {
        if (name == c.Name) {
            if (const std::string problem = terramold::ThreadSettingProblem(); !problem.empty())
                std::fprintf(stderr, "terramold-cli: %s\n", problem.c_str());
            std::vector<std::string> args(words.begin() + 2, words.end());
            return c.Run(args, words[0].c_str());
        }
    }
    std::fprintf(stderr, "terramold-cli: unknown command '%s'\n\n", name.c_str());
    PrintUsage(stderr);
    return 2;
}
