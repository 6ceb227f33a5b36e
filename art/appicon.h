// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's own icon for the desktop's application menu: a hill of coloured triangles on a
// sky, the way a Korvan map is built.
#pragma once

#include <QImage>
#include <filesystem>
#include <string>

namespace terramold::art {

QImage AppIcon(int size);

// Writes the icon in the sizes a desktop looks for, as an icon theme lays them out:
// DIR/hicolor/NxN/apps/terramold.png.
bool SaveAppIcons(const std::filesystem::path& dir, std::string& error);

}  // namespace terramold::art
