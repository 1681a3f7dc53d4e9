#pragma once
// Shared by the menu bar and the toolbars (Qt side): resource texts as Qt
// texts and a command's update result applied to an action.

#include "platform/core/Commands.h"
#include "platform/qt/MenuBar.h"

#include <QAction>
#include <QString>

#include <string>

namespace platform {

// "&Save\tCtrl+S" as Qt shows it: & stays the mnemonic marker, the tab the key text.
QString menuText(const std::string& text);
// The other way round, for tests and messages.
std::string resourceText(const QString& text);

// Sets enabled, check mark and text as the update pass decided.
void applyStatus(QAction& action, const CommandStatus& status);
CommandItemState stateOf(const QAction& action);

}  // namespace platform
