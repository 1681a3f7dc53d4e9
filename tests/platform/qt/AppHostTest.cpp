/*
 * Tests the command-line parser and the Qt application host returned by testHost(). The host runs
 * a render tick repeatedly while it returns true, then sleeps until asked again. It also runs
 * posted tasks later on the event loop, passes SIGTERM to a termination handler on the loop, makes
 * run() return the code given to quit, and reports the screen size. Each test drives the loop with
 * processEventsUntil, which returns whether its condition came true. Tests clear the handlers they
 * set, so later tests start without them.
 */
#include "platform/qt/AppHost.h"
#include "tests/support/qt/TestHost.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using platform::CommandLineInfo;
using platform::parseCommandLine;

TEST(CommandLine, FileToOpenAndSplash) {
    struct Case {
        std::vector<std::string> arguments;
        std::string file;
        bool splash;
    };
    // The first argument that is not an option is the file, and unknown options are skipped.
    // --no-splash works before or after the file.
    const Case cases[] = {
        {{}, "", true},
        {{"/home/me/Lab.rta"}, "/home/me/Lab.rta", true},
        {{"--no-splash"}, "", false},
        {{"--no-splash", "Lab.rta"}, "Lab.rta", false},
        {{"Lab.rta", "--no-splash"}, "Lab.rta", false},
        {{"--unknown", "first.rt1", "second.rta"}, "first.rt1", true},
    };
    for (const Case& c : cases) {
        const CommandLineInfo info = parseCommandLine(c.arguments);
        EXPECT_EQ(info.fileToOpen, c.file);
        EXPECT_EQ(info.showSplash, c.splash);
    }
}

TEST(AppHost, RenderTickRunsUntilStopped) {
    int ticks = 0;
    // A tick that always returns true keeps running until it is replaced.
    testHost().setRenderTick(
        [&] {
            ++ticks;
            return true;
        },
        1);
    EXPECT_TRUE(processEventsUntil([&] { return ticks >= 3; }));
    // An empty function stops the tick, and the 20 ms of events after it show no further call.
    testHost().setRenderTick({});
    const int stoppedAt = ticks;
    processEventsUntil([] { return false; }, 20ms);
    EXPECT_EQ(ticks, stoppedAt);
    testHost().requestRenderTick();  // no tick to wake
    // Once stopped, a request does not start the tick again.
    EXPECT_FALSE(testHost().renderTickRunning());
}

// An idle program must not wake up: the tick sleeps once it has nothing to do and runs again
// only when asked.
TEST(AppHost, RenderTickSleepsWhenIdleAndWakesOnRequest) {
    int ticks = 0;
    int busyTicks = 3;
    testHost().setRenderTick(
        [&] {
            ++ticks;
            // This returns true twice and false on the third call, so three ticks run before the
            // tick sleeps.
            return --busyTicks > 0;
        },
        1);
    EXPECT_TRUE(processEventsUntil([&] { return !testHost().renderTickRunning(); }));
    EXPECT_EQ(ticks, 3);
    processEventsUntil([] { return false; }, 20ms);
    EXPECT_EQ(ticks, 3);
    // With one busy tick left, the next tick returns false, so a single wake-up gives exactly one
    // tick.
    busyTicks = 1;
    testHost().requestRenderTick();
    testHost().requestRenderTick();  // one wake-up is one tick, however often asked
    EXPECT_TRUE(processEventsUntil([&] { return !testHost().renderTickRunning(); }));
    EXPECT_EQ(ticks, 4);
    testHost().setRenderTick({});
}

TEST(AppHost, PostedTasksRunInOrderOnTheEventLoop) {
    std::vector<int> order;
    testHost().post([&] { order.push_back(1); });
    testHost().post([&] { order.push_back(2); });
    // post does not run a task at once; the task waits for the loop.
    EXPECT_TRUE(order.empty());
    processEventsUntil([&] { return order.size() == 2; });
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(AppHost, TerminationSignalReachesTheHandlerOnTheEventLoop) {
    int handled = 0;
    testHost().setTerminationHandler([&] { ++handled; });
    ASSERT_EQ(std::raise(SIGTERM), 0);  // the process survives: the host caught it
    EXPECT_EQ(handled, 0);              // nothing runs inside the signal handler
    EXPECT_TRUE(processEventsUntil([&] { return handled == 1; }));
    testHost().setTerminationHandler({});
}

TEST(AppHost, ATerminationSignalBeforeThereIsAHandlerReachesTheNextOne) {
    testHost().setTerminationHandler({});
    // The signal arrives while no handler is set. It is kept and given to the handler set
    // afterwards.
    ASSERT_EQ(std::raise(SIGTERM), 0);
    processEventsUntil([] { return false; }, 20ms);
    int handled = 0;
    testHost().setTerminationHandler([&] { ++handled; });
    EXPECT_TRUE(processEventsUntil([&] { return handled == 1; }));
    testHost().setTerminationHandler({});
}

TEST(AppHost, RunEndsWithTheExitCodeGivenToQuit) {
    // The task is posted before run() starts, so quit is called from inside the loop that run()
    // enters.
    testHost().post([] { testHost().quit(3); });
    EXPECT_EQ(testHost().run(), 3);
}

TEST(AppHost, ScreenHasASize) {
    const platform::Size screen = testHost().screenSize();
    const platform::Rect area = testHost().availableScreenArea();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.height, 0);
    // The available area may be smaller than the screen, but never larger.
    EXPECT_LE(area.width, screen.width);
    EXPECT_LE(area.height, screen.height);
}
