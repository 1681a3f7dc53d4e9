#pragma once
// The signal generator: sine, square with a duty cycle, pink and white noise
// from tables, the log sweep from its table, triangle, sawtooth and impulse,
// synthesised buffer by buffer on the audio thread from settings fixed when
// the stream starts, all but the level, which the generator bar may change
// while it plays. Samples are clipped to +-1 so that a level above full scale
// clips instead of wrapping.

#include "engine/audio/Waveform.h"

#include <atomic>
#include <span>

namespace engine {

constexpr double kMinGeneratorLevelDb = -200.0;
constexpr double kMaxGeneratorLevelDb = 20.0;
double ClampGeneratorLevel(double levelDb);

// Linear amplitude of a level in dBu (clamped) for the output calibration; a
// calibration of 0 or less is not usable and gives way to `defaultCalibration`.
float GeneratorAmplitude(double levelDb, double zeroDbuVolts, double outputCalibration, double defaultCalibration);

// Output samples per period; whole (even for square and impulse) below a
// thirty-second of the rate, so low tones repeat exactly. Infinite for a
// frequency of 0 or less (the waveform then holds its first value).
double SamplesPerPeriodFor(int waveform, int sampleRate, double frequency);

struct LevelFactors {
    double square = 0.706, triangle = 1.2245, sawtooth = 1.235, impulse = 3.201;
    double pink = 0.414, white = 1.2481, sweep = 1.601;
};

struct GeneratorSettings {
    int waveform = kSine;
    double frequency = 1000.0;  // Hz
    float amplitude = 0.0f;     // from generatorAmplitude; SetAmplitude changes it while playing
    double dutyCycle = 0.5;     // square: high for this part of the period
    int sampleRate = 44100;
    LevelFactors factors;
    std::span<const double> pinkNoise, whiteNoise;  // whole blocks of noiseBlockLength
    int noiseBlockLength = 131072;
    std::span<const double> sweepTable;  // must be ready before the stream starts
    int sweepLength = 16384;
    bool sweepRepeats = false;  // else it plays once and then stays silent
};

class SignalGenerator {
public:
    // UI thread, with no stream running that fills from this generator.
    void Start(const GeneratorSettings& settings);
    void ClearSweepFinished() { m_sweepFinished.store(false, std::memory_order_relaxed); }
    // UI thread, while a stream may play: every waveform plays at `amplitude`
    // from its next buffer on.
    void SetAmplitude(float amplitude) noexcept { m_amplitude.store(amplitude, std::memory_order_relaxed); }

    // Audio thread: `frames` frames of `channels` channels, each channel the same.
    void Fill(float* output, unsigned long frames, int channels) noexcept;

    bool SweepFinished() const { return m_sweepFinished.load(std::memory_order_relaxed); }
    double SamplesPerPeriod() const { return m_samplesPerPeriod; }

private:
    double Next(double a) noexcept;  // the next sample at amplitude `a`
    double NextNoise(double level) noexcept;
    void AdvancePeriod() noexcept;

    GeneratorSettings m_settings;
    double m_sineCoefficient = 0.0;
    double m_sine1 = 0.0, m_sine2 = 0.0;  // the last two values of a sine of amplitude 1
    double m_samplesPerPeriod = 0.0;
    double m_periodPosition = 0.0;
    long m_position = 0;  // into the noise block or the sweep table
    int m_noiseBlock = 0;
    std::span<const double> m_noise;       // the table of the noise waveform
    long m_noiseBlocks = 0;                // its whole blocks
    std::atomic<float> m_amplitude{0.0f};  // read once per buffer
    static_assert(std::atomic<float>::is_always_lock_free);
    std::atomic<bool> m_sweepFinished{false};
};

}  // namespace engine
