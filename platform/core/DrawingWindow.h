#pragma once
// The window a view draws into, and what that window tells the view, without
// naming the toolkit: platform/qt's ViewWidget is the one implementation.

#include "platform/core/DrawingContext.h"

namespace platform {

enum class MouseButton { Left, Right };

// Key state that comes with a mouse event.
struct MouseKeys {
    bool ctrl = false;
    bool shift = false;
};

class DrawingWindowClient {
public:
    virtual ~DrawingWindowClient() = default;
    // The window's client area changed size; the picture must be composed again.
    virtual void OnWindowResized(DcSize client) {}
    virtual void OnMouseDown(MouseButton button, DcPoint at, MouseKeys keys) {}
    virtual void OnMouseMove(DcPoint at, MouseKeys keys) {}
};

class DrawingWindow {
public:
    virtual ~DrawingWindow() = default;
    // The context whose off-screen image a frame is composed into (BeginOffscreen)
    // and shown from (PresentOffscreen).
    virtual DrawingContext& WindowContext() = 0;
    virtual DcSize ClientSize() const = 0;
    virtual bool IsMinimised() const = 0;
    virtual void SetClient(DrawingWindowClient* client) = 0;
};

}  // namespace platform
