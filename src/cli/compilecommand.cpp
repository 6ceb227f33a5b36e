// SPDX-License-Identifier: GPL-3.0-or-later
// compile: Compile Map from the command line.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/cliutil.h"
#include "cli/commands.h"
#include "cli/progress.h"
#include "document/mapformats.h"
#include "tools/compile.h"

namespace terramold::cli {

namespace {

const char* const CompileUsage =
    "Usage: terramold-cli compile IN OUT.pmk [--reference] [--camera X Y] [--random-id N]\n"
    "                             [--from FORMAT] [--game-dir DIR] [--quiet]\n"
    "Reads IN (.pmk or .pmp), runs Compile Map on it and writes OUT: the map moved around the\n"
    "origin, the sector size chosen from its extent, every polygon entered into its sectors.\n"
    "Prints the new SectorsDivision, the shift applied, the filled sectors, the longest sector\n"
    "list and where the camera went (on stderr when OUT is -); a warning naming each sector\n"
    "that had more polygons than the 255 it holds, the first 20 of them, and how many more\n"
    "(validate names the polygons left out). IN may be - for standard input, OUT - for\n"
    "standard output.\n"
    "  --reference     test every polygon at every sample point (slow; the same result)\n"
    "  --camera X Y    the camera position moved with the map (default 0 0)\n"
    "  --random-id N   header id 0..999999 instead of a random one, for comparable output\n"
    "  --from FORMAT   pmk or pmp: what standard input holds (told from its bytes otherwise)\n"
    "  --game-dir DIR  the game folder holding Scenery-gfx/ (for image sizes and file dates)\n"
    "  --quiet         say nothing but errors\n";

// The full sectors named one by one; a last warning counts the rest.
constexpr size_t FullSectorsNamed = 20;

// The compile's caption, on a terminal once it runs longer than a second.
class CompileProgress : public CompileCallbacks {
  public:
    explicit CompileProgress(TerminalProgress& line) : line_(line) {}
    void Progress(int, const std::string& caption) override { line_.Set("compiling: " + caption); }

  private:
    TerminalProgress& line_;
};

std::string Number(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

int RunCompile(const Args& args, const char* argv0) {
    ParsedArgs a = ParseArgs(args, {{"--reference", 0},
                                    {"--camera", 2},
                                    {"--random-id", 1},
                                    {"--game-dir", 1},
                                    {"--from", 1},
                                    {"--quiet", 0}});
    if (a.Help) {
        std::fputs(CompileUsage, stdout);
        std::fputs(ExitStatusHelp, stdout);
        return ExitOk;
    }
    if (!a.Error.empty()) return UsageError("compile", a.Error, CompileUsage);
    if (a.Positional.size() != 2)
        return UsageError("compile", "give an input and an output file", CompileUsage);
    WriteOptions options;
    std::string error;
    std::optional<MapFormat> from;
    if (!ParseRandomId(a, options.RandomId, error) || !ParseFormat(a, "--from", from, error))
        return UsageError("compile", error, CompileUsage);
    float cameraX = 0, cameraY = 0;
    if (a.Has("--camera")) {
        const auto& v = a.Options.at("--camera");
        if (!ParseFloat(v[0], cameraX) || !ParseFloat(v[1], cameraY))
            return UsageError("compile", "--camera takes two numbers", CompileUsage);
    }
    const std::string& in = a.Positional[0];
    const std::string& out = a.Positional[1];
    const bool toStdout = out == StandardStream;
    if (in != StandardStream && !CanReadMapFrom(in))
        return UsageError("compile",
                          in + ": the input must end in " + MapExtensions(FormatUse::Read, "or"),
                          CompileUsage);
    if (!toStdout && FormatOfPath(out) != MapFormat::Pmk)
        return UsageError("compile",
                          out +
                              ": the output must end in .pmk (the .pmp format has no room for "
                              "the 51 x 51 sector table)",
                          CompileUsage);
    if (!OutputAllowed(out, MapFormat::Pmk, error))
        return UsageError("compile", error, CompileUsage);
    if (in != StandardStream && !toStdout && IsSameFile(in, out))
        return UsageError("compile", out + ": is the input file; give another output",
                          CompileUsage);

    const bool quiet = a.Has("--quiet");
    GameFolderHost host(ResolveGameFolders(a, argv0));
    auto doc = std::make_unique<Document>();
    FileReport r = ReadInput(*doc, in, from, &host);
    if (quiet) r.Warnings.clear();
    if (!PrintReport("compile", r)) return ExitFileFailed;
    const std::string inName = in == StandardStream ? StandardInputName : in;

    const InterruptibleRun run("compile");
    TerminalProgress line("compile");
    CompileProgress progress(line);
    const CompileMethod method =
        a.Has("--reference") ? CompileMethod::Reference : CompileMethod::Fast;
    const CompileResult c = CompileMap(*doc, cameraX, cameraY, &progress, &host, method);
    line.Finish();
    if (!c.Compiled) {
        std::fprintf(stderr, "terramold-cli compile: %s: %s\n", inName.c_str(), c.Message.c_str());
        return ExitProblems;
    }
    for (size_t k = 0; k < c.FullSectors.size() && k < FullSectorsNamed && !quiet; ++k) {
        const FullSector& f = c.FullSectors[k];
        std::fprintf(stderr,
                     "terramold-cli compile: warning: %s: sector (%d, %d) is full: %d polygons "
                     "reach it, the first 255 found are kept\n",
                     inName.c_str(), f.X, f.Y, f.Candidates);
    }
    if (c.FullSectors.size() > FullSectorsNamed && !quiet)
        std::fprintf(stderr,
                     "terramold-cli compile: warning: %s: and %zu more full sectors, not named one "
                     "by one\n",
                     inName.c_str(), c.FullSectors.size() - FullSectorsNamed);

    int status = ExitOk;
    {
        const InterruptibleRun::Commit commit(toStdout ? "standard output" : out);
        status = WriteOutput("compile", *doc, out, MapFormat::Pmk, &host, options, quiet);
    }
    if (status != ExitOk || quiet) return status;
    // Beside a map written to standard output, the summary goes to stderr.
    FILE* summary = toStdout ? stderr : stdout;
    std::fprintf(summary, "SectorsDivision:   %d\n", c.SectorsDivision);
    std::fprintf(summary, "Shift:             %s %s\n", Number(c.ShiftX).c_str(),
                 Number(c.ShiftY).c_str());
    std::fprintf(summary, "Filled sectors:    %d\n", c.FilledSectors);
    std::fprintf(summary, "Longest list:      %d\n", c.LongestList);
    std::fprintf(summary, "Full sectors:      %zu\n", c.FullSectors.size());
    std::fprintf(summary, "Camera:            %s %s\n", Number(cameraX).c_str(),
                 Number(cameraY).c_str());
    return ExitOk;
}

}  // namespace terramold::cli
