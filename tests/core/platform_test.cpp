// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer as the rest of the program relies on it, on every system: names of any
// letters, files created and replaced without surprises, processes alive and ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "core/testmaps.h"
#include "document/processors.h"
#include "document/safefile.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/systemfixtures.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

// The words a Windows program's C run-time (and CommandLineToArgvW) would hand back.
TEST(Platform, AWindowsCommandLineCarriesEveryWordUnchanged) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"cli.exe", "render", "map.pmk"}, "cli.exe render map.pmk"},
        {{"C:\\Program Files\\t.exe", "a b.pmk"}, "\"C:\\Program Files\\t.exe\" \"a b.pmk\""},
        {{"x", ""}, "x \"\""},
        {{"x", "say \"hi\""}, "x \"say \\\"hi\\\"\""},
        // Backslashes count only before a quote, and before the closing one.
        {{"x", "C:\\maps\\"}, "x C:\\maps\\"},
        {{"x", "C:\\my maps\\"}, "x \"C:\\my maps\\\\\""},
        {{"x", "a\\\"b"}, "x \"a\\\\\\\"b\""},
        {{"x", "tab\there"}, "x \"tab\there\""},
        {{"x", "caf\xC3\xA9 \xE5\x90\x8D.pmk"}, "x \"caf\xC3\xA9 \xE5\x90\x8D.pmk\""},
    };
    for (const auto& [words, line] : cases) EXPECT_EQ(WindowsCommandLine(words), line);
}

// A name is what the system shows in the folder, not the bytes of some code page.
TEST(Platform, NamesOfAnyLettersAreTheSameInsideAndOnDisk) {
    const fs::path dir = TempDir("letters");
    const std::string names[] = {"caf\xC3\xA9.pmk",
                                 "\xC3\x9C"
                                 "ber Stra\xC3\x9F"
                                 "e.pmk",
                                 "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.pmk",
                                 "\xE5\x9C\xB0\xE5\x9B\xB3 1.pmk", "\xF0\x9F\x97\xBA map.pmk"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string error;
        std::error_code ec;
        ASSERT_TRUE(WriteFileAtomically(PathToUtf8(dir) + "/" + name, {1, 2}, error)) << error;
        EXPECT_EQ(PathToUtf8(PathFromUtf8(name)), name);
        EXPECT_TRUE(fs::is_regular_file(EntryStatus(dir / PathFromUtf8(name), true, ec)));
    }
    std::vector<std::string> listed;
    for (const auto& entry : fs::directory_iterator(dir))
        listed.push_back(PathToUtf8(entry.path().filename()));
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

TEST(Platform, ANewFileIsNeverOneThatWasThere) {
    const fs::path dir = TempDir("create");
    WriteBytes(dir / "old.pmk", {1, 2, 3});
    NativeFile file;
    std::error_code ec;
    EXPECT_FALSE(CreateNewFile(dir / "old.pmk", false, file, ec));
    EXPECT_EQ(ec, std::errc::file_exists);
    EXPECT_EQ(ReadBytes(dir / "old.pmk"), (std::vector<uint8_t>{1, 2, 3}));

    ec.clear();
    ASSERT_TRUE(CreateNewFile(dir / "new.tmp", true, file, ec)) << ec.message();
    const uint8_t bytes[] = {7, 8};
    ASSERT_TRUE(file.WriteAll(bytes, sizeof bytes, ec)) << ec.message();
    ASSERT_TRUE(file.FlushToDisk(ec)) << ec.message();
    ASSERT_TRUE(RenameOver(file, dir / "new.tmp", dir / "old.pmk", true, ec)) << ec.message();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadBytes(dir / "old.pmk"), (std::vector<uint8_t>{7, 8}));
    EXPECT_FALSE(fs::exists(dir / "new.tmp"));
}

// What a save still writing holds is never taken for a leftover.
TEST(Platform, AHeldFileIsNotRemovedAndAnAbandonedOneIs) {
    const fs::path dir = TempDir("held");
    NativeFile file;
    std::error_code ec;
    ASSERT_TRUE(CreateNewFile(dir / "writing", false, file, ec)) << ec.message();
    file.Hold();
    EXPECT_FALSE(RemoveUnheldFile(dir / "writing"));
    EXPECT_TRUE(fs::exists(dir / "writing"));
    file.Close();
    EXPECT_TRUE(RemoveUnheldFile(dir / "writing"));
    EXPECT_FALSE(fs::exists(dir / "writing"));
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(RemoveUnheldFile(dir / "folder"));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

TEST(Platform, OnlyAFileIsOpenedForReading) {
    const fs::path dir = TempDir("open");
    fs::create_directory(dir / "folder.pmk");
    WriteBytes(dir / "map.pmk", {4, 5, 6});
    NativeFile file;
    uint64_t size = 0;
    bool notRegular = false;
    std::error_code ec;
    ASSERT_TRUE(OpenRegularFile(dir / "map.pmk", file, size, notRegular, ec)) << ec.message();
    EXPECT_EQ(size, 3u);
    uint8_t got[8] = {};
    EXPECT_EQ(file.Read(got, sizeof got, ec), 3u);
    EXPECT_EQ(file.Read(got, sizeof got, ec), 0u);
    EXPECT_FALSE(ec);
    for (const SpecialFile& special : MakeSpecialFiles(dir, ".pmk")) {
        EXPECT_FALSE(OpenRegularFile(dir / special.Name, file, size, notRegular, ec))
            << special.Name;
        EXPECT_TRUE(notRegular) << special.Name;
    }
    EXPECT_FALSE(OpenRegularFile(dir / "folder.pmk", file, size, notRegular, ec));
    EXPECT_FALSE(OpenRegularFile(dir / "missing.pmk", file, size, notRegular, ec));
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST(Platform, ProcessesAreAliveUntilTheyEnd) {
    EXPECT_TRUE(ProcessRuns(OwnProcessId()));
    EXPECT_TRUE(ProcessRuns(OtherRunningProcessId()));
    EXPECT_FALSE(ProcessRuns(EndedProcessId()));
    for (int64_t never : {int64_t{0}, int64_t{-1}, int64_t{1} << 40})
        EXPECT_FALSE(ProcessRuns(never));
    // This process started a moment ago, and an ended one has no start.
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const auto started = ProcessStartedAt(OwnProcessId());
    ASSERT_TRUE(started);
    EXPECT_LE(*started, now + 1);
    EXPECT_GT(*started, now - 3600);
    EXPECT_FALSE(ProcessStartedAt(EndedProcessId()));
    EXPECT_FALSE(HostName().empty());
    EXPECT_GE(AllowedProcessors(), 1);
}

}  // namespace
}  // namespace terramold::test
