// The user's settings: what the options dialog edits and the settings file keeps.
#pragma once

#include <cstdint>
#include <string>

namespace terramold {

struct TConfig {
    bool UseGetColor = true;  // a snapped new vertex takes the colour of the vertex it meets
    bool ReadLastFile = false;
    bool RenderNumber = true;  // polygon numbers in wireframe
    bool SaveCustomColor = true;
    bool ConfirmationOfFile = true;  // ask before New and before closing an unsaved map
    bool LeftSide = false;
    bool AutoFPS = true;
    int32_t TabStyle = 0;  // 0 tabs, 1 buttons, 2 flat buttons
    int32_t FRAMEAT = 0;   // milliseconds from one frame to the next, 0 = full speed
};

}  // namespace terramold
