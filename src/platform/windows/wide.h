// SPDX-License-Identifier: GPL-3.0-or-later
// What the Windows implementations share: text between UTF-8 and the API's UTF-16, and the
// system's error numbers as the portable conditions the rest of the program tests.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace terramold::windows {

// UTF-8 to UTF-16. A surrogate encoded on its own (which only Narrow makes, from a name that is
// not valid UTF-16) comes back as itself; bytes that are not UTF-8 become U+FFFD.
std::wstring Widen(std::string_view utf8);
// UTF-16 to UTF-8; a lone surrogate is encoded on its own, so that Widen gives it back.
std::string Narrow(std::wstring_view wide);

// A Windows error number as an error code: the generic condition where there is one (a name not
// found, access denied, a file in use ...), else the system's own number and message.
std::error_code ErrorFromWindows(unsigned long code);
std::error_code LastWindowsError();

// CON, PRN, AUX, NUL, COM1-9, LPT1-9 (and the same with an extension or trailing dots and
// spaces): names that open a device in any folder.
bool IsReservedDeviceName(std::wstring_view fileName);

}  // namespace terramold::windows
