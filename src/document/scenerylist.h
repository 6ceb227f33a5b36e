// SPDX-License-Identifier: GPL-3.0-or-later
// The map's scenery list: numbered image names that placed sceneries refer to by number.
#pragma once

#include <string>

#include "document/document.h"
#include "document/documenthost.h"

namespace terramold {

enum class AddSceneryResult { Added, ListFull, NameTooLong };

// Appends `name` (Windows-1252 bytes) and loads its image through the host. An image that cannot
// be loaded still becomes an entry. Refused, with nothing changed, when the list holds 1000
// entries or the name is longer than a map file can store.
AddSceneryResult AddCustomScenery(Document& doc, const std::string& name, DocumentHost* host,
                                  int32_t fileDate = 0);

}  // namespace terramold
