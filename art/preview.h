// SPDX-License-Identifier: GPL-3.0-or-later
// A quick picture of a map for looking at the demo maps while they are made; the editor's own
// renderer is elsewhere. Everything is fitted into the picture.
#pragma once

#include <filesystem>
#include <string>

namespace terramold::art {

// With `camera`, the picture is unscaled with that map point in its middle, as the editor's
// unzoomed view shows it; without, the whole map is fitted in.
bool PreviewMap(const std::filesystem::path& mapFile, const std::filesystem::path& gameDir,
                const std::filesystem::path& out, int width, int height, std::string& error,
                const float* camera = nullptr);

}  // namespace terramold::art
