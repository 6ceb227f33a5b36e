// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include <atomic>
#include <cstdlib>

namespace terramold {

namespace {

std::atomic<void (*)(int)> interruptHandler{nullptr};
std::atomic<UINT> consoleCodePage{0};

void RestoreConsole() {
    if (const UINT page = consoleCodePage.exchange(0)) SetConsoleOutputCP(page);
}

// Runs on a thread the system starts for the event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    void (*handler)(int) = interruptHandler.load();
    if (!handler) return FALSE;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        handler(InterruptedStatus);
        return TRUE;
    }
    // A closed window, a logoff, a shutdown: the process ends when this returns, so a handler
    // that lets the program finish its commit waits here until the program exits itself (the
    // system allows a few seconds).
    handler(TerminatedStatus);
    Sleep(INFINITE);
    return TRUE;
}

}  // namespace

bool StderrIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

bool StdoutIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void CatchInterrupts(void (*handler)(int status)) {
    interruptHandler = handler;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void ReleaseInterrupts() {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    interruptHandler = nullptr;
}

void KeepInterruptsOffThisThread() {}

void WriteToStderrNow(const char* text, size_t length) {
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    while (length > 0) {
        DWORD done = 0;
        if (!WriteFile(err, text, static_cast<DWORD>(length), &done, nullptr) || done == 0) return;
        text += done;
        length -= done;
    }
}

void ExitProcessNow(int status) {
    RestoreConsole();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    for (;;) Sleep(INFINITE);
}

void SetUpStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const UINT page = GetConsoleOutputCP();
    if (page == 0 || page == CP_UTF8) return;
    consoleCodePage = page;
    SetConsoleOutputCP(CP_UTF8);
    std::atexit(RestoreConsole);
}

}  // namespace terramold
