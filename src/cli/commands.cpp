// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/commands.h"

namespace terramold::cli {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"new", "write the empty new map", RunNew},
        {"info", "show a map's settings and counts", RunInfo},
        {"validate", "list what is wrong with maps, as the editor's Problems window does",
         RunValidate},
        {"convert", "convert between .pmk and .pmp", RunConvert},
        {"compile", "Compile Map: build the sector table and write the map", RunCompile},
        {"render", "draw a map as the editor shows it, into a PNG picture", RunRender},
    };
    return commands;
}

}  // namespace terramold::cli
