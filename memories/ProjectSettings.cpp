/*
 * Moves the project file's block of 56 application settings between the application and a file,
 * and decides which loaded values the application takes. One ordered field list, ForEachSetting,
 * drives writing, reading and committing, so the stored order and the item numbers are kept in one
 * place. A load reads into a ProjectSettings that starts from the application's values.
 * ClampAnalyzerSettings and RefuseInvalidSettings then clamp or put back values the program cannot
 * run with, and CommitProjectSettings copies the items the load takes into the application. Until
 * that commit, every function here reads the application only through a const reference.
 */
#include "memories/ProjectSettings.h"

#include "engine/audio/InputSelect.h"
#include "engine/audio/Waveform.h"
#include "memories/RecordIo.h"
#include "state/AppState.h"
#include "state/SettingsTable.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <type_traits>

namespace memories {
namespace {

// The block in stored order: f(item number, field of a, same field of b).
// Items 21 and 22 are the impedance limits in the test-system layout.
template <class A, class B, class F>
void ForEachSetting(A& a, B& b, bool testSystem, F&& f) {
    // This call order is the stored layout. Moving or inserting an item changes the file format
    // and shifts the item numbers that IsIgnoredOnLoad and ReadProjectSettings test.
    f(1, a.m_inputSampleRate, b.m_inputSampleRate);
    f(2, a.m_outputSampleRate, b.m_outputSampleRate);
    f(3, a.m_backgroundColor, b.m_backgroundColor);
    f(4, a.m_memoryBarVisible, b.m_memoryBarVisible);
    f(5, a.m_notesBarVisible, b.m_notesBarVisible);
    f(6, a.m_printInColor, b.m_printInColor);
    f(7, a.m_displayBoldLines, b.m_displayBoldLines);
    f(8, a.m_printBoldLines, b.m_printBoldLines);
    f(9, a.m_printMeters, b.m_printMeters);
    f(10, a.m_barsPerOctave, b.m_barsPerOctave);
    f(11, a.m_barMode, b.m_barMode);
    f(12, a.m_rtaGridInFront, b.m_rtaGridInFront);
    f(13, a.m_peakHold, b.m_peakHold);
    f(14, a.m_speedTradeoff, b.m_speedTradeoff);
    f(15, a.m_splMode, b.m_splMode);
    f(16, a.m_analyzerInput, b.m_analyzerInput);
    f(17, a.m_fftModeSize, b.m_fftModeSize);
    f(18, a.m_window, b.m_window);
    f(19, a.m_fftModeWindow, b.m_fftModeWindow);
    f(20, a.m_cpuSpeed, b.m_cpuSpeed);
    // Both pairs are doubles, so the block has the same layout either way. Only the fields that
    // items 21 and 22 fill or commit differ, and that follows the flag the caller passes.
    if (testSystem) {
        f(21, a.m_zMinFreq, b.m_zMinFreq);
        f(22, a.m_zMaxFreq, b.m_zMaxFreq);
    } else {
        f(21, a.m_rtaMinFreq, b.m_rtaMinFreq);
        f(22, a.m_rtaMaxFreq, b.m_rtaMaxFreq);
    }
    f(23, a.m_rtaMinDb, b.m_rtaMinDb);
    f(24, a.m_rtaMaxDb, b.m_rtaMaxDb);
    f(25, a.m_displayMode, b.m_displayMode);
    f(26, a.m_averages, b.m_averages);
    f(27, a.m_rtaBarVisible, b.m_rtaBarVisible);
    f(28, a.m_fftGridInFront, b.m_fftGridInFront);
    f(29, a.m_scopeInput, b.m_scopeInput);
    f(30, a.m_scopeBarVisible, b.m_scopeBarVisible);
    f(31, a.m_msPerDiv, b.m_msPerDiv);
    f(32, a.m_voltsPerDiv, b.m_voltsPerDiv);
    f(33, a.m_triggerLeftChannel, b.m_triggerLeftChannel);
    f(34, a.m_showTimeVoltScales, b.m_showTimeVoltScales);
    f(35, a.m_scopeGridInFront, b.m_scopeGridInFront);
    f(36, a.m_meterLevelInMv, b.m_meterLevelInMv);
    f(37, a.m_meterLevelInDb, b.m_meterLevelInDb);
    f(38, a.m_meterCrestFactorRatio, b.m_meterCrestFactorRatio);
    f(39, a.m_meterCrestFactorInDb, b.m_meterCrestFactorInDb);
    f(40, a.m_generatorBarVisible, b.m_generatorBarVisible);
    f(41, a.m_generatorFrequency, b.m_generatorFrequency);
    f(42, a.m_generatorLevelDb, b.m_generatorLevelDb);
    f(43, a.m_waveform, b.m_waveform);
    f(44, a.m_sweepLength, b.m_sweepLength);
    f(45, a.m_windowX, b.m_windowX);
    f(46, a.m_windowY, b.m_windowY);
    f(47, a.m_windowHeight, b.m_windowHeight);
    f(48, a.m_windowWidth, b.m_windowWidth);
    f(49, a.m_micCalLoaded, b.m_micCalLoaded);
    f(50, a.m_micCalUsed, b.m_micCalUsed);
    f(51, a.m_micCalPath, b.m_micCalPath);
    f(52, a.m_micCalName, b.m_micCalName);
    f(53, a.m_houseCurveLoaded, b.m_houseCurveLoaded);
    f(54, a.m_houseCurveUsed, b.m_houseCurveUsed);
    f(55, a.m_houseCurvePath, b.m_houseCurvePath);
    f(56, a.m_houseCurveName, b.m_houseCurveName);
}

// ReadProjectSettings and IsIgnoredOnLoad both treat every item from this number on as house-curve
// data. They rely on those items coming last in the list.
constexpr int kFirstHouseCurveItem = 53;

template <class Io, class T>
void Transfer(Io& io, T& v) {
    using V = std::remove_const_t<T>;
    // Dispatches on the field's type, with const removed so the writer's const fields match: ints
    // and enums go through i32, doubles through f64, and anything else (the path and name strings)
    // through text.
    if constexpr (std::is_same_v<V, int>)
        io.i32(v);
    else if constexpr (std::is_enum_v<V>)
        io.i32(static_cast<int>(v));  // written only: a load stages the number, not the name
    else if constexpr (std::is_same_v<V, double>)
        io.f64(v);
    else
        io.text(v);
}

// Items never taken from a file: the background colour and the window placement.
bool IsIgnoredOnLoad(int item, const SettingsScope& scope) {
    // In test-system scope, items 21 and 22 are the impedance limits and are never committed.
    // Without houseCurve, items 53 to 56 were never read from the file, so they are skipped too.
    if (item == 3 || (item >= 45 && item <= 48)) return true;
    if (scope.testSystem && (item == 21 || item == 22)) return true;
    return item >= kFirstHouseCurveItem && !scope.houseCurve;
}

using appstate::settings::kBandsPerOctave;
using appstate::settings::kFftSizes;
using appstate::settings::kInputRates;
using appstate::settings::kOutputRates;

// The legal set RefuseInvalidSettings checks the staged display mode against.
constexpr int kDisplayModes[] = {kScopeDisplay, kFftDisplay, kRtaDisplay, kImpedanceDisplay, kArraySimDisplay};
// The log sweep (5) is only ever the waveform while a sweep measurement runs.
constexpr int kStoredWaveforms[] = {engine::kSine,     engine::kSquare,   engine::kPinkNoise, engine::kWhiteNoise,
                                    engine::kTriangle, engine::kSawtooth, engine::kImpulse};
// Powers of two from 2^12 to 2^18. Any other stored length falls back to the application's.
constexpr int kSweepLengths[] = {4096, 8192, 16384, 32768, 65536, 131072, 262144};

// A linear search over a short constant table, true only when v is one of its entries.
bool OneOf(int v, std::span<const int> legal) { return std::find(legal.begin(), legal.end(), v) != legal.end(); }
// Both ends are included: InRange(5, 1, 5) is true.
bool InRange(int v, int first, int last) { return v >= first && v <= last; }

// A pair of limits the program can draw with: finite, ordered and, for
// frequencies, positive. Otherwise both keep the application's values.
void KeepLimitsUnlessValid(double& low, double& high, double currentLow, double currentHigh, bool positive) {
    // NaN fails every comparison, so it is refused. For example, 20 and 20000 pass, while 100 and
    // 50, or 0 and 20000 for a frequency, both revert. The pair reverts together, so an unchecked
    // file value is never paired with the application's partner value.
    const bool valid = std::isfinite(low) && std::isfinite(high) && low < high && (!positive || low > 0.0);
    if (!valid) {
        low = currentLow;
        high = currentHigh;
    }
}

// The two types may differ: the staged number is an int, while the application's field may be a
// named value.
template <class Staged, class Current>
void KeepUnless(bool valid, Staged& value, const Current& current) {
    // A valid value is left as the file gave it. An invalid one takes the application's current
    // value, not a fixed default.
    if (!valid) value = current;
}

// A staged item into its application field. The numbers of named values
// were checked by RefuseInvalidSettings, so each names one.
template <class Field, class Staged>
void Commit(Field& field, const Staged& staged) {
    // An enum field needs an explicit conversion from the staged int. Ints, doubles and strings
    // are assigned directly.
    if constexpr (std::is_enum_v<Field>)
        field = static_cast<Field>(staged);
    else
        field = staged;
}

}  // namespace

void WriteProjectSettings(FieldWriter& io, const CAppState& app) {
    // The application serves as both sides of the list, and the third argument goes unused. The
    // application's own test-system flag picks which frequency limits fill items 21 and 22.
    ForEachSetting(app, app, app.IsTestSystem(), [&](int, const auto& v, const auto&) { Transfer(io, v); });
}

void ReadProjectSettings(FieldReader& io, const CAppState& app, const SettingsScope& scope, ProjectSettings& out) {
    ForEachSetting(out, app, scope.testSystem, [&](int item, auto& staged, const auto& current) {
        // Each item starts as the application's value, so an item that is not read stays as the
        // application holds it.
        staged = current;
        // Items 53 to 56 are the block's last, so skipping them leaves the reader just past item
        // 52.
        if (item < kFirstHouseCurveItem || scope.houseCurve) Transfer(io, staged);
    });
}

void ClampAnalyzerSettings(ProjectSettings& s) {
    // Each limit is clamped into its own band. For example, a minimum of 5 Hz becomes 10 Hz, and a
    // maximum of 90000 Hz becomes 50000 Hz.
    s.m_rtaMinFreq = s.m_rtaMinFreq < 10.0 ? 10.0 : s.m_rtaMinFreq > 10000.0 ? 10000.0 : s.m_rtaMinFreq;
    s.m_rtaMaxFreq = s.m_rtaMaxFreq < 50.0 ? 50.0 : s.m_rtaMaxFreq > 50000.0 ? 50000.0 : s.m_rtaMaxFreq;
    s.m_rtaMinDb = s.m_rtaMinDb < -160.0 ? -160.0 : s.m_rtaMinDb > 10.0 ? 10.0 : s.m_rtaMinDb;
    s.m_rtaMaxDb = s.m_rtaMaxDb < -150.0 ? -150.0 : s.m_rtaMaxDb > 20.0 ? 20.0 : s.m_rtaMaxDb;
    // The bands overlap only from -150 to 10 dB. Equal limits, such as 0 and 0, would leave no
    // range to draw, so both return to -160 and 20.
    if (s.m_rtaMinDb == s.m_rtaMaxDb) {
        s.m_rtaMaxDb = 20.0;
        s.m_rtaMinDb = -160.0;
    }
    if (s.m_displayMode <= 0 || s.m_displayMode >= 10) s.m_displayMode = kRtaDisplay;
    // Counts outside 1 to 100000000, including 0 and negatives, become 1.
    if (s.m_averages <= 0 || s.m_averages > 100000000) s.m_averages = 1;
    if (s.m_rtaBarVisible <= 0 || s.m_rtaBarVisible > 100) s.m_rtaBarVisible = 1;
    if (s.m_barsPerOctave <= 0 || s.m_barsPerOctave > 24) s.m_barsPerOctave = 1;
    if (!OneOf(s.m_inputSampleRate, kInputRates)) s.m_inputSampleRate = 44100;
    if (s.m_outputSampleRate != 44100 && s.m_inputSampleRate != 48000 && s.m_inputSampleRate != 96000)
        s.m_outputSampleRate = 44100;
    if (!InRange(s.m_scopeInput, engine::kInputLeft, engine::kInputSum)) s.m_scopeInput = engine::kInputLeft;
    if (!InRange(s.m_analyzerInput, engine::kInputLeft, engine::kInputSum)) s.m_analyzerInput = engine::kInputLeft;
}

void RefuseInvalidSettings(ProjectSettings& s, const CAppState& app, const SettingsScope& scope) {
    KeepUnless(OneOf(s.m_displayMode, kDisplayModes), s.m_displayMode, app.m_displayMode);
    KeepUnless(OneOf(s.m_barsPerOctave, kBandsPerOctave), s.m_barsPerOctave, app.m_barsPerOctave);
    KeepUnless(OneOf(s.m_inputSampleRate, kInputRates), s.m_inputSampleRate, app.m_inputSampleRate);
    KeepUnless(OneOf(s.m_outputSampleRate, kOutputRates), s.m_outputSampleRate, app.m_outputSampleRate);
    KeepUnless(InRange(s.m_window, engine::kWindowRectangular, engine::kWindowBlackHarris3), s.m_window, app.m_window);
    KeepUnless(InRange(s.m_fftModeWindow, engine::kWindowRectangular, engine::kWindowBlackHarris3), s.m_fftModeWindow,
               app.m_fftModeWindow);
    KeepUnless(InRange(s.m_cpuSpeed, 1, 5), s.m_cpuSpeed, app.m_cpuSpeed);
    KeepUnless(InRange(s.m_speedTradeoff, 0, 2), s.m_speedTradeoff, app.m_speedTradeoff);
    KeepUnless(OneOf(s.m_waveform, kStoredWaveforms), s.m_waveform, app.m_waveform);
    KeepUnless(OneOf(s.m_sweepLength, kSweepLengths), s.m_sweepLength, app.m_sweepLength);
    KeepUnless(OneOf(s.m_fftModeSize, kFftSizes), s.m_fftModeSize, app.m_fftModeSize);
    KeepUnless(InRange(s.m_analyzerInput, engine::kInputLeft, engine::kInputSum), s.m_analyzerInput,
               app.m_analyzerInput);
    KeepUnless(InRange(s.m_scopeInput, engine::kInputLeft, engine::kInputSum), s.m_scopeInput, app.m_scopeInput);
    KeepUnless(InRange(s.m_averages, 1, 100000000), s.m_averages, app.m_averages);
    // In test-system scope, items 21 and 22 filled the impedance fields instead, and those are
    // never committed, so there is nothing here to check.
    if (!scope.testSystem)
        KeepLimitsUnlessValid(s.m_rtaMinFreq, s.m_rtaMaxFreq, app.m_rtaMinFreq, app.m_rtaMaxFreq, true);
    KeepLimitsUnlessValid(s.m_rtaMinDb, s.m_rtaMaxDb, app.m_rtaMinDb, app.m_rtaMaxDb, false);
    // A scale division must be finite and above 0 before the scope can divide by it.
    KeepUnless(std::isfinite(s.m_msPerDiv) && s.m_msPerDiv > 0.0, s.m_msPerDiv, app.m_msPerDiv);
    KeepUnless(std::isfinite(s.m_voltsPerDiv) && s.m_voltsPerDiv > 0.0, s.m_voltsPerDiv, app.m_voltsPerDiv);
    KeepUnless(std::isfinite(s.m_generatorFrequency) && s.m_generatorFrequency >= 0.0, s.m_generatorFrequency,
               app.m_generatorFrequency);
    KeepUnless(std::isfinite(s.m_generatorLevelDb), s.m_generatorLevelDb, app.m_generatorLevelDb);
}

void CommitProjectSettings(const ProjectSettings& s, CAppState& app, const SettingsScope& scope) {
    // The application is the side written to, and the staged block is read from. The flag again
    // chooses between the impedance and analyzer limits for items 21 and 22.
    ForEachSetting(app, s, scope.testSystem, [&](int item, auto& field, const auto& staged) {
        if (!IsIgnoredOnLoad(item, scope)) Commit(field, staged);
    });
}

}  // namespace memories
