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

ParsedArgs ParseArgs(const Args& args, const std::map<std::string, int>& optionValues);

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

// Prints the report's warnings to stderr, prefixed with the command; returns whether it was ok.
bool PrintReport(const char* command, const FileReport& r);

}  // namespace terramold::cli
