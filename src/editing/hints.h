// SPDX-License-Identifier: GPL-3.0-or-later
// What the window says about its controls and keys: a hint for each control, by the control's
// object name, and the "Keys and mouse" reference that lists every binding.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace terramold {

// The tooltip of the control named `objectName`, with the keys the key table gives it; empty
// for a name that has none.
std::string ControlHint(std::string_view objectName);
// `text` with the keys of control `objectName` after it: "(F8)" for one binding, a line for each
// of several.
std::string WithKeys(std::string text, std::string_view objectName);

// Every key and mouse binding of the window as plain text: a heading per section of the key
// table, then a line per binding.
std::string KeysAndMouseText();
inline constexpr const char* KeysAndMouseTitle = "Keys and mouse";

}  // namespace terramold
