// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/console.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>

namespace terramold {

namespace {

void (*interruptHandler)(int) = nullptr;

extern "C" void OnSignal(int sig) {
    if (interruptHandler) interruptHandler(sig == SIGINT ? InterruptedStatus : TerminatedStatus);
}

}  // namespace

bool StderrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

bool StdoutIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

void CatchInterrupts(void (*handler)(int status)) {
    interruptHandler = handler;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Blocked by the parent, they would never reach the handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

void ReleaseInterrupts() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

void KeepInterruptsOffThisThread() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void WriteToStderrNow(const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(STDERR_FILENO, text, length);
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void ExitProcessNow(int status) {
    ::_exit(status);
}

void SetUpStandardStreams() {}

}  // namespace terramold
