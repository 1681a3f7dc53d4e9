#pragma once
// The loudspeaker driver record: text data and Thiele-Small, electrical,
// voice-coil and mounting parameters of one driver. Every impedance record
// carries one; the Workbench's is what a driver file holds.

#include <array>
#include <string>

struct DriverRecord {
    int m_driverTag = 0;
    std::string m_manufacturer = " ", m_model = " ";
    double m_nominalDiameterMm = 0, m_nominalDiameterIn = 0, m_nominalImpedance = 0, m_nominalPower = 0;
    std::string m_frequencyRange = " ", m_application = " ", m_highestXover = " ", m_lowestXover = " ",
                m_suggestedBoxVolume = " ", m_coneMaterial = " ", m_surroundType = " ", m_address1 = " ",
                m_address2 = " ", m_phone = " ", m_notes = " ", m_keyword = " ";
    double m_fs = 0, m_fsb = 0, m_qts = 0, m_qes = 0, m_qms = 0, m_vasLiters = 0, m_vasCuFt = 0, m_cms = 0, m_rms = 0,
           m_re = 0, m_zmax = 0, m_zmin = 0, m_pt = 0, m_rt = 0, m_xmax = 0, m_spareParamA = 0, m_xpeak = 0, m_sd = 0,
           m_sdSqIn = 0, m_vd = 0, m_n0 = 0, m_spl1W = 0, m_spl283V = 0, m_le1k = 0, m_le10k = 0, m_b = 0, m_l = 0,
           m_bl = 0, m_mmsGrams = 0, m_mmsKg = 0, m_spareParamB = 0, m_dvcMm = 0, m_dvcIn = 0, m_coilDepthMm = 0,
           m_spareParamC = 0, m_gapDepthMm = 0, m_spareParamD = 0;
    std::string m_coilMaterial = " ", m_coilFormer = " ", m_coilLayers = " ", m_wireGauge = " ", m_coilVent = " ";
    double m_outsideDiameterMm = 0, m_outsideDiameterIn = 0, m_boltCircleMm = 0, m_boltCircleIn = 0, m_boltCount = 0,
           m_frontCutoutMm = 0, m_frontCutoutIn = 0, m_rearCutoutMm = 0, m_rearCutoutIn = 0, m_depthMm = 0,
           m_depthIn = 0, m_volumeLiters = 0, m_volumeCuFt = 0, m_magnetHeightMm = 0, m_magnetDiameterMm = 0,
           m_magnetWeightKg = 0, m_assemblyWeightKg = 0, m_netWeightKg = 0;
    std::string m_infoDate = " ", m_price = " ";
    std::array<std::string, 10> m_extraTexts{" ", " ", " ", " ", " ", " ", " ", " ", " ", " "};
    std::array<double, 7> m_extraValues{};
};

namespace memories {

// The two stored orders of the driver record differ in two places: the bolt
// circle comes in inches first in a driver file and in millimetres first in
// an impedance record, and the middle value after the texts is a reserved
// parameter in a driver file and the second copy of M(md) in a record.
enum class DriverLayout { DriverFile, ImpedanceRecord };

// Whether `v` is one of the driver record's reserved values, which nothing
// interprets and files carry as they are.
template <class Rec>
bool IsReservedDriverValue(const Rec& d, const double& v) {
    return &v == &d.m_spareParamA || &v == &d.m_spareParamB || &v == &d.m_spareParamC || &v == &d.m_spareParamD;
}

// Visits the driver record's stored fields in order; `secondMmd` is the
// value stored in the middle place of the impedance record's layout. Every
// parameter must load as a finite number.
template <class Io, class Rec, class Mmd>
void VisitDriverRecord(Io& io, Rec& d, DriverLayout layout, Mmd& secondMmd) {
    const auto value = [&](auto& v) {
        if (IsReservedDriverValue(d, v))
            io.f64(v);
        else
            io.number(v, "driver parameter");
    };
    io.i32(d.m_driverTag);
    io.text(d.m_manufacturer);
    io.text(d.m_model);
    for (auto* v : {&d.m_nominalDiameterMm, &d.m_nominalDiameterIn, &d.m_nominalImpedance, &d.m_nominalPower})
        value(*v);
    for (auto* t :
         {&d.m_frequencyRange, &d.m_application, &d.m_highestXover, &d.m_lowestXover, &d.m_suggestedBoxVolume,
          &d.m_coneMaterial, &d.m_surroundType, &d.m_address1, &d.m_address2, &d.m_phone, &d.m_notes, &d.m_keyword})
        io.text(*t);
    for (auto* v : {&d.m_fs,          &d.m_fsb,         &d.m_qts,        &d.m_qes,         &d.m_qms,   &d.m_vasLiters,
                    &d.m_vasCuFt,     &d.m_cms,         &d.m_rms,        &d.m_re,          &d.m_zmax,  &d.m_zmin,
                    &d.m_pt,          &d.m_rt,          &d.m_xmax,       &d.m_spareParamA, &d.m_xpeak, &d.m_sd,
                    &d.m_sdSqIn,      &d.m_vd,          &d.m_n0,         &d.m_spl1W,       &d.m_le1k,  &d.m_b,
                    &d.m_l,           &d.m_bl,          &d.m_mmsGrams,   &d.m_mmsKg,       &d.m_dvcMm, &d.m_dvcIn,
                    &d.m_coilDepthMm, &d.m_spareParamC, &d.m_gapDepthMm, &d.m_spareParamD})
        value(*v);
    for (auto* t : {&d.m_coilMaterial, &d.m_coilFormer, &d.m_coilLayers, &d.m_wireGauge, &d.m_coilVent}) io.text(*t);
    const bool inchesFirst = layout == DriverLayout::DriverFile;
    value(d.m_outsideDiameterMm);
    value(d.m_outsideDiameterIn);
    value(inchesFirst ? d.m_boltCircleIn : d.m_boltCircleMm);
    value(inchesFirst ? d.m_boltCircleMm : d.m_boltCircleIn);
    for (auto* v : {&d.m_boltCount, &d.m_frontCutoutMm, &d.m_frontCutoutIn, &d.m_rearCutoutMm, &d.m_rearCutoutIn,
                    &d.m_depthMm, &d.m_depthIn, &d.m_volumeLiters, &d.m_volumeCuFt, &d.m_magnetHeightMm,
                    &d.m_magnetDiameterMm, &d.m_magnetWeightKg, &d.m_assemblyWeightKg, &d.m_netWeightKg})
        value(*v);
    io.text(d.m_infoDate);
    io.text(d.m_price);
    for (auto& t : d.m_extraTexts) io.text(t);
    value(d.m_spl283V);
    if (layout == DriverLayout::DriverFile)
        value(d.m_spareParamB);
    else
        io.number(secondMmd, "M(md)");
    value(d.m_le10k);
    for (auto& v : d.m_extraValues) io.f64(v);
}

}  // namespace memories
