#pragma once
// A toolbar as plain data (no Qt): its buttons in order, separators between groups.

#include "platform/core/Commands.h"

#include <string>
#include <vector>

namespace platform {

struct ToolbarButton {
    CommandId id = 0;   // 0: a separator
    std::string label;  // the button's face
    std::string tip;    // tooltip

    bool isSeparator() const { return id == 0; }
};

struct ToolbarTable {
    int resourceId = 0;
    std::string title;  // shown when the toolbar floats
    std::vector<ToolbarButton> buttons;
    bool ownRow = false;  // starts a row of its own below the toolbars before it
};

}  // namespace platform
