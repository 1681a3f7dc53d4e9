/*
 * Tests the Qt message service in three areas: turning the framework's pipe-separated file filters
 * into Qt name filters, message box answers, and open and save file dialogs. Each dialog runs
 * modally inside the service call, so every test arms a QTimer before the call. The timer fires
 * inside the dialog's event loop, finds the dialog as the active modal widget, and clicks, types
 * or closes as a user would. The file tests use temporary folders and check the returned path, the
 * filters shown, the starting folder and any extension added.
 */
#include "platform/qt/QtMessageService.h"
#include "tests/support/qt/TestHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <fstream>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

TEST(QtNameFilters, ConvertsTheFrameworkFilterForm) {
    struct Case {
        const char* framework;
        const char* qt;
    };
    // Framework filters are description|patterns pairs ended by "||"; Qt wants "description
    // (patterns)" joined by ";;". "*.*" becomes "*" and ";"-separated patterns become
    // space-separated. A description without patterns gets them appended, and an empty string
    // stays empty.
    const Case cases[] = {
        {"Quorvix Single Memory Files (*.rt1)|*.rt1||", "Quorvix Single Memory Files (*.rt1)"},
        {"Text (*.txt)|*.txt|All Files (*.*)|*.*||", "Text (*.txt);;All Files (*)"},
        {"Impedance files (*.tzz)|*.tzz;*.zk4||", "Impedance files (*.tzz *.zk4)"},
        {"Driver Files|*.dvr||", "Driver Files (*.dvr)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::toQtNameFilters(c.framework), c.qt) << c.framework;
}

namespace {

// Answers the next message box by clicking `button`, or by Esc when `button` is NoButton.
void answerNextBox(QMessageBox::StandardButton button) {
    // A delay of 0 runs the lambda at the next event loop pass, which happens inside the box's
    // modal loop, so activeModalWidget is the box. ASSERT_NE returns only from this lambda.
    QTimer::singleShot(0, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (button == QMessageBox::NoButton)
            box->reject();
        else
            box->button(button)->click();
    });
}

}  // namespace

TEST(QtMessageService, AnswersWithTheButtonClickedAndTheSafeAnswerOnEscape) {
    struct Case {
        MsgButtons buttons;
        QMessageBox::StandardButton click;
        MsgAnswer expected;
    };
    // The NoButton rows give the answer when nothing is clicked: Ok for a lone OK, Cancel when
    // Cancel is offered, otherwise No.
    const Case cases[] = {
        {MsgButtons::Ok, QMessageBox::Ok, MsgAnswer::Ok},
        {MsgButtons::Ok, QMessageBox::NoButton, MsgAnswer::Ok},
        {MsgButtons::OkCancel, QMessageBox::NoButton, MsgAnswer::Cancel},
        {MsgButtons::YesNo, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::YesNo, QMessageBox::NoButton, MsgAnswer::No},
        {MsgButtons::YesNoCancel, QMessageBox::No, MsgAnswer::No},
        {MsgButtons::YesNoCancel, QMessageBox::NoButton, MsgAnswer::Cancel},
    };
    testHost();  // the host installed the Qt service
    platform::QtMessageService service;
    // Each case arms its own single-shot timer just before the blocking call, so each answer meets
    // exactly one box.
    for (const Case& c : cases) {
        answerNextBox(c.click);
        EXPECT_EQ(service.messageBox("The file was not found.", "Quorvix", c.buttons, MsgIcon::Warning), c.expected);
    }
}

TEST(QtMessageService, FileDialogsShowTheFiltersAndAddTheDefaultExtension) {
    testHost();
    testsupport::TempDir folder;
    // Makes an existing file for the open dialog to pick later. The temporary stream is destroyed
    // at the end of the statement, which closes the file.
    std::ofstream(folder / "old.rt1") << "x";
    platform::QtMessageService service;
    platform::FileDialogRequest request;
    request.defaultExtension = ".rt1";
    // An initial name with a folder part sets where the dialog starts; that folder is checked
    // against the dialog's directory below.
    request.initialFileName = (folder / "Quorvix Single Memory File").string();
    request.filter = "Quorvix Single Memory Files (*.rt1)|*.rt1|All Files (*.*)|*.*||";

    QStringList filters;
    QString directory;
    // filters and directory are captured by reference so they can be checked after the call
    // returns. name is copied because the timer fires after this lambda has returned.
    auto typeAndAccept = [&](const QString& name) {
        QTimer::singleShot(0, [&, name] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            filters = dialog->nameFilters();
            directory = dialog->directory().absolutePath();
            dialog->selectFile(name);
            QMetaObject::invokeMethod(dialog, "accept");  // as the Open or Save button does
        });
    };

    typeAndAccept("Speaker");
    // "Speaker" has no extension, so the service appends defaultExtension. The file lands in
    // folder because the dialog started there.
    EXPECT_EQ(service.saveFileDialog(request), (folder / "Speaker.rt1").string());
    EXPECT_EQ(filters, (QStringList{"Quorvix Single Memory Files (*.rt1)", "All Files (*)"}));
    EXPECT_EQ(directory.toStdString(), folder.path().string());

    typeAndAccept("old.rt1");
    EXPECT_EQ(service.openFileDialog(request), (folder / "old.rt1").string());

    // Closing the dialog without accepting it is a cancel, which the service reports as nullopt.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(service.openFileDialog(request), std::nullopt);  // cancelled
}

TEST(QtMessageService, ABareNameOpensInTheProjectsFolderThenWhereTheLastFileOfItsKindWas) {
    testHost();
    testsupport::TempDir project, exports;
    platform::FileDialogPlaces places;
    // The project path comes from a callable. Only its folder is checked, as the first starting
    // folder.
    places.SetProjectPath([&project] { return (project / "Lab.rta").string(); });
    platform::QtMessageService service(places);
    platform::FileDialogRequest request;
    // Given without the leading dot here and with it in the test above; both produce a ".txt" or
    // ".rt1" result.
    request.defaultExtension = "txt";
    request.initialFileName = "Exported RTA Data";
    request.filter = "Exported RTA Data (*.txt)|*.txt||";
    QString directory;
    auto answer = [&](const QString& chosen) {
        QTimer::singleShot(0, [&, chosen] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            directory = dialog->directory().absolutePath();
            dialog->selectFile(chosen);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };

    const std::string woofer = (exports / "woofer.txt").string();
    // First save: the dialog opens in the project's folder. The user picks a full path in another
    // folder.
    answer(QString::fromStdString(woofer));
    EXPECT_EQ(service.saveFileDialog(request), woofer);
    EXPECT_EQ(directory.toStdString(), project.path().string());
    // Second save: the dialog opens where the last file of this kind was saved, so the bare
    // "tweeter" lands there with ".txt" added.
    answer("tweeter");
    EXPECT_EQ(service.saveFileDialog(request), (exports / "tweeter.txt").string());
    EXPECT_EQ(directory.toStdString(), exports.path().string());
}

TEST(QtMessageService, ASaveDialogAddsTheExtensionOfTheFilterChosen) {
    testHost();
    testsupport::TempDir folder;
    platform::QtMessageService service;
    platform::FileDialogRequest request;
    request.defaultExtension = "txt";
    request.initialFileName = (folder / "Exported Impedance Data").string();
    request.filter = "Text File (*.txt)|*.txt|Impedance Data File (*.zma)|*.zma|All Files (*.*)|*.*||";
    auto chooseAndType = [](int filter, const QString& name) {
        QTimer::singleShot(0, [filter, name] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Works on the widget tree of Qt's own file dialog, which holds a combo box named
            // fileTypeCombo.
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(types, nullptr);
            // As the user's choice in the list does.
            types->setCurrentIndex(filter);
            // setCurrentIndex alone does not emit activated or textActivated, so both are sent
            // explicitly, as a user's pick would send them.
            emit types->activated(filter);
            emit types->textActivated(types->currentText());
            dialog->selectFile(name);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };
    // Filter 1 is "*.zma", so "driver" gets ".zma" instead of the default "txt".
    chooseAndType(1, "driver");
    EXPECT_EQ(service.saveFileDialog(request), (folder / "driver.zma").string());
    chooseAndType(2, "other");  // a wildcard filter keeps the default
    EXPECT_EQ(service.saveFileDialog(request), (folder / "other.txt").string());
    // A name that already has an extension is kept as typed, even when it differs from the chosen
    // filter's.
    chooseAndType(1, "named.txt");
    EXPECT_EQ(service.saveFileDialog(request), (folder / "named.txt").string());
}
