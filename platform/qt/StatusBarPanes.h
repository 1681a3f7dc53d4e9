#pragma once
// The panes of the status bar as plain data (no Qt).

#include "platform/core/Commands.h"

#include <string>
#include <vector>

namespace platform {

// Keyboard-state indicators, by the framework's pane ids.
inline constexpr CommandId kIndicatorCaps = 59137;
inline constexpr CommandId kIndicatorNum = 59138;
inline constexpr CommandId kIndicatorScroll = 59139;

struct StatusPane {
    CommandId id = 0;          // 0: the stretching message pane
    std::string sizingText;    // the pane is made wide enough for this text; it is never shown
    std::string indicatorText; // indicators: shown while the key state is on ("CAP")
};

using StatusBarPanes = std::vector<StatusPane>;

}  // namespace platform
