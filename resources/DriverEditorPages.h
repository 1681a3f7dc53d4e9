#pragma once
// The driver editor's three pages, "General Information", "Parameters" and
// "Physical and Mounting Information": the same layout in both editions.

#include "platform/core/DialogTemplate.h"

namespace resources {

// The boxes of the Parameters page that are kept in step while the user types.
namespace driverbox {
inline constexpr int kVasLiters = 1515, kVasCuFt = 1647;
inline constexpr int kEfficiency = 1527, kSpl1W = 1528, kSpl283V = 1635;
inline constexpr int kCoilDiameterMm = 1156, kCoilDiameterIn = 1164;
}  // namespace driverbox

platform::PropertySheetTemplate DriverEditorTemplate();

}  // namespace resources
