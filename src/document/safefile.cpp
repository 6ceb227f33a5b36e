// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/safefile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

size_t NameMax(const fs::path& folder) {
#if defined(_WIN32)
    (void)folder;
    return 255;
#else
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : 255;
#endif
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
#if defined(_WIN32)
        fs::remove(it->path(), fileEc);
#else
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
        ::close(fd);
#endif
    }
}

// The temporary file a save writes, held open (and locked) until it has replaced the target.
class TemporaryFile {
  public:
    ~TemporaryFile() { Discard(); }

    // Creates a fresh file named stem + unique digits in `folder`; the mode is the new file's
    // usual one, or private until the old file's is copied.
    bool Create(const fs::path& folder, const std::string& stem, bool replacing, int& err) {
        std::random_device rd;
        for (int attempt = 0; attempt < 16; ++attempt) {
            const uint64_t unique = (static_cast<uint64_t>(rd()) << 32) ^ rd();
            path_ = folder / PathFromUtf8(stem + HexDigits(unique, UniqueDigits));
#if defined(_WIN32)
            (void)replacing;
            // "x": never truncate a file that happens to have the temporary name.
            file_ = OpenFile(path_, "wbx");
            if (file_) return true;
#else
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                         replacing ? 0600 : 0666);
            if (fd_ >= 0) {
                ::flock(fd_, LOCK_EX | LOCK_NB);
                return true;
            }
#endif
            err = errno;
            if (err != EEXIST) break;
        }
        path_.clear();
        return false;
    }

    // Writes the pieces one after another and forces them to the disk.
    bool Write(std::span<const std::vector<uint8_t>> pieces, bool flush, int& err) {
#if defined(_WIN32)
        bool ok = true;
        for (const std::vector<uint8_t>& bytes : pieces)
            ok = ok && (bytes.empty() ||
                        std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size());
        ok = ok && std::fflush(file_) == 0 && (!flush || _commit(_fileno(file_)) == 0);
        if (!ok) err = errno;
        return ok;
#else
        for (const std::vector<uint8_t>& bytes : pieces) {
            size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    err = n < 0 ? errno : ENOSPC;
                    return false;
                }
                done += static_cast<size_t>(n);
            }
        }
        if (flush && ::fsync(fd_) != 0) {
            err = errno;
            return false;
        }
        return true;
#endif
    }

    // Gives the file the old one's owner, group and mode, as far as the system lets this process.
    void TakeOver(const fs::path& old) {
#if defined(_WIN32)
        std::error_code ec;
        fs::permissions(path_, fs::status(old, ec).permissions(), ec);
#else
        struct stat st {};
        if (::stat(old.c_str(), &st) != 0) return;
        // The owner first: changing it clears the set-id bits that the mode then restores.
        if (::fchown(fd_, st.st_uid, st.st_gid) != 0 &&
            ::fchown(fd_, static_cast<uid_t>(-1), st.st_gid) != 0) {
            // Neither is this user's to give: the file becomes this user's.
        }
        ::fchmod(fd_, st.st_mode & 07777);
#endif
    }

    bool ReplaceTarget(const fs::path& target, std::error_code& ec) {
#if defined(_WIN32)
        // Windows renames only closed files.
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!closed) {
            ec = std::error_code(errno, std::generic_category());
            return false;
        }
#endif
        fs::rename(path_, target, ec);
        if (ec) return false;
        path_.clear();
        return true;
    }

    void Discard() {
#if defined(_WIN32)
        if (file_) std::fclose(file_);
        file_ = nullptr;
#else
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
#endif
        std::error_code ec;
        if (!path_.empty()) fs::remove(path_, ec);
        path_.clear();
    }

  private:
    fs::path path_;
#if defined(_WIN32)
    std::FILE* file_ = nullptr;
#else
    int fd_ = -1;
#endif
};

bool Writable(const fs::path& file, const fs::file_status& status) {
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) return false;
#if defined(_WIN32)
    (void)file;
    return true;
#else
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
#endif
}

}  // namespace

fs::path PathFromUtf8(std::string_view utf8) {
#if defined(_WIN32)
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return fs::path(std::string(utf8));
#endif
}

std::string PathToUtf8(const fs::path& path) {
#if defined(_WIN32)
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
#else
    return path.string();
#endif
}

std::tm LocalTime(std::time_t t) {
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    return local;
}

std::FILE* OpenFile(const fs::path& path, const char* mode) {
#if defined(_WIN32)
    std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return ::_wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

std::string SaveTemporaryName(const std::string& fileName, uint64_t unique, size_t nameMax) {
    return TemporaryStem(fileName, nameMax) + HexDigits(unique, UniqueDigits);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                   uint64_t maxBytes) {
    out.clear();
    std::error_code ec;
    const fs::path file = PathFromUtf8(path);
    // A pipe or a device would block the read or never end: only a plain file is opened.
    const fs::file_status status = fs::status(file, ec);
    if (ec) {
        error = path + ": cannot open: " + Describe(ec);
        return false;
    }
    if (!fs::is_regular_file(status)) {
        error = path + ": " + NotAFile(status.type());
        return false;
    }
#if defined(_WIN32)
    std::FILE* f = OpenFile(file, "rb");
    if (!f) {
        error = path + ": cannot open: " + Describe(errno);
        return false;
    }
    const auto size = fs::file_size(file, ec);
    const uint64_t expected = ec ? 0 : size;
#else
    // Without blocking, in case the name now leads to a pipe; the type is checked again on what
    // was opened.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = path + ": cannot open: " + Describe(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + ": is not a regular file";
        return false;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        const int err = errno;
        ::close(fd);
        error = path + ": cannot open: " + Describe(err);
        return false;
    }
    const uint64_t expected = static_cast<uint64_t>(st.st_size);
#endif
    if (expected > maxBytes) {
        std::fclose(f);
        error = path + ": the file is larger than any map can be (" + std::to_string(maxBytes) +
                " bytes at most)";
        return false;
    }
    // Sized from the file, then read in one go; a file that grows meanwhile is read on in
    // pieces up to the limit. Into `out` itself, whose memory may be at hand already.
    std::vector<uint8_t>& bytes = out;
    bytes.resize(static_cast<size_t>(expected) + 1);
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    while (got == bytes.size() && bytes.size() <= maxBytes) {
        bytes.resize(bytes.size() * 2 + 4096);
        got += std::fread(bytes.data() + got, 1, bytes.size() - got, f);
    }
    bytes.resize(got);
    if (bytes.size() > maxBytes) {
        std::fclose(f);
        out.clear();
        error = path + ": the file is larger than any map can be (" + std::to_string(maxBytes) +
                " bytes at most)";
        return false;
    }
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) {
        out.clear();
        error = path + ": read error: " + Describe(err);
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
    fs::file_status entry = fs::symlink_status(target, ec);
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
        entry = fs::symlink_status(target, ec);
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
    const size_t nameMax = NameMax(folder);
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
    int err = 0;
    if (!temp.Create(folder, stem, replacing, err)) {
        error = path + ": cannot write in " + (folder.empty() ? "." : PathToUtf8(folder)) + ": " +
                Describe(err);
        return false;
    }
    if (!temp.Write(pieces, flushToDisk, err)) {
        error = path + ": write failed: " + Describe(err) + unchanged;
        return false;
    }
    if (replacing) temp.TakeOver(target);
    if (!temp.ReplaceTarget(target, ec)) {
        error = path + (replacing ? ": cannot replace the file: " : ": cannot save the file: ") +
                Describe(ec) + unchanged;
        return false;
    }
    // The new name reaches the disk too: a crash right after the save finds the new file.
    if (flushToDisk) SyncFolder(folder);
    return true;
}

FileStamp StampOfFile(const std::string& path) {
    FileStamp s;
#if defined(_WIN32)
    std::error_code ec;
    const fs::path file = PathFromUtf8(path);
    if (!fs::is_regular_file(file, ec)) return s;
    s.Size = fs::file_size(file, ec);
    s.WrittenNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      fs::last_write_time(file, ec).time_since_epoch())
                      .count();
    s.Exists = !ec;
#else
    struct stat st {};
    if (::stat(PathFromUtf8(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
    s.Exists = true;
    s.Size = static_cast<uint64_t>(st.st_size);
    s.WrittenNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.Device = static_cast<uint64_t>(st.st_dev);
    s.Inode = static_cast<uint64_t>(st.st_ino);
#endif
    return s;
}

bool SyncFolder(const fs::path& folder) {
#if defined(_WIN32)
    (void)folder;
    return true;
#else
    const int fd = ::open(folder.empty() ? "." : folder.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

bool IsLinkedFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(folder, ec));
}

void RemoveStaleSaveTemporaries(const fs::path& folder) {
    if (IsLinkedFolder(folder)) return;
    RemoveStaleTemporaries(folder, {});
}

namespace {

// The folder of one of the editor's own files, opened without following a link at its name, so
// that everything done in it stays in it.
class OwnFolder {
  public:
    bool Open(const fs::path& folder, const std::string& what, std::string& error) {
        folder_ = folder.empty() ? fs::path(".") : folder;
        std::error_code ec;
        if (IsLinkedFolder(folder_)) {
            const std::string to = PathToUtf8(fs::read_symlink(folder_, ec));
            error = what + ": " + PathToUtf8(folder_) + " is a symbolic link to " + to +
                    "; the editor keeps its own files only in a folder of its own, so it writes "
                    "nothing there";
            return false;
        }
        const fs::file_status found = fs::status(folder_, ec);
        if (!fs::is_directory(found)) {
            error = what + ": " + PathToUtf8(folder_) +
                    (!fs::exists(found)           ? " does not exist"
                     : fs::is_regular_file(found) ? " is a file, not a folder"
                                                  : " is not a folder");
            return false;
        }
#if !defined(_WIN32)
        fd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0) {
            error = what + ": cannot open the folder " + PathToUtf8(folder_) + ": " +
                    (errno == ELOOP ? std::string("it is a symbolic link") : Describe(errno));
            return false;
        }
#endif
        return true;
    }
    ~OwnFolder() {
#if !defined(_WIN32)
        if (fd_ >= 0) ::close(fd_);
#endif
    }
    const fs::path& Path() const {
        return folder_;
    }
#if !defined(_WIN32)
    int Fd() const {
        return fd_;
    }
#endif

  private:
    fs::path folder_;
#if !defined(_WIN32)
    int fd_ = -1;
#endif
};

}  // namespace

bool WriteOwnFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error,
                  bool flushToDisk, bool mayReplace) {
    return WriteOwnFile(path, std::span<const std::vector<uint8_t>>(&bytes, 1), error, flushToDisk,
                        mayReplace);
}

bool WriteOwnFile(const std::string& path, std::span<const std::vector<uint8_t>> pieces,
                  std::string& error, bool flushToDisk, bool mayReplace) {
    const fs::path target = PathFromUtf8(path);
    const std::string fileName = PathToUtf8(target.filename());
    if (fileName.empty()) {
        error = path + ": no file name given";
        return false;
    }
    OwnFolder folder;
    if (!folder.Open(target.parent_path(), path, error)) return false;
    const size_t nameMax = NameMax(folder.Path());
    if (fileName.size() > nameMax) {
        error = path + ": the file name is longer than the " + std::to_string(nameMax) +
                " bytes a name may have here";
        return false;
    }
    const std::string stem = TemporaryStem(fileName, nameMax);
    RemoveStaleTemporaries(folder.Path(), stem);
#if defined(_WIN32)
    // A name that is a link is replaced as a name: the file it leads to is never opened.
    TemporaryFile temp;
    int err = 0;
    if (!temp.Create(folder.Path(), stem, false, err)) {
        error = path + ": cannot write in " + PathToUtf8(folder.Path()) + ": " + Describe(err);
        return false;
    }
    if (!temp.Write(pieces, flushToDisk, err)) {
        error = path + ": write failed: " + Describe(err);
        return false;
    }
    std::error_code ec;
    if (!mayReplace && fs::exists(fs::symlink_status(target, ec))) {
        error = path + ": a file of that name is there already; it is left as it is";
        return false;
    }
    if (!temp.ReplaceTarget(target, ec)) {
        error = path + ": cannot save the file: " + Describe(ec);
        return false;
    }
    return true;
#else
    const int dir = folder.Fd();
    std::random_device rd;
    std::string tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tempName = stem + HexDigits((static_cast<uint64_t>(rd()) << 32) ^ rd(), UniqueDigits);
        fd = ::openat(dir, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = path + ": cannot write in " + PathToUtf8(folder.Path()) + ": " + Describe(errno);
        return false;
    }
    // Held while it is written, so that no sweep of another editor takes it for a leftover.
    ::flock(fd, LOCK_EX | LOCK_NB);
    int err = 0;
    for (const std::vector<uint8_t>& bytes : pieces) {
        size_t done = 0;
        while (err == 0 && done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                err = n < 0 ? errno : ENOSPC;
            else
                done += static_cast<size_t>(n);
        }
    }
    if (err == 0 && flushToDisk && ::fsync(fd) != 0) err = errno;
    if (err != 0) {
        ::unlinkat(dir, tempName.c_str(), 0);
        ::close(fd);
        error = path + ": write failed: " + Describe(err);
        return false;
    }
    // Renamed over the name itself (a link there goes as a link), or, where nothing may be
    // replaced, linked to a name that must be free.
    int placed = 0;
    if (mayReplace) {
        placed = ::renameat(dir, tempName.c_str(), dir, fileName.c_str());
    } else {
        placed = ::linkat(dir, tempName.c_str(), dir, fileName.c_str(), 0);
        if (placed == 0) ::unlinkat(dir, tempName.c_str(), 0);
    }
    const int placeErr = errno;
    if (placed != 0) {
        ::unlinkat(dir, tempName.c_str(), 0);
        ::close(fd);
        error =
            path + (placeErr == EEXIST
                        ? std::string(": a file of that name is there already; it is left as it is")
                        : ": cannot save the file: " + Describe(placeErr));
        return false;
    }
    ::close(fd);
    if (flushToDisk) ::fsync(dir);
    return true;
#endif
}

bool RemoveOwnFile(const std::string& path, std::string& error) {
    const fs::path target = PathFromUtf8(path);
    OwnFolder folder;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(target.parent_path(), ec))) return true;
    if (!folder.Open(target.parent_path(), path, error)) return false;
#if defined(_WIN32)
    if (!fs::remove(target, ec) && ec) {
        error = path + ": cannot remove it: " + Describe(ec);
        return false;
    }
    return true;
#else
    const std::string name = PathToUtf8(target.filename());
    if (::unlinkat(folder.Fd(), name.c_str(), 0) != 0 && errno != ENOENT) {
        error = path + ": cannot remove it: " + Describe(errno);
        return false;
    }
    return true;
#endif
}

bool RenameOwnFile(const std::string& from, const std::string& to, std::string& error) {
    const fs::path source = PathFromUtf8(from), target = PathFromUtf8(to);
    OwnFolder folder;
    if (!folder.Open(source.parent_path(), from, error)) return false;
#if defined(_WIN32)
    std::error_code ec;
    fs::rename(source, target, ec);
    if (ec) {
        error = from + ": cannot rename it: " + Describe(ec);
        return false;
    }
    return true;
#else
    if (target.parent_path() != source.parent_path()) {
        error = from + ": cannot rename it into another folder";
        return false;
    }
    const std::string a = PathToUtf8(source.filename()), b = PathToUtf8(target.filename());
    if (::renameat(folder.Fd(), a.c_str(), folder.Fd(), b.c_str()) != 0) {
        error = from + ": cannot rename it: " + Describe(errno);
        return false;
    }
    return true;
#endif
}

}  // namespace terramold
