// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/readsteps.h"

#include "document/safefile.h"

namespace terramold {

std::vector<uint8_t>& MapBytesBuffer() {
    thread_local std::vector<uint8_t> buffer;
    // No map comes near this; a larger buffer (a large file that was no map) is not kept.
    constexpr size_t Kept = size_t{8} << 20;
    if (buffer.capacity() > Kept) std::vector<uint8_t>().swap(buffer);
    return buffer;
}

FileReport ReadAndAdopt(Document& doc, const std::string& path, MapParser parse) {
    std::vector<uint8_t>& bytes = MapBytesBuffer();
    FileReport r;
    if (!ReadWholeFile(path, bytes, r.Error, MaxMapFileBytes)) return r;
    return AdoptBytes(doc, bytes, path, parse);
}

FileReport AdoptBytes(Document& doc, std::span<const uint8_t> bytes, const std::string& path,
                      MapParser parse) {
    FileReport r;
    Document parsed;
    parsed.Settings = doc.Settings;
    r = parse(bytes, parsed);
    if (!r.Ok) {
        r.Error = path + ": " + r.Error;
        return r;
    }
    for (auto& w : r.Warnings) w = path + ": " + w;
    doc.Map = std::move(parsed.Map);
    doc.Spawns = std::move(parsed.Spawns);
    doc.Props = std::move(parsed.Props);
    doc.Colliders = std::move(parsed.Colliders);
    doc.Settings = std::move(parsed.Settings);
    doc.TextureName = std::move(parsed.TextureName);
    // Sizes belong to the list's slots: an entry whose image cannot be loaded keeps the size
    // its slot held before, so a scenery placed from it still has one.
    doc.Scenery.Names = std::move(parsed.Scenery.Names);
    doc.Scenery.FileDates = std::move(parsed.Scenery.FileDates);
    return r;
}

void CheckTextureName(Problems& problems, uint8_t lengthByte) {
    if (lengthByte > TextureNameCapacity)
        problems.Add("texture", "the texture name's length byte is " + std::to_string(lengthByte) +
                                    "; 24 characters are read");
}

void CheckDivision(Problems& problems, int32_t division) {
    if (division <= 0)
        problems.Add("division", "the sector size is " + std::to_string(division) +
                                     "; compile the map to make it sound");
}

void CheckSpawnPoint(Problems& problems, int slot, const TMapSpawnPoint& spawn) {
    if (spawn.Active && (spawn.Team < 0 || spawn.Team >= SpawnTypeCount))
        problems.Add("team", "spawn point " + std::to_string(slot) + " has type " +
                                 std::to_string(spawn.Team) + ", which names no spawn type");
}

void ReportWaypoint(Problems& problems, int slot, const TMapWaypoint& w) {
    if (w.ConnectionsNum < 0 || w.ConnectionsNum > MaxConnections) {
        problems.Add("connnum", "waypoint " + std::to_string(slot) + " says it has " +
                                    std::to_string(w.ConnectionsNum) +
                                    " connections; none of them is followed");
        return;
    }
    for (int c = 0; c < w.ConnectionsNum; ++c) {
        if (w.Connections[c] < 1 || w.Connections[c] > MaxWaypoints)
            problems.Add("connection", "waypoint " + std::to_string(slot) + " leads to " +
                                           std::to_string(w.Connections[c]) +
                                           ", which names no waypoint slot");
    }
}

void ReportCellEntries(Problems& problems, int i, int j, const TSectorCell& cell,
                       int32_t polyCount) {
    for (int e = 0; e < cell.Count; ++e) {
        if (cell.Polys[e] < 1 || cell.Polys[e] > polyCount)
            problems.Add("cell", "sector (" + std::to_string(i) + ", " + std::to_string(j) +
                                     ") lists polygon " + std::to_string(cell.Polys[e]) +
                                     ", which the map does not have");
    }
}

std::vector<std::string> LoadSceneryImages(Document& doc, DocumentHost* host) {
    std::vector<std::string> missing;
    if (!host) return missing;
    const LookupRun run(host);
    const int count = doc.SceneryCount() < MaxSceneries ? doc.SceneryCount() : MaxSceneries;
    for (int e = 1; e <= count; ++e) {
        int32_t w = 0, h = 0;
        const std::string& name = doc.Scenery.Names[static_cast<size_t>(e)];
        if (host->LoadSceneryImage(e, name, w, h)) {
            doc.Scenery.Widths[static_cast<size_t>(e)] = w;
            doc.Scenery.Heights[static_cast<size_t>(e)] = h;
        } else {
            missing.push_back(name);
        }
    }
    return missing;
}

}  // namespace terramold
