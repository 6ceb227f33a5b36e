// SPDX-License-Identifier: GPL-3.0-or-later
// The about text: the one version, the licence, and the libraries with theirs, the same ones,
// in the same order, as the licence file the Windows build carries.
#include "editing/about.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "document/version.h"

using namespace terramold;

namespace {

TEST(About, NamesTheVersionTheLicenceAndEveryLibraryWithItsLicence) {
    const std::string text = AboutText("6.4.2");
    EXPECT_EQ(text.rfind(std::string("Korvan Terramold ") + Version + "\n", 0), 0u) << text;
    EXPECT_NE(text.find("GNU General Public License"), std::string::npos);
    EXPECT_NE(text.find("version 3 of the License, or (at your option) any later version"),
              std::string::npos);
    EXPECT_NE(text.find("  Qt 6.4.2: LGPL-3.0-only\n"), std::string::npos) << text;
    for (const ThirdPartyLibrary& l : ThirdPartyLibraries())
        EXPECT_NE(text.find(std::string(": ") + l.Licence), std::string::npos) << l.Name;
    EXPECT_NE(text.find("THIRD-PARTY-LICENSES.txt"), std::string::npos);
}

TEST(About, TheLibrariesAreThoseOfTheLicenceFileInItsOrder) {
    std::ifstream in(std::string(TERRAMOLD_SOURCE_DIR) + "/THIRD-PARTY-LICENSES.txt");
    ASSERT_TRUE(in) << TERRAMOLD_SOURCE_DIR;
    // The file's contents: "  N. Name (note): licence".
    const std::regex entry(R"(^  (\d+)\. (.+)$)");
    std::vector<std::string> listed;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, entry)) listed.push_back(m[2]);
        if (!listed.empty() && line.rfind("=====", 0) == 0) break;  // the texts begin
    }
    const auto& libraries = ThirdPartyLibraries();
    ASSERT_EQ(listed.size(), libraries.size());
    for (size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(listed[i].rfind(libraries[i].Name, 0), 0u) << listed[i];
}

}  // namespace
