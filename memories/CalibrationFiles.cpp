#include "memories/CalibrationFiles.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/MessageService.h"
#include "platform/core/NumberText.h"
#include "state/AppState.h"
#include "state/SettingsTable.h"

#include <algorithm>
#include <cmath>

namespace {

int BoundedPointCount(int n) { return std::clamp(n, 0, CAppState::kMaxFftSize); }

// The bins a test-leads run measures: those below half the impedance sweep's FFT size (65536).
// It stores each 5 milliohms above what it measured, so none of them can hold 0 or less; the
// bins above stay as they were (0 in the file of a first run).
constexpr int kMeasuredLeadBins = 65536 / 2;

// The bins of the sound-system curve the spectrum is divided by: those below half the largest
// FFT size, which the calibration run measures. The bins above hold 0 after a first run.
constexpr int kCorrectingSysCalBins = CAppState::kMaxFftSize / 2;

// The rate a lead curve of unknown rate is written with; it corrects no measurement.
constexpr double kUnknownRate = 0;

bool IsInputRate(double rate) {
    return std::ranges::any_of(appstate::settings::kInputRates, [rate](int known) { return rate == known; });
}

// What a calibration file may hold, checked by its reader and its writer alike, so the
// program never writes a file it would refuse at the next start.
void CheckLeadBin(int bin, double magnitude, double phase) {
    const bool measured = bin < kMeasuredLeadBins;
    if (!std::isfinite(magnitude) || magnitude < 0.0 || (measured && magnitude == 0.0) || !std::isfinite(phase))
        throw platform::ArchiveError("damaged test-leads calibration");
}

void CheckSysCalBin(std::size_t bin, double value) {
    const bool divides = bin < std::size_t(kCorrectingSysCalBins);
    if (!std::isfinite(value) || value < 0.0 || (divides && value == 0.0))
        throw platform::ArchiveError("damaged sound-system calibration");
}

std::string RateUnreadableMessage(const std::filesystem::path& rateFile) {
    return rateFile.string() +
           "\nThe file does not hold the input rate the test leads were calibrated at. Their calibration is kept, "
           "but it corrects no measurement until the Test Leads Calibration is run again.";
}

}  // namespace

namespace memories {

CalibrationDocument::CalibrationDocument(CAppState& app, std::filesystem::path file)
    : m_pApp(&app), m_file(std::move(file)) {}

bool CalibrationDocument::Save() {
    const bool saved = OnSaveDocument(m_file.string());
    m_saveFailed = saved ? 0 : 1;
    return saved;
}

bool CalibrationDocument::Load() {
    const bool loaded = OnOpenDocument(m_file.string());
    m_loadFailed = loaded ? 0 : 1;
    return loaded;
}

void CalibrationDocument::ReadWholeLayout(platform::ArchiveReader& ar, double* values, std::size_t count) {
    ar.readDoubles(values, count);
    if (!ar.atEnd()) throw platform::ArchiveError("calibration file longer than its layout");
}

}  // namespace memories

// ---- Test leads --------------------------------------------------------------

CDocTestLeadsCal::CDocTestLeadsCal(CAppState& app, const std::filesystem::path& folder)
    : CalibrationDocument(app, folder / kFileName), m_rateFile(folder / kRateFileName) {}

int CDocTestLeadsCal::PointCount() const { return CAppState::kMaxFftSize; }

bool CDocTestLeadsCal::SaveCalibration() {
    // No rate of an older curve may stay beside a new one.
    std::error_code ignored;
    std::filesystem::remove(m_rateFile, ignored);
    const bool saved = Save() && SaveRate();
    m_pApp->m_testLeadsCalExists = saved ? 1 : 0;
    return saved;
}

bool CDocTestLeadsCal::SaveRate() {
    try {
        platform::writeFileAtomically(m_rateFile, platform::formatNumber("%.0f", m_pApp->m_leadCalSampleRate) + "\n");
        return true;
    } catch (const platform::FileError& error) {
        m_saveFailed = 1;
        platform::showMessage(DocumentBase::saveFailedMessage(m_rateFile.string(), error.reason()));
        return false;
    }
}

std::optional<double> CDocTestLeadsCal::ReadRate() const {
    std::string text;
    try {
        text = platform::readWholeTextFile(m_rateFile, 64);
    } catch (const platform::FileError& error) {
        if (error.kind() == platform::FileError::Kind::NotFound) return kRateOfUnmarkedFiles;
        return std::nullopt;
    }
    const std::optional<double> rate = platform::parseDouble(text);
    if (!rate || !(*rate == kUnknownRate || IsInputRate(*rate))) return std::nullopt;
    return *rate;
}

bool CDocTestLeadsCal::LoadCalibration() {
    const bool loaded = Load();
    if (!loaded) {
        m_pApp->m_testLeadsCalExists = 0;
        return false;
    }
    if (!m_pApp->m_startingUp) m_pApp->m_testLeadsCalExists = 1;
    if (!m_stagedRate) platform::showMessage(RateUnreadableMessage(m_rateFile));
    return true;
}

void CDocTestLeadsCal::WriteArchive(platform::ArchiveWriter& ar) {
    const int n = PointCount();
    std::vector<double> pairs(2 * std::size_t(n));
    for (int i = 0; i < n; ++i) {
        CheckLeadBin(i, m_pApp->m_leadCalMagnitude[i], m_pApp->m_leadCalPhase[i]);
        pairs[2 * i] = m_pApp->m_leadCalMagnitude[i];
        pairs[2 * i + 1] = m_pApp->m_leadCalPhase[i];
    }
    ar.writeDoubles(pairs.data(), pairs.size());
}

void CDocTestLeadsCal::ReadArchive(platform::ArchiveReader& ar) {
    const int n = PointCount();
    std::vector<double> pairs(2 * std::size_t(n));
    ReadWholeLayout(ar, pairs.data(), pairs.size());
    m_stagedMagnitude.resize(n);
    m_stagedPhase.resize(n);
    for (int i = 0; i < n; ++i) {
        const double magnitude = pairs[2 * i], phase = pairs[2 * i + 1];
        CheckLeadBin(i, magnitude, phase);
        m_stagedMagnitude[i] = magnitude;
        m_stagedPhase[i] = phase;
    }
    m_stagedRate = ReadRate();
}

void CDocTestLeadsCal::CommitLoaded() {
    std::copy(m_stagedMagnitude.begin(), m_stagedMagnitude.end(), m_pApp->m_leadCalMagnitude.begin());
    std::copy(m_stagedPhase.begin(), m_stagedPhase.end(), m_pApp->m_leadCalPhase.begin());
    m_pApp->m_leadCalSampleRate = m_stagedRate.value_or(kUnknownRate);
}

// ---- Sound system ------------------------------------------------------------

CSysCalDoc::CSysCalDoc(CAppState& app, const std::filesystem::path& folder)
    : CalibrationDocument(app, folder / kFileName) {}

int CSysCalDoc::PointCount() const { return BoundedPointCount(m_pApp->m_maxFftSize); }

bool CSysCalDoc::SaveCalibration() {
    const bool saved = Save();
    m_pApp->m_sysCalFileExists = saved ? 1 : 0;
    return saved;
}

bool CSysCalDoc::LoadCalibration() {
    const bool loaded = Load();
    if (!loaded) {
        m_pApp->m_sysCalUsed = 0;
        m_pApp->m_sysCalFileExists = 0;
    } else if (!m_pApp->m_startingUp) {
        m_pApp->m_sysCalUsed = 1;
    }
    return loaded;
}

void CSysCalDoc::WriteArchive(platform::ArchiveWriter& ar) {
    for (int i = 0; i < PointCount(); ++i) CheckSysCalBin(i, m_pApp->m_sysCalCurve[i]);
    ar.writeDoubles(m_pApp->m_sysCalCurve.data(), PointCount());
}

void CSysCalDoc::ReadArchive(platform::ArchiveReader& ar) {
    m_staged.resize(PointCount());
    ReadWholeLayout(ar, m_staged.data(), m_staged.size());
    for (std::size_t i = 0; i < m_staged.size(); ++i) CheckSysCalBin(i, m_staged[i]);
}

void CSysCalDoc::CommitLoaded() { std::copy(m_staged.begin(), m_staged.end(), m_pApp->m_sysCalCurve.begin()); }
