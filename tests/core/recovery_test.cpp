// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of unsaved maps kept against a crash: written after a pause, removed by a save and a
// clean close, offered at the next start when their owner is gone.
#include "editing/recovery.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/testmaps.h"
#include "document/mapfile.h"
#include "document/problems.h"
#include "document/safefile.h"
#include "editing/documentchange.h"
#include "editing/lifecycle.h"
#include "support/fakeview.h"
#include "support/systemfixtures.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

void Rename(Editor& e, const std::string& name) {
    DocumentChange change(e, "Rename map", Unsave);
    e.Doc().Settings.MapName = name;
}

std::string MapNameIn(const fs::path& file) {
    Document d;
    const FileReport r = ReadMapFile(d, PathToUtf8(file));
    EXPECT_TRUE(r.Ok) << r.Error;
    return d.Settings.MapName;
}

// A copy as a process `pid` that then ended would have left it.
RecoveryCopy LeaveCopy(const fs::path& dir, int64_t pid, const std::string& mapFile,
                       int64_t changedAt, const std::string& mapName = "Recovered") {
    auto doc = RichDocument();
    doc->Settings.MapName = mapName;
    RecoveryCopy c;
    c.Map = dir / (std::to_string(pid) + ".pmk");
    c.Sidecar = dir / (std::to_string(pid) + ".recovery");
    c.OwnerPid = pid;
    c.MapFile = mapFile;
    c.ChangedAt = changedAt;
    fs::create_directories(dir);
    EXPECT_TRUE(WriteMapFile(*doc, PathToUtf8(c.Map), nullptr, {1}).Ok);
    const std::string text = FormatRecoverySidecar(c);
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(PathToUtf8(c.Sidecar),
                                    std::vector<uint8_t>(text.begin(), text.end()), error))
        << error;
    return c;
}

void Put(const fs::path& p, const std::string& text) {
    std::string error;
    fs::create_directories(p.parent_path());
    ASSERT_TRUE(
        WriteFileAtomically(PathToUtf8(p), std::vector<uint8_t>(text.begin(), text.end()), error));
}

TEST(Recovery, ACopyIsWrittenOnceTheUserPausesAndGoesWithASaveOrACleanClose) {
    EditorFixture f("pause");
    f.StartUp();
    Editor& e = *f.E;
    const std::string map = PathToUtf8(f.MapsDir() / "rich.pmk");
    ASSERT_TRUE(WriteMapFile(*RichDocument(), map, nullptr, {1}).Ok);
    ASSERT_TRUE(LoadFile(e, map));
    RecoveryKeeper& k = e.Recovery();
    auto poll = [&](uint32_t now) {
        KeepRecoveryCopy(e, now);
        k.Flush();
        return fs::exists(k.MapPath()) && fs::exists(k.SidecarPath());
    };
    EXPECT_FALSE(poll(500));  // saved: nothing to keep

    Rename(e, "First");
    EXPECT_FALSE(poll(1000));
    EXPECT_FALSE(poll(1000 + RecoveryPauseMs - 1));
    Rename(e, "Second");  // still at work: the pause starts again
    EXPECT_FALSE(poll(1000 + RecoveryPauseMs + 500));
    ASSERT_TRUE(poll(1000 + 2 * RecoveryPauseMs + 500));
    EXPECT_LE(RecoveryPauseMs, 5000u);
    EXPECT_EQ(MapNameIn(k.MapPath()), "Second");
    std::string error;
    std::vector<uint8_t> side;
    ASSERT_TRUE(ReadWholeFile(PathToUtf8(k.SidecarPath()), side, error, 4096));
    const auto sidecar = ParseRecoverySidecar(std::string(side.begin(), side.end()));
    ASSERT_TRUE(sidecar);
    EXPECT_EQ(sidecar->OwnerPid, OwnProcessId());
    EXPECT_EQ(sidecar->MapFile, map);
    EXPECT_NEAR(static_cast<double>(sidecar->ChangedAt), static_cast<double>(WallSeconds()), 60);

    // The saved map needs no copy, before the next poll.
    ASSERT_TRUE(QuickSave(e));
    k.Flush();
    EXPECT_FALSE(fs::exists(k.MapPath()));
    EXPECT_FALSE(fs::exists(k.SidecarPath()));
    EXPECT_FALSE(poll(20000));

    Rename(e, "Third");
    poll(30000);
    ASSERT_TRUE(poll(30000 + RecoveryPauseMs));
    EXPECT_EQ(MapNameIn(k.MapPath()), "Third");
    CloseRecovery(e);
    EXPECT_FALSE(fs::exists(k.MapPath()));
    EXPECT_FALSE(fs::exists(k.SidecarPath()));
}

TEST(Recovery, ACopyThatCannotBeWrittenSaysSoOnceAndIsTriedAgain) {
    EditorFixture f("blocked");
    f.StartUp();
    Editor& e = *f.E;
    const fs::path dir = e.Paths().RecoveryDir;
    Put(dir, "a file where the folder should be");
    RecoveryKeeper& k = e.Recovery();
    Rename(e, "Kept");
    uint32_t now = 100;
    KeepRecoveryCopy(e, now);
    now += RecoveryPauseMs;
    KeepRecoveryCopy(e, now);
    k.Flush();
    KeepRecoveryCopy(e, ++now);
    const std::string said = e.Controls.ModeText;
    EXPECT_NE(said.find("recovery copy"), std::string::npos) << said;
    EXPECT_NE(said.find(PathToUtf8(dir)), std::string::npos) << said;

    // Edits go on, the failure is not said again.
    e.Controls.ModeText = "";
    Rename(e, "Edited on");
    EXPECT_EQ(e.Doc().Settings.MapName, "Edited on");
    KeepRecoveryCopy(e, ++now);
    now += RecoveryPauseMs;
    KeepRecoveryCopy(e, now);
    k.Flush();
    KeepRecoveryCopy(e, ++now);
    EXPECT_EQ(e.Controls.ModeText, "");

    // Once the folder can be made, the next try writes the copy without another change.
    fs::remove(dir);
    now += RecoveryRetryMs;
    KeepRecoveryCopy(e, now);
    k.Flush();
    ASSERT_TRUE(fs::exists(k.MapPath()));
    EXPECT_EQ(MapNameIn(k.MapPath()), "Edited on");
}

TEST(Recovery, CopiesOfEndedProcessesAreFoundNewestFirstAndNoRunningOnesCopy) {
    const fs::path dir = TempDir("recovery-find");
    const int64_t now = WallSeconds();
    const auto older = LeaveCopy(dir, EndedProcessId(), "/maps/older.pmk", now - 100);
    const auto newer = LeaveCopy(dir, EndedProcessId(), "", now - 10);
    const auto stale = LeaveCopy(dir, EndedProcessId(), "/maps/stale.pmk", now - 31 * 24 * 3600);
    const auto own = LeaveCopy(dir, OwnProcessId(), "/maps/own.pmk", now);
    const auto running = LeaveCopy(dir, OtherRunningProcessId(), "/maps/running.pmk", now);
    std::vector<std::string> problems;
    const auto found = FindRecoveryCopies(dir, OwnProcessId(), now, problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].OwnerPid, newer.OwnerPid);
    EXPECT_EQ(found[0].MapFile, "");
    EXPECT_EQ(found[1].OwnerPid, older.OwnerPid);
    EXPECT_EQ(found[1].MapFile, "/maps/older.pmk");
    EXPECT_EQ(found[1].Map, older.Map);
    EXPECT_FALSE(fs::exists(stale.Map) || fs::exists(stale.Sidecar));
    for (const auto& c : {own, running}) EXPECT_TRUE(fs::exists(c.Map) && fs::exists(c.Sidecar));
}

TEST(Recovery, DamagedCopiesAreRefusedWithTheirMessageAndSetAside) {
    const fs::path dir = TempDir("recovery-damaged");
    const int64_t now = WallSeconds();
    struct Case {
        const char* What;
        std::function<void(const RecoveryCopy&)> Damage;
    };
    const std::vector<Case> cases = {
        {"truncated map",
         [](const RecoveryCopy& c) { fs::resize_file(c.Map, fs::file_size(c.Map) / 2); }},
        {"no map", [](const RecoveryCopy& c) { fs::remove(c.Map); }},
        {"garbled sidecar", [](const RecoveryCopy& c) { Put(c.Sidecar, "pid=12\nfile"); }},
        {"sidecar of another owner",
         [](const RecoveryCopy& c) {
             RecoveryCopy other = c;
             other.OwnerPid = c.OwnerPid + 1;
             Put(c.Sidecar, FormatRecoverySidecar(other));
         }},
    };
    for (const Case& t : cases) {
        fs::remove_all(dir);
        const auto good = LeaveCopy(dir, EndedProcessId(), "/maps/good.pmk", now - 50);
        const auto bad = LeaveCopy(dir, EndedProcessId(), "/maps/bad.pmk", now);
        t.Damage(bad);
        std::vector<std::string> problems;
        const auto found = FindRecoveryCopies(dir, OwnProcessId(), now, problems);
        ASSERT_EQ(found.size(), 1u) << t.What;
        EXPECT_EQ(found[0].OwnerPid, good.OwnerPid) << t.What;
        ASSERT_EQ(problems.size(), 1u) << t.What;
        EXPECT_NE(problems[0].find(std::to_string(bad.OwnerPid)), std::string::npos)
            << t.What << ": " << problems[0];
        // Kept, renamed, and not offered again.
        EXPECT_FALSE(fs::exists(bad.Sidecar)) << t.What;
        EXPECT_TRUE(fs::exists(fs::path(bad.Sidecar).concat(DamagedRecoveryExtension))) << t.What;
        if (t.What != std::string("no map")) {
            EXPECT_TRUE(fs::exists(fs::path(bad.Map).concat(DamagedRecoveryExtension))) << t.What;
        }
        problems.clear();
        EXPECT_EQ(FindRecoveryCopies(dir, OwnProcessId(), now, problems).size(), 1u) << t.What;
        EXPECT_TRUE(problems.empty()) << t.What;
    }
}

TEST(Recovery, TheQuestionAtStartOpensKeepsOrDiscardsEachCopy) {
    EditorFixture f("offer");
    f.StartUp();
    Editor& e = *f.E;
    const fs::path dir = e.Paths().RecoveryDir;
    const int64_t now = WallSeconds();
    const std::string map = PathToUtf8(f.MapsDir() / "dune.pmk");
    const auto older = LeaveCopy(dir, EndedProcessId(), map, now - 100, "Older");
    const auto newer = LeaveCopy(dir, EndedProcessId(), "", now - 10, "Newer");

    // No for both: both stay, and are asked again, newest first.
    for (int run = 0; run < 2; ++run) {
        f.Dialogs.Shown.clear();
        f.Dialogs.ChoiceAnswers = {1, -1};  // No, and the box closed, which is No too
        EXPECT_FALSE(OfferRecoveredMaps(e));
        const auto texts = f.Dialogs.Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(
            texts[0].find("Terramold ended without saving \xC2\xABuntitled\xC2\xBB (a new map, "),
            0u)
            << texts[0];
        EXPECT_EQ(texts[1].find("Terramold ended without saving \xC2\xAB"
                                "dune\xC2\xBB (" +
                                map + ", "),
                  0u)
            << texts[1];
        EXPECT_NE(texts[1].find("). Open the recovered map?"), std::string::npos);
        EXPECT_EQ(f.Dialogs.Choices.back(),
                  (std::vector<std::string>{RecoveryYes, RecoveryNo, RecoveryDiscard}));
        EXPECT_TRUE(e.Doc().Saved);
    }

    // Discard the newer, Yes to the older: it opens unsaved with its file's name.
    f.Dialogs.ChoiceAnswers = {2, 0};
    EXPECT_TRUE(OfferRecoveredMaps(e));
    EXPECT_FALSE(fs::exists(newer.Map) || fs::exists(newer.Sidecar));
    EXPECT_EQ(e.Doc().Settings.MapName, "Older");
    EXPECT_FALSE(e.Doc().Saved);
    EXPECT_EQ(e.Controls.MapNameText.Caption, "Name: dune");
    EXPECT_EQ(e.Controls.SaveDialogFileName, map);
    EXPECT_TRUE(e.MapFile.empty());  // Save asks where
    for (const std::string& p : e.Recent.Paths) {
        EXPECT_EQ(p.find(PathToUtf8(dir)), std::string::npos) << p;
    }

    // The old files stay until this editor's own copy replaces them.
    EXPECT_TRUE(fs::exists(older.Map));
    KeepRecoveryCopy(e, 1000);
    KeepRecoveryCopy(e, 1000 + RecoveryPauseMs);
    e.Recovery().Flush();
    EXPECT_FALSE(fs::exists(older.Map) || fs::exists(older.Sidecar));
    EXPECT_EQ(MapNameIn(e.Recovery().MapPath()), "Older");

    // Save asks where, and the copy goes.
    f.Dialogs.Files = {map};
    ASSERT_TRUE(QuickSave(e));
    EXPECT_EQ(f.Dialogs.FileRequests.back().FileName, map);
    e.Recovery().Flush();
    EXPECT_FALSE(fs::exists(e.Recovery().MapPath()));
    EXPECT_EQ(MapNameIn(map), "Older");
    // The copy's table was older than its polygons: Compile Map when saving built it anew.
    Document saved;
    ASSERT_TRUE(ReadMapFile(saved, map).Ok);
    EXPECT_FALSE(SectorTableNeedsCompile(saved));
}

// The window's poll also says when the undo snapshot could not be written, once, and the edit
// stands: the history is in memory.
TEST(Recovery, ThePollSaysOnceThatTheSnapshotCouldNotBeWritten) {
    EditorFixture f("snapshotfailure");
    f.StartUp();
    Editor& e = *f.E;
    const fs::path temp = e.Paths().TempDir;
    fs::remove_all(temp);
    { std::ofstream(temp) << "x"; }  // a file where the folder should be
    {
        DocumentChange change(e, "Rename map", Snapshot | Unsave);
        ASSERT_TRUE(change);
        e.Doc().Settings.MapName = "Changed";
    }
    e.FlushFiles();
    e.Controls.ModeText.clear();
    KeepRecoveryCopy(e, 1000);
    EXPECT_NE(e.Controls.ModeText.find("Could not write"), std::string::npos)
        << e.Controls.ModeText;
    EXPECT_NE(e.Controls.ModeText.find(PathToUtf8(temp)), std::string::npos) << e.Controls.ModeText;
    EXPECT_EQ(e.Doc().Settings.MapName, "Changed");
    EXPECT_TRUE(e.History().CanUndo());
    e.Controls.ModeText.clear();
    {
        DocumentChange change(e, "Rename map", Snapshot | Unsave);
        e.Doc().Settings.MapName = "Again";
    }
    e.FlushFiles();
    KeepRecoveryCopy(e, 1100);
    EXPECT_EQ(e.Controls.ModeText, "");
    fs::remove(temp);
}

TEST(Recovery, StaleUndoFilesGoAndARunningEditorsStay) {
    const fs::path temp = TempDir("recovery-temp");
    const std::string host = HostName();
    auto lock = [&](const std::string& stem, int64_t pid, const std::string& onHost) {
        Put(temp / (stem + ".lock"), std::to_string(pid) + "\nterramold\n" + onHost + "\n");
        Put(temp / (stem + ".pmk"), "snapshot");
    };
    lock("_undo", EndedProcessId(), host);          // gone
    lock("_undo2", OtherRunningProcessId(), host);  // running
    lock("_undo3", OwnProcessId(), host);           // this editor
    lock("_undo4", EndedProcessId(), "elsewhere");  // cannot tell
    Put(temp / "_undo5.pmk", "snapshot, no lock");  // gone
    Put(temp / "_undo6.lock", "");                  // being written
    Put(temp / "other.pmk", "not ours");
    RemoveStaleTempFiles(temp, OwnProcessId());
    for (const char* gone : {"_undo.lock", "_undo.pmk", "_undo5.pmk"})
        EXPECT_FALSE(fs::exists(temp / gone)) << gone;
    for (const char* kept : {"_undo2.lock", "_undo2.pmk", "_undo3.lock", "_undo3.pmk",
                             "_undo4.lock", "_undo4.pmk", "_undo6.lock", "other.pmk"})
        EXPECT_TRUE(fs::exists(temp / kept)) << kept;
}

}  // namespace
}  // namespace terramold::test
