// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery copies against a process killed at any moment of their write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "core/testmaps.h"
#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/lifecycle/recovery.h"
#include "platform/process.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

std::string MapNameIn(const fs::path& file) {
    Document d;
    const FileReport r = ReadMapFile(d, PathToUtf8(file));
    EXPECT_TRUE(r.Ok) << r.Error;
    return d.Settings.MapName;
}

TEST(Recovery, AKillDuringTheWriteLeavesTheOldCopyOrTheNewOneWhole) {
    const fs::path dir = TempDir("recovery-kill");
    std::vector<std::vector<uint8_t>> maps;
    for (const char* name : {"Small", "Large"}) {
        auto doc = RichDocument();
        doc->Settings.MapName = name;
        maps.emplace_back();
        ASSERT_TRUE(EncodeMapFile(*doc, maps.back(), nullptr, {1}).Ok);
    }
    for (int kill = 0; kill < 12; ++kill) {
        fs::remove_all(dir);
        const pid_t child = fork();
        if (child == 0) {
            // Writes copy after copy, as an editor at work does, until it is killed.
            RecoveryKeeper k(dir, getpid());
            for (uint32_t n = 0;; ++n) {
                k.Note(n + 1, false, n * RecoveryPauseMs);
                k.Write(maps[n % 2], "/maps/kill.pmk", n * RecoveryPauseMs);
                if (n == 0) {
                    k.Flush();
                    std::ofstream(dir / "first") << "written\n";
                }
            }
        }
        ASSERT_GT(child, 0);
        while (!fs::exists(dir / "first")) usleep(1000);
        usleep(static_cast<useconds_t>(kill * 1500));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::vector<std::string> problems;
        const auto found = FindRecoveryCopies(dir, OwnProcessId(), WallSeconds(), problems);
        EXPECT_TRUE(problems.empty()) << kill << ": " << problems.front();
        ASSERT_EQ(found.size(), 1u) << kill;
        EXPECT_EQ(found[0].MapFile, "/maps/kill.pmk");
        const std::string name = MapNameIn(found[0].Map);
        EXPECT_TRUE(name == "Small" || name == "Large") << name;
    }
}

// A killed editor stays a zombie until its parent reaps it, which a desktop's launcher (or a
// container's first process) may do seconds later: an editor started then still offers its map.
TEST(Recovery, TheCopyOfAKilledEditorNotYetReapedIsOffered) {
    const fs::path dir = TempDir("recovery-zombie");
    auto doc = RichDocument();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeMapFile(*doc, bytes, nullptr, {1}).Ok);
    const pid_t child = fork();
    if (child == 0) {
        RecoveryKeeper k(dir, getpid());
        k.Note(1, false, 0);
        k.Write(bytes, "/maps/zombie.pmk", 0);
        k.Flush();
        std::ofstream(dir / "written") << "written\n";
        for (;;) pause();
    }
    ASSERT_GT(child, 0);
    while (!fs::exists(dir / "written")) usleep(1000);
    ::kill(child, SIGKILL);
    // Waits for it to end, leaving it unreaped.
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(ProcessRuns(child));
    std::vector<std::string> problems;
    const auto found = FindRecoveryCopies(dir, OwnProcessId(), WallSeconds(), problems);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].MapFile, "/maps/zombie.pmk");
}

// After a restart the ids start again, and the id of an editor that left a copy is soon another
// process's: one that started after the copy was written did not write it, and the copy is
// offered. One that started before may be its editor at work, whose copy is not.
TEST(Recovery, ACopyIsOfferedOnceItsOwnersIdIsAnotherProcesss) {
    const fs::path dir = TempDir("recovery-reused-id");
    auto doc = RichDocument();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeMapFile(*doc, bytes, nullptr, {1}).Ok);
    const pid_t other = fork();
    if (other == 0)
        for (;;) pause();
    ASSERT_GT(other, 0);
    RecoveryKeeper k(dir, other);
    k.Note(1, false, 0);
    k.Write(bytes, "/maps/reused.pmk", 0);
    k.Flush();
    std::vector<std::string> problems;
    EXPECT_TRUE(FindRecoveryCopies(dir, OwnProcessId(), WallSeconds(), problems).empty());
    // As if written an hour before the process of that id started.
    for (const fs::path& f : {k.MapPath(), k.SidecarPath()})
        fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto found = FindRecoveryCopies(dir, OwnProcessId(), WallSeconds(), problems);
    ::kill(other, SIGKILL);
    int status = 0;
    waitpid(other, &status, 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].MapFile, "/maps/reused.pmk");
}

}  // namespace
}  // namespace terramold::test
