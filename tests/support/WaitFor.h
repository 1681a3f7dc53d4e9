#pragma once
// Tests wait for conditions, never for fixed times: poll until the condition
// holds or a generous deadline passes.

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Polls `done` every 10 ms for up to `seconds`; true as soon as it holds.
inline bool waitFor(const std::function<bool()>& done, double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace testsupport
