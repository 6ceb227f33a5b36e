// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/history/backgroundwriter.h"

#include <system_error>
#include <utility>

#include "document/safefile.h"

namespace terramold {

BackgroundWriter::BackgroundWriter() {
    worker_ = std::thread([this] { Work(); });
}

BackgroundWriter::~BackgroundWriter() {
    Flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void BackgroundWriter::Write(const std::filesystem::path& path,
                             std::shared_ptr<const std::vector<uint8_t>> bytes, bool flushToDisk) {
    Queue({path, std::move(bytes), flushToDisk, {}, nullptr});
}

void BackgroundWriter::WriteThen(const std::filesystem::path& path,
                                 std::shared_ptr<const std::vector<uint8_t>> bytes,
                                 const std::filesystem::path& then,
                                 std::shared_ptr<const std::vector<uint8_t>> thenBytes,
                                 bool flushToDisk) {
    Queue({path, std::move(bytes), flushToDisk, then, std::move(thenBytes)});
}

void BackgroundWriter::Queue(Job job) {
    {
        std::lock_guard lock(mutex_);
        // The newest waiting job of the file is replaced, unless it is a removal, which the
        // write must still follow.
        Job* pending = nullptr;
        for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it)
            if (it->Path == job.Path) {
                pending = &*it;
                break;
            }
        if (pending && pending->Bytes && pending->Then == job.Then) {
            pending->Bytes = std::move(job.Bytes);
            pending->ThenBytes = std::move(job.ThenBytes);
            pending->FlushToDisk = pending->FlushToDisk || job.FlushToDisk;
        } else {
            jobs_.push_back(std::move(job));
        }
    }
    changed_.notify_all();
}

void BackgroundWriter::Remove(const std::filesystem::path& path) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({path, nullptr, false, {}, nullptr});
    }
    changed_.notify_all();
}

void BackgroundWriter::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::vector<std::string> BackgroundWriter::TakeFailures() {
    std::lock_guard lock(mutex_);
    return std::move(failures_);
}

size_t BackgroundWriter::TakeSuccesses() {
    std::lock_guard lock(mutex_);
    return std::exchange(successes_, 0);
}

void BackgroundWriter::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        std::string error;
        bool ok = true;
        if (job.Bytes) {
            std::error_code ec;
            std::filesystem::create_directories(job.Path.parent_path(), ec);
            ok = WriteOwnFile(PathToUtf8(job.Path), *job.Bytes, error, job.FlushToDisk);
            if (ok && job.ThenBytes)
                ok = WriteOwnFile(PathToUtf8(job.Then), *job.ThenBytes, error, job.FlushToDisk);
        } else {
            ok = RemoveOwnFile(PathToUtf8(job.Path), error);
        }
        lock.lock();
        if (ok)
            ++successes_;
        else
            failures_.push_back(error);
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace terramold
