// SPDX-License-Identifier: GPL-3.0-or-later
// A mouse event on the map view, as the window hands it to the core: the button, the modifiers
// held, and the position in view pixels.
#pragma once

#include <cstdint>

namespace terramold {

enum class MouseButton { Left, Right, Middle, Other };

// Shift, Ctrl and Alt as held at the time of the event.
struct KeyModifiers {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

struct MouseEvent {
    MouseButton Button = MouseButton::Left;
    KeyModifiers Keys;
    int32_t X = 0;
    int32_t Y = 0;
};

}  // namespace terramold
