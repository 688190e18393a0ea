#pragma once
// Waiting for what another thread or process does. The limit only ends a wait that has already
// failed, so it is generous: a loaded machine can take long over anything.
#include <chrono>
#include <thread>

// Polls until the condition holds; false when the limit ran out first.
template <typename Condition>
bool wait_until(Condition condition, std::chrono::steady_clock::duration limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
