// SPDX-License-Identifier: GPL-3.0-or-later
// new, info, validate, convert: the commands that read and write map files.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/cliutil.h"
#include "cli/commands.h"
#include "document/ansitext.h"
#include "document/mapformats.h"
#include "document/polymapfile.h"
#include "document/problems.h"
#include "document/safefile.h"
#include "document/validation.h"

namespace terramold::cli {

namespace {

const char* const NewUsage =
    "Usage: terramold-cli new OUT.pmk [--random-id N]\n"
    "Writes the empty map that New Map makes (OUT may end in .pmp for the old format).\n"
    "  --random-id N   header id 0..999999 instead of a random one, for comparable output\n";

const char* const InfoUsage =
    "Usage: terramold-cli info FILE [--json] [--game-dir DIR]\n"
    "Shows a map's format, name, texture, colours, settings, every count and its sector table.\n"
    "  --json          one JSON object instead of lines of text\n";

const char* const ValidateUsage =
    "Usage: terramold-cli validate FILE [--game-dir DIR]\n"
    "Reads FILE as the editor opens it and prints what is wrong with it, one line each,\n"
    "naming the object: first what reading the file found unsound (\"warning:\"), then what\n"
    "would make the map misbehave in the game (\"error:\", \"warning:\", \"note:\"), the\n"
    "same list the editor's Problems window shows. Past 100 problems of one kind, one line\n"
    "says how many more there are.\n"
    "Exit status: 0 when there is no error and no warning (notes alone keep it 0); 1 when\n"
    "FILE cannot be read or has an error or a warning.\n"
    "  --game-dir DIR  the game folder whose Scenery-gfx/ holds the scenery images\n";

const char* const ConvertUsage =
    "Usage: terramold-cli convert IN OUT [--random-id N] [--game-dir DIR]\n"
    "Reads IN (.pmk or .pmp) and writes OUT in the format its extension names, as opening IN\n"
    "in a freshly started editor and saving it as OUT would.\n"
    "  --random-id N   header id 0..999999 instead of a random one\n"
    "  --game-dir DIR  the game folder holding Scenery-gfx/ (for image sizes and file dates)\n";

std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%08X", v);
    return buf;
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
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

int RefuseBadInput(const char* command, const FileReport& r) {
    PrintReport(command, r);
    return 1;
}

}  // namespace

int RunNew(const Args& args, const char*) {
    ParsedArgs a = ParseArgs(args, {{"--random-id", 1}});
    if (a.Help) {
        std::fputs(NewUsage, stdout);
        return 0;
    }
    if (!a.Error.empty()) return UsageError("new", a.Error, NewUsage);
    if (a.Positional.size() != 1) return UsageError("new", "give one output file", NewUsage);
    WriteOptions options;
    std::string error;
    if (!ParseRandomId(a, options.RandomId, error)) return UsageError("new", error, NewUsage);
    const std::string& out = a.Positional[0];
    if (!CanWriteMapTo(out))
        return UsageError("new",
                          out + ": the output must end in " + MapExtensions(FormatUse::Write, "or"),
                          NewUsage);
    auto doc = std::make_unique<Document>();
    return PrintReport("new", WriteByExtension("new", *doc, out, nullptr, options)) ? 0 : 1;
}

int RunInfo(const Args& args, const char* argv0) {
    ParsedArgs a = ParseArgs(args, {{"--json", 0}, {"--game-dir", 1}});
    if (a.Help) {
        std::fputs(InfoUsage, stdout);
        return 0;
    }
    if (!a.Error.empty()) return UsageError("info", a.Error, InfoUsage);
    if (a.Positional.size() != 1) return UsageError("info", "give one map file", InfoUsage);
    const std::string& path = a.Positional[0];
    if (!CanReadMapFrom(path))
        return UsageError("info",
                          path + ": a map file ends in " + MapExtensions(FormatUse::Read, "or"),
                          InfoUsage);

    // Nothing info shows depends on the scenery images of a .pmk file, so they are not looked
    // up; those of the old catalogue are, as a missing one is worth the warning.
    const MapFormatEntry& format = *FindMapFormat(path);
    const bool legacy = format.Legacy;
    std::optional<GameFolderHost> host;
    if (legacy) host.emplace(ResolveGameFolders(a, argv0));
    auto doc = std::make_unique<Document>();
    FileReport r = ReadAnyMapFile(*doc, path, host ? &*host : nullptr);
    if (!r.Ok) return RefuseBadInput("info", r);
    for (const auto& w : r.Warnings)
        std::fprintf(stderr, "terramold-cli info: warning: %s\n", w.c_str());

    const MapSettings& s = doc->Settings;
    const int32_t jet = s.JetAmount;
    const std::string jetName =
        ItemCaption(JetItemOfAmount(jet), std::nullopt, JetCaptions, JetItemCount);
    int filled = 0;
    for (int i = -SectorsNum; i <= SectorsNum; ++i)
        for (int j = -SectorsNum; j <= SectorsNum; ++j)
            filled += doc->Map.SectorGrid.Cell(i, j).Count > 0;

    struct Field {
        const char* Key;
        std::string Text;
        bool Number;
    };
    const Field fields[] = {
        {"format", format.Name, false},
        {"version", std::to_string(r.Version), true},
        {"name", legacy ? "" : Cp1252ToUtf8(s.MapName), false},
        {"texture", Cp1252ToUtf8(doc->TextureName), false},
        {"backgroundTop", Hex(doc->Map.BackgroundColorTop), false},
        {"backgroundBottom", Hex(doc->Map.BackgroundColorBottom), false},
        {"jet", jetName, false},
        {"jetAmount", std::to_string(jet), true},
        {"grenades", std::to_string(s.Grenades), true},
        {"medikits", std::to_string(s.Medikits), true},
        {"weather", ByteCaption(s.Weather, WeatherCaptions, WeatherItemCount), false},
        {"steps", ByteCaption(s.Steps, StepCaptions, StepItemCount), false},
        {"polygons", std::to_string(doc->Map.PolyCount), true},
        {"sceneries", std::to_string(doc->PlacedPropCount), true},
        {"sceneryList", std::to_string(doc->SceneryCount()), true},
        {"colliders", std::to_string(doc->ColliderTotal), true},
        {"spawns", std::to_string(doc->SpawnTotal), true},
        {"waypoints", std::to_string(doc->WaypointCount), true},
        {"sectorsDivision", std::to_string(doc->Map.SectorsDivision), true},
        {"sectorHalfWidth", std::to_string(r.SectorHalfWidth), true},
        {"filledSectors", std::to_string(filled), true},
    };
    if (a.Has("--json")) {
        std::string out = "{";
        bool first = true;
        for (const Field& f : fields) {
            if (legacy && std::string(f.Key) == "version") continue;
            out += std::string(first ? "" : ", ") + JsonString(f.Key) + ": " +
                   (f.Number ? f.Text : JsonString(f.Text));
            first = false;
        }
        std::printf("%s}\n", out.c_str());
        return 0;
    }
    const char* const labels[] = {"Format",          "Version",          "Name",
                                  "Texture",         "Background top",   "Background bottom",
                                  "Jet fuel",        "Jet amount",       "Grenades",
                                  "Medikits",        "Weather",          "Steps sound",
                                  "Polygons",        "Sceneries placed", "Scenery list",
                                  "Colliders",       "Spawn points",     "Waypoints",
                                  "SectorsDivision", "Sector table N",   "Filled sectors"};
    static_assert(std::size(labels) == std::size(fields));
    for (size_t k = 0; k < std::size(fields); ++k) {
        if (legacy && (k == 1 || k == 2)) continue;
        std::printf("%-18s %s\n", (std::string(labels[k]) + ":").c_str(), fields[k].Text.c_str());
    }
    return 0;
}

int RunValidate(const Args& args, const char* argv0) {
    ParsedArgs a = ParseArgs(args, {{"--game-dir", 1}});
    if (a.Help) {
        std::fputs(ValidateUsage, stdout);
        return 0;
    }
    if (!a.Error.empty()) return UsageError("validate", a.Error, ValidateUsage);
    if (a.Positional.size() != 1) return UsageError("validate", "give one map file", ValidateUsage);
    const std::string& path = a.Positional[0];
    if (!CanReadMapFrom(path))
        return UsageError("validate",
                          path + ": a map file ends in " + MapExtensions(FormatUse::Read, "or"),
                          ValidateUsage);
    GameFolderHost host(ResolveGameFolders(a, argv0));
    const MapValidation v = ValidateMapFile(path, host.Folders().SceneryDir(), host);
    if (!v.Read.Ok) {
        std::printf("%s: error: %s\n", path.c_str(), v.Read.Error.c_str());
        return 1;
    }
    for (const MapProblem& p : v.Problems)
        std::printf("%s: %s\n", path.c_str(), Cp1252ToUtf8(ProblemLine(p)).c_str());
    return AnyErrorOrWarning(v.Problems) ? 1 : 0;
}

int RunConvert(const Args& args, const char* argv0) {
    ParsedArgs a = ParseArgs(args, {{"--random-id", 1}, {"--game-dir", 1}});
    if (a.Help) {
        std::fputs(ConvertUsage, stdout);
        return 0;
    }
    if (!a.Error.empty()) return UsageError("convert", a.Error, ConvertUsage);
    if (a.Positional.size() != 2)
        return UsageError("convert", "give an input and an output file", ConvertUsage);
    WriteOptions options;
    std::string error;
    if (!ParseRandomId(a, options.RandomId, error))
        return UsageError("convert", error, ConvertUsage);
    const std::string& in = a.Positional[0];
    const std::string& out = a.Positional[1];
    if (!CanReadMapFrom(in))
        return UsageError("convert",
                          in + ": the input must end in " + MapExtensions(FormatUse::Read, "or"),
                          ConvertUsage);
    if (!CanWriteMapTo(out))
        return UsageError("convert",
                          out + ": the output must end in " + MapExtensions(FormatUse::Write, "or"),
                          ConvertUsage);
    if (IsSameFile(in, out))
        return UsageError("convert", out + ": is the input file; give another output",
                          ConvertUsage);

    GameFolderHost host(ResolveGameFolders(a, argv0));
    auto doc = std::make_unique<Document>();
    FileReport r = ReadAnyMapFile(*doc, in, &host);
    if (!PrintReport("convert", r)) return 1;
    return PrintReport("convert", WriteByExtension("convert", *doc, out, &host, options)) ? 0 : 1;
}

}  // namespace terramold::cli
