// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/gamefolders.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "document/safefile.h"
#include "platform/files.h"

namespace terramold {

namespace fs = std::filesystem;

GameFolders GameFolders::FromGameDir(const fs::path& gameDir) {
    // A program folder inside the game folder: the same one the editor lives in.
    return GameFolders{gameDir / "Terramold"};
}

namespace {

// The small letter of a capital of Latin-1 or Latin Extended-A, the letters a map's names hold
// (Windows-1252); any other code point as it is.
uint32_t SmallLetter(uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;             // Y with diaeresis
    if (c == 0x130 || c == 0x131) return c;  // the dotted and dotless i have no pair
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c + (c & 1);
    return c;
}

}  // namespace

std::string FoldedName(std::string name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        // Two-byte sequences hold these letters, and each folds to another of two bytes.
        if ((b & 0xE0) == 0xC0 && i + 1 < name.size() &&
            (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) {
            const uint32_t c = (b & 0x1Fu) << 6 | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
            const uint32_t small = c >= 0x80 ? SmallLetter(c) : c;
            out += static_cast<char>(0xC0 | small >> 6);
            out += static_cast<char>(0x80 | (small & 0x3F));
            ++i;
            continue;
        }
        out += static_cast<char>(b < 0x80 ? SmallLetter(b) : b);
    }
    return out;
}

std::string FileNameKey(const std::string& name) {
    std::string key = FoldedName(name);
    // Windows drops the spaces and dots that end a name before it looks the file up.
    while (!key.empty() && (key.back() == ' ' || key.back() == '.')) key.pop_back();
    return key;
}

namespace {

// A plain name inside the folder: no separator, not "." or "..".
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

std::optional<fs::path> Exact(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    fs::path exact = folder / PathFromUtf8(name);
    if (fs::is_regular_file(exact, ec)) return AsNamedOnDisk(exact);
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> FindFileNoCase(const fs::path& folder, const std::string& name) {
    if (!PlainName(name)) return std::nullopt;
    if (auto exact = Exact(folder, name)) return exact;
    const std::string key = FileNameKey(name);
    if (key.empty()) return std::nullopt;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (FileNameKey(PathToUtf8(it->path().filename())) == key && it->is_regular_file(typeEc))
            return it->path();
    }
    return std::nullopt;
}

std::optional<fs::path> FolderLookup::Find(const std::string& name) {
    if (runs_ == 0) return FindFileNoCase(folder_, name);
    if (!PlainName(name)) return std::nullopt;
    if (auto exact = Exact(folder_, name)) return exact;
    if (!listed_) {
        listed_ = true;
        std::error_code ec;
        for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeEc;
            if (it->is_regular_file(typeEc))
                index_.emplace(FileNameKey(PathToUtf8(it->path().filename())), it->path());
        }
    }
    const auto found = index_.find(FileNameKey(name));
    if (found == index_.end()) return std::nullopt;
    return found->second;
}

void FolderLookup::EndRun() {
    if (runs_ == 0 || --runs_ > 0) return;
    listed_ = false;
    index_.clear();
}

void SceneryFolder::BeginRun() {
    ++runs_;
    lookup_.BeginRun();
}

void SceneryFolder::EndRun() {
    lookup_.EndRun();
    // Files may come and go between runs.
    if (runs_ > 0 && --runs_ == 0) entries_.clear();
}

SceneryFolder::Entry& SceneryFolder::Lookup(const std::string& name) {
    if (runs_ == 0) return outsideRun_ = Entry{lookup_.Find(name), {}, {}};
    auto it = entries_.find(name);
    if (it == entries_.end()) it = entries_.emplace(name, Entry{lookup_.Find(name), {}, {}}).first;
    return it->second;
}

std::optional<ImageSize> SceneryFolder::Size(const std::string& name) {
    Entry& e = Lookup(name);
    if (!e.File) return std::nullopt;
    if (!e.Size) e.Size = ReadImageSize(*e.File);
    return *e.Size;
}

std::optional<int32_t> SceneryFolder::Date(const std::string& name) {
    Entry& e = Lookup(name);
    if (!e.File) return std::nullopt;
    if (!e.Date) e.Date = DosFileDate(*e.File);
    return *e.Date;
}

std::optional<int32_t> DosFileDate(const fs::path& file) {
    std::error_code ec;
    auto t = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    auto sys = std::chrono::file_clock::to_sys(t);
    const std::tm local = LocalTime(std::chrono::system_clock::to_time_t(sys));
    int year = local.tm_year + 1900 - 1980;
    if (year < 0) return 0;
    if (year > 127) year = 127;
    uint32_t date =
        (static_cast<uint32_t>(year) << 25) | (static_cast<uint32_t>(local.tm_mon + 1) << 21) |
        (static_cast<uint32_t>(local.tm_mday) << 16) |
        (static_cast<uint32_t>(local.tm_hour) << 11) | (static_cast<uint32_t>(local.tm_min) << 5) |
        (static_cast<uint32_t>(local.tm_sec / 2));
    return static_cast<int32_t>(date);
}

}  // namespace terramold
