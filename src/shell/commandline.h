// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's command line as the system gave it. Qt hands the words over as text, decoded as
// UTF-8; a Linux file name is its bytes and need not be UTF-8 (a map called "caf\xE9.pmk"), so
// the file named on the command line is taken from the system's own words.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace terramold {

// The word of `words` (the system's, from CommandLineWords; words[0] the program) that Qt shows as
// `shown`; `shown` as UTF-8 when none is.
std::string SystemWord(const std::vector<std::string>& words, const QString& shown);

// `path` (UTF-8, or the system's bytes) made absolute against the current folder.
std::string AbsolutePath(const std::string& path);

}  // namespace terramold
