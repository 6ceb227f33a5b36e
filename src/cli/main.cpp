// SPDX-License-Identifier: GPL-3.0-or-later
// terramold-cli: map files from the command line. It holds no picture code, so that the commands
// start at once: render runs terramold-cli-render, beside it.
#include <cerrno>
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
                 "\n'terramold-cli help COMMAND' or 'terramold-cli COMMAND --help' describes one\n"
                 "command. Options take their values as '--option value' or '--option=value'.\n"
                 "After '--' every word is a file name, even one that starts with '-'; '-' alone\n"
                 "is standard input or output.\n"
                 "'terramold-cli --version' prints the version.\n");
    std::fputs(terramold::cli::ExitStatusHelp, out);
}

const Command* Find(const std::string& name) {
    for (const Command& c : terramold::cli::Commands())
        if (name == c.Name) return &c;
    return nullptr;
}

// What was printed must have reached standard output: a full disk or a closed pipe is a failure
// the caller must hear of, not a success.
int Flushed(const char* command, int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "terramold-cli%s%s: cannot write to standard output: %s\n",
                 command ? " " : "", command ? command : "", std::strerror(errno));
    return status == terramold::cli::ExitUsage ? status : terramold::cli::ExitFileFailed;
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
    if (name == "--help" || name == "-h" || (name == "help" && words.size() == 2)) {
        PrintUsage(stdout);
        return Flushed(nullptr, 0);
    }
    if (name == "help") {
        // "help CMD" is "CMD --help".
        const Command* c = Find(words[2]);
        if (!c) {
            std::fprintf(stderr, "terramold-cli: unknown command '%s'\n\n", words[2].c_str());
            PrintUsage(stderr);
            return terramold::cli::ExitUsage;
        }
        return Flushed(c->Name, c->Run({"--help"}, words[0].c_str()));
    }
    if (name == "--version") {
        std::printf("terramold-cli %s\n", terramold::Version);
        return Flushed(nullptr, 0);
    }
    if (const Command* c = Find(name)) {
        if (const std::string problem = terramold::ThreadSettingProblem(); !problem.empty())
            std::fprintf(stderr, "terramold-cli: %s\n", problem.c_str());
        std::vector<std::string> args(words.begin() + 2, words.end());
        return Flushed(c->Name, c->Run(args, words[0].c_str()));
    }
    std::fprintf(stderr, "terramold-cli: unknown command '%s'\n\n", name.c_str());
    PrintUsage(stderr);
    return terramold::cli::ExitUsage;
}
