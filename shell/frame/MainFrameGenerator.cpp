// The generator bar: the frequency and level spins (Shift an octave or 10 dB,
// Ctrl 1 Hz or 0.1 dB), the test system's impedance-sweep level, and which
// edit lost the focus last. Every value stays within its bounds
// (state/GeneratorSteps.h); text that is no number keeps the value in force,
// and the impedance-sweep level's edit shows no level that is not in force.

#include "engine/dsp/DisplayRounding.h"
#include "platform/core/NumberText.h"
#include "platform/qt/DataExchange.h"
#include "shell/frame/MainFrame.h"
#include "state/AppState.h"
#include "state/GeneratorSteps.h"

using platform::ControlNotice;
using resources::Bar;
using resources::Ctl;

namespace {

appstate::SpinKeys KeysOf(const ControlNotice& notice) { return {notice.delta <= 0, notice.shift, notice.ctrl}; }

}  // namespace

std::optional<double> CMainFrame::GeneratorEditValue(Ctl edit) {
    platform::DialogBar& generator = BarOf(Bar::Generator);
    generator.setFocus(ControlId(edit));
    return appstate::GeneratorEditValue(generator.text(ControlId(edit)));
}

void CMainFrame::RefocusLastGeneratorEdit() {
    if (!m_lastGeneratorEdit) return;
    platform::DialogBar& generator = BarOf(Bar::Generator);
    generator.setFocus(ControlId(*m_lastGeneratorEdit));
    generator.selectAllText(ControlId(*m_lastGeneratorEdit));
}

void CMainFrame::BindGeneratorBar() {
    using Kind = ControlNotice::Kind;
    for (Ctl edit : {Ctl::GeneratorFrequency, Ctl::GeneratorLevel})
        OnNotice(Bar::Generator, ControlId(edit), Kind::FocusLost,
                 [this, edit](const ControlNotice&) { m_lastGeneratorEdit = edit; });

    OnNotice(Bar::Generator, ControlId(Ctl::GeneratorFrequencySpin), Kind::SpinStepped,
             [this](const ControlNotice& notice) {
                 if (m_app.m_measurementRunning) return;
                 const double typed = GeneratorEditValue(Ctl::GeneratorFrequency).value_or(m_app.m_generatorFrequency);
                 const double from = appstate::FrequencyToStepFrom(typed, m_app.m_generatorFrequency);
                 m_app.m_generatorFrequency =
                     appstate::StepGeneratorFrequency(from, KeysOf(notice), m_app.m_outputSampleRate);
                 m_app.m_sineFrequency = m_app.m_generatorFrequency;
                 DoDataExchange();
                 if (m_app.m_generatorOn && m_links.restartGenerator) m_links.restartGenerator();
             });
    OnNotice(Bar::Generator, ControlId(Ctl::GeneratorLevelSpin), Kind::SpinStepped,
             [this](const ControlNotice& notice) {
                 if (m_app.m_measurementRunning) return;
                 const double typed = GeneratorEditValue(Ctl::GeneratorLevel).value_or(m_app.m_generatorLevelDb);
                 m_app.m_generatorLevelDb = appstate::StepLevel(typed, KeysOf(notice), appstate::kGeneratorLevelBounds);
                 DoDataExchange();
                 if (m_links.takeGeneratorLevel) m_links.takeGeneratorLevel();
             });
    OnNotice(Bar::Generator, ControlId(Ctl::ZSweepLevelSpin), Kind::SpinStepped, [this](const ControlNotice& notice) {
        if (m_app.m_measurementRunning) return;
        const double typed = GeneratorEditValue(Ctl::ZSweepLevel).value_or(m_app.m_zSweepLevelDb);
        m_app.m_zSweepLevelDb = appstate::StepZSweepLevel(typed, KeysOf(notice));
        DoDataExchange();
    });
    // The impedance-sweep level (the test system's only) is taken as it is typed.
    const int zSweepLevel = ControlId(Ctl::ZSweepLevel);
    OnNotice(Bar::Generator, zSweepLevel, Kind::TextChanged, [this](const ControlNotice&) {
        if (m_edition == resources::Edition::Kelb) TakeTypedZSweepLevel();
    });
    // An edit ends with Return or when the focus leaves; text left unfinished
    // ("-") gives way to the level in force.
    for (Kind end : {Kind::ReturnPressed, Kind::FocusLost})
        OnNotice(Bar::Generator, zSweepLevel, end, [this](const ControlNotice&) { ShowZSweepLevelInForce(); });
}

// Each number typed is the level at once, 0 dBu included; a number still
// being typed ("-", "1e") waits. A level beyond what the sweep plays, or a
// text that is no number, is refused: the level held before the edit began
// comes back, shown and selected so that the next key replaces it.
void CMainFrame::TakeTypedZSweepLevel() {
    platform::DialogBar& generator = BarOf(Bar::Generator);
    const int id = ControlId(Ctl::ZSweepLevel);
    if (!m_zSweepLevelBeforeEdit) m_zSweepLevelBeforeEdit = m_app.m_zSweepLevelDb;
    const double held = *m_zSweepLevelBeforeEdit;
    const std::string text = generator.text(id);
    if (platform::isNumberBeingTyped(text)) return;
    const std::optional<double> typed = appstate::GeneratorEditValue(text);
    const double level = typed ? engine::RoundTo5Significant(*typed) + 0.0 : 0.0;  // + 0.0: "-0" is 0 dBu
    const auto [lowest, highest] = appstate::kZSweepLevelBounds;
    double unused = 0;  // outlives the exchange, which puts it back when it refuses the text
    const bool taken = generator.updateData(true, [&](platform::DataExchange& dx) {
        if (typed) {
            dx.range(id, level, lowest, highest);
            return;
        }
        dx.text(id, unused);  // refuses the text with the framework's own message
    });
    m_app.m_zSweepLevelDb = taken ? level : held;
    if (taken) return;
    ShowZSweepLevel();
    generator.selectAllText(id);
}

void CMainFrame::ShowZSweepLevel() {
    m_zSweepLevelBeforeEdit.reset();
    // Quorvix's generator bar has no impedance-sweep level: the text goes nowhere there.
    BarOf(Bar::Generator).setText(ControlId(Ctl::ZSweepLevel), platform::formatNumber("%0.1f", m_app.m_zSweepLevelDb));
}

void CMainFrame::ShowZSweepLevelInForce() {
    m_zSweepLevelBeforeEdit.reset();
    const auto typed = appstate::GeneratorEditValue(BarOf(Bar::Generator).text(ControlId(Ctl::ZSweepLevel)));
    if (!typed || engine::RoundTo5Significant(*typed) != m_app.m_zSweepLevelDb) ShowZSweepLevel();
}
