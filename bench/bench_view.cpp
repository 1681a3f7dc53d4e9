// Composing one 1920 x 1080 RTA frame at 1/24 octave into the off-screen
// image and presenting it: with the analyzer stopped (the Workbench and all 20
// memories drawn, as bars and as lines) and with it running at N = 65536
// (the frame analysed, the Workbench and Memories 1 and 2 drawn). At 48 kHz
// with 8192-sample buffers a frame arrives every 171 ms; the budget per frame
// is a few milliseconds.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "memories/AppDoc.h"
#include "memories/DocContext.h"
#include "platform/qt/ImageSurface.h"
#include "state/AppState.h"
#include "view/AppView.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFftSize = 65536;

// Hands the view a new frame at every tick.
class FreshFrames : public view::ViewHost {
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
        app->m_displayMode = 3;
        app->m_barsPerOctave = 24;
        app->m_rtaMinFreq = 20;
        app->m_rtaMaxFreq = 20000;
        app->m_rtaMinDb = -140;
        app->m_rtaMaxDb = 10;
        app->m_backgroundColor = 1;
        app->m_inputSampleRate = 48000;
        app->m_blocksPerFrame = 8;
        app->m_averages = 4;
        app->m_window = 5;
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
    memories::DocContext context{*app};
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

BENCHMARK(BM_RtaFrame_Stopped_21Curves_Bars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtaFrame_Stopped_21Curves_Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtaFrame_Running_N65536)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
