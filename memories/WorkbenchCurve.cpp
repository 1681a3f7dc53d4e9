#include "memories/WorkbenchCurve.h"

#include "engine/dsp/BandLevelFit.h"
#include "engine/dsp/BandLevels.h"
#include "memories/AppDoc.h"
#include "state/AppState.h"

#include <cmath>
#include <vector>

namespace memories {

void ShowCurveOnWorkbench(CAppDoc& doc, const std::function<float(float log10Hz)>& levelAt) {
    constexpr int kFftSize = 65536;
    const CAppState& app = *doc.m_pApp;
    CDocRTA& wb = doc.m_rta[0];
    if (app.m_inputSampleRate > 0) wb.m_sampleRate = app.m_inputSampleRate;
    wb.m_fftSize = kFftSize;
    wb.m_binWidth = static_cast<double>(wb.m_sampleRate) / kFftSize;

    // The band level of bins of magnitude m is 20 log10(m sqrt(96000 / r) g 1.4295)
    // at a resolution of factor g: this scale puts the bins at the curve's level.
    const engine::BandBlock* block = engine::BandBlockFor(app.m_barsPerOctave);
    const double g = block ? block->resolutionFactor : 1.0;
    const double scale = 1.0 / (std::sqrt(96000.0 / wb.m_sampleRate) * g * engine::kBandLevelFactor);
    std::vector<double> spectrum(kFftSize);
    for (int i = 1; i < kFftSize; ++i) {
        const float db = levelAt(static_cast<float>(std::log10(i * wb.m_binWidth)));
        spectrum[i] = scale * std::pow(10.0, db / 20.0);
    }
    spectrum[0] = spectrum[1];  // no frequency to look up for DC

    engine::BandLevelInput input;
    input.fftSize = kFftSize;
    input.sampleRate = wb.m_sampleRate;
    input.binWidth = wb.m_binWidth;
    input.inputSampleRate = app.m_inputSampleRate;
    input.averagedSpectrum = input.latestSpectrum = spectrum.data();
    // Power averaged over a band is not the curve at its centre where the
    // curve bends or climbs steeply: the bins are fitted to the levels of the
    // bands shown.
    std::vector<double> levels(block ? block->valueCount : 0);
    if (block) {
        for (int j = 0; j < block->valueCount; ++j)
            levels[j] = levelAt(static_cast<float>(std::log10(doc.m_bandCentreHz[block->first + j + 1])));
        engine::FitSpectrumToBandLevels(input, *block, levels, spectrum);
    }
    engine::BandLevels().Update(input, wb.m_level.data(), wb.m_liveLevel.data());
    // Some levels no spectrum of these bins gives: a silent band measured
    // with fewer bins lies below the power floor of this many, and bands
    // above the spectrum read that floor. The bands shown read the curve.
    for (std::size_t j = 0; j < levels.size(); ++j)
        if (std::isfinite(levels[j])) wb.m_level[block->first + j] = levels[j];

    doc.Context().RestoreAveragedSpectrum(spectrum.data(), spectrum.size());
    doc.Context().SkipViewWarmup();
    wb.m_visible = 1;
    doc.Context().InvalidateView();
}

}  // namespace memories
