// SPDX-License-Identifier: GPL-3.0-or-later
// The map formats, told apart by the file name's extension in any letter case. Open, save, drop
// and the command line all choose from this one table: a new format is one entry and its reader
// or writer.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "document/mapfile.h"

namespace terramold {

enum class MapFormat { Unknown, Pmk, Pmp };

struct MapFormatEntry {
    using Reader = FileReport (*)(Document&, const std::string& path, DocumentHost*);
    using Writer = FileReport (*)(const Document&, const std::string& path, DocumentHost*,
                                  const WriteOptions&);
    using LossList = std::vector<std::string> (*)(const Document&);

    MapFormat Id;
    const char* Name;        // "PMK", as info shows it
    const char* Extension;   // ".pmk"
    const char* Kind;        // what its files are called: "maps", "old polymaps"
    const char* Title;       // "old polymap": "The old polymap format cannot hold ..."
    const char* OpenFilter;  // the dialogs' entries, "Name|Pattern"
    const char* SaveFilter;
    // Whether the header's settings (name, jet fuel, grenades, medikits) are stored.
    bool HoldsSettings;
    // The value of LegacyMode for a map read from it.
    bool Legacy;
    Reader Read;      // null: cannot be opened
    Writer Write;     // null: cannot be saved
    LossList Losses;  // null: holds every map whole
};

// Every format, the editor's own first.
std::span<const MapFormatEntry> MapFormats();

// The entry for the path's extension; null when no format has it.
const MapFormatEntry* FindMapFormat(const std::string& path);
MapFormat FormatOfPath(const std::string& path);
// Whether a map can be read from (written to) `path`.
bool CanReadMapFrom(const std::string& path);
bool CanWriteMapTo(const std::string& path);

enum class FormatUse { Read, Write };
// ".pmk or .pmp" with the conjunction given, over the formats of that use.
std::string MapExtensions(FormatUse use, const char* conjunction);
// "Maps are .pmk files; old polymaps are .pmp files."
std::string MapKindsSentence(FormatUse use);
// The file dialogs' "Name|Pattern|..." list.
std::string MapDialogFilter(FormatUse use);
// The extension, without its dot, that a name typed without one gets.
std::string DefaultMapExtension();

// Whether two files of `format` hold the same map: equal but for the id each save draws anew.
bool SameMapFile(MapFormat format, std::span<const uint8_t> a, std::span<const uint8_t> b);
// The map a file of `format` holds, as a number, the id left out: equal for files SameMapFile
// finds the same.
uint64_t MapFileFingerprint(MapFormat format, std::span<const uint8_t> bytes);

// Reads a map of any readable format into `doc`, as opening it in the editor does: a .PMK file
// sets MapCompiled when its table names only its own polygons and clears LegacyMode, a .PMP file
// clears MapCompiled and sets LegacyMode. Then the counters are recounted.
FileReport ReadAnyMapFile(Document& doc, const std::string& path, DocumentHost* host = nullptr);
// The same for the bytes of a map file of the format given, held in memory (standard input);
// `name` names them in the messages.
FileReport ReadAnyMapBytes(Document& doc, std::span<const uint8_t> bytes, const std::string& name,
                           MapFormat format, DocumentHost* host = nullptr);
// The format of a map file's bytes, for a file without a name to tell it by: a .PMK file begins
// with its version, 11; an old polymap file is one record of 502112 bytes.
MapFormat SniffMapFormat(std::span<const uint8_t> bytes);

}  // namespace terramold
