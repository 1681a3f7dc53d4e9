/*
 * Binds the Relative Mode command and toggles it by rescaling the view's averaged spectrum in
 * place against a reference spectrum that is also kept in the view.
 */
#include "shell/RelativeMode.h"

#include "engine/dsp/SpectrumCorrections.h"
#include "memories/AppDoc.h"
#include "shell/App.h"
#include "state/DisplayMode.h"
#include "view/AppView.h"

#include <algorithm>
#include <cmath>

void BindRelativeMode(CApp& app) {
    const platform::CommandId id = app.Id(resources::Cmd::RelativeMode);
    app.onCommand(id, [&app] { shell::ToggleRelativeMode(app); });
    app.onUpdate(id, [&app](platform::CmdUI& ui) {
        // Enabled only in the FFT and RTA displays; elsewhere the check shows off even while the
        // mode is on.
        const bool spectrum = app.m_displayMode == kFftDisplay || app.m_displayMode == kRtaDisplay;
        ui.enable(spectrum);
        ui.setCheck(spectrum && app.m_relativeMode != 0);
    });
}

namespace shell {

void ToggleRelativeMode(CApp& app) {
    if (app.m_measurementRunning || !app.m_pView || !app.m_pDoc) return;
    CAppView& view = *app.m_pView;
    std::vector<double>& reference = view.m_relativeReference;
    std::vector<double>& averaged = view.m_averagedSpectrum;
    // Bins are limited to half the Workbench RTA FFT size and to both vectors' sizes, so no index
    // runs past either vector.
    const size_t bins = std::min(
        {static_cast<size_t>(std::max(0, app.m_pDoc->m_rta[0].m_fftSize / 2)), reference.size(), averaged.size()});
    if (app.m_relativeMode) {
        app.m_relativeMode = 0;
        // Multiplies by the same divisor that switching on divided by, turning the averaged
        // spectrum back.
        for (size_t i = 0; i < bins; ++i) averaged[i] *= engine::SafeDivisor(reference[i]);
        view.Invalidate();
        return;
    }
    // Example: at an input rate of 48000, lo is 93 and hi is 375, so the mean spans bins 93 to
    // 374; both limits are capped at bins.
    const size_t lo = std::min(bins, static_cast<size_t>(std::max(0, app.m_inputSampleRate / 512)));
    const size_t hi = std::min(bins, static_cast<size_t>(std::max(0, app.m_inputSampleRate / 128)));
    double sum = 0;
    for (size_t i = lo; i < hi; ++i) sum += averaged[i];
    const double mean = hi > lo ? sum / double(hi - lo) : 0.0;
    // A zero, negative, NaN or infinite mean returns with the mode still off and both vectors
    // unchanged.
    if (!(mean > 0) || !std::isfinite(mean)) return;
    app.m_relativeMode = 1;
    for (size_t i = 0; i < bins; ++i) {
        // The reference is the averaged spectrum scaled so that its mean over that band is 1.
        reference[i] = averaged[i] / mean;
        averaged[i] /= engine::SafeDivisor(reference[i]);
    }
    view.Invalidate();
}

}  // namespace shell
