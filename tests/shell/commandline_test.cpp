// SPDX-License-Identifier: GPL-3.0-or-later
// The file named on the editor's command line, as the system gave its bytes.
#include "shell/commandline.h"

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>

namespace terramold {
namespace {

TEST(CommandLine, TheFileIsTheSystemsWordEvenWhenItIsNoUtf8) {
    // Latin-1 bytes, as an old Linux disk or a copied archive may name a file.
    const std::string latin1 = "caf\xE9.pmk";
    const std::string utf8 = "Kart\xC3\xA9 \xE5\x9C\xB0\xE5\x9B\xB3.pmk";
    const std::vector<std::string> words = {"terramold", "--game-dir", "/games/k", latin1, utf8};
    // Qt's text of each word: the invalid byte became U+FFFD.
    EXPECT_EQ(SystemWord(words, QString::fromUtf8(latin1.data(), latin1.size())), latin1);
    EXPECT_EQ(SystemWord(words, QString::fromUtf8(utf8.data(), utf8.size())), utf8);
    EXPECT_EQ(SystemWord(words, QStringLiteral("/games/k")), "/games/k");
    // Not among the words (the system said otherwise): Qt's text.
    EXPECT_EQ(SystemWord(words, QStringLiteral("other.pmk")), "other.pmk");
    // The program's own name is no file.
    EXPECT_EQ(SystemWord({"x.pmk"}, QStringLiteral("x.pmk")), "x.pmk");
}

TEST(CommandLine, ARelativeNameIsTakenFromTheCurrentFolder) {
    const std::string absolute = AbsolutePath("caf\xE9.pmk");
    EXPECT_TRUE(std::filesystem::path(absolute).is_absolute()) << absolute;
    EXPECT_TRUE(absolute.ends_with("caf\xE9.pmk")) << absolute;
    EXPECT_EQ(AbsolutePath("/maps/a.pmk"), "/maps/a.pmk");
}

}  // namespace
}  // namespace terramold
