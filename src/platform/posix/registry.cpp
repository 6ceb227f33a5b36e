// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry.h"

namespace terramold {

std::unique_ptr<FileTypeRegistry> UserFileTypeRegistry() {
    // A POSIX desktop keeps file types in files of its own (shared-mime-info, desktop entries).
    return nullptr;
}

}  // namespace terramold
