// SPDX-License-Identifier: GPL-3.0-or-later
// Every key and mouse binding of the window in one table: the window registers its shortcuts from
// it, "Keys and mouse..." lists it, and the controls' tooltips name their keys from it, so none of
// them can leave out what another has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace terramold {

// What a key runs. The window maps each to its handler.
enum class KeyCommand {
    OpenMap,
    SaveOver,
    SaveAs,
    NewMap,
    Undo,
    Redo,
    History,
    Escape,
    Help,
    Problems,
    Fullscreen,
    ZoomIn,
    ZoomOut,
    ZoomReset,
    SelectAll,
    Copy,
    Cut,
    Paste,
    DeleteSelection,
    NudgeLeft,
    NudgeRight,
    NudgeUp,
    NudgeDown,
    NudgeLeftFar,
    NudgeRightFar,
    NudgeUpFar,
    NudgeDownFar,
};
inline constexpr int KeyCommandCount = static_cast<int>(KeyCommand::NudgeDownFar) + 1;

// Where a key acts. Window keys act wherever the keyboard is in the window (a text box still
// takes the keys of its own editing); map keys give way to a focused control that uses the key
// itself (the arrows of a list or a slider), and otherwise act on the map.
enum class KeyScope { Window, Map };

// One key sequence as the window registers it, in the portable form ("Ctrl+Shift+S", "Left").
struct KeyShortcut {
    KeyCommand Command;
    const char* Keys;
};

struct KeyRow {
    const char* Section;  // the heading it is listed under
    const char* Keys;     // as a person reads it: "Ctrl+Y, Ctrl+Shift+Z", "Left drag"
    const char* Does;
    std::vector<KeyShortcut> Shortcuts;  // none for a mouse gesture or a control's own key
    KeyScope Scope = KeyScope::Window;
    // The controls whose tooltips name these keys (object names).
    std::vector<const char*> Controls = {};
};

const std::vector<KeyRow>& KeyTable();

// The rows naming control `objectName`, in table order.
std::vector<const KeyRow*> KeyRowsOfControl(std::string_view objectName);

}  // namespace terramold
