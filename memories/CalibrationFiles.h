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

class CDocTestLeadsCal : public platform::DocumentBase {
public:
    static constexpr const char* kFileName = "TestLeads.cal";

    CDocTestLeadsCal(CAppState& app, std::filesystem::path folder);

    // Writes the lead curves; sets or clears m_testLeadsCalExists by the outcome.
    bool SaveCalibration();
    // Reads the lead curves; a failure is reported and clears m_testLeadsCalExists.
    bool LoadCalibration();

    CAppState* m_pApp;
    int m_saveFailed = 0;
    int m_loadFailed = 0;
    int m_pointCount = 65536;

protected:
    void ReadArchive(platform::ArchiveReader& ar) override;
    void CommitLoaded() override;
    void WriteArchive(platform::ArchiveWriter& ar) override;

private:
    int PointCount() const;

    std::filesystem::path m_folder;
    std::vector<double> m_stagedMagnitude, m_stagedPhase;
};

class CSysCalDoc : public platform::DocumentBase {
public:
    static constexpr const char* kFileName = "SoundSys.cal";

    CSysCalDoc(CAppState& app, std::filesystem::path folder);

    // Writes the correction curve; sets or clears m_sysCalFileExists by the outcome.
    bool SaveCalibration();
    // Reads the correction curve. A correction value that cannot divide (zero,
    // negative, not finite) is not taken: that bin is left uncorrected (1).
    // A failure is reported and clears m_sysCalFileExists and m_sysCalUsed.
    bool LoadCalibration();

    CAppState* m_pApp;
    int m_saveFailed = 0;
    int m_loadFailed = 0;

protected:
    void ReadArchive(platform::ArchiveReader& ar) override;
    void CommitLoaded() override;
    void WriteArchive(platform::ArchiveWriter& ar) override;

private:
    int PointCount() const;

    std::filesystem::path m_folder;
    std::vector<double> m_staged;
};
