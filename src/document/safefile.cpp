// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/safefile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/files.h"

namespace terramold {

namespace fs = std::filesystem;

namespace {

// Temporaries older than this process, and older than this, may be left by a save that was
// killed; a live save holds its temporary locked as well.
const fs::file_time_type ProcessStart = fs::file_time_type::clock::now();
constexpr auto StaleAge = std::chrono::seconds(10);

std::string Describe(const std::error_code& ec) {
    if (ec == std::errc::no_such_file_or_directory) return "file or folder not found";
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return "access denied";
    if (ec == std::errc::no_space_on_device) return "disk full";
    if (ec == std::errc::is_a_directory) return "is a folder";
    if (ec == std::errc::read_only_file_system) return "read-only file system";
    if (ec == std::errc::filename_too_long) return "the name is too long";
    if (ec == std::errc::device_or_resource_busy)
        return "the file is open in another program, which holds it";
    return ec.message();
}

std::string Describe(int err) {
    return Describe(std::error_code(err, std::generic_category()));
}

// What a name that is not a plain file is, for the message that refuses it.
std::string NotAFile(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "is a folder, not a file";
        case fs::file_type::fifo:
            return "is a pipe, not a file";
        case fs::file_type::character:
        case fs::file_type::block:
            return "is a device, not a file";
        case fs::file_type::socket:
            return "is a socket, not a file";
        default:
            return "is not a regular file";
    }
}

std::string HexDigits(uint64_t v, int digits) {
    static const char* const hex = "0123456789abcdef";
    std::string s(static_cast<size_t>(digits), '0');
    for (int k = digits - 1; k >= 0; --k, v >>= 4) s[static_cast<size_t>(k)] = hex[v & 15];
    return s;
}

bool AllHex(std::string_view s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

constexpr size_t UniqueDigits = 16;
constexpr const char* TemporaryTag = ".saving-";

// The part of every temporary name for `fileName` before its unique digits: a dot, the name
// (cut to fit, never inside a UTF-8 character), the tag and a fingerprint of the whole name, so
// that a cut name still tells its own temporaries from another name's.
std::string TemporaryStem(const std::string& fileName, size_t nameMax) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : fileName) hash = (hash ^ c) * 16777619u;
    const std::string tail = TemporaryTag + HexDigits(hash, 8) + "-";
    const size_t fixed = 1 + tail.size() + UniqueDigits;
    size_t keep = nameMax > fixed ? nameMax - fixed : 0;
    if (keep < fileName.size()) {
        while (keep > 0 && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) --keep;
    } else {
        keep = fileName.size();
    }
    std::string stem = ".";
    stem.append(fileName, 0, keep);
    stem += tail;
    return stem;
}

// Whether `name` is a temporary of a save, of whatever file: ".NAME.saving-FINGERPRINT-UNIQUE".
bool IsSaveTemporaryName(std::string_view name) {
    const std::string_view tag = TemporaryTag;
    const size_t tail = tag.size() + 8 + 1 + UniqueDigits;
    if (name.size() < 1 + tail || name.front() != '.') return false;
    const std::string_view end = name.substr(name.size() - tail);
    return end.substr(0, tag.size()) == tag && AllHex(end.substr(tag.size(), 8)) &&
           end[tag.size() + 8] == '-' && AllHex(end.substr(tag.size() + 9));
}

// Removes what killed saves of `fileName` (or, with an empty stem, of any file) left in
// `folder`. A live save's temporary is newer than this process or locked by the saving process
// (on Windows: open, so it cannot go).
void RemoveStaleTemporaries(const fs::path& folder, const std::string& stem) {
    std::error_code ec;
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = PathToUtf8(it->path().filename());
        const bool match = stem.empty() ? IsSaveTemporaryName(name)
                                        : name.size() == stem.size() + UniqueDigits &&
                                              name.compare(0, stem.size(), stem) == 0 &&
                                              AllHex(std::string_view(name).substr(stem.size()));
        if (!match) continue;
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc)) continue;
        const auto written = it->last_write_time(fileEc);
        if (fileEc || written >= ProcessStart || now - written < StaleAge) continue;
        RemoveUnheldFile(it->path());
    }
}

// The temporary file a save writes, held open (and locked) until it has replaced the target.
class TemporaryFile {
  public:
    ~TemporaryFile() { Discard(); }

    // Creates a fresh file named stem + unique digits in `folder`; the mode is the new file's
    // usual one, or private until the old file's is copied.
    bool Create(const fs::path& folder, const std::string& stem, bool replacing,
                std::error_code& ec) {
        std::random_device rd;
        for (int attempt = 0; attempt < 16; ++attempt) {
            const uint64_t unique = (static_cast<uint64_t>(rd()) << 32) ^ rd();
            path_ = folder / PathFromUtf8(stem + HexDigits(unique, UniqueDigits));
            ec.clear();
            if (CreateNewFile(path_, replacing, file_, ec)) {
                file_.Hold();
                return true;
            }
            if (ec != std::errc::file_exists) break;
        }
        path_.clear();
        return false;
    }

    // Writes the pieces one after another and forces them to the disk.
    bool Write(std::span<const std::vector<uint8_t>> pieces, bool flush, std::error_code& ec) {
        for (const std::vector<uint8_t>& bytes : pieces)
            if (!file_.WriteAll(bytes.data(), bytes.size(), ec)) return false;
        return !flush || file_.FlushToDisk(ec);
    }

    // Gives the file the old one's owner, group and mode, as far as the system lets this process.
    void TakeOver(const fs::path& old) { file_.TakeOwnerAndMode(old); }

    bool ReplaceTarget(const fs::path& target, bool durable, std::error_code& ec) {
        if (!RenameOver(file_, path_, target, durable, ec)) return false;
        path_.clear();
        return true;
    }

    void Discard() {
        file_.Close();
        std::error_code ec;
        if (!path_.empty()) fs::remove(path_, ec);
        path_.clear();
    }

  private:
    fs::path path_;
    NativeFile file_;
};

bool Writable(const fs::path& file, const fs::file_status& status) {
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) return false;
    return MayWriteFile(file);
}

}  // namespace

std::string SaveTemporaryName(const std::string& fileName, uint64_t unique, size_t nameMax) {
    return TemporaryStem(fileName, nameMax) + HexDigits(unique, UniqueDigits);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                   uint64_t maxBytes) {
    out.clear();
    std::error_code ec;
    const fs::path file = PathFromUtf8(path);
    // A pipe or a device would block the read or never end: only a plain file is opened.
    const fs::file_status status = EntryStatus(file, true, ec);
    if (ec) {
        error = path + ": cannot open: " + Describe(ec);
        return false;
    }
    if (!fs::is_regular_file(status)) {
        error = path + ": " + NotAFile(status.type());
        return false;
    }
    // The type is checked again on what was opened, in case the name now leads to a pipe.
    NativeFile f;
    uint64_t expected = 0;
    bool notRegular = false;
    if (!OpenRegularFile(file, f, expected, notRegular, ec)) {
        error = path + (notRegular ? ": is not a regular file" : ": cannot open: " + Describe(ec));
        return false;
    }
    const std::string tooLarge = path + ": the file is larger than any map can be (" +
                                 std::to_string(maxBytes) + " bytes at most)";
    if (expected > maxBytes) {
        error = tooLarge;
        return false;
    }
    // Sized from the file, then read in one go; a file that grows meanwhile is read on in
    // pieces up to the limit. Into `out` itself, whose memory may be at hand already.
    std::vector<uint8_t>& bytes = out;
    bytes.resize(static_cast<size_t>(expected) + 1);
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes) break;
            bytes.resize(bytes.size() * 2 + 4096);
        }
        const size_t n = f.Read(bytes.data() + got, bytes.size() - got, ec);
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    if (ec) {
        out.clear();
        error = path + ": read error: " + Describe(ec);
        return false;
    }
    if (bytes.size() > maxBytes) {
        out.clear();
        error = tooLarge;
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error, bool flushToDisk) {
    return WriteFileAtomically(path, std::span<const std::vector<uint8_t>>(&bytes, 1), error,
                               flushToDisk);
}

bool WriteFileAtomically(const std::string& path, std::span<const std::vector<uint8_t>> pieces,
                         std::string& error, bool flushToDisk) {
    std::error_code ec;
    fs::path target = PathFromUtf8(path);
    if (target.filename().empty()) {
        error = path + ": no file name given";
        return false;
    }
    // Saving through a link replaces the file it names, not the link; a link that leads nowhere
    // is left as it is.
    fs::file_status entry = EntryStatus(target, false, ec);
    if (fs::is_symlink(entry)) {
        fs::path real = fs::canonical(target, ec);
        if (ec) {
            std::error_code linkEc;
            const std::string to = PathToUtf8(fs::read_symlink(target, linkEc));
            error =
                path + ": is a symbolic link to " + to +
                (ec == std::errc::too_many_symbolic_link_levels ? ", which leads round in a loop"
                                                                : ", which names no file") +
                "; it is left as it is";
            return false;
        }
        target = std::move(real);
        entry = EntryStatus(target, false, ec);
    }
    const bool replacing = fs::exists(entry);
    if (replacing && !fs::is_regular_file(entry)) {
        error = path + ": " + NotAFile(entry.type()) + "; only a file is saved over";
        if (entry.type() == fs::file_type::directory) error = path + ": is a folder, not a file";
        return false;
    }
    const fs::path folder = target.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        const fs::file_status found = fs::status(folder, ec);
        error = path + ": " + PathToUtf8(folder) +
                (!fs::exists(found)           ? " does not exist"
                 : fs::is_regular_file(found) ? " is a file, not a folder"
                                              : " is not a folder");
        return false;
    }
    const std::string fileName = PathToUtf8(target.filename());
    const size_t nameMax = MaxNameBytes(folder);
    if (fileName.size() > nameMax) {
        error = path + ": the file name is longer than the " + std::to_string(nameMax) +
                " bytes a name may have here";
        return false;
    }
    // Renaming over a read-only file would succeed where writing into it is refused.
    if (replacing && !Writable(target, entry)) {
        error = path + ": the file is read-only: " + Describe(EACCES) + "; it is unchanged";
        return false;
    }
    const std::string unchanged =
        replacing ? "; the old file is unchanged" : "; the file was not created";

    const std::string stem = TemporaryStem(fileName, nameMax);
    RemoveStaleTemporaries(folder, stem);
    TemporaryFile temp;
    if (!temp.Create(folder, stem, replacing, ec)) {
        error = path + ": cannot write in " + (folder.empty() ? "." : PathToUtf8(folder)) + ": " +
                Describe(ec);
        return false;
    }
    if (!temp.Write(pieces, flushToDisk, ec)) {
        error = path + ": write failed: " + Describe(ec) + unchanged;
        return false;
    }
    if (replacing) temp.TakeOver(target);
    if (!temp.ReplaceTarget(target, flushToDisk, ec)) {
        error = path + (replacing ? ": cannot replace the file: " : ": cannot save the file: ") +
                Describe(ec) + unchanged;
        return false;
    }
    return true;
}

bool IsLinkedFolder(const fs::path& folder) {
    return IsLinkOrJunction(folder);
}

void RemoveStaleSaveTemporaries(const fs::path& folder) {
    if (IsLinkedFolder(folder)) return;
    RemoveStaleTemporaries(folder, {});
}

namespace {

// The folder of one of the editor's own files, held: everything done in it stays in it.
bool OpenOwnFolder(HeldFolder& held, const fs::path& folder, const std::string& what,
                   std::string& error) {
    std::error_code ec;
    const fs::path shown = folder.empty() ? fs::path(".") : folder;
    const fs::file_status found = EntryStatus(shown, false, ec);
    if (fs::is_symlink(found)) {
        const std::string to = PathToUtf8(fs::read_symlink(shown, ec));
        error = what + ": " + PathToUtf8(shown) + " is a symbolic link" +
                (to.empty() ? std::string() : " to " + to) +
                "; the editor keeps its own files only in a folder of its own, so it writes "
                "nothing there";
        return false;
    }
    if (!fs::is_directory(found)) {
        error = what + ": " + PathToUtf8(shown) +
                (!fs::exists(found)           ? " does not exist"
                 : fs::is_regular_file(found) ? " is a file, not a folder"
                                              : " is not a folder");
        return false;
    }
    if (!held.Open(shown, ec)) {
        error = what + ": cannot open the folder " + PathToUtf8(shown) + ": " +
                (ec == std::errc::too_many_symbolic_link_levels ? "it is a symbolic link"
                                                                : Describe(ec));
        return false;
    }
    return true;
}

}  // namespace

bool WriteOwnFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error,
                  bool flushToDisk, bool mayReplace) {
    const fs::path target = PathFromUtf8(path);
    const std::string fileName = PathToUtf8(target.filename());
    if (fileName.empty()) {
        error = path + ": no file name given";
        return false;
    }
    HeldFolder folder;
    if (!OpenOwnFolder(folder, target.parent_path(), path, error)) return false;
    const size_t nameMax = MaxNameBytes(folder.Path());
    if (fileName.size() > nameMax) {
        error = path + ": the file name is longer than the " + std::to_string(nameMax) +
                " bytes a name may have here";
        return false;
    }
    const std::string stem = TemporaryStem(fileName, nameMax);
    RemoveStaleTemporaries(folder.Path(), stem);
    std::random_device rd;
    std::string tempName;
    NativeFile file;
    std::error_code ec;
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempName = stem + HexDigits((static_cast<uint64_t>(rd()) << 32) ^ rd(), UniqueDigits);
        ec.clear();
        if (folder.CreateNewFile(tempName, file, ec) || ec != std::errc::file_exists) break;
    }
    if (!file.IsOpen()) {
        error = path + ": cannot write in " + PathToUtf8(folder.Path()) + ": " + Describe(ec);
        return false;
    }
    std::error_code removeEc;
    if (!file.WriteAll(bytes.data(), bytes.size(), ec) || (flushToDisk && !file.FlushToDisk(ec))) {
        file.Close();
        folder.Remove(tempName, removeEc);
        error = path + ": write failed: " + Describe(ec);
        return false;
    }
    // Renamed over the name itself (a link there goes as a link), or, where nothing may be
    // replaced, given a name that must be free.
    if (!folder.Rename(file, tempName, fileName, mayReplace, flushToDisk, ec)) {
        folder.Remove(tempName, removeEc);
        error = path + (ec == std::errc::file_exists
                            ? std::string(": a file of that name is there already; it is left as "
                                          "it is")
                            : ": cannot save the file: " + Describe(ec));
        return false;
    }
    return true;
}

bool RemoveOwnFile(const std::string& path, std::string& error) {
    const fs::path target = PathFromUtf8(path);
    std::error_code ec;
    if (!fs::exists(EntryStatus(target.parent_path(), false, ec))) return true;
    HeldFolder folder;
    if (!OpenOwnFolder(folder, target.parent_path(), path, error)) return false;
    if (folder.Remove(PathToUtf8(target.filename()), ec)) return true;
    error = path + ": cannot remove it: " + Describe(ec);
    return false;
}

bool RenameOwnFile(const std::string& from, const std::string& to, std::string& error) {
    const fs::path source = PathFromUtf8(from), target = PathFromUtf8(to);
    if (target.parent_path() != source.parent_path()) {
        error = from + ": cannot rename it into another folder";
        return false;
    }
    HeldFolder folder;
    if (!OpenOwnFolder(folder, source.parent_path(), from, error)) return false;
    std::error_code ec;
    if (folder.Rename(PathToUtf8(source.filename()), PathToUtf8(target.filename()), ec))
        return true;
    error = from + ": cannot rename it: " + Describe(ec);
    return false;
}

}  // namespace terramold
