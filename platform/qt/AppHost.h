#pragma once
// The application host: the Qt application object, its event loop, the command line, the
// render tick and the screen, behind a face without Qt so that shell/ can drive them.

#include "platform/qt/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the command line asks for.
struct CommandLineInfo {
    std::string fileToOpen;  // empty: start with a new document
    bool showSplash = true;  // "--no-splash" clears it
};

// Reads the arguments after the program name: "--no-splash", and the first argument that
// is not an option names a file to open. Unknown options are ignored.
CommandLineInfo parseCommandLine(const std::vector<std::string>& arguments);

// The interval of the render tick: short enough that a published analysis frame is drawn
// within a few milliseconds, long enough to leave the UI thread idle between frames.
inline constexpr int kRenderTickMs = 5;

class AppHost {
public:
    // One per process at a time. `argc` and `argv` are main()'s; Qt takes its own options
    // out of them. Installs the Qt message service for as long as the host lives.
    AppHost(int& argc, char** argv, std::string_view programName);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // The arguments after the program name, without the ones Qt took.
    std::vector<std::string> arguments() const;

    // Runs the event loop until quit() or until the last window has closed; returns the
    // exit code.
    int run();
    void quit(int exitCode = 0);
    // Handles the events waiting now (tests, and long operations that must keep painting).
    void processEvents();
    // Runs `task` on the UI thread once the events already waiting have been handled.
    void post(std::function<void()> task);

    // Calls `tick` on the UI thread every `intervalMs`, whether the window is shown, hidden
    // or minimised, for as long as it returns true (something can still change: input
    // running, a sequence running, a frame to compose); then the tick sleeps, costing
    // nothing, until requestRenderTick(). A new tick runs once soon; an empty one stops it.
    void setRenderTick(std::function<bool()> tick, int intervalMs = kRenderTickMs);
    // Wakes a sleeping render tick: something may have changed. UI thread only.
    void requestRenderTick();
    bool renderTickRunning() const;

    // SIGTERM, SIGINT and SIGHUP end the program the orderly way: they call `handler` on the
    // UI thread (normally: close the main window). A signal that comes while there is no
    // handler ends every event loop running (a dialog shown during start-up) and reaches the
    // next handler set, as soon as the event loop runs.
    void setTerminationHandler(std::function<void()> handler);

    // The primary screen's full size and the part of it windows may use.
    Size screenSize() const;
    Rect availableScreenArea() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
