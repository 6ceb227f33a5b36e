// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/history/recoverycopies.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "document/mapfile.h"
#include "document/mapformats.h"
#include "document/safefile.h"

namespace terramold {

namespace fs = std::filesystem;

namespace {

constexpr const char* SidecarHeader = "terramold-recovery 1";
// A sidecar is a few lines; anything much larger is no sidecar.
constexpr uint64_t MaxSidecarBytes = 64 * 1024;

std::optional<int64_t> ParseNumber(std::string_view text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string ReadText(const fs::path& path, uint64_t maxBytes, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(PathToUtf8(path), bytes, error, maxBytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}

void RenameAside(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return;
    std::string error;
    RenameOwnFile(PathToUtf8(path), PathToUtf8(fs::path(path).concat(DamagedRecoveryExtension)),
                  error);
}

}  // namespace

int64_t WallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string FormatRecoverySidecar(const RecoveryCopy& copy) {
    // The file's name comes last and runs to the end, so that any character it holds survives.
    return std::string(SidecarHeader) + "\npid=" + std::to_string(copy.OwnerPid) +
           "\nchanged=" + std::to_string(copy.ChangedAt) + "\nfile=" + copy.MapFile + "\n";
}

namespace {

// The number of the line at `at` that begins with `key`; `at` moves to the next line.
std::optional<int64_t> TakeNumberLine(const std::string& text, size_t& at, std::string_view key) {
    if (text.compare(at, key.size(), key) != 0) return std::nullopt;
    at += key.size();
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return std::nullopt;
    const auto number = ParseNumber(std::string_view(text).substr(at, end - at));
    at = end + 1;
    return number;
}

}  // namespace

std::optional<RecoveryCopy> ParseRecoverySidecar(const std::string& text) {
    const std::string head = std::string(SidecarHeader) + "\n";
    if (text.rfind(head, 0) != 0 || text.empty() || text.back() != '\n') return std::nullopt;
    RecoveryCopy copy;
    size_t at = head.size();
    const auto pid = TakeNumberLine(text, at, "pid=");
    if (!pid) return std::nullopt;
    const auto changed = TakeNumberLine(text, at, "changed=");
    if (!changed) return std::nullopt;
    const std::string_view fileKey = "file=";
    if (text.compare(at, fileKey.size(), fileKey) != 0) return std::nullopt;
    at += fileKey.size();
    copy.OwnerPid = *pid;
    copy.ChangedAt = *changed;
    copy.MapFile = text.substr(at, text.size() - 1 - at);
    return copy;
}

RecoveryKeeper::RecoveryKeeper(fs::path dir, int64_t pid) : dir_(std::move(dir)), pid_(pid) {}

fs::path RecoveryKeeper::MapPath() const {
    return dir_ / (std::to_string(pid_) + RecoveryCopyExtension);
}

fs::path RecoveryKeeper::SidecarPath() const {
    return dir_ / (std::to_string(pid_) + RecoverySidecarExtension);
}

void RecoveryKeeper::Note(uint64_t changeCount, bool saved, uint32_t nowMs) {
    // The map found unsaved at the first look (a map opened from a copy) is a change too.
    const bool changed = !counted_ || changeCount != lastCount_;
    counted_ = true;
    lastCount_ = changeCount;
    if (saved) {
        Discard();
        return;
    }
    if (changed) {
        if (!pending_) firstPendingMs_ = nowMs;
        pending_ = true;
        lastChangeMs_ = nowMs;
        changedAt_ = WallSeconds();
    }
}

bool RecoveryKeeper::Due(uint32_t nowMs) const {
    if (dir_.empty() || !pending_) return false;
    if (retrying_ && static_cast<int32_t>(nowMs - retryAtMs_) < 0) return false;
    // After a pause; and while the changes go on (every click of a polygon, the pointer moving
    // while one is drawn), at the latest a few seconds after the first one not yet copied.
    return nowMs - lastChangeMs_ >= RecoveryPauseMs || nowMs - firstPendingMs_ >= RecoveryMaxWaitMs;
}

void RecoveryKeeper::Write(std::vector<uint8_t> bytes, const std::string& mapFile, uint32_t nowMs) {
    if (dir_.empty()) return;
    (void)nowMs;
    pending_ = false;
    retrying_ = false;
    RecoveryCopy copy;
    copy.OwnerPid = pid_;
    copy.MapFile = mapFile;
    copy.ChangedAt = changedAt_;
    const std::string sidecar = FormatRecoverySidecar(copy);
    // The map before its sidecar, and the sidecar only once the map is there: a sidecar never
    // describes a copy that could not be written, and one left from the write before still
    // describes the copy before.
    writer_.WriteThen(
        MapPath(), std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), SidecarPath(),
        std::make_shared<const std::vector<uint8_t>>(sidecar.begin(), sidecar.end()), true);
    written_ = true;
    RemoveAdopted();
}

void RecoveryKeeper::Discard() {
    pending_ = false;
    retrying_ = false;
    RemoveAdopted();
    if (!written_) return;
    written_ = false;
    // The map first: a sidecar left alone describes nothing and goes unasked, where a map left
    // alone would be offered as unsaved work.
    writer_.Remove(MapPath());
    writer_.Remove(SidecarPath());
}

void RecoveryKeeper::Adopt(const RecoveryCopy& copy) {
    adopted_.push_back(copy);
}

void RecoveryKeeper::RemoveAdopted() {
    for (const RecoveryCopy& c : adopted_) {
        writer_.Remove(c.Map);
        writer_.Remove(c.Sidecar);
    }
    adopted_.clear();
}

std::optional<std::string> RecoveryKeeper::TakeFailure(uint32_t nowMs, bool* recovered) {
    const std::vector<std::string> failures = writer_.TakeFailures();
    const size_t successes = writer_.TakeSuccesses();
    if (failures.empty()) {
        // Kept again: the next failure is said again.
        if (successes > 0 && failureShown_) {
            failureShown_ = false;
            if (recovered) *recovered = true;
        }
        return std::nullopt;
    }
    if (written_) {
        // Written again at the next try, whatever the user does meanwhile.
        pending_ = true;
        retrying_ = true;
        retryAtMs_ = nowMs + RecoveryRetryMs;
        written_ = false;
        // A removal that failed leaves files that still must go.
    }
    if (failureShown_) return std::nullopt;
    failureShown_ = true;
    return failures.front();
}

namespace {

std::optional<int64_t> WrittenAt(const fs::path& file) {
    std::error_code ec;
    const auto t = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    using namespace std::chrono;
    return duration_cast<seconds>(file_clock::to_sys(t).time_since_epoch()).count();
}

// Whether the editor that left these files still runs. Its id may have been given to another
// process since (after a restart, or once the ids came round again): one that started after the
// files were last written is not the editor that wrote them.
bool OwnerRuns(int64_t pid, const fs::path& copy, const fs::path& sidecar) {
    if (!ProcessRuns(pid)) return false;
    const auto started = ProcessStartedAt(pid);
    const auto written = std::max(WrittenAt(copy), WrittenAt(sidecar));
    // A few seconds more, for the steps in which the system keeps the two times.
    constexpr int64_t slack = 10;
    return !started || !written || *started <= *written + slack;
}

}  // namespace

std::vector<RecoveryCopy> FindRecoveryCopies(const fs::path& dir, int64_t ownPid,
                                             int64_t nowSeconds,
                                             std::vector<std::string>& problems) {
    std::vector<RecoveryCopy> found;
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec) || IsLinkedFolder(dir)) return found;
    // Each owner's files: its sidecar, its copy, or both.
    std::map<int64_t, std::pair<bool, bool>> owners;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!fs::is_regular_file(it->symlink_status(fileEc))) continue;
        const auto pid = ParseNumber(PathToUtf8(it->path().stem()));
        if (!pid) continue;
        if (it->path().extension() == RecoverySidecarExtension) owners[*pid].first = true;
        if (it->path().extension() == RecoveryCopyExtension) owners[*pid].second = true;
    }
    auto doc = std::make_unique<Document>();  // one for every check: its tables are large
    std::vector<uint8_t> bytes, fileBytes;
    for (const auto& [pid, files] : owners) {
        // A running editor's copy is its own business, whatever it holds.
        if (pid == ownPid) continue;
        RecoveryCopy copy;
        copy.OwnerPid = pid;
        copy.Sidecar = dir / (std::to_string(pid) + RecoverySidecarExtension);
        copy.Map = dir / (std::to_string(pid) + RecoveryCopyExtension);
        if (OwnerRuns(pid, copy.Map, copy.Sidecar)) continue;
        std::string error;
        if (!files.second) {
            // A sidecar whose copy is gone (a removal cut short) describes nothing.
            RemoveOwnFile(PathToUtf8(copy.Sidecar), error);
            continue;
        }
        if (files.first) {
            const std::string text = ReadText(copy.Sidecar, MaxSidecarBytes, error);
            if (error.empty()) {
                const auto parsed = ParseRecoverySidecar(text);
                if (!parsed || parsed->OwnerPid != pid) {
                    error = PathToUtf8(copy.Sidecar) + ": not a recovery sidecar, or cut short";
                } else {
                    copy.MapFile = parsed->MapFile;
                    copy.ChangedAt = parsed->ChangedAt;
                }
            }
        } else {
            // Its sidecar could not be written (a full disk): a map of no known file, changed
            // when the copy was written.
            copy.ChangedAt = WrittenAt(copy.Map).value_or(nowSeconds);
        }
        if (error.empty() && nowSeconds - copy.ChangedAt > RecoveryMaxAgeSeconds) {
            RemoveRecoveryCopy(copy);
            continue;
        }
        if (error.empty() && ReadWholeFile(PathToUtf8(copy.Map), bytes, error, MaxMapFileBytes)) {
            *doc = Document();
            const FileReport r = ParseMapBytes(bytes, *doc);
            if (!r.Ok) error = PathToUtf8(copy.Map) + ": " + r.Error;
        }
        if (!error.empty()) {
            problems.push_back(error);
            SetRecoveryCopyAside(copy);
            continue;
        }
        copy.Size = bytes.size();
        if (!copy.MapFile.empty()) {
            const fs::path file = PathFromUtf8(copy.MapFile);
            std::string fileError;
            if (fs::is_regular_file(file, ec)) {
                copy.FileWrittenAt = WrittenAt(file);
                // The file holds what the copy holds (a save whose removal of the copy failed):
                // nothing to give back.
                if (ReadWholeFile(copy.MapFile, fileBytes, fileError, MaxMapFileBytes) &&
                    SameMapFile(FormatOfPath(copy.MapFile), bytes, fileBytes)) {
                    RemoveRecoveryCopy(copy);
                    continue;
                }
            }
        }
        found.push_back(std::move(copy));
    }
    std::sort(found.begin(), found.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) {
        return a.ChangedAt != b.ChangedAt ? a.ChangedAt > b.ChangedAt : a.OwnerPid > b.OwnerPid;
    });
    return found;
}

void SetRecoveryCopyAside(const RecoveryCopy& copy) {
    RenameAside(copy.Sidecar);
    RenameAside(copy.Map);
}

void RemoveRecoveryCopy(const RecoveryCopy& copy) {
    std::string error;
    RemoveOwnFile(PathToUtf8(copy.Map), error);
    RemoveOwnFile(PathToUtf8(copy.Sidecar), error);
}

std::string MapFileOfRecoveryCopy(const std::string& copyPath) {
    std::string error;
    const fs::path sidecar = PathFromUtf8(copyPath).replace_extension(RecoverySidecarExtension);
    const auto parsed = ParseRecoverySidecar(ReadText(sidecar, MaxSidecarBytes, error));
    return parsed ? parsed->MapFile : std::string();
}

void RemoveStaleTempFiles(const fs::path& tempDir, int64_t ownPid) {
    std::error_code ec;
    if (tempDir.empty() || !fs::is_directory(tempDir, ec)) return;
    std::vector<fs::path> snapshots, locks;
    for (fs::directory_iterator it(tempDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = PathToUtf8(it->path().filename());
        if (name.rfind("_undo", 0) != 0) continue;
        if (it->path().extension() == ".pmk") snapshots.push_back(it->path());
        if (it->path().extension() == ".lock") locks.push_back(it->path());
    }
    const std::string host = HostName();
    auto held = [&](const fs::path& lock) {
        std::error_code e;
        if (!fs::exists(lock, e)) return false;
        std::string error;
        const std::string text = ReadText(lock, 4096, error);
        std::istringstream lines(text);
        std::string pidLine, app, lockHost;
        std::getline(lines, pidLine);
        std::getline(lines, app);
        std::getline(lines, lockHost);
        const auto pid = ParseNumber(pidLine);
        // Unreadable, half written or from another machine: its owner may well run.
        if (!error.empty() || !pid) return true;
        if (!lockHost.empty() && !host.empty() && lockHost != host) return true;
        return *pid == ownPid || ProcessRuns(*pid);
    };
    for (const fs::path& lock : locks) {
        if (held(lock)) continue;
        fs::remove(lock, ec);
    }
    for (const fs::path& snapshot : snapshots) {
        if (held(fs::path(snapshot).replace_extension(".lock"))) continue;
        fs::remove(snapshot, ec);
    }
}

}  // namespace terramold
