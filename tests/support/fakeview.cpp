// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/fakeview.h"

#include <gtest/gtest.h>

#include "editing/lifecycle/startup.h"
#include "support/systemfixtures.h"

namespace terramold::test {

namespace fs = std::filesystem;

EditorFixture::EditorFixture(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    Root = fs::temp_directory_path() / "terramold-tests" /
           (std::string(info->test_suite_name()) + "." + info->name()) / name;
    RemoveAllOf(Root);
    for (const char* d : {"Terramold", "Maps", "Textures", "Scenery-gfx"})
        fs::create_directories(Root / d);
    EditorPaths paths;
    paths.Folders.ProgramDir = Root / "Terramold";
    paths.TempDir = Root / "Terramold" / "Temp";
    paths.ScreensDir = Root / "Terramold" / "Screens";
    paths.SettingsFile = Root / "Terramold" / "terramold.ini";
    paths.ColorFile = Root / "Terramold" / "terramold_color.dat";
    // The user's data folder, the test's own.
    paths.BackupsDir = Root / "data" / "backups";
    paths.RecoveryDir = Root / "data" / "recovery";
    E = std::make_unique<Editor>(View, Dialogs, paths);
    E->Clock = [this] { return Now; };
}

void EditorFixture::StartUp() {
    StartupDefaults(*E);
    E->StartupDone();
    E->ShowModeText();
}

}  // namespace terramold::test
