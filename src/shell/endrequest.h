// SPDX-License-Identifier: GPL-3.0-or-later
// The system's requests to end the editor: SIGTERM, as a logout sends it, and Ctrl+C in the
// terminal it was started from (on Windows the console's events). Caught from the start, whatever
// the parent left of them, so that the window keeps the map's recovery copy before it ends;
// a second request ends the process at once.
#pragma once

#include <atomic>

namespace terramold {

// The exit status asked for (143, 130), 0 until a request comes; for FormOptions::EndRequest.
const std::atomic<int>* CatchEndRequests();

}  // namespace terramold
