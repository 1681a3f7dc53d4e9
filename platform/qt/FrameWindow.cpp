#include "platform/qt/FrameWindow.h"

#include "platform/qt/FileDrops.h"
#include "platform/qt/QtText.h"

#include <QCloseEvent>
#include <QMainWindow>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

bool framed(const Margins& m) { return m.left || m.top || m.right || m.bottom; }

// The window manager's frame around the client area; zero until the window is decorated.
Margins frameMargins(const QWidget& window) {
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
        m_owner.placementChanged();
    }
    void resizeEvent(QResizeEvent* event) override {
        QMainWindow::resizeEvent(event);
        m_owner.placementChanged();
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
// the placement is made good again once it is.
void FrameWindow::setGeometry(const Rect& outer) {
    const Margins m = frameMargins(*m_window);
    m_placementAwaitingFrame = framed(m) ? std::nullopt : std::optional<Rect>(outer);
    const auto place = [&] {
        m_window->move(outer.x, outer.y);
        m_window->resize(outer.width - m.left - m.right, outer.height - m.top - m.bottom);
    };
    if (m_window->isMaximized() || m_window->isMinimized() || m_window->isFullScreen()) {
        // Qt keeps the normal geometry to itself while the window is not normal; going
        // through the normal state is the portable way to change it.
        const Qt::WindowStates state = m_window->windowState();
        m_window->setWindowState(Qt::WindowNoState);
        place();
        m_window->setWindowState(state);
    } else {
        place();
    }
}

Rect FrameWindow::normalGeometry() const {
    const QRect client = m_window->normalGeometry();
    const Margins m = frameMargins(*m_window);
    return {client.x() - m.left, client.y() - m.top, client.width() + m.left + m.right,
            client.height() + m.top + m.bottom};
}

void FrameWindow::setMinimumSize(const Size& outer) {
    m_minimumOuter = outer;
    applyMinimumSize();
}

void FrameWindow::applyMinimumSize() {
    const Margins m = frameMargins(*m_window);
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
// client area: the outer minimum and placement asked for before then are made good now.
void FrameWindow::placementChanged() {
    if (framed(frameMargins(*m_window))) {
        applyMinimumSize();
        if (m_placementAwaitingFrame) setGeometry(*std::exchange(m_placementAwaitingFrame, std::nullopt));
    }
    if (m_placementHook) m_placementHook(normalGeometry());
}

}  // namespace platform
