// SPDX-License-Identifier: GPL-3.0-or-later
// The older .PMP polymap file: one fixed record of 502112 bytes.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "document/mapfile.h"

namespace terramold {

inline constexpr int LegacyMaxPolygons = 400;
inline constexpr int LegacyMaxSpawns = 32;
inline constexpr int LegacyMaxProps = 255;
inline constexpr int LegacyMaxWaypoints = 500;
inline constexpr int LegacySectorsNum = 15;
inline constexpr int LegacyCellEntries = 200;
inline constexpr int LegacyCatalogueSize = 72;
inline constexpr size_t PolymapRecordSize = 502112;
// Where the record keeps the id each save draws.
inline constexpr size_t PolymapRandomIdOffset = 444060;
inline constexpr int LegacyFileNameLimit = 20;

// The scenery images that legacy style numbers 1..72 stand for.
extern const char* const SceneryCatalogue[LegacyCatalogueSize];

// Checks and decodes a polymap record into `out` (a fresh document whose settings are the
// controls' state). Images are not loaded here.
FileReport ParsePolymapBytes(std::span<const uint8_t> bytes, Document& out);

// Reads a .PMP file into `doc`. Catalogue images that cannot be loaded are reported once, in one
// warning; the rest of the map is read all the same.
FileReport ReadPolymapFile(Document& doc, const std::string& path, DocumentHost* host = nullptr);
// The same for the bytes of such a file held in memory; `name` names them in the messages.
FileReport ReadPolymapBytes(Document& doc, std::span<const uint8_t> bytes, const std::string& name,
                            DocumentHost* host = nullptr);

// What the old format cannot hold of this document, one line each, so that the caller can ask
// before writing. Empty when nothing would be lost.
std::vector<std::string> PolymapLosses(const Document& doc);

// The record for the document. Refuses more than 400 polygons.
FileReport EncodePolymapFile(const Document& doc, std::vector<uint8_t>& bytes,
                             const WriteOptions& options = {});

// Writes the record at `path` (through a temporary file beside it). Refuses a file name longer
// than 20 characters with "Map filename too long. Map not saved".
FileReport WritePolymapFile(const Document& doc, const std::string& path,
                            const WriteOptions& options = {});

}  // namespace terramold
