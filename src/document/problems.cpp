#include "document/problems.h"

namespace terramold {

void Problems::Add(const std::string& kind, const std::string& message) {
    for (auto& e : entries_) {
        if (e.Kind == kind) {
            ++e.Count;
            return;
        }
    }
    entries_.push_back({kind, message, 1});
}

std::vector<std::string> Problems::Lines() const {
    std::vector<std::string> lines;
    for (const auto& e : entries_) {
        std::string line = e.First;
        if (e.Count > 1) line += " (and " + std::to_string(e.Count - 1) + " more like it)";
        lines.push_back(line);
    }
    return lines;
}

}  // namespace terramold
