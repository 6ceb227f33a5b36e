// SPDX-License-Identifier: GPL-3.0-or-later
// A real editor process told to end (SIGTERM, as a logout sends it) while a modal box is open:
// it ends at once, and the next start offers the unsaved map back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "editing/documentchange.h"
#include "editing/lifecycle/recovery.h"
#include "shell/endrequest.h"
#include "shell/formfixture.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* ChildFolder = "TERRAMOLD_END_REQUEST_CHILD";
constexpr const char* EditedName = "Edited before the logout";

template <class F>
bool RunUntil(F done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

FormOptions OptionsIn(const fs::path& dir) {
    FormOptions o;
    o.Paths.Folders.ProgramDir = FormFixture::GameDir() / "Terramold";
    o.Paths.TempDir = dir / "Temp";
    o.Paths.ScreensDir = dir / "Screens";
    o.Paths.SettingsFile = dir / "terramold.ini";
    o.Paths.BackupsDir = dir / "data" / "backups";
    o.Paths.RecoveryDir = dir / "data" / "recovery";
    o.SoftwareOnly = true;
    return o;
}

// The editor to be ended, run by the test below as a process of its own, with the window's own
// Qt boxes. Its clock stands still, so no recovery copy falls due by itself: one that is there
// afterwards was written when the editor was told to end.
TEST(EndRequest, EditorToBeEnded) {
    const char* folder = std::getenv(ChildFolder);
    if (!folder) GTEST_SKIP() << "run by EndRequest.ALogoutWithABoxOpenKeepsTheMap";
    const fs::path dir = folder;
    FormOptions o = OptionsIn(dir);
    o.CommandLineFile = FormFixture::DemoMap("fortress.pmk");
    o.Clock = [] { return uint32_t{1000}; };
    o.EndRequest = CatchEndRequests();
    TForm1 form(std::move(o));
    form.show();
    ASSERT_TRUE(RunUntil([&] { return form.Started(); }, 10000));
    {
        DocumentChange change(form.Ed(), "Rename map", Unsave);
        change.Doc().Settings.MapName = EditedName;
    }
    QTimer::singleShot(0, [&] { std::ofstream(dir / "ready") << "ready\n"; });
    form.Dialogs().InfoBox("A box still open when the session ends.");
    std::ofstream(dir / "box returned") << "the box was closed\n";
}

TEST(EndRequest, ALogoutWithABoxOpenKeepsTheMap) {
    if (std::getenv(ChildFolder)) GTEST_SKIP();
    const fs::path dir = fs::temp_directory_path() / "terramold-shell-tests" /
                         ("EndRequest." + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const pid_t child = fork();
    if (child == 0) {
        // As a parent may leave them: SIGTERM blocked and ignored.
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        sigprocmask(SIG_BLOCK, &term, nullptr);
        signal(SIGTERM, SIG_IGN);
        setenv(ChildFolder, dir.c_str(), 1);
        execl(self.c_str(), self.c_str(), "--gtest_filter=EndRequest.EditorToBeEnded",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    bool ended = false;
    const auto waitFor = [&](auto done, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            if (!ended && waitpid(child, &status, WNOHANG) == child) ended = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    };
    const bool ready =
        waitFor([&] { return fs::exists(dir / "ready") || ended; }, std::chrono::seconds(60)) &&
        !ended;
    if (ready) {
        kill(child, SIGTERM);
        waitFor([&] { return ended; }, std::chrono::seconds(3));
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ready) << "the editor ended before its box was open";
    ASSERT_TRUE(ended) << "the editor did not end within 3 s of SIGTERM";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 143);
    EXPECT_FALSE(fs::exists(dir / "box returned"));

    ScriptedDialogs dialogs;
    dialogs.ChoiceAnswers = {0};  // Yes
    FormOptions o = OptionsIn(dir);
    o.Dialogs = &dialogs;
    auto form = std::make_unique<TForm1>(std::move(o));
    form->show();
    ASSERT_TRUE(RunUntil([&] { return form->Started(); }, 10000));
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(form->Ed().Doc().Settings.MapName, EditedName);
    EXPECT_FALSE(form->Ed().Doc().Saved);
    form->Ed().Config.ConfirmationOfFile = false;
    form.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace terramold::test
