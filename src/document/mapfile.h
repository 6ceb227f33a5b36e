// SPDX-License-Identifier: GPL-3.0-or-later
// The .PMK map file: a fixed sequence of blocks, read and written front to back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/documenthost.h"

namespace terramold {

// The outcome of reading or writing a file. A refused file leaves the open document as it was;
// warnings describe what was kept although it is not sound (one line per kind of problem).
struct FileReport {
    bool Ok = false;
    std::string Error;  // names the file and what is wrong
    std::vector<std::string> Warnings;
    // What each warning is about, the kind of Problems it was gathered under ("style",
    // "trailing"); the same length as Warnings.
    std::vector<std::string> WarningKinds;
    int32_t Version = 0;          // as the file says
    int32_t SectorHalfWidth = 0;  // N of the file's sector table
};

struct WriteOptions {
    std::optional<int32_t> RandomId;  // fixed id for comparable output; drawn at random otherwise
    bool FlushToDisk = true;          // false for a file that need not outlive a crash
    // The last polygons left out: one still being drawn is no polygon of the map yet.
    int32_t PolygonsLeftOut = 0;
};

// No valid map file comes near this; larger files are refused before they are read.
inline constexpr uint64_t MaxMapFileBytes = 64ull << 20;

// Checks and decodes the bytes of a map file into `out`, which should be a fresh document (its
// settings are the controls' state before the read). `out` is unusable when this fails.
FileReport ParseMapBytes(std::span<const uint8_t> bytes, Document& out);

// Reads the file into `doc`. The file is checked whole before anything of `doc` changes; then the
// texture and the scenery images are loaded through `host`. The device's buffers and the undo
// history are the caller's: a reader only turns bytes into a document and its problems.
FileReport ReadMapFile(Document& doc, const std::string& path, DocumentHost* host = nullptr);

// The same for the bytes of a map file held in memory; `name` names them in the messages.
FileReport ReadMapBytes(Document& doc, std::span<const uint8_t> bytes, const std::string& name,
                        DocumentHost* host = nullptr);
// The bytes of the document as a map file. Fails, with nothing produced, when the map has more
// polygons or scenery entries than a file holds; the settings are written as they stand (the
// save command checks their texts first).
FileReport EncodeMapFile(const Document& doc, std::vector<uint8_t>& bytes,
                         DocumentHost* host = nullptr, const WriteOptions& options = {});

// Writes the map file through a temporary file beside `path`: a failed save never damages the
// file that was there.
FileReport WriteMapFile(const Document& doc, const std::string& path, DocumentHost* host = nullptr,
                        const WriteOptions& options = {});

// A uniformly drawn header id, 0..999999.
int32_t DrawRandomId();

}  // namespace terramold
