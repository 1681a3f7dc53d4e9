#include "platform/qt/MenuActions.h"

namespace platform {

QString menuText(const std::string& text) { return QString::fromStdString(text); }

std::string resourceText(const QString& text) { return text.toStdString(); }

void applyStatus(QAction& action, const CommandStatus& status) {
    action.setEnabled(status.enabled());
    if (const auto& check = status.ui.check()) {
        action.setCheckable(true);
        action.setChecked(*check != 0);
    }
    if (const auto& text = status.ui.text()) action.setText(menuText(*text));
}

CommandItemState stateOf(const QAction& action) {
    return {true, action.isEnabled(), action.isCheckable() && action.isChecked(), resourceText(action.text())};
}

}  // namespace platform
