#pragma once
// The program's main window behind a face without Qt: title, placement (outer geometry,
// frame included), minimum size, the central view, and the hooks the application hangs on
// closing, moving and dropping files. The other parts of platform/qt (menus, toolbars,
// bars, the view widget) reach the Qt window itself through qtWindow().

#include "platform/qt/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QMainWindow;
class QWidget;

namespace platform {

class FileDrops;

// The window manager's frame around the client area, in pixels on each side.
struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class FrameWindow {
public:
    // Returns false to keep the window open.
    using CloseHook = std::function<bool()>;
    using DropHook = std::function<void(const std::string& path)>;
    using PlacementHook = std::function<void(const Rect& normalOuter)>;

    FrameWindow();
    virtual ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    void setTitle(std::string_view title);
    std::string title() const;

    // Outer geometry in screen pixels: the frame's corner goes there, and the client area
    // gets the rest once the window manager has framed the window (until then, the whole).
    // Set while maximised or minimised, it becomes the placement the window restores to.
    void setGeometry(const Rect& outer);
    // The outer geometry in the normal state: while the window is maximised or minimised,
    // the placement it restores to. This is what the settings keep.
    Rect normalGeometry() const;

    // The smallest outer size the user can drag the window to.
    void setMinimumSize(const Size& outer);
    Size minimumSize() const { return m_minimumOuter; }

    void show();
    void showMaximized();
    void showMinimized();
    void showNormal();
    bool isVisible() const;
    bool isMaximized() const;
    bool isMinimized() const;

    // Closes as the user would: the close hook runs first and may refuse.
    void close();

    // Runs when the window is asked to close, before it goes.
    void setCloseHook(CloseHook hook) { m_closeHook = std::move(hook); }
    // Runs once per local file dropped on the window (anywhere on it, its fields and bars
    // included), in the order dropped, from the event loop once the drop is over.
    void setDropHook(DropHook hook);
    // Runs after every move and resize with the normal outer geometry.
    void setPlacementHook(PlacementHook hook) { m_placementHook = std::move(hook); }

    // The widget filling the area between the bars; the window takes ownership.
    void setCentralWidget(QWidget* widget);

    QMainWindow* qtWindow() const;

private:
    class Window;
    friend class Window;

    bool closeRequested();
    // After every move, resize and change of state.
    void placementChanged(bool resized);
    // Puts the window at m_asked; done with it when the window's frame is known.
    void place();
    void applyMinimumSize();

    std::unique_ptr<Window> m_window;
    Size m_minimumOuter;
    std::optional<Rect> m_asked;             // a placement not yet made good
    bool m_askedBeforeFrame = false;         // and placed before the window manager framed the window
    bool m_askedOutlivesOtherSizes = false;  // the window was maximised or minimised meanwhile
    FrameMargins m_normalFrame;              // the frame last seen around the normal window
    CloseHook m_closeHook;
    DropHook m_dropHook;
    std::unique_ptr<FileDrops> m_fileDrops;  // while there is a drop hook
    PlacementHook m_placementHook;
};

}  // namespace platform
