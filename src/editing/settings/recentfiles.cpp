// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/settings/recentfiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "document/safefile.h"
#include "editing/settings/inifile.h"

namespace terramold {

namespace {

std::string KeyOf(int slot) {
    return "File" + std::to_string(slot);
}

}  // namespace

std::string RecentFiles::Caption(int slot) const {
    const std::string& p = Path(slot);
    return p.empty() ? std::string() : "&" + std::to_string(slot) + " " + p;
}

void RecentFiles::PutOnTop(const std::string& path) {
    int k = RecentFileSlots;
    for (int n = 1; n <= RecentFileSlots; ++n)
        if (Path(n) == path) k = n;  // with several equal slots the last one counts
    for (int m = k; m >= 2; --m) {
        // An empty slot above leaves this one as it was.
        if (!Path(m - 1).empty()) Paths[static_cast<size_t>(m - 1)] = Path(m - 1);
    }
    Paths[0] = path;
}

void RecentFiles::Forget(const std::string& path) {
    const auto kept = std::remove(Paths.begin(), Paths.end(), path);
    std::fill(kept, Paths.end(), std::string());
}

void RecentFiles::Read(const IniFile& ini) {
    for (int n = 1; n <= RecentFileSlots; ++n) {
        const std::string value = ini.ReadString(RecentFileSection, KeyOf(n), "");
        if (!value.empty()) Paths[static_cast<size_t>(n - 1)] = value;
    }
}

std::vector<std::string> RecentFiles::Write(IniFile& ini) const {
    std::vector<std::string> notKept;
    for (int n = 1; n <= RecentFileSlots; ++n)
        if (!Path(n).empty() && !ini.WriteString(RecentFileSection, KeyOf(n), Path(n)))
            notKept.push_back(Path(n));
    return notKept;
}

}  // namespace terramold
