// SPDX-License-Identifier: GPL-3.0-or-later
// The five most recently opened or saved map files, slot 1 the most recent, shown as the menu
// of "  Load Map " and kept in the settings file's section "RecentFile".
#pragma once

#include <array>
#include <string>
#include <vector>

namespace terramold {

class IniFile;

inline constexpr int RecentFileSlots = 5;
inline constexpr const char* RecentFileSection = "RecentFile";

struct RecentFiles {
    // Slot n is Paths[n - 1]; an empty path is an empty, hidden slot.
    std::array<std::string, RecentFileSlots> Paths;

    const std::string& Path(int slot) const { return Paths[static_cast<size_t>(slot - 1)]; }
    // The menu item's caption: "&" + slot + " " + path, or empty for an empty slot.
    std::string Caption(int slot) const;
    // Puts `path` at the top. The entries above its old place (or all of them, when it was not in
    // the list) move down one slot; equal means equal character for character.
    void PutOnTop(const std::string& path);
    // Takes `path` out of the list; the entries below it move up.
    void Forget(const std::string& path);

    // Keys "File1".."File5": a key that is missing or empty leaves its slot empty.
    void Read(const IniFile& ini);
    // Writes the slots that are not empty; an empty slot leaves its key as it was. The paths a
    // settings file cannot keep (a line break in them, a blank at an end); the others are
    // written.
    std::vector<std::string> Write(IniFile& ini) const;
};

}  // namespace terramold
