/*
 * Runs the work on a worker thread while the UI thread spins a nested event loop; every 20 ms a
 * timer copies the worker's step count into the progress window, turns a Cancel click into an
 * atomic flag that the worker's report returns, and quits the loop once the worker has set
 * finished.
 */
#include "platform/qt/ProgressRun.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

namespace platform {

bool RunWithProgress(const std::string& label, int steps, const std::function<bool(const ProgressReport&)>& work) {
    std::atomic<int> done{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    bool completed = false;

    QProgressDialog progress(qtString(label), QObject::tr("Cancel"), 0, steps, QApplication::activeWindow());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setAutoClose(false);

    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (progress.wasCanceled()) cancelled = true;
        progress.setValue(done.load());
        if (finished) loop.quit();
    });

    std::thread worker([&] {
        completed = work([&](int count) {
            done = count;
            return !cancelled.load();
        });
        finished = true;
    });
    progress.show();
    poll.start(20);
    loop.exec();
    // The worker writes completed without a guard, so it is read only after join.
    worker.join();
    return completed;
}

}  // namespace platform
