/*
 * Plays generator signals through a full-duplex JACK stream whose output is wired back into its
 * own inputs, then measures the returned left input. It checks a sine's frequency and level, and
 * the peak, frequency and duty of periodic shapes against a SignalGenerator run locally on the
 * same settings. It also checks the octave-band slope of white and pink noise. loopback() supplies
 * each test's samples from duplex frame A, a fixed distance after the first non-silent sample, so
 * the time before the connection is skipped.
 */
#include "JackFixture.h"

#include "engine/dsp/RealFft.h"
#include "state/NoiseTables.h"

#include <cmath>
#include <numbers>
#include <numeric>

namespace engine {
namespace {

// The volts of 0 dBu, passed together with the output calibration to GeneratorAmplitude in tone().
constexpr double kZeroDbuVolts = 0.774597;
constexpr double kDefaultOutputCalibration = 1.17109258;

class LoopbackWaveformTest : public JackTest {
protected:
    void SetUp() override {
        JackTest::SetUp();
        // A skipped or fatally failed base set-up leaves no server to ask for its rate.
        if (IsSkipped() || HasFatalFailure()) return;
        // Streams must run at the server's own rate, so each test takes the rate from the server
        // instead of fixing one.
        rate = tests::JackTestClient(serverName).sampleRate();
        ASSERT_GT(rate, 0);
    }

    // Plays `settings` through a full-duplex stream whose output is wired to
    // both inputs and returns `frames` captured samples of the left input,
    // taken after the loopback was connected.
    std::vector<double> loopback(GeneratorSettings settings, size_t frames) {
        settings.sampleRate = rate;
        LiveCaptureSettings live;
        live.analyzerInput = kInputLeft;
        engine->Capture().SetLive(live);
        DuplexStreamParams params;
        params.inputDevice = setup.tables.inputId;
        params.outputDevice = setup.tables.outputId;
        params.sampleRate = rate;
        params.framesPerBuffer = 1024;
        params.capture.fftSize = 65536;
        params.capture.sequenceBuffers = 512;
        params.generator = settings;
        const AudioResult started = engine->StartDuplex(params);
        EXPECT_TRUE(started.Ok()) << started.text;
        // On a failed start, the empty result makes the caller's ASSERT_FALSE(x.empty()) stop the
        // test.
        if (!started.Ok()) return {};
        connectLoopback();
        const size_t margin = 2048;  // the part skipped after the first signal
        const auto a = engine->Capture().DuplexFrameA();
        // Returns the index of the first published sample above 1e-6 in magnitude, the first one
        // the loopback carried; while none has come it returns the published count. It is called
        // again on every poll as more samples are published.
        const auto firstSignal = [&]() -> size_t {
            const size_t published = engine->Capture().DuplexFramesPublished();
            for (size_t i = 0; i < published; ++i)
                if (std::abs(a[i]) > 1e-6) return i;
            return published;
        };
        const bool enough = waitFor([&] {
            // Waits for margin plus frames samples past the first signal, capped at the frame
            // length so the wait can end even when the frame cannot hold that many.
            return engine->Capture().DuplexFramesPublished() >= std::min(a.size(), firstSignal() + margin + frames);
        });
        engine->StopInput();
        EXPECT_TRUE(enough);
        // Only 1024 of the 2048-sample margin are skipped, so after a full wait begin + frames
        // stays inside the published part; a capped or timed-out wait falls to the empty return
        // below.
        const size_t begin = firstSignal() + 1024;
        if (begin + frames > engine->Capture().DuplexFramesPublished()) return {};
        return {a.begin() + static_cast<long>(begin), a.begin() + static_cast<long>(begin + frames)};
    }

    GeneratorSettings tone(int waveform, double frequency, double levelDb) const {
        GeneratorSettings settings;
        settings.waveform = waveform;
        settings.frequency = frequency;
        settings.amplitude = GeneratorAmplitude(levelDb, kZeroDbuVolts, 0.0, kDefaultOutputCalibration);
        return settings;
    }

    int rate = 0;
};

// Sub-sample positions where the signal rises through `level`.
std::vector<double> risingCrossings(const std::vector<double>& x, double level = 0.0) {
    std::vector<double> at;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < level && x[i] >= level) at.push_back(double(i - 1) + (level - x[i - 1]) / (x[i] - x[i - 1]));
    return at;
}

double frequencyOf(const std::vector<double>& x, int rate, double level = 0.0) {
    const std::vector<double> at = risingCrossings(x, level);
    if (at.size() < 2) return 0.0;
    // N crossings span N - 1 periods: 1001 crossings 48000 samples apart at 48000 Hz give 1000 Hz;
    // fewer than two crossings give 0.
    return double(at.size() - 1) * rate / (at.back() - at.front());
}

double dB(double ratio) { return 20.0 * std::log10(ratio); }

TEST_F(LoopbackWaveformTest, SineFrequencyAndLevel) {
    const GeneratorSettings settings = tone(kSine, 1000.0, -10.0);
    // One second of samples holds 1000 whole periods of the 1000 Hz sine.
    const std::vector<double> x = loopback(settings, static_cast<size_t>(rate));
    ASSERT_FALSE(x.empty());
    EXPECT_NEAR(frequencyOf(x, rate), 1000.0, 0.1);
    // Over whole periods the rms of a sine is its amplitude / sqrt 2.
    const double energy = std::inner_product(x.begin(), x.end(), x.begin(), 0.0);
    const double amplitude = std::sqrt(2.0 * energy / double(x.size()));
    EXPECT_NEAR(dB(amplitude / settings.amplitude), 0.0, 0.1);
}

TEST_F(LoopbackWaveformTest, PeriodicWaveformsKeepFrequencyDutyAndPeak) {
    struct Case {
        int waveform;
        double frequency, duty;
    };
    const Case cases[] = {
        {kSquare, 1000.0, 0.25},  {kSquare, 2500.0, 0.5}, {kTriangle, 440.0, 0.5},
        {kSawtooth, 1000.0, 0.5}, {kImpulse, 100.0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "waveform " << c.waveform << " at " << c.frequency << " Hz");
        GeneratorSettings settings = tone(c.waveform, c.frequency, -10.0);
        settings.dutyCycle = c.duty;
        const std::vector<double> x = loopback(settings, static_cast<size_t>(rate));
        ASSERT_FALSE(x.empty());
        // The peak the generator itself makes over a second.
        settings.sampleRate = rate;
        SignalGenerator reference;
        reference.Start(settings);
        std::vector<float> played(static_cast<size_t>(rate));
        // One second of one channel, the same length as the captured x.
        reference.Fill(played.data(), static_cast<unsigned long>(played.size()), 1);
        const double peak = *std::max_element(x.begin(), x.end());
        EXPECT_NEAR(dB(peak / *std::max_element(played.begin(), played.end())), 0.0, 0.1);
        // Counted where the wave rises through half its peak: once per period.
        EXPECT_NEAR(frequencyOf(x, rate, peak / 2), c.frequency, c.frequency * 1e-3);
        if (c.waveform == kSquare) {
            // Positive samples as a share of all samples approximate the duty cycle, within 0.01.
            const double high = double(std::count_if(x.begin(), x.end(), [](double v) { return v > 0; }));
            EXPECT_NEAR(high / double(x.size()), c.duty, 0.01);
        }
    }
}

// Mean power density per octave band (centres 125 Hz to 8 kHz) in dB, from
// Hann-windowed 4096-point spectra with half overlap.
std::vector<double> octaveBandLevels(const std::vector<double>& x, int rate) {
    constexpr int n = 4096;
    std::vector<double> power(n / 2, 0.0), segment(n);
    for (size_t start = 0; start + n <= x.size(); start += n / 2) {
        for (int t = 0; t < n; ++t) segment[t] = x[start + t] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * t / n));
        RealFft(segment.data(), n);
        // Each bin k's power comes from elements k and n - k of the transformed segment and is
        // summed over segments; bin 0 is left out.
        for (int k = 1; k < n / 2; ++k) power[k] += segment[k] * segment[k] + segment[n - k] * segment[n - k];
    }
    std::vector<double> levels;
    for (double centre = 125.0; centre <= 8000.0; centre *= 2) {
        // The band edges centre / √2 and centre · √2 become bins of rate / n Hz each: at 48000 Hz
        // the 1000 Hz band takes bins 61 to 120.
        const int lo = int(std::ceil(centre / std::sqrt(2.0) * n / rate));
        const int hi = int(std::floor(centre * std::sqrt(2.0) * n / rate));
        const double mean = std::accumulate(power.begin() + lo, power.begin() + hi + 1, 0.0) / (hi - lo + 1);
        levels.push_back(10.0 * std::log10(mean));
    }
    return levels;
}

TEST_F(LoopbackWaveformTest, NoiseSpectra) {
    std::vector<double> white(5 * 131072), pink(white.size());
    std::array<double, 7> state{};
    // Both noise tables are filled from one fixed seed, so each run plays the same noise.
    appstate::FillNoiseTables(white, pink, state, 12345);
    struct Case {
        int waveform;
        double slopePerOctave;
    };
    for (const Case c : {Case{kPinkNoise, -3.01}, Case{kWhiteNoise, 0.0}}) {
        SCOPED_TRACE(c.waveform == kPinkNoise ? "pink" : "white");
        GeneratorSettings settings = tone(c.waveform, 0.0, -10.0);
        settings.pinkNoise = pink;
        settings.whiteNoise = white;
        const std::vector<double> x = loopback(settings, 2 * static_cast<size_t>(rate));
        ASSERT_FALSE(x.empty());
        std::vector<double> levels = octaveBandLevels(x, rate);
        // Removing the expected slope per band index, -3.01 dB per octave for pink and none for
        // white, should leave every band within 1 dB of their mean.
        for (size_t i = 0; i < levels.size(); ++i) levels[i] -= c.slopePerOctave * double(i);
        const double mean = std::accumulate(levels.begin(), levels.end(), 0.0) / double(levels.size());
        for (size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], mean, 1.0) << "band " << i;
    }
}

}  // namespace
}  // namespace engine
