// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of saved maps: before a save replaces a map file, the file as it was goes into the
// user's data folder, never beside the map (the game reads every map in its Maps folder). Each
// map has a folder of its own there, named after the map and its full path, holding its newest
// backups and a note of the map's path. A backup is named by the time it was made, in UTC, and a
// number that only grows in its folder, which orders them whatever the clock or the time zone
// did meanwhile: "20261225-094107-123Z-000042.pmk". Only names of that form (or of the older
// local-time form "20261225-094107-123-00.pmk") are backups: nothing else in the folder is
// listed or removed, and nothing is done through a link.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace terramold {

inline constexpr int DefaultBackupCount = 5;
// In each map's backup folder: the full path of the map, on one line.
inline constexpr const char* BackupNoteName = "map-path.txt";

// The folder of `mapPath`'s backups under `backupsDir`.
std::filesystem::path BackupFolderOf(const std::filesystem::path& backupsDir,
                                     const std::string& mapPath);
// Whether `fileName` is a backup's name.
bool IsBackupName(const std::string& fileName);

// The backup a save makes of the file it replaces, made before the save writes and kept only if
// the save succeeds.
class PendingBackup {
  public:
    PendingBackup() = default;
    PendingBackup(const PendingBackup&) = delete;
    PendingBackup& operator=(const PendingBackup&) = delete;
    // An uncommitted backup goes.
    ~PendingBackup() { Abandon(); }

    // The file at `mapPath`, when there is one, becomes the newest of its backups, unless it
    // holds what the newest holds already (the id each save draws aside): repeated saves of one
    // map keep older versions rather than copies of one. `keep` 0 keeps none. False, with the
    // reason in `error`, when the backup could not be made; the save may still go on.
    bool Prepare(const std::filesystem::path& backupsDir, const std::string& mapPath, int keep,
                 std::string& error);
    // The save succeeded: the backup stays, and the oldest go beyond `keep`; unless the file
    // saved holds what the old one held, which then needs no backup (the version is the file).
    void Commit();
    // The save failed: the backup made for it goes again.
    void Abandon();
    // The backup made, if any.
    const std::filesystem::path& Made() const { return made_; }

  private:
    std::filesystem::path backupsDir_, made_;
    std::string mapPath_;
    std::vector<uint8_t> old_;  // what the file held before the save
    int keep_ = 0;
};

// The backups of `mapPath`, newest first.
std::vector<std::filesystem::path> ListBackups(const std::filesystem::path& backupsDir,
                                               const std::string& mapPath);
// "2026-12-25 10:41:07": when the backup was made, in local time.
std::string BackupTimeText(const std::filesystem::path& backup);

// When `path` is a backup in `backupsDir`: the full path of the map it is a backup of, as its
// folder notes it (empty for a folder without the note). None when it is no backup.
std::optional<std::string> MapOfBackup(const std::filesystem::path& backupsDir,
                                       const std::string& path);
// The name a map of a backup folder without the note had: the folder's name without its tag.
std::string MapNameOfBackupFolder(const std::filesystem::path& folder);

// Whether `path` lies in `folder` or below it, through links and other spellings of the paths.
bool LiesIn(const std::string& path, const std::filesystem::path& folder);

}  // namespace terramold
