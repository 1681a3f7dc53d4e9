// The impedance sweep through the application, its sound card faked and wired
// through the simulated jig: the sequence ends after its 11th buffer and
// stores the curve; every other way it ends puts back what it changed and
// stores nothing; the sweep step plays at the level its procedure chose.

#include "engine/impedance/ImpedanceRange.h"
#include "platform/core/NumberText.h"
#include "platform/qt/WaitCursor.h"
#include "shell/frame/MainFrame.h"
#include "shell/sequences/ImpedanceRun.h"
#include "tests/shell/support/JigSession.h"
#include "tests/support/QtUser.h"
#include "view/AppView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::procedures::SequenceEnd;
using testsupport::JigDevice;
using namespace std::chrono_literals;

constexpr int kN = 65536;

// What an end other than completed must leave as the start found it.
struct Looks {
    int window, fftModeWindow, waveform, sweepLength, measurementRunning, impedanceSweepRunning, inputRunning,
        generatorOn;
    std::string status;
    int waitCursors;
    int hasData;
    double fs, magnitude;
    bool modified;  // the project asks to be saved
    bool operator==(const Looks&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Looks& l) {
    return out << "window " << l.window << "/" << l.fftModeWindow << " waveform " << l.waveform << " length "
               << l.sweepLength << " running " << l.measurementRunning << l.impedanceSweepRunning << l.inputRunning
               << l.generatorOn << " status \"" << l.status << "\" wait cursors " << l.waitCursors << " record "
               << l.hasData << " " << l.fs << " " << l.magnitude << " modified " << l.modified;
}

Looks LooksOf(CApp& app) {
    auto* frame = dynamic_cast<CMainFrame*>(app.MainWindow());
    const CDocZ& workbench = app.m_pDoc->m_z[0];
    return {app.m_window,
            app.m_fftModeWindow,
            app.m_waveform,
            app.m_sweepLength,
            app.m_measurementRunning,
            app.m_impedanceSweepRunning,
            app.m_inputRunning,
            app.m_generatorOn,
            frame ? frame->StatusBar().message() : "",
            platform::waitCursorDepth(),
            workbench.m_hasData,
            workbench.m_fs,
            workbench.m_magnitude[1000],
            app.Document()->IsModified()};
}

class ImpedanceSweepTest : public JigSession {
public:
    // The level of the sweep that started last, in dBu, measured at the output:
    // the rms of the middle half of the sweep (its first four buffers), where
    // its envelope is nearly flat, times sqrt(2) is its peak, which the output
    // calibration gives in volts (0 dBu = 0.774597 V). Measured so, a sweep
    // plays 0.14 dB above its level: within the 0.25 dB the tests allow.
    double PlayedLevelDbu(CApp& app) {
        std::vector<float> input(2 * kFrames, 0.0f), output(kFrames), sweep;
        for (int b = 0; b < 4; ++b) {
            EXPECT_TRUE(fake->deliverDuplex(input.data(), output.data(), kFrames));
            sweep.insert(sweep.end(), output.begin(), output.end());
        }
        double sum = 0;
        for (size_t n = sweep.size() / 4; n < 3 * sweep.size() / 4; ++n) sum += double(sweep[n]) * sweep[n];
        const double peak = std::sqrt(2 * sum / double(sweep.size() / 2));
        return 20 * std::log10(peak * app.m_outputCalibration / app.m_zeroDbuVolts);
    }

    // The user's settings the sweep borrows, set apart from the sweep's own.
    static void UserSettings(CApp& app) {
        app.m_window = engine::kWindowBlackman;
        app.m_fftModeWindow = engine::kWindowHann;
        app.m_waveform = engine::kTriangle;
        app.m_sweepLength = 8192;
        app.m_pDoc->m_z[0].m_fs = 41.5;
        app.m_pDoc->m_z[0].m_magnitude.fill(3.0);
    }
};

TEST_F(ImpedanceSweepTest, EndsAfterItsEleventhBufferAndStoresTheCurve) {
    Session([&](CApp& app) {
        UserSettings(app);
        app.m_autoRanging = 1;
        app.m_maxZ = 500;
        const platform::CommandId sweep = app.Id(resources::Cmd::ImpedanceSweep);
        Connect(JigDevice::resistor(8));
        ASSERT_TRUE(app.Commands().executeIfEnabled(sweep));
        EXPECT_FALSE(app.Commands().status(sweep).enabled()) << "the sweep's input runs";
        EXPECT_EQ(app.m_displayMode, kImpedanceDisplay);
        EXPECT_EQ(app.m_window, engine::kWindowRectangular);
        EXPECT_EQ(app.m_waveform, engine::kLogSweep);
        EXPECT_EQ(app.m_sweepLength, 32768);
        EXPECT_EQ(Workbench(app).m_fs, 0.0) << "the measured parameters are cleared";
        EXPECT_EQ(app.m_pDoc->m_sweepParams.nyquistHz, app.m_inputSampleRate / 2.0) << "made for the stream's rate";
        ASSERT_EQ(fake->openStreamCount(), 1);
        const engine::StreamRequest& stream = fake->streams().back().request;
        EXPECT_EQ(stream.framesPerBuffer, 8192u);
        EXPECT_EQ(stream.sampleRate, app.m_inputSampleRate);
        EXPECT_EQ(stream.inputChannels, 2);
        EXPECT_EQ(stream.outputChannels, 1);

        Deliver(app, 10);
        EXPECT_TRUE(Sequences(app).Runner().Running());
        EXPECT_EQ(Workbench(app).m_magnitude[1000], 3.0) << "nothing stored before the end";
        Deliver(app);
        ASSERT_FALSE(Sequences(app).Runner().Running());
        EXPECT_EQ(Sequences(app).Runner().LastEnd(), SequenceEnd::Completed) << session.messages().lastText();

        // What the sweep borrowed is back.
        EXPECT_EQ(app.m_window, engine::kWindowBlackman);
        EXPECT_EQ(app.m_fftModeWindow, engine::kWindowHann);
        EXPECT_EQ(app.m_waveform, engine::kTriangle);
        EXPECT_EQ(app.m_measurementRunning + app.m_impedanceSweepRunning + app.m_inputRunning + app.m_generatorOn, 0);
        EXPECT_EQ(platform::waitCursorDepth(), 0);
        EXPECT_EQ(dynamic_cast<CMainFrame*>(app.MainWindow())->StatusBar().message(), "Ready");
        EXPECT_EQ(app.m_pView->m_warmupCount, engine::kNoWarmupPending);
        EXPECT_EQ(app.m_pDoc->m_sweepTableReady, 0) << "the generator makes its own table again";
        EXPECT_TRUE(app.Document()->IsModified());
        EXPECT_TRUE(app.Commands().status(sweep).enabled());

        // The curve: 8 ohm flat with the loading correction, nothing above N/2.
        const CDocZ& workbench = Workbench(app);
        EXPECT_EQ(workbench.m_hasData, 1);
        EXPECT_EQ(workbench.m_visible, 1);
        EXPECT_EQ(workbench.m_fftSize, kN);
        EXPECT_EQ(workbench.m_binWidth, app.m_inputSampleRate / double(kN));
        for (double hz : {20.0, 1000.0, 15000.0}) {
            EXPECT_NEAR(ReadingAt(app, hz), 8.0007, 1e-3) << hz << " Hz";
            EXPECT_NEAR(workbench.m_phase[static_cast<size_t>(hz / workbench.m_binWidth)], 0.0, 1e-3) << hz;
        }
        EXPECT_EQ(workbench.m_magnitude[kN / 2], 0.0);
        EXPECT_EQ(workbench.m_magnitude[kN - 1], 0.0);
        // The ohms axis ranged to the curve, and its list shows it.
        EXPECT_EQ(app.m_maxZ, 10.0);
        auto* frame = dynamic_cast<CMainFrame*>(app.MainWindow());
        EXPECT_EQ(frame->BarOf(resources::Bar::Impedance).selection(frame->ControlId(resources::Ctl::ZRange)),
                  engine::ZRangeItem(10.0));
        EXPECT_TRUE(session.messages().messages().empty()) << session.messages().lastText();
    });
}

// The sweep's level: the impedance level at the output, the fixed level of
// the calibrations and meters, or the rub-and-buzz test level. The level of
// the synthesised table is read back from its designed spectrum.
TEST_F(ImpedanceSweepTest, TheSweepPlaysAtTheLevelItsProcedureChose) {
    Session([&](CApp& app) {
        // The test system's own output calibration and impedance sweep level.
        ASSERT_EQ(app.m_outputCalibration, 1.736651);
        ASSERT_EQ(app.m_zSweepLevelDb, 5);
        app.m_rnbTestLevelDb = -6;
        struct Row {
            const char* what;
            shell::SweepLevel level;
            double amplitude;
        };
        // Worked out by hand:
        //   at the output  6.04 x 1.23 x (0.774597 V / 1.736651) x 10^(5/20)
        //                  = 7.4292 x 0.446029168 x 1.778279410 = 5.8925775926
        //   rub and buzz   6.04 x 10^(-6/20) = 6.04 x 0.501187234 = 3.0271708911
        const Row rows[] = {
            {"at the output", shell::SweepLevel::Output, 5.8925775926},
            {"fixed", shell::SweepLevel::Fixed, 6.04},
            {"rub-and-buzz test", shell::SweepLevel::RubAndBuzzTest, 3.0271708911},
        };
        const double rate = app.m_inputSampleRate;
        shell::MeasurementSequences& sequences = Sequences(app);
        for (const Row& row : rows) {
            auto start = std::make_shared<shell::ImpedanceRunOnly>();
            ASSERT_TRUE(sequences.BeginImpedanceRun(*start));
            shell::ImpedanceSweepOptions options;
            options.level = row.level;
            ASSERT_TRUE(sequences.StartImpedanceSequence(row.what, start, {sequences.ImpedanceSweep(start, options)}));
            // Bin 0 carries H = a / sqrt(L) sqrt(20) 0.85 sqrt(R / 96000).
            const double amplitude = app.m_pDoc->m_sweepMagnitude[0] * std::sqrt(32768.0) /
                                     (std::sqrt(20.0) * 0.85 * std::sqrt(rate / 96000));
            EXPECT_NEAR(amplitude, row.amplitude, 1e-9 * row.amplitude) << row.what;
            sequences.Runner().Cancel();
        }
    });
}

// What "Z Sweep / Amplitude" shows is the level the sweep plays, measured at
// the output: a level typed within the spin arrows' range, at either end of
// it, below it or at 0 dBu plays as typed; one above +5 dBu, more than the
// output plays unclipped, and a text that is no number are refused, and the
// level in force before the entry began plays and is shown.
TEST_F(ImpedanceSweepTest, TheTypedLevelIsTheLevelPlayed) {
    Session([&](CApp& app) {
        ASSERT_EQ(app.m_zSweepLevelDb, 5);
        auto* frame = dynamic_cast<CMainFrame*>(app.MainWindow());
        platform::DialogBar& generator = frame->BarOf(resources::Bar::Generator);
        const int id = frame->ControlId(resources::Ctl::ZSweepLevel);
        QWidget* edit = generator.qtControl(id);
        constexpr const char* kOutOfRange = "Please enter a number between -200 and 5.";
        const struct {
            const char* before;  // typed and entered with Return first
            const char* typed;
            double level;  // dBu, shown and played
            const char* message;
        } cases[] = {
            {"5", "-3", -3, nullptr},        {"-3", "5", 5, nullptr},
            {"5", "-10", -10, nullptr},      {"5", "-20", -20, nullptr},
            {"5", "0", 0, nullptr},          {"5", "0.0", 0, nullptr},
            {"5", "-0", 0, nullptr},         {"-20", "0", 0, nullptr},
            {"-20", "20", -20, kOutOfRange},  // not the +2 dBu its first key set
            {"5", "12", 5, kOutOfRange},     {"-20", "abc", -20, "Please enter a number."},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.before) + " then " + c.typed);
            testsupport::typeInto(edit, c.before);
            testsupport::pressKey(edit, Qt::Key_Return);
            session.messages().clear();
            testsupport::typeInto(edit, c.typed);
            EXPECT_EQ(session.messages().lastText(), c.message ? c.message : "");
            EXPECT_EQ(platform::parseDouble(generator.text(id)), c.level) << generator.text(id);
            ASSERT_TRUE(Sequences(app).StartImpedanceSweep());
            const double shown = platform::parseDouble(generator.text(id)).value_or(NAN);
            const double played = PlayedLevelDbu(app);
            Sequences(app).Runner().Cancel();
            EXPECT_EQ(shown, c.level) << generator.text(id);
            EXPECT_NEAR(played, c.level, 0.25);
        }
    });
}

struct WayOut {
    const char* name;
    std::function<void(engine::FakeAudioBackend&)> beforeStart;
    std::function<void(CApp&, ImpedanceSweepTest&)> afterStart;
    SequenceEnd end;
    const char* message;  // the start of the message shown, if any
};

TEST_F(ImpedanceSweepTest, EveryOtherEndPutsBackWhatItChangedAndStoresNothing) {
    std::chrono::steady_clock::time_point now{};
    const auto nothing = [](engine::FakeAudioBackend&) {};
    const WayOut cases[] = {
        {"the stream does not open", [](engine::FakeAudioBackend& fake) { fake.openResult = -9996; },
         [](CApp&, ImpedanceSweepTest&) {}, SequenceEnd::Failed,
         "The measurement could not be started.\n\nfake audio error -9996"},
        {"the stream does not start", [](engine::FakeAudioBackend& fake) { fake.startResult = -9985; },
         [](CApp&, ImpedanceSweepTest&) {}, SequenceEnd::Failed,
         "The measurement could not be started.\n\nfake audio error -9985"},
        {"the stream stops delivering", nothing,
         [&](CApp& app, ImpedanceSweepTest& test) {
             test.Deliver(app, 4);
             now += 10s;
             app.Hooks().renderTick(app);
         },
         SequenceEnd::TimedOut, engine::procedures::kWatchdogMessage},
        {"the user stops it", nothing,
         [](CApp& app, ImpedanceSweepTest& test) {
             test.Deliver(app, 5);
             Sequences(app).Runner().Cancel();
         },
         SequenceEnd::Cancelled, nullptr},
        {"no reference signal", nothing,
         [](CApp& app, ImpedanceSweepTest& test) {
             test.Deliver(app, 11, [](int, std::vector<float>& input) {
                 for (size_t n = 1; n < input.size(); n += 2) input[n] = 0;
             });
         },
         SequenceEnd::Failed, "No reference signal"},
        {"the jig loses contact in mid-sweep", nothing,
         [](CApp& app, ImpedanceSweepTest& test) {
             test.Connect(JigDevice::resistor(8), LosesContactMidSweep());
             test.Deliver(app, 11);
         },
         SequenceEnd::Failed, "The test jig lost contact during the sweep"},
        {"an open device", nothing,
         [](CApp& app, ImpedanceSweepTest& test) {
             test.Connect(JigDevice::resistor(1e15));
             test.Deliver(app, 11);
         },
         SequenceEnd::Failed, "No reference signal"},
    };
    for (const WayOut& way : cases) {
        SCOPED_TRACE(way.name);
        session.messages().clear();
        Session([&](CApp& app) {
            Sequences(app).Runner().SetClock([&] { return now; });
            UserSettings(app);
            app.m_peakHold = 1;
            Connect(JigDevice::resistor(8));
            const Looks before = LooksOf(app);
            way.beforeStart(*fake);
            Sequences(app).StartImpedanceSweep();
            way.afterStart(app, *this);
            EXPECT_FALSE(Sequences(app).Runner().Running());
            EXPECT_EQ(Sequences(app).Runner().LastEnd(), way.end);
            EXPECT_EQ(LooksOf(app), before);
            EXPECT_EQ(app.m_peakHold, 1);
            if (way.message) {
                EXPECT_EQ(session.messages().lastText().rfind(way.message, 0), 0u) << session.messages().lastText();
            } else {
                EXPECT_TRUE(session.messages().messages().empty()) << session.messages().lastText();
            }
            // Nothing stays wedged: the next sweep runs to its end.
            fake->openResult = fake->startResult = 0;
            Connect(JigDevice::resistor(8));
            ASSERT_TRUE(Sequences(app).StartImpedanceSweep());
            Deliver(app, 11);
            EXPECT_EQ(Sequences(app).Runner().LastEnd(), SequenceEnd::Completed);
            EXPECT_NEAR(ReadingAt(app, 1000), 8.0007, 1e-3);
        });
    }
}

// The sweep a measurement plays ends in silence; the generator's own sweeps
// (Sweep 1, 2 and 3 in the oscilloscope display) repeat endlessly, after a
// measurement of any end as before the first.
TEST_F(ImpedanceSweepTest, AfterEveryEndTheGeneratorsSweepsPlayAndRepeat) {
    const struct {
        const char* name;
        std::function<void(CApp&, ImpedanceSweepTest&)> run;
        SequenceEnd end;
    } ends[] = {
        {"completed", [](CApp& app, ImpedanceSweepTest& test) { test.Deliver(app, 11); }, SequenceEnd::Completed},
        {"failed",
         [](CApp& app, ImpedanceSweepTest& test) {
             test.Deliver(app, 11, [](int, std::vector<float>& input) {
                 for (size_t n = 1; n < input.size(); n += 2) input[n] = 0;
             });
         },
         SequenceEnd::Failed},
        {"stopped",
         [](CApp& app, ImpedanceSweepTest& test) {
             test.Deliver(app, 6);  // past the end of its 32768 samples and their silence
             app.handleCommand(app.Id(resources::Cmd::StopAudioInput));
         },
         SequenceEnd::Cancelled},
    };
    const resources::Cmd sweeps[] = {resources::Cmd::Sweep8k, resources::Cmd::Sweep32k, resources::Cmd::Sweep128k};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        session.messages().clear();
        Session([&](CApp& app) {
            Connect(JigDevice::resistor(8));
            ASSERT_TRUE(Sequences(app).StartImpedanceSweep());
            end.run(app, *this);
            ASSERT_EQ(Sequences(app).Runner().LastEnd(), end.end);
            EXPECT_EQ(app.m_sweepFinished, 0);
            ASSERT_TRUE(app.Commands().execute(app.Id(resources::Cmd::ScopeMode)));
            for (resources::Cmd sweep : sweeps) {
                ASSERT_TRUE(app.Commands().execute(app.Id(sweep)));
                ASSERT_TRUE(app.Commands().executeIfEnabled(app.Id(resources::Cmd::GeneratorOnOff)));
                ASSERT_EQ(app.m_generatorOn, 1);
                // Two rounds of the sweep and its tenth in silence, each restarted at a buffer's end.
                const engine::StreamRequest& stream = fake->streams().back().request;
                const size_t frames = stream.framesPerBuffer, length = static_cast<size_t>(app.m_sweepLength);
                const size_t round = frames * ((length + length / 10 + frames - 1) / frames);
                std::vector<float> played, buffer(frames * static_cast<size_t>(stream.outputChannels));
                while (played.size() < 2 * round) {
                    ASSERT_TRUE(fake->deliverOutput(buffer.data(), frames));
                    for (size_t n = 0; n < frames; ++n) played.push_back(buffer[n * stream.outputChannels]);
                }
                const auto loudest = [&played](size_t from, size_t count) {
                    float peak = 0;
                    for (size_t n = from; n < from + count; ++n) peak = std::max(peak, std::abs(played[n]));
                    return peak;
                };
                EXPECT_GT(loudest(0, length), 0.01f) << app.m_sweepLength;
                EXPECT_GT(loudest(round, length), 0.01f) << app.m_sweepLength << ", once more";
                ASSERT_TRUE(app.Commands().execute(app.Id(resources::Cmd::GeneratorOnOff)));
            }
            app.handleCommand(app.Id(resources::Cmd::StopAudioInput));
        });
    }
}

TEST_F(ImpedanceSweepTest, DamagedSamplesNeverReachTheRecord) {
    Session([&](CApp& app) {
        Connect(JigDevice::seriesRL(6, 0.5e-3));
        ASSERT_TRUE(Sequences(app).StartImpedanceSweep());
        Deliver(app, 11, [](int buffer, std::vector<float>& input) {
            if (buffer == 1) input[100] = std::numeric_limits<float>::quiet_NaN();
            if (buffer == 2) input[301] = std::numeric_limits<float>::infinity();
        });
        ASSERT_EQ(Sequences(app).Runner().LastEnd(), SequenceEnd::Completed);
        const CDocZ& workbench = Workbench(app);
        for (int i = 0; i < kN; ++i) {
            ASSERT_TRUE(std::isfinite(workbench.m_magnitude[i])) << i;
            ASSERT_TRUE(std::isfinite(workbench.m_phase[i])) << i;
        }
        // The curve stays marked for them.
        EXPECT_EQ(dynamic_cast<CMainFrame*>(app.MainWindow())->StatusBar().message(),
                  "Damaged input: samples that were not numbers are silent in this sweep.");
    });
}

}  // namespace
