// Every dialog of both editions shows its caption and every text of its
// controls whole, in the default font.

#include "platform/qt/ChoiceDialog.h"
#include "platform/qt/ModalDialog.h"
#include "platform/qt/PropertySheet.h"
#include "resources/DriverEditorPages.h"
#include "resources/Resources.h"
#include "tests/shell/support/AppFixture.h"
#include "tests/support/qt/CutTexts.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using resources::Cmd;
using resources::Dialog;
using resources::Edition;
using resources::ProcedureDialog;

namespace {

// A title bar draws the caption in a bold face beside the window's icon and its
// minimise, maximise and close buttons; a window manager's theme gives each of
// those four at least a line and a half of text with its spacing.
int TitleBarWidthFor(const QString& caption) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    constexpr int kControlLines = 6;
    return metrics.horizontalAdvance(caption) + kControlLines * metrics.height();
}

// Reports each text the shown `window` cuts, its caption included.
void ExpectShownWhole(const QWidget& window, const std::string& where) {
    const QString caption = window.windowTitle();
    EXPECT_GE(window.width(), TitleBarWidthFor(caption))
        << where << ": the caption \"" << caption.toStdString() << "\" is cut by the title bar";
    for (const std::string& cut : testsupport::cutTexts(window)) ADD_FAILURE() << where << ": " << cut;
}

void ExpectWhole(QWidget& window, const std::string& where) {
    window.show();
    QApplication::processEvents();
    ExpectShownWhole(window, where);
    window.hide();
}

// Runs `open`, which shows a modal dialog and waits for it, and checks that dialog
// while it is up; then cancels it.
void ExpectModalWhole(const std::function<void()>& open, const std::string& where) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        ExpectShownWhole(*dialog, where);
        dialog->reject();
    });
    open();
    EXPECT_TRUE(seen) << where << ": no dialog showed";
}

std::string EditionName(Edition edition) { return edition == Edition::Kelb ? "Kelb" : "Quorvix"; }

}  // namespace

TEST(TextFit, EveryTemplateDialogShowsItsTextsWhole) {
    for (Edition edition : {Edition::Quorvix, Edition::Kelb}) {
        for (int d = 0; d <= static_cast<int>(Dialog::UserInformation); ++d) {
            const platform::DialogTemplate tmpl = resources::DialogTemplate(edition, static_cast<Dialog>(d));
            platform::ModalDialog dialog(tmpl);
            ExpectWhole(*dialog.qtDialog(), EditionName(edition) + ", " + tmpl.caption);
        }
        for (int d = 0; d <= static_cast<int>(ProcedureDialog::Capacitor); ++d) {
            const platform::DialogTemplate tmpl =
                resources::ProcedureDialogTemplate(edition, static_cast<ProcedureDialog>(d));
            platform::ModalDialog dialog(tmpl);
            ExpectWhole(*dialog.qtDialog(), EditionName(edition) + ", " + tmpl.caption);
        }
    }
}

TEST(TextFit, EveryPageOfTheDriverEditorShowsItsTextsWhole) {
    const platform::PropertySheetTemplate tmpl = resources::DriverEditorTemplate();
    platform::PropertySheet sheet(tmpl);
    auto* tabs = sheet.qtDialog()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        ExpectWhole(*sheet.qtDialog(), tmpl.caption + ", " + tmpl.pages[static_cast<std::size_t>(page)].caption);
    }
}

class TextFitOfTheProgram : public AppFixture {};

TEST_F(TextFitOfTheProgram, TheAudioDeviceSelectionShowsItsTextsWhole) {
    ASSERT_TRUE(Start());
    ExpectModalWhole([&] { Run(Cmd::AudioDeviceSelection); }, "Audio Device Selection");
}

// A caption may be the widest text a dialog has: each kind of dialog keeps room for it.
TEST(TextFit, ADialogWhoseCaptionIsItsWidestTextShowsItWhole) {
    const std::string caption = "Selection of the Devices for the Measurement";
    const platform::ControlGroup pickOne{
        "",
        1,
        {platform::DialogControl(0, platform::ControlKind::Label, "Pick one."),
         platform::DialogControl(platform::kIdOk, platform::ControlKind::DefaultPushButton, "OK")}};
    platform::ModalDialog dialog({0, caption, {pickOne}});
    ExpectWhole(*dialog.qtDialog(), "a dialog");
    platform::PropertySheet sheet({caption, {{0, "Page", {pickOne}}}});
    ExpectWhole(*sheet.qtDialog(), "a property sheet");
    const platform::ChoiceDialogRequest choice{caption, "Pick one.", {{"Device", {"A", "B"}, 0}}};
    ExpectModalWhole([&] { platform::runChoiceDialog(choice); }, "a choice dialog");
}
