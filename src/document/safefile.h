// Whole-file reads and writes that never leave a damaged file behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace terramold {

// Reads the whole file; on failure returns false and says why in `error` (with the path).
// Files larger than `maxBytes` are refused without being read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                   uint64_t maxBytes);

// Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`, so that
// a failed write leaves the old file as it was.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error);

}  // namespace terramold
