/*
 * Builds a modal dialog on the stack, with one group box holding a combo box for each request
 * group, in request order. It returns each combo's index in that same order after OK. Widgets made
 * without a parent become children of the dialog through the layouts and go with it.
 */
#include "platform/qt/ChoiceDialog.h"

#include "platform/qt/DialogParent.h"
#include "platform/qt/WindowCaption.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace platform {

std::optional<std::vector<int>> runChoiceDialog(const ChoiceDialogRequest& request) {
    QDialog dialog(dialogParent());
    dialog.setWindowTitle(QString::fromStdString(request.caption));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QString::fromStdString(request.prompt)));
    std::vector<QComboBox*> combos;
    for (const ChoiceGroup& group : request.groups) {
        auto* box = new QGroupBox(QString::fromStdString(group.title));
        auto* boxLayout = new QVBoxLayout(box);
        auto* combo = new QComboBox;
        for (const std::string& item : group.items) combo->addItem(QString::fromStdString(item));
        combo->setCurrentIndex(group.selected);
        boxLayout->addWidget(combo);
        layout->addWidget(box);
        combos.push_back(combo);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    reserveCaption(*layout, dialog.windowTitle());
    // Cancel, Esc or closing the window all reject the dialog.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    std::vector<int> chosen;
    // An index is -1 for a group whose list shows no item.
    for (QComboBox* combo : combos) chosen.push_back(combo->currentIndex());
    return chosen;
}

}  // namespace platform
