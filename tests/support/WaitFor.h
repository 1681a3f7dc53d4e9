#pragma once
// Tests wait for conditions, never for fixed times: poll until the condition
// holds or a generous deadline passes.

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// A pause between two polls that sleeps for `period`.
inline std::function<void()> sleeping(std::chrono::milliseconds period) {
    return [period] { std::this_thread::sleep_for(period); };
}

// Polls `done` until it holds or `limit` has passed; true as soon as it holds.
// Between two polls runs `pause`: a sleep, or one step of what brings the
// condition about (a round of Qt's events, a render tick); none when each
// poll takes its own time (a screenshot).
inline bool waitFor(const std::function<bool()>& done, std::chrono::duration<double> limit = std::chrono::seconds(10),
                    const std::function<void()>& pause = sleeping(std::chrono::milliseconds(10))) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (pause) pause();
    }
    return true;
}

}  // namespace testsupport
