// SPDX-License-Identifier: GPL-3.0-or-later
// Saving on POSIX: modes, owners, pipes and links, a disk that fills up.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "core/testmaps.h"
#include "document/safefile.h"

using namespace terramold;
using namespace terramold::test;
namespace fs = std::filesystem;

namespace {

size_t Entries(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
}

}  // namespace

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

TEST(SafeFile, ATargetThatIsNoFileOrLeadsNowhereIsRefusedAndLeftAsItIs) {
    const auto dir = TempDir("targets");
    ASSERT_EQ(::mkfifo((dir / "pipe.pmk").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.pmk");
    std::error_code ec;
    fs::create_symlink(dir / "pipe.pmk", dir / "to-pipe.pmk", ec);
    if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    fs::create_symlink(dir / "gone.pmk", dir / "dangling.pmk");
    fs::create_symlink(dir / "nowhere" / "map.pmk", dir / "into-missing.pmk");
    fs::create_symlink(dir / "loop-b.pmk", dir / "loop-a.pmk");
    fs::create_symlink(dir / "loop-a.pmk", dir / "loop-b.pmk");
    const std::pair<const char*, const char*> cases[] = {
        {"pipe.pmk", "pipe.pmk: is a pipe, not a file"},
        {"to-pipe.pmk", "to-pipe.pmk: is a pipe, not a file"},
        {"folder.pmk", "folder.pmk: is a folder, not a file"},
        {"dangling.pmk", ", which names no file"},
        {"into-missing.pmk", ", which names no file"},
        {"loop-a.pmk", ", which leads round in a loop"},
    };
    const size_t before = Entries(dir);
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(PathToUtf8(dir / name), {1, 2}, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    EXPECT_EQ(fs::symlink_status(dir / "pipe.pmk").type(), fs::file_type::fifo);
    for (const char* link : {"to-pipe.pmk", "dangling.pmk", "into-missing.pmk", "loop-a.pmk"})
        EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
    EXPECT_FALSE(fs::exists(dir / "gone.pmk"));
    EXPECT_EQ(Entries(dir), before);
}

TEST(SafeFile, AFailedWriteSaysTheOldFileIsUnchangedOnlyWhenThereWasOne) {
    const auto dir = TempDir("full");
    WriteBytes(dir / "old.pmk", {1, 2, 3});
    // A file size limit makes the write fail as a full disk does, in this process alone.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<uint8_t> big(4096, 7);
    std::string oldError, newError;
    const bool oldSaved = WriteFileAtomically(PathToUtf8(dir / "old.pmk"), big, oldError);
    const bool newSaved = WriteFileAtomically(PathToUtf8(dir / "new.pmk"), big, newError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(oldSaved);
    EXPECT_NE(oldError.find("old.pmk: write failed: "), std::string::npos) << oldError;
    EXPECT_NE(oldError.find("; the old file is unchanged"), std::string::npos) << oldError;
    EXPECT_FALSE(newSaved);
    EXPECT_EQ(newError.find("old file"), std::string::npos) << newError;
    EXPECT_NE(newError.find("; the file was not created"), std::string::npos) << newError;
    EXPECT_EQ(ReadBytes(dir / "old.pmk"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Entries(dir), 1u);
}

TEST(SafeFile, ReplacingKeepsTheOldFilesOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
    const auto dir = TempDir("owner");
    const auto path = dir / "theirs.pmk";
    WriteBytes(path, {1});
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(PathToUtf8(path), {2}, error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}
