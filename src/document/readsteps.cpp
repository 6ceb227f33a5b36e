#include "document/readsteps.h"

#include "document/safefile.h"

namespace terramold {

FileReport ReadAndAdopt(Document& doc, const std::string& path, MapParser parse) {
    std::vector<uint8_t> bytes;
    FileReport r;
    if (!ReadWholeFile(path, bytes, r.Error, MaxMapFileBytes)) return r;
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
    doc.Scenery = std::move(parsed.Scenery);
    return r;
}

std::vector<std::string> LoadSceneryImages(Document& doc, DocumentHost* host) {
    std::vector<std::string> missing;
    if (!host) return missing;
    for (int e = 1; e <= doc.SceneryCount(); ++e) {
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

void FinishRead(Document& doc, DocumentHost* host, FileReport& r) {
    doc.ApplyBackgroundColorBoxes();
    if (!host) return;
    if (!host->RefreshVertexBuffers()) {
        r.Ok = false;
        r.Fatal = true;
        r.Error = "Error updating Vertex Buffer.";
        return;
    }
    host->SaveUndo();
}

}  // namespace terramold
