#include "document/safefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace terramold {

namespace fs = std::filesystem;

namespace {

std::string Describe(int err) {
    switch (err) {
        case ENOENT:
            return "file or folder not found";
        case EACCES:
        case EPERM:
            return "access denied";
        case ENOSPC:
            return "disk full";
        case EISDIR:
            return "is a folder";
        case EROFS:
            return "read-only file system";
        default:
            return std::strerror(err);
    }
}

// Forces the file's data to the disk before it replaces the old file.
bool SyncToDisk(std::FILE* f) {
#if defined(_WIN32)
    return _commit(_fileno(f)) == 0;
#else
    return ::fsync(fileno(f)) == 0;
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

std::FILE* OpenFile(const fs::path& path, const char* mode) {
#if defined(_WIN32)
    std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return ::_wfopen(path.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                   uint64_t maxBytes) {
    out.clear();
    std::error_code ec;
    const fs::path file = PathFromUtf8(path);
    if (fs::is_directory(file, ec)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    std::FILE* f = OpenFile(file, "rb");
    if (!f) {
        error = path + ": cannot open: " + Describe(errno);
        return false;
    }
    // Sized from the file, then read in one go; a file that grows meanwhile is read on in
    // pieces up to the limit.
    std::vector<uint8_t> bytes;
    const auto expected = fs::file_size(file, ec);
    if (!ec && expected > maxBytes) {
        std::fclose(f);
        error = path + ": the file is larger than any map can be (" + std::to_string(maxBytes) +
                " bytes at most)";
        return false;
    }
    size_t size = ec ? 0 : static_cast<size_t>(expected);
    bytes.resize(size + 1);
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    while (got == bytes.size() && bytes.size() <= maxBytes) {
        bytes.resize(bytes.size() * 2 + 4096);
        got += std::fread(bytes.data() + got, 1, bytes.size() - got, f);
    }
    bytes.resize(got);
    if (bytes.size() > maxBytes) {
        std::fclose(f);
        error = path + ": the file is larger than any map can be (" + std::to_string(maxBytes) +
                " bytes at most)";
        return false;
    }
    bool failed = std::ferror(f) != 0;
    int err = errno;
    std::fclose(f);
    if (failed) {
        error = path + ": read error: " + Describe(err);
        return false;
    }
    out = std::move(bytes);
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error) {
    std::error_code ec;
    fs::path target = PathFromUtf8(path);
    if (target.filename().empty()) {
        error = path + ": no file name given";
        return false;
    }
    // Saving through a link replaces the file it names, not the link.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path real = fs::canonical(target, ec);
        if (!ec) target = std::move(real);
    }
    if (fs::is_directory(target, ec)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    const fs::path folder = target.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        error = path + ": the folder " + PathToUtf8(folder) + " does not exist";
        return false;
    }
    // Renaming over a read-only file would succeed where writing into it is refused.
    const fs::file_status old = fs::status(target, ec);
    const bool replacing = !ec && fs::is_regular_file(old);
    if (replacing && (old.permissions() & fs::perms::owner_write) == fs::perms::none) {
        error = path + ": the file is read-only: " + Describe(EACCES) + "; it is unchanged";
        return false;
    }
    std::random_device rd;
    // Appended piece by piece: GCC 12 at -O3 warns falsely about "." + std::string.
    std::string tempName = ".";
    tempName += PathToUtf8(target.filename());
    tempName += ".saving-";
    tempName += std::to_string(rd());
    const fs::path temp = folder / PathFromUtf8(tempName);

    // "x": never truncate a file that happens to have the temporary name.
    std::FILE* f = OpenFile(temp, "wbx");
    if (!f) {
        error = path + ": cannot write in " + (folder.empty() ? "." : PathToUtf8(folder)) + ": " +
                Describe(errno);
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = ok && std::fflush(f) == 0;
    int err = errno;
    if (ok && !SyncToDisk(f)) {
        ok = false;
        err = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        fs::remove(temp, ec);
        error = path + ": write failed: " + Describe(err) + "; the old file is unchanged";
        return false;
    }
    if (replacing) fs::permissions(temp, old.permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        error = path + ": cannot replace the file: " + ec.message() + "; the old file is unchanged";
        return false;
    }
    return true;
}

}  // namespace terramold
