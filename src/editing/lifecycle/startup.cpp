// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/lifecycle/startup.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "document/gamefolders.h"
#include "document/safefile.h"
#include "editing/documentchange.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/settings/editorpaths.h"

namespace terramold {

namespace fs = std::filesystem;

namespace {

// A folder as the question shows it: absolute, normalised, with a trailing separator.
std::string FolderText(const fs::path& folder) {
    std::error_code ec;
    fs::path p = fs::absolute(folder, ec);
    if (ec) p = folder;
    p = p.lexically_normal();
    std::string s = PathToUtf8(p);
    if (!s.empty() && s.back() != '/' &&
        s.back() != static_cast<char>(fs::path::preferred_separator))
        s += static_cast<char>(fs::path::preferred_separator);
    return s;
}

// Copies the folder `from` into `to`, every file that `to` does not have yet. By hand: the
// standard library's recursive copy refuses a target folder that exists on some systems.
void CopyFolderKeepingWhatIsThere(const fs::path& from, const fs::path& to, std::error_code& ec) {
    fs::create_directories(to, ec);
    if (ec) return;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path target = to / it->path().lexically_relative(from);
        if (it->is_directory(ec))
            fs::create_directories(target, ec);
        else if (!ec && it->is_regular_file(ec))
            fs::copy_file(it->path(), target, fs::copy_options::skip_existing, ec);
    }
}

// Moves `from` to `to`, replacing what is there; across file systems by copying.
bool MoveReplacing(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) || ec) return false;
    fs::remove(from, ec);
    return true;
}

}  // namespace

void StartupDefaults(Editor& e) {
    e.Edit.DrawnVertexCount = 0;
    e.Edit.SceneryStyle = 1;
    e.Controls.Jet.JetItem = JetItemNormal;
    e.Controls.Jet.JetBarPosition = JetAmounts[JetItemNormal];
    e.Controls.NewPolygonType = 0;
    e.Controls.WaypointSpecial = 0;
    e.Camera().SavedCameraUnzoomed = {};
    e.Camera().SavedCameraZoomed = {};
    const GameFolders& f = e.Paths().Folders;
    e.Controls.MapsDir = PathToUtf8(f.MapsDir());
    e.Controls.TexturesDir = PathToUtf8(f.TexturesDir());
    e.ChooseLimitTexts();
    // A view re-made later runs the sequence again over the map being edited, which stays as it
    // is; the editor's document was built with the start-up defaults.
    if (!e.StartingUp()) return;
    {
        // The empty map is what the editor starts with, saved: a change taken back to it is
        // saved again.
        DocumentChange fresh(e, "Start up", MarkSaved);
        fresh.SetCompiled(false);
    }
    e.ForgetSnapshot();
}

std::string GameFolderNotWritableText(const std::string& gameFolder, const std::string& copy) {
    return "The game folder " + gameFolder +
           " cannot be written, so no map can be saved into its Maps folder.\n\nCopy its maps, "
           "textures and sceneries into " +
           copy +
           " and work there? Without a copy, the options' \"Game folder:\" can name a game "
           "folder of your own.";
}

bool OfferWritableGameFolder(Editor& e, const std::function<bool(const fs::path&)>& writable) {
    const EditorPaths& paths = e.Paths();
    const GameFolders& folders = paths.Folders;
    if (!folders.GameDir.empty() || paths.DataDir.empty()) return false;
    std::error_code ec;
    if (!fs::is_directory(folders.MapsDir(), ec)) return false;
    // The demo game installed with the program is the package's, even where it can be written.
    if (!paths.Installed && writable(folders.MapsDir())) return false;
    const fs::path game = folders.MapsDir().parent_path();
    const fs::path copy = paths.DataDir / "Game";
    if (!e.Dialogs().ConfirmBox(GameFolderNotWritableText(FolderText(game), FolderText(copy))))
        return false;
    // A copy made on an earlier start keeps the maps saved into it.
    for (const char* folder : {"Maps", "Textures", "Scenery-gfx"}) {
        const fs::path from = game / folder;
        if (!fs::is_directory(from, ec)) continue;
        CopyFolderKeepingWhatIsThere(from, copy / folder, ec);
        if (ec) {
            e.Dialogs().OkBox("The demo game could not be copied into " + FolderText(copy) + ": " +
                                  ec.message() + ". The game folder stays " + FolderText(game) +
                                  ".",
                              ApplicationTitle, MessageIcon::Error);
            return false;
        }
    }
    GameFolders moved = folders;  // GFX stays with the program
    moved.GameDir = copy;
    e.SetGameFolders(moved);
    e.Config.GameDir = PathToUtf8(copy);
    return true;
}

std::string DirectoryIsWrongText(const std::string& mapFolder, const std::string& programFolder,
                                 const std::string& mapsFolder) {
    return "Directory is wrong.\r\rMap file:\r" + mapFolder + "\r" + "This program:" + "\r" +
           programFolder + "\r" + "\r" + "Move to:" + mapsFolder + "\r" + "Is the file moved?";
}

void OpenStartupFile(Editor& e, const std::optional<std::string>& commandLine) {
    const GameFolders& f = e.Paths().Folders;
    const std::string maps = FolderText(f.MapsDir());
    const std::string recent = e.Recent.Path(1);
    if (!commandLine) {
        if (e.Config.ReadLastFile && !recent.empty())
            LoadFile(e, recent);
        else
            e.Camera().CameraX = e.Camera().CameraY = 0;
        return;
    }
    // The name as the shell gave it may be relative or hold "..": the recent files and the
    // comparison with them take the one full path.
    const fs::path path = PathFromUtf8(*commandLine);
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    absolute = absolute.lexically_normal();
    const std::string p = PathToUtf8(absolute);
    const std::string folder = FolderText(absolute.parent_path());
    if (FoldedName(folder) == FoldedName(maps)) {
        if (FoldedName(p) != FoldedName(recent)) e.Camera().CameraX = e.Camera().CameraY = 0;
        LoadFile(e, p);
        return;
    }
    if (!e.Dialogs().ConfirmBox(DirectoryIsWrongText(folder, FolderText(f.ProgramDir), maps)))
        return;
    const fs::path target = PathFromUtf8(maps) / absolute.filename();
    bool moved = false;
    if (!fs::exists(target, ec)) {
        fs::rename(absolute, target, ec);
        moved = !ec;
    }
    if (!moved) {
        if (!e.Dialogs().ConfirmBox(
                "Same name file was there, or directory was'n there.\rIs the file overwrited?"))
            return;
        if (!MoveReplacing(absolute, target)) {
            e.Dialogs().OkBox("Could not move " + PathToUtf8(absolute) + " to " + maps + ".",
                              ApplicationTitle, MessageIcon::Error);
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    e.Camera().CameraX = e.Camera().CameraY = 0;
    LoadFile(e, PathToUtf8(target));
}

fs::path NextScreenshotPath(const fs::path& screensDir) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path p = screensDir / ("ScreenShot" + std::to_string(n) + ".bmp");
        if (!fs::exists(p, ec)) return p;
    }
}

std::optional<fs::path> PrepareScreenshot(Editor& e) {
    const fs::path& dir = e.Paths().ScreensDir;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        if (!e.Dialogs().ConfirmBox("Need 'Screens' Folder.\rCreate it?")) return std::nullopt;
        fs::create_directories(dir, ec);
        if (ec) {
            e.Dialogs().OkBox("Could not create " + PathToUtf8(dir) + ": " + ec.message(),
                              ApplicationTitle, MessageIcon::Error);
            return std::nullopt;
        }
    }
    return NextScreenshotPath(dir);
}

}  // namespace terramold
