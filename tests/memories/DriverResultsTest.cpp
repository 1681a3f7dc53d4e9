/*
 * Checks how free-air and Vas results are stored in an impedance record. Infinite and NaN values
 * are stored as 0, and Z(min) takes R(e). The piston area follows from the diameter, and the kept
 * procedure SPL changes only when the method supplies one.
 */
#include "memories/DriverResults.h"
#include "memories/ImpedanceRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(DriverResults, FreeAirResultsAreStoredAsFiniteNumbers) {
    auto record = std::make_unique<CDocZ>();
    engine::FreeAirParameters p;
    p.m_fs = 40.28;
    p.m_zmax = 52.88;
    p.m_re = 6.0049;
    p.m_qms = kInf;
    p.m_qes = kNaN;
    p.m_qts = 0.446;
    p.m_le1k = -kInf;
    p.m_le10k = 0.5;
    memories::StoreFreeAirParameters(*record, p);
    EXPECT_EQ(record->m_fs, 40.28);
    EXPECT_EQ(record->m_zmax, 52.88);
    EXPECT_EQ(record->m_re, 6.0049);
    EXPECT_EQ(record->m_zmin, 6.0049) << "Z(min) takes R(e)";
    EXPECT_EQ(record->m_qms, 0);
    EXPECT_EQ(record->m_qes, 0);
    EXPECT_EQ(record->m_qts, 0.446);
    EXPECT_EQ(record->m_le1k, 0);
    EXPECT_EQ(record->m_le10k, 0.5);

    record->m_pistonDiameterMm = 130;
    memories::StorePistonArea(*record);
    // A 130 mm diameter gives pi * 0.065^2, about 0.013273 square metres, or about 20.573 square
    // inches; the stored values are rounded to the digits shown.
    EXPECT_DOUBLE_EQ(record->m_sd, 0.01327);
    EXPECT_DOUBLE_EQ(record->m_sdSqIn, 20.57);
}

TEST(DriverResults, VasResultsKeepTheProcedureSplUnlessTheMethodFoundOne) {
    auto record = std::make_unique<CDocZ>();
    record->m_procedureSpl = 88;
    engine::VasParameters p;
    p.m_vasLiters = 26.12;
    p.m_vasCuFt = kNaN;
    p.m_spl1W = 85.68;
    p.m_bl = kInf;
    memories::StoreVasParameters(*record, p);
    EXPECT_EQ(record->m_vasLiters, 26.12);
    EXPECT_EQ(record->m_vasCuFt, 0);
    EXPECT_EQ(record->m_bl, 0);
    EXPECT_EQ(record->m_spl1W, 85.68);
    // While p's procedure SPL is left at its default, the entered 88 stays; once p carries 85.68,
    // that value replaces it.
    EXPECT_EQ(record->m_procedureSpl, 88) << "an entered sensitivity stays the kept one";
    p.m_procedureSpl = 85.68;
    memories::StoreVasParameters(*record, p);
    EXPECT_EQ(record->m_procedureSpl, 85.68);
}

}  // namespace
