// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/cliutil.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "document/ansitext.h"
#include "document/imagesize.h"
#include "document/mapformats.h"
#include "document/mapsettings.h"
#include "document/polymapfile.h"
#include "document/safefile.h"
#include "platform/console.h"

namespace terramold::cli {

namespace fs = std::filesystem;

const char* const ExitStatusHelp =
    "Exit status: 0 success; 1 problems found (validate: an error or a warning;\n"
    "notes alone keep it 0) or a map the command cannot take; 2 wrong usage; 3 a file (or\n"
    "standard input or output) that cannot be read or written; 130 interrupted by Ctrl+C,\n"
    "143 asked to end (nothing is written then). Of several files, the gravest status.\n";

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
            // "--option=value" as well as "--option value": the first value may come with it.
            const size_t equals = w.find('=');
            const std::string name = w.substr(0, equals);
            auto it = optionValues.find(name);
            if (it == optionValues.end()) {
                a.Error = "unknown option " + name;
                return a;
            }
            std::vector<std::string> values;
            if (equals != std::string::npos) {
                if (it->second == 0) {
                    a.Error = name + " takes no value";
                    return a;
                }
                values.push_back(w.substr(equals + 1));
            }
            while (static_cast<int>(values.size()) < it->second) {
                if (i + 1 >= args.size()) {
                    a.Error = name + " needs " + std::to_string(it->second) + " value" +
                              (it->second > 1 ? "s" : "");
                    return a;
                }
                values.push_back(args[++i]);
            }
            a.Options[name] = values;
            continue;
        }
        a.Positional.push_back(w);
    }
    return a;
}

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A file name against a pattern of * (any run) and ? (any one character), letters of either
// case alike, as the shells of Windows match them.
bool Matches(const std::string& name, const std::string& pattern) {
    size_t n = 0, p = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

std::vector<std::string> ExpandFileWords(const std::vector<std::string>& words,
                                         std::string& error) {
    std::vector<std::string> files;
    for (const std::string& w : words) {
        std::error_code ec;
        const fs::path path = PathFromUtf8(w);
        const std::string pattern = PathToUtf8(path.filename());
        if (w == StandardStream || pattern.find_first_of("*?") == std::string::npos ||
            fs::exists(path, ec)) {
            files.push_back(w);
            continue;
        }
        // Only the last part of the name is a pattern; the folder is taken as it is.
        const fs::path folder = path.parent_path();
        std::vector<std::string> found;
        const fs::path where = folder.empty() ? fs::path(".") : folder;
        if (fs::exists(where, ec) && !fs::is_directory(where, ec)) {
            error = w + ": " + PathToUtf8(where) + " is not a folder";
            return {};
        }
        fs::directory_iterator it(where, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            const std::string name = PathToUtf8(it->path().filename());
            std::error_code fileEc;
            // The folder as the word wrote it ("Maps/" or "Maps\\" on Windows).
            if (Matches(name, pattern) && it->is_regular_file(fileEc))
                found.push_back(w.ends_with(pattern) ? w.substr(0, w.size() - pattern.size()) + name
                                                     : PathToUtf8(folder / PathFromUtf8(name)));
        }
        // A folder that cannot be read is not one without matches.
        if (ec && ec != std::errc::no_such_file_or_directory) {
            error =
                w + ": the folder " + PathToUtf8(where) + " cannot be read (" + ec.message() + ")";
            return {};
        }
        if (found.empty()) {
            error = w + ": no file matches";
            return {};
        }
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

bool ReadStandardInput(std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    uint8_t buffer[1 << 16];
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (bytes.size() > MaxMapFileBytes) {
            error = std::string(StandardInputName) + ": more than a map file holds";
            return false;
        }
        if (got < sizeof buffer) break;
    }
    if (std::ferror(stdin)) {
        error = std::string(StandardInputName) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool WriteStandardOutput(const std::vector<uint8_t>& bytes, std::string& error) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
        error = std::string("standard output: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool ParseFormat(const ParsedArgs& a, const char* option, std::optional<MapFormat>& format,
                 std::string& error) {
    if (!a.Has(option)) return true;
    const std::string& name = a.Options.at(option)[0];
    // "pmk" or "PMP", as a file name's extension says it.
    if (const MapFormatEntry* f = FindMapFormat("x." + name); f && !name.empty()) {
        format = f->Id;
        return true;
    }
    error =
        std::string(option) + " takes " + MapExtensions(FormatUse::Read, "or") + " without its dot";
    return false;
}

FileReport ReadInput(Document& doc, const std::string& word, std::optional<MapFormat> format,
                     DocumentHost* host) {
    if (word != StandardStream) return ReadAnyMapFile(doc, word, host);
    std::vector<uint8_t> bytes;
    FileReport r;
    if (!ReadStandardInput(bytes, r.Error)) return r;
    return ReadAnyMapBytes(doc, bytes, StandardInputName, format ? *format : SniffMapFormat(bytes),
                           host);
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

bool OutputAllowed(const std::string& out, std::optional<MapFormat> format, std::string& error) {
    if (out == StandardStream) {
        if (StdoutIsTerminal()) {
            error = "standard output is a terminal: give a file, or send it elsewhere";
            return false;
        }
        return true;
    }
    (void)format;
    if (!CanWriteMapTo(out)) {
        error = out + ": the output must end in " + MapExtensions(FormatUse::Write, "or");
        return false;
    }
    // Characters, not bytes: each starts with a byte that is no continuation byte.
    const std::string file = PathToUtf8(PathFromUtf8(out).filename());
    const auto characters =
        std::count_if(file.begin(), file.end(), [](char c) { return (c & 0xC0) != 0x80; });
    if (FormatOfPath(out) == MapFormat::Pmp && characters > LegacyFileNameLimit) {
        error = out + ": Map filename too long. Map not saved (an old polymap file's name holds " +
                std::to_string(LegacyFileNameLimit) + " characters)";
        return false;
    }
    return true;
}

int WriteOutput(const char* command, const Document& doc, const std::string& out,
                std::optional<MapFormat> format, DocumentHost* host, const WriteOptions& options,
                bool quiet) {
    const bool toStdout = out == StandardStream;
    const MapFormat id = toStdout ? format.value_or(MapFormat::Pmk) : FormatOfPath(out);
    const MapFormatEntry* entry = nullptr;
    for (const MapFormatEntry& f : MapFormats())
        if (f.Id == id) entry = &f;
    const std::string name = toStdout ? "standard output" : out;
    if (entry && entry->Losses && !quiet)
        for (const auto& loss : entry->Losses(doc))
            std::fprintf(stderr, "terramold-cli %s: warning: %s: not kept: %s\n", command,
                         name.c_str(), loss.c_str());
    // In memory first: a map the format cannot hold is no failure of the file.
    std::vector<uint8_t> bytes;
    const FileReport encoded = id == MapFormat::Pmp ? EncodePolymapFile(doc, bytes, options)
                                                    : EncodeMapFile(doc, bytes, host, options);
    if (!encoded.Ok) {
        std::fprintf(stderr, "terramold-cli %s: %s: %s\n", command, name.c_str(),
                     encoded.Error.c_str());
        return ExitProblems;
    }
    std::string error;
    if (toStdout) {
        if (!WriteStandardOutput(bytes, error)) {
            std::fprintf(stderr, "terramold-cli %s: %s\n", command, error.c_str());
            return ExitFileFailed;
        }
        return ExitOk;
    }
    FileReport r = entry && entry->Write ? entry->Write(doc, out, host, options) : FileReport{};
    if (r.Ok) return ExitOk;
    // The editor shows some refusals as they stand; here each must say which file.
    if (r.Error.rfind(out, 0) != 0) r.Error = out + ": " + r.Error;
    std::fprintf(stderr, "terramold-cli %s: %s\n", command, r.Error.c_str());
    return ExitFileFailed;
}

bool PrintReport(const char* command, const FileReport& r) {
    for (const auto& w : r.Warnings)
        std::fprintf(stderr, "terramold-cli %s: warning: %s\n", command, w.c_str());
    if (!r.Ok) std::fprintf(stderr, "terramold-cli %s: %s\n", command, r.Error.c_str());
    return r.Ok;
}

}  // namespace terramold::cli
