// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/settings/editorpaths.h"

#include <cstdio>
#include <random>
#include <system_error>

#include "document/safefile.h"
#include "editing/settings/config.h"
#include "editing/settings/inifile.h"

namespace terramold {

namespace fs = std::filesystem;

bool FolderWritable(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    std::random_device random;
    const fs::path probe = folder / (".terramold-probe-" + std::to_string(random()));
    std::FILE* f = OpenFile(probe, "wbx");
    if (!f) return false;
    std::fclose(f);
    fs::remove(probe, ec);
    return true;
}

EditorPaths ChooseEditorPaths(const fs::path& executable, const UserFolders& user) {
    EditorPaths p;
    const fs::path programDir = executable.parent_path();
    const fs::path name = executable.filename();
    p.Folders.ProgramDir = programDir;
    std::error_code marker;
    p.Installed = fs::exists(programDir / InstalledMarker, marker);
    const bool beside = !p.Installed && FolderWritable(programDir);
    const fs::path settingsDir = beside ? programDir : user.ConfigDir;
    const fs::path dataDir = beside ? programDir : user.DataDir;
    if (!beside) {
        std::error_code ec;
        fs::create_directories(settingsDir, ec);
    }
    p.SettingsFile = SettingsFileOf(settingsDir / name);
    p.ColorFile = ColorFileOf(settingsDir / name);
    p.DataDir = dataDir;
    p.TempDir = dataDir / "Temp";
    p.ScreensDir = dataDir / "Screens";
    p.BackupsDir = user.DataDir / "backups";
    p.RecoveryDir = user.DataDir / "recovery";
    return p;
}

std::optional<fs::path> ChooseGameDir(EditorPaths& paths,
                                      const std::optional<std::string>& option) {
    fs::path dir;
    if (option && !option->empty()) {
        dir = PathFromUtf8(*option);
    } else {
        const std::string setting =
            IniFile::Load(paths.SettingsFile).ReadString(OptionSection, "GameDir", "");
        if (setting.empty()) {
            paths.Folders.GameDir.clear();
            return std::nullopt;
        }
        dir = PathFromUtf8(setting);
        if (dir.is_relative()) dir = paths.Folders.ProgramDir / dir;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(dir, ec);
    paths.Folders.GameDir = (ec ? dir : absolute).lexically_normal();
    return paths.Folders.GameDir;
}

}  // namespace terramold
