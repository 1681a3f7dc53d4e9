// Quick Sweep through the application with the stream library faked: the
// sequence ends after its ninth buffer, and every way it can end (complete,
// the stream refusing to start, the stream going silent, the user's Stop)
// leaves the window, the waveform, the flags, the sound-system correction and the status text as they were;
// an end other than complete leaves every record whole and the capture as well.

#include "engine/dsp/BandTables.h"
#include "memories/AppDoc.h"
#include "memories/CalibrationFiles.h"
#include "platform/core/Paths.h"
#include "platform/qt/WaitCursor.h"
#include "shell/audio/AudioCommands.h"
#include "shell/frame/MainFrame.h"
#include "shell/sequences/MeasurementSequences.h"
#include "tests/shell/support/AppSession.h"
#include "tests/shell/support/FakeSoundCard.h"
#include "tests/support/FakeAudioBackend.h"
#include "tests/support/QtUser.h"
#include "tests/support/RecordingDrawingContext.h"
#include "tests/support/memories/RecordsWhole.h"
#include "view/AppView.h"
#include "view/ColorSchemes.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using engine::procedures::SequenceEnd;
using namespace std::chrono_literals;

// What a sequence's end must leave as the start found it.
struct Looks {
    int window, fftModeWindow, waveform, measurementRunning, inputRunning, generatorOn, sysCalPending, sysCalUsed;
    double sysCalValue;  // one value of the sound-system correction
    std::string status;
    int waitCursors;
    bool modified;  // the project asks to be saved
    bool operator==(const Looks&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Looks& l) {
    return out << "window " << l.window << "/" << l.fftModeWindow << " waveform " << l.waveform << " running "
               << l.measurementRunning << l.inputRunning << l.generatorOn << " pending " << l.sysCalPending
               << " correction " << l.sysCalUsed << " " << l.sysCalValue << " status \"" << l.status
               << "\" wait cursors " << l.waitCursors << " modified " << l.modified;
}

Looks LooksOf(CApp& app) {
    auto* frame = dynamic_cast<CMainFrame*>(app.MainWindow());
    return {app.m_window,
            app.m_fftModeWindow,
            app.m_waveform,
            app.m_measurementRunning,
            app.m_inputRunning,
            app.m_generatorOn,
            app.m_sysCalPending,
            app.m_sysCalUsed,
            app.m_sysCalCurve[1488],
            frame ? frame->StatusBar().message() : "",
            platform::waitCursorDepth(),
            app.Document()->IsModified()};
}

class QuickSweepTest : public testing::Test {
public:
    // Runs `body` inside a session of the analyzer edition whose stream library is the fake.
    void Session(const std::function<void(CApp&)>& body) {
        testsupport::FakeSoundCard card;
        // No splash: it would take the first key the user types.
        session.run(appstate::kQuorvixBuild, {"--no-splash"}, {}, [&](CApp& app) {
            ASSERT_EQ(app.m_audioReady, 1);
            fake = card.fake;
            app.m_window = engine::kWindowBlackman;  // not the analyzer's own, so its return shows
            app.m_fftModeWindow = engine::kWindowHann;
            app.m_waveform = engine::kTriangle;
            body(app);
            EXPECT_EQ(fake->openStreamCount(), 0) << "a stream was left open";
            app.Document()->SetModifiedFlag(false);  // no save prompt at the end
        });
    }

    // One full-duplex buffer of a 1 kHz tone in both inputs, then a render tick.
    void Deliver(CApp& app, int buffers = 1) {
        Deliver(app, buffers, [](int n, const std::vector<float>&) {
            return float(0.1 * std::sin(2 * M_PI * 1000.0 * n / 44100.0));
        });
    }
    // A wire from the output to both inputs, one buffer late (the card's latency).
    void DeliverLoopback(CApp& app, int buffers) {
        Deliver(app, buffers, [](int n, const std::vector<float>& played) { return played[n]; });
    }
    // `status`: the stream library's flags for each buffer.
    void Deliver(CApp& app, int buffers, const std::function<float(int, const std::vector<float>&)>& input,
                 unsigned status = 0) {
        std::vector<float> frames(2 * kFrames), output(kFrames), played(kFrames, 0.0f);
        for (int b = 0; b < buffers; ++b) {
            for (int n = 0; n < kFrames; ++n) frames[2 * n] = frames[2 * n + 1] = input(n, played);
            ASSERT_TRUE(fake->deliverDuplex(frames.data(), output.data(), kFrames, status));
            played = output;
            app.Hooks().renderTick(app);
        }
    }
    // The live analyzer measures a tone until the meters read it and have
    // gathered a buffer of a sweep towards their next reading: a sweep's
    // seventh frame then completes a reading.
    void MeasureLive(CApp& app) {
        ASSERT_TRUE(app.Commands().execute(app.Id(resources::Cmd::StartAudioInput)));
        const unsigned long frames = fake->streams().back().request.framesPerBuffer;
        std::vector<float> input(2 * frames);
        for (unsigned long n = 0; n < frames; ++n)
            input[2 * n] = input[2 * n + 1] = float(0.5 * std::sin(2 * M_PI * 1000.0 * double(n) / 44100.0));
        CDocRTA& wb = app.m_pDoc->m_rta[0];
        const engine::LevelAccumulator& next = app.m_pView->m_levelAccumulator;
        wb.m_rmsLevelMv = 0;
        for (int buffers = 0; buffers < 1000 && (wb.m_rmsLevelMv == 0 || next.count < kFrames); ++buffers) {
            ASSERT_TRUE(fake->deliverInput(input.data(), frames));
            app.Hooks().renderTick(app);
        }
        ASSERT_GT(wb.m_rmsLevelMv, 0);
        ASSERT_GE(next.count, kFrames);
        ASSERT_TRUE(app.Commands().execute(app.Id(resources::Cmd::StopAudioInput)));
    }
    static shell::MeasurementSequences& Sequences(CApp& app) { return shell::SequencesOf(app); }

    static constexpr int kFrames = 8192;
    AppSession session;
    engine::FakeAudioBackend* fake = nullptr;
};

TEST_F(QuickSweepTest, EndsAfterItsNinthBufferAndPutsTheUsersSettingsBack) {
    Session([&](CApp& app) {
        app.Commands().execute(app.Id(resources::Cmd::RtaMode));
        app.m_autoNotes = 1;
        const Looks before = LooksOf(app);
        Sequences(app).OnQuickSweep();
        EXPECT_EQ(app.m_measurementRunning, 1);
        EXPECT_EQ(app.m_window, engine::kWindowRectangular);
        EXPECT_EQ(app.m_waveform, engine::kLogSweep);
        EXPECT_EQ(app.m_barsPerOctave, 24);
        ASSERT_EQ(fake->openStreamCount(), 1);
        EXPECT_EQ(fake->streams().back().request.framesPerBuffer, 8192u);
        EXPECT_EQ(fake->streams().back().request.sampleRate, app.m_inputSampleRate);

        Deliver(app, 8);
        EXPECT_TRUE(Sequences(app).Runner().Running());
        Deliver(app);
        EXPECT_FALSE(Sequences(app).Runner().Running());
        EXPECT_EQ(Sequences(app).Runner().LastEnd(), SequenceEnd::Completed);
        Looks completed = before;
        completed.modified = true;
        EXPECT_EQ(LooksOf(app), completed);
        EXPECT_EQ(app.m_pView->m_warmupCount, engine::kNoWarmupPending);
        EXPECT_EQ(app.m_pDoc->m_rta[0].m_fftSize, 65536);  // 1/24 octave at 20 Hz
        EXPECT_TRUE(session.messages().messages().empty()) << session.messages().lastText();
        // The notes say how the curve was taken, although the sweep is over when they are written.
        const std::string& notes = app.m_pDoc->m_rta[0].m_notes;
        EXPECT_NE(notes.find("\r\n.4. Data acquired by Quick Sweep\t"), std::string::npos) << notes;
    });
}

// The measured result of a wire: the 1/24-octave levels lie flat from 50 Hz to 15 kHz.
TEST_F(QuickSweepTest, ALoopbackMeasuresFlat) {
    Session([&](CApp& app) {
        app.m_sweepLength = 32768;
        Sequences(app).OnQuickSweep();
        DeliverLoopback(app, 9);
        ASSERT_EQ(Sequences(app).Runner().LastEnd(), SequenceEnd::Completed);
        const CAppDoc& doc = *app.m_pDoc;
        const engine::BandBlock& block = *engine::BandBlockFor(24);
        std::vector<std::pair<double, double>> levels;  // Hz, dB
        for (int slot = block.first; slot < block.first + block.valueCount; ++slot)
            if (const double hz = doc.m_bandCentreHz[slot]; hz >= 50 && hz <= 15000)
                levels.emplace_back(hz, doc.m_rta[0].m_level[slot]);
        ASSERT_GT(levels.size(), 190u);  // 8.2 octaves of 24 bands
        double mean = 0;
        for (const auto& [hz, level] : levels) mean += level / double(levels.size());
        for (const auto& [hz, level] : levels) EXPECT_NEAR(level, mean, 0.5) << hz << " Hz";
    });
}

TEST_F(QuickSweepTest, ACalibrationRunSavesTheCorrectionAndSweepsOnceMoreCorrected) {
    Session([&](CApp& app) {
        app.m_sysCalPending = 1;
        app.m_sysCalUsed = 1;
        Sequences(app).OnQuickSweep();
        EXPECT_EQ(app.m_sysCalUsed, 0) << "measured without the old correction";
        Deliver(app, 9);
        EXPECT_EQ(app.m_sysCalPending, 0);
        EXPECT_EQ(app.m_sysCalUsed, 1);
        EXPECT_EQ(app.m_sysCalFileExists, 1);
        EXPECT_EQ(app.m_relativeMode, 0) << "relative mode went on and off again";
        EXPECT_TRUE(std::filesystem::exists(platform::dataFolder(app.ProgramName()) / CSysCalDoc::kFileName));
        // The tone repeats every buffer: its bin is a multiple of 65536 / 8192.
        EXPECT_GT(app.m_sysCalCurve[1488], 1.0);
        ASSERT_TRUE(Sequences(app).Runner().Running()) << "the corrected sweep";
        Deliver(app, 9);
        EXPECT_FALSE(Sequences(app).Runner().Running());
        EXPECT_EQ(Sequences(app).Runner().LastEnd(), SequenceEnd::Completed);
        EXPECT_EQ(platform::waitCursorDepth(), 0);
    });
}

// A sweep that took in samples that were not numbers or lost a buffer stays
// marked once it has ended, and a calibration run's corrected sweep for what
// its first sweep took in; the next sweep without flaws shows the status the
// mark had covered.
TEST_F(QuickSweepTest, AFinishedSweepStaysMarkedForWhatItTookIn) {
    constexpr const char* kDamaged = "Damaged input: samples that were not numbers are silent in this sweep.";
    constexpr const char* kLost = "Audio dropout: samples are missing from this sweep.";
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        bool calibration;
        float flawedSample;
        unsigned status;
        const char* mark;
    } cases[] = {
        {"a sample not a number", false, nan, 0, kDamaged},
        {"an infinite sample", false, -inf, 0, kDamaged},
        {"a lost buffer", false, 0.1f, engine::kInputOverflow, kLost},
        {"a calibration run's first sweep with a sample not a number", true, nan, 0, kDamaged},
        {"a calibration run's first sweep with a lost buffer", true, 0.1f, engine::kInputOverflow, kLost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session([&](CApp& app) {
            app.Commands().execute(app.Id(resources::Cmd::RtaMode));
            const std::string before = LooksOf(app).status;
            app.m_sysCalPending = c.calibration;
            Sequences(app).OnQuickSweep();
            Deliver(app, 4);
            Deliver(
                app, 1, [&](int n, const std::vector<float>&) { return n == 100 ? c.flawedSample : 0.1f; }, c.status);
            Deliver(app, 4);
            if (c.calibration) {
                ASSERT_TRUE(Sequences(app).Runner().Running()) << "the corrected sweep";
                Deliver(app, 9);
            }
            ASSERT_EQ(Sequences(app).Runner().LastEnd(), SequenceEnd::Completed);
            EXPECT_EQ(LooksOf(app).status, c.mark);

            Sequences(app).OnQuickSweep();
            Deliver(app, 9);
            ASSERT_EQ(Sequences(app).Runner().LastEnd(), SequenceEnd::Completed);
            EXPECT_EQ(LooksOf(app).status, before);
        });
    }
}

// The ways out, each from a calibration run so the pending flag shows too.
struct WayOut {
    const char* name;
    bool refuseStart;
    std::function<void(CApp&, QuickSweepTest&)> afterStart;
    SequenceEnd end;
    const char* message;  // the start of the message shown, if any
};

TEST_F(QuickSweepTest, EveryWayOutLeavesNothingWedged) {
    std::chrono::steady_clock::time_point now{};
    const WayOut cases[] = {
        {"the stream does not start", true, [](CApp&, QuickSweepTest&) {}, SequenceEnd::Failed,
         "The measurement could not be started.\n\nfake audio error -9985"},
        {"the stream stops delivering", false,
         [&](CApp& app, QuickSweepTest& test) {
             test.Deliver(app, 8);
             now += 9s;
             app.Hooks().renderTick(app);
             ASSERT_TRUE(Sequences(app).Runner().Running());
             now += 1s;
             app.Hooks().renderTick(app);
         },
         SequenceEnd::TimedOut, engine::procedures::kWatchdogMessage},
        {"the user stops it", false,
         [](CApp& app, QuickSweepTest& test) {
             test.Deliver(app, 8);
             app.handleCommand(app.Id(resources::Cmd::StopAudioInput));
         },
         SequenceEnd::Cancelled, nullptr},
    };
    for (const WayOut& way : cases) {
        SCOPED_TRACE(way.name);
        session.messages().clear();
        Session([&](CApp& app) {
            Sequences(app).Runner().SetClock([&] { return now; });
            app.Commands().execute(app.Id(resources::Cmd::RtaMode));  // the sweep's start switches to it
            MeasureLive(app);
            app.m_sysCalUsed = 1;  // the correction in force stays
            app.m_sysCalCurve[1488] = 0.5;
            Looks before = LooksOf(app);
            const int peakHold = app.m_peakHold = 1;
            const int bars = app.m_barsPerOctave;
            const int fftSize = app.m_pDoc->m_rta[0].m_fftSize, analyzerFftSize = app.m_analyzerFftSize;
            // The project's records and capture ring, as its file holds them: nothing was measured.
            CAppDoc& doc = *app.m_pDoc;
            doc.m_rta[0].m_notes = "the user's notes";
            const testsupport::RecordsWhole records = testsupport::RecordsWholeOf(doc);
            const double rms = doc.m_rta[0].m_rmsLevelMv;
            doc.m_captureLength = 4096;
            for (int i = 0; i < doc.m_captureLength; ++i) doc.m_captureBuffer[i] = i;
            const std::vector<double> capture(doc.m_captureBuffer.begin(), doc.m_captureBuffer.begin() + 4096);
            app.m_sysCalPending = 1;
            if (way.refuseStart) fake->startResult = -9985;
            Sequences(app).OnQuickSweep();
            way.afterStart(app, *this);
            EXPECT_FALSE(Sequences(app).Runner().Running());
            EXPECT_EQ(Sequences(app).Runner().LastEnd(), way.end);
            EXPECT_EQ(LooksOf(app), before);
            EXPECT_EQ(app.m_peakHold, peakHold);
            EXPECT_EQ(app.m_barsPerOctave, bars);
            EXPECT_EQ(app.m_pDoc->m_rta[0].m_fftSize, fftSize);
            EXPECT_EQ(app.m_analyzerFftSize, analyzerFftSize);
            EXPECT_EQ(testsupport::RecordsChanged(records, testsupport::RecordsWholeOf(doc)), "");
            EXPECT_EQ(doc.m_rta[0].m_rmsLevelMv, rms) << "the meters' reading of the partial sweep";
            EXPECT_EQ(doc.m_captureLength, 4096);
            EXPECT_TRUE(std::equal(capture.begin(), capture.end(), doc.m_captureBuffer.begin()));
            if (way.message) {
                EXPECT_EQ(session.messages().lastText(), way.message);
            } else {
                EXPECT_TRUE(session.messages().messages().empty()) << session.messages().lastText();
            }
            // Nothing stays wedged: the next Quick Sweep starts.
            fake->startResult = 0;
            Sequences(app).OnQuickSweep();
            EXPECT_TRUE(Sequences(app).Runner().Running());
            app.handleCommand(app.Id(resources::Cmd::StopAudioInput));
        });
    }
}

// The user types into the Workbench's notes while the sweep runs: the Stop
// puts back what the sweep gathered and keeps the typing.
TEST_F(QuickSweepTest, WhatTheUserTypesMeanwhileStays) {
    Session([&](CApp& app) {
        CDocRTA& wb = app.m_pDoc->m_rta[0];
        wb.m_notes = "the user's notes";
        const int fftSize = wb.m_fftSize = 16384;
        Sequences(app).OnQuickSweep();
        Deliver(app, 8);
        auto& frame = dynamic_cast<CMainFrame&>(*app.MainWindow());
        frame.ShowRecordNotes(&wb.m_notes, wb.m_notes);
        auto* notes = qobject_cast<QPlainTextEdit*>(
            frame.BarOf(resources::Bar::Notes).qtControl(frame.ControlId(resources::Ctl::Notes)));
        notes->moveCursor(QTextCursor::End);
        testsupport::typeInto(notes, " typed meanwhile");
        app.handleCommand(app.Id(resources::Cmd::StopAudioInput));
        ASSERT_EQ(Sequences(app).Runner().LastEnd(), SequenceEnd::Cancelled);
        EXPECT_EQ(wb.m_notes, "the user's notes typed meanwhile");
        EXPECT_EQ(wb.m_fftSize, fftSize) << "what the sweep changed is put back";
    });
}

TEST_F(QuickSweepTest, TheCommandIsOffWhileTheInputRunsAndTheSweepIsMadeAtTheStreamsRate) {
    Session([&](CApp& app) {
        const platform::CommandId quickSweep = app.Id(resources::Cmd::QuickSweep);
        app.m_inputSampleRate = 48000;
        app.m_outputSampleRate = 44100;
        ASSERT_TRUE(app.Commands().status(quickSweep).enabled());
        ASSERT_TRUE(app.Commands().executeIfEnabled(quickSweep));
        EXPECT_FALSE(app.Commands().status(quickSweep).enabled()) << "the sweep's input runs";
        EXPECT_EQ(app.m_pDoc->m_sweepParams.nyquistHz, 24000.0);
        EXPECT_EQ(fake->streams().back().request.sampleRate, 48000.0);
        Deliver(app, 9);
        EXPECT_TRUE(app.Commands().status(quickSweep).enabled());
        // The generator makes its own table for its own rate.
        EXPECT_EQ(app.m_pDoc->m_sweepTableReady, 0);
    });
}

TEST_F(QuickSweepTest, TheScopeShowsTheSweepsCaptureWithoutATriggerUntilTheNextStart) {
    Session([&](CApp& app) {
        app.m_backgroundColor = 1;
        const platform::Rgb trace = view::kScreenColours[0].curves[0];
        const auto traceLines = [&app, trace] {
            platform::RecordingDrawingContext dc;
            app.m_pView->DrawFrame(dc);
            return std::count_if(dc.Lines().begin(), dc.Lines().end(),
                                 [trace](const auto& line) { return line.pen.color == trace; });
        };
        Sequences(app).OnQuickSweep();
        Deliver(app, 9);
        ASSERT_EQ(Sequences(app).Runner().LastEnd(), SequenceEnd::Completed);
        ASSERT_TRUE(app.Commands().execute(app.Id(resources::Cmd::ScopeMode)));
        // The 0.1 tone never reaches the trigger window, 0.5 to 0.52 at 1 V/div.
        app.m_autoTrigger = 0;
        app.m_voltsPerDiv = 1;
        app.m_pView->m_triggerPos = 96;
        EXPECT_GT(traceLines(), 0);

        // A start of the analyzer triggers again: the same signal shows no trace.
        ASSERT_TRUE(app.Commands().execute(app.Id(resources::Cmd::StartAudioInput)));
        std::vector<float> input(2 * 4096);
        for (size_t n = 0; n < input.size(); ++n)
            input[n] = float(0.1 * std::sin(2 * M_PI * 1000.0 * double(n / 2) / 44100.0));
        ASSERT_TRUE(fake->deliverInput(input.data(), 4096));
        EXPECT_EQ(traceLines(), 0);
        app.Commands().execute(app.Id(resources::Cmd::StopAudioInput));
    });
}

TEST(QuickSweepTestSystem, OnlyMakesAShortSweepForTheGenerator) {
    AppSession session;
    testsupport::FakeSoundCard card;
    session.run(appstate::kKelbBuild, {}, {}, [&](CApp& app) {
        engine::FakeAudioBackend* fake = card.fake;
        app.m_waveform = engine::kSine;
        shell::SequencesOf(app).OnQuickSweep();
        EXPECT_EQ(app.m_sweepLength, 4096);
        EXPECT_EQ(app.m_waveform, engine::kLogSweep);
        EXPECT_EQ(app.m_pDoc->m_sweepTableReady, 1);
        EXPECT_EQ(app.m_measurementRunning, 0);
        EXPECT_TRUE(fake->streams().empty()) << "nothing is played or measured";
    });
}

}  // namespace
