// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/scenerylist.h"

namespace terramold {

AddSceneryResult AddCustomScenery(Document& doc, const std::string& name, DocumentHost* host,
                                  int32_t fileDate) {
    if (doc.SceneryCount() >= MaxSceneries) return AddSceneryResult::ListFull;
    if (name.size() > static_cast<size_t>(SceneryNameCapacity))
        return AddSceneryResult::NameTooLong;
    doc.Scenery.Names.push_back(name);
    doc.Scenery.FileDates.push_back(fileDate);
    const int e = doc.SceneryCount();
    int32_t w = 0, h = 0;
    if (host && host->LoadSceneryImage(e, name, w, h)) {
        doc.Scenery.Widths[static_cast<size_t>(e)] = w;
        doc.Scenery.Heights[static_cast<size_t>(e)] = h;
    }
    return AddSceneryResult::Added;
}

}  // namespace terramold
