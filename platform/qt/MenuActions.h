#pragma once
// Shared by the menu bar and the toolbars (Qt side): a command's update result
// applied to an action, and read back.

#include "platform/core/Commands.h"
#include "platform/qt/MenuBar.h"

#include <QAction>

namespace platform {

// Sets enabled and check mark as the update pass decided.
void applyState(QAction& action, const CommandStatus& status);
// applyState, plus the text and the visibility when the update pass set them (menu items
// only: a toolbar button keeps its own label and its place).
void applyStatus(QAction& action, const CommandStatus& status);
CommandItemState stateOf(const QAction& action);

}  // namespace platform
