// SPDX-License-Identifier: GPL-3.0-or-later
// Files at the level of the system: what a name is, files opened and created without surprises
// (no link followed where one is refused, no pipe waited on), written whole, forced to the disk
// and renamed over another in one step. The rules of saving (temporaries, messages) are built on
// these in the document library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace terramold {

// What a name is. On Windows the reserved device names (CON, NUL, COM1, LPT1 ..., with any
// extension, in any folder) are devices, as the system treats them.
std::filesystem::file_status EntryStatus(const std::filesystem::path& path, bool followLinks,
                                         std::error_code& ec);

// Whether the name itself is a symbolic link (or on Windows any reparse point, a junction too):
// the folders the editor keeps for itself are refused when linked.
bool IsLinkOrJunction(const std::filesystem::path& path);

// The path of an existing file with its last name as the folder holds it: on POSIX as given; on
// Windows, which finds a file whatever the case of the name asked for, in the file's own case.
std::filesystem::path AsNamedOnDisk(const std::filesystem::path& path);

// The longest file name, in bytes of UTF-8, that `folder` takes.
size_t MaxNameBytes(const std::filesystem::path& folder);

// Whether this process may write into the existing file `path` (its permissions, the read-only
// attribute, the system's own access check).
bool MayWriteFile(const std::filesystem::path& path);

// An open file of the system's own (a descriptor, a handle), closed with the object.
class NativeFile {
  public:
    NativeFile() = default;
    ~NativeFile() { Close(); }
    NativeFile(NativeFile&& other) noexcept : handle_(other.handle_) { other.handle_ = Invalid; }
    NativeFile& operator=(NativeFile&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = other.handle_;
            other.handle_ = Invalid;
        }
        return *this;
    }
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    bool IsOpen() const { return handle_ != Invalid; }
    // False (with the error) when the system reports one at the close.
    bool Close(std::error_code* ec = nullptr);

    // Reads up to `size` bytes; 0 at the end of the file or on an error (then `ec` is set).
    size_t Read(void* data, size_t size, std::error_code& ec);
    // Writes all of it.
    bool WriteAll(const void* data, size_t size, std::error_code& ec);
    // Forces what was written to the disk.
    bool FlushToDisk(std::error_code& ec);
    // Gives this file the owner, group and mode of `other` as far as the system lets this
    // process (POSIX); on Windows the new file keeps what its folder gives it.
    void TakeOwnerAndMode(const std::filesystem::path& other);
    // Keeps other processes from taking this file for abandoned (RemoveUnheldFile) while open.
    void Hold();

    // For the implementations.
    static constexpr intptr_t Invalid = -1;
    intptr_t Handle() const { return handle_; }
    void Adopt(intptr_t handle) {
        Close();
        handle_ = handle;
    }

  private:
    intptr_t handle_ = Invalid;
};

// Opens an existing file for reading. Never waits on a pipe or a device: anything but a regular
// file (checked on what was opened) fails with `notRegular` set. `size` is the file's size.
bool OpenRegularFile(const std::filesystem::path& path, NativeFile& file, uint64_t& size,
                     bool& notRegular, std::error_code& ec);

// Creates a file that did not exist: fails when anything has the name, a link included, which is
// never followed. With `ownerOnly`, only the owner may read it (until TakeOwnerAndMode).
bool CreateNewFile(const std::filesystem::path& path, bool ownerOnly, NativeFile& file,
                   std::error_code& ec);

// Renames `from` over `to` in one step, so that `to` is the old file or the new one, never a
// mixture. With `durable` the rename itself reaches the disk before this returns (POSIX: the
// folder is forced to the disk; Windows: the move is written through). A target that another
// program holds open (Windows) fails with errc::device_or_resource_busy.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to, bool durable,
                std::error_code& ec);
// The same for a file this process still holds open as `fromFile`, which is closed on the way:
// before the rename where the system renames only closed files (Windows), else after it, so that
// it is held until it has its new name.
bool RenameOver(NativeFile& fromFile, const std::filesystem::path& from,
                const std::filesystem::path& to, bool durable, std::error_code& ec);

// Forces a folder's entries (a rename, a new file) to the disk. Nothing to do on Windows.
bool SyncFolder(const std::filesystem::path& folder, std::error_code& ec);

// Removes the file `path` unless a process holds it (NativeFile::Hold, or on Windows: open at all).
// A link is never followed; a link or a folder is left as it is.
bool RemoveUnheldFile(const std::filesystem::path& path);

// What tells one state of a file from another without reading it: a save made through a
// temporary is another file, and a write changes the size or the time.
struct FileStamp {
    bool Exists = false;  // a regular file (through links) is there
    uint64_t Size = 0;
    int64_t WrittenNs = 0;           // the last write, in nanoseconds of the system's clock
    uint64_t Device = 0, Index = 0;  // which file it is: device and inode, volume and file index
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOfFile(const std::filesystem::path& path);

// A folder held so that files are made, renamed and removed in it and nowhere else: a folder that
// is itself a link (or a junction) is refused, and no link in it is ever followed (a link at a
// name is replaced or removed as a name). For the files the editor keeps for itself, where
// others may plant links. Names are UTF-8, without a folder.
class HeldFolder {
  public:
    HeldFolder() = default;
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // Fails with errc::too_many_symbolic_link_levels when `folder` is a link.
    bool Open(const std::filesystem::path& folder, std::error_code& ec);
    const std::filesystem::path& Path() const { return path_; }
    // Creates `name`, which nothing may have (a link there included), and holds it
    // (NativeFile::Hold).
    bool CreateNewFile(const std::string& name, NativeFile& file, std::error_code& ec);
    // Gives the file `from`, still open as `fromFile` (closed on the way), the name `to`. With
    // `replace` whatever has the name is replaced in one step; without, the name must be free
    // (errc::file_exists otherwise). With `durable` the new name is on the disk at return.
    bool Rename(NativeFile& fromFile, const std::string& from, const std::string& to, bool replace,
                bool durable, std::error_code& ec);
    // A closed file renamed, replacing what has the name `to`.
    bool Rename(const std::string& from, const std::string& to, std::error_code& ec);
    // True when nothing has the name afterwards (a name not there included).
    bool Remove(const std::string& name, std::error_code& ec);

  private:
    std::filesystem::path path_;
    intptr_t handle_ = -1;
};

}  // namespace terramold
