#pragma once
// An application state, a document and a view wired together as the program
// does, with a host that records what the view asked of it.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "memories/AppDoc.h"
#include "platform/core/DrawingWindow.h"
#include "state/AppState.h"
#include "tests/support/RecordingDrawingContext.h"
#include "tests/support/memories/NullDocContext.h"
#include "view/AppView.h"

namespace viewtest {

class RecordingHost : public view::ViewHost {
public:
    std::vector<std::string> notesShown;
    std::vector<std::string> calls;
    std::vector<double> ring;   // the running capture's newest stretch, oldest first
    std::vector<double> frame;  // handed over as a new frame at every tick while not empty
    std::vector<std::pair<BarList, int>> barItems;
    std::string averagesText;

    std::span<const double> AcquireAnalysisFrame(bool& fresh) override {
        fresh = !frame.empty();
        return frame;
    }
    size_t ReadCaptureRing(std::span<double> destination) override {
        const size_t copied = std::min(ring.size(), destination.size());
        std::copy_n(ring.begin(), copied, destination.begin());
        return copied;
    }
    void SelectBarItem(BarList list, int item) override { barItems.emplace_back(list, item); }
    void SetAveragesText(std::string_view text) override { averagesText = text; }
    void StartAudioInput() override { calls.push_back("StartAudioInput"); }
    void ComputeBufferSize() override { calls.push_back("ComputeBufferSize"); }
    void ShowNotesInNotesBar(std::string_view notes) override { notesShown.emplace_back(notes); }
    void RequestRenderTick() override { ++renderTickRequests; }
    int renderTickRequests = 0;
    std::function<void()> onStop;  // runs inside StopAudioInput
    void StopAudioInput() override {
        calls.push_back("StopAudioInput");
        if (onStop) onStop();
    }
    engine::DbCurveInput MicCalibrationCurve() override { return {}; }
    engine::DbCurveInput HouseCurve() override { return {}; }
};

// A window whose context records; the frame is "shown" when PresentOffscreen runs.
class FakeWindow : public platform::DrawingWindow {
public:
    class Context : public platform::RecordingDrawingContext {
    public:
        void PresentOffscreen() override { ++presented; }
        int presented = 0;
    };
    platform::DrawingContext& WindowContext() override { return context; }
    platform::DcSize ClientSize() const override { return {800, 600}; }
    bool IsMinimised() const override { return minimised; }
    void SetClient(platform::DrawingWindowClient*) override {}

    Context context;
    bool minimised = false;
};

// The RTA display at 1/3 octave, 20 Hz to 20 kHz, 0 to -100 dBu, scheme Black,
// analyzer stopped, only the Workbench shown (all its levels empty).
struct ViewWorld {
    explicit ViewWorld(const appstate::EditionBuild& build = appstate::kQuorvixBuild)
        : app(std::make_unique<CAppState>(build, 1u)) {
        app->m_startingUp = 0;
        app->m_displayMode = kRtaDisplay;
        app->m_barsPerOctave = 3;
        app->m_rtaMinFreq = 20;
        app->m_rtaMaxFreq = 20000;
        app->m_rtaMinDb = -100;
        app->m_rtaMaxDb = 0;
        app->m_backgroundColor = 1;
        app->m_inputSampleRate = 48000;
        app->m_splOffsetInt = 160;
        doc->OnNewDocument();
        Workbench().m_fftSize = 65536;
        Workbench().m_binWidth = 48000.0 / 65536;
        view.SetClientSize({800, 600});
    }
    CDocRTA& Workbench() { return doc->m_rta[0]; }
    CDocRTA& Memory(int n) {
        CDocRTA& m = doc->m_rta[n];
        m.m_hasData = m.m_visible = 1;
        m.m_fftSize = 65536;
        m.m_binWidth = 48000.0 / 65536;
        return m;
    }

    std::unique_ptr<CAppState> app;
    testsupport::NullDocContext context{*app};
    std::unique_ptr<CAppDoc> doc = std::make_unique<CAppDoc>(context);
    RecordingHost host;
    CAppView view{*app, *doc, host};
};

// Slot of the 1/3-octave band centred on 1015.9 Hz (edges 905.1 and 1140.4 Hz).
constexpr int kBand1016 = 50 + 19;

}  // namespace viewtest
