/*
 * Toggles the application's relative flag, letting the engine turn the view's averaged spectrum
 * into, or back from, its relative form against the stored reference.
 */
#include "shell/commands/RelativeMode.h"

#include "engine/dsp/RelativeSpectrum.h"
#include "memories/AppDoc.h"
#include "shell/app/App.h"
#include "view/AppView.h"

namespace shell {

void ToggleRelativeMode(CApp& app) {
    if (app.m_measurementRunning || !app.m_pView || !app.m_pDoc) return;
    CAppView& view = *app.m_pView;
    // Both engine calls use the FFT size of the RTA Workbench record.
    const int fftSize = app.m_pDoc->m_rta[0].m_fftSize;
    if (app.m_relativeMode) {
        app.m_relativeMode = 0;
        engine::LeaveRelativeMode(view.m_averagedSpectrum, view.m_relativeReference, fftSize);
    } else if (engine::EnterRelativeMode(view.m_averagedSpectrum, view.m_relativeReference, fftSize,
                                         app.m_inputSampleRate)) {
        app.m_relativeMode = 1;
    } else {
        return;  // nothing measured to be relative to
    }
    view.Invalidate();
}

}  // namespace shell
