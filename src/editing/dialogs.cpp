// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/dialogs.h"

namespace terramold {

std::vector<FileFilter> ParseFileFilters(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) filters.push_back({parts[i], parts[i + 1]});
    return filters;
}

std::string ExtensionOfFilter(const FileFilter& filter) {
    const std::string& p = filter.Pattern;
    if (p.size() < 3 || p.compare(0, 2, "*.") != 0) return {};
    std::string ext = p.substr(2);
    for (char& c : ext) {
        if (c == '*' || c == '?' || c == ';' || c == '.' || c == ' ') return {};
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ext;
}

int UserDialogs::CheckMenu(const std::vector<MenuItem>& items) {
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (const MenuItem& i : items) texts.push_back(i.Text);
    return PopupMenu(texts);
}

}  // namespace terramold
