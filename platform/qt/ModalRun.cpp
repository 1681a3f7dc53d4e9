#include "platform/qt/ModalRun.h"

#include <QDialog>

namespace platform {

void RunModal(QDialog& dialog, const std::function<void()>& drive) {
    if (!drive) {
        dialog.exec();
        return;
    }
    // Shown and modal as it is for the user, without an event loop of its own.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    drive();
    dialog.hide();
}

}  // namespace platform
