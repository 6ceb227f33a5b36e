// SPDX-License-Identifier: GPL-3.0-or-later
// compile: Compile Map from the command line.
#include <cstdio>
#include <memory>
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
    "                             [--game-dir DIR]\n"
    "Reads IN (.pmk or .pmp), runs Compile Map on it and writes OUT: the map moved around the\n"
    "origin, the sector size chosen from its extent, every polygon entered into its sectors.\n"
    "Prints the new SectorsDivision, the shift applied, the filled sectors, the longest sector\n"
    "list and where the camera went; a warning for each sector that had more polygons than the\n"
    "255 it holds.\n"
    "  --reference     test every polygon at every sample point (slow; the same result)\n"
    "  --camera X Y    the camera position moved with the map (default 0 0)\n"
    "  --random-id N   header id 0..999999 instead of a random one, for comparable output\n"
    "  --game-dir DIR  the game folder holding Scenery-gfx/ (for image sizes and file dates)\n";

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
    ParsedArgs a = ParseArgs(
        args, {{"--reference", 0}, {"--camera", 2}, {"--random-id", 1}, {"--game-dir", 1}});
    if (a.Help) {
        std::fputs(CompileUsage, stdout);
        return 0;
    }
    if (!a.Error.empty()) return UsageError("compile", a.Error, CompileUsage);
    if (a.Positional.size() != 2)
        return UsageError("compile", "give an input and an output file", CompileUsage);
    WriteOptions options;
    std::string error;
    if (!ParseRandomId(a, options.RandomId, error))
        return UsageError("compile", error, CompileUsage);
    float cameraX = 0, cameraY = 0;
    if (a.Has("--camera")) {
        const auto& v = a.Options.at("--camera");
        if (!ParseFloat(v[0], cameraX) || !ParseFloat(v[1], cameraY))
            return UsageError("compile", "--camera takes two numbers", CompileUsage);
    }
    const std::string& in = a.Positional[0];
    const std::string& out = a.Positional[1];
    if (!CanReadMapFrom(in))
        return UsageError("compile",
                          in + ": the input must end in " + MapExtensions(FormatUse::Read, "or"),
                          CompileUsage);
    if (FormatOfPath(out) != MapFormat::Pmk)
        return UsageError("compile",
                          out +
                              ": the output must end in .pmk (the .pmp format has no room for "
                              "the 51 x 51 sector table)",
                          CompileUsage);
    if (IsSameFile(in, out))
        return UsageError("compile", out + ": is the input file; give another output",
                          CompileUsage);

    GameFolderHost host(ResolveGameFolders(a, argv0));
    auto doc = std::make_unique<Document>();
    FileReport r = ReadAnyMapFile(*doc, in, &host);
    if (!PrintReport("compile", r)) return 1;

    const InterruptibleRun run("compile");
    TerminalProgress line("compile");
    CompileProgress progress(line);
    const CompileMethod method =
        a.Has("--reference") ? CompileMethod::Reference : CompileMethod::Fast;
    const CompileResult c = CompileMap(*doc, cameraX, cameraY, &progress, &host, method);
    line.Finish();
    if (!c.Compiled) {
        std::fprintf(stderr, "terramold-cli compile: %s: %s\n", in.c_str(), c.Message.c_str());
        return 1;
    }
    for (const FullSector& f : c.FullSectors)
        std::fprintf(stderr,
                     "terramold-cli compile: warning: %s: sector (%d, %d) is full: %d polygons "
                     "reach it, the first 255 found are kept\n",
                     in.c_str(), f.X, f.Y, f.Candidates);

    {
        const InterruptibleRun::Commit commit(out);
        r = WriteMapFile(*doc, out, &host, options);
    }
    if (!PrintReport("compile", r)) return 1;
    std::printf("SectorsDivision:   %d\n", c.SectorsDivision);
    std::printf("Shift:             %s %s\n", Number(c.ShiftX).c_str(), Number(c.ShiftY).c_str());
    std::printf("Filled sectors:    %d\n", c.FilledSectors);
    std::printf("Longest list:      %d\n", c.LongestList);
    std::printf("Full sectors:      %zu\n", c.FullSectors.size());
    std::printf("Camera:            %s %s\n", Number(cameraX).c_str(), Number(cameraY).c_str());
    return 0;
}

}  // namespace terramold::cli
