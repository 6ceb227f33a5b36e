// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/recovery.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/documentchange.h"
#include "editing/editor.h"
#include "editing/lifecycle.h"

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
    if (!fs::exists(path, ec)) return;
    fs::rename(path, fs::path(path).concat(DamagedRecoveryExtension), ec);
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
        pending_ = true;
        lastChangeMs_ = nowMs;
        changedAt_ = WallSeconds();
    }
}

bool RecoveryKeeper::Due(uint32_t nowMs) const {
    if (dir_.empty() || !pending_) return false;
    if (retrying_ && static_cast<int32_t>(nowMs - retryAtMs_) < 0) return false;
    return nowMs - lastChangeMs_ >= RecoveryPauseMs;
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
    // The map before its sidecar: a copy is offered only with both, and a sidecar left from the
    // write before still names the same map.
    writer_.Write(MapPath(), std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), true);
    writer_.Write(SidecarPath(),
                  std::make_shared<const std::vector<uint8_t>>(sidecar.begin(), sidecar.end()),
                  true);
    written_ = true;
    RemoveAdopted();
}

void RecoveryKeeper::Discard() {
    pending_ = false;
    retrying_ = false;
    RemoveAdopted();
    if (!written_) return;
    written_ = false;
    // The sidecar first: a map without one is never offered.
    writer_.Remove(SidecarPath());
    writer_.Remove(MapPath());
}

void RecoveryKeeper::Adopt(const RecoveryCopy& copy) {
    adopted_.push_back(copy);
}

void RecoveryKeeper::RemoveAdopted() {
    for (const RecoveryCopy& c : adopted_) {
        writer_.Remove(c.Sidecar);
        writer_.Remove(c.Map);
    }
    adopted_.clear();
}

std::optional<std::string> RecoveryKeeper::TakeFailure(uint32_t nowMs) {
    const std::vector<std::string> failures = writer_.TakeFailures();
    if (failures.empty()) return std::nullopt;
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

std::vector<RecoveryCopy> FindRecoveryCopies(const fs::path& dir, int64_t ownPid,
                                             int64_t nowSeconds,
                                             std::vector<std::string>& problems) {
    std::vector<RecoveryCopy> found;
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return found;
    std::vector<fs::path> sidecars;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == RecoverySidecarExtension) sidecars.push_back(it->path());
    for (const fs::path& sidecar : sidecars) {
        RecoveryCopy copy;
        copy.Sidecar = sidecar;
        copy.Map = fs::path(sidecar).replace_extension(RecoveryCopyExtension);
        const auto stemPid = ParseNumber(PathToUtf8(sidecar.stem()));
        // A running editor's copy is its own business, whatever it holds.
        if (stemPid && (*stemPid == ownPid || ProcessRuns(*stemPid))) continue;
        std::string error;
        const std::string text = ReadText(sidecar, MaxSidecarBytes, error);
        std::optional<RecoveryCopy> parsed;
        if (error.empty()) {
            parsed = ParseRecoverySidecar(text);
            if (!parsed || !stemPid || parsed->OwnerPid != *stemPid)
                error = PathToUtf8(sidecar) + ": not a recovery sidecar, or cut short";
        }
        if (error.empty()) {
            copy.OwnerPid = parsed->OwnerPid;
            copy.MapFile = parsed->MapFile;
            copy.ChangedAt = parsed->ChangedAt;
            if (nowSeconds - copy.ChangedAt > RecoveryMaxAgeSeconds) {
                RemoveRecoveryCopy(copy);
                continue;
            }
            std::vector<uint8_t> bytes;
            if (ReadWholeFile(PathToUtf8(copy.Map), bytes, error, MaxMapFileBytes)) {
                auto doc = std::make_unique<Document>();
                const FileReport r = ParseMapBytes(bytes, *doc);
                if (!r.Ok) error = PathToUtf8(copy.Map) + ": " + r.Error;
            }
        }
        if (!error.empty()) {
            problems.push_back("A recovered map could not be read and was set aside.\n" + error);
            SetRecoveryCopyAside(copy);
            continue;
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
    std::error_code ec;
    fs::remove(copy.Sidecar, ec);
    fs::remove(copy.Map, ec);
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

void KeepRecoveryCopy(Editor& e, uint32_t nowMs) {
    // The undo snapshot is written in the background too: a failure is said here, once.
    e.ReportFileFailures();
    RecoveryKeeper& keeper = e.Recovery();
    if (auto failure = keeper.TakeFailure(nowMs))
        e.Controls.ModeText = "- Could not keep a recovery copy: " + *failure + " (still trying)";
    keeper.Note(e.ChangeCount(), e.Doc().Saved, nowMs);
    // The map must not be read while Compile Map or a reader rebuilds it.
    if (!keeper.Due(nowMs) || e.Compiling() || e.Quiet()) return;
    std::vector<uint8_t> bytes;
    const FileReport r = EncodeMapFile(e.Doc(), bytes, nullptr, e.SaveOptions);
    if (!r.Ok) return;  // the map cannot be saved either; the save says why
    keeper.Write(std::move(bytes), e.MapFile, nowMs);
}

void CloseRecovery(Editor& e) {
    e.Recovery().Discard();
    e.Recovery().Flush();
}

std::string RecoveryQuestion(const RecoveryCopy& copy) {
    const std::string name = copy.MapFile.empty() ? UntitledMapName : MapNameOfPath(copy.MapFile);
    const std::string file = copy.MapFile.empty() ? "a new map" : copy.MapFile;
    char when[64] = "";
    const std::time_t t = static_cast<std::time_t>(copy.ChangedAt);
    if (const std::tm local = LocalTime(t); local.tm_mday != 0)
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    return "Terramold ended without saving \xC2\xAB" + name + "\xC2\xBB (" + file + ", " + when +
           "). Open the recovered map?";
}

bool OfferRecoveredMaps(Editor& e) {
    RemoveStaleTempFiles(e.Paths().TempDir, OwnProcessId());
    std::vector<std::string> problems;
    const std::vector<RecoveryCopy> copies =
        FindRecoveryCopies(e.Paths().RecoveryDir, OwnProcessId(), WallSeconds(), problems);
    for (const std::string& p : problems)
        e.Dialogs().OkBox(p, ApplicationTitle, MessageIcon::Warning);
    for (const RecoveryCopy& copy : copies) {
        const int answer = e.Dialogs().ChoiceBox(RecoveryQuestion(copy),
                                                 {RecoveryYes, RecoveryNo, RecoveryDiscard});
        if (answer == 2) {
            RemoveRecoveryCopy(copy);
            continue;
        }
        if (answer != 0) continue;
        // The copy's own path is no file of the user's: the recent files stay as they were.
        const RecentFiles recent = e.Recent;
        if (!LoadFile(e, PathToUtf8(copy.Map))) {
            e.Recent = recent;
            SetRecoveryCopyAside(copy);
            continue;
        }
        e.Recent = recent;
        // Saved under its own name only when the user says where: Save asks, as for a new map.
        e.MapFile.clear();
        const std::string name =
            copy.MapFile.empty() ? UntitledMapName : MapNameOfPath(copy.MapFile);
        e.Controls.SaveDialogFileName = copy.MapFile;
        e.Controls.OpenDialogFileName = copy.MapFile;
        e.Controls.MapNameText = {"Name: " + name};
        DocumentChange opened(e, "Open recovered map", Unsave);
        // Nothing on disk holds it: only a save marks it saved.
        e.ForgetSavedState();
        e.Recovery().Adopt(copy);
        return true;
    }
    return false;
}

}  // namespace terramold
