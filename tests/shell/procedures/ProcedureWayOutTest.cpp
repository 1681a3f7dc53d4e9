// Every impedance procedure through the application, the sound card faked and
// wired through the simulated jig, and every way it can end other than
// completed: Cancel at its prompt, the stream refusing to start, the stream
// going silent, no reference signal, the jig losing contact in mid-sweep (a
// rub-and-buzz unit fails its test on those instead), the user's Stop in a
// sweep and, for the calibrations, in their second run. Each
// leaves what the user had: the borrowed settings, every record whole, the
// capture ring, the calibrations in memory and on disk, the display ranges,
// the status, the project's modified flag; and what the user typed while it
// ran stays.

#include "engine/impedance/ImpedanceRange.h"
#include "memories/CalibrationFiles.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"
#include "platform/qt/WaitCursor.h"
#include "shell/procedures/LoudspeakerProcedures.h"
#include "shell/procedures/MeterDialogs.h"
#include "tests/shell/support/LoudspeakerSession.h"
#include "tests/support/QtUser.h"
#include "tests/support/memories/RecordsWhole.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace loudspeakertest;
using engine::procedures::SequenceEnd;
using resources::Bar;
using resources::Cmd;
using resources::Ctl;
using namespace std::chrono_literals;

// First record past the project's own; KeptOf watches it and the one after it.
constexpr int kFirstWorkRecord = CAppDoc::kProjectRecords;

// What the user had, as far as any procedure may change it.
struct Kept {
    // Window, waveform and sweep settings are ones a procedure may borrow, so each must be back
    // afterwards.
    int window, fftModeWindow, waveform, sweepLength, peakHold, running;
    std::string status;
    int waitCursors;
    bool modified;
    int workbenchShown, vasMethod;
    // magnitude holds one bin of the workbench curve, enough to see it was overwritten.
    double fs, re, sd, magnitude, testLeadResistance;
    std::string notes;
    double memory1Fs, memory2Fs, firstWorkFs, secondWorkFs;
    int memory1Shown, memory3Shown;
    // Test-lead and impedance calibration values, with one bin of the lead curve.
    double factor, leadResistance, leadCurve, leadRate;
    int leadsExist;
    size_t leadsFile;  // a hash of "TestLeads.cal"
    double maxZ, zMinFreq;
    int zRangeItem, zLowItem;
    double fsError;
    size_t capture;  // a hash of the capture ring as the project file holds it
    // The defaulted comparison compares every field, so a single EXPECT_EQ covers the whole state
    // and the printer below shows both sides when it fails.
    bool operator==(const Kept&) const = default;
};

// Used by gtest to print a Kept when the comparison fails; fields are grouped by the source they
// come from.
std::ostream& operator<<(std::ostream& out, const Kept& k) {
    return out << "window " << k.window << "/" << k.fftModeWindow << " waveform " << k.waveform << " length "
               << k.sweepLength << " peak hold " << k.peakHold << " running " << k.running << " status \"" << k.status
               << "\" wait cursors " << k.waitCursors << " modified " << k.modified << " | workbench "
               << k.workbenchShown << " method " << k.vasMethod << " fs " << k.fs << " re " << k.re << " sd " << k.sd
               << " |Z| " << k.magnitude << " leads " << k.testLeadResistance << " notes \"" << k.notes
               << "\" | memories " << k.memory1Fs << "/" << k.memory2Fs << " shown " << k.memory1Shown << k.memory3Shown
               << " work " << k.firstWorkFs << "/" << k.secondWorkFs << " | factor " << k.factor << " leads "
               << k.leadResistance << " " << k.leadCurve << " " << k.leadRate << " " << k.leadsExist << " file "
               << k.leadsFile << " | ohms " << k.maxZ << " item " << k.zRangeItem << " low " << k.zMinFreq << " item "
               << k.zLowItem << " | error " << k.fsError << " | capture " << k.capture;
}

class ProcedureWayOutTest : public LoudspeakerSession {
public:
    // Where SaveTestLeadsCalibration writes, under the program's data folder.
    static std::filesystem::path LeadsFile(CApp& app) {
        return platform::dataFolder(app.ProgramName()) / CDocTestLeadsCal::kFileName;
    }
    // Selected item of an impedance-bar combo, so display ranges set through the bar are watched
    // too.
    static int BarItem(CApp& app, Ctl control) {
        return Frame(app).BarOf(Bar::Impedance).selection(Frame(app).ControlId(control));
    }

    static Kept KeptOf(CApp& app) {
        const CAppDoc& doc = *app.m_pDoc;
        const CDocZ& wb = doc.m_z[0];
        // running packs four flags into decimal digits: measurement, sweep, input, generator; with
        // each flag 0 or 1, input and generator on gives 11. The leads file is read up to 2 << 20
        // bytes, and the capture is hashed over m_captureLength doubles.
        return {app.m_window,
                app.m_fftModeWindow,
                app.m_waveform,
                app.m_sweepLength,
                app.m_peakHold,
                1000 * app.m_measurementRunning + 100 * app.m_impedanceSweepRunning + 10 * app.m_inputRunning +
                    app.m_generatorOn,
                StatusText(app),
                platform::waitCursorDepth(),
                app.Document()->IsModified(),
                wb.m_visible,
                wb.m_vasMethod,
                wb.m_fs,
                wb.m_re,
                wb.m_sd,
                wb.m_magnitude[1000],
                wb.m_testLeadResistance,
                wb.m_notes,
                doc.m_z[1].m_fs,
                doc.m_z[2].m_fs,
                doc.m_z[kFirstWorkRecord].m_fs,
                doc.m_z[kFirstWorkRecord + 1].m_fs,
                doc.m_z[1].m_visible,
                doc.m_z[3].m_visible,
                app.m_impedanceCalFactor,
                app.m_leadResistance,
                app.m_leadCalMagnitude[100],
                app.m_leadCalSampleRate,
                app.m_testLeadsCalExists,
                std::hash<std::string>{}(platform::readWholeTextFile(LeadsFile(app), 2 << 20)),
                app.m_maxZ,
                app.m_zMinFreq,
                BarItem(app, Ctl::ZRange),
                BarItem(app, Ctl::ZLowFreq),
                app.m_rnbFsError,
                std::hash<std::string_view>{}(std::string_view(
                    reinterpret_cast<const char*>(doc.m_captureBuffer.data()), sizeof(double) * doc.m_captureLength))};
    }

    // What the user had: a driver's record with its V(as) inputs, a reference
    // in Memory 1, Memory 3 shown, an old calibration in memory and on disk,
    // every prompt on, and settings apart from the sweep's own.
    static void UserState(CApp& app) {
        // Every setting differs from what a sweep uses, so one left borrowed shows up in the
        // comparison.
        app.m_window = engine::kWindowBlackman;
        app.m_fftModeWindow = engine::kWindowHann;
        app.m_waveform = engine::kTriangle;
        app.m_sweepLength = 8192;
        app.m_peakHold = 1;
        app.m_autoRanging = 1;
        app.m_maxZ = 500;
        app.m_zMinFreq = 50;
        CMainFrame& frame = Frame(app);
        frame.BarOf(Bar::Impedance).select(frame.ControlId(Ctl::ZRange), engine::ZRangeItem(500));
        frame.BarOf(Bar::Impedance).select(frame.ControlId(Ctl::ZLowFreq), 7);  // "50 Hz"

        CAppDoc& doc = *app.m_pDoc;
        CDocZ& wb = doc.m_z[0];
        // 41.5 Hz differs from the jig driver's 40 Hz, so a measurement left in the record is
        // caught.
        wb.m_fs = 41.5;
        wb.m_qes = 0.5;
        wb.m_re = 6.1;
        wb.m_magnitude.fill(3.0);
        wb.m_notes = "the user's notes";
        wb.m_pistonDiameterMm = kDiameterMm;
        wb.m_boxVolumeLiters = 15;
        // The same 15 litres in cubic feet, at 28.317 litres per cubic foot.
        wb.m_boxVolumeCuFt = 15 / 28.317;
        wb.m_addedMassGrams = 15;
        // Memories 1 and 3 hold a shown reference at the driver's f(s), which the rub-and-buzz
        // runs may replace.
        for (const int memory : {1, 3}) {
            doc.m_z[memory].m_hasData = doc.m_z[memory].m_visible = 1;
            doc.m_z[memory].m_fs = kFs;
            doc.m_z[memory].m_zmax = 30;
        }
        // Distinct f(s) values mark each work record, so a shift or overwrite is visible.
        doc.m_z[kFirstWorkRecord].m_fs = 11;
        doc.m_z[kFirstWorkRecord + 1].m_fs = 12;
        doc.m_captureLength = 4096;
        // A ramp from 0 to 4095, so changing any sample changes the hash.
        for (int i = 0; i < doc.m_captureLength; ++i) doc.m_captureBuffer[i] = i;

        // An old impedance and lead calibration, different from anything the jig would yield.
        app.m_impedanceCalFactor = 1.05;
        app.m_calResistor = 1.0;
        app.m_leadResistance = wb.m_testLeadResistance = 0.3;
        app.m_leadCalMagnitude.fill(0.125);
        app.m_leadCalPhase.fill(0.0);
        app.m_leadCalSampleRate = 44100;
        app.m_testLeadsCalExists = 1;
        // Puts the same calibration on disk, so the hash of the file is taken over known content.
        ASSERT_TRUE(Sequences(app).Host().SaveTestLeadsCalibration());

        // Every prompt is on, so each prompted procedure really asks.
        app.m_skipInitialConnectDialog = 0;
        app.m_rnbSkipConnectDialog = 0;
        app.m_rnbContinuousTesting = 1;
        app.m_rnbAwaitingReference = 1;
        // Cleared last, so any change a procedure makes to the project sets the flag again.
        app.Document()->SetModifiedFlag(false);
    }

    // A Stop as the user gives it.
    static void Stop(CApp& app) { app.handleCommand(app.Id(Cmd::StopAudioInput)); }

    // Time seen by the runner through SetClock; the watchdog row moves it forward by hand.
    std::chrono::steady_clock::time_point now{};
};

// One procedure under test: how it is started, how many sweeps it runs, and the part on the jig.
struct Procedure {
    const char* name;
    const char* prompt;  // asked before anything changes; null: none
    // Two for the calibrations, whose second run the Stop row needs.
    int sweeps;
    JigDevice device;
    std::function<void(CApp&, std::unique_ptr<shell::MeterDialog>&)> start;
    bool judgesTheDevice = false;  // readings without a curve are the device's verdict, no way out
};

// Builds the meter object and presses Test without showing a dialog; the caller's pointer keeps it
// alive while its sweep runs.
template <class Meter>
Procedure MeterProcedure(const char* name) {
    return {name, nullptr, 1, JigDevice::resistor(8), [](CApp& app, std::unique_ptr<shell::MeterDialog>& meter) {
                meter = std::make_unique<Meter>(app, shell::ProceduresOf(app), shell::SequencesOf(app));
                meter->OnTest();
            }};
}

// A vasMethod of 0 leaves the parameters test method as it was; the rows use 1 for the test box
// and 2 for the added mass.
Procedure CommandProcedure(const char* name, const char* prompt, int sweeps, JigDevice device, Cmd command,
                           int vasMethod = 0) {
    return {name, prompt, sweeps, device, [command, vasMethod](CApp& app, std::unique_ptr<shell::MeterDialog>&) {
                if (vasMethod) app.m_parametersTestMethod = vasMethod;
                app.handleCommand(app.Id(command));
            }};
}

// One way for a procedure to end other than completed: its setup, the end the runner must report
// and the message it must give.
struct WayOut {
    const char* name;
    bool atThePrompt;  // the row needs a prompt
    int sweepsNeeded;  // the row needs this many sweeps
    int startResult;   // the stream library's answer to the start
    std::function<void(CApp&, ProcedureWayOutTest&)> afterStart;
    SequenceEnd end;
    const char* message;  // the start of the last message; null: none after the prompt
    testsupport::JigOptions jig = {};
    bool noCurve = false;  // the readings give no curve
};

// A production unit judges the device, so the rows whose readings give no curve are skipped for
// it.
Procedure ProductionUnit() {
    Procedure unit = CommandProcedure("rub-and-buzz unit", "Connect a driver for the Rub and Buzz Test\nand Press OK.",
                                      1, Driver(), Cmd::RubAndBuzzNextUnit);
    unit.judgesTheDevice = true;
    return unit;
}

// Every procedure against every way out that applies to it, each in a fresh session.
TEST_F(ProcedureWayOutTest, EveryWayOutOfEveryProcedureLeavesWhatTheUserHad) {
    const Procedure procedures[] = {
        CommandProcedure("impedance sweep", nullptr, 1, JigDevice::resistor(8), Cmd::ImpedanceSweep),
        CommandProcedure("free air", "Connect the driver and click OK.", 1, Driver(), Cmd::MeasureFreeAirParameters),
        CommandProcedure("V(as) on a test box", "Place the driver on the test box and click OK", 1, DriverOnBox(15),
                         Cmd::MeasureVas, 1),
        CommandProcedure("V(as) with an added mass", "Add the mass to the driver and click OK", 1, DriverWithMass(15),
                         Cmd::MeasureVas, 2),
        CommandProcedure("test leads calibration", "Short the test leads and click OK", 2,
                         JigDevice::seriesRL(0.2, 0.5e-6), Cmd::TestLeadsCalibration),
        {"impedance calibration", nullptr, 2, JigDevice::resistor(1000),
         [](CApp& app, std::unique_ptr<shell::MeterDialog>&) { shell::ProceduresOf(app).StartImpedanceCalibration(); }},
        MeterProcedure<shell::CMeasure_R>("resistor meter"),
        MeterProcedure<shell::CMeasure_L>("inductor meter"),
        MeterProcedure<shell::CMeasure_C>("capacitor meter"),
        CommandProcedure("rub-and-buzz reference",
                         "Connect a known good unit to initialize the Rub and Buzz Test.\n\nThen Press OK.", 1,
                         Driver(), Cmd::RubAndBuzzReference),
        ProductionUnit(),
    };
    const WayOut ways[] = {
        {"Cancel at the prompt", true, 1, 0, [](CApp&, ProcedureWayOutTest&) {}, SequenceEnd::Cancelled, nullptr},
        {"the stream does not start", false, 1, -9985, [](CApp&, ProcedureWayOutTest&) {}, SequenceEnd::Failed,
         "The measurement could not be started."},
        {"the stream stops delivering", false, 1, 0,
         [](CApp& app, ProcedureWayOutTest& test) {
             // Three buffers, then ten seconds on the runner's clock with no more data; the next
             // render tick lets the watchdog end the sequence as timed out.
             test.Deliver(app, 3);
             test.now += 10s;
             app.Hooks().renderTick(app);
         },
         SequenceEnd::TimedOut, engine::procedures::kWatchdogMessage},
        {"no reference signal",
         false,
         1,
         0,
         [](CApp& app, ProcedureWayOutTest& test) {
             test.Deliver(app, 11, [](int, std::vector<float>& input) {
                 // Zeroes every odd-indexed sample of each buffer for the whole sweep.
                 for (size_t n = 1; n < input.size(); n += 2) input[n] = 0;
             });
         },
         SequenceEnd::Failed,
         "No reference signal",
         {},
         true},
        {"the jig loses contact in mid-sweep", false, 1, 0,
         [](CApp& app, ProcedureWayOutTest& test) { test.Deliver(app, 11); }, SequenceEnd::Failed,
         "The test jig lost contact during the sweep", LosesContactMidSweep(), true},
        {"Stop in the sweep", false, 1, 0,
         [](CApp& app, ProcedureWayOutTest& test) {
             // Stop after five of eleven buffers, in the middle of the sweep.
             test.Deliver(app, 5);
             Stop(app);
         },
         SequenceEnd::Cancelled, nullptr},
        {"Stop in the second run", false, 2, 0,
         [](CApp& app, ProcedureWayOutTest& test) {
             // Eleven buffers finish the first run; the sequence must still be running into its
             // second, where Stop comes three buffers in.
             test.Deliver(app, 11);
             ASSERT_TRUE(Sequences(app).Runner().Running()) << "the second run";
             test.Deliver(app, 3);
             Stop(app);
         },
         SequenceEnd::Cancelled, nullptr},
    };
    for (const Procedure& procedure : procedures) {
        for (const WayOut& way : ways) {
            // Skips rows that do not apply: a prompt row for a procedure without a prompt, the
            // second-run row unless there are 2 sweeps, and the no-curve rows for the production
            // unit.
            if ((way.atThePrompt && !procedure.prompt) || way.sweepsNeeded > procedure.sweeps ||
                (way.noCurve && procedure.judgesTheDevice))
                continue;
            SCOPED_TRACE(std::string(procedure.name) + ": " + way.name);
            session.messages().clear();
            Session([&](CApp& app) {
                // Every session starts at the zero time point, so the watchdog row's ten seconds
                // are measured from there.
                Sequences(app).Runner().SetClock([&] { return now; });
                UserState(app);
                // Both snapshots are taken before the jig is connected and anything starts.
                const Kept before = KeptOf(app);
                const testsupport::RecordsWhole records = testsupport::RecordsWholeOf(*app.m_pDoc);
                Connect(procedure.device, way.jig);
                // For the Cancel row no answer is queued, and that row expects the sequence to end
                // Cancelled at its prompt.
                if (procedure.prompt && !way.atThePrompt) session.messages().queueAnswer(platform::MsgAnswer::Ok);
                // -9985 for the row whose stream does not start, 0 otherwise.
                fake->startResult = way.startResult;
                // Holds a meter past procedure.start until the checks below are done.
                std::unique_ptr<shell::MeterDialog> meter;
                procedure.start(app, meter);
                way.afterStart(app, *this);
                EXPECT_FALSE(Sequences(app).Runner().Running());
                EXPECT_EQ(Sequences(app).Runner().LastEnd(), way.end);
                // State is compared first, then the records field by field; RecordsChanged gives
                // an empty string when all are whole.
                EXPECT_EQ(KeptOf(app), before);
                EXPECT_EQ(testsupport::RecordsChanged(records, testsupport::RecordsWholeOf(*app.m_pDoc)), "");
                const std::string last = session.messages().lastText();
                if (way.message) {
                    EXPECT_EQ(last.rfind(way.message, 0), 0u) << last;
                } else {
                    // With no message of its own, the last text is the prompt that was answered,
                    // or empty for a procedure without one.
                    EXPECT_EQ(last, procedure.prompt ? procedure.prompt : "");
                }
                // Nothing stays wedged: the next measurement starts.
                fake->startResult = 0;
                // Started and cancelled at once, so the session closes idle.
                EXPECT_TRUE(Sequences(app).StartImpedanceSweep());
                Sequences(app).Runner().Cancel();
            });
        }
    }
}

// The user types into the notes and the parameters bar while a procedure
// runs: its put-back (or the V(as) run's return to the free-air record)
// restores what the procedure changed, and keeps the typing.
TEST_F(ProcedureWayOutTest, WhatTheUserTypesMeanwhileStays) {
    // Ends a case with the user's Stop while the sequence is running.
    const auto stop = [](CApp& app, ProcedureWayOutTest&) { Stop(app); };
    const struct {
        Procedure procedure;
        std::function<void(CApp&, ProcedureWayOutTest&)> end;
        int notesOf = 0;  // the record whose notes the user types into
    } cases[] = {
        {CommandProcedure("free air stopped", "Connect the driver and click OK.", 1, Driver(),
                          Cmd::MeasureFreeAirParameters),
         stop},
        {MeterProcedure<shell::CMeasure_R>("resistor meter stopped"), stop},
        // f(s) on the box is that of free air: a warning, and the free-air record comes back.
        {CommandProcedure("V(as) ending in a warning", "Place the driver on the test box and click OK", 1, Driver(),
                          Cmd::MeasureVas, 1),
         [](CApp& app, ProcedureWayOutTest& test) { test.DeliverToTheEnd(app); }},
        // The reference run may change every memory: Memory 1's notes typed meanwhile stay too.
        {CommandProcedure("rub-and-buzz reference stopped",
                          "Connect a known good unit to initialize the Rub and Buzz Test.\n\nThen Press OK.", 1,
                          Driver(), Cmd::RubAndBuzzReference),
         stop, 1},
    };
    // Each case runs in its own session from the same user state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procedure.name);
        Session([&](CApp& app) {
            UserState(app);
            // Imperial volumes, so the 20 typed into the box-volume field lands in
            // m_boxVolumeCuFt.
            app.m_useMetricVolumes = 0;
            CDocZ& wb = app.m_pDoc->m_z[0];
            Connect(c.procedure.device);
            if (c.procedure.prompt) session.messages().queueAnswer(platform::MsgAnswer::Ok);
            std::unique_ptr<shell::MeterDialog> meter;
            c.procedure.start(app, meter);
            // Five buffers, so the procedure is mid-sweep when the typing happens.
            Deliver(app, 5);
            ASSERT_TRUE(Sequences(app).Runner().Running());

            CMainFrame& frame = Frame(app);
            // Held by reference so that, after the end, it shows what the put-back left in that
            // record's notes.
            const std::string& typed = std::as_const(app.m_pDoc->m_z)[c.notesOf].m_notes;
            frame.ShowRecordNotes(&typed, "the user's notes");
            auto* notes = qobject_cast<QPlainTextEdit*>(frame.BarOf(Bar::Notes).qtControl(frame.ControlId(Ctl::Notes)));
            // Moves the cursor to the end, so the typing appends to the existing notes.
            notes->moveCursor(QTextCursor::End);
            testsupport::typeInto(notes, " typed meanwhile");
            testsupport::typeInto(frame.BarOf(Bar::Parameters).qtControl(frame.ControlId(Ctl::BoxVolume)), "20");
            c.end(app, *this);
            ASSERT_FALSE(Sequences(app).Runner().Running());

            // Both the typed notes and the typed box volume survive, while f(s) and the curve go
            // back to the user's values.
            EXPECT_EQ(typed, "the user's notes typed meanwhile");
            EXPECT_EQ(wb.m_boxVolumeCuFt, 20);
            EXPECT_EQ(wb.m_fs, 41.5) << "the procedure's changes are put back";
            EXPECT_EQ(wb.m_magnitude[1000], 3.0);
            // The typing alone sets the modified flag that UserState cleared.
            EXPECT_TRUE(app.Document()->IsModified()) << "the typing changed the project";
        });
    }
}

}  // namespace
