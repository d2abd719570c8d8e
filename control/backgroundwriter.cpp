// SPDX-License-Identifier: GPL-3.0-or-later
#include "backgroundwriter.h"

#include <utility>

namespace tv {

// Setting stopping_ under the lock before notifying makes sure run's wait sees it. Because run
// still drains the queue while stopping, join returns only after every queued task has run.
BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundWriter::post(std::string key, Task task) {
    {
        std::lock_guard lock(mutex_);
        // Only the newest queued task can be replaced. A task that run has already popped is never
        // replaced, so a write in progress finishes and the newer one for the same key runs after
        // it.
        if (!key.empty() && !queue_.empty() && queue_.back().first == key)
            queue_.back().second = std::move(task);
        else
            queue_.emplace_back(std::move(key), std::move(task));
        // The thread is started under the lock, so two posts at once cannot both start one.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void BackgroundWriter::wait() {
    std::unique_lock lock(mutex_);
    // busy_ is checked as well because run pops a task before running it. An empty queue alone
    // would return while the last write is still going.
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::vector<BackgroundWriter::Failure> BackgroundWriter::takeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

void BackgroundWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return; // stopping, and nothing is left to write
        Task task = std::move(queue_.front().second);
        queue_.pop_front();
        busy_ = true;
        // The lock is dropped while the task runs, so post, wait and takeFailures do not block for
        // the length of a write.
        lock.unlock();
        std::vector<Failure> failed = task();
        lock.lock();
        busy_ = false;
        for (Failure& f : failed) failures_.push_back(std::move(f));
        changed_.notify_all();
    }
}

} // namespace tv
