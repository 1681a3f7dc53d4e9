/*
 * Hosts the Qt application and its event loop, and turns termination signals into calls on the UI
 * thread. Impl builds the QApplication first, then the message service and its scope, a render
 * timer and a self-pipe. A signal handler only writes one byte to the pipe, and a QSocketNotifier
 * on the read end runs onSignalled in the event loop. onSignalled calls the termination handler if
 * one is set, and otherwise exits the loop and remembers the request. The render timer calls the
 * tick until the tick is empty or returns false, and requestRenderTick restarts it.
 */
#include "platform/qt/AppHost.h"

#include "platform/core/MessageService.h"
#include "platform/qt/QtMessageService.h"

#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <csignal>

namespace platform {

// Example: {"--no-splash", "a.txt", "b.txt"} gives showSplash false and fileToOpen "a.txt",
// because only the first non-option argument is taken; empty arguments are skipped.
CommandLineInfo parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLineInfo info;
    for (const auto& argument : arguments) {
        if (argument == "--no-splash")
            info.showSplash = false;
        else if (!argument.empty() && argument[0] != '-' && info.fileToOpen.empty())
            info.fileToOpen = argument;
    }
    return info;
}

namespace {

constexpr std::array kTerminationSignals{SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe through which a signal reaches the event loop: a signal
// handler may do nothing but write to it.
int g_signalPipeWrite = -1;

// write is one of the few calls a signal handler may make; the pipe is non-blocking, so a full
// pipe drops the byte instead of hanging, and one waiting byte is enough.
void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(g_signalPipeWrite, &byte, 1);
}

}  // namespace

struct AppHost::Impl {
    // Declared before application so it is initialised first: QApplication keeps a reference to
    // this count, which must outlive it.
    int argc;
    QApplication application;
    QtMessageService messages;
    // Declared after messages, so it is built after the service it is given and destroyed before
    // it.
    ScopedMessageService messageScope{messages};
    QTimer renderTimer;
    std::function<bool()> renderTick;
    std::function<void()> terminationHandler;
    bool terminationRequested = false;
    std::array<int, 2> signalPipe{-1, -1};
    std::unique_ptr<QSocketNotifier> signalNotifier;
    std::array<struct sigaction, kTerminationSignals.size()> previousActions{};

    Impl(int& mainArgc, char** argv) : argc(mainArgc), application(argc, argv) {
        // Passes the count back to main() after Qt has removed its own options.
        mainArgc = argc;
        renderTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&renderTimer, &QTimer::timeout, [this] {
            if (!renderTick || !renderTick()) renderTimer.stop();
        });
        installSignalHandlers();
    }

    ~Impl() { removeSignalHandlers(); }

    void installSignalHandlers() {
        // If the pipe cannot be made, nothing is installed and the signals keep their previous
        // actions.
        if (::pipe2(signalPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
        g_signalPipeWrite = signalPipe[1];
        signalNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, [this] { onSignalled(); });
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        // System calls that a signal interrupts on the UI thread restart instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kTerminationSignals.size(); ++i)
            sigaction(kTerminationSignals[i], &action, &previousActions[i]);
    }

    // Restores the previous actions first, so no handler writes to a closed descriptor, and drops
    // the notifier before closing the descriptor it watches.
    void removeSignalHandlers() {
        if (signalPipe[0] < 0) return;
        for (std::size_t i = 0; i < kTerminationSignals.size(); ++i)
            sigaction(kTerminationSignals[i], &previousActions[i], nullptr);
        signalNotifier.reset();
        g_signalPipeWrite = -1;
        ::close(signalPipe[0]);
        ::close(signalPipe[1]);
    }

    void onSignalled() {
        char bytes[16];
        // Reads until the non-blocking pipe is empty, so several signals lead to one call and the
        // notifier does not fire again for old bytes.
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {}
        // Kept so that setTerminationHandler can still answer a signal that came before any
        // handler was set.
        terminationRequested = true;
        if (terminationHandler)
            terminationHandler();
        else
            QCoreApplication::exit(0);  // leaves any dialog of the start-up at once
    }
};

// Impl comes first so that the application object exists before its name is set.
AppHost::AppHost(int& argc, char** argv, std::string_view programName) : m_impl(std::make_unique<Impl>(argc, argv)) {
    const std::string name(programName);
    QCoreApplication::setApplicationName(QString::fromStdString(name));
    setMessageCaption(name);
}

AppHost::~AppHost() = default;

std::vector<std::string> AppHost::arguments() const {
    std::vector<std::string> result;
    const QStringList all = QCoreApplication::arguments();
    // Starts at 1 to skip the program name.
    for (qsizetype i = 1; i < all.size(); ++i) result.push_back(all[i].toStdString());
    return result;
}

int AppHost::run() { return QApplication::exec(); }

void AppHost::quit(int exitCode) { QCoreApplication::exit(exitCode); }

void AppHost::processEvents() { QCoreApplication::processEvents(); }

void AppHost::post(std::function<void()> task) {
    // The functor is queued to the application object's thread and runs after the events already
    // waiting.
    QMetaObject::invokeMethod(&m_impl->application, std::move(task), Qt::QueuedConnection);
}

void AppHost::setRenderTick(std::function<bool()> tick, int intervalMs) {
    m_impl->renderTick = std::move(tick);
    m_impl->renderTimer.setInterval(intervalMs);
    if (m_impl->renderTick)
        m_impl->renderTimer.start();
    else
        m_impl->renderTimer.stop();
}

void AppHost::requestRenderTick() {
    // The timer is started only when it is stopped, because restarting a running timer would push
    // its next tick back.
    if (m_impl->renderTick && !m_impl->renderTimer.isActive()) m_impl->renderTimer.start();
}

bool AppHost::renderTickRunning() const { return m_impl->renderTimer.isActive(); }

void AppHost::setTerminationHandler(std::function<void()> handler) {
    m_impl->terminationHandler = std::move(handler);
    // A signal that came while there was no handler (during start-up) is answered now.
    if (m_impl->terminationRequested && m_impl->terminationHandler) post(m_impl->terminationHandler);
}

Size AppHost::screenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, both queries return a default-constructed value.
    if (!screen) return {};
    return {screen->size().width(), screen->size().height()};
}

Rect AppHost::availableScreenArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect area = screen->availableGeometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

}  // namespace platform
