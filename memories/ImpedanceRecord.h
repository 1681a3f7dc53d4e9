#pragma once
// One stored impedance measurement: magnitude and phase per FFT bin, the
// inputs of the loudspeaker-parameter procedures, an impedance marker, the
// driver record and reserved values that files carry.

#include "memories/DriverRecord.h"
#include "memories/RecordIo.h"
#include "platform/core/Archive.h"

#include <array>
#include <string>

class CAppState;
class CAppDoc;

// The record's own fields besides the curves and the driver record.
struct ImpedanceFields {
    int m_slot = 0;
    CAppState* m_pApp = nullptr;
    CAppDoc* m_pDoc = nullptr;
    double m_version = 1.0;
    int m_hasData = 0;
    int m_visible = 0;
    int m_fftSize = 65536;
    int m_sampleRate = 44100;
    double m_xOrigin = 0.0, m_xScale = 0.0;
    double m_binWidth = 0.0;
    std::string m_spareTextA = " ", m_spareTextB = " ";
    double m_spareValueA = 0.0, m_spareValueB = 0.0;
    double m_testLeadResistance = 0.0;
    int m_vasMethod = 0;
    double m_boxVolumeCuFt = 0.0;
    double m_boxVolumeLiters = 0.0;
    double m_addedMassGrams = 0.0;
    double m_procedureSpl = 0.0;
    double m_mmdGrams = 0.0;
    double m_pistonDiameterMm = 0.0;
    int m_unitsFlag = 0;
    int m_markerSet = 0;
    double m_markerFreq = 0.0;
    double m_markerMagnitude = 0.0;
    double m_markerPhase = 0.0;
    int m_markerX = 0, m_markerY = 0;
    int m_spareIntA = 0, m_spareIntB = 0, m_spareIntC = 0, m_spareIntD = 0;
    double m_spareValueC = 0.0, m_spareValueD = 0.0, m_spareValueE = 0.0;
    std::array<std::string, 5> m_spareTexts{" ", " ", " ", " ", " "};
    std::string m_trailerText = " ";
};

class CDocZ : public ImpedanceFields, public DriverRecord {
public:
    static constexpr int kCurveCapacity = 66000;
    static constexpr int kClearedFftSize = 65536;
    static constexpr double kNoValue = 1e-21;
    using Curve = std::array<double, kCurveCapacity>;

    CDocZ();
    // Back-pointers and slot; takes the application's record version and V(as) method.
    void Attach(CAppState* app, CAppDoc* doc, int slot);

    // Stores the record with the application's record Version (only the first
    // three items when it holds no data). A value the loading would refuse
    // throws memories::UnwritableValue, or is stored as it is with
    // Unreadable::Store.
    void Serialize(platform::ArchiveWriter& ar, memories::Unreadable unreadable = memories::Unreadable::Refuse);
    // Loads a record; throws platform::ArchiveError on a short or damaged one
    // (the fields read before keep their new values: callers load into a copy).
    // A marker whose position is not a number loads as no marker.
    void Serialize(platform::ArchiveReader& ar);

    void CopyFromWorkbench();
    void CopyToWorkbench();
    void Clear();
    // Zeroes the measured loudspeaker parameters before a new measurement;
    // R(e) too unless kept (the run after an impedance calibration shows the
    // resistor's R(e) alone).
    enum class MeasuredRe { Cleared, Kept };
    void ResetMeasuredParameters(MeasuredRe re = MeasuredRe::Cleared);

    // Every field but the slot, the back-pointers, the version and the two
    // flags; of the curves only the bins below half the copied FFT size.
    void CopyContentFrom(const CDocZ& other);

    Curve m_magnitude;
    Curve m_phase;

private:
    template <class Io, class Rec>
    static void Visit(Io& io, Rec& r);
    CDocZ& Workbench() const;
};
