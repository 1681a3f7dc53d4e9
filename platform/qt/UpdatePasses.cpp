/*
 * Turns two triggers into runs of the pass: an event filter on the whole application catches user
 * input, and request() may be called directly. Both start a single-shot, zero-interval timer owned
 * by the frame's window. A request while that timer is already active adds nothing, so every
 * trigger before the event loop reaches the timer makes one pass.
 */
#include "platform/qt/UpdatePasses.h"

#include "platform/qt/FrameWindow.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::FocusIn:
            return true;
        default:
            return false;
    }
}

}  // namespace

class UpdatePasses::Impl : public QObject {
public:
    Impl(FrameWindow& frame, std::function<void()> pass) : m_pass(std::move(pass)) {
        // The timer belongs to the window: it goes with it, whichever goes first.
        m_timer = new QTimer(frame.qtWindow());
        m_timer->setSingleShot(true);
        m_timer->setInterval(0);
        // The timer is the connection's context, so the pass stops with the timer even while this
        // object lives on.
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { m_pass(); });
        qApp->installEventFilter(this);
    }
    ~Impl() override {
        qApp->removeEventFilter(this);
        // If the window went first, the QPointer is already null and the delete does nothing.
        delete m_timer.data();
    }

    void request() {
        if (m_timer && !m_timer->isActive()) m_timer->start();
    }
    bool pending() const { return m_timer && m_timer->isActive(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (isUserInput(event->type())) request();
        return false;
    }

private:
    std::function<void()> m_pass;
    QPointer<QTimer> m_timer;
};

UpdatePasses::UpdatePasses(FrameWindow& frame, std::function<void()> pass)
    : m_impl(std::make_unique<Impl>(frame, std::move(pass))) {}

UpdatePasses::~UpdatePasses() = default;

void UpdatePasses::request() { m_impl->request(); }

bool UpdatePasses::pending() const { return m_impl->pending(); }

}  // namespace platform
