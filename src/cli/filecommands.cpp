// SPDX-License-Identifier: GPL-3.0-or-later
// new, info, validate, convert: the commands that read and write map files.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cliutil.h"
#include "cli/commands.h"
#include "document/ansitext.h"
#include "document/mapformats.h"
#include "document/polymapfile.h"
#include "document/problems.h"
#include "document/safefile.h"
#include "document/samplelattice.h"
#include "document/validation.h"
#include "platform/console.h"

namespace terramold::cli {

namespace {

const char* const NewUsage =
    "Usage: terramold-cli new OUT.pmk [--random-id N] [--to FORMAT] [--quiet]\n"
    "Writes the empty map that New Map makes (OUT may end in .pmp for the old format; - writes\n"
    "it to standard output).\n"
    "  --random-id N   header id 0..999999 instead of a random one, for comparable output\n"
    "  --to FORMAT     pmk or pmp: what to write to standard output (pmk)\n"
    "  --quiet         say nothing but errors\n";

const char* const InfoUsage =
    "Usage: terramold-cli info FILE... [--json] [--from FORMAT] [--game-dir DIR] [--quiet]\n"
    "Shows each map's format, name, texture, colours, settings, every count and its sector\n"
    "table. FILE may be - for standard input, or a pattern (Maps/*.pmk) that the shell has\n"
    "not expanded. With several files, each begins with its \"File:\" line.\n"
    "  --json          one JSON object a line, one per file, each naming its \"file\"\n"
    "  --from FORMAT   pmk or pmp: what standard input holds (told from its bytes otherwise)\n"
    "  --game-dir DIR  the game folder whose Scenery-gfx/ holds the old catalogue's images\n"
    "  --quiet         no warnings about what reading a file found\n";

const char* const ValidateUsage =
    "Usage: terramold-cli validate FILE... [--json] [--quiet] [--from FORMAT] [--game-dir DIR]\n"
    "Reads each FILE as the editor opens it and prints what is wrong with it, one line each,\n"
    "\"FILE: SEVERITY: MESSAGE\", the message naming the object and where it is: first what\n"
    "reading the file found unsound (\"warning:\"), then what would make the map misbehave in\n"
    "the game (\"error:\", \"warning:\", \"note:\"), the same list the editor's Problems window\n"
    "shows. Past 100 problems of one kind, one line says how many more there are. On a\n"
    "terminal, a file with nothing to say says \"no problems\". FILE may be - for standard\n"
    "input, or a pattern (Maps/*.pmk) that the shell has not expanded.\n"
    "  --json          one JSON object a line, one per file: \"file\", \"readable\" (false: then\n"
    "                  \"error\" says why), \"errors\", \"warnings\", \"notes\" and \"problems\", "
    "each\n"
    "                  with its \"kind\" (a stable name), \"severity\", \"object\" (its \"kind\"\n"
    "                  and \"number\"), \"x\" and \"y\" where it is on the map (a sector's\n"
    "                  middle), \"sector\" where one is named (its \"x\" and \"y\" in the\n"
    "                  table, and \"left\", \"top\", \"right\", \"bottom\": the square of the map\n"
    "                  it covers), and the \"message\"\n"
    "  --quiet         print the errors only (warnings still set the exit status)\n"
    "  --from FORMAT   pmk or pmp: what standard input holds (told from its bytes otherwise)\n"
    "  --game-dir DIR  the game folder whose Scenery-gfx/ holds the scenery images\n";

const char* const ConvertUsage =
    "Usage: terramold-cli convert IN OUT [--random-id N] [--from FORMAT] [--to FORMAT]\n"
    "                             [--game-dir DIR] [--quiet]\n"
    "Reads IN (.pmk or .pmp) and writes OUT in the format its extension names, as opening IN\n"
    "in a freshly started editor and saving it as OUT would; first, what the format of OUT\n"
    "cannot hold (\"not kept: ...\"). IN may be - for standard input, OUT - for standard output.\n"
    "  --random-id N   header id 0..999999 instead of a random one\n"
    "  --from FORMAT   pmk or pmp: what standard input holds (told from its bytes otherwise)\n"
    "  --to FORMAT     pmk or pmp: what to write to standard output (pmk)\n"
    "  --game-dir DIR  the game folder holding Scenery-gfx/ (for image sizes and file dates)\n"
    "  --quiet         say nothing but errors\n";

std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%08X", v);
    return buf;
}

// The caption of a list item; a stored number that names no item is shown as it is kept.
std::string ItemCaption(int item, const std::optional<uint8_t>& kept, const char* const* captions,
                        int count) {
    if (kept) return "unlisted (" + std::to_string(*kept) + ")";
    return item >= 0 && item < count ? captions[item] : "(none)";
}

// A header byte as the caption of the item it names; one the list lacks, as it is.
std::string ByteCaption(uint8_t value, const char* const* captions, int count) {
    if (value >= count) return "unlisted (" + std::to_string(value) + ")";
    return captions[value];
}

// What a command does with a map it cannot read: says why, naming the file.
void SayUnreadable(const char* command, const FileReport& r) {
    std::fprintf(stderr, "terramold-cli %s: %s\n", command, r.Error.c_str());
}

// The help of a command, with the exit statuses every command keeps to.
int Help(const char* usage) {
    std::fputs(usage, stdout);
    std::fputs(ExitStatusHelp, stdout);
    return ExitOk;
}

// The files named, patterns expanded; "-" at most once, as standard input is read once.
bool InputFiles(const char* command, const ParsedArgs& a, const char* usage,
                std::vector<std::string>& files, int& status) {
    std::string error;
    files = ExpandFileWords(a.Positional, error);
    if (!error.empty()) {
        status = UsageError(command, error, usage);
        return false;
    }
    if (files.empty()) {
        status = UsageError(command, "give a map file", usage);
        return false;
    }
    if (std::count(files.begin(), files.end(), StandardStream) > 1) {
        status = UsageError(command, "standard input (-) can be read once", usage);
        return false;
    }
    for (const std::string& f : files)
        if (f != StandardStream && !CanReadMapFrom(f)) {
            status = UsageError(
                command, f + ": a map file ends in " + MapExtensions(FormatUse::Read, "or"), usage);
            return false;
        }
    return true;
}

std::string Number(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Whether the problem names a sector: its own, or one its polygon is missing from or left out of.
bool NamesSector(const MapProblem& p) {
    switch (p.Kind) {
        case ProblemKind::SectorListsNoPolygon:
        case ProblemKind::SectorListsTwice:
            return true;
        case ProblemKind::PolygonInNoSector:
        case ProblemKind::PolygonMissingFromSectors:
        case ProblemKind::PolygonListedWhereAbsent:
        case ProblemKind::PolygonLeftOut:
            return p.Count > 0;
        default:
            return false;
    }
}

// The sector named, with the square of the map it covers, so a script can find it.
std::string SectorJson(const MapProblem& p, int32_t division) {
    std::string o = "{\"x\": " + std::to_string(p.CellX) + ", \"y\": " + std::to_string(p.CellY);
    if (division > 0 && division <= MaxSectorsDivision) {
        const SectorSquare s = SectorSquareOf(p.CellX, p.CellY, division);
        o += ", \"left\": " + Number(s.Left) + ", \"top\": " + Number(s.Top) +
             ", \"right\": " + Number(s.Right) + ", \"bottom\": " + Number(s.Bottom);
    }
    return o + "}";
}

std::string ProblemJson(const MapProblem& p, int32_t division) {
    std::string o = "{\"kind\": " + JsonString(ProblemKindName(p.Kind)) +
                    ", \"severity\": " + JsonString(SeverityWord(p.Severity)) +
                    ", \"object\": {\"kind\": " + JsonString(ProblemObjectName(p.Object));
    const bool numbered = p.Object != ProblemObject::Map && p.Object != ProblemObject::Texture &&
                          p.Object != ProblemObject::Sector;
    if (numbered) o += ", \"number\": " + std::to_string(p.Number);
    o += "}";
    if (p.HasPlace) o += ", \"x\": " + Number(p.X) + ", \"y\": " + Number(p.Y);
    if (NamesSector(p)) o += ", \"sector\": " + SectorJson(p, division);
    return o + ", \"message\": " + JsonString(Cp1252ToUtf8(DescribeProblem(p))) + "}";
}

}  // namespace

int RunNew(const Args& args, const char*) {
    ParsedArgs a = ParseArgs(args, {{"--random-id", 1}, {"--to", 1}, {"--quiet", 0}});
    if (a.Help) return Help(NewUsage);
    if (!a.Error.empty()) return UsageError("new", a.Error, NewUsage);
    if (a.Positional.size() != 1) return UsageError("new", "give one output file", NewUsage);
    WriteOptions options;
    std::string error;
    std::optional<MapFormat> to;
    if (!ParseRandomId(a, options.RandomId, error) || !ParseFormat(a, "--to", to, error) ||
        !OutputAllowed(a.Positional[0], to, error))
        return UsageError("new", error, NewUsage);
    auto doc = std::make_unique<Document>();
    return WriteOutput("new", *doc, a.Positional[0], to, nullptr, options, a.Has("--quiet"));
}

namespace {

// One map's info: its lines, or its JSON object on one line.
void PrintInfo(const std::string& file, const Document& d, const FileReport& r, bool json,
               bool named) {
    const bool legacy = d.LegacyMode;
    const MapSettings& s = d.Settings;
    const int32_t jet = s.JetAmount;
    const std::string jetName =
        ItemCaption(JetItemOfAmount(jet), std::nullopt, JetCaptions, JetItemCount);
    int filled = 0;
    for (int i = -SectorsNum; i <= SectorsNum; ++i)
        for (int j = -SectorsNum; j <= SectorsNum; ++j)
            filled += d.Map.SectorGrid.Cell(i, j).Count > 0;
    const char* formatName = "PMK";
    for (const MapFormatEntry& f : MapFormats())
        if (f.Legacy == legacy) formatName = f.Name;

    struct Field {
        const char* Key;
        const char* Label;
        std::string Text;
        bool Number;
        bool InLegacy;  // the old format has it
    };
    const Field fields[] = {
        {"format", "Format", formatName, false, true},
        {"version", "Version", std::to_string(r.Version), true, false},
        {"name", "Name", Cp1252ToUtf8(s.MapName), false, false},
        {"texture", "Texture", Cp1252ToUtf8(d.TextureName), false, true},
        {"backgroundTop", "Background top", Hex(d.Map.BackgroundColorTop), false, true},
        {"backgroundBottom", "Background bottom", Hex(d.Map.BackgroundColorBottom), false, true},
        {"jet", "Jet fuel", jetName, false, true},
        {"jetAmount", "Jet amount", std::to_string(jet), true, true},
        {"grenades", "Grenades", std::to_string(s.Grenades), true, true},
        {"medikits", "Medikits", std::to_string(s.Medikits), true, true},
        {"weather", "Weather", ByteCaption(s.Weather, WeatherCaptions, WeatherItemCount), false,
         true},
        {"steps", "Steps sound", ByteCaption(s.Steps, StepCaptions, StepItemCount), false, true},
        {"polygons", "Polygons", std::to_string(d.Map.PolyCount), true, true},
        {"sceneries", "Sceneries placed", std::to_string(d.PlacedPropCount), true, true},
        {"sceneryList", "Scenery list", std::to_string(d.SceneryCount()), true, true},
        {"colliders", "Colliders", std::to_string(d.ColliderTotal), true, true},
        {"spawns", "Spawn points", std::to_string(d.SpawnTotal), true, true},
        {"waypoints", "Waypoints", std::to_string(d.WaypointCount), true, true},
        {"sectorsDivision", "SectorsDivision", std::to_string(d.Map.SectorsDivision), true, true},
        {"sectorHalfWidth", "Sector table N", std::to_string(r.SectorHalfWidth), true, true},
        {"filledSectors", "Filled sectors", std::to_string(filled), true, true},
    };
    if (json) {
        std::string out = "{" + JsonString("file") + ": " + JsonString(file);
        for (const Field& f : fields) {
            if (legacy && !f.InLegacy) continue;
            out += ", " + JsonString(f.Key) + ": " + (f.Number ? f.Text : JsonString(f.Text));
        }
        std::printf("%s}\n", out.c_str());
        return;
    }
    if (named) std::printf("%-18s %s\n", "File:", file.c_str());
    for (const Field& f : fields) {
        if (legacy && !f.InLegacy) continue;
        std::printf("%-18s %s\n", (std::string(f.Label) + ":").c_str(), f.Text.c_str());
    }
}

}  // namespace

int RunInfo(const Args& args, const char* argv0) {
    ParsedArgs a =
        ParseArgs(args, {{"--json", 0}, {"--game-dir", 1}, {"--from", 1}, {"--quiet", 0}});
    if (a.Help) return Help(InfoUsage);
    if (!a.Error.empty()) return UsageError("info", a.Error, InfoUsage);
    std::string error;
    std::optional<MapFormat> from;
    if (!ParseFormat(a, "--from", from, error)) return UsageError("info", error, InfoUsage);
    std::vector<std::string> files;
    int status = ExitOk;
    if (!InputFiles("info", a, InfoUsage, files, status)) return status;
    const bool json = a.Has("--json"), quiet = a.Has("--quiet");
    // Nothing info shows depends on the scenery images of a .pmk file, so they are not looked
    // up; those of the old catalogue are, as a missing one is worth the warning.
    GameFolderHost host(ResolveGameFolders(a, argv0));
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string& file = files[k];
        const bool legacy =
            file == StandardStream ? from == MapFormat::Pmp : FindMapFormat(file)->Legacy;
        auto doc = std::make_unique<Document>();
        // Standard input is told by its bytes, once read: its images are looked up either way.
        DocumentHost* images = legacy || file == StandardStream ? &host : nullptr;
        const FileReport r = ReadInput(*doc, file, from, images);
        const std::string name = file == StandardStream ? StandardInputName : file;
        if (!r.Ok) {
            SayUnreadable("info", r);
            status = ExitFileFailed;
            continue;
        }
        for (const auto& w : r.Warnings)
            if (!quiet) std::fprintf(stderr, "terramold-cli info: warning: %s\n", w.c_str());
        if (!json && k > 0) std::printf("\n");
        PrintInfo(name, *doc, r, json, files.size() > 1);
    }
    return status;
}

int RunValidate(const Args& args, const char* argv0) {
    ParsedArgs a =
        ParseArgs(args, {{"--game-dir", 1}, {"--json", 0}, {"--quiet", 0}, {"--from", 1}});
    if (a.Help) return Help(ValidateUsage);
    if (!a.Error.empty()) return UsageError("validate", a.Error, ValidateUsage);
    std::string error;
    std::optional<MapFormat> from;
    if (!ParseFormat(a, "--from", from, error)) return UsageError("validate", error, ValidateUsage);
    std::vector<std::string> files;
    int status = ExitOk;
    if (!InputFiles("validate", a, ValidateUsage, files, status)) return status;
    const bool json = a.Has("--json"), quiet = a.Has("--quiet");
    // A person at a terminal is told that the silence means no problems.
    const bool terminal = !json && !quiet && StdoutIsTerminal();
    GameFolderHost host(ResolveGameFolders(a, argv0));
    for (const std::string& file : files) {
        MapValidation v;
        std::string name = file;
        if (file == StandardStream) {
            name = StandardInputName;
            std::vector<uint8_t> bytes;
            if (!ReadStandardInput(bytes, v.Read.Error)) {
                v.Read.Error.erase(0, name.size() + 2);
            } else {
                v = ValidateMapBytes(bytes, name, from ? *from : SniffMapFormat(bytes),
                                     host.Folders().SceneryDir(), host);
            }
        } else {
            v = ValidateMapFile(file, host.Folders().SceneryDir(), host);
        }
        if (!v.Read.Ok) {
            status = std::max(status, ExitFileFailed);
            if (json)
                std::printf("{\"file\": %s, \"readable\": false, \"error\": %s}\n",
                            JsonString(name).c_str(), JsonString(v.Read.Error).c_str());
            else
                std::printf("%s: error: %s\n", name.c_str(), v.Read.Error.c_str());
            continue;
        }
        if (AnyErrorOrWarning(v.Problems)) status = std::max(status, ExitProblems);
        if (json) {
            int counts[3] = {};
            std::string list;
            for (const MapProblem& p : v.Problems) {
                ++counts[static_cast<int>(p.Severity)];
                if (quiet && p.Severity != ProblemSeverity::Error) continue;
                list += std::string(list.empty() ? "" : ", ") + ProblemJson(p, v.SectorsDivision);
            }
            std::printf(
                "{\"file\": %s, \"readable\": true, \"errors\": %d, \"warnings\": %d, "
                "\"notes\": %d, \"problems\": [%s]}\n",
                JsonString(name).c_str(), counts[0], counts[1], counts[2], list.c_str());
            continue;
        }
        int shown = 0;
        for (const MapProblem& p : v.Problems) {
            if (quiet && p.Severity != ProblemSeverity::Error) continue;
            std::printf("%s: %s\n", name.c_str(), Cp1252ToUtf8(ProblemLine(p)).c_str());
            ++shown;
        }
        if (terminal && shown == 0) std::printf("%s: no problems\n", name.c_str());
    }
    return status;
}

int RunConvert(const Args& args, const char* argv0) {
    ParsedArgs a = ParseArgs(
        args, {{"--random-id", 1}, {"--game-dir", 1}, {"--from", 1}, {"--to", 1}, {"--quiet", 0}});
    if (a.Help) return Help(ConvertUsage);
    if (!a.Error.empty()) return UsageError("convert", a.Error, ConvertUsage);
    if (a.Positional.size() != 2)
        return UsageError("convert", "give an input and an output file", ConvertUsage);
    WriteOptions options;
    std::string error;
    std::optional<MapFormat> from, to;
    const std::string& in = a.Positional[0];
    const std::string& out = a.Positional[1];
    if (!ParseRandomId(a, options.RandomId, error) || !ParseFormat(a, "--from", from, error) ||
        !ParseFormat(a, "--to", to, error) || !OutputAllowed(out, to, error))
        return UsageError("convert", error, ConvertUsage);
    if (in != StandardStream && !CanReadMapFrom(in))
        return UsageError("convert",
                          in + ": the input must end in " + MapExtensions(FormatUse::Read, "or"),
                          ConvertUsage);
    if (in != StandardStream && out != StandardStream && IsSameFile(in, out))
        return UsageError("convert", out + ": is the input file; give another output",
                          ConvertUsage);

    const bool quiet = a.Has("--quiet");
    GameFolderHost host(ResolveGameFolders(a, argv0));
    auto doc = std::make_unique<Document>();
    FileReport r = ReadInput(*doc, in, from, &host);
    if (quiet) r.Warnings.clear();
    if (!PrintReport("convert", r)) return ExitFileFailed;
    return WriteOutput("convert", *doc, out, to, &host, options, quiet);
}

}  // namespace terramold::cli
