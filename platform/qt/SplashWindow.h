#pragma once
// A borderless picture window over the main window (no Qt in this header):
// the program's splash and About box. While it is open, the first key or
// mouse-button press anywhere in the program closes it and goes no further
// (modifier keys alone are swallowed without closing it, so that the rest of
// a chord cannot reach the program either); so does its timer.

#include "platform/core/DrawingContext.h"

#include <functional>
#include <memory>

class QWidget;

namespace platform {

class FrameWindow;

struct SplashPicture {
    int width = 0;
    int height = 0;
    std::function<void(DrawingContext&)> paint;  // drawn once, into an image of that size
};

class SplashWindow {
public:
    // Shows the picture centred over `parent` (the screen when null). When it
    // closes, `closed` runs from the event loop; the owner may then delete it.
    SplashWindow(FrameWindow* parent, const SplashPicture& picture, int timeoutMs, std::function<void()> closed);
    ~SplashWindow();
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    bool isOpen() const;
    void close();

    QWidget* qtWindow() const;

private:
    class Window;
    std::unique_ptr<Window> m_window;
};

}  // namespace platform
