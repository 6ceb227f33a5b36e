#include <gtest/gtest.h>

#include "document/safefile.h"
#include "testmaps.h"

using namespace terramold;
using namespace terramold::test;
namespace fs = std::filesystem;

TEST(SafeFile, ReplacingKeepsTheOldFilesPermissions) {
    const auto dir = TempDir("perms");
    const auto path = dir / "private.pmk";
    WriteBytes(path, {1, 2, 3});
    const auto mode = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(path, mode);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(PathToUtf8(path), {4, 5}, error)) << error;
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{4, 5}));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, mode);
}

TEST(SafeFile, AReadOnlyFileIsRefusedAndLeftAlone) {
    const auto dir = TempDir("readonly");
    const auto path = dir / "kept.pmk";
    WriteBytes(path, {1, 2, 3});
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(PathToUtf8(path), {4, 5}, error));
    EXPECT_NE(error.find("kept.pmk: the file is read-only"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
    fs::permissions(path, fs::perms::owner_all);
}

TEST(SafeFile, PathsOfAnyCharactersRoundTrip) {
    const auto dir = TempDir("names");
    const std::string path = PathToUtf8(dir) + "/d\xC3\xA9j\xC3\xA0 vu.pmk";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, {7, 8, 9}, error)) << error;
    std::vector<uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back, error, 100)) << error;
    EXPECT_EQ(back, (std::vector<uint8_t>{7, 8, 9}));
    EXPECT_FALSE(ReadWholeFile(path, back, error, 2));
    EXPECT_NE(error.find("larger than any map"), std::string::npos) << error;
}

TEST(SafeFile, SavingThroughALinkReplacesTheFileItNames) {
    const auto dir = TempDir("link");
    fs::create_directories(dir / "real");
    WriteBytes(dir / "real" / "map.pmk", {1});
    std::error_code ec;
    fs::create_symlink(dir / "real" / "map.pmk", dir / "link.pmk", ec);
    if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(PathToUtf8(dir / "link.pmk"), {2, 3}, error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "link.pmk"));
    EXPECT_EQ(ReadBytes(dir / "real" / "map.pmk"), (std::vector<uint8_t>{2, 3}));
}
