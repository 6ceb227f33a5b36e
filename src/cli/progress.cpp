// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/progress.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace terramold::cli {

namespace {

constexpr auto ShowAfter = std::chrono::seconds(1);
constexpr auto Refresh = std::chrono::milliseconds(200);

// What the signal handler may touch: plain flags and a message prepared beforehand.
volatile std::sig_atomic_t committing = 0;
volatile std::sig_atomic_t pendingSignal = 0;
char interruptedMessage[256] = {};
size_t interruptedLength = 0;
std::atomic<bool> progressShown{false};
// The progress line and the interrupt's message exclude each other without a lock (the handler
// may take none): the ticker raises `drawing` and then looks at `interrupted`, the handler raises
// `interrupted` and then waits for `drawing` to fall, so no line follows the last message. The
// ticker blocks the signals, so the handler never waits on its own thread.
std::atomic<bool> drawing{false};
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int sig) {
    if (committing) {
        pendingSignal = sig;
        return;
    }
    interrupted = true;
    while (drawing) {
    }
    // Nothing is written before the output's commit: there is nothing to clean up.
    if (progressShown.load()) {
        const ssize_t ignored = ::write(STDERR_FILENO, "\n", 1);
        (void)ignored;
    }
    const ssize_t ignored = ::write(STDERR_FILENO, interruptedMessage, interruptedLength);
    (void)ignored;
    ::_exit(128 + sig);
}

}  // namespace

TerminalProgress::TerminalProgress(const char* command)
    : command_(command), terminal_(::isatty(STDERR_FILENO) == 1) {
    if (terminal_) ticker_ = std::thread([this] { Tick(); });
}

TerminalProgress::~TerminalProgress() {
    Finish();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (ticker_.joinable()) ticker_.join();
}

void TerminalProgress::Set(const std::string& what) {
    if (!terminal_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    what_ = what;
}

void TerminalProgress::Finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    what_.clear();
    if (shown_) std::fputs("\n", stderr);
    shown_ = false;
    progressShown = false;
}

void TerminalProgress::Tick() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        wake_.wait_for(lock, Refresh, [this] { return quit_; });
        if (!quit_) Draw();
    }
}

void TerminalProgress::Draw() {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    if (what_.empty() || elapsed < ShowAfter) return;
    const long seconds =
        static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
    if (shown_ && what_ == drawnWhat_ && seconds == drawnSeconds_) return;
    drawing = true;
    if (!interrupted) {
        drawnWhat_ = what_;
        drawnSeconds_ = seconds;
        // The handler's line break must not be lost: the line counts as shown before it is.
        progressShown = true;
        // "\033[K" clears what a longer line left at the end.
        std::fprintf(stderr, "\rterramold-cli %s: %s (%ld s)\033[K", command_, what_.c_str(),
                     seconds);
        std::fflush(stderr);
        shown_ = true;
    }
    drawing = false;
}

InterruptibleRun::InterruptibleRun(const char* command) {
    std::snprintf(interruptedMessage, sizeof interruptedMessage,
                  "terramold-cli %s: interrupted; nothing was written\n", command);
    interruptedLength = std::strlen(interruptedMessage);
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

InterruptibleRun::~InterruptibleRun() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

InterruptibleRun::Commit::Commit(const std::string& output) : output_(output) {
    committing = 1;
}

InterruptibleRun::Commit::~Commit() {
    committing = 0;
    if (const int sig = pendingSignal) {
        std::fprintf(stderr, "terramold-cli: interrupted after %s was written\n", output_.c_str());
        std::fflush(stderr);
        ::_exit(128 + sig);
    }
}

}  // namespace terramold::cli
