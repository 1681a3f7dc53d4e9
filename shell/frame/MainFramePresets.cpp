// The bar controls show the settings: when the frame is created, after a
// project load and after a restore of the defaults.

#include "shell/frame/MainFrame.h"
#include "state/AppState.h"
#include "state/BarLimits.h"

#include <cmath>

using resources::Bar;
using resources::Ctl;

void CMainFrame::PresetBarControls() {
    if (m_app.m_zMaxFreq == 0) m_app.m_zMaxFreq = 20000;
    if (m_app.m_zMinFreq == 0) m_app.m_zMinFreq = 20;
    ShowSettingsInBars();

    // Trigger level and automatic trigger of the oscilloscope bar.
    platform::DialogBar& scope = BarOf(Bar::Scope);
    scope.setSliderRange(ControlId(Ctl::TriggerSlider), -100, 100);
    const double trigger = m_links.triggerPosition ? m_links.triggerPosition() : 0.0;
    scope.setSliderPosition(ControlId(Ctl::TriggerSlider), static_cast<int>(std::trunc(trigger)));
    scope.setCheck(ControlId(Ctl::AutoTrigger), true);
}

void CMainFrame::ShowSettingsInBars() {
    SyncAnalyzerBar(true);

    // Level, frequency and range lists: the item of the setting, else a default.
    // The lists take no typing (their edit part is read-only), so no text limit is needed.
    platform::DialogBar& fft = BarOf(Bar::Fft);
    fft.select(ControlId(Ctl::FftDbTop), appstate::kUpperDbList.ItemOf(m_app.m_fftMaxDb, 0));
    fft.select(ControlId(Ctl::FftDbBottom), appstate::kLowerDbList.ItemOf(m_app.m_fftMinDb, 17));
    fft.select(ControlId(Ctl::FftHighFreq), appstate::kHighFreqList.ItemOf(m_app.m_fftMaxFreq, 0));
    fft.select(ControlId(Ctl::FftLowFreq), appstate::kLowFreqList.ItemOf(m_app.m_fftMinFreq, 10));
    fft.select(ControlId(Ctl::FftLength), appstate::ItemOfValue(appstate::kFftLengths, m_app.m_fftLengthSetting));
    fft.select(ControlId(Ctl::FftWindow), m_app.m_window);

    platform::DialogBar& impedance = BarOf(Bar::Impedance);
    impedance.select(ControlId(Ctl::ZRange), appstate::kZRangeList.ItemOf(m_app.m_maxZ, engine::kZRangeDefaultItem));
    impedance.select(ControlId(Ctl::ZHighFreq), appstate::kZHighFreqList.ItemOf(m_app.m_zMaxFreq, 0));
    // Index 13 is past the last of the 13 items: no selection.
    impedance.select(ControlId(Ctl::ZLowFreq), appstate::kZLowFreqList.ItemOf(m_app.m_zMinFreq, 13));
}

void CMainFrame::SyncAnalyzerBar(bool relist) {
    platform::DialogBar& analyzer = BarOf(Bar::Analyzer);
    const int top = ControlId(Ctl::RtaDbTop);
    const int bottom = ControlId(Ctl::RtaDbBottom);
    analyzer.select(top, appstate::kUpperDbList.ItemOf(m_app.m_rtaMaxDb, 2));
    analyzer.select(bottom, appstate::kLowerDbList.ItemOf(m_app.m_rtaMinDb, 15));
    if (!relist) return;
    // The refill keeps the selected positions.
    analyzer.setItems(top, m_app.m_splMode ? resources::DbSplTopItems() : resources::DbTopItems());
    analyzer.setItems(bottom, m_app.m_splMode ? resources::DbSplBottomItems() : resources::DbBottomItems());
    analyzer.select(ControlId(Ctl::RtaHighFreq), appstate::kHighFreqList.ItemOf(m_app.m_rtaMaxFreq, 0));
    analyzer.select(ControlId(Ctl::RtaLowFreq), appstate::kLowFreqList.ItemOf(m_app.m_rtaMinFreq, -1));
    analyzer.select(ControlId(Ctl::RtaResolution),
                    appstate::ItemOfValue(appstate::kBarsPerOctaveItems, m_app.m_barsPerOctave));
    analyzer.select(ControlId(Ctl::SpeedTradeoff), m_app.m_speedTradeoff);
    DoDataExchange();
}
