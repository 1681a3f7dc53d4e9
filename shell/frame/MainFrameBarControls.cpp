// The analyzer, FFT, impedance and oscilloscope bars' controls: the level,
// frequency and range lists with their spin buttons, the FFT length and
// window, the RTA resolution and speed trade-off, the trigger slider and
// Auto. Limits are accepted or refused by the shared rules (state/BarLimits.h).

#include "shell/frame/MainFrame.h"
#include "state/AppState.h"
#include "state/BarLimits.h"

using platform::ControlNotice;
using resources::Bar;
using resources::Cmd;
using resources::Ctl;

namespace {

// A list with its spin button and the limit it sets; `other` is the opposite
// limit (none for the Z range).
struct LimitControl {
    Bar bar;
    Ctl list;
    Ctl spin;
    const appstate::LimitList& rule;
    double CAppState::*setting;
    double CAppState::*other;
};

const LimitControl kLimitControls[] = {
    {Bar::Analyzer, Ctl::RtaDbTop, Ctl::RtaDbTopSpin, appstate::kUpperDbList, &CAppState::m_rtaMaxDb,
     &CAppState::m_rtaMinDb},
    {Bar::Analyzer, Ctl::RtaDbBottom, Ctl::RtaDbBottomSpin, appstate::kLowerDbList, &CAppState::m_rtaMinDb,
     &CAppState::m_rtaMaxDb},
    {Bar::Analyzer, Ctl::RtaHighFreq, Ctl::RtaHighFreqSpin, appstate::kHighFreqList, &CAppState::m_rtaMaxFreq,
     &CAppState::m_rtaMinFreq},
    {Bar::Analyzer, Ctl::RtaLowFreq, Ctl::RtaLowFreqSpin, appstate::kLowFreqList, &CAppState::m_rtaMinFreq,
     &CAppState::m_rtaMaxFreq},
    {Bar::Impedance, Ctl::ZRange, Ctl::ZRangeSpin, appstate::kZRangeList, &CAppState::m_maxZ, nullptr},
    {Bar::Impedance, Ctl::ZHighFreq, Ctl::ZHighFreqSpin, appstate::kZHighFreqList, &CAppState::m_zMaxFreq,
     &CAppState::m_zMinFreq},
    {Bar::Impedance, Ctl::ZLowFreq, Ctl::ZLowFreqSpin, appstate::kZLowFreqList, &CAppState::m_zMinFreq,
     &CAppState::m_zMaxFreq},
};

}  // namespace

void CMainFrame::BindBarControls() {
    using Kind = ControlNotice::Kind;
    for (const LimitControl& c : kLimitControls) {
        OnNotice(c.bar, ControlId(c.list), Kind::SelectionChanged, [this, &c](const ControlNotice&) {
            platform::DialogBar& bar = BarOf(c.bar);
            const int list = ControlId(c.list);
            const int item = bar.selection(list);
            const double other = c.other ? m_app.*c.other : 0;
            if (!m_app.m_measurementRunning && item >= 0 &&
                appstate::LimitAccepted(c.rule.Side(), c.rule.Value(item), other))
                m_app.*c.setting = c.rule.Value(item);
            else
                bar.select(list, c.rule.ItemOf(m_app.*c.setting, -1));
            RedrawView();
        });
        OnNotice(c.bar, ControlId(c.spin), Kind::SpinStepped, [this, &c](const ControlNotice& notice) {
            if (m_app.m_measurementRunning) return;
            platform::DialogBar& bar = BarOf(c.bar);
            const int list = ControlId(c.list);
            bar.setFocus(list);
            const appstate::SpinStep step =
                appstate::StepLimitList(c.rule, bar.selection(list), notice.delta, c.other ? m_app.*c.other : 0);
            bar.select(list, step.item);
            if (step.store) m_app.*c.setting = c.rule.Value(step.item);
            RedrawView();
        });
    }

    // Lists whose item stands for a value; a choice refused while a sequence runs goes back.
    const auto onChoice = [this](Bar bar, Ctl list, std::function<int()> current, std::function<void(int)> choose) {
        OnNotice(bar, ControlId(list), Kind::SelectionChanged,
                 [this, bar, list, current, choose](const ControlNotice&) {
                     const int item = BarOf(bar).selection(ControlId(list));
                     if (m_app.m_measurementRunning || item < 0)
                         BarOf(bar).select(ControlId(list), current());
                     else
                         choose(item);
                 });
    };
    onChoice(
        Bar::Fft, Ctl::FftLength,
        [this] { return appstate::ItemOfValue(appstate::kFftLengths, m_app.m_fftLengthSetting); },
        [this](int item) {
            m_app.m_fftLengthSetting = appstate::kFftLengths.at(static_cast<std::size_t>(item));
            RedrawView();
        });
    onChoice(
        Bar::Fft, Ctl::FftWindow, [this] { return m_app.m_window; },
        [this](int item) {
            // The combo lists the windows in the order of their codes.
            m_app.m_window = m_app.m_fftModeWindow = static_cast<engine::FftWindow>(item);
            RedrawView();
        });
    // The resolution and the speed change as their menu commands change them:
    // a running analyzer stops and starts again with the new sizes.
    onChoice(
        Bar::Analyzer, Ctl::RtaResolution,
        [this] { return appstate::ItemOfValue(appstate::kBarsPerOctaveItems, m_app.m_barsPerOctave); },
        [this](int item) { m_router.execute(Id(resources::NthCommand(Cmd::RtaResolution1, item))); });
    onChoice(
        Bar::Analyzer, Ctl::SpeedTradeoff, [this] { return m_app.m_speedTradeoff; },
        [this](int item) { m_router.execute(Id(resources::NthCommand(Cmd::SpeedTradeoff20, item))); });

    OnNotice(Bar::Scope, ControlId(Ctl::TriggerSlider), Kind::SliderMoved, [this](const ControlNotice& notice) {
        if (m_links.setTriggerPosition) m_links.setTriggerPosition(notice.position);
        RedrawView();
    });
    OnNotice(Bar::Scope, ControlId(Ctl::AutoTrigger), Kind::Clicked, [this](const ControlNotice&) {
        m_app.m_autoTrigger = BarOf(Bar::Scope).isChecked(ControlId(Ctl::AutoTrigger)) ? 1 : 0;
    });
}

void CMainFrame::RedrawView() {
    if (m_links.invalidateView) m_links.invalidateView();
}
