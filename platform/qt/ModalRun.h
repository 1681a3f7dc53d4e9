#pragma once
// How a modal window runs (no Qt in this header): under its own event loop
// for the user, or, while a test has installed a driver for its kind of
// window, shown and modal but acted on by that driver instead; a window the
// driver leaves open counts as cancelled by its owner.

#include <functional>
#include <utility>

class QDialog;

namespace platform {

// Installs `driver` for windows of type `Window` for one scope (a test); the
// previous one comes back.
template <class Window>
class ScopedDriver {
public:
    using Driver = std::function<void(Window&)>;

    explicit ScopedDriver(Driver driver) : m_previous(std::exchange(Installed(), std::move(driver))) {}
    ~ScopedDriver() { Installed() = std::move(m_previous); }
    ScopedDriver(const ScopedDriver&) = delete;
    ScopedDriver& operator=(const ScopedDriver&) = delete;

    static Driver& Installed() {
        static Driver driver;
        return driver;
    }

private:
    Driver m_previous;
};

// Runs `dialog` modally: through `drive` when it is set, else through exec().
void RunModal(QDialog& dialog, const std::function<void()>& drive);

template <class Window>
void RunModal(QDialog& dialog, Window& window) {
    const auto& driver = ScopedDriver<Window>::Installed();
    RunModal(dialog, driver ? std::function<void()>([&] { driver(window); }) : std::function<void()>());
}

}  // namespace platform
