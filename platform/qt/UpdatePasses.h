#pragma once
// Runs the frame's update pass (toolbars, bar buttons and status panes take what their update
// handlers say) only when something may have changed, never on a timer (no Qt in this
// header): after the user's input anywhere in the program (keys, clicks, the wheel, the
// focus moving) and after every request(). The pass runs once the events waiting now are
// handled; requests before it make one pass. While nothing happens, nothing runs.

#include <functional>
#include <memory>

namespace platform {

class FrameWindow;

class UpdatePasses {
public:
    UpdatePasses(FrameWindow& frame, std::function<void()> pass);
    ~UpdatePasses();
    UpdatePasses(const UpdatePasses&) = delete;
    UpdatePasses& operator=(const UpdatePasses&) = delete;

    // Something changed that the user did not do (a command run by code, the input
    // stopping at the end of a sequence): a pass soon.
    void request();
    // Whether a pass is waiting to run.
    bool pending() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
