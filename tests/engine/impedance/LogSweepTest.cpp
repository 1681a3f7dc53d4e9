/*
 * Checks the log sweep generator through what it hands back: the sample table, the half spectrum
 * it reports as magnitude and degrees, and the timing parameters. Sweep builds all three in one
 * call, and each test reads them back. Some tests rebuild the table by an inverse transform.
 * Others measure level and instantaneous frequency with forward transforms, or check that a
 * refused call leaves its buffers as they were. FadesOfSweep gives the fade boundaries that the
 * table and the rebuilt weights must share.
 */
#include "engine/dsp/RealFft.h"
#include "engine/impedance/LogSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using engine::LogSweepSettings;
using engine::SynthesizeLogSweep;

// Holds one synthesis: the table is settings.length samples, and both spectrum vectors hold the
// length / 2 + 1 bins from DC to Nyquist, so 16384 samples give 8193 bins.
struct Sweep {
    std::vector<double> table, magnitude, phaseDegrees;
    engine::LogSweepParams params;

    explicit Sweep(const LogSweepSettings& settings)
        : table(settings.length), magnitude(settings.length / 2 + 1), phaseDegrees(settings.length / 2 + 1) {
        const auto made = SynthesizeLogSweep(settings, table, {magnitude, phaseDegrees});
        EXPECT_TRUE(made.has_value());
        // A refused synthesis is already reported by the expectation above; the default parameters
        // let the test go on and fail on its own checks instead of reading an empty optional.
        params = made.value_or(engine::LogSweepParams{});
    }
};

TEST(LogSweep, FadesLieWhereTheLengthPutsThem) {
    struct Row {
        int length, fadeInLast, fadeOutFirst, silenceFirst;
    };
    // The fade-in ends at the whole part of 0.15 × length, the span the rise below is built over:
    // 0.15 × 16384 = 2457.6 gives 2457, and 0.15 × 65536 = 9830.4 gives 9830.
    for (const Row& row : {Row{16384, 2457, 14581, 14827}, Row{65536, 9830, 58327, 59310}}) {
        const engine::SweepFades fades = engine::FadesOfSweep(row.length);
        EXPECT_EQ(fades.fadeInLast, row.fadeInLast) << row.length;
        EXPECT_EQ(fades.fadeOutFirst, row.fadeOutFirst) << row.length;
        EXPECT_EQ(fades.silenceFirst, row.silenceFirst) << row.length;
    }
}

// The table is the inverse transform of the spectrum it reports, shaped by
// half-Hann fades at exactly those samples.
TEST(LogSweep, TableIsTheFadedInverseOfItsSpectrum) {
    for (const int length : {16384, 65536}) {
        // Settings are length, sample rate, amplitude and whether the impedance sweep is wanted.
        const Sweep sweep({length, 48000, engine::kSweepAmplitude, true});
        std::vector<double> raw(length);
        // Packs the reported spectrum in the half-complex layout the inverse transform reads: real
        // parts at k, imaginary parts at length − k, and no imaginary slot for DC or Nyquist.
        for (int k = 0; k <= length / 2; ++k) {
            const double radians = sweep.phaseDegrees[k] * std::numbers::pi / 180.0;
            // The Nyquist bin is taken as zero, whatever magnitude is reported there.
            raw[k] = k == length / 2 ? 0.0 : sweep.magnitude[k] * std::cos(radians);
            if (k > 0 && k < length / 2) raw[length - k] = sweep.magnitude[k] * std::sin(radians);
        }
        ASSERT_TRUE(engine::InverseRealFft(raw.data(), length));

        const engine::SweepFades fades = engine::FadesOfSweep(length);
        double worst = 0.0;
        for (int t = 0; t < length; ++t) {
            double weight = 1.0;
            // Rebuilds the weight: a half-Hann rise up to fadeInLast, zero from silenceFirst on,
            // and a half-Hann fall between fadeOutFirst and silenceFirst.
            if (t <= fades.fadeInLast)
                weight = 0.5 - 0.5 * std::cos(std::numbers::pi * t / (0.15 * length));
            else if (t >= fades.silenceFirst)
                weight = 0.0;
            else if (t >= fades.fadeOutFirst)
                weight = 0.5 + 0.5 * std::cos(std::numbers::pi * (t - fades.fadeOutFirst) /
                                              (fades.silenceFirst - fades.fadeOutFirst));
            worst = std::max(worst, std::abs(sweep.table[t] - weight * raw[t]));
        }
        EXPECT_LT(worst, 1e-10) << length;
        // At t = 0 the rise gives 0.5 − 0.5 cos 0 = 0 exactly, while one sample before the silence
        // the fall is small but not yet zero.
        EXPECT_EQ(sweep.table[0], 0.0);
        EXPECT_NE(sweep.table[fades.silenceFirst - 1], 0.0);
    }
}

// Whole turns at the Nyquist bin; the phase otherwise falls by 360 B tau(f) per bin.
TEST(LogSweep, PhaseEndsOnWholeTurnsAndDescends) {
    const Sweep sweep({32768, 44100, engine::kSweepAmplitude, false});
    const double nyquistTurns = sweep.phaseDegrees.back() / 360.0;
    EXPECT_NEAR(nyquistTurns, std::round(nyquistTurns), 1e-6);
    // Strictly lower at every bin from 1 on, so the phase is reported unwrapped rather than folded
    // into ±180 degrees.
    for (std::size_t k = 1; k < sweep.phaseDegrees.size(); ++k)
        ASSERT_LT(sweep.phaseDegrees[k], sweep.phaseDegrees[k - 1]) << k;
}

// Reads the table's spectrum at the bin nearest hz: k = round(hz × n / rate), so 1 kHz at 65536
// samples and 48 kHz is bin 1365. The magnitude combines the real part at k with the imaginary
// part at n − k, so k must lie strictly between 0 and n / 2.
double SpectrumMagnitudeAt(const std::vector<double>& table, double hz, double rate) {
    std::vector<double> x = table;
    const int n = static_cast<int>(x.size());
    engine::RealFft(x.data(), n);
    const int k = static_cast<int>(std::lround(hz * n / rate));
    return std::hypot(x[k], x[n - k]);
}

TEST(LogSweep, SpectrumFallsThreeDecibelsPerOctave) {
    for (const bool impedance : {true, false}) {
        const Sweep sweep({65536, 48000, engine::kSweepAmplitude, impedance});
        // Two octaves from 1 to 4 kHz at −3 dB each halve the amplitude: 20 log10 0.5 = −6.02 dB.
        const double ratioDb = 20.0 * std::log10(SpectrumMagnitudeAt(sweep.table, 4000, 48000) /
                                                 SpectrumMagnitudeAt(sweep.table, 1000, 48000));
        EXPECT_NEAR(ratioDb, -6.02, 0.3) << "impedance sweep " << impedance;
    }
}

TEST(LogSweep, ImpedanceSweepStartsAtOneHertzAndIsLouder) {
    const Sweep rta({4096, 44100, engine::kSweepAmplitude, false});
    const Sweep impedance({4096, 44100, engine::kSweepAmplitude, true});
    // Flat up to the corner: the level itself, sqrt(20) x 0.85 = 3.80 times higher.
    EXPECT_NEAR(impedance.magnitude[0] / rta.magnitude[0], std::sqrt(20.0) * 0.85, 1e-12);
    const double binHz = 44100.0 / 4096;
    EXPECT_DOUBLE_EQ(rta.magnitude[1], rta.magnitude[0]);  // 10.8 Hz: still below 20 Hz
    // From 1 Hz up, the impedance sweep falls as one over the square root of frequency, so bin 1
    // at 10.77 Hz lies √10.77 ≈ 3.28 times below DC.
    EXPECT_NEAR(impedance.magnitude[1], impedance.magnitude[0] / std::sqrt(binHz), 1e-15);
}

// The instantaneous frequency from the analytic signal (the table plus i times
// its Hilbert transform): its phase advance per sample, over the samples
// t - span .. t + span.
double InstantaneousHz(const std::vector<double>& table, int t, int span, double rate) {
    const int n = static_cast<int>(table.size());
    std::vector<double> hilbert = table;
    engine::RealFft(hilbert.data(), n);
    // The Hilbert transform has nothing at DC or Nyquist, so both are cleared before the rotation.
    hilbert[0] = hilbert[n / 2] = 0.0;
    for (int k = 1; k < n / 2; ++k) {  // times -i
        const double re = hilbert[k], im = hilbert[n - k];
        hilbert[k] = im;
        hilbert[n - k] = -re;
    }
    engine::InverseRealFft(hilbert.data(), n);
    double advance = 0.0;
    for (int j = t - span; j < t + span; ++j) {
        // Each step is the change in the analytic signal's angle; remainder turns a jump across ±π
        // back into the true small advance.
        const double step = std::atan2(hilbert[j + 1], table[j + 1]) - std::atan2(hilbert[j], table[j]);
        advance += std::remainder(step, 2.0 * std::numbers::pi);
    }
    // Mean radians per sample times rate over 2π gives hertz: 1 kHz at 48 kHz advances 2π/48 per
    // sample.
    return advance / (2 * span) * rate / (2.0 * std::numbers::pi);
}

// The group delay puts 1 kHz at 0.632 d. The phase of a sweep built this way
// ripples from sample to sample by a few per cent, so the frequency is taken
// over one period (48 samples) around the sample.
TEST(LogSweep, OneKilohertzSoundsWhereTheGroupDelayPutsIt) {
    const Sweep sweep({65536, 48000, engine::kSweepAmplitude, true});
    // Span 12 averages 24 steps, one period of 2 kHz, just as span 24 covers one period of 1 kHz;
    // each reading is held to within 1 %.
    EXPECT_NEAR(InstantaneousHz(sweep.table, 41430, 24, 48000), 1000.0, 10.0);
    EXPECT_NEAR(InstantaneousHz(sweep.table, 45258, 12, 48000), 2000.0, 20.0);  // 0.663 d
}

TEST(LogSweep, ParametersDescribeTheTiming) {
    const Sweep sweep({4096, 44100, engine::kSweepAmplitude, false});
    const double d = 4096.0 / 44100.0;  // 92.9 ms
    const double toDegrees = 180.0 / std::numbers::pi;
    EXPECT_DOUBLE_EQ(sweep.params.normalisation, 1.0);
    EXPECT_DOUBLE_EQ(sweep.params.nyquistHz, 22050.0);
    EXPECT_DOUBLE_EQ(sweep.params.durationS, d);
    // Taken back to radians, the start and end angles equal 0.05 d and 0.90 d (4.6 and 83.6 ms),
    // whose gap is the 0.85 d span checked last.
    EXPECT_NEAR(sweep.params.startDegrees / toDegrees, 0.0046, 0.00005);  // 4.6 ms
    EXPECT_NEAR(sweep.params.endDegrees / toDegrees, 0.0836, 0.00005);    // 83.6 ms
    EXPECT_DOUBLE_EQ(sweep.params.spanS, 0.85 * d);
}

TEST(LogSweep, RefusesWhatItCannotBuild) {
    struct Row {
        const char* what;
        int length;
        double rate;
        std::size_t tableSize, spectrumSize;
    };
    // Each row breaks one precondition: a power-of-two length, a length below 524288, a non-zero
    // rate, a table of at least length samples, or a spectrum of at least length / 2 + 1 bins.
    const Row rows[] = {
        {"not a power of two", 3000, 48000, 4096, 2049},
        {"too long", 524288, 48000, 524288, 262145},
        {"no rate", 4096, 0, 4096, 2049},
        {"short table", 4096, 48000, 4095, 2049},
        {"short spectrum", 4096, 48000, 4096, 2048},
    };
    for (const Row& row : rows) {
        std::vector<double> table(row.tableSize, 7.0), spectrum(row.spectrumSize, 7.0);
        // Only magnitudes are asked for here, because the phase span is empty.
        EXPECT_FALSE(SynthesizeLogSweep({row.length, row.rate, engine::kSweepAmplitude, false}, table, {spectrum, {}}))
            << row.what;
        // A refusal writes nothing: both buffers still hold the 7.0 they were filled with.
        EXPECT_EQ(table, std::vector<double>(row.tableSize, 7.0)) << row.what;
        EXPECT_EQ(spectrum, std::vector<double>(row.spectrumSize, 7.0)) << row.what;
    }
}

TEST(LogSweep, ShorterSweepClearsTheRestOfTheTable) {
    std::vector<double> table(16384, 7.0);
    // The table is four times the sweep length, and no spectrum is asked for.
    ASSERT_TRUE(SynthesizeLogSweep({4096, 48000, engine::kSweepAmplitude, false}, table));
    EXPECT_NE(table[1000], 0.0);
    // Everything from the 4096-sample sweep's silenceFirst to the end of the 16384-sample table
    // must be zero, where the 7.0 fill would otherwise remain.
    const int silence = engine::FadesOfSweep(4096).silenceFirst;
    EXPECT_EQ(std::vector<double>(table.begin() + silence, table.end()), std::vector<double>(16384 - silence, 0.0));
}

}  // namespace
