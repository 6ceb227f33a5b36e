// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <chrono>

#include "document/safefile.h"
#include "support/systemfixtures.h"
#include "testmaps.h"

using namespace terramold;
using namespace terramold::test;
namespace fs = std::filesystem;

// A file given in pieces is their concatenation, empty pieces and all, replaced whole.
TEST(SafeFile, PiecesAreWrittenOneAfterAnother) {
    const auto dir = TempDir("pieces");
    const auto path = dir / "picture.png";
    WriteBytes(path, {9, 9, 9, 9, 9, 9, 9, 9});
    std::vector<uint8_t> big(300000);
    for (size_t k = 0; k < big.size(); ++k) big[k] = static_cast<uint8_t>(k * 7);
    const std::vector<std::vector<uint8_t>> pieces = {{1, 2}, {}, big, {3}};
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(PathToUtf8(path), pieces, error)) << error;
    std::vector<uint8_t> expected = {1, 2};
    expected.insert(expected.end(), big.begin(), big.end());
    expected.push_back(3);
    EXPECT_EQ(ReadBytes(path), expected);
    ASSERT_TRUE(WriteFileAtomically(PathToUtf8(path), std::vector<std::vector<uint8_t>>{}, error))
        << error;
    EXPECT_TRUE(ReadBytes(path).empty());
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

// A buffer that held more before holds just the file after a read, and nothing after a failed one.
TEST(SafeFile, AReadReplacesWhatTheBufferHeld) {
    const auto dir = TempDir("reread");
    const auto path = dir / "small.pmk";
    WriteBytes(path, {5, 6});
    std::vector<uint8_t> bytes(5000, 0xEE);
    std::string error;
    ASSERT_TRUE(ReadWholeFile(PathToUtf8(path), bytes, error, 100)) << error;
    EXPECT_EQ(bytes, (std::vector<uint8_t>{5, 6}));
    WriteBytes(path, std::vector<uint8_t>(50, 1));
    EXPECT_FALSE(ReadWholeFile(PathToUtf8(path), bytes, error, 20));
    EXPECT_TRUE(bytes.empty());
    bytes.assign(10, 3);
    EXPECT_FALSE(ReadWholeFile(PathToUtf8(dir / "missing.pmk"), bytes, error, 100));
    EXPECT_TRUE(bytes.empty());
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

namespace {

size_t Entries(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
}

}  // namespace

// A pipe or a device would block a plain open or a read forever.
TEST(SafeFile, OnlyARegularFileIsRead) {
    const auto dir = TempDir("special");
    fs::create_directory(dir / "folder.pmk");
    std::vector<SpecialFile> cases = MakeSpecialFiles(dir, ".pmk");
    ASSERT_FALSE(cases.empty());
    cases.push_back({"folder.pmk", "folder.pmk: is a folder, not a file"});
    cases.push_back({"missing.pmk", "missing.pmk: cannot open: file or folder not found"});
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(ReadWholeFile(PathToUtf8(dir / PathFromUtf8(name)), bytes, error, 100));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(SafeFile, OnlyAFileIsSavedOver) {
    const auto dir = TempDir("special-targets");
    fs::create_directory(dir / "folder.pmk");
    std::vector<SpecialFile> cases = MakeSpecialFiles(dir, ".pmk");
    cases.push_back({"folder.pmk", "folder.pmk: is a folder, not a file"});
    const size_t before = Entries(dir);
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(PathToUtf8(dir / PathFromUtf8(name)), {1, 2}, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.pmk"));
    EXPECT_EQ(Entries(dir), before);
}

TEST(SafeFile, NamesUpToTheFoldersLimitAreSaved) {
    const auto dir = TempDir("long");
    // 254 bytes of two-byte characters and one plain one: a cut may not split a character.
    std::string name;
    for (int k = 0; k < 125; ++k) name += "\xC3\xA9";
    name += "x.pmk";
    ASSERT_EQ(name.size(), 255u);
    const std::string temp = SaveTemporaryName(name, 0x0123456789abcdefu);
    EXPECT_LE(temp.size(), 255u);
    EXPECT_EQ(temp.substr(temp.size() - 16), "0123456789abcdef");
    const size_t cut = temp.find(".saving-");
    ASSERT_NE(cut, std::string::npos);
    EXPECT_EQ(name.compare(0, cut - 1, temp, 1, cut - 1), 0);
    EXPECT_EQ((cut - 1) % 2, 0u) << "cut inside a character";

    std::string error;
    ASSERT_TRUE(WriteFileAtomically(PathToUtf8(dir / PathFromUtf8(name)), {1, 2, 3}, error))
        << error;
    ASSERT_TRUE(WriteFileAtomically(PathToUtf8(dir / PathFromUtf8(name)), {4}, error)) << error;
    EXPECT_EQ(ReadBytes(dir / PathFromUtf8(name)), (std::vector<uint8_t>{4}));
    EXPECT_EQ(Entries(dir), 1u);
    EXPECT_FALSE(WriteFileAtomically(PathToUtf8(dir / PathFromUtf8(name + "x")), {1}, error));
    EXPECT_NE(error.find("the file name is longer than the 255 bytes"), std::string::npos) << error;
}

TEST(SafeFile, TemporariesOfKilledSavesGoAtTheNextSaveAndLiveOnesStay) {
    const auto dir = TempDir("stale");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const auto temporary = [&](const char* target, uint64_t unique, bool stale) {
        const fs::path p = dir / SaveTemporaryName(target, unique);
        WriteBytes(p, {9});
        if (stale) fs::last_write_time(p, old);
        return p;
    };
    const fs::path killed = temporary("map.pmk", 1, true);
    const fs::path killedToo = temporary("map.pmk", 2, true);
    const fs::path otherMap = temporary("other.pmk", 3, true);
    const fs::path recent = temporary("map.pmk", 4, false);  // may be a save starting right now
    const fs::path held = temporary("map.pmk", 5, true);
    WriteBytes(dir / ".map.pmk.saving-7", {9});  // not of our making
    std::string error;
    {
        // A save that started before this process and is still writing holds its temporary.
        const HeldFile holding(held);
        ASSERT_TRUE(holding.Held());
        ASSERT_TRUE(WriteFileAtomically(PathToUtf8(dir / "map.pmk"), {1}, error)) << error;
    }
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(killedToo));
    for (const fs::path& kept : {otherMap, recent, held, dir / ".map.pmk.saving-7"})
        EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_EQ(ReadBytes(dir / "map.pmk"), (std::vector<uint8_t>{1}));
}
