/*
 * Maps the framework's message boxes and file dialogs onto Qt. Each message box is made on the
 * heap, runs modally, and is kept hidden as lastAnswered until the next box or the service's
 * destruction deletes it; a QPointer lets its parent window delete it first. File dialogs
 * translate the framework filter to Qt name filters, keep the default suffix in step with the
 * chosen filter, open where places says and report the accepted file back to it.
 */
#include "platform/qt/QtMessageService.h"

#include "platform/qt/DialogParent.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

namespace platform {

namespace {

// "Text (*.txt)" -> "Text": a trailing parenthesised group only repeats the patterns.
std::string_view withoutPatternGroup(std::string_view description) {
    // "Text (*.txt)" finds '(' at index 5 and ends with ')', so it is cut to "Text " and the
    // trailing space dropped; "Text" or "A (b) c" come back unchanged.
    const auto open = description.rfind('(');
    if (open == std::string_view::npos || description.empty() || description.back() != ')') return description;
    description = description.substr(0, open);
    while (!description.empty() && description.back() == ' ') description.remove_suffix(1);
    return description;
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

// The first button of each set is the default.
ButtonSet buttonSet(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return {QMessageBox::Ok, QMessageBox::Ok};
        case MsgButtons::OkCancel:
            return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
        case MsgButtons::YesNo:
            return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
        case MsgButtons::YesNoCancel:
            return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes};
    }
    // A value outside the enumerators gets a lone OK button.
    return {QMessageBox::Ok, QMessageBox::Ok};
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None:
            return QMessageBox::NoIcon;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Error:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
    }
    // A value outside the enumerators shows no icon.
    return QMessageBox::NoIcon;
}

std::optional<std::string> runFileDialog(const FileDialogRequest& request, bool save, FileDialogPlaces& places) {
    QFileDialog dialog(dialogParent(), qtString(request.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening requires an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    std::string_view extension = request.defaultExtension;
    // ".txt" becomes "txt", the form Qt's default suffix takes.
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    dialog.setDefaultSuffix(qtString(extension));
    if (!request.filter.empty()) dialog.setNameFilter(qtString(toQtNameFilters(request.filter)));
    // A name typed without an extension takes the one of the filter chosen.
    const std::vector<FileFilter> entries = parseFileFilter(request.filter);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
        // toQtNameFilters emits one Qt filter per parsed entry, in order, so the chosen filter's
        // index picks its entry; an unknown index or an empty extension falls back to the
        // request's extension.
        const qsizetype index = dialog.nameFilters().indexOf(chosen);
        const QString chosenExtension = index >= 0 && index < static_cast<qsizetype>(entries.size())
                                            ? qtString(filterExtension(entries[index]))
                                            : QString();
        dialog.setDefaultSuffix(chosenExtension.isEmpty() ? qtString(extension) : chosenExtension);
    });
    const QFileInfo initial(qtString(places.StartPath(request)));
    // A folder opens as it is; a file path such as "docs/report.txt" opens its folder with
    // "report.txt" selected.
    if (initial.isDir()) {
        dialog.setDirectory(initial.absoluteFilePath());
    } else {
        dialog.setDirectory(initial.absoluteDir());
        dialog.selectFile(initial.fileName());
    }
    // Cancelling, or accepting with nothing selected, returns no path and leaves places unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    std::string chosen = dialog.selectedFiles().front().toStdString();
    places.Remember(request, chosen);
    return chosen;
}

}  // namespace

std::string toQtNameFilters(std::string_view filter) {
    std::string result;
    for (const FileFilter& entry : parseFileFilter(filter)) {
        std::string patterns;
        for (const std::string& pattern : entry.patterns) {
            if (!patterns.empty()) patterns += ' ';
            // Qt's "*" matches every file, while "*.*" would skip names without a dot.
            patterns += pattern == "*.*" ? "*" : pattern;
        }
        // Entries are joined by ";;" and each description gets its own patterns, so "All Files
        // (*.*)" with pattern "*.*" becomes "All Files (*)".
        if (!result.empty()) result += ";;";
        result += withoutPatternGroup(entry.description);
        result += " (" + patterns + ")";
    }
    return result;
}

// The box answered last stays, hidden, until the next box: keys typed just after an answer
// may still be addressed to its window, and reach the main window from there (see
// AcceleratorDispatcher). It belongs to its parent window, which may go first.
struct QtMessageService::Impl {
    // QPointer reads null once the box is destroyed, so deleting through it after the parent went
    // first deletes nothing.
    QPointer<QMessageBox> lastAnswered;
    FileDialogPlaces& places;

    void dropAnswered() { delete lastAnswered.data(); }
};

QtMessageService::QtMessageService(FileDialogPlaces& places) : m_impl(std::make_unique<Impl>(Impl{{}, places})) {}

QtMessageService::~QtMessageService() { m_impl->dropAnswered(); }

MsgAnswer QtMessageService::messageBox(std::string_view text, std::string_view caption, MsgButtons buttons,
                                       MsgIcon icon) {
    const ButtonSet set = buttonSet(buttons);
    m_impl->dropAnswered();  // before it could become the new box's parent
    auto* box = new QMessageBox(qtIcon(icon), qtString(caption), qtString(text), set.buttons, dialogParent());
    box->setDefaultButton(set.defaultButton);
    const int answer = box->exec();
    m_impl->dropAnswered();  // a box answered while this one was up
    m_impl->lastAnswered = box;
    // exec returns the standard button code of the button pressed.
    switch (answer) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Cancel:
            return MsgAnswer::Cancel;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        default:
            // Any other code goes to safeAnswer with the button set that was shown.
            return safeAnswer(buttons);
    }
}

std::optional<std::string> QtMessageService::openFileDialog(const FileDialogRequest& request) {
    return runFileDialog(request, false, m_impl->places);
}

std::optional<std::string> QtMessageService::saveFileDialog(const FileDialogRequest& request) {
    return runFileDialog(request, true, m_impl->places);
}

}  // namespace platform
