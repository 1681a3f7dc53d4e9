#pragma once
// The splash window: the program's picture with its version, shown when the
// main window opens (unless the command line says "--no-splash") and again
// by the About command. At most one is open; it closes at the first key or
// mouse-button press anywhere in the program, which does nothing else, or
// after 10 seconds.

#include "platform/qt/SplashWindow.h"

#include <memory>

class CAppState;

namespace platform {
class FrameWindow;
}

// Whether ShowSplashScreen shows anything: the command line's choice, and
// 1 once the About command asked for it.
extern int g_splashEnabled;

class CSplashWnd {
public:
    static constexpr int kTimeoutMs = 10000;
    static constexpr int kWidth = 608;
    static constexpr int kHeight = 368;

    // Shows the splash over `parent` unless it is disabled or already open.
    static void ShowSplashScreen(const CAppState& app, platform::FrameWindow* parent);
    static void HideSplashScreen();
    // Gone at once, with the window it stands over.
    static void DestroySplashScreen();
    // The one splash window; null while none is open.
    static CSplashWnd* Current();

    // The picture: the edition's bitmap with the version drawn on it.
    static void OnPaint(const CAppState& app, platform::DrawingContext& dc);

    bool IsOpen() const { return m_window && m_window->isOpen(); }
    platform::SplashWindow* Window() const { return m_window.get(); }

private:
    std::unique_ptr<platform::SplashWindow> m_window;
};
