// SPDX-License-Identifier: GPL-3.0-or-later

#include "formfixture.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

namespace terramold::test {

namespace fs = std::filesystem;

fs::path FormFixture::GameDir() {
    return fs::path(TERRAMOLD_GAME_DIR);
}

std::string FormFixture::DemoMap(const char* name) {
    return PathToUtf8(GameDir() / "Maps" / name);
}

FormFixture::FormFixture(Device device, std::optional<std::string> commandLine) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The window tests run twice at once (on the display and offscreen): a folder per process.
    Dir = fs::temp_directory_path() / "terramold-shell-tests" /
          (std::string(info->test_suite_name()) + "." + info->name() + "." +
           std::to_string(QCoreApplication::applicationPid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    FormOptions o;
    o.Paths.Folders.ProgramDir = GameDir() / "Terramold";
    o.Paths.TempDir = Dir / "Temp";
    o.Paths.ScreensDir = Dir / "Screens";
    // The user's data folder: the test's own, never the real one.
    o.Paths.BackupsDir = Dir / "data" / "backups";
    o.Paths.RecoveryDir = Dir / "data" / "recovery";
    o.Dialogs = &Dialogs;
    o.SoftwareOnly = device == Device::Software;
    o.Device = DeviceChoice::OpenGL;
    o.CommandLineFile = std::move(commandLine);
    Form = std::make_unique<TForm1>(std::move(o));
    Form->Ed().SaveOptions.RandomId = 0;
    Form->show();
    // The keys a test types reach the window's shortcuts only while it is the active one.
    QApplication::setActiveWindow(Form.get());
    WaitFor([this] { return Form->Started(); });
}

void FormFixture::Move(QWidget* w, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton,
                     buttons, keys);
    QApplication::sendEvent(w, &move);
}

FormFixture::~FormFixture() {
    // Closing asks nothing of a test that is over.
    Form->Ed().Config.ConfirmationOfFile = false;
    Form.reset();
    std::error_code ec;
    fs::remove_all(Dir, ec);
}

}  // namespace terramold::test
