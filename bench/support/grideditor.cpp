// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/grideditor.h"

#include <filesystem>

#include "editing/documentchange.h"

namespace terramold::bench {

GridMapEditor::GridMapEditor(const std::string& name, const GridShape& shape, bool fullSectors)
    : device(640, 480), resources(device, GameFolders{}, nullptr) {
    EditorPaths paths;
    paths.TempDir = std::filesystem::temp_directory_path() / name;
    editor = std::make_unique<Editor>(resources, dialogs, paths);
    // The map as a file would give it, put in whole: no step.
    DocumentChange put(*editor, "Open grid map", SameMap);
    Document& d = put.Doc();
    PlaceGrid(d.Map, shape);
    if (fullSectors) FillEverySector(d.Map);
    resources.ResetMapBuffers(d);
    resources.CreateSelectionOverlayBuffer();
}

}  // namespace terramold::bench
