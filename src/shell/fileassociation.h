// SPDX-License-Identifier: GPL-3.0-or-later
// "Relate pmk" and "Release": this editor as the program that opens map files. On a Linux
// desktop it is done per user, the desktop's own way: a shared-mime-info package gives *.pmk a
// type of its own, a desktop entry opens such a file with this editor, the desktop's databases
// are brought up to date and the entry becomes the type's default application. On Windows the
// file-type keys go to the user's part of the classes registry. Release removes what Relate
// made, and nothing else.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "editing/options/options.h"

namespace terramold {

inline constexpr const char* PmkMimeType = "application/x-korvan-map";
inline constexpr const char* PmkDesktopId = "terramold-pmk.desktop";
inline constexpr const char* PmkMimePackage = "terramold-pmk.xml";

// The Exec value of a desktop entry that opens a file with `program`: the path quoted and
// escaped by the entry's rules, then " %f". None for a path no entry can carry safely (not
// absolute, not valid text, or holding a control character).
std::optional<QString> DesktopExecLine(const QString& program);

class DesktopFileAssociation final : public FileAssociationService {
  public:
    // `program` is the editor's executable (absolute).
    explicit DesktopFileAssociation(QString program);
    std::string Relate() override;
    std::string Release() override;

  private:
    QString program_;
};

}  // namespace terramold
