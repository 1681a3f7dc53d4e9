// The resistor, inductor and capacitor meters through the application: the
// dialog's Test runs a sweep of the part on the simulated jig while the
// dialog is open, the reading shows in the dialog and goes into the notes;
// while the sweep is pending neither Test nor Close acts, and a sweep that
// cannot start lets the dialog close.

#include "engine/loudspeaker/ComponentMeters.h"
#include "engine/procedures/SequenceRunner.h"
#include "platform/core/NumberText.h"
#include "platform/qt/ModalDialog.h"
#include "resources/Resources.h"
#include "tests/shell/support/LoudspeakerSession.h"
#include "tests/support/QtUser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using namespace loudspeakertest;
using platform::ModalDialog;
using resources::Cmd;
using resources::Ctl;

// Status line the meter shows once a sweep has completed; both rows expect it.
constexpr const char* kComplete = "Measurement Complete.\nPress the Test button to repeat the measurement.";

class MeterDialogsTest : public LoudspeakerSession {
public:
    // Maps a resources control to the numeric id that the frame assigned it, which dialog.text
    // needs.
    static int Id(CApp& app, Ctl control) { return Frame(app).ControlId(control); }
    static void Click(ModalDialog& dialog, int id) { testsupport::click(dialog.qtControl(id)); }
};

// One row per meter: the text in the reading field, the exact text added to the workbench notes,
// and an optional message.
TEST_F(MeterDialogsTest, EachMeterShowsAndNotesItsReading) {
    const struct {
        const char* what;
        Cmd command;
        JigDevice part;
        Ctl reading;
        std::string shown, notes, message;
    } meters[] = {
        {"8 ohm resistor", Cmd::MeasureResistor, JigDevice::resistor(8), Ctl::MeterResistance, "7.9957",
         "\nThe resistor's value is:   R = 7.9957 Ohms\r\n", ""},
        {"8 ohm resistor as an inductor", Cmd::MeasureInductor, JigDevice::resistor(8), Ctl::MeterInductance, "< .05",
         " \r\nThe inductor's value is:   L < .05 mH\r\nThe inductor's series resistance is:   Re = 7.9957 Ohms",
         engine::kNotAnInductor},
    };
    // Each meter runs in its own session, so notes and records do not carry over from the row
    // before.
    for (const auto& m : meters) {
        Session([&](CApp& app) {
            Connect(m.part);
            std::string shown, status;
            // Runs once the dialog opens: Test, eleven buffers to finish the sweep, read both
            // fields, then Cancel to close.
            platform::ScopedModalDriver driver([&](ModalDialog& dialog) {
                Click(dialog, platform::kIdOk);
                Deliver(app, 11);
                shown = dialog.text(Id(app, m.reading));
                status = dialog.text(Id(app, Ctl::MeterStatus));
                Click(dialog, platform::kIdCancel);
            });
            // handleCommand returns only after the modal dialog closes, so shown and status are
            // set by then.
            app.handleCommand(app.Id(m.command));
            EXPECT_EQ(shown, m.shown) << m.what;
            EXPECT_EQ(status, kComplete) << m.what;
            EXPECT_EQ(Workbench(app).m_notes, m.notes) << m.what;
            // An empty message means this row checks none; the inductor row expects
            // kNotAnInductor.
            if (!m.message.empty()) {
                EXPECT_EQ(session.messages().lastText(), m.message) << m.what;
            }
            EXPECT_FALSE(Sequences(app).Runner().Running()) << m.what;
            // The reading marks the workbench record as holding data.
            EXPECT_EQ(Workbench(app).m_hasData, 1) << m.what;
        });
    }
}

// The jig's digital model reads a capacitor's reactance low towards the top
// (see JigModel.h), so the expected reading is the model's: 1 / (2 pi f |Z|)
// averaged over the meter's windows from 500 Hz to 10 kHz, where a 1 uF
// capacitor lies inside their ohm ranges (below, above their 500 ohm limit).
TEST_F(MeterDialogsTest, TheCapacitorMeterReadsTheJigsCapacitor) {
    // The expected value is worked out from the jig's own model at 44.1 kHz rather than the ideal
    // 1 uF.
    const JigDevice capacitor = JigDevice::capacitor(1e-6);
    testsupport::JigDivider model(capacitor, 44100);
    double expected = 0;
    for (const double hz : {500.0, 1000.0, 2000.0, 5000.0, 10000.0})
        expected += 1e6 / (2 * M_PI * hz * std::abs(model.impedance(hz))) / 5;
    Session([&](CApp& app) {
        Connect(capacitor);
        std::string shown;
        platform::ScopedModalDriver driver([&](ModalDialog& dialog) {
            Click(dialog, platform::kIdOk);
            Deliver(app, 11);
            shown = dialog.text(Id(app, Ctl::MeterCapacitance));
            Click(dialog, platform::kIdCancel);
        });
        app.handleCommand(app.Id(Cmd::MeasureCapacitor));
        const std::optional<double> uf = platform::parseDouble(shown);
        ASSERT_TRUE(uf) << shown;
        // Tolerance is 0.3 % of the model's value.
        EXPECT_NEAR(*uf, expected, 0.003 * expected);
        // The notes must carry the very string the dialog shows, so both share one rounding.
        EXPECT_EQ(Workbench(app).m_notes, "\nThe capacitor's value is:   C = " + shown + " uF\r\n");
    });
}

// A pending sweep ignores every way to close the dialog and any second Test, and it starts no
// further stream.
TEST_F(MeterDialogsTest, APendingSweepKeepsTheDialogOpenAndRefusesAnotherTest) {
    Session([&](CApp& app) {
        Connect(JigDevice::resistor(8));
        bool openWhilePending = false, closedAfter = false;
        size_t streamsWhilePending = 0;
        platform::ScopedModalDriver driver([&](ModalDialog& dialog) {
            Click(dialog, platform::kIdOk);
            // Five of the sweep's eleven buffers, so the sweep is still pending.
            Deliver(app, 5);
            // Stream count before the extra clicks; any stream a second Test opened would raise
            // it.
            const size_t streams = fake->streams().size();
            // A second Test, Cancel, Escape and a direct close, all while the sweep is pending.
            Click(dialog, platform::kIdOk);
            Click(dialog, platform::kIdCancel);
            testsupport::pressKey(dialog.qtDialog(), Qt::Key_Escape);
            dialog.qtDialog()->close();
            openWhilePending = dialog.qtDialog()->isVisible();
            streamsWhilePending = fake->streams().size() - streams;
            // The remaining six buffers complete the sweep, after which Cancel must close the
            // dialog.
            Deliver(app, 6);
            Click(dialog, platform::kIdCancel);
            closedAfter = !dialog.qtDialog()->isVisible();
        });
        app.handleCommand(app.Id(Cmd::MeasureResistor));
        EXPECT_TRUE(openWhilePending);
        EXPECT_EQ(streamsWhilePending, 0u) << "a second Test started a sweep";
        EXPECT_TRUE(closedAfter);
    });
}

TEST_F(MeterDialogsTest, ASweepThatCannotStartLetsTheDialogClose) {
    Session([&](CApp& app) {
        // A nonzero start result makes the faked stream refuse to start.
        fake->startResult = -9999;
        std::string status;
        bool closed = false;
        platform::ScopedModalDriver driver([&](ModalDialog& dialog) {
            Click(dialog, platform::kIdOk);
            status = dialog.text(Id(app, Ctl::MeterStatus));
            Click(dialog, platform::kIdCancel);
            closed = !dialog.qtDialog()->isVisible();
        });
        app.handleCommand(app.Id(Cmd::MeasureCapacitor));
        // The status still shows the opening instruction because no sweep ever ran.
        EXPECT_EQ(status, "Connect the capacitor and press the Test button.");
        EXPECT_TRUE(closed);
        // Prefix test on the last message against the runner's sweep-failed text.
        EXPECT_EQ(session.messages().lastText().rfind(engine::procedures::kSweepFailedMessage, 0), 0u)
            << session.messages().lastText();
        EXPECT_FALSE(Sequences(app).Runner().Running());
    });
}

}  // namespace
