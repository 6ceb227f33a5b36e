// SPDX-License-Identifier: GPL-3.0-or-later
// The "Scenery" tab's list commands: the files of the scenery folder with the preview, adding a
// file to the map's scenery list, choosing the entry the next placed scenery shows ("Create"),
// and removing the entries no placed scenery uses ("Clean").
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editing/editor.h"

namespace terramold {

inline constexpr const char* SceneryFileMask = "*.bmp;*.jpg;*.png";
inline constexpr int MaxShownSceneries = 500;  // what the game shows; Create refuses above

inline constexpr const char* SceneryAlreadyInList = "Scenery file already in list";
inline constexpr const char* TooManySceneries = "Korvan can't show sceneries more than 500.";
inline constexpr const char* NothingToClean = "There aren't items which aren't used.";
inline constexpr const char* CleanComplete = "Complete.";

// The image files of `folder` (BMP, JPEG, PNG, letter case ignored), sorted by name, as UTF-8
// names without the folder. An unreadable folder lists nothing.
std::vector<std::string> ListSceneryFiles(const std::filesystem::path& folder);
// Lists the scenery folder into the tab, keeping the selected file when it is still there.
void RefreshSceneryFiles(Editor& e);
// The selected file's name, if one is selected.
std::optional<std::string> SelectedSceneryFile(const Editor& e);

// Appends `name` (Windows-1252) to the list, selecting it in PropBox. When the list cannot take
// it, says why and returns false.
bool AddSceneryEntry(Editor& e, const std::string& name);

// The selection in the file list changed to `index` (-1 for none): PropBox goes back to its
// placeholder. The window draws the preview.
void SelectSceneryFile(Editor& e, int index);
// "Add to List".
void AddSceneryFileToList(Editor& e);
// "Create": arms placing one scenery of the chosen entry, or of the selected file.
void ArmScenery(Editor& e);
// An entry was chosen in PropBox (`item` its index, 0 the placeholder).
void SelectSceneryEntry(Editor& e, int item);
// The image a click on the preview opens: the selected file, when it is in the scenery folder.
std::optional<std::filesystem::path> SceneryImageToOpen(const Editor& e);

// The question Clean asks about the unused names (Windows-1252), five names a line.
std::string CleanQuestion(const std::vector<std::string>& unused);
// "Clean".
void CleanSceneryList(Editor& e);

// The transparency bar moved.
void SetSceneryAlpha(Editor& e, int position);
// The scenery colour box changed to `item`; "Custom" asks for the colour.
void SelectSceneryColor(Editor& e, int item);

}  // namespace terramold
