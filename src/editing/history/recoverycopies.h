// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of unsaved maps kept against a crash. While the map has unsaved changes, a copy of it
// and a small sidecar (the owner's process id, the map's file, the time of the last change) are
// kept in the recovery folder: written once the user pauses, and at least every few seconds
// while the changes go on, forced to disk, the copy first and the sidecar only once the copy is
// there. A save or a clean close removes them; a start finds those whose owner no longer runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editing/history/backgroundwriter.h"
// OwnProcessId, ProcessRuns, HostName.
#include "platform/process.h"

namespace terramold {

// A change is copied this long after it, when no other change followed.
inline constexpr uint32_t RecoveryPauseMs = 2000;
// And at the latest this long after the first change not yet copied, however the changes go on.
inline constexpr uint32_t RecoveryMaxWaitMs = 5000;
// A copy that could not be written is tried again after this long.
inline constexpr uint32_t RecoveryRetryMs = 3000;
// How often the window asks whether a copy is due.
inline constexpr uint32_t RecoveryPollMs = 500;
// Copies older than this go at start.
inline constexpr int64_t RecoveryMaxAgeSeconds = 30 * 24 * 3600;

inline constexpr const char* RecoveryCopyExtension = ".pmk";
inline constexpr const char* RecoverySidecarExtension = ".recovery";
// Damaged copies are renamed with this added and never offered again.
inline constexpr const char* DamagedRecoveryExtension = ".damaged";

struct RecoveryCopy {
    std::filesystem::path Map;      // the map's bytes
    std::filesystem::path Sidecar;  // who left it, and when
    int64_t OwnerPid = 0;
    std::string MapFile;    // the file the map was read from or saved to; empty for a new map
    int64_t ChangedAt = 0;  // seconds since the epoch
    // Found at a start: the copy's size, and when the map's file was written, if it is there.
    uint64_t Size = 0;
    std::optional<int64_t> FileWrittenAt;
    // The map's file was written after the copy's last change: the copy is likely older.
    bool FileNewer() const { return FileWrittenAt && *FileWrittenAt > ChangedAt; }
};

int64_t WallSeconds();

// The sidecar's text, and back; none when it is not a sidecar.
std::string FormatRecoverySidecar(const RecoveryCopy& copy);
std::optional<RecoveryCopy> ParseRecoverySidecar(const std::string& text);

// Keeps this process's copy. Polled on a clock of milliseconds; writes on a thread of its own.
class RecoveryKeeper {
  public:
    // An empty `dir` keeps nothing.
    RecoveryKeeper(std::filesystem::path dir, int64_t pid = OwnProcessId());

    // The editor's count of changes and whether its map is saved, at `nowMs`.
    void Note(uint64_t changeCount, bool saved, uint32_t nowMs);
    // A copy should be written now.
    bool Due(uint32_t nowMs) const;
    // Writes the copy of the map as it is now. The files of `Adopt`ed copies go once it is
    // written.
    void Write(std::vector<uint8_t> bytes, const std::string& mapFile, uint32_t nowMs);
    // The map is saved, or the editor closes cleanly: the copy goes.
    void Discard();
    // A copy opened from another process's files: they go when this one's own copy replaces
    // them or the map is saved.
    void Adopt(const RecoveryCopy& copy);
    // The first failure to write a copy, said once; the writing goes on. `recovered` says that
    // a copy was kept again after a failure was said.
    std::optional<std::string> TakeFailure(uint32_t nowMs, bool* recovered = nullptr);
    void Flush() { writer_.Flush(); }
    // Changes not yet in the copy.
    bool Pending() const { return !dir_.empty() && pending_; }

    std::filesystem::path MapPath() const;
    std::filesystem::path SidecarPath() const;

  private:
    void RemoveAdopted();

    std::filesystem::path dir_;
    int64_t pid_;
    uint64_t lastCount_ = 0;
    bool counted_ = false;
    bool pending_ = false;
    bool written_ = false;
    bool failureShown_ = false;
    uint32_t lastChangeMs_ = 0;
    uint32_t firstPendingMs_ = 0;  // the first change not yet copied
    uint32_t retryAtMs_ = 0;
    bool retrying_ = false;
    int64_t changedAt_ = 0;
    std::vector<RecoveryCopy> adopted_;
    BackgroundWriter writer_;
};

// The copies in `dir` whose owner no longer runs (never `ownPid`'s), newest first. Copies older
// than 30 days at `nowSeconds` are removed, and so are those that hold what the map's file holds
// (nothing to give back); damaged ones are renamed aside, each with a message in `problems`
// saying which file and what is wrong. A copy whose sidecar could not be written is found too,
// as a map of no known file.
std::vector<RecoveryCopy> FindRecoveryCopies(const std::filesystem::path& dir, int64_t ownPid,
                                             int64_t nowSeconds,
                                             std::vector<std::string>& problems);
// Renames a copy's files aside, so that it is kept but never offered again.
void SetRecoveryCopyAside(const RecoveryCopy& copy);
void RemoveRecoveryCopy(const RecoveryCopy& copy);

// Removes the undo snapshots (`_undo*.pmk`) and lock files in `tempDir` that no running editor
// holds: a lock names its owner's process id on its first line. A lock that cannot be read, or
// names another machine, is left alone.
void RemoveStaleTempFiles(const std::filesystem::path& tempDir, int64_t ownPid);
// The map file a recovery copy at `copyPath` was made of, as its sidecar says; empty when it does
// not say.
std::string MapFileOfRecoveryCopy(const std::string& copyPath);

}  // namespace terramold
