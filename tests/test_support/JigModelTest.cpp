/*
 * Tests of the jig model that stands between a generator and two capture channels. JigDivider is
 * checked in two ways: its digital filter must match the analogue divider of the device against
 * the reference resistor at the bilinear-warped frequency, and its per-sample process() must do to
 * a sine what response() says. captureThroughJig is then checked channel by channel: B carries the
 * generator delayed by the skew, and A carries the divider's output times A's gain. Noise must
 * have the requested level, differ between A and B and repeat with its seed, and a lost contact
 * must silence both channels. Out-of-range device values and options must be refused when the
 * object is constructed.
 */
#include "tests/support/JigModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace testsupport {
namespace {

using Complex = std::complex<double>;
// Used for the warped frequency and for the phases of the test sines and the single-bin transform.
constexpr double kPi = std::numbers::pi;

// A label for failure messages, paired with a device. kDevices covers a resistor, a series R+L, a
// capacitor and two loudspeakers, one of them with a zero second value.
struct NamedDevice {
    const char* name;
    JigDevice device;
};

const NamedDevice kDevices[] = {
    {"resistor 8", JigDevice::resistor(8.0)},
    {"R+L 6, 1 mH", JigDevice::seriesRL(6.0, 1e-3)},
    {"capacitor 10 uF", JigDevice::capacitor(10e-6)},
    {"loudspeaker", JigDevice::loudspeaker(6.0, 0.5e-3, 40.0, 4.0, 0.5)},
    {"loudspeaker without Le", JigDevice::loudspeaker(8.0, 0.0, 30.0, 3.0, 0.4)},
};

// The analogue voltage divider z / (z + reference), with z taken from the impedance formula alone.
// When z equals the reference, the ratio is exactly 0.5.
Complex analogueDivider(const JigDevice& device, double frequency) {
    const Complex z = device.impedance(frequency);
    return z / (z + kJigReferenceOhms);
}

// The bilinear transform maps the analogue frequency (fs/pi) tan(pi f/fs) to
// f: the filter, made from polynomials, must agree there with the impedance
// formula, evaluated on its own.
TEST(JigDivider, DigitalResponseIsTheAnalogueOneAtTheWarpedFrequency) {
    for (const auto& [name, device] : kDevices)
        for (double rate : {44100.0, 48000.0}) {
            const JigDivider divider(device, rate);
            for (double f : {5.0, 40.0, 1000.0, 10000.0, 20000.0}) {
                // Traced at 10 kHz and 48 kHz: tan(pi·10000/48000) = tan(0.6545) ≈ 0.7673, and
                // 15279 · 0.7673 ≈ 11724 Hz.
                const double warped = rate / kPi * std::tan(kPi * f / rate);
                const Complex expected = analogueDivider(device, warped);
                // The response is checked to an absolute tolerance. The impedance is checked to a
                // relative one, because it ranges widely: the 10 uF capacitor alone is about 3.2
                // kΩ at 5 Hz.
                EXPECT_LT(std::abs(divider.response(f) - expected), 1e-9) << name << " at " << f << " Hz, " << rate;
                const Complex z = divider.impedance(f), zExpected = device.impedance(warped);
                EXPECT_LT(std::abs(z - zExpected), 1e-7 * std::abs(zExpected)) << name << " at " << f << " Hz";
            }
        }
    // So the analogue values are the wrong expectation at high frequencies: an
    // inductor reads about 17 % high at 10 kHz and 48 kHz.
    const JigDevice inductor = JigDevice::seriesRL(1.0, 1e-3);
    // A series R+L has an imaginary part of 2·pi·f·L, so the ratio is simply warped / f: 11724 /
    // 10000 ≈ 1.172.
    const double ratio = JigDivider(inductor, 48000.0).impedance(10000.0).imag() / inductor.impedance(10000.0).imag();
    EXPECT_NEAR(ratio, 1.17, 0.01);
}

// The complex amplitude of `signal` at `frequency` over samples [from, from + count).
Complex amplitudeAt(const std::vector<double>& signal, double frequency, double rate, size_t from, size_t count) {
    // This is a one-bin discrete Fourier sum, and it is exact only over whole periods. The factor
    // 2 restores the half of a real sine that sits at the negative frequency. A unit sin starting
    // at phase 0 gives -i, and that phase cancels when output is divided by input.
    Complex sum = 0.0;
    for (size_t n = from; n < from + count; ++n) sum += signal[n] * std::polar(1.0, -2.0 * kPi * frequency * n / rate);
    return 2.0 * sum / static_cast<double>(count);
}

// Starts at phase 0 at sample 0, so input and output share their time origin.
std::vector<double> sine(double frequency, double rate, size_t count) {
    std::vector<double> samples(count);
    for (size_t n = 0; n < count; ++n) samples[n] = std::sin(2.0 * kPi * frequency * n / rate);
    return samples;
}

// A sine through the per-sample filter comes out as response() says, once the
// start has died away.
TEST(JigDivider, FilterDoesToASineWhatItsResponseSays) {
    const double rate = 48000.0;
    for (const auto& [name, device] : kDevices)
        for (double f : {40.0, 1000.0, 10000.0}) {
            // Three seconds of samples. The measurement uses only the third second, samples 96000
            // to 143999. That second holds whole periods of 40, 1000 and 10000 Hz alike.
            const std::vector<double> input = sine(f, rate, 3 * 48000);
            JigDivider divider(device, rate);
            std::vector<double> output;
            for (double x : input) output.push_back(divider.process(x));
            // One second holds whole periods; the slowest device has settled after two.
            const Complex measured =
                amplitudeAt(output, f, rate, 96000, 48000) / amplitudeAt(input, f, rate, 96000, 48000);
            EXPECT_LT(std::abs(measured - divider.response(f)), 1e-9) << name << " at " << f << " Hz";
        }
}

// The fixed seed gives the same samples on every run of one build.
std::vector<double> seededNoise(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> samples(count);
    for (double& sample : samples) sample = uniform(random);
    return samples;
}

// Channel B is the generator, `skew` frames late; channel A the divider's
// output, on time, times A's gain.
TEST(JigChannels, ChannelBFollowsTheGeneratorByTheSkewAndChannelACarriesTheGain) {
    const JigDevice device = JigDevice::loudspeaker(6.0, 0.5e-3, 40.0, 4.0, 0.5);
    const std::vector<double> generator = seededNoise(1000, 7);
    // Covers no delay, the smallest delay and the largest allowed delay.
    for (int skew : {0, 1, JigOptions::kMaxSkewFrames}) {
        JigOptions options;
        options.skewFrames = skew;
        options.gainA = 0.98;
        const JigCapture capture = captureThroughJig(device, 48000.0, generator, options);
        ASSERT_EQ(capture.a.size(), generator.size());
        ASSERT_EQ(capture.b.size(), generator.size());
        JigDivider divider(device, 48000.0);
        for (size_t n = 0; n < generator.size(); ++n) {
            // Before `skew` frames have passed, B has nothing to carry. With skew 1, for example,
            // b[0] is 0 and b[1] is generator[0].
            const double late = n >= static_cast<size_t>(skew) ? generator[n - skew] : 0.0;
            // An exact comparison: B only moves samples and does no arithmetic on them.
            ASSERT_EQ(capture.b[n], late) << "skew " << skew << ", frame " << n;
            // A fresh divider fed the same samples in step reproduces the jig's own filter state,
            // so the values agree to within a few ulps.
            ASSERT_DOUBLE_EQ(capture.a[n], 0.98 * divider.process(generator[n])) << "skew " << skew << ", frame " << n;
        }
    }
}

// An empty vector would give 0/0, which is NaN. Every caller here passes 48000 samples.
double rms(const std::vector<double>& x) {
    double sum = 0.0;
    for (double v : x) sum += v * v;
    return std::sqrt(sum / static_cast<double>(x.size()));
}

TEST(JigChannels, NoiseHasItsLevelIsIndependentPerChannelAndFollowsTheSeed) {
    const std::vector<double> silence(48000, 0.0);
    JigOptions options;
    options.noiseRms = 0.01;
    options.noiseSeed = 42;
    const JigDevice device = JigDevice::resistor(8.0);
    const JigCapture first = captureThroughJig(device, 48000.0, silence, options);
    // The input is silent, so each channel carries only noise. The tolerance is 3 % of the level.
    EXPECT_NEAR(rms(first.a), 0.01, 0.0003);
    EXPECT_NEAR(rms(first.b), 0.01, 0.0003);
    double product = 0.0;
    for (size_t n = 0; n < silence.size(); ++n) product += first.a[n] * first.b[n];
    // The mean product is divided by the variance. For independent noise over 48000 samples it
    // comes out near 1/sqrt(48000) ≈ 0.005, well below 0.02.
    EXPECT_LT(std::abs(product / silence.size()) / (0.01 * 0.01), 0.02) << "the channels' noise is correlated";

    // The same seed gives a bit-identical channel; a different seed gives a different one.
    EXPECT_EQ(captureThroughJig(device, 48000.0, silence, options).a, first.a);
    options.noiseSeed = 43;
    EXPECT_NE(captureThroughJig(device, 48000.0, silence, options).a, first.a);
}

// The contact is lost for its time, counted from the generator's first
// sound: the jig then passes no generator on, to either channel.
TEST(JigChannels, ALostContactSilencesBothChannelsForItsTime) {
    // At 1000 frames per second a frame is 1 ms. Sound starts at frame 30, so 0.02 s later is
    // frame 50, and 0.01 s of loss covers ten frames.
    constexpr double kRate = 1000.0;
    std::vector<double> generator(100, 0.0);
    // Frames 0 to 29 are silent, so frame 30 is the generator's first sound that the loss is
    // counted from.
    std::fill(generator.begin() + 30, generator.end(), 1.0);
    JigOptions options;
    options.skewFrames = 0;
    options.contactLostAfter = 0.02;  // frames 50 .. 59
    options.contactLostFor = 0.01;
    const JigCapture capture = captureThroughJig(JigDevice::resistor(100.0), kRate, generator, options);
    for (size_t n = 30; n < generator.size(); ++n) {
        const bool lost = n >= 50 && n < 60;
        // With no skew and no noise, B equals the generator whenever contact holds.
        EXPECT_EQ(capture.b[n], lost ? 0.0 : 1.0) << n;
        // A is checked only during the loss; at other times it carries the divider's output.
        if (lost) EXPECT_NEAR(capture.a[n], 0.0, 1e-12) << n;
    }
}

TEST(JigModel, ValuesOutOfRangeAreRefused) {
    // Each device differs from a working one in a single value: zero, NaN or negative.
    const double nan = std::nan("");
    for (const JigDevice& device :
         {JigDevice::resistor(0.0), JigDevice::resistor(nan), JigDevice::seriesRL(6.0, -1e-3),
          JigDevice::capacitor(0.0), JigDevice::loudspeaker(6.0, -1e-3, 40.0, 4.0, 0.5),
          JigDevice::loudspeaker(6.0, 0.0, 40.0, 4.0, 0.0), JigDevice::loudspeaker(6.0, 0.0, 0.0, 4.0, 0.5)})
        EXPECT_THROW(JigDivider(device, 48000.0), std::invalid_argument);
    // A zero sample rate is refused as well.
    EXPECT_THROW(JigDivider(JigDevice::resistor(8.0), 0.0), std::invalid_argument);

    // Constructing JigChannels is where the options are checked, so each case throws from this
    // lambda.
    const auto withOptions = [](int skew, double noise) {
        JigOptions options;
        options.skewFrames = skew;
        options.noiseRms = noise;
        return JigChannels(JigDevice::resistor(8.0), 48000.0, options);
    };
    EXPECT_THROW(withOptions(-1, 0.0), std::invalid_argument);
    // One past the largest allowed skew, just as -1 is one below the smallest.
    EXPECT_THROW(withOptions(JigOptions::kMaxSkewFrames + 1, 0.0), std::invalid_argument);
    EXPECT_THROW(withOptions(1, -0.1), std::invalid_argument);
    JigOptions negativeLoss;
    negativeLoss.contactLostAfter = 0.1;
    negativeLoss.contactLostFor = -0.1;
    EXPECT_THROW(JigChannels(JigDevice::resistor(8.0), 48000.0, negativeLoss), std::invalid_argument);
}

}  // namespace
}  // namespace testsupport
