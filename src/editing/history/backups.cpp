// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/history/backups.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "document/mapfile.h"
#include "document/mapformats.h"
#include "document/safefile.h"

namespace terramold {

namespace fs = std::filesystem;

namespace {

constexpr size_t TagDigits = 16;
// A note holds one path; anything much larger is no note.
constexpr uint64_t MaxNoteBytes = 64 * 1024;

// FNV-1a: two maps of one name in different folders keep apart.
std::string PathTag(const std::string& path) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : path) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

bool Digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view s) {
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// What a backup's name says: its place in the order, and when it was made.
struct BackupName {
    bool Legacy = false;    // the older form, named in local time
    uint64_t Sequence = 0;  // grows with every backup of the folder
    std::string Stamp;      // "20261225-094107-123"
};

// "20261225-094107-123": a date and a time, with milliseconds.
bool IsStamp(std::string_view s) {
    return s.size() == 19 && Digits(s.substr(0, 8)) && s[8] == '-' && Digits(s.substr(9, 6)) &&
           s[15] == '-' && Digits(s.substr(16, 3));
}

std::optional<BackupName> ParseBackupName(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    const std::string_view stem = std::string_view(fileName).substr(0, dot);
    if (!FindMapFormat(fileName)) return std::nullopt;
    if (stem.size() < 19 || !IsStamp(stem.substr(0, 19))) return std::nullopt;
    BackupName n;
    n.Stamp = std::string(stem.substr(0, 19));
    const std::string_view rest = stem.substr(19);
    // "Z-000042": UTC and the sequence; "-00": the older form's count within a millisecond.
    if (rest.size() >= 3 && rest.substr(0, 2) == "Z-" && Digits(rest.substr(2)) &&
        rest.size() <= 2 + 19) {
        std::from_chars(rest.data() + 2, rest.data() + rest.size(), n.Sequence);
        return n;
    }
    if (rest.size() == 3 && rest[0] == '-' && Digits(rest.substr(1))) {
        n.Legacy = true;
        return n;
    }
    return std::nullopt;
}

// "20261225-094107-123" of now, in UTC.
std::string UtcStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{floor<milliseconds>(now - day)};
    char text[32];
    std::snprintf(
        text, sizeof text, "%04d%02u%02u-%02d%02d%02d-%03d", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
        static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    return text;
}

struct Listed {
    fs::path Path;
    BackupName Name;
};

// The backups in `folder`, newest first: by sequence, then the older form by its name. Only
// plain files of a backup's name, and nothing in a folder that is a link.
std::vector<Listed> BackupsIn(const fs::path& folder) {
    std::vector<Listed> found;
    if (IsLinkedFolder(folder)) return found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = PathToUtf8(it->path().filename());
        const auto parsed = ParseBackupName(name);
        std::error_code fileEc;
        if (!parsed || !fs::is_regular_file(it->symlink_status(fileEc))) continue;
        found.push_back({it->path(), *parsed});
    }
    std::sort(found.begin(), found.end(), [](const Listed& a, const Listed& b) {
        if (a.Name.Legacy != b.Name.Legacy) return !a.Name.Legacy;
        if (a.Name.Sequence != b.Name.Sequence) return a.Name.Sequence > b.Name.Sequence;
        return a.Path.filename() > b.Path.filename();
    });
    return found;
}

std::string ReadNote(const fs::path& folder) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(PathToUtf8(folder / BackupNoteName), bytes, error, MaxNoteBytes)) return {};
    std::string text(bytes.begin(), bytes.end());
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

fs::path FullPath(const std::string& path) {
    std::error_code ec;
    fs::path full = fs::absolute(PathFromUtf8(path), ec);
    if (ec) full = PathFromUtf8(path);
    return full.lexically_normal();
}

}  // namespace

fs::path BackupFolderOf(const fs::path& backupsDir, const std::string& mapPath) {
    const fs::path full = FullPath(mapPath);
    return backupsDir / PathFromUtf8(PathToUtf8(full.stem()) + "-" + PathTag(PathToUtf8(full)));
}

bool IsBackupName(const std::string& fileName) {
    return ParseBackupName(fileName).has_value();
}

bool PendingBackup::Prepare(const fs::path& backupsDir, const std::string& mapPath, int keep,
                            std::string& error) {
    Abandon();
    backupsDir_ = backupsDir;
    mapPath_ = mapPath;
    keep_ = keep;
    std::error_code ec;
    if (keep <= 0 || backupsDir.empty() || !fs::is_regular_file(PathFromUtf8(mapPath), ec))
        return true;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(mapPath, bytes, error, MaxMapFileBytes)) return false;
    for (const fs::path& own : {backupsDir, BackupFolderOf(backupsDir, mapPath)}) {
        if (IsLinkedFolder(own)) {
            error = PathToUtf8(own) +
                    " is a symbolic link; backups are kept only in a folder of the editor's own";
            return false;
        }
    }
    const fs::path folder = BackupFolderOf(backupsDir, mapPath);
    fs::create_directories(folder, ec);
    // Killed saves of backups leave temporaries under names no later backup has.
    RemoveStaleSaveTemporaries(folder);
    const std::vector<Listed> listed = BackupsIn(folder);
    const MapFormat format = FormatOfPath(mapPath);
    if (!listed.empty()) {
        std::vector<uint8_t> newest;
        std::string readError;
        if (ReadWholeFile(PathToUtf8(listed.front().Path), newest, readError, MaxMapFileBytes) &&
            SameMapFile(format, bytes, newest))
            return true;  // that version is kept already
    }
    const std::string full = PathToUtf8(FullPath(mapPath));
    if (ReadNote(folder) != full) {
        const std::string note = full + "\n";
        std::string noteError;
        // Without the note a backup still opens, as a map with no file.
        WriteOwnFile(PathToUtf8(folder / BackupNoteName),
                     std::vector<uint8_t>(note.begin(), note.end()), noteError, true);
    }
    uint64_t sequence = 0;
    for (const Listed& l : listed)
        if (!l.Name.Legacy) sequence = std::max(sequence, l.Name.Sequence);
    const std::string extension = PathToUtf8(PathFromUtf8(mapPath).extension());
    // A name that another editor took meanwhile is left to it: the next number then.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char seq[24];
        std::snprintf(seq, sizeof seq, "Z-%06llu", static_cast<unsigned long long>(++sequence));
        const fs::path target = folder / PathFromUtf8(UtcStamp() + seq + extension);
        error.clear();
        if (WriteOwnFile(PathToUtf8(target), bytes, error, true, false)) {
            made_ = target;
            old_ = std::move(bytes);
            return true;
        }
        if (!fs::exists(fs::symlink_status(target, ec))) return false;
    }
    return false;
}

void PendingBackup::Commit() {
    if (made_.empty()) return;
    std::vector<uint8_t> saved;
    std::string error;
    if (ReadWholeFile(mapPath_, saved, error, MaxMapFileBytes) &&
        SameMapFile(FormatOfPath(mapPath_), saved, old_)) {
        Abandon();
        return;
    }
    made_.clear();
    old_.clear();
    const std::vector<Listed> listed = BackupsIn(BackupFolderOf(backupsDir_, mapPath_));
    for (size_t i = static_cast<size_t>(std::max(keep_, 1)); i < listed.size(); ++i)
        RemoveOwnFile(PathToUtf8(listed[i].Path), error);
}

void PendingBackup::Abandon() {
    if (made_.empty()) return;
    std::string error;
    RemoveOwnFile(PathToUtf8(made_), error);
    made_.clear();
    old_.clear();
}

std::vector<fs::path> ListBackups(const fs::path& backupsDir, const std::string& mapPath) {
    std::vector<fs::path> found;
    if (backupsDir.empty() || IsLinkedFolder(backupsDir)) return found;
    for (const Listed& l : BackupsIn(BackupFolderOf(backupsDir, mapPath))) found.push_back(l.Path);
    return found;
}

std::string BackupTimeText(const fs::path& backup) {
    const auto name = ParseBackupName(PathToUtf8(backup.filename()));
    if (!name) return PathToUtf8(backup.stem());
    const std::string& s = name->Stamp;
    const int y = Number(s.substr(0, 4)), mo = Number(s.substr(4, 2)), d = Number(s.substr(6, 2));
    const int h = Number(s.substr(9, 2)), mi = Number(s.substr(11, 2)),
              se = Number(s.substr(13, 2));
    char text[40];
    if (!name->Legacy) {
        // Made in UTC, shown in the time of here and now.
        using namespace std::chrono;
        const sys_seconds at =
            sys_days{year{y} / month{static_cast<unsigned>(mo)} / day{static_cast<unsigned>(d)}} +
            hours{h} + minutes{mi} + seconds{se};
        const std::tm local = LocalTime(system_clock::to_time_t(at));
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        return text;
    }
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, se);
    return text;
}

std::optional<std::string> MapOfBackup(const fs::path& backupsDir, const std::string& path) {
    if (backupsDir.empty()) return std::nullopt;
    const fs::path file = PathFromUtf8(path);
    if (!IsBackupName(PathToUtf8(file.filename()))) return std::nullopt;
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!fs::equivalent(folder.parent_path(), backupsDir, ec) || ec) return std::nullopt;
    return ReadNote(folder);
}

std::string MapNameOfBackupFolder(const fs::path& folder) {
    const std::string name = PathToUtf8(folder.filename());
    if (name.size() > TagDigits + 1 && name[name.size() - TagDigits - 1] == '-')
        return name.substr(0, name.size() - TagDigits - 1);
    return name;
}

bool LiesIn(const std::string& path, const fs::path& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return false;
    for (fs::path at = FullPath(path).parent_path();; at = at.parent_path()) {
        if (fs::equivalent(at, folder, ec) && !ec) return true;
        if (at == at.parent_path() || at.empty()) return false;
    }
}

}  // namespace terramold
