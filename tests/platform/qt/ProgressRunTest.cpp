/*
 * Checks RunWithProgress when called from the UI thread. The work callback runs on another thread
 * and reports steps through the ProgressReport it is given, and the call returns the callback's
 * result. A report that returns false tells the work to stop. The second test makes that happen by
 * clicking the dialog's Cancel button from a timer. Both tests check that no modal window is left
 * open afterwards.
 */
#include "platform/qt/ProgressRun.h"
#include "tests/support/qt/TestHost.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Clicks the progress window's Cancel button once the window is up.
void cancelWhenShown() {
    // Polls the UI event loop every 5 ms until a modal QProgressDialog with a push button exists,
    // then clicks it. It re-arms itself rather than guessing when the dialog will appear.
    QTimer::singleShot(5, [] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (auto* cancel = progress ? progress->findChild<QPushButton*>() : nullptr)
            cancel->click();
        else
            cancelWhenShown();
    });
}

TEST(RunWithProgress, WorkOffTheUiThreadRunsToItsEndAndReportsEachStep) {
    testHost();
    const std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id workThread;
    int last = 0;
    EXPECT_TRUE(platform::RunWithProgress("Counting", 5, [&](const platform::ProgressReport& report) {
        // The callback records its own thread id so the test can compare it with the UI thread
        // after RunWithProgress returns.
        workThread = std::this_thread::get_id();
        for (int i = 1; i <= 5; ++i)
            if (!report(i)) return false;
        last = 5;
        return true;
    }));
    EXPECT_EQ(last, 5);
    // The work must not have run on the calling UI thread.
    EXPECT_NE(workThread, uiThread);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(RunWithProgress, CancelStopsTheWork) {
    testHost();
    cancelWhenShown();
    int steps = 0;
    // Work that would never end on its own: it runs until the report says stop.
    EXPECT_FALSE(platform::RunWithProgress("Waiting", 100, [&](const platform::ProgressReport& report) {
        // steps % 100 keeps each reported value within 0..99, inside the 100 passed to
        // RunWithProgress. The loop ends only when report returns false after Cancel.
        while (report(steps % 100)) {
            ++steps;
            std::this_thread::yield();
        }
        return false;
    }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
