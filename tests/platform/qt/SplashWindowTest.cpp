/*
 * Tests SplashWindow, which shows a drawn picture until the first non-modifier key, a mouse press
 * or its timeout closes it, then runs a close callback. The key that closes it does not reach the
 * focused widget. The callback is awaited by pumping events.
 */
#include "platform/qt/SplashWindow.h"

#include "tests/support/QtUser.h"
#include "tests/support/qt/TestHost.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

platform::SplashPicture Picture() {
    // A 200 by 100 picture whose drawing fills the whole area with one colour.
    return {200, 100, [](platform::DrawingContext& dc) { dc.FillRect({0, 0, 200, 100}, {{10, 20, 30}}); }};
}

TEST(SplashWindow, TheFirstKeyClosesItAndGoesNoFurther) {
    testHost();
    QLineEdit edit;
    int closed = 0;
    // The 60000 ms timeout keeps the timer from closing it while the test sends input.
    platform::SplashWindow splash(nullptr, Picture(), 60000, [&closed] { ++closed; });
    ASSERT_TRUE(splash.isOpen());
    testsupport::pressKey(&edit, Qt::Key_Shift, Qt::ShiftModifier);  // a modifier alone keeps it open
    EXPECT_TRUE(splash.isOpen());
    testsupport::typeInto(&edit, "ab");
    EXPECT_FALSE(splash.isOpen());
    EXPECT_EQ(edit.text(), "b");  // "a" closed the splash and went nowhere
    EXPECT_TRUE(processEventsUntil([&closed] { return closed == 1; }));
}

TEST(SplashWindow, AMouseButtonOrTheTimerClosesIt) {
    testHost();
    QLineEdit edit;
    int closed = 0;
    {
        platform::SplashWindow splash(nullptr, Picture(), 60000, [&closed] { ++closed; });
        testsupport::pressMouse(&edit);
        EXPECT_FALSE(splash.isOpen());
        EXPECT_TRUE(processEventsUntil([&closed] { return closed == 1; }));
    }
    std::unique_ptr<platform::SplashWindow> timed;
    // The 1 ms timeout lets the timer close it. The callback resets the unique_ptr that owns the
    // window, so the window is destroyed from inside its own close callback.
    timed = std::make_unique<platform::SplashWindow>(nullptr, Picture(), 1, [&] {
        ++closed;
        timed.reset();  // the owner deletes it from its own notice
    });
    EXPECT_TRUE(processEventsUntil([&closed] { return closed == 2; }));
    EXPECT_EQ(timed, nullptr);
}

}  // namespace
