#include "editing/recentfiles.h"

namespace terramold {

std::string RecentFiles::Caption(int slot) const {
    const std::string& p = Path(slot);
    return p.empty() ? std::string() : "&" + std::to_string(slot) + " " + p;
}

void RecentFiles::RegistFileNameToHistory(const std::string& path) {
    int k = RecentFileSlots;
    for (int n = 1; n <= RecentFileSlots; ++n)
        if (Path(n) == path) k = n;  // with several equal slots the last one counts
    for (int m = k; m >= 2; --m) {
        // An empty slot above leaves this one as it was.
        if (!Path(m - 1).empty()) Paths[static_cast<size_t>(m - 1)] = Path(m - 1);
    }
    Paths[0] = path;
}

}  // namespace terramold
