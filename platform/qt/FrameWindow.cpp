#include "platform/qt/FrameWindow.h"

#include "platform/qt/FileDrops.h"
#include "platform/qt/QtText.h"

#include <QCloseEvent>
#include <QMainWindow>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

bool framed(const FrameMargins& m) { return m.left || m.top || m.right || m.bottom; }

// Neither maximised, minimised nor full screen: the placement is the window's own.
bool inNormalState(const QWidget& window) {
    return !(window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

// The window manager's frame around the client area; zero until the window is decorated.
FrameMargins frameMargins(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

class FrameWindow::Window : public QMainWindow {
public:
    explicit Window(FrameWindow& owner) : m_owner(owner) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        if (m_owner.closeRequested())
            event->accept();
        else
            event->ignore();
    }
    void moveEvent(QMoveEvent* event) override {
        QMainWindow::moveEvent(event);
        m_owner.placementChanged(false);
    }
    void resizeEvent(QResizeEvent* event) override {
        QMainWindow::resizeEvent(event);
        m_owner.placementChanged(true);
    }
    void changeEvent(QEvent* event) override {
        QMainWindow::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange) m_owner.placementChanged(false);
    }

private:
    FrameWindow& m_owner;
};

FrameWindow::FrameWindow() : m_window(std::make_unique<Window>(*this)) {}

// The Qt window goes first, while the hooks it may still call are alive; what watches it before.
FrameWindow::~FrameWindow() {
    m_fileDrops.reset();
    m_window.reset();
}

void FrameWindow::setTitle(std::string_view title) { m_window->setWindowTitle(qtString(title)); }

std::string FrameWindow::title() const { return m_window->windowTitle().toStdString(); }

// The frame's corner goes where asked (Qt's move() places a top-level window's frame, and
// asks the window manager to keep that corner where it puts its decorations); the client
// area is the rest. Until the window manager has framed the window its frame is not known:
// the placement is made good again once it is. A window the window manager holds
// maximised, minimised or full screen is not moved: Qt would take it for a normal window of
// the asked size while it stays as it is, and draw its content at that size. It goes where
// asked once it is normal again.
void FrameWindow::setGeometry(const Rect& outer) {
    m_asked = outer;
    m_askedBeforeFrame = false;
    m_askedOutlivesOtherSizes = false;
    if (inNormalState(*m_window)) place();
}

// Settled before the window moves: moving and resizing a shown window calls placementChanged.
void FrameWindow::place() {
    const Rect outer = *m_asked;
    const FrameMargins m = frameMargins(*m_window);
    m_askedBeforeFrame = !framed(m);
    if (!m_askedBeforeFrame) m_asked.reset();
    m_window->move(outer.x, outer.y);
    m_window->resize(outer.width - m.left - m.right, outer.height - m.top - m.bottom);
}

Rect FrameWindow::normalGeometry() const {
    const bool normal = inNormalState(*m_window);
    if (!normal && m_asked) return *m_asked;
    const QRect client = normal ? m_window->geometry() : m_window->normalGeometry();
    const FrameMargins m = normal ? frameMargins(*m_window) : m_normalFrame;
    return {client.x() - m.left, client.y() - m.top, client.width() + m.left + m.right,
            client.height() + m.top + m.bottom};
}

void FrameWindow::setMinimumSize(const Size& outer) {
    m_minimumOuter = outer;
    applyMinimumSize();
}

void FrameWindow::applyMinimumSize() {
    const FrameMargins m = inNormalState(*m_window) ? frameMargins(*m_window) : m_normalFrame;
    m_window->setMinimumSize(std::max(0, m_minimumOuter.width - m.left - m.right),
                             std::max(0, m_minimumOuter.height - m.top - m.bottom));
}

void FrameWindow::show() { m_window->show(); }
void FrameWindow::showMaximized() { m_window->showMaximized(); }
void FrameWindow::showMinimized() { m_window->showMinimized(); }
void FrameWindow::showNormal() { m_window->showNormal(); }
bool FrameWindow::isVisible() const { return m_window->isVisible(); }
bool FrameWindow::isMaximized() const { return m_window->isMaximized(); }
bool FrameWindow::isMinimized() const { return m_window->isMinimized(); }

void FrameWindow::close() { m_window->close(); }

void FrameWindow::setDropHook(DropHook hook) {
    m_dropHook = std::move(hook);
    m_fileDrops.reset();
    if (m_dropHook)
        m_fileDrops = std::make_unique<FileDrops>(*m_window, [this](const std::string& path) { m_dropHook(path); });
}

void FrameWindow::setCentralWidget(QWidget* widget) { m_window->setCentralWidget(widget); }

QMainWindow* FrameWindow::qtWindow() const { return m_window.get(); }

bool FrameWindow::closeRequested() { return !m_closeHook || m_closeHook(); }

// The window manager frames a shown window some time after it shows, and then moves its
// client area: the outer minimum and a placement asked for before then are made good now,
// when the window manager put the window where it was asked to and at the size asked for.
// One that gave the normal window a size of its own (a tiling window manager, a rule of the
// desktop) has the last word. A window maximised or minimised as it appeared is left as it
// is, and placed once it is back at the size asked for: the window manager restores it to
// the size it first had, after resizes to the size it leaves.
void FrameWindow::placementChanged(bool resized) {
    if (!inNormalState(*m_window)) {
        if (m_asked) m_askedOutlivesOtherSizes = true;
    } else {
        const FrameMargins m = frameMargins(*m_window);
        if (framed(m)) {
            m_normalFrame = m;
            applyMinimumSize();
        }
        if (m_asked && !m_askedBeforeFrame) {
            place();
        } else if (m_asked) {
            // A move may come before the resize that goes with it: only a resize tells that
            // the window manager chose another size.
            if (m_window->size() == QSize(m_asked->width, m_asked->height)) {
                if (framed(m)) place();
            } else if (resized && !m_askedOutlivesOtherSizes) {
                m_asked.reset();
            }
        }
    }
    if (m_placementHook) m_placementHook(normalGeometry());
}

}  // namespace platform
