#include "platform/qt/ControlsIdle.h"

#include "platform/qt/FrameWindow.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace platform {

struct IdleUpdates::Impl {
    QPointer<QTimer> timer;
};

IdleUpdates::IdleUpdates(FrameWindow& frame, std::function<void()> hook, int intervalMs)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->timer = new QTimer(frame.qtWindow());
    m_impl->timer->setInterval(intervalMs);
    QObject::connect(m_impl->timer, &QTimer::timeout, m_impl->timer, std::move(hook));
    m_impl->timer->start();
}

IdleUpdates::~IdleUpdates() {
    // The timer belongs to the window, which may already be gone.
    delete m_impl->timer.data();
}

}  // namespace platform
