// Composing one 1920 x 1080 frame into the off-screen image and presenting
// it. The RTA at 1/24 octave: with the analyzer stopped (the Workbench and all 20
// memories drawn, as bars and as lines) and with it running at N = 65536
// (the frame analysed, the Workbench and Memories 1 and 2 drawn). At 48 kHz
// with 8192-sample buffers a frame arrives every 171 ms; the budget per frame
// is a few milliseconds.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/InputSelect.h"
#include "memories/AppDoc.h"
#include "platform/qt/ImageSurface.h"
#include "state/AppState.h"
#include "tests/support/memories/NullDocContext.h"
#include "view/AppView.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFftSize = 65536;

// Hands the view a new frame at every tick.
// A host with nothing behind it: no bars, no streams, no correction curves.
class QuietHost : public view::ViewHost {
public:
    std::span<const double> AcquireAnalysisFrame(bool& fresh) override {
        fresh = false;
        return {};
    }
    size_t ReadCaptureRing(std::span<double>) override { return 0; }
    void RequestRenderTick() override {}
    void ShowNotesInNotesBar(std::string_view) override {}
    void SelectBarItem(BarList, int) override {}
    void SetAveragesText(std::string_view) override {}
    void StartAudioInput() override {}
    void StopAudioInput() override {}
    void ComputeBufferSize() override {}
    engine::DbCurveInput MicCalibrationCurve() override { return {}; }
    engine::DbCurveInput HouseCurve() override { return {}; }
};

class FreshFrames : public QuietHost {
public:
    FreshFrames() : m_frame(kFftSize) {
        for (int i = 0; i < kFftSize; ++i) m_frame[i] = 3000 * std::sin(2 * M_PI * 1000.0 * i / 48000.0);
    }
    std::span<const double> AcquireAnalysisFrame(bool& fresh) override {
        fresh = true;
        return m_frame;
    }
    void ShowNotesInNotesBar(std::string_view) override {}
    engine::DbCurveInput MicCalibrationCurve() override { return {}; }
    engine::DbCurveInput HouseCurve() override { return {}; }

private:
    std::vector<double> m_frame;
};

class ImageWindow : public platform::DrawingWindow {
public:
    platform::DrawingContext& WindowContext() override { return m_surface; }
    platform::DcSize ClientSize() const override { return {kWidth, kHeight}; }
    bool IsMinimised() const override { return false; }
    void SetClient(platform::DrawingWindowClient*) override {}

private:
    platform::ImageSurface m_surface{kWidth, kHeight};
};

struct Scene {
    Scene() {
        platform::EnsureGuiApplication();
        app->m_startingUp = 0;
        app->m_displayMode = kRtaDisplay;
        app->m_barsPerOctave = 24;
        app->m_rtaMinFreq = 20;
        app->m_rtaMaxFreq = 20000;
        app->m_rtaMinDb = -140;
        app->m_rtaMaxDb = 10;
        app->m_backgroundColor = 1;
        app->m_inputSampleRate = 48000;
        app->m_blocksPerFrame = 8;
        app->m_averages = 4;
        app->m_window = engine::kWindowBlackHarris2;
        app->m_dvmLevelCal = app->m_dvmLevelCalDefault / 1000;
        doc->OnNewDocument();
        for (int slot = 0; slot < CAppDoc::kRtaRecords; ++slot) {
            CDocRTA& r = doc->m_rta[slot];
            r.m_hasData = r.m_visible = 1;
            r.m_fftSize = kFftSize;
            r.m_binWidth = 48000.0 / kFftSize;
            for (int i = 0; i < CDocRTA::kBandSlots; ++i) r.m_level[i] = -60 - slot - 20 * std::sin(i * 0.05);
        }
        view.AttachWindow(&window);
    }

    std::unique_ptr<CAppState> app = std::make_unique<CAppState>(appstate::kQuorvixBuild, 1u);
    testsupport::NullDocContext context{*app};
    std::unique_ptr<CAppDoc> doc = std::make_unique<CAppDoc>(context);
    ImageWindow window;
    CAppView view{*app, *doc, std::make_unique<FreshFrames>()};
};

void ComposeStopped(benchmark::State& state, bool bars) {
    Scene scene;
    scene.app->m_barMode = bars;
    for (auto _ : state) {
        scene.view.Invalidate();
        scene.view.OnRenderTick();
    }
}

void BM_RtaFrame_Stopped_21Curves_Bars(benchmark::State& state) { ComposeStopped(state, true); }
void BM_RtaFrame_Stopped_21Curves_Lines(benchmark::State& state) { ComposeStopped(state, false); }

void BM_RtaFrame_Running_N65536(benchmark::State& state) {
    Scene scene;
    scene.app->m_barMode = 1;
    scene.app->m_inputRunning = 1;
    for (auto _ : state) scene.view.OnRenderTick();
}

// The oscilloscope at its slowest time base (200 ms/div) and 96 kHz with both
// channels shown: 2 s of stereo input, 384000 ring values, copied from the
// capture ring, searched for a trigger and reduced to one stroke per column
// for each trace, with the meters measuring the newest block. The input
// delivers a buffer every 50 ms at this time base; the budget is 5 ms.
constexpr int kScopeRate = 96000;
constexpr int kRingValues = 1 << 20;
constexpr int kScopeFftSize = 65536, kScopeFramesPerBuffer = 4800;

// The running input: a full ring and a new analysis frame at every tick.
class RunningInput : public QuietHost {
public:
    RunningInput() : m_ring(kRingValues), m_frame(kScopeFftSize) {
        for (int n = 0; n < kRingValues / 2; ++n) {
            m_ring[2 * n] = 0.1 * std::sin(2 * M_PI * 50.0 * n / kScopeRate);
            m_ring[2 * n + 1] = 0.05 * std::sin(2 * M_PI * 440.0 * n / kScopeRate);
        }
        for (int i = 0; i < kScopeFftSize; ++i) m_frame[i] = m_ring[2 * i];
    }
    std::span<const double> AcquireAnalysisFrame(bool& fresh) override {
        fresh = true;
        return m_frame;
    }
    size_t ReadCaptureRing(std::span<double> destination) override {
        const size_t copied = std::min(destination.size(), m_ring.size());  // everything on screen is captured
        std::copy_n(m_ring.begin(), copied, destination.begin());
        return copied;
    }

private:
    std::vector<double> m_ring, m_frame;
};

void BM_ScopeFrame_200msPerDiv_96kHz_LeftAndRight(benchmark::State& state) {
    platform::EnsureGuiApplication();
    auto app = std::make_unique<CAppState>(appstate::kQuorvixBuild, 1u);
    testsupport::NullDocContext context{*app};
    auto doc = std::make_unique<CAppDoc>(context);
    doc->OnNewDocument();
    app->m_startingUp = 0;
    app->m_displayMode = kScopeDisplay;
    app->m_inputRunning = 1;
    app->m_inputSampleRate = kScopeRate;
    app->m_inputFramesPerBuffer = kScopeFramesPerBuffer;
    app->m_msPerDiv = 200;
    app->m_voltsPerDiv = 0.1;
    app->m_scopeInput = engine::kInputBoth;
    app->m_autoTrigger = 1;
    app->m_scopeLineMode = 1;
    app->m_backgroundColor = 1;
    app->m_dvmLevelCal = app->m_dvmLevelCalDefault / 1000;
    app->m_meterLevelInMv = app->m_meterLevelInDb = app->m_meterCrestFactorRatio = app->m_meterCrestFactorInDb = 1;
    app->m_showTimeVoltScales = 1;
    app->m_analyzerFftSize = kScopeFftSize;
    ImageWindow window;
    CAppView view(*app, *doc, std::make_unique<RunningInput>());
    view.AttachWindow(&window);
    for (auto _ : state) view.OnRenderTick();
    const double perScreen = app->m_msPerDiv / 100 * kScopeRate * 2;
    state.counters["ring_values_per_frame"] = perScreen;
    state.counters["values_per_column"] = perScreen / kWidth;
    view.AttachWindow(nullptr);
}

BENCHMARK(BM_RtaFrame_Stopped_21Curves_Bars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtaFrame_Stopped_21Curves_Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtaFrame_Running_N65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScopeFrame_200msPerDiv_96kHz_LeftAndRight)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
