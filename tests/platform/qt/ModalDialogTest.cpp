/*
 * Tests ModalDialog, which builds a dialog from a DialogTemplate of grouped controls and runs it
 * through DoModal. The exchange given to setExchange fills the controls when the dialog opens and
 * checks and stores their values on OK. A failed check shows a message through the message
 * service, keeps the dialog open and leaves the bound values as they were. ScopedModalDriver runs
 * a function inside DoModal on the open dialog, acting as the user. A driver that returns without
 * closing the dialog leaves it cancelled. Each test calls testHost() first, so a Qt application
 * exists before any widget is made.
 */
#include "platform/qt/ModalDialog.h"

#include "platform/qt/DataExchange.h"
#include "tests/support/QtUser.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/support/qt/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::ControlKind;
using platform::ModalDialog;

constexpr int kVolts = 1096, kRestore = 1133, kBox = 1101;

// A line-calibration-like dialog: one number 0..30, a check box, a button that
// ends the dialog on its own, OK and Cancel.
platform::DialogTemplate Template() {
    // A single untitled group holds all five controls. The ids kIdOk and kIdCancel give the OK and
    // Cancel buttons their dialog results.
    return {160,
            "Line Output Calibration",
            {{"",
              1,
              {platform::DialogControl(kVolts, ControlKind::Edit, "", "Volts rms"),
               platform::DialogControl(kBox, ControlKind::CheckBox, "Remember"),
               platform::DialogControl(kRestore, ControlKind::PushButton, "Restore Default Calibration"),
               platform::DialogControl(platform::kIdOk, ControlKind::DefaultPushButton, "OK"),
               platform::DialogControl(platform::kIdCancel, ControlKind::PushButton, "Cancel")}}}};
}

struct Values {
    double volts = 0;
    // remember starts at 1, so the box opens ticked, as the first test checks.
    int remember = 1;
};

void Bind(ModalDialog& dialog, Values& values) {
    dialog.setExchange([&values](platform::DataExchange& dx) {
        // text moves the number between the edit box and volts, and range then checks the value
        // read on OK against 0..30.
        dx.text(kVolts, values.volts);
        dx.range(kVolts, values.volts, 0, 30);
        dx.check(kBox, values.remember);
    });
}

TEST(ModalDialog, OpensWithTheValuesAndOkSavesOnlyWhatPassesItsCheck) {
    // This creates the Qt application before the dialog's widgets exist.
    testHost();
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scripted(messages);
    Values values;
    ModalDialog dialog(Template());
    Bind(dialog, values);
    std::string shown;
    bool boxShown = false;
    platform::ScopedModalDriver driver([&](ModalDialog& d) {
        shown = d.text(kVolts);
        boxShown = d.isChecked(kBox);
        testsupport::typeInto(d.qtControl(kVolts), "31");
        testsupport::click(d.qtControl(platform::kIdOk));  // refused: the dialog stays
        testsupport::typeInto(d.qtControl(kVolts), "0.25");
        testsupport::click(d.qtControl(kBox));
        testsupport::click(d.qtControl(platform::kIdOk));
    });
    EXPECT_EQ(dialog.DoModal(), ModalDialog::Result::Ok);
    EXPECT_EQ(shown, "0");
    EXPECT_TRUE(boxShown);
    // Only the refused 31 showed a message; the accepted 0.25 shows none.
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.lastText(), "Please enter a number between 0 and 30.");
    EXPECT_EQ(values.volts, 0.25);
    // The click unticked the box, so OK stores 0.
    EXPECT_EQ(values.remember, 0);
}

TEST(ModalDialog, CancelEscAndAnOpenDialogSaveNothing) {
    testHost();
    // Way 0 clicks Cancel, way 1 presses Escape, and way 2 returns from the driver with the dialog
    // still open. All three end as Cancel.
    for (int way = 0; way < 3; ++way) {
        Values values;
        ModalDialog dialog(Template());
        Bind(dialog, values);
        platform::ScopedModalDriver driver([way](ModalDialog& d) {
            testsupport::typeInto(d.qtControl(kVolts), "12");
            if (way == 0) testsupport::click(d.qtControl(platform::kIdCancel));
            if (way == 1) testsupport::pressKey(d.qtDialog(), Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.DoModal(), ModalDialog::Result::Cancel) << way;
        // The typed 12 is never stored, because no OK ran the exchange.
        EXPECT_EQ(values.volts, 0) << way;
    }
}

// An exchange stores and adjusts as it goes: a refused OK takes back what it
// stored before the refusal (the box), the refused value and the adjustment
// made after it, so that Cancel leaves every value as the dialog found it.
TEST(ModalDialog, ARefusedOkStoresNothingForCancelToLeave) {
    testHost();
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scripted(messages);
    // These starting values, 20 and 1, are what Cancel must leave in place.
    Values values{20, 1};
    ModalDialog dialog(Template());
    dialog.setExchange([&values](platform::DataExchange& dx) {
        dx.check(kBox, values.remember);
        dx.text(kVolts, values.volts);
        dx.range(kVolts, values.volts, 0, 30);
        // On the opening pass this leaves 20 unchanged. On OK it would cap a stored value at 25.
        values.volts = std::min(values.volts, 25.0);
    });
    platform::ScopedModalDriver driver([](ModalDialog& d) {
        testsupport::click(d.qtControl(kBox));
        testsupport::typeInto(d.qtControl(kVolts), "31");
        testsupport::click(d.qtControl(platform::kIdOk));
        testsupport::click(d.qtControl(platform::kIdCancel));
    });
    EXPECT_EQ(dialog.DoModal(), ModalDialog::Result::Cancel);
    EXPECT_EQ(messages.lastText(), "Please enter a number between 0 and 30.");
    EXPECT_EQ(values.remember, 1);
    // The clamp after the refused check did not run either, so volts is still 20.
    EXPECT_EQ(values.volts, 20);
}

TEST(ModalDialog, HandlersSeeTheUsersActionsOnly) {
    testHost();
    Values values;
    ModalDialog dialog(Template());
    Bind(dialog, values);
    int changes = 0;
    bool nestedRefused = false;
    // This fires only for the typed 5 and not for setText from code, which gives one change.
    dialog.onTextChanged(kVolts, [&] {
        ++changes;
        values.volts = -1;
        // An exchange from inside an exchange is refused.
        dialog.updateData(true, [&](platform::DataExchange&) { nestedRefused = !dialog.UpdateData(false); });
    });
    // Restore ends the dialog itself with Cancel, so no OK ever runs the exchange.
    dialog.onClicked(kRestore, [&] { dialog.EndDialog(ModalDialog::Result::Cancel); });
    platform::ScopedModalDriver driver([&](ModalDialog& d) {
        d.setText(kVolts, "3");  // code: no notice
        testsupport::typeInto(d.qtControl(kVolts), "5");
        testsupport::click(d.qtControl(kRestore));
    });
    EXPECT_EQ(dialog.DoModal(), ModalDialog::Result::Cancel);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(nestedRefused);
    // volts keeps the handler's -1, because neither a refused nested exchange nor a cancelled
    // dialog stores anything over it.
    EXPECT_EQ(values.volts, -1);
}

TEST(ModalDialog, TextsKeepTheirLengthAndRadioGroupsTickOne) {
    testHost();
    platform::ScriptedMessageService messages;
    platform::ScopedMessageService scripted(messages);
    constexpr int kText = 1082, kFirst = 1600, kSecond = 1601;
    ModalDialog dialog({206,
                        "Texts",
                        {{"",
                          1,
                          {platform::DialogControl(kText, ControlKind::Edit, "Name:"),
                           platform::DialogControl(kFirst, ControlKind::RadioButton, "First"),
                           platform::DialogControl(kSecond, ControlKind::RadioButton, "Second"),
                           platform::DialogControl(platform::kIdOk, ControlKind::DefaultPushButton, "OK")}}}});
    // The spaces come back unchanged, so the text exchange does not trim.
    std::string text = " keep ";
    int choice = 1;
    dialog.setExchange([&](platform::DataExchange& dx) {
        // The limit of 5 counts characters, not bytes. Five two-byte characters pass, while six
        // characters are refused.
        dx.text(kText, text, 5);
        // radio stores the index of the ticked button in its list. Choice 1 opens with Second
        // ticked, and clicking First stores 0.
        dx.radio({kFirst, kSecond}, choice);
    });
    std::string shown;
    platform::ScopedModalDriver driver([&](ModalDialog& d) {
        shown = d.text(kText);
        EXPECT_FALSE(d.isChecked(kFirst));
        EXPECT_TRUE(d.isChecked(kSecond));
        testsupport::click(d.qtControl(kFirst));
        EXPECT_FALSE(d.isChecked(kSecond));
        testsupport::typeInto(d.qtControl(kText), QString::fromUtf8("\u00e4\u00f6\u00fc\u00dfe!"));
        testsupport::click(d.qtControl(platform::kIdOk));  // six characters: refused
        testsupport::typeInto(d.qtControl(kText), QString::fromUtf8("\u00e4\u00f6\u00fc\u00dfe"));
        testsupport::click(d.qtControl(platform::kIdOk));  // five, in ten bytes
    });
    EXPECT_EQ(dialog.DoModal(), ModalDialog::Result::Ok);
    EXPECT_EQ(shown, " keep ");
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.lastText(), "Please enter no more than 5 characters.");
    EXPECT_EQ(text, "\u00e4\u00f6\u00fc\u00dfe");
    EXPECT_EQ(choice, 0);
}

// Radio buttons are radio buttons to assistive tools, and every way of
// taking one (a click, an assistive tool's press or toggle) switches the
// others of its set off, reaches its handler once and is what OK stores. A
// group may hold two sets; a set may show none on.
TEST(ModalDialog, RadioButtonsTakeTurnsWhicheverWayTheyAreChosen) {
    testHost();
    constexpr int kLow = 1600, kHigh = 1601, kSine = 1090, kSquare = 1091, kShort = 1092, kLong = 1093;
    enum class Way { Click, Arrow, Press, Toggle };
    struct Case {
        Way way;
        int chosen;
        int level, wave, length;  // what OK stores
    };
    // level and wave start at 1, and length starts at -1, meaning no button of that set is on.
    // Each case lists what OK stores after the single choice.
    const Case cases[] = {
        {Way::Click, kLow, 0, 1, -1},  {Way::Press, kLow, 0, 1, -1},  {Way::Toggle, kLow, 0, 1, -1},
        {Way::Press, kSine, 1, 0, -1}, {Way::Toggle, kLong, 1, 1, 1}, {Way::Click, kShort, 1, 1, 0},
        {Way::Press, kHigh, 1, 1, -1},  // the one already on stays on
        {Way::Arrow, kLow, 0, 1, -1},   // up from High, the one on
    };
    // startsRadioGroup splits the Wave group in two: Sine and Square form one set, and Short and
    // Long form another. Ticking a button in one set leaves the other set alone.
    platform::ControlTemplate startsSet = platform::DialogControl(kShort, ControlKind::RadioButton, "Short");
    startsSet.startsRadioGroup = true;
    const platform::DialogTemplate tmpl{
        172,
        "Choices",
        {{"Level",
          1,
          {platform::DialogControl(kLow, ControlKind::RadioButton, "Low"),
           platform::DialogControl(kHigh, ControlKind::RadioButton, "High")}},
         {"Wave",
          2,
          {platform::DialogControl(kSine, ControlKind::RadioButton, "Sine"),
           platform::DialogControl(kSquare, ControlKind::RadioButton, "Square"), startsSet,
           platform::DialogControl(kLong, ControlKind::RadioButton, "Long")}},
         {"", 1, {platform::DialogControl(platform::kIdOk, ControlKind::DefaultPushButton, "OK")}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(c.way) << ", button " << c.chosen);
        int level = 1, wave = 1, length = -1;
        ModalDialog dialog(tmpl);
        dialog.setExchange([&](platform::DataExchange& dx) {
            dx.radio({kLow, kHigh}, level);
            dx.radio({kSine, kSquare}, wave);
            dx.radio({kShort, kLong}, length);
        });
        int handled = 0;
        // This counts handler calls, and every way of choosing must give exactly one.
        dialog.onClicked(c.chosen, [&] { ++handled; });
        platform::ScopedModalDriver driver([&](ModalDialog& d) {
            QWidget* button = d.qtControl(c.chosen);
            EXPECT_EQ(testsupport::accessibleRole(button), QAccessible::RadioButton);
            if (c.way == Way::Click) testsupport::click(button);
            if (c.way == Way::Arrow) {
                // Arrow keys reach the button only in the active window, so the dialog is
                // activated and the test waits for it.
                d.qtDialog()->activateWindow();
                EXPECT_TRUE(processEventsUntil([&] { return d.qtDialog()->isActiveWindow(); }));
                d.qtControl(kHigh)->setFocus();
                // Up from High moves to Low, the button before it in its set, and ticks Low.
                testsupport::pressKey(d.qtControl(kHigh), Qt::Key_Up);
            }
            if (c.way == Way::Press) testsupport::accessibleAction(button, QAccessibleActionInterface::pressAction());
            if (c.way == Way::Toggle) testsupport::accessibleAction(button, QAccessibleActionInterface::toggleAction());
            EXPECT_TRUE(processEventsUntil([&] { return handled > 0; }));
            EXPECT_TRUE(d.isChecked(c.chosen));
            // Each bool adds 0 or 1. Two buttons are on when length stays -1, and three when a
            // Short or Long button was chosen.
            const int on = d.isChecked(kLow) + d.isChecked(kHigh) + d.isChecked(kSine) + d.isChecked(kSquare) +
                           d.isChecked(kShort) + d.isChecked(kLong);
            EXPECT_EQ(on, c.length < 0 ? 2 : 3) << "one on in each set that had one";
            testsupport::click(d.qtControl(platform::kIdOk));
        });
        EXPECT_EQ(dialog.DoModal(), ModalDialog::Result::Ok);
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(wave, c.wave);
        EXPECT_EQ(length, c.length);
    }

    // Code may take the chosen one off, leaving its set with none on.
    ModalDialog dialog(tmpl);
    platform::ScopedModalDriver driver([&](ModalDialog& d) {
        // setCheck(false) on the ticked button leaves its set with none on, and no other button is
        // ticked in its place.
        d.setCheck(kHigh, true);
        d.setCheck(kHigh, false);
        EXPECT_FALSE(d.isChecked(kLow) || d.isChecked(kHigh));
    });
    // The result is not checked. The dialog runs only for the checks inside the driver, which
    // returns without pressing OK.
    dialog.DoModal();
}

}  // namespace
