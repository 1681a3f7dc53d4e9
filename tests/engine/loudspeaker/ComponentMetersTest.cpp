/*
 * Checks the component meters end to end. Each part passes through the simulated jig, and its
 * impedance curve goes to MeasureResistor, MeasureInductor or MeasureCapacitor. The text and notes
 * functions then format the reading. The last test feeds values straight to the formatters to pin
 * down where each meter's range gives way to its limit text.
 */
#include "engine/loudspeaker/ComponentMeters.h"

#include "engine/loudspeaker/MeterText.h"
#include "tests/engine/loudspeaker/SimulatedCurve.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testing_loudspeaker;

// Each reading is of the curve the impedance computation leaves for the part.
TEST(ComponentMeters, ResistorReadsTheEstimateBeyondItsCeiling) {
    const struct {
        double ohms;
        const char* shown;
        const char* notes;
    } cases[] = {
        {8, "7.9957", "\nThe resistor's value is:   R = 7.9957 Ohms\r\n"},
        {1000, "1001.1", "\nThe resistor's value is:   R = 1001.1 Ohms\r\n"},
        {0.001, "< 0.002", "\nThe resistor's value is:   R < 0.002 Ohms\r\n"},
        {10700, "10713", "\nThe resistor's value is:   R > 10,000 Ohms\r\n"},  // the notes' limit is lower
        {20000, "> 10,000", "\nThe resistor's value is:   R > 10,000 Ohms\r\n"},
    };
    for (const auto& c : cases) {
        const double ohms = engine::MeasureResistor(MeasureThroughJig(JigDevice::resistor(c.ohms)).View());
        EXPECT_EQ(engine::ResistanceText(ohms), c.shown) << c.ohms;
        EXPECT_EQ(engine::ResistorNotes(ohms), c.notes) << c.ohms;
    }
}

TEST(ComponentMeters, InductorFromTheReactanceWhereItReadsWell) {
    const engine::InductorReading coil =
        engine::MeasureInductor(MeasureThroughJig(JigDevice::seriesRL(0.5, 1e-3)).View());
    EXPECT_TRUE(coil.m_isInductor);
    // The 1 mH coil with 0.5 ohm in series reads 1.0008 mH and 0.495 ohm, and the notes carry both
    // values.
    EXPECT_DOUBLE_EQ(coil.m_mh, 1.0008);
    EXPECT_EQ(engine::InductanceText(coil.m_mh), "1.0008");
    EXPECT_EQ(engine::InductorNotes(coil.m_mh, coil.m_re),
              "\r\nThe inductor's value is:   L = 1.0008 mH\r\nThe inductor's series resistance is:   Re = "
              "0.495 Ohms");

    const struct {
        const char* name;
        JigDevice part;
    } notInductors[] = {{"0.04 mH", JigDevice::seriesRL(0.1, 0.04e-3)}, {"8 ohm", JigDevice::resistor(8)}};
    // A 0.04 mH coil and a plain resistor are both rejected: the reading holds 0 mH, which the
    // text shows as under 0.05.
    for (const auto& c : notInductors) {
        const engine::InductorReading r = engine::MeasureInductor(MeasureThroughJig(c.part).View());
        EXPECT_FALSE(r.m_isInductor) << c.name;
        EXPECT_EQ(r.m_mh, 0) << c.name;
        EXPECT_EQ(engine::InductanceText(r.m_mh), "< .05") << c.name;
    }
}

TEST(ComponentMeters, CapacitorFromTheFrequenciesInRange) {
    const struct {
        double farads;
        double uf;
        const char* shown;
    } cases[] = {{1e-6, 0.9995, "0.9995"}, {10e-9, 0.01, " 0.01"}, {1e-12, 0, "< .002"}};
    for (const auto& c : cases) {
        const engine::CapacitorReading r =
            engine::MeasureCapacitor(MeasureThroughJig(JigDevice::capacitor(c.farads)).View());
        EXPECT_DOUBLE_EQ(r.m_uf, c.uf) << c.farads;
        EXPECT_EQ(engine::CapacitanceText(r.m_uf), c.shown) << c.farads;
    }
}

TEST(ComponentMeters, ValuesOutsideAMetersRangeShowItsLimit) {
    const struct {
        std::string (*text)(double);
        double value;
        const char* shown;
    } cases[] = {
        {engine::InductanceText, 110, "  110"},
        {engine::InductanceText, 110.1, "> 100"},
        {engine::InductanceText, 0.045, "0.045"},
        {engine::InductorResistanceText, 10000.5, "> 10,000"},
        {engine::InductorResistanceText, 0.0019, "< .002"},
        {engine::CapacitanceText, 11000.5, "> 10,000"},
        {engine::CapacitanceText, 0.0017, "< .002"},
        {engine::CapacitanceText, 0.0018, "0.0018"},
        {engine::CapacitorNotes, 0.0017, "The capacitor's value is:   C < .002 uF\r\n"},
        {engine::CapacitorNotes, 12000, "The capacitor's value is:   C > 10,000 uF\r\n"},
        {engine::CapacitorNotes, 0.9995, "\nThe capacitor's value is:   C = 0.9995 uF\r\n"},
    };
    // Each formatter is called through a plain function pointer that takes the value alone.
    for (const auto& c : cases) EXPECT_EQ(c.text(c.value), c.shown) << c.value;
    // Inductance and series resistance both beyond their ceilings give both limit texts in one
    // note.
    EXPECT_EQ(engine::InductorNotes(200, 20000),
              "\r\nThe inductor's value is:   L > 100 mH\r\nThe inductor's series resistance is:   Re > 10,000 Ohms");
}

}  // namespace
