// The view's display-setting commands and their update handlers, and the
// oscilloscope's pan commands. Each command sets one setting, keeps the bar
// control that shows it in step and asks for a redraw.

#include <algorithm>
#include <string>

#include "engine/audio/InputSelect.h"
#include "memories/AppDoc.h"
#include "state/AppState.h"
#include "state/BarLimits.h"
#include "view/AppView.h"

using platform::CmdUI;
using BarList = view::ViewHost::BarList;

namespace {

// The four meter readouts share one toggle handler, and the all-on and all-off commands and their
// check marks walk this list of pointers to members.
constexpr int kMeterFlagsCount = 4;
constexpr int CAppState::*kMeterFlags[kMeterFlagsCount] = {&CAppState::m_meterLevelInMv, &CAppState::m_meterLevelInDb,
                                                           &CAppState::m_meterCrestFactorRatio,
                                                           &CAppState::m_meterCrestFactorInDb};

// How far right the trace may be panned: the ring's half once a capture ran.
constexpr int kPanLimitCaptured = 262144;
// Used while m_captureIndex is at most 1, before any capture has run.
constexpr int kPanLimitEmpty = 65536;

// The step is 40 samples per millisecond of the time base, at least 2, and rounded down to an even
// count. For example, 0.5 ms/div gives 20, 1.23 ms/div gives 49 and then 48, and 0.01 ms/div gives
// 0.4, which is raised to 2. The clamp keeps a huge or negative value inside int range before the
// cast.
int PanStep(double msPerDiv) {
    const int step = std::max(2, static_cast<int>(std::clamp(msPerDiv * 40, 0.0, 1e6)));
    return step / 2 * 2;
}

}  // namespace

void CAppView::OnTimePerDivision(double ms) {
    // The buffer size follows the time base: a running input restarts, and
    // the setting changes only while no stream reads it.
    const bool restart = m_pApp->m_inputRunning != 0;
    // The stop happens before the write and the start after it, and each happens only if input was
    // running on entry, so a stopped input stays stopped.
    if (restart) m_host.StopAudioInput();
    m_pApp->m_msPerDiv = ms;
    if (restart) m_host.StartAudioInput();
    Invalidate();
}

// The item is checked only on exact equality with the stored double, so a time base stored any
// other way checks no item.
void CAppView::OnUpdateTimePerDivision(CmdUI& ui, double ms) const { ui.setCheck(m_pApp->m_msPerDiv == ms); }

void CAppView::OnVoltsPerDivision(double volts) {
    m_pApp->m_voltsPerDiv = volts;
    Invalidate();
}

void CAppView::OnUpdateVoltsPerDivision(CmdUI& ui, double volts) const { ui.setCheck(m_pApp->m_voltsPerDiv == volts); }

// In scope mode the channel also picks the trigger side: Left triggers on left, Right on right,
// and Both leaves the trigger as it was. In the analyzer displays Both is ignored and the analyzer
// input keeps its value, but a redraw is still asked for.
void CAppView::OnDisplayChannel(engine::InputSelect select) {
    CAppState& app = *m_pApp;
    if (app.m_displayMode == kScopeDisplay) {
        app.m_scopeInput = select;
        if (select == engine::kInputLeft) app.m_triggerLeftChannel = 1;
        if (select == engine::kInputRight) app.m_triggerLeftChannel = 0;
    } else if (select != engine::kInputBoth) {
        app.m_analyzerInput = select;
    }
    Invalidate();
}

// Later calls override earlier ones. Both is unchecked and greyed in every display except the
// scope, and the impedance display greys every item without setting any check.
void CAppView::OnUpdateDisplayChannel(CmdUI& ui, engine::InputSelect select) const {
    const DisplayMode mode = m_pApp->m_displayMode;
    if (mode == kScopeDisplay) ui.setCheck(m_pApp->m_scopeInput == select);
    if (mode == kFftDisplay || mode == kRtaDisplay) ui.setCheck(m_pApp->m_analyzerInput == select);
    if (select == engine::kInputBoth && mode != kScopeDisplay) {
        ui.setCheck(0);
        ui.enable(false);
    }
    if (mode == kImpedanceDisplay) ui.enable(false);
}

void CAppView::OnBackgroundColor(int scheme) {
    m_pApp->m_backgroundColor = scheme;
    // The flag is raised before Invalidate, so it is already up when the redraw asked for here
    // runs.
    m_recreateGdi = 1;
    Invalidate();
}

void CAppView::OnUpdateBackgroundColor(CmdUI& ui, int scheme) const {
    ui.setCheck(m_pApp->m_backgroundColor == scheme);
}

// Only a value of exactly 1 switches the meter off; every other value, 0 or not, becomes 1.
void CAppView::OnToggleMeter(int CAppState::*flag) {
    int& on = m_pApp->*flag;
    on = on == 1 ? 0 : 1;
    Invalidate();
}

void CAppView::OnUpdateToggleMeter(CmdUI& ui, int CAppState::*flag) const {
    ui.setCheck(m_pApp->*flag != 0);
    ui.enable(m_pApp->m_displayMode != kImpedanceDisplay);
}

void CAppView::OnMetersAllOn() {
    for (auto flag : kMeterFlags) m_pApp->*flag = 1;
    Invalidate();
}

// Checked only when all four meters are on. OnUpdateMetersAllOff is checked only when none is on,
// so with a mix neither item shows a check.
void CAppView::OnUpdateMetersAllOn(CmdUI& ui) const {
    ui.setCheck(
        std::all_of(std::begin(kMeterFlags), std::end(kMeterFlags), [this](auto flag) { return m_pApp->*flag != 0; }));
    ui.enable(m_pApp->m_displayMode != kImpedanceDisplay);
}

void CAppView::OnMetersAllOff() {
    for (auto flag : kMeterFlags) m_pApp->*flag = 0;
    Invalidate();
}

void CAppView::OnUpdateMetersAllOff(CmdUI& ui) const {
    ui.setCheck(
        std::none_of(std::begin(kMeterFlags), std::end(kMeterFlags), [this](auto flag) { return m_pApp->*flag != 0; }));
    ui.enable(m_pApp->m_displayMode != kImpedanceDisplay);
}

void CAppView::OnTriggerSource(bool left) {
    m_pApp->m_triggerLeftChannel = left ? 1 : 0;
    Invalidate();
}

void CAppView::OnUpdateTriggerSource(CmdUI& ui, bool left) const {
    // The comparison is done as booleans, so any non-zero stored value counts as left.
    ui.setCheck((m_pApp->m_triggerLeftChannel != 0) == left);
    ui.enable(m_pApp->m_displayMode != kImpedanceDisplay);
}

// Unlike OnDisplayChannel, this accepts Both, and it has the host recompute the buffer size before
// the redraw.
void CAppView::OnAnalyzerChannel(engine::InputSelect select) {
    m_pApp->m_analyzerInput = select;
    m_host.ComputeBufferSize();
    Invalidate();
}

void CAppView::OnUpdateAnalyzerChannel(CmdUI& ui, engine::InputSelect select) const {
    ui.setCheck(m_pApp->m_analyzerInput == select);
}

// Stores the value, then moves the bar list's selection to item so the bar control shows the new
// limit.
void CAppView::SetLimit(double& limit, double value, BarList list, int item) {
    limit = value;
    m_host.SelectBarItem(list, item);
    Invalidate();
}

// Each limit refuses a value that would not keep the upper limit above the lower one.
void CAppView::OnHighFrequencyLimit(double hz, int item) {
    // A refused value leaves the limit, the bar selection and the picture as they were, and no
    // redraw is asked for.
    if (appstate::LimitAccepted(appstate::LimitSide::Upper, hz, m_pApp->m_rtaMinFreq))
        SetLimit(m_pApp->m_rtaMaxFreq, hz, BarList::RtaHighFreq, item);
}

void CAppView::OnUpdateHighFrequencyLimit(CmdUI& ui, double hz) const { ui.setCheck(m_pApp->m_rtaMaxFreq == hz); }

void CAppView::OnLowFrequencyLimit(double hz, int item) {
    if (appstate::LimitAccepted(appstate::LimitSide::Lower, hz, m_pApp->m_rtaMaxFreq))
        SetLimit(m_pApp->m_rtaMinFreq, hz, BarList::RtaLowFreq, item);
}

void CAppView::OnUpdateLowFrequencyLimit(CmdUI& ui, double hz) const { ui.setCheck(m_pApp->m_rtaMinFreq == hz); }

void CAppView::OnUpperDbLimit(double db, int item) {
    if (appstate::LimitAccepted(appstate::LimitSide::Upper, db, m_pApp->m_rtaMinDb))
        SetLimit(m_pApp->m_rtaMaxDb, db, BarList::RtaDbTop, item);
}

void CAppView::OnUpdateUpperDbLimit(CmdUI& ui, double db) const { ui.setCheck(m_pApp->m_rtaMaxDb == db); }

void CAppView::OnLowerDbLimit(double db, int item) {
    if (appstate::LimitAccepted(appstate::LimitSide::Lower, db, m_pApp->m_rtaMaxDb))
        SetLimit(m_pApp->m_rtaMinDb, db, BarList::RtaDbBottom, item);
}

void CAppView::OnUpdateLowerDbLimit(CmdUI& ui, double db) const { ui.setCheck(m_pApp->m_rtaMinDb == db); }

// The FFT display's own size, m_fftModeSize, follows the change only while that display is shown;
// a change made in another display leaves it untouched.
void CAppView::OnFftLength(int size, int item) {
    m_pApp->m_analyzerFftSize = size;
    if (m_pApp->m_displayMode == kFftDisplay) m_pApp->m_fftModeSize = size;
    m_host.SelectBarItem(BarList::FftLength, item);
    m_host.ComputeBufferSize();
    Invalidate();
}

void CAppView::OnUpdateFftLength(CmdUI& ui, int size) const { ui.setCheck(m_pApp->m_analyzerFftSize == size); }

void CAppView::OnAverages(int averages) {
    m_pApp->m_averages = averages;
    RestartAveraging();
    // The capture reads the box with every buffer: no redraw is needed.
    m_host.SetAveragesText(std::to_string(averages));
}

void CAppView::OnUpdateAverages(CmdUI& ui, int averages) const { ui.setCheck(m_pApp->m_averages == averages); }

// Example: with trigger index 100, offset -90 and step 20, the offset becomes -110, which is at or
// below -100, so it is set to -98 and the trace starts at sample 100 - 98 = 2.
void CAppView::OnScopePanLeft() {
    m_scopeOffset -= PanStep(m_pApp->m_msPerDiv);
    // The trace never starts before capture sample 2.
    if (m_scopeOffset <= -m_triggerIndex) m_scopeOffset = 2 - m_triggerIndex;
    Invalidate();
}

// The offset is capped at the limit minus one step. After a capture with step 20, it never exceeds
// 262144 - 20 = 262124, however often this is pressed.
void CAppView::OnScopePanRight() {
    const int step = PanStep(m_pApp->m_msPerDiv);
    const int limit = m_captureIndex > 1 ? kPanLimitCaptured : kPanLimitEmpty;
    m_scopeOffset = std::min(m_scopeOffset + step, limit - step);
    Invalidate();
}
