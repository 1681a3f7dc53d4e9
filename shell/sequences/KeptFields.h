#pragma once
// What the start of a measurement sequence changes, kept so that an end other
// than completed can put it back. A derived struct lists its fields once:
// Fields(app, f) calls f(live field, kept value) for every one of them.

#include "memories/AppDoc.h"
#include "shell/app/App.h"
#include "view/AppView.h"

namespace shell {

template <class Derived>
struct KeptFields {
    void Take(CApp& app) {
        static_cast<Derived*>(this)->Fields(app, [](auto& live, auto& kept) { kept = live; });
    }
    void PutBack(CApp& app) {
        static_cast<Derived*>(this)->Fields(app, [](auto& live, auto& kept) { live = kept; });
    }
};

// The fields the start of every sweep sequence changes: the FFT window, the
// generator's waveform and amplitude, the buffer and capture sizes, the sweep
// counters and the view's pacing. The sweep's finished flag is not among
// them: every end clears it.
struct SweepStartFields {
    engine::FftWindow window{}, fftModeWindow{};
    engine::GeneratorWaveform waveform{}, savedWaveform{};
    int fftModeSize = 0, peakHold = 0;
    double msPerDiv = 0;
    int inputFramesPerBuffer = 0, blocksPerFrame = 0, duplexBufferCount = 0;
    int duplexCapturePosition = 0;
    float generatorAmplitude = 0;
    int captureLength = 0, warmupCount = 0, averageCount = 1;

    template <class F>
    void Fields(CApp& app, F f) {
        f(app.m_window, window), f(app.m_fftModeWindow, fftModeWindow), f(app.m_fftModeSize, fftModeSize);
        f(app.m_waveform, waveform), f(app.m_savedWaveform, savedWaveform), f(app.m_peakHold, peakHold);
        f(app.m_msPerDiv, msPerDiv), f(app.m_inputFramesPerBuffer, inputFramesPerBuffer);
        f(app.m_blocksPerFrame, blocksPerFrame);
        f(app.m_duplexBufferCount, duplexBufferCount), f(app.m_duplexCapturePosition, duplexCapturePosition);
        f(app.m_generatorAmplitude, generatorAmplitude);
        if (CAppDoc* doc = app.m_pDoc) f(doc->m_captureLength, captureLength);
        if (CAppView* view = app.m_pView) f(view->m_warmupCount, warmupCount), f(view->m_averageCount, averageCount);
    }

    // At a sweep's end, after the FFT and buffer sizes were worked out again
    // (which takes the sweep's window): the user's FFT window comes back, and
    // the FFT display keeps its own window and size.
    void GiveBackWindows(CApp& app) const {
        app.m_window = window;
        app.m_fftModeWindow = fftModeWindow;
        app.m_fftModeSize = fftModeSize;
    }
};

}  // namespace shell
