#pragma once
// Runs a hook while the event loop is idle, a few times a second (no Qt in
// this header): the frame refreshes its toolbars, bars and status panes from
// the update handlers there.

#include <functional>
#include <memory>

namespace platform {

class FrameWindow;

class IdleUpdates {
public:
    IdleUpdates(FrameWindow& frame, std::function<void()> hook, int intervalMs = 150);
    ~IdleUpdates();
    IdleUpdates(const IdleUpdates&) = delete;
    IdleUpdates& operator=(const IdleUpdates&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
