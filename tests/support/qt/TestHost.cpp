/*
 * Keeps one application host for the whole test binary, made on first use or by the global
 * environment's SetUp and destroyed in its TearDown, and pumps its events while waiting for a
 * condition.
 */
#include "tests/support/qt/TestHost.h"

#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int g_argc = 1;
char g_programName[] = "quorvix_tests";
char* g_argv[] = {g_programName, nullptr};
std::unique_ptr<platform::AppHost> g_host;

platform::AppHost& Host() {
    if (!g_host) g_host = std::make_unique<platform::AppHost>(g_argc, g_argv, "Quorvix");
    return *g_host;
}

class HostEnvironment : public testing::Environment {
public:
    void SetUp() override { Host(); }
    void TearDown() override { g_host.reset(); }
};

// Registered during static initialisation, so gtest owns the environment and the host exists
// before the first test runs.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new HostEnvironment);

}  // namespace

platform::AppHost& testHost() { return Host(); }

bool processEventsUntil(const std::function<bool()>& done, std::chrono::duration<double> limit) {
    return testsupport::waitFor(done, limit, [] {
        Host().processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}
