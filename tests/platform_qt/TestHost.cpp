/*
 * Pumps the test host's event loop until a condition holds or a timeout passes.
 */
#include "tests/platform_qt/TestHost.h"

#include <chrono>
#include <thread>

// done is checked again at return, so a condition met during the last pass still counts. Each pass
// handles pending events, then sleeps 1 ms.
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done() && std::chrono::steady_clock::now() < end) {
        testHost().processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}
