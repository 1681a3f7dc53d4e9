#include "tests/support/GuardedFifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

GuardedFifo::GuardedFifo(std::filesystem::path path, std::chrono::seconds patience) : m_path(std::move(path)) {
    if (::mkfifo(m_path.c_str(), 0600) != 0) throw std::runtime_error("no named pipe at " + m_path.string());
    m_guard = std::thread([this, patience] { guard(patience); });
}

GuardedFifo::~GuardedFifo() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_stopped.notify_all();
    m_guard.join();
    std::filesystem::remove(m_path);
}

void GuardedFifo::guard(std::chrono::seconds patience) {
    std::unique_lock lock(m_mutex);
    if (m_stopped.wait_for(lock, patience, [this] { return m_stop; })) return;
    // From now on every reader is let go: opening the writing end without waiting succeeds
    // only while a reader has the pipe open.
    while (!m_stopped.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; })) {
        const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer < 0) continue;
        ::close(writer);
        m_released = true;
    }
}

}  // namespace testsupport
