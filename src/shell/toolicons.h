// SPDX-License-Identifier: GPL-3.0-or-later
// The tool bar's small pictures, drawn by our own code.
#pragma once

#include <QIcon>

namespace terramold {

enum class ToolIcon { Open, Save, New, Texture, Compile, Undo, Help, Options, Problems };

QIcon MakeToolIcon(ToolIcon icon);

}  // namespace terramold
