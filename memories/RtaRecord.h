#pragma once
// One stored real-time-analyzer measurement: band levels at all five
// resolutions, the measurement's header, a band marker, meter levels, notes
// and reserved values that files carry.

#include "engine/dsp/BandLevels.h"
#include "engine/dsp/BandTables.h"
#include "memories/RecordIo.h"
#include "platform/core/Archive.h"

#include <array>
#include <string>
#include <vector>

class CAppState;
class CAppDoc;

class CDocRTA {
public:
    static constexpr int kBandSlots = engine::kBandSlots;
    static constexpr int kBandValuesPerSlot = 6;
    static constexpr int kMaxFftSize = 65536;
    static constexpr double kNoLevel = engine::kNoLevel;
    using BandArray = std::array<double, kBandSlots>;

    // Construction values; Attach then takes the application's record version
    // and default SPL calibration.
    CDocRTA();
    void Attach(CAppState* app, CAppDoc* doc, int slot);

    // Stores the record with the application's record version in the current
    // band layout (only the first three items when it holds no data). A value
    // the loading would refuse throws memories::UnwritableValue, or is stored
    // as it is with Unreadable::Store.
    void Serialize(platform::ArchiveWriter& ar, memories::Unreadable unreadable = memories::Unreadable::Refuse);
    // Loads a record. An old-format record carries one spectrum value per FFT
    // bin instead of band data: it is banded into this record's own arrays and
    // the spectrum is handed back in `rawSpectrum` (empty otherwise). Throws
    // platform::ArchiveError on a short or damaged record; the fields read
    // before the failure keep their new values, so callers load into a copy.
    // The rms and peak readings and a marker whose position is not a number
    // load as no reading and no marker.
    void Serialize(platform::ArchiveReader& ar, std::vector<double>& rawSpectrum);

    // Makes this record a copy of the Workbench (the notes bar's text is
    // taken into the Workbench first), present and shown.
    void CopyFromWorkbench();
    // Copies this record onto the Workbench and shows this record.
    void CopyToWorkbench();
    void Clear();

    // Every field but the slot, the back-pointers, the version and the two flags.
    void CopyContentFrom(const CDocRTA& other);
    // Whether the loaded version is below the current band layout (not a number counts as old).
    bool IsOldFormat() const { return !(m_version >= 5.0); }

    int m_slot = 0;
    CAppState* m_pApp = nullptr;
    CAppDoc* m_pDoc = nullptr;
    double m_version = 5.0;
    int m_hasData = 0;
    int m_visible = 0;
    int m_fftSize = 65536;
    int m_sampleRate = 96000;
    double m_xOrigin = 0.0;
    double m_xScale = 0.0;
    double m_binWidth = 0.0;
    BandArray m_level;
    BandArray m_levelSpareA;
    BandArray m_liveLevel;
    BandArray m_levelSpareB;
    BandArray m_spareArrayA;
    BandArray m_spareArrayB;
    std::string m_notes = " ";
    std::string m_scopeNotes = " ";
    double m_spareValueA = 0.0, m_spareValueB = 0.0;
    double m_splCal = 90.0;
    double m_rmsLevelMv = 0.0;
    double m_peakLevelMv = 0.0;
    int m_sweepMeasurement = 0;
    int m_markerSet = 0;
    double m_markerFreq = 0.0;
    double m_markerLevel = 0.0;
    int m_markerX = 0, m_markerY = 0;
    int m_spareIntA = 0, m_spareIntB = 0, m_spareIntC = 0;
    double m_spareValueC = 0.0, m_spareValueD = 0.0;
    std::array<std::string, 5> m_spareTexts;

private:
    template <class Io, class Rec>
    static void VisitHeader(Io& io, Rec& r);
    void ReadBandData(memories::FieldReader& io);
    void BandOldSpectrum(memories::FieldReader& io, std::vector<double>& rawSpectrum);
    void ResetArrays();
    CDocRTA& Workbench() const;
};
