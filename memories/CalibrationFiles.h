#pragma once
// The two calibration files kept between runs in the per-user data folder:
// "TestLeads.cal" (magnitude and phase of the test leads per FFT bin) and
// "SoundSys.cal" (the sound-system correction per FFT bin). The curves live in
// the application state; these documents move them to and from the files and
// keep the application's calibration flags in step with the outcome.

#include "platform/core/DocumentBase.h"

#include <filesystem>
#include <vector>

class CAppState;

namespace memories {

// A calibration file of fixed name in one folder, with the outcome of the
// last save and load.
class CalibrationDocument : public platform::DocumentBase {
public:
    CAppState* m_pApp;
    int m_saveFailed = 0;
    int m_loadFailed = 0;

protected:
    CalibrationDocument(CAppState& app, std::filesystem::path file);
    // The framework's save or open of the file; a failure is reported.
    bool Save();
    bool Load();

private:
    std::filesystem::path m_file;
};

}  // namespace memories

class CDocTestLeadsCal : public memories::CalibrationDocument {
public:
    static constexpr const char* kFileName = "TestLeads.cal";
    // The input rate the curve was measured at (m_leadCalSampleRate) lives
    // beside the curve file as a line of text, "44100": the curve file keeps
    // its fixed layout of 65536 pairs.
    static constexpr const char* kRateFileName = "TestLeads.rate";
    // A curve file with no rate beside it comes from a program that kept
    // none; it measured at 44100 Hz, the test-system edition's one rate.
    static constexpr double kRateOfUnmarkedFiles = 44100;

    CDocTestLeadsCal(CAppState& app, const std::filesystem::path& folder);

    // Writes the lead curves, then their rate; sets or clears
    // m_testLeadsCalExists by the outcome (a rate that could not be written
    // fails the save).
    bool SaveCalibration();
    // Reads the lead curves and their rate; a failure clears m_testLeadsCalExists. A value
    // that is not finite, a negative magnitude, a magnitude of 0 in a bin a test-leads run
    // measures, or a rate that is not a number from 0 (unknown) up makes the file damaged.
    bool LoadCalibration();

protected:
    void ReadArchive(platform::ArchiveReader& ar) override;
    void CommitLoaded() override;
    void WriteArchive(platform::ArchiveWriter& ar) override;

private:
    int PointCount() const;
    bool SaveRate();
    double ReadRate() const;

    std::filesystem::path m_rateFile;
    std::vector<double> m_stagedMagnitude, m_stagedPhase;
    double m_stagedRate = 0;
};

class CSysCalDoc : public memories::CalibrationDocument {
public:
    static constexpr const char* kFileName = "SoundSys.cal";

    CSysCalDoc(CAppState& app, const std::filesystem::path& folder);

    // Writes the correction curve; sets or clears m_sysCalFileExists by the outcome.
    bool SaveCalibration();
    // Reads the correction curve. A correction value that cannot divide (zero,
    // negative, not finite) is not taken: that bin is left uncorrected (1).
    // A failure clears m_sysCalFileExists and m_sysCalUsed.
    bool LoadCalibration();

protected:
    void ReadArchive(platform::ArchiveReader& ar) override;
    void CommitLoaded() override;
    void WriteArchive(platform::ArchiveWriter& ar) override;

private:
    int PointCount() const;

    std::vector<double> m_staged;
};
