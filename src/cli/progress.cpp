// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/progress.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/console.h"

namespace terramold::cli {

namespace {

constexpr auto ShowAfter = std::chrono::seconds(1);
constexpr auto Refresh = std::chrono::milliseconds(200);

// What the interrupt's handler may touch: lock-free flags and a message prepared beforehand.
std::atomic<bool> committing{false};
std::atomic<int> pendingStatus{0};
char interruptedMessage[256] = {};
size_t interruptedLength = 0;
std::atomic<bool> progressShown{false};
// The progress line and the interrupt's message exclude each other without a lock (the handler
// may take none): the ticker raises `drawing` and then looks at `interrupted`, the handler raises
// `interrupted` and then waits for `drawing` to fall, so no line follows the last message. The
// ticker keeps interrupts off its thread, so the handler never waits on its own thread.
std::atomic<bool> drawing{false};
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void OnInterrupt(int status) {
    if (committing) {
        pendingStatus = status;
        return;
    }
    interrupted = true;
    while (drawing) {
    }
    // Nothing is written before the output's commit: there is nothing to clean up.
    if (progressShown.load()) WriteToStderrNow("\n", 1);
    WriteToStderrNow(interruptedMessage, interruptedLength);
    ExitProcessNow(status);
}

}  // namespace

TerminalProgress::TerminalProgress(const char* command)
    : command_(command), terminal_(StderrIsTerminal()) {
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
    KeepInterruptsOffThisThread();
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
    CatchInterrupts(OnInterrupt);
}

InterruptibleRun::~InterruptibleRun() {
    ReleaseInterrupts();
}

InterruptibleRun::Commit::Commit(const std::string& output) : output_(output) {
    committing = true;
}

InterruptibleRun::Commit::~Commit() {
    committing = false;
    if (const int status = pendingStatus) {
        std::fprintf(stderr, "terramold-cli: interrupted after %s was written\n", output_.c_str());
        std::fflush(stderr);
        ExitProcessNow(status);
    }
}

}  // namespace terramold::cli
