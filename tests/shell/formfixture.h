// SPDX-License-Identifier: GPL-3.0-or-later
// The real editor window for tests: scripted dialogs, the demo game folder the build lays out,
// and its own Temp and Screens folders.
#pragma once

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "document/safefile.h"
#include "shell/form1.h"
#include "support/scripteddialogs.h"

namespace terramold::test {

struct FormFixture {
    enum class Device { Software, Hardware };
    explicit FormFixture(Device device = Device::Software,
                         std::optional<std::string> commandLine = std::nullopt);
    ~FormFixture();

    // Runs the window's events until `done` holds or `ms` have passed.
    template <class F>
    bool WaitFor(F done, int ms = 5000) {
        for (int waited = 0; waited < ms && !done(); waited += 5)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    // An idle pass, which draws a frame.
    void Frame() { Form->RunIdlePass(); }
    // The mouse moved over `w` to `p` with `buttons` held, as the window system reports it.
    static void Move(QWidget* w, QPoint p, Qt::MouseButtons buttons = Qt::NoButton,
                     Qt::KeyboardModifiers keys = Qt::NoModifier);

    static std::filesystem::path GameDir();
    static std::string DemoMap(const char* name);

    std::filesystem::path Dir;  // Temp, Screens and the test's own files
    ScriptedDialogs Dialogs;
    std::unique_ptr<TForm1> Form;
};

}  // namespace terramold::test
