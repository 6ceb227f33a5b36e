// SPDX-License-Identifier: GPL-3.0-or-later
// The editor under a real window manager (ctest's shell-window-manager runs these under openbox
// on a display of their own), and the input that reaches it through the X server, where the
// window manager sees it first.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "document/safefile.h"
#include "shell/form1.h"
#include "shell/mapview.h"
#include "support/scripteddialogs.h"
#include "xinput.h"

namespace terramold::test {

namespace fs = std::filesystem;

class WindowManager : public ::testing::Test {
  protected:
    // Whether the tests of this fixture want a window manager: those of NoWindowManager want none.
    virtual bool WantsWindowManager() const { return true; }

    void SetUp() override {
        const bool managed = std::getenv("TERRAMOLD_WINDOW_MANAGER") != nullptr;
        if (WantsWindowManager() && !managed)
            GTEST_SKIP() << "needs a window manager: ctest runs these as shell-window-manager";
        if (!WantsWindowManager() && managed) GTEST_SKIP() << "runs without a window manager";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Dir =
            fs::temp_directory_path() / "terramold-wm-tests" /
            (std::string(info->name()) + "." + std::to_string(QCoreApplication::applicationPid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override {
        if (Form) Close();
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }

  public:
    template <class F>
    static bool WaitFor(F done, int ms = 5000) {
        for (int waited = 0; waited < ms && !done(); waited += 10) QTest::qWait(10);
        return done();
    }
    // With `realDialogs` the window asks with its own Qt boxes, to be answered through the X
    // server; otherwise from the script.
    TForm1& Open(std::optional<std::string> map = std::nullopt, bool realDialogs = false) {
        FormOptions o;
        o.Paths.Folders.ProgramDir = fs::path(TERRAMOLD_GAME_DIR) / "Terramold";
        o.Paths.TempDir = Dir / "Temp";
        o.Paths.ScreensDir = Dir / "Screens";
        o.Paths.SettingsFile = Dir / "terramold.ini";
        o.Paths.ColorFile = Dir / "terramold_color.dat";
        o.Dialogs = realDialogs ? nullptr : &Dialogs;
        o.SoftwareOnly = true;
        o.CommandLineFile = std::move(map);
        if (!GameDirForNextOpen.empty()) o.Paths.Folders.GameDir = GameDirForNextOpen;
        Form = std::make_unique<TForm1>(std::move(o));
        Form->show();
        EXPECT_TRUE(WaitFor([&] { return Form->Started(); }));
        if (WantsWindowManager()) {
            // Managed: the window manager has put its frame round the window.
            EXPECT_TRUE(WaitFor([&] { return Form->frameGeometry() != Form->geometry(); }))
                << "no window manager framed the window";
        }
        EXPECT_TRUE(WaitFor([&] {
            return Form->windowHandle() && Form->windowHandle()->isExposed() &&
                   QApplication::activeWindow() == Form.get();
        })) << "the window never had the keyboard";
        Form->Ed().Config.ConfirmationOfFile = false;
        return *Form;
    }
    void Close() {
        Form->Ed().Config.ConfirmationOfFile = false;
        Form->close();
        Form.reset();
    }
    bool Fullscreen() const {
        return Form->Loop().CaptionPrefix.find("= Fullscreen =") != std::string::npos;
    }
    // The view shows a frame of its own size.
    bool ViewFollowed() const {
        GraphicsDevice* d = Form->Panel1->Device();
        return d && d->Width() == Form->Panel1->width() && d->Height() == Form->Panel1->height();
    }
    static std::string DemoMap(const char* name) {
        return PathToUtf8(fs::path(TERRAMOLD_GAME_DIR) / "Maps" / name);
    }
    void WriteSettings(const std::string& text) {
        std::FILE* f = OpenFile(Dir / "terramold.ini", "wb");
        ASSERT_TRUE(f);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    // The X server's input; REQUIRE_XTEST() first.
    XInput& X() { return *XInput::Get(); }
    // The screen point of map point (x, y) in the unzoomed view.
    QPoint OnMap(int x, int y) const {
        const ViewCamera& c = Form->Ed().Camera();
        return Form->Panel1->mapToGlobal(
            QPoint(x - c.CameraX + ViewCenterX, y - c.CameraY + ViewCenterY));
    }
    QPoint Centre(const QWidget* w) const { return w->mapToGlobal(w->rect().center()); }
    // Through the X server: a drag with the left button from `from` to `to` in `steps` moves.
    void XDrag(QPoint from, QPoint to, int steps = 8) {
        X().MoveTo(from);
        X().Press(1);
        for (int i = 1; i <= steps; ++i) X().MoveTo(from + (to - from) * i / steps);
        X().Release(1);
        QTest::qWait(20);
    }
    void XClick(QPoint at, int button = 1) {
        X().MoveTo(at);
        X().Press(button);
        X().Release(button);
        QTest::qWait(20);
    }
    // A key with modifiers held: XK_ keysyms, the modifiers first.
    void XKeys(std::initializer_list<uint32_t> held, uint32_t key) {
        for (uint32_t k : held) X().KeyDown(k);
        X().Tap(key);
        for (auto it = std::rbegin(held); it != std::rend(held); ++it) X().KeyUp(*it);
        QTest::qWait(20);
    }

    fs::path Dir;
    fs::path GameDirForNextOpen;  // a game folder of the test's own
    ScriptedDialogs Dialogs;
    std::unique_ptr<TForm1> Form;
};

#define REQUIRE_XTEST()                                                               \
    do {                                                                              \
        if (!XInput::Get()) GTEST_SKIP() << "no XTEST: input cannot pass the server"; \
    } while (0)

// The same without any window manager: ctest runs each window test on a display of its own
// with none.
class NoWindowManager : public WindowManager {
  protected:
    bool WantsWindowManager() const override { return false; }
};

}  // namespace terramold::test
