// SPDX-License-Identifier: GPL-3.0-or-later
// What the window says about its controls and keys: a hint for each control, by the control's
// object name, and the "Keys and mouse" reference that lists every binding.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace terramold {

// The tooltip of the control named `objectName`, with its key where it has one; empty for a name
// that has none.
std::string_view ControlHint(std::string_view objectName);

struct KeyBinding {
    const char* Keys;
    const char* Does;
};
struct KeySection {
    const char* Heading;
    std::vector<KeyBinding> Bindings;
};
// Every key and mouse binding of the window, by what it works on.
const std::vector<KeySection>& KeysAndMouse();
// The reference as plain text: a heading per section, then a line per binding.
std::string KeysAndMouseText();
inline constexpr const char* KeysAndMouseTitle = "Keys and mouse";

}  // namespace terramold
