// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal a command-line program runs in: whether stderr is one, what Ctrl+C (and a request
// to end: SIGTERM, a closed console window) does, and writing from inside such an interrupt.
#pragma once

#include <cstddef>

namespace terramold {

inline constexpr int InterruptedStatus = 130;  // Ctrl+C, as a shell reports SIGINT
inline constexpr int TerminatedStatus = 143;   // asked to end, as a shell reports SIGTERM

bool StderrIsTerminal();
bool StdoutIsTerminal();

// Calls `handler` with InterruptedStatus or TerminatedStatus when the user interrupts the program
// or it is asked to end. It runs as a signal handler (POSIX) or on a thread of the system's
// (Windows): it may only touch atomic flags, write with WriteToStderrNow and end with
// ExitProcessNow. When it returns, the program goes on; but a closed console window ends the
// program a few seconds later whatever it does.
void CatchInterrupts(void (*handler)(int status));
// The default again: an interrupt ends the program.
void ReleaseInterrupts();
// The calling thread is never the one an interrupt's handler runs on (POSIX; on Windows it never
// is anyway).
void KeepInterruptsOffThisThread();

// Writes to stderr at once, without the C library's buffers: safe inside an interrupt's handler.
void WriteToStderrNow(const char* text, size_t length);
// Ends the process at once with `status`, running no destructors or exit handlers.
[[noreturn]] void ExitProcessNow(int status);

// What the program writes to stdout and stderr, and reads from stdin, is the same bytes on every
// system: on Windows no line end becomes "\r\n" (nor the other way), and a console shows the
// bytes as UTF-8 (its code page is restored when the program ends). Nothing to do on POSIX.
void SetUpStandardStreams();

}  // namespace terramold
