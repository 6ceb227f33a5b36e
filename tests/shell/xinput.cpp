// SPDX-License-Identifier: GPL-3.0-or-later
#include "xinput.h"

#include <QGuiApplication>
#include <QTest>

#ifdef TERRAMOLD_HAVE_XTEST
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>
#endif

namespace terramold::test {

#ifdef TERRAMOLD_HAVE_XTEST

namespace {

QNativeInterface::QX11Application* X11() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

}  // namespace

XInput* XInput::Get() {
    static XInput* input = []() -> XInput* {
        QNativeInterface::QX11Application* x = X11();
        if (!x || !x->connection()) return nullptr;
        const xcb_query_extension_reply_t* ext =
            xcb_get_extension_data(x->connection(), &xcb_test_id);
        if (!ext || !ext->present) return nullptr;
        return new XInput;
    }();
    return input;
}

void XInput::Fake(uint8_t type, uint8_t detail, int16_t x, int16_t y) {
    xcb_connection_t* c = X11()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root, x, y, 0);
}

void XInput::MoveTo(QPoint at) {
    Fake(XCB_MOTION_NOTIFY, 0, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()));
    Sync();
}

void XInput::Press(int button) {
    Fake(XCB_BUTTON_PRESS, static_cast<uint8_t>(button));
    Sync();
}

void XInput::Release(int button) {
    Fake(XCB_BUTTON_RELEASE, static_cast<uint8_t>(button));
    Sync();
}

void XInput::KeyDown(uint32_t keysym) {
    Fake(XCB_KEY_PRESS, static_cast<uint8_t>(XKeysymToKeycode(X11()->display(), keysym)));
    Sync();
}

void XInput::KeyUp(uint32_t keysym) {
    Fake(XCB_KEY_RELEASE, static_cast<uint8_t>(XKeysymToKeycode(X11()->display(), keysym)));
    Sync();
}

void XInput::Sync() {
    xcb_connection_t* c = X11()->connection();
    // A round trip: the server has handled the fake input, and sent what it made of it.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // The window manager may pass it on in turn.
    for (int i = 0; i < 4; ++i) QTest::qWait(5);
}

#else

XInput* XInput::Get() {
    return nullptr;
}
void XInput::Fake(uint8_t, uint8_t, int16_t, int16_t) {}
void XInput::MoveTo(QPoint) {}
void XInput::Press(int) {}
void XInput::Release(int) {}
void XInput::KeyDown(uint32_t) {}
void XInput::KeyUp(uint32_t) {}
void XInput::Sync() {}

#endif

}  // namespace terramold::test
