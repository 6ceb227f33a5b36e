// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/tabs/scenery/scenerypanel.h"

#include <algorithm>
#include <system_error>

#include "document/ansitext.h"
#include "document/gamefolders.h"
#include "document/safefile.h"
#include "document/scenerylist.h"
#include "editing/documentchange.h"
#include "editing/mapreading.h"
#include "editing/tabs/polygons/vertexcolors.h"

namespace terramold {

namespace fs = std::filesystem;

namespace {

bool IsSceneryImageName(const std::string& name) {
    const std::string ext = FoldedName(PathToUtf8(PathFromUtf8(name).extension()));
    return ext == ".bmp" || ext == ".jpg" || ext == ".png";
}

// The selected file's name as the list stores names; none when nothing is selected or the name
// has characters a map file cannot hold (then the user is told).
std::optional<std::string> SelectedFileAsEntry(Editor& e) {
    const auto file = SelectedSceneryFile(e);
    if (!file) return std::nullopt;
    bool lossy = false;
    std::string name = Utf8ToCp1252(*file, &lossy);
    if (lossy) {
        e.Dialogs().OkBox(*file +
                              " cannot go into the scenery list: its name has characters "
                              "that a map file cannot store. Rename the file first.",
                          ApplicationTitle, MessageIcon::Warning);
        return std::nullopt;
    }
    return name;
}

// The first item of PropBox (the placeholder included) equal to `name`, letter case counting.
int ItemNamed(const Document& d, const std::string& name) {
    const auto& names = d.Scenery.Names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::vector<std::string> ListSceneryFiles(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = PathToUtf8(it->path().filename());
        if (IsSceneryImageName(name)) files.push_back(std::move(name));
    }
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        const std::string fa = FoldedName(a), fb = FoldedName(b);
        return fa != fb ? fa < fb : a < b;
    });
    return files;
}

void RefreshSceneryFiles(Editor& e) {
    EditorControls& c = e.Controls;
    const std::optional<std::string> selected = SelectedSceneryFile(e);
    c.SceneryFiles = ListSceneryFiles(e.Paths().Folders.SceneryDir());
    c.SceneryFilesIndex = -1;
    if (!selected) return;
    const auto at = std::find(c.SceneryFiles.begin(), c.SceneryFiles.end(), *selected);
    if (at != c.SceneryFiles.end())
        c.SceneryFilesIndex = static_cast<int>(at - c.SceneryFiles.begin());
}

std::optional<std::string> SelectedSceneryFile(const Editor& e) {
    const EditorControls& c = e.Controls;
    if (c.SceneryFilesIndex < 0 || c.SceneryFilesIndex >= static_cast<int>(c.SceneryFiles.size()))
        return std::nullopt;
    return c.SceneryFiles[static_cast<size_t>(c.SceneryFilesIndex)];
}

bool AddSceneryEntry(Editor& e, const std::string& name) {
    const std::string shown = Cp1252ToUtf8(name);
    // The list is part of the map: a step, unless nothing was added.
    DocumentChange change(e, "Add scenery to list", Snapshot);
    if (!change) return false;
    Document& d = change.Doc();
    // Nothing added, no step: the change weighs the map at its end.
    const AddSceneryResult added = AddCustomScenery(d, name, &e);
    switch (added) {
        case AddSceneryResult::Added:
            e.Controls.SceneryEntry = d.SceneryCount();
            change.Add(Unsave);  // the list is part of the map
            return true;
        case AddSceneryResult::ListFull:
            e.Dialogs().OkBox("The scenery list is full: a map holds " +
                                  std::to_string(MaxSceneries) + " entries, so " + shown +
                                  " was not added. \"Clean\" removes the unused ones.",
                              ApplicationTitle, MessageIcon::Warning);
            return false;
        case AddSceneryResult::NameTooLong:
            e.Dialogs().OkBox(shown +
                                  " was not added: a map file keeps scenery names of at "
                                  "most " +
                                  std::to_string(SceneryNameCapacity) + " characters.",
                              ApplicationTitle, MessageIcon::Warning);
            return false;
    }
    return false;
}

void SelectSceneryFile(Editor& e, int index) {
    EditorControls& c = e.Controls;
    c.SceneryFilesIndex = index;
    if (SelectedSceneryFile(e)) c.SceneryEntry = 0;
}

void AddSceneryFileToList(Editor& e) {
    if (e.RefuseWhileCompiling()) return;
    const auto name = SelectedFileAsEntry(e);
    if (!name) return;
    if (ItemNamed(e.Doc(), *name) >= 0) {
        e.Dialogs().OkBox(SceneryAlreadyInList, ApplicationTitle, MessageIcon::None);
        return;
    }
    AddSceneryEntry(e, *name);
}

void ArmScenery(Editor& e) {
    if (e.RefuseWhileCompiling()) return;
    const Document& d = e.Doc();
    EditorControls& c = e.Controls;
    if (d.PlacedPropCount >= MaxShownSceneries) {
        e.Dialogs().OkBox(TooManySceneries, ApplicationTitle, MessageIcon::Warning);
        return;
    }
    if (c.SceneryEntry >= 1 && c.SceneryEntry <= d.SceneryCount()) {
        e.Edit.SceneryStyle = c.SceneryEntry;
    } else {
        const auto name = SelectedFileAsEntry(e);
        if (!name) return;
        const int item = ItemNamed(d, *name);
        if (item >= 1) {
            e.Edit.SceneryStyle = item;
            c.SceneryEntry = item;
        } else {
            if (!AddSceneryEntry(e, *name)) return;
            e.Edit.SceneryStyle = d.SceneryCount();
        }
    }
    c.DeleteEnabled = false;
    e.Edit.Arm(OneShot::PlacingScenery);
    e.Edit.SceneryClicks = 0;
    e.ShowModeText();
}

void SelectSceneryEntry(Editor& e, int item) {
    EditorControls& c = e.Controls;
    c.SceneryEntry = item;
    if (item >= 1 && item <= e.Doc().SceneryCount()) {
        const std::string name = Cp1252ToUtf8(e.Doc().Scenery.Names[static_cast<size_t>(item)]);
        const auto at = std::find(c.SceneryFiles.begin(), c.SceneryFiles.end(), name);
        if (at != c.SceneryFiles.end())
            SelectSceneryFile(e, static_cast<int>(at - c.SceneryFiles.begin()));
    }
    ArmScenery(e);
}

std::optional<fs::path> SceneryImageToOpen(const Editor& e) {
    const auto file = SelectedSceneryFile(e);
    if (!file) return std::nullopt;
    return FindFileNoCase(e.Paths().Folders.SceneryDir(), *file);
}

std::string CleanQuestion(const std::vector<std::string>& unused) {
    std::string text = "These items aren't used. Delete it?\r\r";
    for (size_t i = 0; i < unused.size(); ++i) {
        text += Cp1252ToUtf8(unused[i]);
        text += (i % 5 == 4 || i + 1 == unused.size()) ? "\r\n" : " ";
    }
    return text;
}

void CleanSceneryList(Editor& e) {
    if (e.RefuseWhileCompiling()) return;
    const Document& seen = e.Doc();
    const int count = seen.SceneryCount();
    std::vector<bool> used(static_cast<size_t>(count) + 1);
    for (int p = 1; p <= MaxProps; ++p) {
        const TMapProp& prop = seen.Props[p];
        if (prop.Active && prop.Style >= 1 && prop.Style <= count) used[prop.Style] = true;
    }
    std::vector<std::string> unused;
    for (int s = 1; s <= count; ++s)
        if (!used[static_cast<size_t>(s)])
            unused.push_back(seen.Scenery.Names[static_cast<size_t>(s)]);
    if (unused.empty()) {
        e.Dialogs().InfoBox(NothingToClean);
        return;
    }
    if (!e.Dialogs().ConfirmBox(CleanQuestion(unused))) return;
    // Clean does not touch polygons, so the map stays as compiled as it was.
    DocumentChange change(e, "Clean scenery list", Snapshot | Unsave);
    if (!change) return;
    Document& d = change.Doc();
    change.SetCompiled(d.MapCompiled);
    e.Controls.Caption = "Please wait...";

    // Entries keep their order; an entry's size moves with it, so that one whose image cannot
    // be loaded again keeps its own size rather than its new slot's.
    SceneryList& list = d.Scenery;
    std::vector<int> removedBelow(static_cast<size_t>(count) + 2);  // unused entries below s
    int kept = 0;
    for (int s = 1; s <= count; ++s) {
        removedBelow[static_cast<size_t>(s) + 1] = removedBelow[static_cast<size_t>(s)];
        const auto from = static_cast<size_t>(s);
        if (!used[from]) {
            ++removedBelow[static_cast<size_t>(s) + 1];
            continue;
        }
        const auto to = static_cast<size_t>(++kept);
        // An entry with no unused one below it stays where it is: a move onto itself would
        // empty its name.
        if (to == from) continue;
        list.Names[to] = std::move(list.Names[from]);
        list.FileDates[to] = list.FileDates[from];
        list.Widths[to] = list.Widths[from];
        list.Heights[to] = list.Heights[from];
    }
    list.Names.resize(static_cast<size_t>(kept) + 1);
    list.FileDates.resize(static_cast<size_t>(kept) + 1);
    for (int p = 1; p <= MaxProps; ++p) {
        TMapProp& prop = d.Props[p];
        if (!prop.Active) continue;
        const int below = prop.Style <= count ? removedBelow[prop.Style]
                                              : removedBelow[static_cast<size_t>(count) + 1];
        prop.Style = static_cast<uint16_t>(prop.Style - below);
    }
    // A scenery armed but not yet placed follows its entry; when its entry went, nothing is
    // left to place.
    EditingState& edit = e.Edit;
    if (edit.SceneryStyle >= 1 && edit.SceneryStyle <= count) {
        if (edit.Armed(OneShot::PlacingScenery) && edit.SceneryClicks == 0 &&
            !used[static_cast<size_t>(edit.SceneryStyle)]) {
            edit.Disarm(OneShot::PlacingScenery);
            e.Controls.DeleteEnabled = true;
            e.ShowModeText();
        }
        edit.SceneryStyle -= removedBelow[static_cast<size_t>(edit.SceneryStyle)];
    }

    // Writing the map and reading it back loads the renumbered list's images afresh.
    bool reloaded = false;
    {
        DocumentChange reload(e, "Read scenery images again", SameMap);
        reloaded = reload && RebuildDocument(e, reload);
    }
    if (!reloaded) {
        // The reason was shown; the images still have to follow the renumbered list.
        for (int k = 1; k <= kept; ++k) {
            int32_t w = 0, h = 0;
            if (e.View().LoadSceneryImage(k, list.Names[static_cast<size_t>(k)], w, h)) {
                list.Widths[static_cast<size_t>(k)] = w;
                list.Heights[static_cast<size_t>(k)] = h;
            }
        }
        e.Controls.SceneryEntry = kept >= 1 ? kept : -1;
        e.ShowMapInfo();
    }
    e.Dialogs().InfoBox(CleanComplete);
}

void SetSceneryAlpha(Editor& e, int position) {
    e.Controls.SceneryAlpha = position;
    e.Controls.SceneryAlphaText = std::to_string(position);
}

void SelectSceneryColor(Editor& e, int item) {
    if (item < 0 || item >= ColorBoxItemCount) return;
    e.Controls.SceneryColorBox.Item = item;
    ChooseBoxColor(e, e.Controls.SceneryColorBox);
}

}  // namespace terramold
