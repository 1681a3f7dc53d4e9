// The test-leads and impedance calibration runs through the application, the
// sound card faked and wired through the simulated jig: a valid result
// replaces the old one and is measured once more, an invalid one is refused
// with its message and the old value stays.

#include "engine/loudspeaker/FreeAirParameters.h"
#include "memories/CalibrationFiles.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"
#include "shell/procedures/LoudspeakerProcedures.h"
#include "tests/shell/support/JigSession.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::procedures::SequenceEnd;
using testsupport::JigDevice;

// The refusal text for test leads above 1 ohm. Tests compare the last message against it character
// for character, so a change of wording in the application must be copied here.
constexpr const char* kLeadsInvalid =
    "The measured test lead resistance is not valid because it was greater than 1 Ohm. The old test lead "
    "resistance will be retained. Please check the hardware and try again.";
// The refusal text for a calibration factor out of range. The spaces before each "\n" and the "\n"
// themselves are part of the expected text.
constexpr const char* kFactorInvalid =
    "The calibration result was outside the valid range. \nThe old calibration was retained. \nPlease check the "
    "measurement setup and try again.";

// Builds the path of a named file in the program's data folder. Tests use it to check whether a
// calibration reached disk and what was written.
std::filesystem::path DataFile(CApp& app, const char* name) { return platform::dataFolder(app.ProgramName()) / name; }

// Estimates R(e) on its own from record 0's magnitude, phase, FFT size and bin width. It does not
// read the R(e) that a run stores, so a test can check what the calibrated curve itself reads.
double EstimatedRe(CApp& app) {
    const CDocZ& wb = app.m_pDoc->m_z[0];
    return engine::EstimateRe({wb.m_magnitude, wb.m_phase, wb.m_fftSize, wb.m_binWidth}).m_re;
}

// JigSession provides Session, Connect, Deliver, Workbench and the faked card. This fixture only
// adds a way to reach the application's loudspeaker procedures.
class CalibrationRunsTest : public JigSession {
public:
    static shell::LoudspeakerProcedures& Procedures(CApp& app) { return shell::ProceduresOf(app); }
};

TEST_F(CalibrationRunsTest, TestLeadsAreMeasuredKeptWithTheirRateAndMeasuredOnceMore) {
    Session([&](CApp& app) {
        shell::MeasurementSequences& sequences = Sequences(app);
        const platform::CommandId command = app.Id(resources::Cmd::TestLeadsCalibration);
        app.handleCommand(command);  // the prompt answered Cancel
        EXPECT_EQ(session.messages().lastText(), "Short the test leads and click OK");
        EXPECT_FALSE(sequences.Runner().Running()) << "Cancel measures nothing";

        // A series R-L of 0.2 ohm and 0.5e-6 H stands in for the shorted leads. It is connected
        // before OK is queued, so the run that OK starts measures it.
        Connect(JigDevice::seriesRL(0.2, 0.5e-6));
        session.messages().queueAnswer(platform::MsgAnswer::Ok);
        app.handleCommand(command);
        ASSERT_TRUE(sequences.Runner().Running());
        // While the first run is still under way, the lead resistance reads 0.25. The measured 0.2
        // replaces it only once that run's data is delivered.
        EXPECT_EQ(app.m_leadResistance, 0.25);
        Deliver(app, 11);
        EXPECT_EQ(app.m_leadResistance, 0.2);
        EXPECT_EQ(Workbench(app).m_testLeadResistance, 0.2);
        EXPECT_EQ(app.m_testLeadsCalExists, 1);
        EXPECT_EQ(app.m_leadCalSampleRate, 44100);
        // The curve the later sweeps subtract: 5 milliohm above the one measured (unsmoothed).
        for (int bin : {1, 1488, 20000, 32767})
            EXPECT_EQ(app.m_leadCalMagnitude[bin], Workbench(app).m_magnitude[bin] + 0.005) << bin;

        // The shorted leads once more, now corrected: the 5 milliohm left are
        // pulled down (x 0.6, then x 0.7) to 2.1 milliohm.
        ASSERT_TRUE(sequences.Runner().Running()) << "the second run";
        // Nothing is written between the two runs. The curve file appears only after the second
        // run completes, as checked further down.
        EXPECT_FALSE(std::filesystem::exists(DataFile(app, CDocTestLeadsCal::kFileName)))
            << "written once it is through";
        Connect(JigDevice::seriesRL(0.2, 0.5e-6));
        Deliver(app, 11);
        EXPECT_EQ(sequences.Runner().LastEnd(), SequenceEnd::Completed);
        EXPECT_NEAR(ReadingAt(app, 1000), 0.0021, 1e-4);
        EXPECT_EQ(Workbench(app).m_re, 0) << "the second run's parameters are cleared";
        EXPECT_EQ(app.m_leadResistance, 0.2);
        // The curve file is 1048576 bytes. The rate file next to it holds the rate as text with a
        // trailing newline.
        EXPECT_EQ(std::filesystem::file_size(DataFile(app, CDocTestLeadsCal::kFileName)), 1048576u);
        EXPECT_EQ(platform::readWholeTextFile(DataFile(app, CDocTestLeadsCal::kRateFileName), 64), "44100\n");
        // Only the Cancel prompt and the OK prompt may appear. Any warning from either run would
        // raise the count above two.
        EXPECT_EQ(session.messages().messages().size(), 2u)
            << "the two prompts alone: " << session.messages().lastText();
    });
}

TEST_F(CalibrationRunsTest, LeadsOfMoreThanOneOhmAreRefusedAndTheOldCalibrationStays) {
    struct Row {
        double previous, kept;
    };
    // With an old value of 0.3, that value is kept. With an old value of 0.0, the resistance stays
    // at 0.25, the same figure the first test saw while a run was under way.
    for (const Row row : {Row{0.3, 0.3}, Row{0.0, 0.25}}) {
        SCOPED_TRACE(row.previous);
        // Clears the messages so that lastText and the counts belong to this row alone.
        session.messages().clear();
        Session([&](CApp& app) {
            // Seeds an old calibration: resistance, a curve of 0.125, and rate 48000. Each is
            // checked afterwards as untouched by the refused run.
            app.m_leadResistance = Workbench(app).m_testLeadResistance = row.previous;
            app.m_leadCalMagnitude.fill(0.125);
            app.m_leadCalSampleRate = 48000;
            // 1.2 ohm is above the 1 ohm limit that the refusal text names.
            Connect(JigDevice::resistor(1.2));
            session.messages().queueAnswer(platform::MsgAnswer::Ok);
            app.handleCommand(app.Id(resources::Cmd::TestLeadsCalibration));
            Deliver(app, 11);
            EXPECT_EQ(session.messages().lastText(), kLeadsInvalid);
            EXPECT_EQ(app.m_leadResistance, row.kept);
            EXPECT_EQ(Workbench(app).m_testLeadResistance, row.kept);
            EXPECT_EQ(app.m_leadCalMagnitude[100], 0.125);
            EXPECT_EQ(app.m_leadCalSampleRate, 48000);
            EXPECT_FALSE(std::filesystem::exists(DataFile(app, CDocTestLeadsCal::kFileName)));
            // A refused first run still goes on to its second run, and that run must complete.
            DeliverToTheEnd(app);  // the second run
            EXPECT_EQ(Sequences(app).Runner().LastEnd(), SequenceEnd::Completed);
        });
    }
}

// A lead curve belongs to the rate it was measured at.
TEST_F(CalibrationRunsTest, ALeadCurveIsSubtractedOnlyAtItsOwnRate) {
    struct Row {
        double curveRate, reading;
        bool told;
    };
    // The 44100 Hz curve is subtracted from the 8 ohm resistor's 8.0007 reading, leaving 3.0007,
    // and nothing is said. The 48000 Hz curve is not subtracted, and one message is shown.
    for (const Row row : {Row{44100, 8.0007 - 5, false}, Row{48000, 8.0007, true}}) {
        SCOPED_TRACE(row.curveRate);
        session.messages().clear();
        // Each row on fresh settings: the row before kept a calibration whose file it never wrote.
        std::filesystem::remove(session.settingsFile(appstate::kKelbBuild));
        Session([&](CApp& app) {
            app.m_leadCalMagnitude.fill(5.0);
            app.m_leadCalPhase.fill(0.0);
            app.m_leadCalSampleRate = row.curveRate;
            app.m_testLeadsCalExists = 1;
            Connect(JigDevice::resistor(8));
            // The sweep starts directly, with no prompt, so any message counted afterwards comes
            // from the rate check.
            ASSERT_TRUE(Sequences(app).StartImpedanceSweep());
            Deliver(app, 11);
            EXPECT_NEAR(ReadingAt(app, 1000), row.reading, 1e-3);
            EXPECT_EQ(session.messages().messages().size(), row.told ? 1u : 0u) << session.messages().lastText();
        });
    }
}

// Channel A reads 2 % low: the 1 kohm calibration resistor gives the factor
// that puts it right, and an 8 ohm resistor then shows R(e) 7.9947 ohm (the
// estimate takes 5 milliohm off for the jig).
TEST_F(CalibrationRunsTest, AKnownResistorGivesTheFactorThatReadsItRight) {
    Session([&](CApp& app) {
        testsupport::JigOptions lowA;
        lowA.gainA = 0.98;
        app.m_calResistor = 1.0;
        // The old factor 1.1 must move into the previous factor while the measurement itself runs
        // at 1.0.
        app.m_impedanceCalFactor = 1.1;
        Connect(JigDevice::resistor(1000), lowA);
        ASSERT_TRUE(Procedures(app).StartImpedanceCalibration());
        EXPECT_EQ(app.m_impedanceCalFactor, 1.0) << "measured without a factor";
        EXPECT_EQ(app.m_previousImpedanceCalFactor, 1.1);
        Deliver(app, 11);
        EXPECT_NEAR(app.m_impedanceCalFactor, 1.0203, 5e-5);
        ASSERT_TRUE(Sequences(app).Runner().Running()) << "the resistor once more, with the factor";
        Connect(JigDevice::resistor(1000), lowA);
        Deliver(app, 11);
        EXPECT_NEAR(EstimatedRe(app), 1000, 0.5) << "the resistor reads its value";
        // The second run's parameters are cleared, all but the resistor's R(e).
        EXPECT_EQ(Workbench(app).m_re, app.m_estimatedRe);
        EXPECT_EQ(Workbench(app).m_le1k, 0);

        Connect(JigDevice::resistor(8), lowA);
        ASSERT_TRUE(Sequences(app).StartImpedanceSweep());
        Deliver(app, 11);
        // The tolerance is 1e-9, so the factor and the jig offset together must reproduce 7.9947
        // to the last digit.
        EXPECT_NEAR(EstimatedRe(app), 7.9947, 1e-9);
        EXPECT_TRUE(session.messages().messages().empty()) << session.messages().lastText();
    });
}

TEST_F(CalibrationRunsTest, AFactorOutOfRangeOrFromNothingIsRefused) {
    struct Row {
        const char* what;
        JigDevice device;
    };
    // A 100 ohm resistor gives a factor far from 1. A short circuit gives almost no signal to form
    // a factor from. Both must bring the same refusal.
    const Row rows[] = {
        {"100 ohm as the 1 kohm resistor", JigDevice::resistor(100)},
        {"a short circuit", JigDevice::resistor(0.001)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        session.messages().clear();
        Session([&](CApp& app) {
            app.m_calResistor = 1.0;
            app.m_impedanceCalFactor = 1.05;
            Connect(row.device);
            ASSERT_TRUE(Procedures(app).StartImpedanceCalibration());
            Deliver(app, 11);
            EXPECT_EQ(session.messages().lastText(), kFactorInvalid);
            EXPECT_EQ(app.m_impedanceCalFactor, 1.05);
            DeliverToTheEnd(app);
            // The second run that follows a refusal must not bring in a factor either. The old
            // 1.05 stays after it.
            EXPECT_EQ(app.m_impedanceCalFactor, 1.05);
        });
    }
}

// An old calibration in memory and on disk; a run that fails to start, or is
// stopped in its second run with the new value already in use, leaves it.
TEST_F(CalibrationRunsTest, ARunThatDoesNotCompleteLeavesTheOldCalibration) {
    Session([&](CApp& app) {
        app.m_impedanceCalFactor = 1.05;
        app.m_leadResistance = Workbench(app).m_testLeadResistance = 0.3;
        app.m_leadCalMagnitude.fill(0.125);
        app.m_leadCalPhase.fill(0.0);
        app.m_leadCalSampleRate = 44100;
        app.m_testLeadsCalExists = 1;
        // Writes the old lead calibration to disk first, so the file can be compared byte for byte
        // at the end.
        ASSERT_TRUE(Sequences(app).Host().SaveTestLeadsCalibration());
        const auto file = DataFile(app, CDocTestLeadsCal::kFileName);
        // The read limit of 2 << 20 (2097152 bytes) is above the 1048576-byte curve file.
        const std::string onDisk = platform::readWholeTextFile(file, 2 << 20);

        // A nonzero start result from the faked card makes the calibration fail to start. It is
        // reset to 0 so that the later runs can start.
        fake->startResult = -9985;
        EXPECT_FALSE(Procedures(app).StartImpedanceCalibration());
        EXPECT_EQ(app.m_impedanceCalFactor, 1.05);
        fake->startResult = 0;

        app.m_calResistor = 1.0;
        Connect(JigDevice::resistor(1000));
        ASSERT_TRUE(Procedures(app).StartImpedanceCalibration());
        Deliver(app, 11);
        ASSERT_TRUE(Sequences(app).Runner().Running());
        EXPECT_NE(app.m_impedanceCalFactor, 1.05) << "the second run measures with the new factor";
        // Stops partway into the second run, while the new factor is in use. Cancel must then put
        // 1.05 back.
        Deliver(app, 3);
        Sequences(app).Runner().Cancel();
        EXPECT_EQ(app.m_impedanceCalFactor, 1.05);

        Connect(JigDevice::seriesRL(0.2, 0.5e-6));
        session.messages().queueAnswer(platform::MsgAnswer::Ok);
        app.handleCommand(app.Id(resources::Cmd::TestLeadsCalibration));
        Deliver(app, 11);
        ASSERT_TRUE(Sequences(app).Runner().Running());
        // The same check for the leads: the new resistance is in use during the second run, and
        // cancelling it must restore every old field.
        EXPECT_NE(app.m_leadResistance, 0.3) << "the second run measures with the new leads";
        Deliver(app, 3);
        Sequences(app).Runner().Cancel();
        EXPECT_EQ(app.m_leadResistance, 0.3);
        EXPECT_EQ(Workbench(app).m_testLeadResistance, 0.3);
        EXPECT_EQ(app.m_leadCalMagnitude[100], 0.125);
        EXPECT_EQ(app.m_leadCalSampleRate, 44100);
        EXPECT_EQ(app.m_testLeadsCalExists, 1);
        // The file on disk must be identical to the one saved before. An interrupted run must not
        // rewrite it.
        EXPECT_EQ(platform::readWholeTextFile(file, 2 << 20), onDisk);
    });
}

}  // namespace
