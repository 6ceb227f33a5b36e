// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cliutil.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "document/ansitext.h"
#include "document/imagesize.h"
#include "document/mapformats.h"
#include "document/mapsettings.h"
#include "document/safefile.h"

namespace terramold::cli {

namespace fs = std::filesystem;

ParsedArgs ParseArgs(const Args& args, const std::map<std::string, int>& optionValues) {
    ParsedArgs a;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        if (optionsEnded) {
            a.Positional.push_back(w);
            continue;
        }
        // Everything after "--" is a file name, even one that starts with dashes.
        if (w == "--") {
            optionsEnded = true;
            continue;
        }
        if (w == "--help" || w == "-h") {
            a.Help = true;
            continue;
        }
        if (w.size() > 2 && w.compare(0, 2, "--") == 0) {
            auto it = optionValues.find(w);
            if (it == optionValues.end()) {
                a.Error = "unknown option " + w;
                return a;
            }
            std::vector<std::string> values;
            for (int k = 0; k < it->second; ++k) {
                if (i + 1 >= args.size()) {
                    a.Error = w + " needs " + std::to_string(it->second) + " value" +
                              (it->second > 1 ? "s" : "");
                    return a;
                }
                values.push_back(args[++i]);
            }
            a.Options[w] = values;
            continue;
        }
        a.Positional.push_back(w);
    }
    return a;
}

bool IsSameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(PathFromUtf8(a), PathFromUtf8(b), ec) && !ec;
}

int UsageError(const char* command, const std::string& message, const char* usage) {
    std::fprintf(stderr, "terramold-cli %s: %s\n%s", command, message.c_str(), usage);
    return 2;
}

bool ParseInt(const std::string& text, int& out) {
    // The same whole numbers the map settings accept.
    int32_t v = 0;
    if (!ParseWholeNumber(text, v)) return false;
    out = v;
    return true;
}

bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseRandomId(const ParsedArgs& a, std::optional<int32_t>& id, std::string& error) {
    if (!a.Has("--random-id")) return true;
    int v = 0;
    if (!ParseInt(a.Options.at("--random-id")[0], v) || v < 0 || v > 999999) {
        error = "--random-id takes a whole number from 0 to 999999";
        return false;
    }
    id = v;
    return true;
}

GameFolders ResolveGameFolders(const ParsedArgs& a, const char* argv0) {
    if (a.Has("--game-dir"))
        return GameFolders::FromGameDir(PathFromUtf8(a.Options.at("--game-dir")[0]));
    return GameFolders{ProgramDir(argv0)};
}

fs::path ProgramDir(const char* argv0) {
    // The system's name of the running program (links resolved: bin/ holds a link to it), which
    // a start through PATH does not give in argv[0].
    if (const fs::path self = ExecutablePath(); !self.empty()) return self.parent_path();
    std::error_code ec;
    return fs::absolute(PathFromUtf8(argv0), ec).parent_path();
}

bool GameFolderHost::LoadSceneryImage(int, const std::string& name, int32_t& width,
                                      int32_t& height) {
    const std::optional<ImageSize> size = scenery_.Size(Cp1252ToUtf8(name));
    if (!size) return false;
    width = size->Width;
    height = size->Height;
    return true;
}

std::optional<int32_t> GameFolderHost::SceneryFileDate(const std::string& name) {
    return scenery_.Date(Cp1252ToUtf8(name));
}

FileReport WriteByExtension(const char* command, const Document& doc, const std::string& out,
                            DocumentHost* host, const WriteOptions& options) {
    const MapFormatEntry* format = FindMapFormat(out);
    if (format && format->Losses) {
        for (const auto& loss : format->Losses(doc))
            std::fprintf(stderr, "terramold-cli %s: warning: %s: not kept: %s\n", command,
                         out.c_str(), loss.c_str());
    }
    FileReport r = format && format->Write ? format->Write(doc, out, host, options) : FileReport{};
    if (!format || !format->Write)
        r.Error = "the output must end in " + MapExtensions(FormatUse::Write, "or");
    // The editor shows some refusals (the old format's file name) as they stand; here each must
    // say which file.
    if (!r.Ok && r.Error.rfind(out, 0) != 0) r.Error = out + ": " + r.Error;
    return r;
}

bool PrintReport(const char* command, const FileReport& r) {
    for (const auto& w : r.Warnings)
        std::fprintf(stderr, "terramold-cli %s: warning: %s\n", command, w.c_str());
    if (!r.Ok) std::fprintf(stderr, "terramold-cli %s: %s\n", command, r.Error.c_str());
    return r.Ok;
}

}  // namespace terramold::cli
