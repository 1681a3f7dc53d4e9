/*
 * Drives a two-page PropertySheet modally through ScopedPropertySheetDriver, whose callback acts
 * as the user while DoModal runs. Each page's exchange lambda binds controls to Record fields. The
 * tests show five rules: activating a page fills its controls, leaving a page stores them, bad
 * input refuses the leave, OK stores and runs OK handlers only for pages that were shown, and
 * Cancel keeps only what leaving already stored. A log of activation and OK notices records their
 * order.
 */
#include "platform/qt/PropertySheet.h"

#include "platform/qt/DataExchange.h"
#include "tests/support/QtUser.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/support/qt/TestHost.h"

#include <QTabBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ControlKind;
using platform::DialogControl;
using platform::PropertySheet;

// Control ids shared by the template, the exchange lambdas and the driver. kName and kSize are on
// page 0, kWeight on page 1.
constexpr int kName = 1001, kSize = 1002, kWeight = 1003;

// Two pages: a name and a size on the first, a weight on the second.
platform::PropertySheetTemplate Template() {
    return {"Editor",
            {{120,
              "General",
              {{"",
                1,
                {DialogControl(kName, ControlKind::Edit, "Name:"),
                 DialogControl(kSize, ControlKind::Edit, "Size =", "mm")}}}},
             {116, "Weights", {{"", 1, {DialogControl(kWeight, ControlKind::Edit, "Weight =", "kg")}}}}}};
}

// The defaults are what the sheet first shows. Size is not a round decimal, so a later equality
// check proves that the text shown for it stored exactly the same double back.
struct Record {
    std::string name = "cone";
    double size = 0.1 + 0.2;  // not the double "0.3" reads as
    double weight = 2;
};

// The sheet on `r`, with what happens logged.
struct Sheet {
    explicit Sheet(Record& r) : sheet(Template()) {
        // The exchanges capture r by reference, so the Record must outlive the sheet.
        sheet.Page(0).setExchange([&r](platform::DataExchange& dx) {
            dx.text(kName, r.name);
            dx.exactText(kSize, r.size);
        });
        sheet.Page(1).setExchange([&r](platform::DataExchange& dx) { dx.exactText(kWeight, r.weight); });
        for (int p = 0; p < 2; ++p) {
            // These handlers capture this, so the log they push to belongs to this Sheet object,
            // which therefore must stay where it was built.
            sheet.Page(p).onActivate([this, p] { log.push_back("activate " + std::to_string(p)); });
            sheet.Page(p).onOK([this, p] { log.push_back("ok " + std::to_string(p)); });
        }
    }
    PropertySheet sheet;
    std::vector<std::string> log;
};

// Changing the index on the QTabBar, as a click would, goes through the sheet's own page-change
// handling.
void ChooseTab(PropertySheet& s, int index) { static_cast<QTabBar*>(s.qtTabBar())->setCurrentIndex(index); }
void Type(PropertySheet& s, int page, int id, const char* text) {
    testsupport::typeInto(s.Page(page).qtControl(id), QString::fromUtf8(text));
}

TEST(PropertySheet, LeavingAPageStoresItAndARefusedValueKeepsThePage) {
    testHost();
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scripted(messages);
    Record r;
    Sheet s(r);
    // Starting on page 1 means page 1 is the first page activated, which is why "activate 1" leads
    // the expected log.
    s.sheet.SetStartPage(1);
    platform::ScopedPropertySheetDriver driver([&](PropertySheet& sheet) {
        EXPECT_EQ(sheet.ActivePage(), 1);
        EXPECT_EQ(sheet.Page(1).text(kWeight), "2");
        // The "kg" suffix makes the box fail as a number. Leaving the page is then refused, one
        // message is shown, and the tab bar is put back to index 1.
        Type(sheet, 1, kWeight, "2.5kg");
        ChooseTab(sheet, 0);  // refused: no number
        EXPECT_EQ(sheet.ActivePage(), 1);
        EXPECT_EQ(static_cast<QTabBar*>(sheet.qtTabBar())->currentIndex(), 1);
        Type(sheet, 1, kWeight, "2.5");
        ChooseTab(sheet, 0);
        // Storing happens on leave, before OK, so r.weight is already 2.5 while the dialog is
        // still open.
        EXPECT_EQ(r.weight, 2.5) << "leaving the page stored it";
        EXPECT_EQ(sheet.ActivePage(), 0);
        Type(sheet, 0, kName, "dome");
        testsupport::click(sheet.qtButton(platform::kIdOk));
    });
    // Both pages were shown, so OK runs both OK handlers in page order 0 then 1, even though page
    // 0 is the active one.
    EXPECT_EQ(s.sheet.DoModal(), PropertySheet::Result::Ok);
    // There is exactly one message: the refused leave. The accepted leave and OK raise none.
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.lastText(), "Please enter a number.");
    EXPECT_EQ(r.name, "dome");
    EXPECT_EQ(r.size, 0.1 + 0.2) << "a box left alone stores its value unchanged";
    EXPECT_EQ(s.log, (std::vector<std::string>{"activate 1", "activate 0", "ok 0", "ok 1"}));
}

TEST(PropertySheet, OkHandlersRunForShownPagesAndCancelKeepsOnlyWhatLeavingStored) {
    testHost();
    // Runs the same session twice, ending once with the Cancel button and once with Esc; both must
    // behave alike.
    for (const bool escape : {false, true}) {
        Record r;
        Sheet s(r);
        platform::ScopedPropertySheetDriver driver([&](PropertySheet& sheet) {
            Type(sheet, 0, kName, "dome");
            ChooseTab(sheet, 1);
            ChooseTab(sheet, 0);  // the activation shows what leaving stored
            EXPECT_EQ(sheet.Page(0).text(kName), "dome");
            ChooseTab(sheet, 1);
            Type(sheet, 1, kWeight, "7");
            if (escape)
                testsupport::pressKey(sheet.qtDialog(), Qt::Key_Escape);
            else
                testsupport::click(sheet.qtButton(platform::kIdCancel));
        });
        // The name reached r when page 0 was left. The weight typed on page 1 was never stored
        // because page 1 was not left, so it stays 2. No OK handler runs, so the log holds only
        // activations.
        EXPECT_EQ(s.sheet.DoModal(), PropertySheet::Result::Cancel) << escape;
        EXPECT_EQ(r.name, "dome") << escape;
        EXPECT_EQ(r.weight, 2) << escape;
        EXPECT_EQ(s.log, (std::vector<std::string>{"activate 0", "activate 1", "activate 0", "activate 1"}));
    }
    // OK on a sheet whose second page was never shown runs the first page's handler only;
    // an out-of-range start page opens the first.
    Record r;
    Sheet s(r);
    s.sheet.SetStartPage(7);
    platform::ScopedPropertySheetDriver driver(
        [](PropertySheet& sheet) { testsupport::click(sheet.qtButton(platform::kIdOk)); });
    EXPECT_EQ(s.sheet.DoModal(), PropertySheet::Result::Ok);
    EXPECT_EQ(s.log, (std::vector<std::string>{"activate 0", "ok 0"}));
}

TEST(PropertySheet, ChangeHandlersSeeTheUsersTypingOnly) {
    testHost();
    Record r;
    Sheet s(r);
    int changes = 0;
    // The count shows that filling controls from the Record, on first show and on each activation,
    // is not reported as a change, while typing is.
    s.sheet.Page(0).onTextChanged(kSize, [&] { ++changes; });
    platform::ScopedPropertySheetDriver driver([&](PropertySheet& sheet) {
        EXPECT_EQ(changes, 0) << "showing the values is no change";
        // setText fills the box without counting as a change. Leaving page 0 next stores "4" into
        // r.size.
        sheet.Page(0).setText(kSize, "4");
        ChooseTab(sheet, 1);
        ChooseTab(sheet, 0);  // refilled by the activation
        EXPECT_EQ(changes, 0);
        Type(sheet, 0, kSize, "5");
        EXPECT_EQ(changes, 1);
    });
    s.sheet.DoModal();
    // r.size holds the 4 stored when page 0 was left. The later "5" was typed without page 0 being
    // left again, and r.size is still 4.
    EXPECT_EQ(r.size, 4);
}

}  // namespace
