// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the window that cannot be opened are refused in one box that fits on the
// screen however many there were.
#include <gtest/gtest.h>

#include "editing/lifecycle/dropfiles.h"
#include "support/fakeview.h"

namespace terramold::test {
namespace {

TEST(DroppedFiles, ARefusalNamesAFewAndCountsTheRest) {
    const struct {
        size_t files;
        size_t named;
        const char* rest;
    } cases[] = {{1, 1, nullptr},
                 {11, 11, nullptr},
                 {12, 10, "... and 2 more"},
                 {1000, 10, "... and 990 more"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.files);
        EditorFixture f("drop");
        f.StartUp();
        std::vector<std::string> paths;
        for (size_t i = 0; i < k.files; ++i)
            paths.push_back((f.Root / ("notes" + std::to_string(i) + ".txt")).string());
        EXPECT_FALSE(DropFilesOnWindow(*f.E, paths));
        ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
        const std::string text = f.Dialogs.Texts()[0];
        size_t named = 0;
        for (const std::string& p : paths)
            named += text.find(p + "\n") != std::string::npos || text.ends_with(p);
        EXPECT_EQ(named, k.named);
        if (k.rest) {
            EXPECT_TRUE(text.ends_with(std::string("\n") + k.rest));
        }
        EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 13);
    }
}

}  // namespace
}  // namespace terramold::test
