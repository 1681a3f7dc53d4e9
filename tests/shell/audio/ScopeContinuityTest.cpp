// The oscilloscope reads the capture ring while the audio thread writes it,
// and after a stop the document's copy of it: every trace it draws, on screen
// and on paper, running or frozen, must be one unbroken stretch of the input.
// Through the fake stream library with numbered samples (a buffer thread
// racing the drawing), and through JACK with a sine played back to the input.

#include "memories/AppDoc.h"
#include "resources/Commands.h"
#include "shell/audio/AudioCommands.h"
#include "shell/frame/MainFrame.h"
#include "tests/shell/support/AppOnJack.h"
#include "tests/shell/support/AppSession.h"
#include "tests/shell/support/FakeSoundCard.h"
#include "tests/support/RecordingDrawingContext.h"
#include "tests/support/WaitFor.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/tools/JackXrunWatch.h"
#include "tests/view/PrintFixture.h"
#include "view/AppView.h"
#include "view/ColorSchemes.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>
#include <vector>

using resources::Cmd;

namespace {

using Lines = std::vector<platform::RecordingDrawingContext::Line>;
using namespace std::chrono_literals;

// The right channel's trace: the scope draws it in curve colour 1.
Lines RightTrace(const platform::RecordingDrawingContext& dc, const CApp& app) {
    const platform::Rgb colour =
        dc.IsPrinting() ? view::kPrintColour.curves[1] : view::kScreenColours[app.m_backgroundColor - 1].curves[1];
    Lines trace;
    for (const auto& line : dc.Lines())
        if (line.pen.color == colour) trace.push_back(line);
    return trace;
}

// What one drawing showed: its trace's lines and the breaks `count` found in them.
struct Seen {
    int traces = 0, breaks = 0;
    void Add(const Lines& trace, const std::function<int(const Lines&)>& count) {
        ASSERT_GT(trace.size(), 400u) << "no whole trace drawn";
        ++traces;
        breaks += count(trace);
    }
};

// The picture on screen (running or frozen) and the printed page, each added to `seen`.
void DrawOnScreen(CApp& app, Seen& seen, const std::function<int(const Lines&)>& count) {
    platform::RecordingDrawingContext screen;
    app.m_pView->DrawFrame(screen);
    seen.Add(RightTrace(screen, app), count);
}
void DrawOnPaper(CApp& app, Seen& seen, const std::function<int(const Lines&)>& count) {
    const viewtest::RecordedPage page(*app.m_pView, viewtest::kLetterPortrait);
    seen.Add(RightTrace(page, app), count);
}

// The oscilloscope at 1 ms/div (480 frames, one line to each) showing the
// right channel alone, `pixelsPerUnit` rows for one unit of input.
void ShowScope(CApp& app, int rate, double pixelsPerUnit) {
    app.m_displayMode = kScopeDisplay;
    app.m_msPerDiv = 1;
    app.m_inputSampleRate = rate;
    app.m_cpuSpeed = 3;
    app.m_scopeInput = engine::kInputRight;
    app.m_triggerLeftChannel = 1;
    app.m_autoTrigger = 1;
    app.m_scopeLineMode = 1;
    app.m_scopeRemoveDc = 0;
    app.m_inputGainOn = 0;
    app.m_printInColor = 1;
    app.m_scopeVoltsFactor = 1;
    app.m_dvmLevelCal = 1;
    app.m_pView->SetClientSize({800, 600});
    app.m_voltsPerDiv = 600 / pixelsPerUnit;
}

// A trace of numbered samples, oldest at the left, climbs by the same rows
// from one frame to the next, give or take the rounding; read across the
// capture position it turns back down or leaps by thousands of frames. Drawn
// newest first, it falls all the way: every step is a break.
int RampBreaks(const Lines& trace) {
    std::vector<int> steps;
    for (const auto& line : trace) steps.push_back(line.to.y - line.from.y);
    std::vector<int> sorted = steps;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    const int usual = sorted[sorted.size() / 2];
    if (usual >= 0) return static_cast<int>(steps.size());  // rows grow downwards: the numbers fall to the right
    return static_cast<int>(
        std::count_if(steps.begin(), steps.end(), [&](int s) { return std::abs(s - usual) > std::abs(usual); }));
}

TEST(ScopeContinuity, NumberedSamplesTraceUnbrokenWhileBuffersArriveFrozenAndPrinted) {
    testsupport::FakeSoundCard audio;
    engine::FakeAudioBackend*& fake = audio.fake;
    AppSession session;
    const bool ran = session.run(appstate::kQuorvixBuild, {"--no-splash"}, {}, [&fake](CApp& app) {
        ASSERT_TRUE(app.m_pView && app.m_pDoc && fake);
        ShowScope(app, 48000, 6);
        ASSERT_TRUE(app.Commands().execute(app.Id(Cmd::StartAudioInput)));
        ASSERT_EQ(app.m_inputRunning, 1);
        // 16320 values at 1 ms/div; buffers of 700 frames end all over them,
        // now and then in the first screen (after 12, 35 and 47 buffers: 481,
        // 41 and 521 values in).
        ASSERT_EQ(app.m_pDoc->m_captureLength, 16320);
        constexpr unsigned long kFrames = 700;
        constexpr int kBuffers = 47;

        // Left silent, right the frame's number. The first buffer comes before
        // any drawing; each other one waits for a frame drawn since the one
        // before, so the drawing meets every position.
        std::vector<float> buffer(2 * kFrames, 0.0f);
        float number = 0;
        const auto deliver = [&] {
            for (size_t k = 1; k < buffer.size(); k += 2) buffer[k] = ++number;
            fake->deliverInput(buffer.data(), kFrames);
        };
        deliver();
        std::atomic<int> drawn{0};
        std::atomic<bool> done{false};
        std::thread writer([&] {
            for (int b = 1; b < kBuffers; ++b) {
                const int seen = drawn.load(std::memory_order_acquire);
                testsupport::waitFor([&] { return drawn.load(std::memory_order_acquire) > seen; }, 30s,
                                     [] { std::this_thread::yield(); });
                deliver();
            }
            done.store(true, std::memory_order_release);
        });
        Seen running;
        while (!done.load(std::memory_order_acquire)) {
            DrawOnScreen(app, running, RampBreaks);
            drawn.fetch_add(1, std::memory_order_release);
        }
        writer.join();
        EXPECT_GE(running.traces, kBuffers - 1);
        EXPECT_EQ(running.breaks, 0) << "in " << running.traces << " running traces";

        ASSERT_TRUE(app.Commands().execute(app.Id(Cmd::StopAudioInput)));
        Seen frozen;
        DrawOnScreen(app, frozen, RampBreaks);
        DrawOnPaper(app, frozen, RampBreaks);
        EXPECT_EQ(frozen.breaks, 0);
        app.m_pDoc->SetModifiedFlag(false);  // no question when the window closes
    });
    EXPECT_TRUE(ran);
}

// A sampled sine satisfies x[k-1] + x[k+1] = 2 cos(w) x[k], and so do the
// steps between its rows; rounding to rows (on paper, to the page's logical
// units) leaves a few rows, a splice thousands.
std::function<int(const Lines&)> SineBreaks(double radiansPerFrame) {
    return [twoCos = 2 * std::cos(radiansPerFrame)](const Lines& trace) {
        int breaks = 0;
        for (size_t k = 1; k + 1 < trace.size(); ++k) {
            const auto step = [&](size_t i) { return double(trace[i].to.y - trace[i].from.y); };
            if (std::abs(step(k - 1) + step(k + 1) - twoCos * step(k)) > 30) ++breaks;
        }
        return breaks;
    };
}

TEST(ScopeContinuityOnJack, SineTracesUnbrokenWhileJackWritesFrozenAndPrinted) {
    const char* server = tests::AppOnJack::Server();
    if (!server) AUDIO_SET_UP_MISSING("no JACK dummy server (JACK_DEFAULT_SERVER unset)");
    tests::AppOnJack jack(appstate::kQuorvixBuild, "qv-scope", [](const std::string&) { return true; });
    ASSERT_TRUE(jack.Started()) << jack.messages.lastText();
    CApp& app = *jack.app;
    const std::string client = "qv-scope-" + std::to_string(getpid());
    app.m_waveform = engine::kSine;
    app.m_generatorFrequency = 250;
    app.m_pFrame->ShowGeneratorFrequency();  // the generator takes its frequency from the bar
    ASSERT_TRUE(app.Commands().execute(app.Id(Cmd::GeneratorOnOff)));
    ASSERT_EQ(app.m_generatorOn, 1) << jack.messages.lastText();
    // About a million rows a unit: a frame's step is thousands of rows.
    ShowScope(app, jack.rate, 1e6 / app.m_generatorAmplitude);
    const auto breaks = SineBreaks(2 * std::numbers::pi * 250 / jack.rate);
    const engine::InputCapture& capture = shell::AudioCommandsOf(app).Engine().Capture();

    // Seen again when the server had an xrun meanwhile (a loaded machine, not the program).
    Seen running, frozen;
    tests::JackXrunWatch(server).RunWithoutXrun([&] {
        running = frozen = Seen{};
        ASSERT_TRUE(app.Commands().execute(app.Id(Cmd::StartAudioInput)));
        ASSERT_EQ(app.m_inputRunning, 1) << jack.messages.lastText();
        ASSERT_TRUE(tests::JackTestClient(server).connectLoopback(client));
        // The ring holds nothing but the sine from here on.
        const std::uint64_t wired = capture.BuffersCaptured();
        ASSERT_TRUE(testsupport::waitFor([&] { return capture.BuffersCaptured() > wired + 12; }));
        while (running.traces < 60) {
            const std::uint64_t buffers = capture.BuffersCaptured();
            DrawOnScreen(app, running, breaks);
            ASSERT_TRUE(testsupport::waitFor([&] { return capture.BuffersCaptured() > buffers; }));
        }
        ASSERT_TRUE(app.Commands().execute(app.Id(Cmd::StopAudioInput)));
        DrawOnScreen(app, frozen, breaks);
        DrawOnPaper(app, frozen, breaks);
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(running.breaks, 0) << "in " << running.traces << " running traces";
    EXPECT_EQ(frozen.breaks, 0);
    app.Commands().execute(app.Id(Cmd::GeneratorOnOff));
    EXPECT_TRUE(jack.messages.messages().empty()) << jack.messages.lastText();
}

}  // namespace
