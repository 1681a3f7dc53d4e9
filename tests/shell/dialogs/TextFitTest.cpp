// Every dialog of both editions shows its caption and every text of its
// controls whole, in the default font.

#include "platform/qt/ModalDialog.h"
#include "platform/qt/PropertySheet.h"
#include "platform/qt/WindowCaption.h"
#include "resources/DriverEditorPages.h"
#include "resources/Resources.h"
#include "tests/support/qt/CutTexts.h"

#include <QApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

using resources::Dialog;
using resources::Edition;
using resources::ProcedureDialog;

namespace {

// Shows `window` and reports each text it cuts, its caption included.
void ExpectWhole(QWidget& window, const std::string& where) {
    window.show();
    QApplication::processEvents();
    const QString caption = window.windowTitle();
    EXPECT_GE(window.width(), platform::captionWidth(caption))
        << where << ": the caption \"" << caption.toStdString() << "\" is cut by the title bar";
    for (const std::string& cut : testsupport::cutTexts(window)) ADD_FAILURE() << where << ": " << cut;
    window.hide();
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
