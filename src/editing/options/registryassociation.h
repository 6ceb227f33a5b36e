// SPDX-License-Identifier: GPL-3.0-or-later
// "Relate pmk" and "Release" in a registry of file types (Windows): .pmk files open with this
// editor, for the current user, and Release takes back what Relate wrote and nothing else.
#pragma once

#include <string>
#include <vector>

#include "editing/options/options.h"
#include "platform/registry.h"

namespace terramold {

struct RegistryEntry {
    std::string Key;    // below the registry's root
    std::string Value;  // the key's default value
};

// The keys Relate writes, in order, for the editor at `program` (a native absolute path).
std::vector<RegistryEntry> PmkRegistryEntries(const std::string& program);

class RegistryFileAssociation final : public FileAssociationService {
  public:
    RegistryFileAssociation(FileTypeRegistry& registry, std::string program)
        : registry_(registry), program_(std::move(program)) {}
    // Writes the keys (made when missing, their values overwritten).
    std::string Relate() override;
    // Removes the values Relate wrote: every value of the editor's own type, and the map type's
    // when it still names the editor's type (another program may have taken .pmk since); then
    // the keys that are left empty. Whatever else those keys hold stays.
    std::string Release() override;

  private:
    FileTypeRegistry& registry_;
    std::string program_;
};

}  // namespace terramold
