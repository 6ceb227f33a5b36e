// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/backups.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "document/mapfile.h"
#include "document/safefile.h"

namespace terramold {

namespace fs = std::filesystem;

namespace {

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

// Names that sort by time: "20261225-094107-123-00.pmk", the last number for saves within one
// millisecond.
std::string BackupStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    const std::tm local = LocalTime(t);
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms));
    return text;
}

}  // namespace

fs::path BackupFolderOf(const fs::path& backupsDir, const std::string& mapPath) {
    std::error_code ec;
    fs::path full = fs::absolute(PathFromUtf8(mapPath), ec);
    if (ec) full = PathFromUtf8(mapPath);
    full = full.lexically_normal();
    return backupsDir / PathFromUtf8(PathToUtf8(full.stem()) + "-" + PathTag(PathToUtf8(full)));
}

bool KeepBackup(const fs::path& backupsDir, const std::string& mapPath, int keep,
                std::string& error) {
    std::error_code ec;
    if (keep <= 0 || backupsDir.empty() || !fs::is_regular_file(PathFromUtf8(mapPath), ec))
        return true;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(mapPath, bytes, error, MaxMapFileBytes)) return false;
    const fs::path folder = BackupFolderOf(backupsDir, mapPath);
    fs::create_directories(folder, ec);
    const std::string stamp = BackupStamp();
    const std::string extension = PathToUtf8(PathFromUtf8(mapPath).extension());
    fs::path target;
    for (int n = 0; n < 100; ++n) {
        char seq[8];
        std::snprintf(seq, sizeof seq, "-%02d", n);
        target = folder / PathFromUtf8(stamp + seq + extension);
        if (!fs::exists(target, ec)) break;
    }
    if (!WriteFileAtomically(PathToUtf8(target), bytes, error)) return false;
    const auto all = ListBackups(backupsDir, mapPath);
    for (size_t i = static_cast<size_t>(keep); i < all.size(); ++i) fs::remove(all[i], ec);
    return true;
}

std::vector<fs::path> ListBackups(const fs::path& backupsDir, const std::string& mapPath) {
    std::vector<fs::path> found;
    if (backupsDir.empty()) return found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(BackupFolderOf(backupsDir, mapPath), ec)) {
        const std::string name = PathToUtf8(entry.path().filename());
        // Temporaries of a write in progress start with a dot.
        if (!name.empty() && name[0] != '.' && entry.is_regular_file(ec))
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() > b.filename(); });
    return found;
}

std::string BackupTimeText(const fs::path& backup) {
    const std::string s = PathToUtf8(backup.stem());
    if (s.size() < 15) return s;
    return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(9, 2) +
           ":" + s.substr(11, 2) + ":" + s.substr(13, 2);
}

}  // namespace terramold
