// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the window: a map opens as Open opens one; an image dropped on the Scenery tab
// joins the scenery list when the game can find it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "editing/editor.h"

namespace terramold {

// A refusal names this many of the files dropped, then says how many more there were, so that
// the box fits on the screen.
inline constexpr size_t DroppedNamesShown = 10;

// Dropped on the window (paths in UTF-8): the first .pmk or .pmp file opens, after the question
// about unsaved changes; every other file is refused, by name, in one message. True when a map
// was opened.
bool DropFilesOnWindow(Editor& e, const std::vector<std::string>& paths);
// Dropped on the Scenery tab: each image of the game's scenery folder joins the list as "Add to
// List" adds it; maps open as on the window; anything else is refused, saying why.
void DropFilesOnSceneryTab(Editor& e, const std::vector<std::string>& paths);

}  // namespace terramold
