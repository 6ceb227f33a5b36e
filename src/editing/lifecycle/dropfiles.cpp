// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/lifecycle/dropfiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "document/mapformats.h"
#include "document/safefile.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/tabs/scenery/scenerypanel.h"

namespace terramold {

namespace fs = std::filesystem;

namespace {

bool IsMap(const std::string& path) {
    return CanReadMapFrom(path);
}

std::string NameList(const std::vector<std::string>& paths) {
    std::string names;
    const size_t shown = paths.size() <= DroppedNamesShown + 1 ? paths.size() : DroppedNamesShown;
    for (size_t i = 0; i < shown; ++i) names += "\n" + paths[i];
    if (shown < paths.size())
        names += "\n... and " + std::to_string(paths.size() - shown) + " more";
    return names;
}

// Whether `file` lies directly in `folder`, through links and spellings of the same path.
bool DirectlyIn(const fs::path& file, const fs::path& folder) {
    std::error_code ec1, ec2;
    const fs::path a = fs::weakly_canonical(file.parent_path(), ec1);
    const fs::path b = fs::weakly_canonical(folder, ec2);
    if (ec1 || ec2) return false;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

bool OpenDroppedMap(Editor& e, const std::string& path) {
    if (e.RefuseWhileCompiling()) return false;
    if (!ConfirmDiscardChanges(e)) return false;
    return LoadFile(e, path);
}

}  // namespace

bool DropFilesOnWindow(Editor& e, const std::vector<std::string>& paths) {
    std::vector<std::string> refused;
    const std::string* map = nullptr;
    for (const std::string& p : paths) {
        if (!map && IsMap(p))
            map = &p;
        else
            refused.push_back(p);
    }
    if (!refused.empty()) {
        const bool others = std::any_of(refused.begin(), refused.end(), IsMap);
        e.Dialogs().OkBox(
            (others ? std::string("Only one map can be open at a time; these files were not "
                                  "opened:")
                    : "Only " + MapExtensions(FormatUse::Read, "and") +
                          " maps can be opened; these files were not opened:") +
                NameList(refused),
            ApplicationTitle, MessageIcon::Warning);
    }
    return map && OpenDroppedMap(e, *map);
}

void DropFilesOnSceneryTab(Editor& e, const std::vector<std::string>& paths) {
    std::vector<std::string> maps, outside, unknown;
    const fs::path folder = e.Paths().Folders.SceneryDir();
    // The folder as it is now, read once however many files come.
    RefreshSceneryFiles(e);
    for (const std::string& p : paths) {
        if (IsMap(p)) {
            maps.push_back(p);
            continue;
        }
        const fs::path file = PathFromUtf8(p);
        if (!DirectlyIn(file, folder)) {
            outside.push_back(p);
            continue;
        }
        const std::string name = PathToUtf8(file.filename());
        const auto& files = e.Controls.SceneryFiles;
        const auto at = std::find(files.begin(), files.end(), name);
        if (at == files.end()) {
            unknown.push_back(p);
            continue;
        }
        SelectSceneryFile(e, static_cast<int>(at - files.begin()));
        AddSceneryFileToList(e);
    }
    if (!outside.empty())
        e.Dialogs().OkBox(
            "The game finds sceneries only in its scenery folder, " + PathToUtf8(folder) +
                ". Copy these files there first, then drop them from there:" + NameList(outside),
            ApplicationTitle, MessageIcon::Warning);
    if (!unknown.empty())
        e.Dialogs().OkBox(
            "Only .bmp, .png and .jpg images can be sceneries; these files were not added:" +
                NameList(unknown),
            ApplicationTitle, MessageIcon::Warning);
    if (!maps.empty()) DropFilesOnWindow(e, maps);
}

}  // namespace terramold
