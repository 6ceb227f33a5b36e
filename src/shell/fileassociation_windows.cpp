// SPDX-License-Identifier: GPL-3.0-or-later
// The file association on Windows: the keys of the user's classes registry.
#include <QDir>

#include "editing/options/registryassociation.h"
#include "shell/fileassociation.h"

namespace terramold {

namespace {

std::string Associate(const QString& program, bool relate) {
    const auto registry = UserFileTypeRegistry();
    if (!registry) return "This system keeps no registry of file types.";
    RegistryFileAssociation association(*registry, QDir::toNativeSeparators(program).toStdString());
    return relate ? association.Relate() : association.Release();
}

}  // namespace

std::string DesktopFileAssociation::Relate() {
    return Associate(program_, true);
}

std::string DesktopFileAssociation::Release() {
    return Associate(program_, false);
}

}  // namespace terramold
