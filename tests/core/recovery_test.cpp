// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of unsaved maps kept against a crash: written after a pause, removed by a save and a
// clean close, offered at the next start when their owner is gone.
#include "editing/lifecycle/recovery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "core/testmaps.h"
#include "document/mapfile.h"
#include "document/problems.h"
#include "document/safefile.h"
#include "editing/documentchange.h"
#include "editing/lifecycle/lifecycle.h"
#include "support/fakeview.h"
#include "support/systemfixtures.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

void Rename(Editor& e, const std::string& name) {
    DocumentChange change(e, "Rename map", Unsave);
    Writable(e).Settings.MapName = name;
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

// Clicks that never pause (a vertex each, the pointer moving while a polygon is drawn) still
// get a copy every few seconds.
TEST(Recovery, ACopyIsKeptEveryFewSecondsWhileTheChangesGoOn) {
    EditorFixture f("busy");
    f.StartUp();
    Editor& e = *f.E;
    RecoveryKeeper& k = e.Recovery();
    uint32_t lastCopied = 0;
    uint32_t longest = 0;
    std::string copied;
    for (uint32_t now = 1000; now <= 46000; now += 250) {
        Rename(e, "Change at " + std::to_string(now));
        if (now % RecoveryPollMs != 0) continue;
        KeepRecoveryCopy(e, now);
        k.Flush();
        if (!fs::exists(k.MapPath())) continue;
        const std::string name = MapNameIn(k.MapPath());
        if (name == copied) continue;
        copied = name;
        longest = std::max(longest, now - (lastCopied ? lastCopied : 1000));
        lastCopied = now;
    }
    EXPECT_NE(lastCopied, 0u) << "no copy in 45 s of changes";
    EXPECT_LE(longest, RecoveryMaxWaitMs + RecoveryPollMs);
    EXPECT_LE(RecoveryMaxWaitMs, 10000u);
}

// The copy first, its description only once the copy is there: a copy that could not be written
// (here: a folder in its place, as a full disk would refuse it) leaves no description of it, and
// the next start has nothing to call damaged.
TEST(Recovery, NoDescriptionIsWrittenWithoutItsCopy) {
    EditorFixture f("nocopy");
    f.StartUp();
    Editor& e = *f.E;
    RecoveryKeeper& k = e.Recovery();
    fs::create_directories(k.MapPath());
    Rename(e, "Unsaved work");
    KeepRecoveryCopy(e, 1000);
    KeepRecoveryCopy(e, 1000 + RecoveryPauseMs);
    k.Flush();
    EXPECT_TRUE(fs::is_directory(k.MapPath()));
    EXPECT_FALSE(fs::exists(k.SidecarPath()));
    KeepRecoveryCopy(e, 1001 + RecoveryPauseMs);
    EXPECT_NE(e.Controls.NoticeText(NoticeKind::Recovery).find("Could not keep a recovery copy"),
              std::string::npos);
    fs::remove(k.MapPath());
}

// Links planted where the editor keeps its own files are replaced, never followed: the file they
// point at stays as it was. A recovery folder that is a link is refused, and the notice says so.
TEST(Recovery, PlantedLinksAreReplacedNotFollowed) {
    EditorFixture f("links");
    f.StartUp();
    Editor& e = *f.E;
    RecoveryKeeper& k = e.Recovery();
    const fs::path victim = f.Root / "victim.txt";
    Put(victim, "precious");
    fs::create_directories(k.MapPath().parent_path());
    fs::create_directories(e.Paths().UndoFile().parent_path());
    for (const fs::path& planted : {k.MapPath(), k.SidecarPath(), e.Paths().UndoFile()}) {
        std::error_code ec;
        fs::create_symlink(victim, planted, ec);
        // A Windows user makes none without the developer mode.
        if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
    }
    Rename(e, "Mine");
    {
        DocumentChange change(e, "Rename map", Snapshot | Unsave);  // writes the undo snapshot
        Writable(e).Settings.MapName = "Mine again";
    }
    e.FlushFiles();
    KeepRecoveryCopy(e, 1000);
    KeepRecoveryCopy(e, 1000 + RecoveryPauseMs);
    k.Flush();
    std::string error;
    std::vector<uint8_t> kept;
    ASSERT_TRUE(ReadWholeFile(PathToUtf8(victim), kept, error, 100));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "precious");
    for (const fs::path& planted : {k.MapPath(), k.SidecarPath(), e.Paths().UndoFile()}) {
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(planted))) << planted;
        EXPECT_TRUE(fs::is_regular_file(planted)) << planted;
    }
    EXPECT_EQ(MapNameIn(k.MapPath()), "Mine again");

    // The recovery folder replaced by a link to another folder: nothing goes there.
    const fs::path other = f.Root / "other";
    fs::create_directories(other);
    CloseRecovery(e);
    fs::remove_all(e.Paths().RecoveryDir);
    fs::create_directory_symlink(other, e.Paths().RecoveryDir);
    Rename(e, "Elsewhere");
    uint32_t now = 20000;
    KeepRecoveryCopy(e, now);
    KeepRecoveryCopy(e, now += RecoveryPauseMs);
    k.Flush();
    KeepRecoveryCopy(e, ++now);
    EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 0);
    const std::string said = e.Controls.NoticeText(NoticeKind::Recovery);
    EXPECT_NE(said.find("symbolic link"), std::string::npos) << said;
    fs::remove(e.Paths().RecoveryDir);
}

// At a start, what killed editors left in the editor's folders goes: temporaries of their saves
// (a recovery copy's, a backup's, the undo snapshot's), never one a save that runs still holds.
TEST(Recovery, AStartClearsWhatKilledEditorsLeft) {
    EditorFixture f("leftovers");
    f.StartUp();
    Editor& e = *f.E;
    const fs::path backupFolder = e.Paths().BackupsDir / "dune-0123456789abcdef";
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    std::vector<fs::path> stale;
    for (const fs::path& folder : {e.Paths().RecoveryDir, e.Paths().TempDir, backupFolder}) {
        const fs::path t = folder / SaveTemporaryName("12345.pmk", 0xfeedfacecafebeefull);
        Put(t, std::string(1 << 20, 'x'));
        fs::last_write_time(t, old);
        stale.push_back(t);
    }
    // One that a running save holds.
    const fs::path held = e.Paths().RecoveryDir / SaveTemporaryName("999.pmk", 1);
    Put(held, "being written");
    fs::last_write_time(held, old);
    {
        const HeldFile holding(held);
        ASSERT_TRUE(holding.Held());
        EXPECT_FALSE(OfferRecoveredMaps(e));
    }
    for (const fs::path& t : stale) EXPECT_FALSE(fs::exists(t)) << t;
    EXPECT_TRUE(fs::exists(held));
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
    const std::string said = e.Controls.NoticeText(NoticeKind::Recovery);
    EXPECT_NE(said.find("recovery copy"), std::string::npos) << said;
    EXPECT_NE(said.find(PathToUtf8(dir)), std::string::npos) << said;

    // Edits go on, the failure is not said again: a notice closed stays closed.
    e.Controls.Notices.clear();
    Rename(e, "Edited on");
    EXPECT_EQ(e.Doc().Settings.MapName, "Edited on");
    KeepRecoveryCopy(e, ++now);
    now += RecoveryPauseMs;
    KeepRecoveryCopy(e, now);
    k.Flush();
    KeepRecoveryCopy(e, ++now);
    EXPECT_TRUE(e.Controls.Notices.empty());

    // Once the folder can be made, the next try writes the copy without another change, and a
    // notice still shown goes.
    e.Controls.SetNotice(NoticeKind::Recovery, said);
    fs::remove(dir);
    now += RecoveryRetryMs;
    KeepRecoveryCopy(e, now);
    k.Flush();
    ASSERT_TRUE(fs::exists(k.MapPath()));
    EXPECT_EQ(MapNameIn(k.MapPath()), "Edited on");
    KeepRecoveryCopy(e, ++now);
    EXPECT_TRUE(e.Controls.Notices.empty());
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
        EXPECT_TRUE(fs::exists(fs::path(bad.Map).concat(DamagedRecoveryExtension))) << t.What;
        problems.clear();
        EXPECT_EQ(FindRecoveryCopies(dir, OwnProcessId(), now, problems).size(), 1u) << t.What;
        EXPECT_TRUE(problems.empty()) << t.What;
    }
}

TEST(Recovery, OneCopyIsAskedAboutAndOpensAsItsMapUnsaved) {
    EditorFixture f("offer");
    f.StartUp();
    Editor& e = *f.E;
    const fs::path dir = e.Paths().RecoveryDir;
    const int64_t now = WallSeconds();
    const std::string map = PathToUtf8(f.MapsDir() / "dune.pmk");
    const auto copy = LeaveCopy(dir, EndedProcessId(), map, now - 100, "Recovered dune");

    // No, or the box closed: the copy stays and is asked about again.
    for (const int answer : {1, -1}) {
        f.Dialogs.Shown.clear();
        f.Dialogs.ChoiceAnswers = {answer};
        EXPECT_FALSE(OfferRecoveredMaps(e));
        const auto texts = f.Dialogs.Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].find("Terramold ended without saving \xC2\xAB"
                                "dune\xC2\xBB (" +
                                map + ", "),
                  0u)
            << texts[0];
        EXPECT_NE(texts[0].find("). Open the recovered map?"), std::string::npos);
        EXPECT_EQ(f.Dialogs.Choices.back(),
                  (std::vector<std::string>{RecoveryYes, RecoveryNo, RecoveryDiscard}));
        EXPECT_EQ(f.Dialogs.ChoiceDefaults.back(), 0);  // no file newer than the copy
        EXPECT_TRUE(e.Doc().Saved);
        EXPECT_TRUE(fs::exists(copy.Map) && fs::exists(copy.Sidecar));
    }

    // Yes: it opens unsaved, named after its file in the label and the caption.
    f.Dialogs.ChoiceAnswers = {0};
    EXPECT_TRUE(OfferRecoveredMaps(e));
    EXPECT_EQ(e.Doc().Settings.MapName, "Recovered dune");
    EXPECT_FALSE(e.Doc().Saved);
    // Its table is as it was when copied: compiled again before a save, even after an Undo.
    EXPECT_FALSE(e.Doc().MapCompiled);
    Undo(e);
    EXPECT_FALSE(e.Doc().MapCompiled);
    EXPECT_EQ(e.Controls.MapNameText.Caption, "Name: dune");
    e.Controls.Caption = std::string(ApplicationTitle) + " " + VersionText;
    EXPECT_EQ(WindowCaption(e), e.Controls.Caption + " - dune.pmk (recovered)*");
    EXPECT_EQ(e.Controls.SaveDialogFileName, map);
    EXPECT_TRUE(e.MapFile.empty());  // Save asks where
    for (const std::string& p : e.Recent.Paths) {
        EXPECT_EQ(p.find(PathToUtf8(dir)), std::string::npos) << p;
    }

    // The old files stay until this editor's own copy replaces them.
    EXPECT_TRUE(fs::exists(copy.Map));
    KeepRecoveryCopy(e, 1000);
    KeepRecoveryCopy(e, 1000 + RecoveryPauseMs);
    e.Recovery().Flush();
    EXPECT_FALSE(fs::exists(copy.Map) || fs::exists(copy.Sidecar));
    EXPECT_EQ(MapNameIn(e.Recovery().MapPath()), "Recovered dune");

    // Save asks where, and the copy goes.
    f.Dialogs.Files = {map};
    ASSERT_TRUE(QuickSave(e));
    EXPECT_EQ(f.Dialogs.FileRequests.back().FileName, map);
    e.Recovery().Flush();
    EXPECT_FALSE(fs::exists(e.Recovery().MapPath()));
    EXPECT_EQ(MapNameIn(map), "Recovered dune");
    e.Controls.Caption = std::string(ApplicationTitle) + " " + VersionText;
    EXPECT_EQ(WindowCaption(e), e.Controls.Caption + " - dune.pmk");
    // The copy's table was older than its polygons: Compile Map when saving built it anew.
    Document saved;
    ASSERT_TRUE(ReadMapFile(saved, map).Ok);
    EXPECT_FALSE(SectorTableNeedsCompile(saved));

    // Discard removes it.
    const auto other = LeaveCopy(dir, EndedProcessId(), "", now - 10, "Other");
    f.Dialogs.ChoiceAnswers = {2};
    EXPECT_FALSE(OfferRecoveredMaps(e));
    EXPECT_FALSE(fs::exists(other.Map) || fs::exists(other.Sidecar));
}

// A copy is compared with the map's file on disk: one that holds what the file holds goes
// unasked; where the file is newer the question says so and keeping the file is the default.
// A copy whose sidecar could not be written, or a sidecar whose copy is gone, is no damage.
TEST(Recovery, ACopyIsWeighedAgainstTheFileOnDisk) {
    EditorFixture f("stale");
    f.StartUp();
    Editor& e = *f.E;
    const fs::path dir = e.Paths().RecoveryDir;
    const int64_t now = WallSeconds();
    const std::string map = PathToUtf8(f.MapsDir() / "dune.pmk");

    // The save wrote what the copy holds, but the copy could not be removed then.
    auto doc = RichDocument();
    doc->Settings.MapName = "Saved";
    ASSERT_TRUE(WriteMapFile(*doc, map, nullptr, {7}).Ok);
    const auto same = LeaveCopy(dir, EndedProcessId(), map, now - 100, "Saved");
    std::vector<std::string> problems;
    EXPECT_TRUE(FindRecoveryCopies(dir, OwnProcessId(), now, problems).empty());
    EXPECT_FALSE(fs::exists(same.Map) || fs::exists(same.Sidecar));

    // Saved later with other work: asked, the file's newer time said, No the default.
    const auto older = LeaveCopy(dir, EndedProcessId(), map, now - 3600, "Older work");
    f.Dialogs.ChoiceAnswers = {-1};
    EXPECT_FALSE(OfferRecoveredMaps(e));
    ASSERT_EQ(f.Dialogs.Texts().size(), 1u);
    const std::string question = f.Dialogs.Texts()[0];
    EXPECT_NE(question.find(map + " was saved after this copy was made"), std::string::npos)
        << question;
    EXPECT_EQ(f.Dialogs.ChoiceDefaults.back(), 1);  // No: the file stays as it is
    EXPECT_TRUE(fs::exists(older.Map));
    RemoveRecoveryCopy(older);

    // A full disk let the copy through but not its sidecar: offered as a map of no file. A
    // sidecar left by a removal cut short goes without a word.
    const auto noSidecar = LeaveCopy(dir, EndedProcessId(), map, now, "Unsaved work");
    fs::remove(noSidecar.Sidecar);
    const auto noMap = LeaveCopy(dir, EndedProcessId(), map, now, "Removed");
    fs::remove(noMap.Map);
    problems.clear();
    const auto found = FindRecoveryCopies(dir, OwnProcessId(), now, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].OwnerPid, noSidecar.OwnerPid);
    EXPECT_EQ(found[0].MapFile, "");
    EXPECT_EQ(MapNameIn(found[0].Map), "Unsaved work");
    EXPECT_FALSE(fs::exists(noMap.Sidecar));
}

// Many copies (a crash loop): one list, each row the map, its file, the time and the size; the
// chosen ones or all kept or discarded, and one opened. Damaged ones are said in one message.
TEST(Recovery, ManyCopiesAreOneListToOpenKeepOrDiscard) {
    EditorFixture f("list");
    f.StartUp();
    Editor& e = *f.E;
    const fs::path dir = e.Paths().RecoveryDir;
    const int64_t now = WallSeconds();
    std::vector<RecoveryCopy> copies;
    for (int i = 0; i < 6; ++i)
        copies.push_back(LeaveCopy(dir, EndedProcessId(),
                                   PathToUtf8(f.MapsDir() / ("map" + std::to_string(i) + ".pmk")),
                                   now - 100 + i, "Map " + std::to_string(i)));
    for (int i = 0; i < 3; ++i) {
        const auto damaged = LeaveCopy(dir, EndedProcessId(), "", now, "Damaged");
        fs::resize_file(damaged.Map, 10);
    }
    using A = RecoveryAction;
    f.Dialogs.RecoveryAnswers = {
        {A::Keep, {0}},        // the newest kept for the next start, out of the list
        {A::Discard, {0, 1}},  // two discarded, after a Yes
        {A::Discard, {0}},     // asked, and No: nothing goes
        {A::Open, {1}},        // the second of those left opens
    };
    f.Dialogs.Answers = {true, false};
    EXPECT_TRUE(OfferRecoveredMaps(e));
    // One message for the three damaged copies.
    const auto texts = f.Dialogs.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].find("3 recovered maps could not be read and were set aside:"), 0u)
        << texts[0];
    ASSERT_EQ(f.Dialogs.RecoveryLists.size(), 4u);
    const auto& first = f.Dialogs.RecoveryLists[0];
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0].Map, "map5");
    EXPECT_EQ(first[0].File, PathToUtf8(f.MapsDir() / "map5.pmk"));
    EXPECT_FALSE(first[0].Changed.empty());
    EXPECT_NE(first[0].Size.find("KB"), std::string::npos) << first[0].Size;
    EXPECT_EQ(f.Dialogs.RecoveryLists[1].size(), 5u);
    EXPECT_EQ(f.Dialogs.RecoveryLists[2].size(), 3u);
    EXPECT_EQ(f.Dialogs.RecoveryLists[3].size(), 3u);
    // Kept: map5; discarded: map4 and map3; opened: map1; kept too: map2 and map0.
    for (int i : {5, 2, 0}) EXPECT_TRUE(fs::exists(copies[i].Map)) << i;
    for (int i : {4, 3}) EXPECT_FALSE(fs::exists(copies[i].Map)) << i;
    EXPECT_EQ(e.Doc().Settings.MapName, "Map 1");
    EXPECT_FALSE(e.Doc().Saved);

    // Discard all, after a Yes, leaves none.
    f.Dialogs.RecoveryAnswers = {{A::DiscardAll, {}}};
    f.Dialogs.Answers = {true};
    EXPECT_FALSE(OfferRecoveredMaps(e));
    std::vector<std::string> problems;
    EXPECT_TRUE(FindRecoveryCopies(dir, OwnProcessId(), now, problems).empty());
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
        Writable(e).Settings.MapName = "Changed";
    }
    e.FlushFiles();
    e.Controls.ModeText.clear();
    KeepRecoveryCopy(e, 1000);
    const std::string said = e.Controls.NoticeText(NoticeKind::UndoFile);
    EXPECT_NE(said.find("Could not write"), std::string::npos) << said;
    EXPECT_NE(said.find(PathToUtf8(temp)), std::string::npos) << said;
    EXPECT_EQ(e.Doc().Settings.MapName, "Changed");
    EXPECT_TRUE(e.History().CanUndo());
    e.Controls.Notices.clear();
    {
        DocumentChange change(e, "Rename map", Snapshot | Unsave);
        Writable(e).Settings.MapName = "Again";
    }
    e.FlushFiles();
    KeepRecoveryCopy(e, 1100);
    EXPECT_TRUE(e.Controls.Notices.empty());
    // Written again once Temp can take it: the notice goes.
    e.Controls.SetNotice(NoticeKind::UndoFile, said);
    fs::remove(temp);
    {
        DocumentChange change(e, "Rename map", Snapshot | Unsave);
        Writable(e).Settings.MapName = "Once more";
    }
    e.FlushFiles();
    KeepRecoveryCopy(e, 1200);
    EXPECT_TRUE(e.Controls.Notices.empty());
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
