// The test-system edition's User Information and Preferences dialogs in whole
// Kelb sessions: what OK and Cancel leave in the application, in the
// parameters bar and in the settings file written at exit.

#include "memories/AppDoc.h"
#include "platform/qt/ModalDialog.h"
#include "shell/frame/MainFrame.h"
#include "tests/shell/support/AppSession.h"
#include "tests/support/QtUser.h"
#include "view/AppView.h"

#include <gtest/gtest.h>

#include <string>

using appstate::kKelbBuild;
using platform::ModalDialog;
using resources::Cmd;
using resources::Ctl;

namespace {

// Without the splash, which takes the first key typed.
void PrepareKelb(CApp& app) {
    // The prepare step passed to every session below; it replaces the splash hook with one that
    // shows nothing, before the application runs.
    app.Hooks().showSplash = [](CApp&) {};
}

// The CRLF that ends each line of the settings file must follow, so a value such as "=10" does not
// count as "=1".
bool Contains(const std::string& text, const std::string& line) {
    return text.find(line + "\r\n") != std::string::npos;
}

// The Kelb edition's number for a control; Click and Type act on the Qt widget with that number,
// as a user would.
int Id(Ctl ctl) { return resources::ControlId(resources::Edition::Kelb, ctl); }
void Click(ModalDialog& d, Ctl ctl) { testsupport::click(d.qtControl(Id(ctl))); }
void Type(ModalDialog& d, Ctl ctl, const std::string& text) {
    testsupport::typeInto(d.qtControl(Id(ctl)), QString::fromStdString(text));
}

TEST(UserInformation, FieldsTakeFiftyCharactersAndOkKeepsThemForTheSettingsFile) {
    AppSession session;
    const std::string fifty(50, 'x');
    ASSERT_TRUE(session.run(kKelbBuild, {}, PrepareKelb, [&](CApp& app) {
        app.m_userTitle = "Engineer";
        platform::ScopedModalDriver driver([&](ModalDialog& d) {
            EXPECT_EQ(d.text(Id(Ctl::UserTitle)), "Engineer");
            // Set directly, with its spaces and quotes; the value must come back unchanged after
            // OK and again at the next start.
            d.setText(Id(Ctl::UserName), " Ann \"Lee\" ");
            // Fifty-two characters are typed, so the box's limit, and not OK, is what leaves
            // fifty.
            Type(d, Ctl::UserCompany, fifty + "yz");
            EXPECT_EQ(d.text(Id(Ctl::UserCompany)), fifty) << "the box takes no 51st character";
            Click(d, Ctl::UserPhone);
            Type(d, Ctl::UserPhone, "555-0100");
            testsupport::click(d.qtControl(platform::kIdOk));
        });
        ASSERT_TRUE(app.handleCommand(app.Id(Cmd::UserInformation)));
        EXPECT_EQ(app.m_userName, " Ann \"Lee\" ");
        EXPECT_EQ(app.m_userCompany, fifty);
        EXPECT_EQ(app.m_userPhone, "555-0100");
    }));
    // No message about characters may appear in the whole session, so fifty characters pass OK's
    // length check.
    for (const auto& message : session.messages().messages())
        EXPECT_EQ(message.text.find("characters"), std::string::npos) << message.text;

    // Cancel after editing leaves the title block as it was; the next start has what OK took.
    ASSERT_TRUE(session.run(kKelbBuild, {}, PrepareKelb, [&](CApp& app) {
        EXPECT_EQ(app.m_userName, " Ann \"Lee\" ");
        EXPECT_EQ(app.m_userCompany, fifty);
        platform::ScopedModalDriver driver([](ModalDialog& d) {
            Type(d, Ctl::UserName, "Somebody Else");
            testsupport::click(d.qtControl(platform::kIdCancel));
        });
        // The result goes unchecked here: after Cancel only the unchanged name matters.
        app.handleCommand(app.Id(Cmd::UserInformation));
        EXPECT_EQ(app.m_userName, " Ann \"Lee\" ");
    }));
    // Read after the second session has ended, so the phone taken at OK in the first session has
    // been loaded and written again.
    EXPECT_TRUE(Contains(session.settingsText(kKelbBuild), "3_Phone=555-0100"));
}

// A longer string from the settings file is shown whole: OK refuses it with
// the length message, and nothing is cut.
TEST(UserInformation, ALongerStringFromTheSettingsFileIsShownWholeAndRefusedAtOk) {
    AppSession session;
    const std::string sixty(60, 'c');
    // Seeded before start with a company of sixty characters, ten more than the box takes when
    // typing.
    session.writeSettings(kKelbBuild, "[User Information]\r\n3_Company=" + sixty + "\r\n");
    ASSERT_TRUE(session.run(kKelbBuild, {}, PrepareKelb, [&](CApp& app) {
        ASSERT_EQ(app.m_userCompany, sixty);
        platform::ScopedModalDriver driver([&](ModalDialog& d) {
            EXPECT_EQ(d.text(Id(Ctl::UserCompany)), sixty);
            testsupport::click(d.qtControl(platform::kIdOk));
            // OK is refused and the dialog stays open with the whole string, so Cancel has to
            // close it.
            EXPECT_EQ(session.messages().lastText(), "Please enter no more than 50 characters.");
            EXPECT_EQ(d.text(Id(Ctl::UserCompany)), sixty);
            testsupport::click(d.qtControl(platform::kIdCancel));
        });
        app.handleCommand(app.Id(Cmd::UserInformation));
        EXPECT_EQ(app.m_userCompany, sixty);
    }));
}

// The nine options with everything the dialog changes at OK.
struct Options {
    // Each option is kept as an int, read straight from the application; the defaulted == compares
    // all nine at once.
    int printInColor, printBold, displayBold, metricUnits, metricVolumes, skipConnect, autoRanging, le10k, spl283V;
    static Options Of(const CApp& a) {
        return {a.m_printInColor, a.m_printBoldLines,   a.m_displayBoldLines,
                a.m_metricUnits,  a.m_useMetricVolumes, a.m_skipInitialConnectDialog,
                a.m_autoRanging,  a.m_measureLeAt10kHz, a.m_spl283VMode};
    }
    bool operator==(const Options&) const = default;
};

TEST(KelbPreferences, CancelChangesNothingAndOkTakesEveryOptionAtOnce) {
    AppSession session;
    ASSERT_TRUE(session.run(kKelbBuild, {}, PrepareKelb, [&](CApp& app) {
        CMainFrame& frame = *app.m_pFrame;
        platform::DialogBar& bar = frame.BarOf(resources::Bar::Parameters);
        // The first driver record of the document; its SPL per watt and R(e) are the inputs to the
        // SPL per 2.83 V that OK fills in.
        DriverRecord& driver = app.m_pDoc->m_z[0];
        driver.m_spl1W = 89.09;
        driver.m_re = 6.2;
        driver.m_spl283V = 0;
        // Both set to zero, so the dialog opens with the 1 kHz and per-watt choices ticked, as the
        // OK pass checks.
        app.m_measureLeAt10kHz = 0;
        app.m_spl283VMode = 0;
        const Options before = Options::Of(app);

        platform::ScopedModalDriver cancel([](ModalDialog& d) {
            // Every one of the nine boxes is clicked, so each option flips in the dialog before
            // Cancel has to undo it.
            for (Ctl box :
                 {Ctl::PrintInColor, Ctl::PrintBoldPlots, Ctl::DisplayBoldPlots, Ctl::UseMetricUnits,
                  Ctl::UseMetricVolumes, Ctl::SkipConnectDialog, Ctl::AutoRanging, Ctl::LeAt10kHz, Ctl::SplPer283V})
                Click(d, box);
            // Ticking Le at 10 kHz must untick Le at 1 kHz, the other box of its group.
            EXPECT_FALSE(d.isChecked(Id(Ctl::LeAt1kHz))) << "one of a group is ticked";
            testsupport::click(d.qtControl(platform::kIdCancel));
        });
        app.handleCommand(app.Id(Cmd::Preferences));
        EXPECT_TRUE(Options::Of(app) == before);
        EXPECT_EQ(driver.m_spl283V, 0);

        // Cleared first, so the 1 checked after OK can only come from OK.
        app.m_pView->m_recreateGdi = 0;
        platform::ScopedModalDriver ok([](ModalDialog& d) {
            EXPECT_TRUE(d.isChecked(Id(Ctl::LeAt1kHz)));
            EXPECT_TRUE(d.isChecked(Id(Ctl::SplPerWatt)));
            // Clicked only when not yet ticked, because a click on a ticked box would untick it;
            // the test then holds whatever these options were.
            if (!d.isChecked(Id(Ctl::UseMetricUnits))) Click(d, Ctl::UseMetricUnits);
            if (!d.isChecked(Id(Ctl::DisplayBoldPlots))) Click(d, Ctl::DisplayBoldPlots);
            Click(d, Ctl::LeAt10kHz);
            Click(d, Ctl::SplPer283V);
            testsupport::click(d.qtControl(platform::kIdOk));
        });
        app.handleCommand(app.Id(Cmd::Preferences));
        EXPECT_EQ(app.m_metricUnits, 1);
        EXPECT_EQ(app.m_displayBoldLines, 1);
        EXPECT_EQ(app.m_measureLeAt10kHz, 1);
        EXPECT_EQ(app.m_spl283VMode, 1);
        EXPECT_EQ(app.m_pView->m_recreateGdi, 1) << "the pens are chosen again";
        // The SPL per 2.83 V follows from the one per watt as the bar's own unit switch makes it,
        // and the bar shows the new units at once.
        EXPECT_NEAR(driver.m_spl283V, 90.197, 1e-9);
        EXPECT_EQ(bar.text(frame.ControlId(Ctl::LeUnit)), "mH (10k)");
        EXPECT_EQ(bar.text(frame.ControlId(Ctl::SplUnit)), "2.83V");
        EXPECT_EQ(bar.text(frame.ControlId(Ctl::DiameterUnit)), "mm");
        EXPECT_TRUE(app.m_pDoc->IsModified()) << "the Workbench's SPL was filled in";
        app.m_pDoc->SetModifiedFlag(false);  // no save prompt at the end
    }));
    // The text of the settings file written when the session ended.
    const std::string written = session.settingsText(kKelbBuild);
    EXPECT_TRUE(Contains(written, "Metric Units Mode=1")) << written;
    EXPECT_TRUE(Contains(written, "3_Measure_Le_at_10kHz=1")) << written;
    EXPECT_TRUE(Contains(written, "3_2.83V SPL Mode=1")) << written;
}

TEST(KelbPreferences, FlagsOutsideZeroAndOneAreReadAsOneOfThem) {
    AppSession session;
    // Flags stored as 2, -1 and 7 in their own sections, outside 0 and 1.
    session.writeSettings(kKelbBuild,
                          "[ImpedanceSetup]\r\nMetric Units Mode=2\r\nAuto_Ranging=-1\r\n3_2.83V SPL Mode=7\r\n"
                          "[Application Setup]\r\n3_Print in Color=-1\r\n");
    ASSERT_TRUE(session.run(kKelbBuild, {}, PrepareKelb, [](CApp& app) {
        for (int flag : {app.m_metricUnits, app.m_autoRanging, app.m_spl283VMode, app.m_printInColor})
            EXPECT_TRUE(flag == 0 || flag == 1) << flag;
        // Shown as they are and taken back unchanged.
        const Options before = Options::Of(app);
        // OK with nothing touched: whatever was read is shown by the boxes and must be taken back
        // exactly.
        platform::ScopedModalDriver ok([](ModalDialog& d) { testsupport::click(d.qtControl(platform::kIdOk)); });
        app.handleCommand(app.Id(Cmd::Preferences));
        EXPECT_TRUE(Options::Of(app) == before);
    }));
}

}  // namespace
