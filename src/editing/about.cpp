// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/about.h"

#include "document/version.h"
#include "editing/dialogs.h"

namespace terramold {

const std::vector<ThirdPartyLibrary>& ThirdPartyLibraries() {
    static const std::vector<ThirdPartyLibrary> libraries = {
        {"Qt", "LGPL-3.0-only"},
        {"zlib", "Zlib"},
        {"libpng", "libpng-2.0"},
        {"FreeType", "FTL"},
        {"HarfBuzz", "MIT"},
        {"libjpeg-turbo", "IJG AND BSD-3-Clause AND Zlib"},
        {"PCRE2", "BSD-3-Clause"},
        {"double-conversion", "BSD-3-Clause"},
        {"The MinGW-w64 runtime and winpthreads", "ZPL-2.1 AND MIT AND BSD-3-Clause"},
        {"The GCC runtime libraries", "GPL-3.0-or-later WITH GCC-exception-3.1"},
    };
    return libraries;
}

std::string AboutText(const std::string& qtVersion) {
    std::string text = std::string(ApplicationTitle) + " " + Version +
                       "\nThe map editor of Korvan.\n\n"
                       "Terramold is free software: you can redistribute it and/or modify it "
                       "under the terms of the GNU General Public License as published by the "
                       "Free Software Foundation, either version 3 of the License, or (at your "
                       "option) any later version. It comes with NO WARRANTY, to the extent "
                       "permitted by law; the licence (COPYING) says more.\n\n"
                       "Built on these libraries, each under its own licence:\n";
    for (const ThirdPartyLibrary& l : ThirdPartyLibraries()) {
        std::string name = l.Name;
        if (name == "Qt" && !qtVersion.empty()) name += " " + qtVersion;
        text += "  " + name + ": " + l.Licence + "\n";
    }
    text +=
        "\nThe Windows build holds them in its programs and carries their licences in "
        "THIRD-PARTY-LICENSES.txt beside them (the runtimes are the Windows build's only); "
        "elsewhere the system's own copies are used, with their licences in the system's "
        "packages.";
    return text;
}

}  // namespace terramold
