// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/commandline.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace terramold {

std::string SystemWord(const std::vector<std::string>& words, const QString& shown) {
    for (size_t i = words.size(); i-- > 1;)
        if (QString::fromUtf8(words[i].data(), static_cast<qsizetype>(words[i].size())) == shown)
            return words[i];
    return shown.toStdString();
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), ec);
    return ec ? path : PathToUtf8(absolute);
}

}  // namespace terramold
