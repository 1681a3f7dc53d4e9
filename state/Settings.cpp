// The settings loaders and the writer of the application state, driven by the
// key tables.

#include "engine/audio/InputSelect.h"
#include "engine/audio/Waveform.h"
#include "platform/core/ProfileStore.h"
#include "state/AppState.h"
#include "state/SettingsTable.h"

#include <algorithm>
#include <type_traits>

namespace {

using namespace appstate::settings;

// The field's value decoded from the file, or its default when the key is
// missing, not a number or outside its legal values.
double ReadNumber(const Key& key, const platform::ProfileStore& profile, const CAppState& app) {
    // The default goes through the same Decode as a stored value, because defaults are written in
    // the file's units: a Scaled key with factor 10 and default 500 reads as 50.
    const double byDefault = Decode(key, static_cast<std::uint32_t>(StoredDefault(key, app)));
    const auto stored = profile.readUInt(key.section, key.name);
    if (!stored) return byDefault;
    const double value = Decode(key, *stored);
    // The legal check applies to the decoded value in the field's own units, for example a
    // PlusThousand key stored as 860 is tested as -140.
    return key.legal.Accepts(value) ? value : byDefault;
}

// The value of a number field from the number read. A named value's number
// has passed its key's legal values, so it names one.
template <class Field>
Field FromNumber(double value) {
    // A double does not convert to an enum directly, so the value passes through int.
    if constexpr (std::is_enum_v<Field>)
        return static_cast<Field>(static_cast<int>(value));
    else
        return static_cast<Field>(value);
}

// Keys are assigned in table order. A DefaultFrom key takes its default from another field of
// `app`, so that field must already hold its value when the key is read.
void ReadKeys(std::span<const Key> keys, const platform::ProfileStore& profile, CAppState& app) {
    for (const Key& key : keys) {
        // A WriteOnly key leaves its field as it was before the load.
        if (key.direction == Direction::WriteOnly) continue;
        std::visit(
            [&](auto field) {
                using Field = std::remove_reference_t<decltype(app.*field)>;
                // Text keys take the file's string unchanged, or an empty string when the key is
                // missing, and get no legal check.
                if constexpr (std::is_same_v<Field, std::string>)
                    app.*field = profile.readString(key.section, key.name, "");
                else
                    app.*field = FromNumber<Field>(ReadNumber(key, profile, app));
            },
            key.field);
    }
}

void WriteKeys(std::span<const Key> keys, const CAppState& app, platform::ProfileStore& profile) {
    for (const Key& key : keys) {
        // A ReadOnly key leaves the file's entry as it is.
        if (key.direction == Direction::ReadOnly) continue;
        std::visit(
            [&](auto field) {
                using Field = std::remove_cvref_t<decltype(app.*field)>;
                if constexpr (std::is_same_v<Field, std::string>)
                    profile.writeString(key.section, key.name, app.*field);
                else
                    profile.writeInt(key.section, key.name,
                                     Encode(key, static_cast<double>(app.*field), StoredDefault(key, app)));
            },
            key.field);
    }
}

// A lower limit must lie below its upper limit; a pair that does not takes
// both defaults.
void OrderLimits(std::span<const Key> keys, CAppState& app, RealField low, RealField high) {
    // Equal limits also count as out of order. Both fields of the pair are reset, not just the one
    // that is off, each to its own key's default.
    if (app.*low < app.*high) return;
    for (const Key& key : keys) {
        const auto* field = std::get_if<RealField>(&key.field);
        if (field && (*field == low || *field == high))
            app.** field = Decode(key, static_cast<std::uint32_t>(StoredDefault(key, app)));
    }
}

void OrderAllLimits(std::span<const Key> keys, CAppState& app) {
    // Runs after every key has been read, so both values of each pair come from the file or its
    // defaults.
    OrderLimits(keys, app, &CAppState::m_rtaMinFreq, &CAppState::m_rtaMaxFreq);
    OrderLimits(keys, app, &CAppState::m_fftMinFreq, &CAppState::m_fftMaxFreq);
    OrderLimits(keys, app, &CAppState::m_zMinFreq, &CAppState::m_zMaxFreq);
    OrderLimits(keys, app, &CAppState::m_rtaMinDb, &CAppState::m_rtaMaxDb);
    OrderLimits(keys, app, &CAppState::m_fftMinDb, &CAppState::m_fftMaxDb);
}

}  // namespace

// IsTestSystem picks the loader, and each loader reads the title block before its edition's table.
void CAppState::LoadSettings(const platform::ProfileStore& profile) {
    if (IsTestSystem())
        LoadSettingsKelb(profile);
    else
        LoadSettingsQuorvix3(profile);
}

void CAppState::LoadSettingsQuorvix3(const platform::ProfileStore& profile) {
    ReadKeys(TitleBlockKeys(), profile, *this);
    ReadKeys(AnalyzerKeys(), profile, *this);
    OrderAllLimits(AnalyzerKeys(), *this);

    // These keys are WriteOnly and never read, so each load starts with an offset of one sample,
    // the spectrogram, split and 3-D views off, and the input stopped.
    m_interchannelSampleOffset = 1;
    m_spectrogram = m_splitScreen = m_threeD = 0;
    m_inputRunning = 0;
    if (m_waveform == engine::kLogSweep) m_waveform = engine::kSine;  // the log sweep plays only inside a measurement
}

void CAppState::LoadSettingsKelb(const platform::ProfileStore& profile) {
    ReadKeys(TitleBlockKeys(), profile, *this);
    ReadKeys(TestSystemKeys(), profile, *this);
    OrderAllLimits(TestSystemKeys(), *this);

    // After the table has been read, a fixed set of fields is overwritten, so the file's rates,
    // calibration-file state, RTA and FFT views, scope, meter and generator settings never carry
    // over into this edition.
    m_inputSampleRate = m_outputSampleRate = 44100;
    m_sysCalFileExists = m_sysCalUsed = 0;
    m_showStopWarning = 0;
    m_micCalLoaded = m_micCalUsed = m_houseCurveLoaded = m_houseCurveUsed = 0;
    m_micCalPath.clear();
    m_micCalName.clear();
    m_houseCurvePath.clear();
    m_houseCurveName.clear();
    m_memoryBarVisible = m_notesBarVisible = 1;
    m_autoNotes = 0;
    m_barsPerOctave = 1;
    m_rtaBarVisible = 0;
    m_rtaMinFreq = m_fftMinFreq = 20.0;
    m_rtaMaxFreq = m_fftMaxFreq = 20000.0;
    m_rtaMinDb = m_fftMinDb = -140.0;
    m_rtaMaxDb = m_fftMaxDb = 10.0;
    m_peakHold = 0;
    m_speedTradeoff = 2;
    m_sweepDetectThreshold = 700;
    m_interchannelSampleOffset = 1;
    m_splMode = 0;
    m_spectrogram = m_splitScreen = m_threeD = 0;
    m_inputRunning = 0;
    m_window = m_fftModeWindow = engine::kWindowBlackHarris2;
    m_analyzerInput = engine::kInputLeft;
    m_fftModeSize = m_fftLengthSetting = 8192;
    m_cpuSpeed = 2;
    m_displayMode = kImpedanceDisplay;
    m_averages = 1;
    m_fftBarVisible = 0;
    m_msPerDiv = 2.0;
    m_voltsPerDiv = 0.2;
    m_scopeBarVisible = 1;
    m_scopeDcEstimateL = m_scopeDcEstimateR = m_dcLevel = 0.0;
    m_scopeGridInFront = 0;
    m_scopeLineMode = 1;
    m_scopeRemoveDc = 0;
    m_meterLevelInMv = m_meterLevelInDb = m_meterCrestFactorRatio = m_meterCrestFactorInDb = 0;
    m_showCpuLoad = m_meterLevelInDc = 0;
    m_generatorBarVisible = 1;
    // m_dvmLevelCalDefault is kept in the file's units (its key takes it with scale 1 and factor
    // 1000), so dividing by 1000 gives the value Decode would.
    m_dvmLevelCal = m_dvmLevelCalDefault / 1000.0;
    m_generatorFrequency = 200.0;
    m_generatorLevelDb = -10.0;
    // The same applies to the output calibration: its default is in stored units and its key's
    // factor is 100000000.
    m_outputCalibration = m_outputCalDefault / 100000000.0;
    m_waveform = engine::kSine;
    m_dutyCycle = 0.5;
}

// Writes the title block and then only the running edition's table, so keys that only the other
// edition has are not written.
void CAppState::SaveSettings(platform::ProfileStore& profile) const {
    WriteKeys(TitleBlockKeys(), *this, profile);
    WriteKeys(IsTestSystem() ? TestSystemKeys() : AnalyzerKeys(), *this, profile);
}
