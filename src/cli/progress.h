// SPDX-License-Identifier: GPL-3.0-or-later
// What a long command tells a person at a terminal, and how Ctrl+C ends it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace terramold::cli {

// One line on stderr, rewritten in place: what the command is doing and the seconds so far.
// Shown only when stderr is a terminal and the command has run longer than a second.
class TerminalProgress {
  public:
    explicit TerminalProgress(const char* command);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void Set(const std::string& what);
    // Ends the line, if one was shown, so that other messages start on their own.
    void Finish();

  private:
    void Tick();
    void Draw();

    const char* command_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string what_;
    std::string drawnWhat_;  // what the line shows now
    long drawnSeconds_ = -1;
    bool shown_ = false;
    bool quit_ = false;
    std::thread ticker_;
};

// Until the output is written, Ctrl+C (and SIGTERM) ends the program at once, with nothing
// written, saying so. While a Commit is held the output is being written: the signal waits for
// the write to end, so that the file is whole or not there at all.
class InterruptibleRun {
  public:
    explicit InterruptibleRun(const char* command);
    ~InterruptibleRun();
    InterruptibleRun(const InterruptibleRun&) = delete;
    InterruptibleRun& operator=(const InterruptibleRun&) = delete;

    // Holds the signal off for a scope; at its end a signal that came meanwhile ends the program
    // with its exit status (130 for Ctrl+C, 143 for SIGTERM or a closed console), after saying
    // that `output` was written.
    class Commit {
      public:
        explicit Commit(const std::string& output);
        ~Commit();
        Commit(const Commit&) = delete;
        Commit& operator=(const Commit&) = delete;

      private:
        std::string output_;
    };
};

}  // namespace terramold::cli
