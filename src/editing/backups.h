// SPDX-License-Identifier: GPL-3.0-or-later
// Backups of saved maps: before a save replaces a map file, the file as it was goes into the
// user's data folder, never beside the map (the game reads every map in its Maps folder). Each
// map has a folder of its own there, named after the map and its full path, holding its newest
// backups.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace terramold {

inline constexpr int DefaultBackupCount = 5;

// The folder of `mapPath`'s backups under `backupsDir`.
std::filesystem::path BackupFolderOf(const std::filesystem::path& backupsDir,
                                     const std::string& mapPath);
// Copies the file at `mapPath`, when there is one, into its backup folder and keeps the newest
// `keep` backups there (0 keeps none and copies nothing). False, with the reason in `error`, when
// the copy could not be made.
bool KeepBackup(const std::filesystem::path& backupsDir, const std::string& mapPath, int keep,
                std::string& error);
// The backups of `mapPath`, newest first.
std::vector<std::filesystem::path> ListBackups(const std::filesystem::path& backupsDir,
                                               const std::string& mapPath);
// "2026-12-25 09:41:07" from a backup's file name.
std::string BackupTimeText(const std::filesystem::path& backup);

}  // namespace terramold
