#pragma once
// The frame's status bar built from its pane table (no Qt in this header):
// a stretching message pane, then fixed panes sized by their sizing texts.
// A pane starts blank: its sizing text only measures it.

#include "platform/core/Commands.h"
#include "platform/core/StatusBarPanes.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class FrameWindow;

class StatusBar {
public:
    StatusBar(FrameWindow& frame, const StatusBarPanes& panes);
    ~StatusBar();
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

    void setMessage(std::string_view text);
    std::string message() const;

    void setPaneText(CommandId pane, std::string_view text);
    std::string paneText(CommandId pane) const;
    void setPaneEnabled(CommandId pane, bool enabled);
    // The width the pane was given, in pixels; 0 for an unknown pane.
    int paneWidth(CommandId pane) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
