#pragma once
// An auto-reset event: signal wakes one waiter (or the next one to wait); a wait consumes it.
#include <chrono>
#include <condition_variable>
#include <mutex>

class AudioEvent {
public:
    void signal() {
        {
            std::lock_guard lock(mutex_);
            signaled_ = true;
        }
        cv_.notify_one();
    }
    void reset() {
        std::lock_guard lock(mutex_);
        signaled_ = false;
    }
    // True when the event was signalled within the time.
    bool wait_for(double seconds) {
        std::unique_lock lock(mutex_);
        bool woken = cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return signaled_; });
        signaled_ = false;
        return woken;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signaled_ = false;
};
