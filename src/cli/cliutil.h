// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the commands: argument parsing, the game folders, the host that gives the
// readers image sizes and file dates from the game folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "document/documenthost.h"
#include "document/gamefolders.h"
#include "document/mapfile.h"
#include "document/mapformats.h"

namespace terramold::cli {

// Options with values are declared with their value count; everything else, and every word after
// "--", is positional.
struct ParsedArgs {
    std::vector<std::string> Positional;
    std::map<std::string, std::vector<std::string>> Options;
    bool Help = false;
    std::string Error;  // set when the words are off

    bool Has(const std::string& name) const { return Options.count(name) != 0; }
};

// "--option value" and "--option=value" alike.
ParsedArgs ParseArgs(const Args& args, const std::map<std::string, int>& optionValues);

// The word that names standard input or output, and how messages name standard input.
inline constexpr const char* StandardStream = "-";
inline constexpr const char* StandardInputName = "(standard input)";

// The files a command is given: the words as they are ("-" among them), except that a word
// whose last part holds * or ? and that names no file stands for the files of its folder that
// match it, in order of name, letters of either case alike: the shells of Windows leave that to
// the program. Empty, with `error` set, when a pattern matches nothing.
std::vector<std::string> ExpandFileWords(const std::vector<std::string>& words, std::string& error);

// All of standard input, up to what a map file may hold.
bool ReadStandardInput(std::vector<uint8_t>& bytes, std::string& error);
// The bytes to standard output, flushed; false (with the reason) when they could not be written.
bool WriteStandardOutput(const std::vector<uint8_t>& bytes, std::string& error);
// The format an option names ("--from pmp"); false with the reason when it names none.
bool ParseFormat(const ParsedArgs& a, const char* option, std::optional<MapFormat>& format,
                 std::string& error);
// Reads the map a word names: a file, or standard input for "-", of `format` or, without one,
// the format its bytes tell.
FileReport ReadInput(Document& doc, const std::string& word, std::optional<MapFormat> format,
                     DocumentHost* host);

// A JSON string of UTF-8 text.
std::string JsonString(const std::string& s);

// True when both names lead to one existing file (the same name, a link, a hard link).
bool IsSameFile(const std::string& a, const std::string& b);

// Reports a usage error for `command` and returns 2.
int UsageError(const char* command, const std::string& message, const char* usage);

bool ParseRandomId(const ParsedArgs& a, std::optional<int32_t>& id, std::string& error);
bool ParseFloat(const std::string& text, float& out);
bool ParseInt(const std::string& text, int& out);

// The game folders from --game-dir, or the folder above the program's own.
GameFolders ResolveGameFolders(const ParsedArgs& a, const char* argv0);

// The folder of the running program.
std::filesystem::path ProgramDir(const char* argv0);

// Scenery image sizes and file dates from the game folder; textures are not loaded.
class GameFolderHost : public NullDocumentHost {
  public:
    explicit GameFolderHost(GameFolders folders)
        : folders_(std::move(folders)), scenery_(folders_.SceneryDir()) {}
    bool LoadSceneryImage(int entry, const std::string& name, int32_t& width,
                          int32_t& height) override;
    std::optional<int32_t> SceneryFileDate(const std::string& name) override;
    void BeginLookups() override { scenery_.BeginRun(); }
    void EndLookups() override { scenery_.EndRun(); }
    const GameFolders& Folders() const { return folders_; }

  private:
    GameFolders folders_;
    SceneryFolder scenery_;
};

// Writes `doc` in the format that OUT's extension names (the caller has checked that it names
// one). Before an old-format write, what that format cannot hold is printed as warnings. Every
// message names OUT.
FileReport WriteByExtension(const char* command, const Document& doc, const std::string& out,
                            DocumentHost* host, const WriteOptions& options);

// Writes `doc` to OUT: a file in the format its extension names, or standard output ("-") in
// `format` (.pmk without one). What the format cannot hold is said first, unless `quiet`.
// Returns ExitOk; ExitProblems when the format cannot hold the map at all; ExitFileFailed when
// it could not be written. Every message names OUT.
int WriteOutput(const char* command, const Document& doc, const std::string& out,
                std::optional<MapFormat> format, DocumentHost* host, const WriteOptions& options,
                bool quiet);
// Whether OUT may be written as the command line gives it: a name of a format that can be
// written (and, for the old format, short enough), or "-" while standard output is no terminal.
// False with the reason in `error`.
bool OutputAllowed(const std::string& out, std::optional<MapFormat> format, std::string& error);

// Prints the report's warnings to stderr, prefixed with the command; returns whether it was ok.
bool PrintReport(const char* command, const FileReport& r);

}  // namespace terramold::cli
