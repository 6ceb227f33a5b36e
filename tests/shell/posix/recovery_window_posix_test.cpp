// SPDX-License-Identifier: GPL-3.0-or-later
// A real editor process killed after an edit and a pause: the next start offers the map back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/documentchange.h"
#include "editing/lifecycle/recovery.h"
#include "shell/formfixture.h"
#include "support/documentaccess.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* ChildFolder = "TERRAMOLD_RECOVERY_CHILD";
constexpr const char* EditedName = "Edited before the crash";

// Runs the events until `done` holds or `ms` have passed on the clock.
template <class F>
bool RunUntil(F done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

std::unique_ptr<TForm1> OpenForm(const fs::path& dir, ScriptedDialogs& dialogs,
                                 std::optional<std::string> map) {
    FormOptions o;
    o.Paths.Folders.ProgramDir = FormFixture::GameDir() / "Terramold";
    o.Paths.TempDir = dir / "Temp";
    o.Paths.ScreensDir = dir / "Screens";
    o.Paths.BackupsDir = dir / "data" / "backups";
    o.Paths.RecoveryDir = dir / "data" / "recovery";
    o.Dialogs = &dialogs;
    o.SoftwareOnly = true;
    o.CommandLineFile = std::move(map);
    auto form = std::make_unique<TForm1>(std::move(o));
    form->show();
    RunUntil([&] { return form->Started(); }, 10000);
    return form;
}

bool RecoveryFileIn(const fs::path& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir / "data" / "recovery", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().extension() == RecoverySidecarExtension) return true;
    return false;
}

// The editor that will be killed: run by the test below as a process of its own. It edits the
// map, leaves the editor alone until its copy is on disk, says so and waits for the end.
TEST(RecoveryWindow, EditorToBeKilled) {
    const char* folder = std::getenv(ChildFolder);
    if (!folder) GTEST_SKIP() << "run by RecoveryWindow.AKilledEditorsMapComesBack";
    const fs::path dir = folder;
    ScriptedDialogs dialogs;
    auto form = OpenForm(dir, dialogs, FormFixture::DemoMap("fortress.pmk"));
    ASSERT_TRUE(form->Started());
    {
        DocumentChange change(form->Ed(), "Rename map", Unsave);
        Writable(form->Ed()).Settings.MapName = EditedName;
    }
    ASSERT_TRUE(RunUntil([&] { return RecoveryFileIn(dir); }, 20000));
    std::ofstream(dir / "ready") << "ready\n";
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(RecoveryWindow, AKilledEditorsMapComesBack) {
    if (std::getenv(ChildFolder)) GTEST_SKIP();
    const fs::path dir = fs::temp_directory_path() / "terramold-shell-tests" /
                         ("RecoveryWindow." + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const pid_t child = fork();
    if (child == 0) {
        setenv(ChildFolder, dir.c_str(), 1);
        execl(self.c_str(), self.c_str(), "--gtest_filter=RecoveryWindow.EditorToBeKilled",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    bool ready = false;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ready && std::chrono::steady_clock::now() < end) {
        ready = fs::exists(dir / "ready");
        if (!ready && waitpid(child, &status, WNOHANG) == child) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ASSERT_TRUE(ready) << "the editor to be killed ended early";
    ASSERT_TRUE(WIFSIGNALED(status));

    ScriptedDialogs dialogs;
    dialogs.ChoiceAnswers = {0};  // Yes
    auto form = OpenForm(dir, dialogs, std::nullopt);
    ASSERT_TRUE(form->Started());
    const auto texts = dialogs.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].find("Terramold ended without saving \xC2\xAB"
                            "fortress\xC2\xBB (" +
                            FormFixture::DemoMap("fortress.pmk") + ", "),
              0u)
        << texts[0];
    EXPECT_EQ(form->Ed().Doc().Settings.MapName, EditedName);
    EXPECT_FALSE(form->Ed().Doc().Saved);
    form->Ed().Config.ConfirmationOfFile = false;
    form.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace terramold::test
