// Whole-file reads and writes that never leave a damaged file behind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace terramold {

// Paths travel as UTF-8 in std::string. These convert without the system's narrow code page,
// which is not UTF-8 on Windows.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// std::fopen for a path of any characters (the wide form on Windows).
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// Reads the whole file; on failure returns false and says why in `error` (with the path).
// Files larger than `maxBytes` are refused without being read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                   uint64_t maxBytes);

// Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`, so that
// a failed write leaves the old file as it was. The old file's permissions are kept; a read-only
// file is refused, as writing into it would be.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error);

}  // namespace terramold
