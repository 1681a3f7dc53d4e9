// The bar controls take the settings when the frame is created.

#include "shell/MainFrame.h"
#include "state/AppState.h"

#include <cmath>

using resources::Bar;
using resources::Ctl;

namespace {

// The item whose value equals `value` exactly, else `fallback`.
template <class Steps>
int ItemOf(const Steps& steps, int first, int count, double value, int fallback) {
    for (int i = 0; i < count; ++i)
        if (static_cast<double>(steps[static_cast<std::size_t>(first + i)]) == value) return i;
    return fallback;
}

// The index of `value` in `values`, or -1 (no selection).
int IndexOf(std::initializer_list<int> values, int value) {
    int index = 0;
    for (int candidate : values) {
        if (candidate == value) return index;
        ++index;
    }
    return -1;
}

}  // namespace

void CMainFrame::PresetBarControls() {
    // Level, frequency and range lists: the item of the setting, else a default.
    // The lists take no typing (their edit part is read-only), so no text limit is needed.
    platform::DialogBar& analyzer = BarOf(Bar::Analyzer);
    analyzer.select(ControlId(Ctl::RtaDbTop), ItemOf(m_dbSteps, 0, 18, m_app.m_rtaMaxDb, 2));
    analyzer.select(ControlId(Ctl::RtaDbBottom), ItemOf(m_dbSteps, 1, 18, m_app.m_rtaMinDb, 15));
    analyzer.select(ControlId(Ctl::RtaHighFreq), ItemOf(m_rtaFreqSteps, 0, 10, m_app.m_rtaMaxFreq, 0));
    analyzer.select(ControlId(Ctl::RtaLowFreq), ItemOf(m_rtaFreqSteps, 1, 11, m_app.m_rtaMinFreq, 10));

    platform::DialogBar& fft = BarOf(Bar::Fft);
    fft.select(ControlId(Ctl::FftDbTop), ItemOf(m_dbSteps, 0, 18, m_app.m_fftMaxDb, 0));
    fft.select(ControlId(Ctl::FftDbBottom), ItemOf(m_dbSteps, 1, 18, m_app.m_fftMinDb, 17));
    fft.select(ControlId(Ctl::FftHighFreq), ItemOf(m_rtaFreqSteps, 0, 10, m_app.m_fftMaxFreq, 0));
    fft.select(ControlId(Ctl::FftLowFreq), ItemOf(m_rtaFreqSteps, 1, 11, m_app.m_fftMinFreq, 10));

    platform::DialogBar& impedance = BarOf(Bar::Impedance);
    if (m_app.m_zMaxFreq == 0) m_app.m_zMaxFreq = 20000;
    if (m_app.m_zMinFreq == 0) m_app.m_zMinFreq = 20;
    impedance.select(ControlId(Ctl::ZRange), ItemOf(m_zRangeSteps, 0, 25, m_app.m_maxZ, 7));
    impedance.select(ControlId(Ctl::ZHighFreq), ItemOf(m_zFreqSteps, 0, 11, m_app.m_zMaxFreq, 0));
    // Index 13 is past the last of the 13 items: no selection.
    impedance.select(ControlId(Ctl::ZLowFreq), ItemOf(m_zFreqSteps, 1, 13, m_app.m_zMinFreq, 13));

    // Trigger level and automatic trigger of the oscilloscope bar.
    platform::DialogBar& scope = BarOf(Bar::Scope);
    scope.setSliderRange(ControlId(Ctl::TriggerSlider), -100, 100);
    const double trigger = m_links.triggerPosition ? m_links.triggerPosition() : 0.0;
    scope.setSliderPosition(ControlId(Ctl::TriggerSlider), static_cast<int>(std::trunc(trigger)));
    scope.setCheck(ControlId(Ctl::AutoTrigger), true);

    fft.select(ControlId(Ctl::FftLength), IndexOf({4096, 8192, 16384, 32768, 65536}, m_app.m_fftLengthSetting));
    fft.select(ControlId(Ctl::FftWindow), m_app.m_window);
    analyzer.select(ControlId(Ctl::RtaResolution), IndexOf({1, 3, 6, 12, 24}, m_app.m_barsPerOctave));
    analyzer.select(ControlId(Ctl::SpeedTradeoff), m_app.m_speedTradeoff);
}

void CMainFrame::SyncAnalyzerBar(bool relist) {
    platform::DialogBar& analyzer = BarOf(Bar::Analyzer);
    const int top = ControlId(Ctl::RtaDbTop);
    const int bottom = ControlId(Ctl::RtaDbBottom);
    analyzer.select(top, ItemOf(m_dbSteps, 0, 18, m_app.m_rtaMaxDb, 2));
    analyzer.select(bottom, ItemOf(m_dbSteps, 1, 18, m_app.m_rtaMinDb, 15));
    if (!relist) return;
    // The refill keeps the selected positions.
    analyzer.setItems(top, m_app.m_splMode ? resources::DbSplTopItems() : resources::DbTopItems());
    analyzer.setItems(bottom, m_app.m_splMode ? resources::DbSplBottomItems() : resources::DbBottomItems());
    analyzer.select(ControlId(Ctl::RtaHighFreq), ItemOf(m_rtaFreqSteps, 0, 10, m_app.m_rtaMaxFreq, 0));
    analyzer.select(ControlId(Ctl::RtaLowFreq), ItemOf(m_rtaFreqSteps, 1, 11, m_app.m_rtaMinFreq, -1));
    analyzer.select(ControlId(Ctl::RtaResolution), IndexOf({1, 3, 6, 12, 24}, m_app.m_barsPerOctave));
    analyzer.select(ControlId(Ctl::SpeedTradeoff), m_app.m_speedTradeoff);
    DoDataExchange();
}
