#pragma once
// The two calibration files kept between runs in the per-user data folder:
// "TestLeads.cal" (magnitude and phase of the test leads per FFT bin) and
// "SoundSys.cal" (the sound-system correction per FFT bin). The curves live in
// the application state; these documents move them to and from the files and
// keep the application's calibration flags in step with the outcome.

#include "platform/core/DocumentBase.h"

#include <filesystem>
#include <optional>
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
    // Reads `count` doubles that must be the whole file: a file of another size is damaged.
    static void ReadWholeLayout(platform::ArchiveReader& ar, double* values, std::size_t count);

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
    // Reads the lead curves and their rate; a failure clears m_testLeadsCalExists. A file
    // of another size than the layout's, a value that is not finite, a negative magnitude
    // or a magnitude of 0 in a bin a test-leads run measures makes the curve file damaged.
    // A rate file that holds no input rate of the program (and not the 0 of an unknown
    // rate) is told, naming it, and the curve is kept with an unknown rate: it corrects no
    // measurement until the leads are calibrated again.
    bool LoadCalibration();

protected:
    void ReadArchive(platform::ArchiveReader& ar) override;
    void CommitLoaded() override;
    void WriteArchive(platform::ArchiveWriter& ar) override;

private:
    int PointCount() const;
    bool SaveRate();
    // The rate beside the curve; nothing when the rate file holds none.
    std::optional<double> ReadRate() const;

    std::filesystem::path m_rateFile;
    std::vector<double> m_stagedMagnitude, m_stagedPhase;
    std::optional<double> m_stagedRate;
};

class CSysCalDoc : public memories::CalibrationDocument {
public:
    static constexpr const char* kFileName = "SoundSys.cal";

    CSysCalDoc(CAppState& app, const std::filesystem::path& folder);

    // Writes the correction curve; sets or clears m_sysCalFileExists by the outcome.
    bool SaveCalibration();
    // Reads the correction curve. A file of another size than the layout's, a value
    // that is not finite or negative, or a 0 in a bin the correction divides by makes
    // the file damaged. A failure clears m_sysCalFileExists and m_sysCalUsed and
    // leaves the curve as it was.
    bool LoadCalibration();

protected:
    void ReadArchive(platform::ArchiveReader& ar) override;
    void CommitLoaded() override;
    void WriteArchive(platform::ArchiveWriter& ar) override;

private:
    int PointCount() const;

    std::vector<double> m_staged;
};
