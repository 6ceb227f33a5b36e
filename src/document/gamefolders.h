// SPDX-License-Identifier: GPL-3.0-or-later
// The game's folders beside the program's own: textures, scenery images, maps. Game file names
// come from map files, so they are looked up only as plain names inside their folder, and
// without regard to letter case, as the game's own platform treats them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

#include "document/imagesize.h"

namespace terramold {

struct GameFolders {
    std::filesystem::path ProgramDir;  // the folder of the program's executable
    // The game folder, when the user named one; otherwise it is the folder above the program.
    std::filesystem::path GameDir = {};

    // Resolved by name, as Windows resolves "..": the program's folder need not exist for the
    // game's folders beside it to be found (a game folder given on the command line).
    std::filesystem::path TexturesDir() const { return Beside("Textures"); }
    std::filesystem::path SceneryDir() const { return Beside("Scenery-gfx"); }
    std::filesystem::path MapsDir() const { return Beside("Maps"); }
    std::filesystem::path GfxDir() const { return ProgramDir / "GFX"; }

    // The game's folders for a game folder DIR (the one holding Textures/, Scenery-gfx/, Maps/).
    static GameFolders FromGameDir(const std::filesystem::path& gameDir);

  private:
    std::filesystem::path Beside(const char* folder) const {
        return ((GameDir.empty() ? ProgramDir / ".." : GameDir) / folder).lexically_normal();
    }
};

// The entry of `folder` whose name equals `name` (UTF-8) as Windows compares names (FileNameKey);
// an exact match wins. Names with a folder separator, "." and ".." find nothing.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    const std::string& name);

// Looks names up in one folder as FindFileNoCase does. While a run of lookups is open (nested
// runs count as one), the folder is listed once for the whole run, so that n names cost about
// n + files rather than n × files; outside a run every lookup reads the folder afresh, since
// files may come and go between operations.
class FolderLookup {
  public:
    explicit FolderLookup(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& Folder() const { return folder_; }
    std::optional<std::filesystem::path> Find(const std::string& name);
    void BeginRun() { ++runs_; }
    void EndRun();

  private:
    std::filesystem::path folder_;
    int runs_ = 0;
    bool listed_ = false;
    // Names folded to lower case -> the first regular file of that name in the listing.
    std::unordered_map<std::string, std::filesystem::path> index_;
};

// The scenery images of one folder by the names a map lists (UTF-8): their sizes and file dates.
// During a run of lookups each name is looked up and each file read once however many entries
// name it (a full scenery list holds the same few names many times over); outside a run every
// question looks afresh.
class SceneryFolder {
  public:
    explicit SceneryFolder(std::filesystem::path folder) : lookup_(std::move(folder)) {}
    std::optional<ImageSize> Size(const std::string& name);
    std::optional<int32_t> Date(const std::string& name);
    void BeginRun();
    void EndRun();

  private:
    struct Entry {
        std::optional<std::filesystem::path> File;
        std::optional<std::optional<ImageSize>> Size;  // once read
        std::optional<std::optional<int32_t>> Date;    // once read
    };
    Entry& Lookup(const std::string& name);

    FolderLookup lookup_;
    int runs_ = 0;
    std::unordered_map<std::string, Entry> entries_;  // during a run
    Entry outsideRun_;
};

// Letters in small case (those of ASCII, Latin-1 and Latin Extended-A, all a map's Windows-1252
// names hold; UTF-8 in and out): names compared without regard to case, as the game's own
// platform compares them.
std::string FoldedName(std::string name);
// A file name as Windows, where the game runs, looks it up: FoldedName, and the spaces and dots
// that end it dropped ("Tree.BMP. " finds "tree.bmp").
std::string FileNameKey(const std::string& name);

// A file's last-modification time as an MS-DOS date and time in local time.
std::optional<int32_t> DosFileDate(const std::filesystem::path& file);

}  // namespace terramold
