// The rub-and-buzz test through the application on the simulated jig: the
// reference into Memory 1, units into Memory 2 judged against it, the big
// PASS and FAIL verdicts, continuous testing that measures the next unit from
// the verdict's OK, and the prompts that the skip option leaves out.

#include "platform/qt/ModalDialog.h"
#include "resources/Resources.h"
#include "shell/LoudspeakerProcedures.h"
#include "tests/shell/LoudspeakerSession.h"
#include "tests/support/QtUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace loudspeakertest;
using platform::ModalDialog;
using resources::Cmd;
using resources::Ctl;

// Closes a reference run when continuous testing is on; without it the text asks to proceed with
// the test instead.
constexpr const char* kReferenceDone =
    "\nRub and Buzz Initialization Complete.\n\nConnect the First Test Unit\nand Press OK.\n";

// The texts are read before the dialog is answered.
struct Verdict {
    int templateId;
    std::string fsError, zmaxError, nextUnit;
};

class RubAndBuzzProcedureTest : public LoudspeakerSession {
public:
    // The test's settings; the connection prompts are skipped unless `prompts`.
    static void Setup(CApp& app, bool continuous, bool prompts = false) {
        // Written straight into the app, so the setup dialog's clamping is not involved.
        app.m_rnbContinuousTesting = continuous ? 1 : 0;
        // By default the prompts are skipped, leaving only the completion message the first test
        // counts.
        app.m_rnbSkipConnectDialog = prompts ? 0 : 1;
        app.m_rnbTestLevelDb = -30;
        app.m_rnbFsTolerance = 40;
        app.m_rnbZmaxTolerance = 100;
    }

    // Records each verdict dialog and answers it with the next of `answers`.
    platform::ScopedModalDriver VerdictDriver(CApp& app, std::vector<Verdict>& verdicts,
                                              std::vector<ModalDialog::Result> answers) {
        // answers is captured by value and the lambda is mutable, so each dialog uses up one
        // answer. verdicts and app are captured by reference and must outlive the driver.
        return platform::ScopedModalDriver([&app, &verdicts, answers](ModalDialog& dialog) mutable {
            const auto text = [&](Ctl control) { return dialog.text(Frame(app).ControlId(control)); };
            verdicts.push_back(
                {dialog.TemplateId(), text(Ctl::RnbFsError), text(Ctl::RnbZmaxError), text(Ctl::RnbNextUnit)});
            // Only an Ok at the front clicks OK; any other answer, or none left, clicks Cancel.
            const bool ok = !answers.empty() && answers.front() == ModalDialog::Result::Ok;
            if (!answers.empty()) answers.erase(answers.begin());
            testsupport::click(dialog.qtControl(ok ? platform::kIdOk : platform::kIdCancel));
        });
    }

    void MeasureReference(CApp& app) {
        // The Ok is queued before the command so the completion message finds its answer waiting.
        ConnectAt48k(app, Driver());
        session.messages().queueAnswer(platform::MsgAnswer::Ok);  // "Initialization Complete"
        app.handleCommand(app.Id(Cmd::RubAndBuzzReference));
        // A failing ASSERT returns from this helper only, and the calling test goes on.
        ASSERT_TRUE(Sequences(app).Runner().Running());
        DeliverToTheEnd(app);
    }
};

TEST_F(RubAndBuzzProcedureTest, ContinuousTestingPassesAGoodUnitAndFailsAnother) {
    Session([&](CApp& app) {
        Setup(app, true);
        std::vector<Verdict> verdicts;
        // Ok to the first verdict starts the next unit; Cancel to the second ends continuous
        // testing.
        const auto driver = VerdictDriver(app, verdicts, {ModalDialog::Result::Ok, ModalDialog::Result::Cancel});
        MeasureReference(app);
        ASSERT_EQ(session.messages().messages().size(), 1u) << "no connection prompt with the skip option";
        EXPECT_EQ(session.messages().lastText(), kReferenceDone);
        const CDocZ& reference = app.m_pDoc->m_z[1];
        // The reference's resonance must lie within two bins of the simulated driver's kFs.
        EXPECT_NEAR(reference.m_fs, kFs, 2 * reference.m_binWidth);
        ASSERT_TRUE(Sequences(app).Runner().Running()) << "the reference's OK measures the first unit";

        DeliverToTheEnd(app);  // the same driver: PASS, then OK measures the next unit
        ASSERT_EQ(verdicts.size(), 1u);
        EXPECT_EQ(verdicts[0].templateId, 200);
        EXPECT_EQ(verdicts[0].fsError, "F(s) error =   0 %");
        EXPECT_EQ(verdicts[0].zmaxError, "Z(max) error =   0 %");
        EXPECT_EQ(verdicts[0].nextUnit, "Connect the next unit and press OK to continue.");
        ASSERT_TRUE(Sequences(app).Runner().Running()) << "the verdict's OK measures the next unit";

        // A driver resonating near 60, as the Memory 2 check confirms, so it fails against the
        // reference.
        ConnectAt48k(app, Driver(60));
        DeliverToTheEnd(app);  // FAIL, Cancel ends the test
        ASSERT_EQ(verdicts.size(), 2u);
        EXPECT_EQ(verdicts[1].templateId, 199);
        // rfind from position 0 is a starts-with test, so only the opening of the text is pinned.
        EXPECT_EQ(verdicts[1].fsError.rfind("F(s) error = 4", 0), 0u) << verdicts[1].fsError;
        EXPECT_FALSE(Sequences(app).Runner().Running());
        EXPECT_NEAR(app.m_pDoc->m_z[2].m_fs, 60, 2 * reference.m_binWidth);
        EXPECT_EQ(app.m_pDoc->m_z[1].m_fs, reference.m_fs) << "the reference stays";
        EXPECT_NE(Workbench(app).m_notes.find("The Driver FAILED the rub and buzz test.\r\nThe error in F(s) was"),
                  std::string::npos)
            << Workbench(app).m_notes;
        // The FAIL verdict appears as a dialog and its text goes into the notes, so the messages
        // still hold one entry.
        EXPECT_EQ(session.messages().messages().size(), 1u) << session.messages().lastText();
    });
}

TEST_F(RubAndBuzzProcedureTest, WithoutContinuousTestingEachUnitIsStartedByHand) {
    Session([&](CApp& app) {
        Setup(app, false);
        std::vector<Verdict> verdicts;
        // One Ok is queued, yet without continuous testing it starts no further unit, and the
        // next-unit text is empty.
        const auto driver = VerdictDriver(app, verdicts, {ModalDialog::Result::Ok});
        MeasureReference(app);
        EXPECT_EQ(session.messages().lastText(),
                  "\nRub and Buzz Initialization Complete.\n\nPress OK to proceed with the test.\n");
        DeliverToTheEnd(app);
        ASSERT_EQ(verdicts.size(), 1u);
        EXPECT_EQ(verdicts[0].nextUnit, "");
        EXPECT_FALSE(Sequences(app).Runner().Running());

        // Each later unit must be started by this command.
        app.handleCommand(app.Id(Cmd::RubAndBuzzNextUnit));  // "Resume Testing"
        EXPECT_TRUE(Sequences(app).Runner().Running());
        DeliverToTheEnd(app);
        EXPECT_EQ(verdicts.size(), 2u);
    });
}

TEST_F(RubAndBuzzProcedureTest, CancelAtAConnectionPromptMeasuresNothing) {
    // Each case picks a command, the continuous flag and whether a reference run is awaited, and
    // gives the prompt expected last.
    const struct {
        const char* what;
        bool continuous, awaitingReference;
        Cmd command;
        std::string prompt;
    } prompts[] = {
        {"reference, continuous", true, false, Cmd::RubAndBuzzReference,
         "Connect a known good unit to initialize the Rub and Buzz Test.\n\nThen Press OK."},
        {"reference", false, false, Cmd::RubAndBuzzReference,
         "Connect a unit for the Rub and Buzz Test.\n\nThen Press OK."},
        {"a unit after a reference run that did not end", true, true, Cmd::RubAndBuzzNextUnit,
         "Connect a driver for the Rub and Buzz Test\nand Press OK."},
    };
    for (const auto& p : prompts) {
        Session([&](CApp& app) {
            Setup(app, p.continuous, true);
            app.m_rnbAwaitingReference = p.awaitingReference ? 1 : 0;
            // Set first so the checks below show that a cancelled prompt hides no memory and
            // leaves the Workbench alone.
            app.m_pDoc->m_z[1].m_visible = 1;
            Workbench(app).m_fs = kFs;
            app.handleCommand(app.Id(p.command));  // answered Cancel
            EXPECT_EQ(session.messages().lastText(), p.prompt) << p.what;
            EXPECT_FALSE(Sequences(app).Runner().Running()) << p.what;
            // No stream was opened on the fake device, so nothing was measured.
            EXPECT_EQ(fake->streams().size(), 0u) << p.what;
            EXPECT_EQ(app.m_pDoc->m_z[1].m_visible, 1) << p.what << ": the memories stay shown";
            EXPECT_EQ(Workbench(app).m_fs, kFs) << p.what << ": the Workbench stays";
        });
    }
}

TEST_F(RubAndBuzzProcedureTest, AReferenceWithoutAResonanceIsRefused) {
    Session([&](CApp& app) {
        Setup(app, true);
        // A resistor has no resonance, so the reference must be refused.
        ConnectAt48k(app, JigDevice::resistor(8));
        app.handleCommand(app.Id(Cmd::RubAndBuzzReference));
        DeliverToTheEnd(app);
        EXPECT_EQ(session.messages().lastText().rfind("The reference unit gave no resonance", 0), 0u)
            << session.messages().lastText();
        EXPECT_FALSE(Sequences(app).Runner().Running()) << "no unit is measured against it";
        EXPECT_EQ(app.m_pDoc->m_z[1].m_hasData, 0) << "Memory 1 keeps what it held";
    });
}

TEST_F(RubAndBuzzProcedureTest, SetupClampsItsEntriesAndInitializeStartsTheReference) {
    Session([&](CApp& app) {
        Setup(app, false);
        ConnectAt48k(app, Driver());
        // Out-of-range entries, continuous testing toggled from the 0 Setup gave, then Initialize.
        platform::ScopedModalDriver driver([&](ModalDialog& dialog) {
            const auto id = [&](Ctl control) { return Frame(app).ControlId(control); };
            dialog.setText(id(Ctl::RnbTestLevel), "-80");
            dialog.setText(id(Ctl::RnbFsTolerance), "600");
            dialog.setText(id(Ctl::RnbZmaxTolerance), "50");
            testsupport::click(dialog.qtControl(id(Ctl::RnbContinuous)));
            testsupport::click(dialog.qtControl(id(Ctl::RnbInitialize)));
        });
        app.handleCommand(app.Id(Cmd::RubAndBuzzSetup));
        // -80 becomes -50 and 600 becomes 500, while 50 is kept.
        EXPECT_EQ(app.m_rnbTestLevelDb, -50);
        EXPECT_EQ(app.m_rnbFsTolerance, 500);
        EXPECT_EQ(app.m_rnbZmaxTolerance, 50);
        EXPECT_EQ(app.m_rnbContinuousTesting, 1);
        EXPECT_EQ(Sequences(app).Runner().RunningName(), "Rub and Buzz Reference") << "Initialize measures it";
        // Cancelled so the started sequence does not keep running past the test.
        Sequences(app).Runner().Cancel();
    });
}

}  // namespace
