// The view's display-setting and pan commands: one table per family, each
// entry the command, the value it stands for and the item of the bar list
// that shows the same value.

#include "shell/commands/ViewCommandBindings.h"

#include "state/AppState.h"
#include "view/AppView.h"

#include <functional>
#include <span>

using resources::Cmd;

namespace {

// One menu choice of a family: the command, the setting it selects and, where a bar list shows
// that setting, the list item the command selects along with it.
struct Choice {
    Cmd cmd;
    double value;
    // -1 is the default for the tables that give no item.
    int item = -1;  // the bar list's item; -1 where no list shows the value
};

// Like the channel, background, trigger and averages tables, this one gives no list items, so its
// command passes only the value.
constexpr Choice kTimePerDivision[] = {
    {Cmd::TimePerDiv005ms, 0.05}, {Cmd::TimePerDiv01ms, 0.1}, {Cmd::TimePerDiv02ms, 0.2},  {Cmd::TimePerDiv05ms, 0.5},
    {Cmd::TimePerDiv1ms, 1},      {Cmd::TimePerDiv2ms, 2},    {Cmd::TimePerDiv5ms, 5},     {Cmd::TimePerDiv10ms, 10},
    {Cmd::TimePerDiv20ms, 20},    {Cmd::TimePerDiv50ms, 50},  {Cmd::TimePerDiv100ms, 100}, {Cmd::TimePerDiv200ms, 200},
};
constexpr Choice kVoltsPerDivision[] = {
    {Cmd::VoltsPerDiv0001, 0.001}, {Cmd::VoltsPerDiv0002, 0.002}, {Cmd::VoltsPerDiv0005, 0.005},
    {Cmd::VoltsPerDiv001, 0.01},   {Cmd::VoltsPerDiv002, 0.02},   {Cmd::VoltsPerDiv005, 0.05},
    {Cmd::VoltsPerDiv01, 0.1},     {Cmd::VoltsPerDiv02, 0.2},     {Cmd::VoltsPerDiv05, 0.5},
    {Cmd::VoltsPerDiv1, 1},        {Cmd::VoltsPerDiv2, 2},        {Cmd::VoltsPerDiv5, 5},
};
// Channel values are engine::InputSelect enumerators held in the double; InputOf turns them back.
constexpr Choice kDisplayChannels[] = {
    {Cmd::DisplayLeft, engine::kInputLeft},         {Cmd::DisplayRight, engine::kInputRight},
    {Cmd::DisplayLeftAndRight, engine::kInputBoth}, {Cmd::DisplayLeftMinusRight, engine::kInputDifference},
    {Cmd::DisplayLeftPlusRight, engine::kInputSum},
};
// The analyzer offers no both-channels entry, unlike the display channels above.
constexpr Choice kAnalyzerChannels[] = {{Cmd::AnalyzerLeft, engine::kInputLeft},
                                        {Cmd::AnalyzerRight, engine::kInputRight},
                                        {Cmd::AnalyzerDifference, engine::kInputDifference},
                                        {Cmd::AnalyzerSum, engine::kInputSum}};
// Background colours are numbered 1 .. 5 and handed to the view as int.
constexpr Choice kBackgrounds[] = {
    {Cmd::BackgroundBlack, 1},     {Cmd::BackgroundWhite, 2},    {Cmd::BackgroundGreen, 3},
    {Cmd::BackgroundLightGray, 4}, {Cmd::BackgroundDarkGray, 5},
};
// Left maps to 1, so the view receives true for the left channel and false for the right.
constexpr Choice kTriggerSources[] = {{Cmd::TriggerLeft, 1}, {Cmd::TriggerRight, 0}};
// Items run 0 .. 9 from the highest limit down, so each item equals its index in this table; e.g.
// HighFreq5k is item 3.
constexpr Choice kHighFrequencies[] = {
    {Cmd::HighFreq50k, 50000, 0}, {Cmd::HighFreq20k, 20000, 1}, {Cmd::HighFreq10k, 10000, 2},
    {Cmd::HighFreq5k, 5000, 3},   {Cmd::HighFreq2k, 2000, 4},   {Cmd::HighFreq1k, 1000, 5},
    {Cmd::HighFreq500, 500, 6},   {Cmd::HighFreq200, 200, 7},   {Cmd::HighFreq100, 100, 8},
    {Cmd::HighFreq50, 50, 9},
};
// Items start at 1 here, 10000 being item 1 and 10 item 10, so item 0 of that list is never chosen
// by these commands.
constexpr Choice kLowFrequencies[] = {
    {Cmd::LowFreq10k, 10000, 1}, {Cmd::LowFreq5k, 5000, 2}, {Cmd::LowFreq2k, 2000, 3}, {Cmd::LowFreq1k, 1000, 4},
    {Cmd::LowFreq500, 500, 5},   {Cmd::LowFreq200, 200, 6}, {Cmd::LowFreq100, 100, 7}, {Cmd::LowFreq50, 50, 8},
    {Cmd::LowFreq20, 20, 9},     {Cmd::LowFreq10, 10, 10},
};
// Upper limits fall in 10 dB steps from +20 (item 0) to -150 (item 17).
constexpr Choice kUpperDbLimits[] = {
    {Cmd::UpperDbPlus20, 20, 0},      {Cmd::UpperDbPlus10, 10, 1},      {Cmd::UpperDb0, 0, 2},
    {Cmd::UpperDbMinus10, -10, 3},    {Cmd::UpperDbMinus20, -20, 4},    {Cmd::UpperDbMinus30, -30, 5},
    {Cmd::UpperDbMinus40, -40, 6},    {Cmd::UpperDbMinus50, -50, 7},    {Cmd::UpperDbMinus60, -60, 8},
    {Cmd::UpperDbMinus70, -70, 9},    {Cmd::UpperDbMinus80, -80, 10},   {Cmd::UpperDbMinus90, -90, 11},
    {Cmd::UpperDbMinus100, -100, 12}, {Cmd::UpperDbMinus110, -110, 13}, {Cmd::UpperDbMinus120, -120, 14},
    {Cmd::UpperDbMinus130, -130, 15}, {Cmd::UpperDbMinus140, -140, 16}, {Cmd::UpperDbMinus150, -150, 17},
};
// The lower list is the upper one shifted 10 dB down: the same items 0 .. 17, running from +10 to
// -160.
constexpr Choice kLowerDbLimits[] = {
    {Cmd::LowerDbPlus10, 10, 0},      {Cmd::LowerDb0, 0, 1},
    {Cmd::LowerDbMinus10, -10, 2},    {Cmd::LowerDbMinus20, -20, 3},
    {Cmd::LowerDbMinus30, -30, 4},    {Cmd::LowerDbMinus40, -40, 5},
    {Cmd::LowerDbMinus50, -50, 6},    {Cmd::LowerDbMinus60, -60, 7},
    {Cmd::LowerDbMinus70, -70, 8},    {Cmd::LowerDbMinus80, -80, 9},
    {Cmd::LowerDbMinus90, -90, 10},   {Cmd::LowerDbMinus100, -100, 11},
    {Cmd::LowerDbMinus110, -110, 12}, {Cmd::LowerDbMinus120, -120, 13},
    {Cmd::LowerDbMinus130, -130, 14}, {Cmd::LowerDbMinus140, -140, 15},
    {Cmd::LowerDbMinus150, -150, 16}, {Cmd::LowerDbMinus160, -160, 17},
};
// Powers of two from 4096 to 65536, items 0 .. 4; each value converts back to int exactly.
constexpr Choice kFftLengths[] = {
    {Cmd::FftLength4k, 4096, 0},   {Cmd::FftLength8k, 8192, 1},   {Cmd::FftLength16k, 16384, 2},
    {Cmd::FftLength32k, 32768, 3}, {Cmd::FftLength64k, 65536, 4},
};
constexpr Choice kAverages[] = {
    {Cmd::Averages1, 1},   {Cmd::Averages2, 2},   {Cmd::Averages5, 5},     {Cmd::Averages10, 10},
    {Cmd::Averages20, 20}, {Cmd::Averages50, 50}, {Cmd::Averages100, 100},
};

// A meter switch: a pointer to the int member of CAppState that the view's toggle handlers
// receive, so one pair of view methods serves all five entries.
struct Toggle {
    Cmd cmd;
    int CAppState::*flag;
};
constexpr Toggle kMeterToggles[] = {
    {Cmd::MeterLevelInMv, &CAppState::m_meterLevelInMv},
    {Cmd::MeterLevelInDbu, &CAppState::m_meterLevelInDb},
    {Cmd::MeterCrestFactorRatio, &CAppState::m_meterCrestFactorRatio},
    {Cmd::MeterCrestFactorDb, &CAppState::m_meterCrestFactorInDb},
    {Cmd::TimeVoltScales, &CAppState::m_showTimeVoltScales},
};

using IdOf = std::function<platform::CommandId(Cmd)>;

// Casts through int, which is exact for the small whole numbers the channel tables hold.
engine::InputSelect InputOf(const Choice& choice) { return static_cast<engine::InputSelect>(int(choice.value)); }

// Binds every command of a family: `command(view, choice)` runs it and
// `update(view, ui, choice)` is its update handler.
template <class Command, class Update>
void BindFamily(const IdOf& id, CAppView& view, std::span<const Choice> family, Command command, Update update) {
    // Each handler holds its own copy of the choice and the callables, so they outlive the loop;
    // the view is captured by reference and must outlive its bindings.
    for (const Choice& choice : family) {
        view.onCommand(id(choice.cmd), [&view, command, choice] { command(view, choice); });
        view.onUpdate(id(choice.cmd), [&view, update, choice](platform::CmdUI& ui) { update(view, ui, choice); });
    }
}

}  // namespace

void BindViewCommands(CAppView& view, resources::Edition edition) {
    // Used only while binding, to turn each command into this edition's id.
    const IdOf id = [edition](Cmd cmd) { return resources::CommandId(edition, cmd); };
    using V = CAppView;
    using Ui = platform::CmdUI;
    using C = const Choice&;
    BindFamily(
        id, view, kTimePerDivision, [](V& v, C c) { v.OnTimePerDivision(c.value); },
        [](V& v, Ui& ui, C c) { v.OnUpdateTimePerDivision(ui, c.value); });
    BindFamily(
        id, view, kVoltsPerDivision, [](V& v, C c) { v.OnVoltsPerDivision(c.value); },
        [](V& v, Ui& ui, C c) { v.OnUpdateVoltsPerDivision(ui, c.value); });
    BindFamily(
        id, view, kDisplayChannels, [](V& v, C c) { v.OnDisplayChannel(InputOf(c)); },
        [](V& v, Ui& ui, C c) { v.OnUpdateDisplayChannel(ui, InputOf(c)); });
    BindFamily(
        id, view, kAnalyzerChannels, [](V& v, C c) { v.OnAnalyzerChannel(InputOf(c)); },
        [](V& v, Ui& ui, C c) { v.OnUpdateAnalyzerChannel(ui, InputOf(c)); });
    BindFamily(
        id, view, kBackgrounds, [](V& v, C c) { v.OnBackgroundColor(int(c.value)); },
        [](V& v, Ui& ui, C c) { v.OnUpdateBackgroundColor(ui, int(c.value)); });
    BindFamily(
        id, view, kTriggerSources, [](V& v, C c) { v.OnTriggerSource(c.value != 0); },
        [](V& v, Ui& ui, C c) { v.OnUpdateTriggerSource(ui, c.value != 0); });
    // The list-backed families pass the item along with the value; their update handlers compare
    // by value alone.
    BindFamily(
        id, view, kHighFrequencies, [](V& v, C c) { v.OnHighFrequencyLimit(c.value, c.item); },
        [](V& v, Ui& ui, C c) { v.OnUpdateHighFrequencyLimit(ui, c.value); });
    BindFamily(
        id, view, kLowFrequencies, [](V& v, C c) { v.OnLowFrequencyLimit(c.value, c.item); },
        [](V& v, Ui& ui, C c) { v.OnUpdateLowFrequencyLimit(ui, c.value); });
    BindFamily(
        id, view, kUpperDbLimits, [](V& v, C c) { v.OnUpperDbLimit(c.value, c.item); },
        [](V& v, Ui& ui, C c) { v.OnUpdateUpperDbLimit(ui, c.value); });
    BindFamily(
        id, view, kLowerDbLimits, [](V& v, C c) { v.OnLowerDbLimit(c.value, c.item); },
        [](V& v, Ui& ui, C c) { v.OnUpdateLowerDbLimit(ui, c.value); });
    // The FFT length travels as a double and is cast back to int for both handlers.
    BindFamily(
        id, view, kFftLengths, [](V& v, C c) { v.OnFftLength(int(c.value), c.item); },
        [](V& v, Ui& ui, C c) { v.OnUpdateFftLength(ui, int(c.value)); });
    BindFamily(
        id, view, kAverages, [](V& v, C c) { v.OnAverages(int(c.value)); },
        [](V& v, Ui& ui, C c) { v.OnUpdateAverages(ui, int(c.value)); });

    // Each handler captures the member pointer by value, e.g. &CAppState::m_meterLevelInMv for
    // MeterLevelInMv.
    for (const Toggle& toggle : kMeterToggles) {
        view.onCommand(id(toggle.cmd), [&view, flag = toggle.flag] { view.OnToggleMeter(flag); });
        view.onUpdate(id(toggle.cmd), [&view, flag = toggle.flag](Ui& ui) { view.OnUpdateToggleMeter(ui, flag); });
    }
    // Meters all on and all off are bound singly, outside the toggle table, each with its own
    // update handler.
    view.onCommand(id(Cmd::MetersAllOn), [&view] { view.OnMetersAllOn(); });
    view.onUpdate(id(Cmd::MetersAllOn), [&view](Ui& ui) { view.OnUpdateMetersAllOn(ui); });
    view.onCommand(id(Cmd::MetersAllOff), [&view] { view.OnMetersAllOff(); });
    view.onUpdate(id(Cmd::MetersAllOff), [&view](Ui& ui) { view.OnUpdateMetersAllOff(ui); });
    // The pan commands are the only ones here bound without an update handler.
    view.onCommand(id(Cmd::ScopePanLeft), [&view] { view.OnScopePanLeft(); });
    view.onCommand(id(Cmd::ScopePanRight), [&view] { view.OnScopePanRight(); });
}
