// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace terramold {

namespace fs = std::filesystem;

namespace {

std::error_code LastError() {
    return std::error_code(errno, std::generic_category());
}

int Fd(const NativeFile& file) {
    return static_cast<int>(file.Handle());
}

}  // namespace

fs::file_status EntryStatus(const fs::path& path, bool followLinks, std::error_code& ec) {
    return followLinks ? fs::status(path, ec) : fs::symlink_status(path, ec);
}

bool IsLinkOrJunction(const fs::path& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

fs::path AsNamedOnDisk(const fs::path& path) {
    return path;
}

size_t MaxNameBytes(const fs::path& folder) {
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : 255;
}

bool MayWriteFile(const fs::path& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool NativeFile::Close(std::error_code* ec) {
    if (handle_ == Invalid) return true;
    const int result = ::close(Fd(*this));
    handle_ = Invalid;
    if (result != 0 && ec) *ec = LastError();
    return result == 0;
}

size_t NativeFile::Read(void* data, size_t size, std::error_code& ec) {
    for (;;) {
        const ssize_t n = ::read(Fd(*this), data, size);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno == EINTR) continue;
        ec = LastError();
        return 0;
    }
}

bool NativeFile::WriteAll(const void* data, size_t size, std::error_code& ec) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(Fd(*this), at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ec = n < 0 ? LastError() : std::make_error_code(std::errc::no_space_on_device);
            return false;
        }
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool NativeFile::FlushToDisk(std::error_code& ec) {
    if (::fsync(Fd(*this)) == 0) return true;
    ec = LastError();
    return false;
}

void NativeFile::TakeOwnerAndMode(const fs::path& other) {
    struct stat st {};
    if (::stat(other.c_str(), &st) != 0) return;
    // The owner first: changing it clears the set-id bits that the mode then restores.
    if (::fchown(Fd(*this), st.st_uid, st.st_gid) != 0 &&
        ::fchown(Fd(*this), static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Neither is this user's to give: the file becomes this user's.
    }
    ::fchmod(Fd(*this), st.st_mode & 07777);
}

void NativeFile::Hold() {
    ::flock(Fd(*this), LOCK_EX | LOCK_NB);
}

bool OpenRegularFile(const fs::path& path, NativeFile& file, uint64_t& size, bool& notRegular,
                     std::error_code& ec) {
    notRegular = false;
    // Without blocking, in case the name now leads to a pipe; the type is checked on what was
    // opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        ec = LastError();
        return false;
    }
    file.Adopt(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        file.Close();
        notRegular = true;
        return false;
    }
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool CreateNewFile(const fs::path& path, bool ownerOnly, NativeFile& file, std::error_code& ec) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          ownerOnly ? 0600 : 0666);
    if (fd < 0) {
        ec = LastError();
        return false;
    }
    file.Adopt(fd);
    return true;
}

bool RenameOver(const fs::path& from, const fs::path& to, bool durable, std::error_code& ec) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        ec = LastError();
        return false;
    }
    // The rename is only on the disk once the folder is; a failure here changes nothing done.
    if (durable) {
        std::error_code ignored;
        SyncFolder(to.parent_path(), ignored);
    }
    return true;
}

bool RenameOver(NativeFile& fromFile, const fs::path& from, const fs::path& to, bool durable,
                std::error_code& ec) {
    const bool replaced = RenameOver(from, to, durable, ec);
    fromFile.Close();
    return replaced;
}

bool SyncFolder(const fs::path& folder, std::error_code& ec) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ec = LastError();
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) ec = LastError();
    ::close(fd);
    return ok;
}

bool RemoveUnheldFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool removed = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        removed = ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

FileStamp StampOfFile(const fs::path& path) {
    FileStamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
    s.Exists = true;
    s.Size = static_cast<uint64_t>(st.st_size);
    s.WrittenNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.Device = static_cast<uint64_t>(st.st_dev);
    s.Index = static_cast<uint64_t>(st.st_ino);
    return s;
}

HeldFolder::~HeldFolder() {
    if (handle_ != -1) ::close(static_cast<int>(handle_));
}

bool HeldFolder::Open(const fs::path& folder, std::error_code& ec) {
    path_ = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        ec = errno == ELOOP ? std::make_error_code(std::errc::too_many_symbolic_link_levels)
                            : LastError();
        return false;
    }
    handle_ = fd;
    return true;
}

bool HeldFolder::CreateNewFile(const std::string& name, NativeFile& file, std::error_code& ec) {
    const int fd = ::openat(static_cast<int>(handle_), name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        ec = LastError();
        return false;
    }
    file.Adopt(fd);
    file.Hold();
    return true;
}

bool HeldFolder::Rename(NativeFile& fromFile, const std::string& from, const std::string& to,
                        bool replace, bool durable, std::error_code& ec) {
    const int dir = static_cast<int>(handle_);
    int result = 0;
    if (replace) {
        result = ::renameat(dir, from.c_str(), dir, to.c_str());
    } else {
        // A second name that must be free, then the first goes: never over another's file.
        result = ::linkat(dir, from.c_str(), dir, to.c_str(), 0);
        if (result != 0 && errno != EEXIST) {
            // A file system without hard links: the name is looked at first.
            struct stat st {};
            if (::fstatat(dir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
                errno = EEXIST;
            } else {
                result = ::renameat(dir, from.c_str(), dir, to.c_str());
            }
        } else if (result == 0) {
            ::unlinkat(dir, from.c_str(), 0);
        }
    }
    if (result != 0) ec = LastError();
    fromFile.Close();
    if (result == 0 && durable) ::fsync(dir);
    return result == 0;
}

bool HeldFolder::Rename(const std::string& from, const std::string& to, std::error_code& ec) {
    const int dir = static_cast<int>(handle_);
    if (::renameat(dir, from.c_str(), dir, to.c_str()) == 0) return true;
    ec = LastError();
    return false;
}

bool HeldFolder::Remove(const std::string& name, std::error_code& ec) {
    if (::unlinkat(static_cast<int>(handle_), name.c_str(), 0) == 0 || errno == ENOENT) return true;
    ec = LastError();
    return false;
}

}  // namespace terramold
