/*
 * Moves values between an impedance record and the engine's loudspeaker procedures. The Store
 * functions write a procedure's results into the record's driver fields through Store, which turns
 * any non-finite value into 0. The Of functions build the procedures' inputs from the record's
 * fields.
 */
#include "memories/DriverResults.h"

#include "memories/ImpedanceRecord.h"

#include <cmath>
#include <span>

namespace memories {
namespace {

// A NaN or an infinity, for example from a division by zero, is stored as 0.0, while a finite
// value such as -3.5 is stored unchanged.
void Store(double& field, double value) { field = std::isfinite(value) ? value : 0.0; }

}  // namespace

void StoreFreeAirParameters(CDocZ& record, const engine::FreeAirParameters& p) {
    Store(record.m_fs, p.m_fs);
    Store(record.m_zmax, p.m_zmax);
    Store(record.m_re, p.m_re);
    // Z(min) takes the R(e) result, not a minimum found separately.
    Store(record.m_zmin, p.m_re);
    Store(record.m_qms, p.m_qms);
    Store(record.m_qes, p.m_qes);
    Store(record.m_qts, p.m_qts);
    Store(record.m_le1k, p.m_le1k);
    Store(record.m_le10k, p.m_le10k);
}

void StorePistonArea(CDocZ& record) {
    // The area is computed from the piston diameter already in the record, so that diameter must
    // be set before this call.
    const engine::PistonArea area = engine::ComputePistonArea(record.m_pistonDiameterMm);
    Store(record.m_sd, area.m_sd);
    Store(record.m_sdSqIn, area.m_sdSqIn);
}

void StoreVasParameters(CDocZ& record, const engine::VasParameters& p) {
    Store(record.m_vasLiters, p.m_vasLiters);
    Store(record.m_vasCuFt, p.m_vasCuFt);
    Store(record.m_cms, p.m_cms);
    Store(record.m_mmsGrams, p.m_mmsGrams);
    Store(record.m_mmsKg, p.m_mmsKg);
    Store(record.m_bl, p.m_bl);
    Store(record.m_n0, p.m_n0);
    Store(record.m_spl1W, p.m_spl1W);
    Store(record.m_spl283V, p.m_spl283V);
    // When the method found no SPL, the record keeps its previous procedure SPL.
    if (p.m_procedureSpl) Store(record.m_procedureSpl, *p.m_procedureSpl);
}

// Aggregate order: f(s), Q(es), R(e).
engine::FreeAirDriver FreeAirDriverOf(const CDocZ& record) { return {record.m_fs, record.m_qes, record.m_re}; }

engine::VasInputs VasInputsOf(const CDocZ& record, bool spl283VMode) {
    engine::VasInputs in;
    in.m_pistonDiameterMm = record.m_pistonDiameterMm;
    // Only the cubic-feet box volume is passed; the litres field is not read here.
    in.m_boxVolumeCuFt = record.m_boxVolumeCuFt;
    in.m_addedMassGrams = record.m_addedMassGrams;
    in.m_spl1W = record.m_spl1W;
    in.m_spl283V = record.m_spl283V;
    in.m_spl283VMode = spl283VMode;
    in.m_mmdGrams = record.m_mmdGrams;
    return in;
}

// The spans cover the whole fixed-capacity arrays; the FFT size and bin width passed with them
// tell how much is meaningful.
engine::ImpedanceCurve CurveOf(const CDocZ& record) {
    return {std::span<const double>(record.m_magnitude), std::span<const double>(record.m_phase), record.m_fftSize,
            record.m_binWidth};
}

}  // namespace memories
