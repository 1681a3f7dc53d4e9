#include "memories/RtaRecord.h"

#include "engine/dsp/BandLevels.h"
#include "memories/AppDoc.h"
#include "memories/RecordIo.h"
#include "memories/RecordNames.h"
#include "platform/core/NumberText.h"
#include "state/AppState.h"

#include <algorithm>
#include <vector>

using memories::FieldReader;
using memories::FieldWriter;

namespace {
// The band data: six values for each of the 1030 band slots.
constexpr int kBandDataValues = CDocRTA::kBandSlots * CDocRTA::kBandValuesPerSlot;

// A rate or bin width from a file that a measurement can have had (in Hz);
// anything else is left out and the other one stands in for it.
bool IsPlausible(double hz) { return hz >= 1e-6 && hz <= 1e7; }

// What a record with data must hold for its file to be read: checked before
// its band data is loaded (the FFT size bounds an old record's spectrum).
template <class Io>
void CheckMeasurementHeader(const Io& io, const CDocRTA& r) {
    io.check(memories::OutOfRange(r.m_fftSize, 1, CDocRTA::kMaxFftSize, "FFT size"));
    io.check(memories::ImpossibleBinWidth(r.m_binWidth, r.m_sampleRate));
}

// Everything a record with data must hold for its file to be read. The writer
// refuses to store, and the reader to take (whatever the format it came in),
// a record that breaks one, so a record the program opened can be saved again.
// (The reserved arrays are carried as they are.)
template <class Io>
void CheckRecordWithData(const Io& io, const CDocRTA& r) {
    CheckMeasurementHeader(io, r);
    io.check(memories::NonFinite(r.m_level.data(), CDocRTA::kBandSlots, "band level"));
    io.check(memories::NonFinite(r.m_liveLevel.data(), CDocRTA::kBandSlots, "live band level"));
}

// An old record's spectrum holds magnitudes: finite and not negative.
memories::Problem ImpossibleMagnitude(const std::vector<double>& spectrum) {
    if (memories::Problem problem = memories::NonFinite(spectrum.data(), spectrum.size(), "spectrum value"))
        return problem;
    const auto negative = std::ranges::find_if(spectrum, [](double v) { return v < 0.0; });
    if (negative == spectrum.end()) return std::nullopt;
    return "spectrum value " + platform::formatShortest(*negative) + " below 0";
}
}  // namespace

CDocRTA::CDocRTA() { ResetArrays(); }

void CDocRTA::Attach(CAppState* app, CAppDoc* doc, int slot) {
    m_pApp = app;
    m_pDoc = doc;
    m_slot = slot;
    if (app) {
        m_version = app->m_rtaRecordVersion;
        m_splCal = app->m_splCalDefault;
    }
}

void CDocRTA::ResetArrays() {
    m_level.fill(kNoLevel);
    m_levelSpareA.fill(kNoLevel);
    m_liveLevel.fill(kNoLevel);
    m_levelSpareB.fill(kNoLevel);
    m_spareArrayA.fill(0.0);
    m_spareArrayB.fill(0.0);
}

template <class Io, class Rec>
void CDocRTA::VisitHeader(Io& io, Rec& r) {
    if (!memories::VisitRecordOpening(io, r)) return;
    io.i32(r.m_fftSize);
    io.f64(r.m_xOrigin);
    io.f64(r.m_xScale);
    io.f64(r.m_binWidth);
    io.text(r.m_notes);
    io.text(r.m_scopeNotes);
    io.i32(r.m_markerSet);
    io.f64(r.m_markerFreq);
    io.f64(r.m_markerLevel);
    io.i32(r.m_markerX);
    io.i32(r.m_markerY);
    io.f64(r.m_spareValueA);
    io.f64(r.m_spareValueB);
    io.i32(r.m_sampleRate);
    io.i32(r.m_sweepMeasurement);
    io.i32(r.m_spareIntA);
    io.i32(r.m_spareIntB);
    io.i32(r.m_spareIntC);
    io.number(r.m_splCal, "SPL calibration");
    io.reading(r.m_rmsLevelMv);
    io.reading(r.m_peakLevelMv);
    io.f64(r.m_spareValueC);
    io.f64(r.m_spareValueD);
    for (auto& t : r.m_spareTexts) io.text(t);
}

void CDocRTA::Serialize(platform::ArchiveWriter& ar, memories::Unreadable unreadable) {
    if (m_pApp) m_version = m_pApp->m_rtaRecordVersion;
    FieldWriter io(ar, memories::RecordName(m_slot), unreadable);
    VisitHeader(io, *this);
    if (m_hasData == 0) return;
    CheckRecordWithData(io, *this);
    // Slot by slot, the six arrays' values of each slot together.
    std::vector<double> bands(kBandDataValues);
    for (int i = 0; i < kBandSlots; ++i) {
        double* slot = &bands[i * kBandValuesPerSlot];
        slot[0] = m_level[i];
        slot[1] = m_levelSpareA[i];
        slot[2] = m_liveLevel[i];
        slot[3] = m_levelSpareB[i];
        slot[4] = m_spareArrayA[i];
        slot[5] = m_spareArrayB[i];
    }
    io.doubles(bands.data(), bands.size());
}

void CDocRTA::Serialize(platform::ArchiveReader& ar, std::vector<double>& rawSpectrum) {
    rawSpectrum.clear();
    FieldReader io(ar);
    VisitHeader(io, *this);
    memories::DropMarkerUnlessFinite(m_markerSet, {&m_markerFreq, &m_markerLevel});
    if (m_hasData == 0) return;
    CheckMeasurementHeader(io, *this);
    if (IsOldFormat())
        BandOldSpectrum(io, rawSpectrum);
    else
        ReadBandData(io);
    CheckRecordWithData(io, *this);
}

void CDocRTA::ReadBandData(FieldReader& io) {
    std::vector<double> bands(kBandDataValues);
    io.doubles(bands.data(), bands.size());
    for (int i = 0; i < kBandSlots; ++i) {
        const double* slot = &bands[i * kBandValuesPerSlot];
        m_level[i] = slot[0];
        m_levelSpareA[i] = slot[1];
        m_liveLevel[i] = slot[2];
        m_levelSpareB[i] = slot[3];
        m_spareArrayA[i] = slot[4];
        m_spareArrayB[i] = slot[5];
    }
}

// The old format held the averaged spectrum; band it with this record's own
// size, rate and bin width. A spectrum that cannot be banded leaves the levels
// empty.
void CDocRTA::BandOldSpectrum(FieldReader& io, std::vector<double>& rawSpectrum) {
    const int n = m_fftSize;
    rawSpectrum.resize(n);
    io.doubles(rawSpectrum.data(), rawSpectrum.size());
    io.check(ImpossibleMagnitude(rawSpectrum));
    ResetArrays();
    engine::BandLevelInput input;
    input.fftSize = n;
    input.sampleRate = IsPlausible(m_sampleRate) ? m_sampleRate : 0;
    input.binWidth = IsPlausible(m_binWidth) ? m_binWidth : input.sampleRate / n;
    input.inputSampleRate = m_pApp ? m_pApp->m_inputSampleRate : 0;
    input.averagedSpectrum = input.latestSpectrum = rawSpectrum.data();
    engine::BandLevels().Update(input, m_level.data(), m_liveLevel.data());
}

CDocRTA& CDocRTA::Workbench() const { return m_pDoc->m_rta[0]; }

void CDocRTA::CopyContentFrom(const CDocRTA& other) {
    if (&other == this) return;
    const memories::RecordIdentity<CDocRTA> identity(*this);
    *this = other;
    identity.RestoreTo(*this);
}

void CDocRTA::CopyFromWorkbench() {
    if (m_pDoc) m_pDoc->Context().TakeNotesBarText();
    CopyContentFrom(Workbench());
    m_hasData = 1;
    m_visible = 1;
}

void CDocRTA::CopyToWorkbench() {
    Workbench().CopyContentFrom(*this);
    m_visible = 1;
}

void CDocRTA::Clear() {
    if (m_slot != 0) {
        m_hasData = 0;
        m_visible = 0;
    }
    m_fftSize = 65536;
    m_sampleRate = 96000;
    m_xOrigin = m_xScale = m_binWidth = 0.0;
    ResetArrays();
    m_notes.assign(1, ' ');
    m_scopeNotes.assign(1, ' ');
    m_splCal = m_pApp ? m_pApp->m_splCalDefault : 90.0;
    m_spareValueA = m_spareValueB = m_spareValueC = m_spareValueD = 0.0;
    m_rmsLevelMv = m_peakLevelMv = 0.0;
    m_sweepMeasurement = 0;
    m_markerSet = 0;
    m_markerFreq = m_markerLevel = 0.0;
    m_markerX = m_markerY = 0;
    m_spareIntA = m_spareIntB = m_spareIntC = 0;
    for (std::string& text : m_spareTexts) text.assign(1, ' ');
}
