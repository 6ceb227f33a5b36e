// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs' type lists as the editor writes them, and the extension each type gives.
#include "editing/dialogs.h"

#include <gtest/gtest.h>

namespace terramold {
namespace {

TEST(FileFilters, TheWrittenFormGivesNamesAndPatterns) {
    EXPECT_EQ(ParseFileFilters("Korvan Map File (*.PMK)|*.PMK|Old Polymap File (*.PMP)|*.PMP"),
              (std::vector<FileFilter>{{"Korvan Map File (*.PMK)", "*.PMK"},
                                       {"Old Polymap File (*.PMP)", "*.PMP"}}));
    EXPECT_EQ(ParseFileFilters("Images|*.bmp;*.png"),
              (std::vector<FileFilter>{{"Images", "*.bmp;*.png"}}));
    // A name without its pattern is no type.
    EXPECT_TRUE(ParseFileFilters("Lonely").empty());
}

TEST(FileFilters, ATypeGivesTheExtensionOfItsOnePattern) {
    struct Case {
        const char* Pattern;
        const char* Extension;
    };
    for (const Case c :
         {Case{"*.PMP", "pmp"}, Case{"*.pmk", "pmk"}, Case{"*.BMP", "bmp"}, Case{"*.bmp;*.png", ""},
          Case{"*.*", ""}, Case{"*", ""}, Case{"map.pmk", ""}, Case{"*.tar.gz", ""}})
        EXPECT_EQ(ExtensionOfFilter({"x", c.Pattern}), c.Extension) << c.Pattern;
}

}  // namespace
}  // namespace terramold
