// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/mapformats.h"

#include "document/polymapfile.h"
#include "document/safefile.h"

namespace terramold {

MapFormat FormatOfPath(const std::string& path) {
    std::string ext = PathToUtf8(PathFromUtf8(path).extension());
    for (char& c : ext) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (ext == ".PMK") return MapFormat::Pmk;
    if (ext == ".PMP") return MapFormat::Pmp;
    return MapFormat::Unknown;
}

FileReport ReadAnyMapFile(Document& doc, const std::string& path, DocumentHost* host) {
    FileReport r;
    switch (FormatOfPath(path)) {
        case MapFormat::Pmk:
            r = ReadMapFile(doc, path, host);
            if (r.Ok) doc.LegacyMode = false;
            break;
        case MapFormat::Pmp:
            r = ReadPolymapFile(doc, path, host);
            if (r.Ok) doc.LegacyMode = true;
            break;
        case MapFormat::Unknown:
            r.Error = path + ": not a map file name: maps end in .pmk, old polymaps in .pmp";
            return r;
    }
    if (r.Ok) doc.Recount();
    return r;
}

}  // namespace terramold
