/*
 * Implements the impedance record. A single Visit template serves both the reader and the writer,
 * so loading and storing always go through the same field order: the opening items, the curve
 * header, checks, the curves, the procedure inputs, then the driver record in its impedance-record
 * layout. Copying between a record and the Workbench (slot 0 of the document's m_z) carries
 * content while each record keeps its slot, back-pointers, version and flags. Clear and
 * ResetMeasuredParameters return the record, or only its measured parameters, to their defaults.
 */
#include "memories/ImpedanceRecord.h"

#include "memories/AppDoc.h"
#include "memories/RecordIo.h"
#include "memories/RecordNames.h"
#include "state/AppState.h"

#include <algorithm>

using memories::FieldReader;
using memories::FieldWriter;

namespace {
// About 0.6729 Hz per bin: 44100 divided by 65536 bins.
constexpr double kClearedBinWidth = 44100.0 / CDocZ::kClearedFftSize;
}  // namespace

CDocZ::CDocZ() {
    // kNoValue marks bins that hold no measurement.
    m_magnitude.fill(kNoValue);
    m_phase.fill(kNoValue);
}

void CDocZ::Attach(CAppState* app, CAppDoc* doc, int slot) {
    m_pApp = app;
    m_pDoc = doc;
    m_slot = slot;
    // Without an application the default version and V(as) method stay.
    if (app) {
        m_version = app->m_zRecordVersion;
        m_vasMethod = app->m_parametersTestMethod;
    }
}

template <class Io, class Rec>
void CDocZ::Visit(Io& io, Rec& r) {
    // When the opening reports nothing more to visit, the rest is skipped; a record holding no
    // data stores only its first items.
    if (!memories::VisitRecordOpening(io, r)) return;
    io.i32(r.m_fftSize);
    io.f64(r.m_xOrigin);
    io.f64(r.m_xScale);
    io.f64(r.m_binWidth);
    io.text(r.m_spareTextA);
    io.text(r.m_spareTextB);
    io.i32(r.m_markerSet);
    io.f64(r.m_markerFreq);
    io.f64(r.m_markerMagnitude);
    io.i32(r.m_markerX);
    io.i32(r.m_markerY);
    io.f64(r.m_spareValueA);
    io.f64(r.m_spareValueB);
    io.i32(r.m_sampleRate);
    io.i32(r.m_spareIntA);
    io.i32(r.m_spareIntB);
    io.i32(r.m_spareIntC);
    io.i32(r.m_spareIntD);
    io.f64(r.m_mmdGrams);  // the first of two copies; the later one wins on load
    io.f64(r.m_markerPhase);
    io.f64(r.m_spareValueC);
    io.f64(r.m_spareValueD);
    io.f64(r.m_spareValueE);
    for (auto& t : r.m_spareTexts) io.text(t);
    // Both checks come before the curves are read, because io.doubles transfers m_fftSize values
    // into arrays of fixed capacity.
    io.check(memories::OutOfRange(r.m_fftSize, 1, kCurveCapacity, "curve length"));
    io.check(memories::ImpossibleBinWidth(r.m_binWidth, r.m_sampleRate));
    io.doubles(r.m_magnitude.data(), r.m_fftSize);
    io.doubles(r.m_phase.data(), r.m_fftSize);
    // Only the bins below half the FFT size are ever read.
    io.check(memories::NonFinite(r.m_magnitude.data(), r.m_fftSize / 2, "impedance"));
    io.check(memories::NonFinite(r.m_phase.data(), r.m_fftSize / 2, "phase"));
    io.number(r.m_testLeadResistance, "test lead resistance");
    io.i32(r.m_vasMethod);
    io.number(r.m_boxVolumeCuFt, "box volume");
    io.number(r.m_boxVolumeLiters, "box volume");
    io.number(r.m_addedMassGrams, "added mass");
    io.i32(r.m_unitsFlag);
    io.number(r.m_pistonDiameterMm, "piston diameter");
    io.number(r.m_procedureSpl, "SPL");
    // Passing m_mmdGrams as the second M(md) place makes the later copy overwrite the one read
    // earlier; unlike the first copy, it must be a finite number.
    memories::VisitDriverRecord(io, r, memories::DriverLayout::ImpedanceRecord, r.m_mmdGrams);
    io.text(r.m_trailerText);
}

void CDocZ::Serialize(platform::ArchiveWriter& ar, memories::Unreadable unreadable) {
    // The version written always follows the application's current record version.
    if (m_pApp) m_version = m_pApp->m_zRecordVersion;
    // A record built in memory with an impossible size stores what it holds.
    m_fftSize = std::clamp(m_fftSize, 1, kCurveCapacity);
    FieldWriter io(ar, memories::RecordName(m_slot), unreadable);
    Visit(io, *this);
}

void CDocZ::Serialize(platform::ArchiveReader& ar) {
    FieldReader io(ar);
    Visit(io, *this);
    // After a load, a marker whose frequency, magnitude or phase is not finite is turned off.
    memories::DropMarkerUnlessFinite(m_markerSet, {&m_markerFreq, &m_markerMagnitude, &m_markerPhase});
}

CDocZ& CDocZ::Workbench() const { return m_pDoc->m_z[0]; }

void CDocZ::CopyContentFrom(const CDocZ& other) {
    if (&other == this) return;
    // The identity fields are saved before the whole-base assignment and restored after it, so
    // this record keeps its own slot, back-pointers, version and flags.
    const memories::RecordIdentity<ImpedanceFields> identity(*this);
    static_cast<ImpedanceFields&>(*this) = other;
    static_cast<DriverRecord&>(*this) = other;
    identity.RestoreTo(*this);
    // Uses the FFT size just copied from `other`: for 65536 that is 32768 bins, and bins above
    // them keep this record's old values.
    const int bins = std::clamp(m_fftSize / 2, 0, kCurveCapacity);
    std::copy_n(other.m_magnitude.begin(), bins, m_magnitude.begin());
    std::copy_n(other.m_phase.begin(), bins, m_phase.begin());
}

void CDocZ::CopyFromWorkbench() {
    // Refreshes the document pointer from the application before Workbench() dereferences it.
    if (m_pApp && m_pApp->m_pDoc) m_pDoc = m_pApp->m_pDoc;
    CopyContentFrom(Workbench());
    // CopyContentFrom leaves the flags alone, so they are set here.
    m_hasData = 1;
    m_visible = 1;
}

void CDocZ::CopyToWorkbench() {
    Workbench().CopyContentFrom(*this);
    m_visible = 1;
    // The parameters bar is refreshed only while the impedance display is showing.
    if (m_pApp && m_pApp->m_displayMode == kImpedanceDisplay && m_pDoc) m_pDoc->Context().RefreshParametersBar();
}

void CDocZ::Clear() {
    ImpedanceFields cleared;
    cleared.m_slot = m_slot;
    cleared.m_pApp = m_pApp;
    cleared.m_pDoc = m_pDoc;
    cleared.m_version = m_version;
    cleared.m_testLeadResistance = m_testLeadResistance;
    cleared.m_vasMethod = m_vasMethod;
    cleared.m_unitsFlag = m_unitsFlag;
    // The Workbench counts as holding data even when cleared, while the other slots do not.
    cleared.m_hasData = m_slot == 0 ? 1 : 0;
    cleared.m_visible = 0;
    // Matches the cleared FFT size, which is also the default m_fftSize of a fresh
    // ImpedanceFields.
    cleared.m_binWidth = kClearedBinWidth;
    static_cast<ImpedanceFields&>(*this) = std::move(cleared);
    static_cast<DriverRecord&>(*this) = DriverRecord{};
    // Only the first kClearedFftSize bins are reset; the bins above them, up to the capacity, keep
    // their values.
    std::fill_n(m_magnitude.begin(), kClearedFftSize, kNoValue);
    std::fill_n(m_phase.begin(), kClearedFftSize, kNoValue);
}

void CDocZ::ResetMeasuredParameters(MeasuredRe re) {
    // Mechanical, voice-coil and mounting values such as x(max), S(D), R(ms) and the piston
    // diameter are left unchanged.
    for (double* v : {&m_fs, &m_fsb, &m_qts, &m_qes, &m_qms, &m_vasLiters, &m_vasCuFt, &m_cms, &m_zmax, &m_zmin, &m_n0,
                      &m_spl1W, &m_spl283V, &m_le1k, &m_le10k, &m_bl, &m_mmsGrams, &m_mmsKg, &m_spareParamB})
        *v = 0.0;
    if (re == MeasuredRe::Cleared) m_re = 0.0;
}
