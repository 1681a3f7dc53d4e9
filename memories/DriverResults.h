#pragma once
// The loudspeaker procedures' results as the driver record of an impedance
// record keeps them. Every value stored is a finite number: anything else
// (which the procedures never mean to give) is stored as 0, so that neither
// the record, the project nor a driver file written from it holds an
// infinity or a NaN.

#include "engine/loudspeaker/FreeAirParameters.h"
#include "engine/loudspeaker/VasMethods.h"

class CDocZ;

namespace memories {

// f(s), Z(max), R(e) (into Z(min) as well), the Q values and L(e) at 1 and 10 kHz.
void StoreFreeAirParameters(CDocZ& record, const engine::FreeAirParameters& parameters);

// S(D) from the record's piston diameter.
void StorePistonArea(CDocZ& record);

// V(as) and what follows from it; the procedure's SPL only when the method found one.
void StoreVasParameters(CDocZ& record, const engine::VasParameters& parameters);

// The free-air measurement and the V(as) inputs as the methods read them from the record.
engine::FreeAirDriver FreeAirDriverOf(const CDocZ& record);
engine::VasInputs VasInputsOf(const CDocZ& record, bool spl283VMode);

// The record's curve, for the procedures' analysis.
engine::ImpedanceCurve CurveOf(const CDocZ& record);

}  // namespace memories
