// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the editor's own files on a thread of its own, so that the thread that draws never
// waits for a disk. Each file is replaced whole or not at all, never through a link; a newer
// write of a file still waiting replaces the older one, so a slow disk never queues more than one
// copy of a file.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace terramold {

class BackgroundWriter {
  public:
    BackgroundWriter();
    // Finishes what was asked first.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // `flushToDisk` for a file that must outlive a crash of the machine.
    void Write(const std::filesystem::path& path, std::shared_ptr<const std::vector<uint8_t>> bytes,
               bool flushToDisk);
    // Writes `path`, then `then` only when `path` was written: a file and the description of it,
    // which must never describe a file that is not there.
    void WriteThen(const std::filesystem::path& path,
                   std::shared_ptr<const std::vector<uint8_t>> bytes,
                   const std::filesystem::path& then,
                   std::shared_ptr<const std::vector<uint8_t>> thenBytes, bool flushToDisk);
    // Removes the file after every write of it asked before.
    void Remove(const std::filesystem::path& path);
    // Waits until everything asked so far is done.
    void Flush();
    // What failed since the last call, one message each.
    std::vector<std::string> TakeFailures();
    // How many jobs were done since the last call.
    size_t TakeSuccesses();

  private:
    struct Job {
        std::filesystem::path Path;
        std::shared_ptr<const std::vector<uint8_t>> Bytes;  // none: remove
        bool FlushToDisk = false;
        std::filesystem::path Then;  // written after Path, only when Path was
        std::shared_ptr<const std::vector<uint8_t>> ThenBytes;
    };
    void Queue(Job job);
    void Work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::vector<std::string> failures_;
    size_t successes_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace terramold
