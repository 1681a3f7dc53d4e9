#include "tests/platform_qt/TestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

int g_argc = 1;
char g_programName[] = "platform_qt_tests";
char* g_argv[] = {g_programName, nullptr};
std::unique_ptr<platform::AppHost> g_host;

class HostEnvironment : public testing::Environment {
public:
    void SetUp() override { g_host = std::make_unique<platform::AppHost>(g_argc, g_argv, "Quorvix"); }
    void TearDown() override { g_host.reset(); }
};

const auto* const g_environment = testing::AddGlobalTestEnvironment(new HostEnvironment);

}  // namespace

platform::AppHost& testHost() { return *g_host; }

bool processEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done() && std::chrono::steady_clock::now() < end) {
        testHost().processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}
