// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/mapformats.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "document/maptypes.h"
#include "document/polymapfile.h"
#include "document/safefile.h"

namespace terramold {

namespace {

FileReport WritePolymap(const Document& doc, const std::string& path, DocumentHost*,
                        const WriteOptions& options) {
    return WritePolymapFile(doc, path, options);
}

const MapFormatEntry Formats[] = {
    {.Id = MapFormat::Pmk,
     .Name = "PMK",
     .Extension = ".pmk",
     .Kind = "maps",
     .Title = "Korvan map",
     .OpenFilter = "Korvan Map File (*.PMK)|*.PMK",
     .SaveFilter = "Korvan Map File (*.PMK)|*.PMK",
     .HoldsSettings = true,
     .Legacy = false,
     .Read = ReadMapFile,
     .Write = WriteMapFile,
     .Losses = nullptr},
    {.Id = MapFormat::Pmp,
     .Name = "PMP",
     .Extension = ".pmp",
     .Kind = "old polymaps",
     .Title = "old polymap",
     .OpenFilter = "Polymap File (*.PMP)|*.PMP",
     .SaveFilter = "Old Polymap File (*.PMP)|*.PMP",
     .HoldsSettings = false,
     .Legacy = true,
     .Read = ReadPolymapFile,
     .Write = WritePolymap,
     .Losses = PolymapLosses},
};

bool SameLetters(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return i == a.size() && b[i] == '\0';
}

bool Serves(const MapFormatEntry& f, FormatUse use) {
    return use == FormatUse::Read ? f.Read != nullptr : f.Write != nullptr;
}

}  // namespace

std::span<const MapFormatEntry> MapFormats() {
    return Formats;
}

const MapFormatEntry* FindMapFormat(const std::string& path) {
    const std::string ext = PathToUtf8(PathFromUtf8(path).extension());
    for (const MapFormatEntry& f : Formats)
        if (SameLetters(ext, f.Extension)) return &f;
    return nullptr;
}

MapFormat FormatOfPath(const std::string& path) {
    const MapFormatEntry* f = FindMapFormat(path);
    return f ? f->Id : MapFormat::Unknown;
}

bool CanReadMapFrom(const std::string& path) {
    const MapFormatEntry* f = FindMapFormat(path);
    return f && f->Read;
}

bool CanWriteMapTo(const std::string& path) {
    const MapFormatEntry* f = FindMapFormat(path);
    return f && f->Write;
}

std::string MapExtensions(FormatUse use, const char* conjunction) {
    std::vector<const char*> exts;
    for (const MapFormatEntry& f : Formats)
        if (Serves(f, use)) exts.push_back(f.Extension);
    std::string text;
    for (size_t i = 0; i < exts.size(); ++i) {
        if (i > 0) text += i + 1 == exts.size() ? std::string(" ") + conjunction + " " : ", ";
        text += exts[i];
    }
    return text;
}

std::string MapKindsSentence(FormatUse use) {
    std::string text;
    for (const MapFormatEntry& f : Formats) {
        if (!Serves(f, use)) continue;
        text += std::string(text.empty() ? "" : "; ") + f.Kind + " are " + f.Extension + " files";
    }
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text + ".";
}

std::string MapDialogFilter(FormatUse use) {
    std::string text;
    for (const MapFormatEntry& f : Formats) {
        if (!Serves(f, use)) continue;
        text += std::string(text.empty() ? "" : "|") +
                (use == FormatUse::Read ? f.OpenFilter : f.SaveFilter);
    }
    return text;
}

std::string DefaultMapExtension() {
    return Formats[0].Extension + 1;
}

FileReport ReadAnyMapFile(Document& doc, const std::string& path, DocumentHost* host) {
    const MapFormatEntry* f = FindMapFormat(path);
    if (!f || !f->Read) {
        FileReport r;
        std::string kinds;
        for (const MapFormatEntry& g : Formats) {
            if (!g.Read) continue;
            kinds += std::string(kinds.empty() ? "" : ", ") + g.Kind +
                     (kinds.empty() ? " end in " : " in ") + g.Extension;
        }
        r.Error = path + ": not a map file name: " + kinds;
        return r;
    }
    FileReport r = f->Read(doc, path, host);
    if (r.Ok) {
        doc.LegacyMode = f->Legacy;
        doc.Recount();
    }
    return r;
}

FileReport ReadAnyMapBytes(Document& doc, std::span<const uint8_t> bytes, const std::string& name,
                           MapFormat format, DocumentHost* host) {
    const bool legacy = format == MapFormat::Pmp;
    FileReport r =
        legacy ? ReadPolymapBytes(doc, bytes, name, host) : ReadMapBytes(doc, bytes, name, host);
    if (r.Ok) {
        doc.LegacyMode = legacy;
        doc.Recount();
    }
    return r;
}

MapFormat SniffMapFormat(std::span<const uint8_t> bytes) {
    int32_t version = 0;
    if (bytes.size() >= sizeof version) std::memcpy(&version, bytes.data(), sizeof version);
    if (version != MapVersion && bytes.size() >= PolymapRecordSize) return MapFormat::Pmp;
    return MapFormat::Pmk;
}

namespace {

// Where a file of `format` keeps the id each save draws, four bytes; `size` for none.
size_t RandomIdAt(MapFormat format, size_t size) {
    // A .pmk file has its version before the header.
    const size_t id = format == MapFormat::Pmp   ? PolymapRandomIdOffset
                      : format == MapFormat::Pmk ? 4 + offsetof(TMapOptions, RandomId)
                                                 : size;
    return id + 4 > size ? size : id;
}

}  // namespace

uint64_t MapFileFingerprint(MapFormat format, std::span<const uint8_t> bytes) {
    const size_t id = RandomIdAt(format, bytes.size());
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (size_t i = 0; i < bytes.size(); ++i)
        if (i < id || i >= id + 4) h = (h ^ bytes[i]) * 1099511628211ull;
    return h ^ bytes.size();
}

bool SameMapFile(MapFormat format, std::span<const uint8_t> a, std::span<const uint8_t> b) {
    if (a.size() != b.size()) return false;
    const size_t id = RandomIdAt(format, a.size());
    if (id == a.size()) return std::equal(a.begin(), a.end(), b.begin());
    return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(id), b.begin()) &&
           std::equal(a.begin() + static_cast<std::ptrdiff_t>(id + 4), a.end(),
                      b.begin() + static_cast<std::ptrdiff_t>(id + 4));
}

}  // namespace terramold
