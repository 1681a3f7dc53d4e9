// The rub-and-buzz test through the application on the simulated jig: the
// reference into Memory 1, units into Memory 2 judged against it, the big
// PASS and FAIL verdicts, continuous testing that measures the next unit from
// the verdict's OK, and the prompts that the skip option leaves out.

#include "platform/core/NumberText.h"
#include "platform/qt/ModalDialog.h"
#include "resources/Resources.h"
#include "shell/procedures/LoudspeakerProcedures.h"
#include "tests/shell/support/LoudspeakerSession.h"
#include "tests/support/QtUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace loudspeakertest;
using platform::ModalDialog;
using resources::Cmd;
using resources::Ctl;

// Compared whole by `EXPECT_EQ`, so the text, with its blank line, must match exactly what "Resume
// Testing" shows when Memory 1 has no reference it can test against.
constexpr const char* kNoReference =
    "There is no reference unit in Memory 1 to test against.\n\nConnect a known good unit and initialize the Rub "
    "and Buzz Test first.";
// This is the continuous-testing form of the message that ends the reference. Its leading and
// trailing newlines are part of the exact match; without continuous testing the message ends
// "Press OK to proceed with the test." instead.
constexpr const char* kReferenceDone =
    "\nRub and Buzz Initialization Complete.\n\nConnect the First Test Unit\nand Press OK.\n";

// A snapshot taken inside the modal callback while the verdict dialog is still open, so every
// field is read before the answer starts the next measurement and overwrites the records.
struct Verdict {
    int templateId;
    std::string fsError, zmaxError, nextUnit;
    std::string barFs, barRe;  // the parameters bar beside the dialog
    // Whether the picture beside the dialog shows the measurement this verdict is about.
    bool pictureCurrent;
    // The records as the verdict leaves them: the Workbench's notes, f(s) and reading at f(s), and Memory 2's f(s).
    std::string notes;
    // `readingAtFs` is the curve's reading at `kFs`, which is `CDocZ::kNoValue` when no curve is
    // shown; `unitMemoryFs` is read from `m_z[2]`, the memory each unit is measured into.
    double fs, readingAtFs, unitMemoryFs;
};

// Adds the rub-and-buzz settings, the verdict recorder and the reference run to the jig session
// fixture.
class RubAndBuzzProcedureTest : public LoudspeakerSession {
public:
    // The test's settings; the connection prompts are skipped unless `prompts`.
    static void Setup(CApp& app, bool continuous, bool prompts = false) {
        app.m_rnbContinuousTesting = continuous ? 1 : 0;
        // The stored flag is the inverse of `prompts`. By default it is 1, so no connection prompt
        // appears, and the message counts in the tests see only the procedure's own messages.
        app.m_rnbSkipConnectDialog = prompts ? 0 : 1;
        app.m_rnbTestLevelDb = -30;
        // With this F(s) tolerance of 40, the first test's 60 Hz unit, at an F(s) error of 49.1 %,
        // gets the FAIL dialog, while a unit at 0 % gets the PASS.
        app.m_rnbFsTolerance = 40;
        app.m_rnbZmaxTolerance = 100;
    }

    // Reads a control's text from the parameters bar, mapping the resource control to its id
    // through the frame.
    static std::string BarText(CApp& app, Ctl control) {
        return Frame(app).BarOf(resources::Bar::Parameters).text(Frame(app).ControlId(control));
    }

    // Records each verdict dialog and answers it with the next of `answers`.
    platform::ScopedModalDriver VerdictDriver(CApp& app, std::vector<Verdict>& verdicts,
                                              std::vector<ModalDialog::Result> answers) {
        // `app` and `verdicts` are captured by reference, so both must outlive the returned
        // driver. `answers` is copied and used up call by call, which is why the lambda is
        // `mutable`.
        return platform::ScopedModalDriver([&app, &verdicts, answers](ModalDialog& dialog) mutable {
            const auto text = [&](Ctl control) { return dialog.text(Frame(app).ControlId(control)); };
            verdicts.push_back({dialog.TemplateId(), text(Ctl::RnbFsError), text(Ctl::RnbZmaxError),
                                text(Ctl::RnbNextUnit), BarText(app, Ctl::Fs), BarText(app, Ctl::Re),
                                PictureIsCurrent(app), Workbench(app).m_notes, Workbench(app).m_fs, ReadingAt(app, kFs),
                                app.m_pDoc->m_z[2].m_fs});
            // Once the answers run out, every further dialog is cancelled. For example, with {Ok,
            // Cancel} the first verdict gets OK, the second Cancel, and a third would also get
            // Cancel.
            const bool ok = !answers.empty() && answers.front() == ModalDialog::Result::Ok;
            if (!answers.empty()) answers.erase(answers.begin());
            testsupport::click(dialog.qtControl(ok ? platform::kIdOk : platform::kIdCancel));
        });
    }

    // Measures the default driver into Memory 1. The queued OK answers the message that closes the
    // reference run.
    void MeasureReference(CApp& app) {
        ConnectAt48k(app, Driver());
        session.messages().queueAnswer(platform::MsgAnswer::Ok);  // "Initialization Complete"
        app.handleCommand(app.Id(Cmd::RubAndBuzzReference));
        // The reference sequence must have started from the command alone, since the skip option
        // leaves no connection prompt to answer first.
        ASSERT_TRUE(Sequences(app).Runner().Running());
        DeliverToTheEnd(app);
    }
};

// 200 is the template of the PASS dialog and 199 that of the FAIL, as the tests' own comments pair
// them.
TEST_F(RubAndBuzzProcedureTest, ContinuousTestingPassesAGoodUnitAndFailsAnother) {
    Session([&](CApp& app) {
        Setup(app, true);
        std::vector<Verdict> verdicts;
        // OK on the PASS dialog measures the next unit; Cancel on the FAIL dialog ends the run.
        const auto driver = VerdictDriver(app, verdicts, {ModalDialog::Result::Ok, ModalDialog::Result::Cancel});
        MeasureReference(app);
        // The only message box is "Initialization Complete". The verdicts are modal dialogs
        // handled by the driver, so they never reach this count.
        ASSERT_EQ(session.messages().messages().size(), 1u) << "no connection prompt with the skip option";
        EXPECT_EQ(session.messages().lastText(), kReferenceDone);
        const CDocZ& reference = app.m_pDoc->m_z[1];
        EXPECT_NEAR(reference.m_fs, kFs, 2 * reference.m_binWidth);
        ASSERT_TRUE(Sequences(app).Runner().Running()) << "the reference's OK measures the first unit";

        // The first unit is the same jig driver as the reference, so both of its errors come out
        // at 0 %.
        DeliverToTheEnd(app);  // the same driver: PASS, then OK measures the next unit
        ASSERT_EQ(verdicts.size(), 1u);
        EXPECT_EQ(verdicts[0].templateId, 200);
        EXPECT_EQ(verdicts[0].fsError, "F(s) error =   0 %");
        EXPECT_EQ(verdicts[0].zmaxError, "Z(max) error =   0 %");
        EXPECT_EQ(verdicts[0].nextUnit, "Connect the next unit and press OK to continue.");
        ASSERT_TRUE(Sequences(app).Runner().Running()) << "the verdict's OK measures the next unit";

        // Per the comment below, this unit's resonance reads 60.06 Hz.
        ConnectAt48k(app, Driver(60));
        DeliverToTheEnd(app);  // FAIL, Cancel ends the test
        ASSERT_EQ(verdicts.size(), 2u);
        EXPECT_EQ(verdicts[1].templateId, 199);
        EXPECT_FALSE(Sequences(app).Runner().Running());
        const CDocZ& failed = app.m_pDoc->m_z[2];
        EXPECT_NEAR(failed.m_fs, 60, 2 * reference.m_binWidth);
        // The jig's 40 and 60 Hz resonances read 40.28 and 60.06 Hz:
        // 100 x (60.06 - 40.28) / 40.28 = 49.106 %, shown to three digits.
        EXPECT_DOUBLE_EQ(reference.m_fs, 40.28);
        EXPECT_DOUBLE_EQ(failed.m_fs, 60.06);
        EXPECT_EQ(verdicts[1].fsError, "F(s) error = 49.1 %");
        EXPECT_EQ(app.m_pDoc->m_z[1].m_fs, reference.m_fs) << "the reference stays";
        // The bar beside the verdict shows the values the verdict was computed from.
        EXPECT_EQ(verdicts[1].barFs, platform::formatNumber("%.15g", failed.m_fs));
        EXPECT_EQ(verdicts[1].barRe, platform::formatNumber("%.15g", failed.m_re));
        EXPECT_NE(Workbench(app).m_notes.find("The Driver FAILED the rub and buzz test.\r\nThe error in F(s) was"),
                  std::string::npos)
            << Workbench(app).m_notes;
        // Still only the one message from the reference: the FAIL and its Cancel add no message
        // box.
        EXPECT_EQ(session.messages().messages().size(), 1u) << session.messages().lastText();
    });
}

// A unit that cannot be measured is a failed unit in the production run: its
// FAIL gives the reason, its notes say so, and nothing of the unit before it
// (the PASS, its curve, its f(s)) stays as if it were this unit's.
TEST_F(RubAndBuzzProcedureTest, AUnitThatCannotBeMeasuredFailsWithItsReason) {
    // Contact is lost from the first sample and stays lost, so no part of the sweep reaches the
    // inputs.
    testsupport::JigOptions unitOff;  // the contact open from the start: nothing reaches the inputs
    unitOff.contactLostAfter = 0;
    unitOff.contactLostFor = 1e6;
    // Each case gives the device on the jig, its jig options, and the text that this unit's FAIL
    // reason must begin with.
    const struct {
        const char* unit;
        JigDevice device;
        testsupport::JigOptions options;
        std::string reason;
    } units[] = {
        {"an open coil",
         JigDevice::resistor(1e9),
         {},
         "No current flowed through the device: its coil is open, or nothing is connected."},
        {"a unit taken off the jig", Driver(), unitOff, "No reference signal: the sweep did not reach channel B."},
        {"a contact lost during the sweep", Driver(), LosesContactMidSweep(), "The test jig lost contact between "},
        {"a resistor", JigDevice::resistor(8), {}, "No resonance was found."},
    };
    Session([&](CApp& app) {
        Setup(app, true);
        std::vector<Verdict> verdicts;
        // One OK for the reference's PASS and one for each failing unit, so every verdict goes on
        // to measure the next unit. The last OK leaves a measurement running, which is cancelled
        // at the end.
        const auto driver = VerdictDriver(app, verdicts, std::vector(std::size(units) + 1, ModalDialog::Result::Ok));
        MeasureReference(app);
        DeliverToTheEnd(app);
        ASSERT_EQ(verdicts.size(), 1u);
        ASSERT_EQ(verdicts[0].templateId, 200) << "the unit before passed";
        for (const auto& u : units) {
            SCOPED_TRACE(u.unit);
            // The count of message boxes before this unit, used to show that a unit's failure adds
            // none of its own.
            const size_t messages = session.messages().messages().size();
            ConnectAt48k(app, u.device, u.options);
            DeliverToTheEnd(app);
            // `&u - units` is the case's index. The PASS is verdict 0, so this unit's verdict
            // brings the size to index + 2; for example, the resistor at index 3 makes it 5.
            ASSERT_EQ(verdicts.size(), static_cast<size_t>(&u - units) + 2);
            const Verdict& failed = verdicts.back();
            EXPECT_EQ(failed.templateId, 199);
            // `rfind(reason, 0) == 0` tests for a prefix. This lets the lost-contact reason end
            // with text that varies from run to run.
            EXPECT_EQ(failed.fsError.rfind(u.reason, 0), 0u) << failed.fsError;
            EXPECT_EQ(failed.zmaxError, "");
            EXPECT_NE(failed.notes.find("The Driver FAILED the rub and buzz test.\r\n" + u.reason), std::string::npos)
                << failed.notes;
            // No "PASSED" from the unit before may remain in the notes at the time this unit's
            // FAIL is shown.
            EXPECT_EQ(failed.notes.find("PASSED"), std::string::npos) << failed.notes;
            EXPECT_EQ(failed.fs, 0);
            EXPECT_EQ(failed.barFs, "0");
            EXPECT_EQ(failed.unitMemoryFs, 0) << "Memory 2 holds this unit";
            EXPECT_TRUE(Sequences(app).Runner().Running()) << "the verdict's OK measures the next unit";
            // Only the resistor is exempt from the curve and message checks below.
            if (u.reason != "No resonance was found.") {
                EXPECT_EQ(failed.readingAtFs, CDocZ::kNoValue) << "no curve is shown for the unit";
                EXPECT_EQ(session.messages().messages().size(), messages) << session.messages().lastText();
            }
        }
        // Stops the unit measurement that the last verdict's OK started.
        Sequences(app).Runner().Cancel();
    });
}

// Each curve is drawn as its sweep ends: the initialisation message and each
// verdict come up over the picture of the measurement they are about.
TEST_F(RubAndBuzzProcedureTest, TheMessageAndEachVerdictShowOverTheirOwnCurve) {
    Session([&](CApp& app) {
        Setup(app, true);
        std::vector<Verdict> verdicts;
        const auto driver = VerdictDriver(app, verdicts, {ModalDialog::Result::Ok, ModalDialog::Result::Cancel});
        std::vector<bool> currentAtMessages;
        // Records, at each message box, whether the picture is current for it.
        session.messages().onMessage = [&] { currentAtMessages.push_back(PictureIsCurrent(app)); };
        MeasureReference(app);
        DeliverToTheEnd(app);
        ConnectAt48k(app, Driver(60));
        DeliverToTheEnd(app);
        // The hook captures `app` and `currentAtMessages` by reference, so it is removed before
        // they leave scope.
        session.messages().onMessage = nullptr;
        ASSERT_EQ(currentAtMessages.size(), 1u);
        EXPECT_TRUE(currentAtMessages[0]) << "the initialisation message";
        ASSERT_EQ(verdicts.size(), 2u);
        EXPECT_TRUE(verdicts[0].pictureCurrent) << "PASS";
        EXPECT_TRUE(verdicts[1].pictureCurrent) << "FAIL";
    });
}

// A meter's reading left in the Workbench notes is no note of the reference.
TEST_F(RubAndBuzzProcedureTest, TheReferenceKeepsNoNoteOfAnotherMeasurement) {
    Session([&](CApp& app) {
        Setup(app, false);
        // Notes left over from a capacitance reading, which the reference must not take over as
        // its own.
        Workbench(app).m_notes = "\nThe capacitor's value is:   C = 10.007 uF\r\n";
        MeasureReference(app);
        // A single space, which is what a cleared record's notes hold.
        EXPECT_EQ(app.m_pDoc->m_z[1].m_notes, " ") << "blank, as a cleared record's";
        // Even without continuous testing, the reference's OK starts measuring the first unit.
        Sequences(app).Runner().Cancel();  // the first unit
    });
}

// "Resume Testing" measures against the reference in Memory 1: without one
// nothing is measured and the user is told to initialise the test.
TEST_F(RubAndBuzzProcedureTest, ResumingWithoutAReferenceIsRefusedBeforeTheSweep) {
    const struct {
        const char* what;
        std::function<void(CDocZ&)> memory1;
    } cases[] = {
        {"an empty Memory 1", [](CDocZ& memory) { memory.Clear(); }},
        {"a Memory 1 without a resonance",
         [](CDocZ& memory) {
             memory.m_hasData = 1;
             memory.m_fs = 0;
             // Memory 1 has data and a Z(max) here; only the missing F(s) makes it unusable as a
             // reference.
             memory.m_zmax = 12;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The message log lives in the fixture and outlives each session, so it is cleared to keep
        // the count per case.
        session.messages().clear();
        Session([&](CApp& app) {
            // Prompts are enabled here, so a connection prompt would be counted; a count of one
            // shows the refusal comes before any prompt.
            Setup(app, true, true);
            c.memory1(app.m_pDoc->m_z[1]);
            Workbench(app).m_fs = kFs;
            app.handleCommand(app.Id(Cmd::RubAndBuzzNextUnit));
            EXPECT_EQ(session.messages().lastText(), kNoReference);
            EXPECT_EQ(session.messages().messages().size(), 1u) << "no connection prompt first";
            // No stream was opened, so no sweep was attempted.
            EXPECT_EQ(fake->streams().size(), 0u);
            EXPECT_EQ(Workbench(app).m_fs, kFs) << "the Workbench stays";
        });
    }
}

TEST_F(RubAndBuzzProcedureTest, WithoutContinuousTestingEachUnitIsStartedByHand) {
    Session([&](CApp& app) {
        Setup(app, false);
        std::vector<Verdict> verdicts;
        // Only one answer is given; any further verdict would be cancelled.
        const auto driver = VerdictDriver(app, verdicts, {ModalDialog::Result::Ok});
        MeasureReference(app);
        EXPECT_EQ(session.messages().lastText(),
                  "\nRub and Buzz Initialization Complete.\n\nPress OK to proceed with the test.\n");
        DeliverToTheEnd(app);
        ASSERT_EQ(verdicts.size(), 1u);
        // Without continuous testing, the verdict gives no next-unit instruction, and its OK ends
        // the run.
        EXPECT_EQ(verdicts[0].nextUnit, "");
        EXPECT_FALSE(Sequences(app).Runner().Running());

        // Measures a new unit into Memory 2 against the reference still held in Memory 1.
        app.handleCommand(app.Id(Cmd::RubAndBuzzNextUnit));  // "Resume Testing"
        EXPECT_TRUE(Sequences(app).Runner().Running());
        DeliverToTheEnd(app);
        EXPECT_EQ(verdicts.size(), 2u);
    });
}

TEST_F(RubAndBuzzProcedureTest, CancelAtAConnectionPromptMeasuresNothing) {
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
            // The flag that selects the driver prompt for the "next unit" command in the third
            // case.
            app.m_rnbAwaitingReference = p.awaitingReference ? 1 : 0;
            // Unlike in the refused cases above, this reference has a resonance, so the "next
            // unit" command gets past the Memory 1 check and reaches its prompt.
            CDocZ& reference = app.m_pDoc->m_z[1];  // an earlier reference
            reference.m_hasData = reference.m_visible = 1;
            reference.m_fs = kFs;
            reference.m_zmax = 30;
            Workbench(app).m_fs = kFs;
            app.handleCommand(app.Id(p.command));  // answered Cancel
            EXPECT_EQ(session.messages().lastText(), p.prompt) << p.what;
            EXPECT_FALSE(Sequences(app).Runner().Running()) << p.what;
            EXPECT_EQ(fake->streams().size(), 0u) << p.what;
            // Cancelling leaves the memories as they are and does not hide them.
            EXPECT_EQ(app.m_pDoc->m_z[1].m_visible, 1) << p.what << ": the memories stay shown";
            EXPECT_EQ(Workbench(app).m_fs, kFs) << p.what << ": the Workbench stays";
        });
    }
}

TEST_F(RubAndBuzzProcedureTest, AReferenceWithoutAResonanceIsRefused) {
    Session([&](CApp& app) {
        Setup(app, true);
        // An 8 ohm resistor gives the reference sweep no resonance.
        ConnectAt48k(app, JigDevice::resistor(8));
        app.handleCommand(app.Id(Cmd::RubAndBuzzReference));
        DeliverToTheEnd(app);
        EXPECT_EQ(session.messages().lastText().rfind("The reference unit gave no resonance", 0), 0u)
            << session.messages().lastText();
        EXPECT_FALSE(Sequences(app).Runner().Running()) << "no unit is measured against it";
        // Memory 1 was empty at the start of the session and stays empty.
        EXPECT_EQ(app.m_pDoc->m_z[1].m_hasData, 0) << "Memory 1 keeps what it held";
    });
}

TEST_F(RubAndBuzzProcedureTest, SetupClampsItsEntriesAndInitializeStartsTheReference) {
    Session([&](CApp& app) {
        Setup(app, false);
        ConnectAt48k(app, Driver());
        platform::ScopedModalDriver driver([&](ModalDialog& dialog) {
            const auto id = [&](Ctl control) { return Frame(app).ControlId(control); };
            // Entries are clamped to their ranges: the level of -80 becomes -50 and the tolerance
            // of 600 becomes 500, while 50 is in range and is kept.
            dialog.setText(id(Ctl::RnbTestLevel), "-80");
            dialog.setText(id(Ctl::RnbFsTolerance), "600");
            dialog.setText(id(Ctl::RnbZmaxTolerance), "50");
            // The click turns continuous testing on, since `Setup` turned it off.
            testsupport::click(dialog.qtControl(id(Ctl::RnbContinuous)));
            // "Initialize" starts the reference sequence, using the driver connected above.
            testsupport::click(dialog.qtControl(id(Ctl::RnbInitialize)));
        });
        app.handleCommand(app.Id(Cmd::RubAndBuzzSetup));
        EXPECT_EQ(app.m_rnbTestLevelDb, -50);
        EXPECT_EQ(app.m_rnbFsTolerance, 500);
        EXPECT_EQ(app.m_rnbZmaxTolerance, 50);
        EXPECT_EQ(app.m_rnbContinuousTesting, 1);
        EXPECT_EQ(Sequences(app).Runner().RunningName(), "Rub and Buzz Reference") << "Initialize measures it";
        // Stops the reference run that "Initialize" started.
        Sequences(app).Runner().Cancel();
    });
}

}  // namespace
