// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes the results of a numbered series one step ahead of their use, on a thread of its own: the
// next entry of an export is read and decoded while the caller writes the one before, so that the
// two kinds of work overlap. The results are taken in order; what `make` throws is thrown by
// Take, for the entry it failed on.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace quorvel::cli {

template <typename Result> class MadeAhead {
public:
    // make(0), make(1), ... make(count - 1), each called once the result before it was taken
    // (so that it may reuse what the result before the last one held).
    MadeAhead(std::size_t count, std::function<Result(std::size_t)> make)
        : count_(count), make_(std::move(make)), worker_([this] { Run(); }) {}

    MadeAhead(const MadeAhead&) = delete;
    MadeAhead& operator=(const MadeAhead&) = delete;

    // Waits for the entry being made, if any, and ends the thread.
    ~MadeAhead() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

    // The next result in order.
    Result Take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return result_.has_value() || failure_; });
        if (failure_) {
            std::rethrow_exception(std::exchange(failure_, nullptr));
        }
        Result taken = std::move(*result_);
        result_.reset();
        lock.unlock();
        changed_.notify_all();
        return taken;
    }

private:
    void Run() {
        for (std::size_t i = 0; i < count_; ++i) {
            std::optional<Result> made;
            std::exception_ptr failure;
            try {
                made.emplace(make_(i));
            } catch (...) {
                failure = std::current_exception();
            }
            std::unique_lock lock(mutex_);
            result_ = std::move(made);
            failure_ = failure;
            changed_.notify_all();
            // The next one is made once this one was taken.
            changed_.wait(lock, [this] { return stopping_ || (!result_ && !failure_); });
            if (stopping_ || failure) {
                return;
            }
        }
    }

    const std::size_t count_;
    const std::function<Result(std::size_t)> make_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Result> result_;
    std::exception_ptr failure_;
    bool stopping_ = false;
    std::thread worker_; // last: started once everything it uses is in place
};

} // namespace quorvel::cli
