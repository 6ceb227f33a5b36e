// SPDX-License-Identifier: GPL-3.0-or-later
// The tool bar's small pictures, drawn by our own code.
#pragma once

#include <QIcon>

namespace terramold {

// Problems is the warning sign; the Problems button also shows a check mark for none, a red sign
// for errors and a note's "i", whichever is the gravest.
enum class ToolIcon {
    Open,
    Save,
    New,
    Texture,
    Compile,
    Undo,
    History,
    Help,
    Options,
    Problems,
    ProblemsNone,
    ProblemsError,
    ProblemsNote
};

QIcon MakeToolIcon(ToolIcon icon);

}  // namespace terramold
