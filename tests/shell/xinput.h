// SPDX-License-Identifier: GPL-3.0-or-later
// Input through the X server itself (the XTEST extension), as a mouse and a keyboard give it: the
// window manager sees it first and takes what it grabs (openbox: Alt + a button), focus decides
// where keys go. QTest's events reach the widgets without passing there.
#pragma once

#include <QPoint>
#include <cstdint>

namespace terramold::test {

class XInput {
  public:
    // The xcb platform with the XTEST extension: null otherwise, and the test skips.
    static XInput* Get();

    // Screen coordinates in device pixels.
    void MoveTo(QPoint at);
    void Press(int button);  // 1 left, 2 middle, 3 right
    void Release(int button);
    // An X keysym (X11/keysym.h): XK_Escape, XK_Shift_L ...
    void KeyDown(uint32_t keysym);
    void KeyUp(uint32_t keysym);
    void Tap(uint32_t keysym) {
        KeyDown(keysym);
        KeyUp(keysym);
    }
    // Waits until the server has taken everything sent, then lets the window take it.
    void Sync();

  private:
    XInput() = default;
    void Fake(uint8_t type, uint8_t detail, int16_t x = 0, int16_t y = 0);
};

}  // namespace terramold::test
