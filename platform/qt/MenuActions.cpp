/*
 * Copies a command's update result onto a QAction and reads what the action shows back. Text and
 * visibility are touched only when the update pass set them.
 */
#include "platform/qt/MenuActions.h"

#include "platform/qt/QtText.h"

namespace platform {

void applyState(QAction& action, const CommandStatus& status) {
    action.setEnabled(status.enabled());
    // Only a status that sets a check makes the action checkable; any nonzero value counts as
    // checked.
    if (const auto& check = status.ui.check()) {
        action.setCheckable(true);
        action.setChecked(*check != 0);
    }
}

void applyStatus(QAction& action, const CommandStatus& status) {
    applyState(action, status);
    if (const auto& text = status.ui.text()) action.setText(qtString(*text));
    if (const auto& visible = status.ui.visible()) action.setVisible(*visible);
}

// present is always true for an action read here; checked needs a checkable action.
CommandItemState stateOf(const QAction& action) {
    return {true, action.isEnabled(), action.isCheckable() && action.isChecked(), stdString(action.text()),
            action.isVisible()};
}

}  // namespace platform
