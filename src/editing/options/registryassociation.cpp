// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/options/registryassociation.h"

namespace terramold {

namespace {

constexpr const char* MapType = ".pmk";
constexpr const char* EditorType = "Terramold";

std::string Failed(const FileTypeRegistry& registry, const std::string& what,
                   const std::string& error) {
    return "The file association could not be " + what + " the registry (" + registry.RootName() +
           "): " + error + ".";
}

}  // namespace

std::vector<RegistryEntry> PmkRegistryEntries(const std::string& program) {
    return {
        {MapType, EditorType},
        {EditorType, EditorType},
        {std::string(EditorType) + "\\DefaultIcon", program + ",0"},
        {std::string(EditorType) + "\\shell\\open\\command", "\"" + program + "\" \"%1\""},
    };
}

std::string RegistryFileAssociation::Relate() {
    std::string error;
    for (const RegistryEntry& entry : PmkRegistryEntries(program_))
        if (!registry_.SetDefaultValue(entry.Key, entry.Value, error)) {
            registry_.AnnounceChange();
            return Failed(registry_, "written to", error);
        }
    registry_.AnnounceChange();
    return {};
}

std::string RegistryFileAssociation::Release() {
    std::string error;
    const std::string editor = EditorType;
    bool ok = true;
    if (registry_.DefaultValue(MapType) == editor)
        ok = registry_.RemoveDefaultValue(MapType, error);
    // Innermost first, so that each key is empty when its turn comes.
    const char* const keys[] = {"\\shell\\open\\command", "\\shell\\open", "\\shell",
                                "\\DefaultIcon", ""};
    for (const char* key : keys) {
        if (!ok) break;
        ok = registry_.RemoveDefaultValue(editor + key, error) &&
             registry_.RemoveKeyIfEmpty(editor + key, error);
    }
    ok = ok && registry_.RemoveKeyIfEmpty(MapType, error);
    registry_.AnnounceChange();
    return ok ? std::string() : Failed(registry_, "removed from", error);
}

}  // namespace terramold
