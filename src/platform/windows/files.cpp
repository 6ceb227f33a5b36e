// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <windows.h>

#include "platform/windows/wide.h"

namespace terramold {

namespace fs = std::filesystem;
using windows::LastWindowsError;

namespace {

HANDLE Win(const NativeFile& file) {
    return reinterpret_cast<HANDLE>(file.Handle());
}

intptr_t FromHandle(HANDLE h) {
    return reinterpret_cast<intptr_t>(h);
}

// A symbolic link or a junction; not the other reparse points (cloud placeholders, dedup), which
// are plain files and folders to every program.
bool IsNameSurrogate(const fs::path& path) {
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileW(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           IsReparseTagNameSurrogate(data.dwReserved0);
}

bool IsDevice(const fs::path& path) {
    return windows::IsReservedDeviceName(path.filename().native());
}

}  // namespace

fs::file_status EntryStatus(const fs::path& path, bool followLinks, std::error_code& ec) {
    ec.clear();
    if (IsDevice(path)) return fs::file_status(fs::file_type::character);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // As std::filesystem::status: the error said, and "not found" for a name not there.
        ec = LastWindowsError();
        return fs::file_status(ec == std::errc::no_such_file_or_directory ? fs::file_type::not_found
                                                                          : fs::file_type::none);
    }
    if (!followLinks && IsNameSurrogate(path)) return fs::file_status(fs::file_type::symlink);
    fs::perms perms = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    if (!(attributes & FILE_ATTRIBUTE_READONLY))
        perms |= fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (followLinks && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // What the link leads to.
        const HANDLE h =
            CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            ec = LastWindowsError();
            return fs::file_status(ec == std::errc::no_such_file_or_directory
                                       ? fs::file_type::not_found
                                       : fs::file_type::none);
        }
        BY_HANDLE_FILE_INFORMATION info{};
        const bool known = GetFileInformationByHandle(h, &info);
        CloseHandle(h);
        if (known)
            return fs::file_status((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                                       ? fs::file_type::directory
                                       : fs::file_type::regular,
                                   perms);
    }
    return fs::file_status(
        (attributes & FILE_ATTRIBUTE_DIRECTORY) ? fs::file_type::directory : fs::file_type::regular,
        perms);
}

bool IsLinkOrJunction(const fs::path& path) {
    return IsNameSurrogate(path);
}

fs::path AsNamedOnDisk(const fs::path& path) {
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileW(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return path;
    FindClose(find);
    return path.parent_path() / data.cFileName;
}

size_t MaxNameBytes(const fs::path& folder) {
    // Windows counts 255 UTF-16 units; as bytes of UTF-8 that is at least 255, and a save's
    // temporary name, cut by bytes, then always fits.
    (void)folder;
    return 255;
}

bool MayWriteFile(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    // The access check of the file's own permissions; a file in use by another program is
    // writable, and the rename says that it is in use.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return true;
    }
    return GetLastError() != ERROR_ACCESS_DENIED;
}

bool NativeFile::Close(std::error_code* ec) {
    if (handle_ == Invalid) return true;
    const bool ok = CloseHandle(Win(*this));
    if (!ok && ec) *ec = LastWindowsError();
    handle_ = Invalid;
    return ok;
}

size_t NativeFile::Read(void* data, size_t size, std::error_code& ec) {
    DWORD got = 0;
    const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!ReadFile(Win(*this), data, want, &got, nullptr)) {
        ec = LastWindowsError();
        return 0;
    }
    return got;
}

bool NativeFile::WriteAll(const void* data, size_t size, std::error_code& ec) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD done = 0;
        if (!WriteFile(Win(*this), at, chunk, &done, nullptr)) {
            ec = LastWindowsError();
            return false;
        }
        if (done == 0) {
            ec = std::make_error_code(std::errc::no_space_on_device);
            return false;
        }
        at += done;
        size -= done;
    }
    return true;
}

bool NativeFile::FlushToDisk(std::error_code& ec) {
    if (FlushFileBuffers(Win(*this))) return true;
    ec = LastWindowsError();
    return false;
}

void NativeFile::TakeOwnerAndMode(const fs::path& other) {
    // The new file takes its folder's permissions, as a file any program saves anew; the old
    // one's read-only attribute was refused before.
    (void)other;
}

void NativeFile::Hold() {
    // Created without FILE_SHARE_DELETE: no other process can remove it while it is open.
}

bool OpenRegularFile(const fs::path& path, NativeFile& file, uint64_t& size, bool& notRegular,
                     std::error_code& ec) {
    notRegular = false;
    if (IsDevice(path)) {
        notRegular = true;
        return false;
    }
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ec = LastWindowsError();
        return false;
    }
    file.Adopt(FromHandle(h));
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER length{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !GetFileSizeEx(h, &length)) {
        file.Close();
        notRegular = true;
        return false;
    }
    size = static_cast<uint64_t>(length.QuadPart);
    return true;
}

bool CreateNewFile(const fs::path& path, bool ownerOnly, NativeFile& file, std::error_code& ec) {
    (void)ownerOnly;  // the folder's permissions are the file's
    if (IsDevice(path)) {
        ec = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    // CREATE_NEW fails on any name that exists, a link included.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        ec = LastWindowsError();
        return false;
    }
    file.Adopt(FromHandle(h));
    return true;
}

bool RenameOver(const fs::path& from, const fs::path& to, bool durable, std::error_code& ec) {
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    if (MoveFileExW(from.c_str(), to.c_str(), flags)) return true;
    const DWORD error = GetLastError();
    ec = windows::ErrorFromWindows(error);
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
        // Held open by a program that does not let it go: say that, not "access denied".
        const HANDLE h = CreateFileW(
            to.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        else if (GetLastError() == ERROR_SHARING_VIOLATION)
            ec = std::make_error_code(std::errc::device_or_resource_busy);
    }
    return false;
}

bool RenameOver(NativeFile& fromFile, const fs::path& from, const fs::path& to, bool durable,
                std::error_code& ec) {
    if (!fromFile.Close(&ec)) return false;
    return RenameOver(from, to, durable, ec);
}

bool SyncFolder(const fs::path& folder, std::error_code& ec) {
    // Windows keeps a folder's entries with the file system's own log; MOVEFILE_WRITE_THROUGH
    // covers the rename.
    (void)folder;
    ec.clear();
    return true;
}

bool RemoveUnheldFile(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return false;
    // A file still open in its saving process cannot be removed: it was opened without
    // FILE_SHARE_DELETE.
    return DeleteFileW(path.c_str());
}

FileStamp StampOfFile(const fs::path& path) {
    FileStamp s;
    const HANDLE h =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return s;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info) && GetFileType(h) == FILE_TYPE_DISK;
    CloseHandle(h);
    if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return s;
    s.Exists = true;
    s.Size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    const uint64_t ticks =
        (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
    s.WrittenNs = static_cast<int64_t>(ticks * 100);
    s.Device = info.dwVolumeSerialNumber;
    s.Index = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return s;
}

HeldFolder::~HeldFolder() = default;

bool HeldFolder::Open(const fs::path& folder, std::error_code& ec) {
    path_ = folder.empty() ? fs::path(L".") : folder;
    if (IsNameSurrogate(path_)) {
        ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
        return false;
    }
    const DWORD attributes = GetFileAttributesW(path_.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        ec = LastWindowsError();
        return false;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ec = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    handle_ = 0;
    return true;
}

bool HeldFolder::CreateNewFile(const std::string& name, NativeFile& file, std::error_code& ec) {
    if (!terramold::CreateNewFile(path_ / windows::Widen(name), false, file, ec)) return false;
    file.Hold();
    return true;
}

bool HeldFolder::Rename(NativeFile& fromFile, const std::string& from, const std::string& to,
                        bool replace, bool durable, std::error_code& ec) {
    // Windows renames only closed files.
    if (!fromFile.Close(&ec)) return false;
    const fs::path source = path_ / windows::Widen(from), target = path_ / windows::Widen(to);
    const DWORD flags =
        (replace ? MOVEFILE_REPLACE_EXISTING : 0) | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    if (MoveFileExW(source.c_str(), target.c_str(), flags)) return true;
    const DWORD error = GetLastError();
    ec = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
             ? std::make_error_code(std::errc::file_exists)
             : windows::ErrorFromWindows(error);
    return false;
}

bool HeldFolder::Rename(const std::string& from, const std::string& to, std::error_code& ec) {
    NativeFile closed;
    return Rename(closed, from, to, true, false, ec);
}

bool HeldFolder::Remove(const std::string& name, std::error_code& ec) {
    // A link goes as a link: DeleteFileW never removes what it leads to.
    const fs::path target = path_ / windows::Widen(name);
    if (DeleteFileW(target.c_str())) return true;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
    ec = windows::ErrorFromWindows(error);
    return false;
}

}  // namespace terramold
