#include "document/safefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define TERRAMOLD_HAVE_FSYNC 1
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

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                   uint64_t maxBytes) {
    out.clear();
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": cannot open: " + Describe(errno);
        return false;
    }
    // Sized from the file, then read in one go; a file that grows meanwhile is read on in
    // pieces up to the limit.
    std::vector<uint8_t> bytes;
    const auto expected = fs::file_size(path, ec);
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
    fs::path target(path);
    if (target.filename().empty()) {
        error = path + ": no file name given";
        return false;
    }
    if (fs::is_directory(target, ec)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    fs::path folder = target.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        error = path + ": the folder " + folder.string() + " does not exist";
        return false;
    }
    std::random_device rd;
    std::string tempName = "." + target.filename().string() + ".saving-" + std::to_string(rd());
    fs::path temp = folder / tempName;

    FILE* f = std::fopen(temp.string().c_str(), "wb");
    if (!f) {
        error = path + ": cannot write in " + (folder.empty() ? "." : folder.string()) + ": " +
                Describe(errno);
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = ok && std::fflush(f) == 0;
    int err = errno;
#ifdef TERRAMOLD_HAVE_FSYNC
    if (ok && ::fsync(fileno(f)) != 0) {
        ok = false;
        err = errno;
    }
#endif
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        fs::remove(temp, ec);
        error = path + ": write failed: " + Describe(err) + "; the old file is unchanged";
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        error = path + ": cannot replace the file: " + ec.message() + "; the old file is unchanged";
        return false;
    }
    return true;
}

}  // namespace terramold
