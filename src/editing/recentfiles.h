// The five most recently opened or saved map files, slot 1 the most recent.
#pragma once

#include <array>
#include <string>

namespace terramold {

inline constexpr int RecentFileSlots = 5;

struct RecentFiles {
    // Slot n is Paths[n - 1]; an empty path is an empty, hidden slot.
    std::array<std::string, RecentFileSlots> Paths;

    const std::string& Path(int slot) const { return Paths[static_cast<size_t>(slot - 1)]; }
    // The menu item's caption: "&" + slot + " " + path, or empty for an empty slot.
    std::string Caption(int slot) const;
    // Puts `path` at the top. The entries above its old place (or all of them, when it was not in
    // the list) move down one slot; equal means equal character for character.
    void RegistFileNameToHistory(const std::string& path);
};

}  // namespace terramold
