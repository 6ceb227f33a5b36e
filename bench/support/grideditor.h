// SPDX-License-Identifier: GPL-3.0-or-later
// An editor over the software device's buffers with a full grid map, for the benchmarks of the
// editing rules and tools.
#pragma once

#include <memory>
#include <string>

#include "editing/editor.h"
#include "support/fullmap.h"
#include "view/softwaredevice.h"
#include "view/viewresources.h"

namespace terramold::bench {

struct GridMapEditor {
    // `name` names the benchmark's own undo folder.
    GridMapEditor(const std::string& name, const GridShape& shape, bool fullSectors);

    SoftwareDevice device;
    ViewResources resources;
    NullDialogs dialogs;
    std::unique_ptr<Editor> editor;
};

}  // namespace terramold::bench
