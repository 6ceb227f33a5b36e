// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/fileassociation.h"

#include <QDir>

namespace terramold {

std::optional<QString> DesktopExecLine(const QString& program) {
    if (program.isEmpty() || !QDir::isAbsolutePath(program)) return std::nullopt;
    // Text that does not survive the round trip through UTF-8 is no valid entry value.
    if (QString::fromUtf8(program.toUtf8()) != program) return std::nullopt;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return std::nullopt;
        // Inside a quoted argument these four take a backslash.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    // The entry's string escapes come first when it is read: every backslash is doubled again.
    // A literal percent sign is "%%", or it would be taken for a field code.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return quoted + QStringLiteral(" %f");
}

DesktopFileAssociation::DesktopFileAssociation(QString program) : program_(std::move(program)) {}

}  // namespace terramold
