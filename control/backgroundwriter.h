// SPDX-License-Identifier: GPL-3.0-or-later
// Writes files on a thread of its own, one task after another in the order they came, so
// that the game never waits for the disk. A task still waiting when another comes under the
// same key is dropped for it: of two saves of one file only the newer one is written.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tv {

class BackgroundWriter {
  public:
    // What went wrong with a file: its path and the errno value.
    struct Failure {
        std::string path;
        int error = 0;
    };
    // A task runs on the writer's thread; it returns its failures, if any.
    using Task = std::function<std::vector<Failure>()>;

    BackgroundWriter() = default;
    // Runs what is still queued, then stops.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Queues a task; an empty key is never dropped for another.
    void post(std::string key, Task task);
    // Returns once every task queued so far has run.
    void wait();
    // The failures of the tasks run since the last call.
    std::vector<Failure> takeFailures();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::string, Task>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::vector<Failure> failures_;
    std::thread thread_; // started with the first task
};

} // namespace tv
