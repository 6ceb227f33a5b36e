// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/backgroundwriter.h"

#include <system_error>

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
    {
        std::lock_guard lock(mutex_);
        // The newest waiting job of the file is replaced, unless it is a removal, which the
        // write must still follow.
        Job* pending = nullptr;
        for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it)
            if (it->Path == path) {
                pending = &*it;
                break;
            }
        if (pending && pending->Bytes) {
            pending->Bytes = std::move(bytes);
            pending->FlushToDisk = pending->FlushToDisk || flushToDisk;
        } else {
            jobs_.push_back({path, std::move(bytes), flushToDisk});
        }
    }
    changed_.notify_all();
}

void BackgroundWriter::Remove(const std::filesystem::path& path) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({path, nullptr, false});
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
            ok = WriteFileAtomically(PathToUtf8(job.Path), *job.Bytes, error, job.FlushToDisk);
        } else {
            std::error_code ec;
            std::filesystem::remove(job.Path, ec);
            if (ec) {
                ok = false;
                error = PathToUtf8(job.Path) + ": " + ec.message();
            }
        }
        lock.lock();
        if (!ok) failures_.push_back(error);
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace terramold
