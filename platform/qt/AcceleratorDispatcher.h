#pragma once
// Runs the frame's accelerators (no Qt in this header). Key presses anywhere
// in the frame, its bars included, are matched on the physical key with
// Ctrl, Alt and Shift; a match whose command is enabled runs and the key is
// consumed. A disabled command does not run, and its key goes on to the
// focused control as if no accelerator were bound.

#include "platform/core/AcceleratorTable.h"
#include "platform/core/Commands.h"

#include <memory>

namespace platform {

class FrameWindow;

class AcceleratorDispatcher {
public:
    AcceleratorDispatcher(FrameWindow& frame, const CommandRouter& router, AcceleratorTable table);
    ~AcceleratorDispatcher();
    AcceleratorDispatcher(const AcceleratorDispatcher&) = delete;
    AcceleratorDispatcher& operator=(const AcceleratorDispatcher&) = delete;

    // The chord's command, run when enabled; true when it ran.
    bool dispatch(const KeyChord& chord);

    const AcceleratorTable& table() const;

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
    const CommandRouter& m_router;
    AcceleratorTable m_table;
};

}  // namespace platform
