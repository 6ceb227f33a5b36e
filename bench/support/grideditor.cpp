// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/grideditor.h"

#include <filesystem>

namespace terramold::bench {

GridMapEditor::GridMapEditor(const std::string& name, const GridShape& shape, bool fullSectors)
    : device(640, 480), resources(device, GameFolders{}, nullptr) {
    EditorPaths paths;
    paths.TempDir = std::filesystem::temp_directory_path() / name;
    editor = std::make_unique<Editor>(resources, dialogs, paths);
    Document& d = editor->Doc();
    resources.ResetMapBuffers(d);
    resources.CreateSelectionOverlayBuffer();
    PlaceGrid(d.Map, shape);
    if (fullSectors) FillEverySector(d.Map);
}

}  // namespace terramold::bench
