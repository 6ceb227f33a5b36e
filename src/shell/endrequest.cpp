// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/endrequest.h"

#include "platform/console.h"

namespace terramold {

namespace {

std::atomic<int> endRequest{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void OnEndRequest(int status) {
    if (endRequest.exchange(status) != 0) ExitProcessNow(status);
}

}  // namespace

const std::atomic<int>* CatchEndRequests() {
    CatchInterrupts(OnEndRequest);
    return &endRequest;
}

}  // namespace terramold
