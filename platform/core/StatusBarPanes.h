#pragma once
// The panes of the status bar as plain data (no Qt).

#include "platform/core/Commands.h"

#include <string>
#include <vector>

namespace platform {

struct StatusPane {
    CommandId id = 0;        // 0: the stretching message pane
    std::string sizingText;  // the pane is made wide enough for this text; it is never shown
};

using StatusBarPanes = std::vector<StatusPane>;

}  // namespace platform
