// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reads and writes that never leave a damaged file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Paths as UTF-8 (PathFromUtf8, PathToUtf8, OpenFile) and LocalTime, which most users of these
// files need as well.
#include "platform/paths.h"
#include "platform/process.h"
// FileStamp and StampOfFile, with which the editor tells a file changed on disk.
#include "platform/files.h"

namespace terramold {

// Reads the whole file; on failure returns false and says why in `error` (with the path).
// Files larger than `maxBytes` are refused without being read, and so is anything that is not a
// regular file (a pipe, a device), at once.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                   uint64_t maxBytes);

// Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`, so that
// a failed write leaves the old file as it was. The old file's mode, owner and group are kept (as
// far as the system allows); a read-only file is refused, as writing into it would be. A link is
// followed to the file it names; a name that is (or leads to) anything but a file is refused, as
// is a link that leads nowhere. Temporaries that killed saves of the same name left behind are
// removed first. A file that need not outlive a crash of the machine (the undo snapshot) may skip
// the flush to disk: it is still replaced whole or not at all.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error, bool flushToDisk = true);
// The same for a file given as pieces, written one after another: a large file made in parts
// needs no copy of it whole.
bool WriteFileAtomically(const std::string& path, std::span<const std::vector<uint8_t>> pieces,
                         std::string& error, bool flushToDisk = true);

// The editor's own files (the undo snapshot, recovery copies and their descriptions, backups)
// are written, renamed and removed in their folder itself, never through a link: a link at the
// name is replaced or removed as a name, and a folder that is a link is refused with a message
// that says so. Written whole through a temporary, as WriteFileAtomically writes; with
// `mayReplace` false a file already at the name is left as it is and the write fails.
bool WriteOwnFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error,
                  bool flushToDisk, bool mayReplace = true);
// True when nothing is left at the name (a missing file or folder included).
bool RemoveOwnFile(const std::string& path, std::string& error);
// Within one folder.
bool RenameOwnFile(const std::string& from, const std::string& to, std::string& error);
// Whether the name itself is a symbolic link (or a junction).
bool IsLinkedFolder(const std::filesystem::path& folder);
// Removes the temporaries that killed saves of any file left in `folder` (a save that runs holds
// its own), unless the folder is a link.
void RemoveStaleSaveTemporaries(const std::filesystem::path& folder);

// The temporary file name a save of `fileName` uses in a folder whose names hold at most
// `nameMax` bytes: ".NAME.saving-FINGERPRINT-UNIQUE", with NAME cut to fit. `unique` is drawn
// at random for each save.
std::string SaveTemporaryName(const std::string& fileName, uint64_t unique, size_t nameMax = 255);

}  // namespace terramold
