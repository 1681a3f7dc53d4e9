/*
 * Turns fixed generator settings into float samples for the audio callback. Start copies the
 * settings, works out the period length, picks the noise table and seeds the sine recurrence. Fill
 * then asks Next for one value per frame and writes it, clipped, to every channel; the log sweep
 * bypasses Next and reads its table directly. Noise and sweep share m_position as their index,
 * while the other waveforms walk a fractional period position through AdvancePeriod. The amplitude
 * is read atomically once per buffer, so SetAmplitude takes effect from the next Fill.
 */
#include "engine/audio/SignalGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

double ClampGeneratorLevel(double levelDb) {
    // NaN passes through std::clamp unchanged, so it is mapped to the lowest level here.
    if (std::isnan(levelDb)) return kMinGeneratorLevelDb;
    return std::clamp(levelDb, kMinGeneratorLevelDb, kMaxGeneratorLevelDb);
}

float GeneratorAmplitude(double levelDb, double zeroDbuVolts, double outputCalibration, double defaultCalibration) {
    const double level = ClampGeneratorLevel(levelDb);
    // Example: +6 dB gives 10^0.3 ≈ 1.995 and -6 dB gives 1/1.995 ≈ 0.501.
    const double gain = level >= 0 ? std::pow(10.0, level / 20.0) : 1.0 / std::pow(10.0, -level / 20.0);
    const double calibration = outputCalibration > 0 ? outputCalibration : defaultCalibration;
    return static_cast<float>(static_cast<float>(gain) * zeroDbuVolts / calibration);
}

double SamplesPerPeriodFor(int waveform, int sampleRate, double frequency) {
    // The negated test also sends NaN here; an infinite period makes fraction() return 0 and keeps
    // AdvancePeriod from ever wrapping.
    if (!(frequency > 0)) return std::numeric_limits<double>::infinity();
    const double samples = sampleRate / frequency;
    if (frequency < sampleRate / 32.0) {
        // Example at 44100 Hz: 100 Hz is below 1378.125 Hz, so 441 samples become 440 for square
        // and impulse and stay 441 for triangle; 2000 Hz keeps its 22.05.
        if (waveform == kSquare || waveform == kImpulse) return 2.0 * std::trunc(samples / 2.0);
        if (waveform == kTriangle) return std::trunc(samples);
    }
    return samples;
}

void SignalGenerator::Start(const GeneratorSettings& settings) {
    m_settings = settings;
    m_samplesPerPeriod = SamplesPerPeriodFor(settings.waveform, settings.sampleRate, settings.frequency);
    m_periodPosition = 0.0;
    m_position = 0;
    m_noiseBlock = 0;
    m_noise = settings.waveform == kPinkNoise ? settings.pinkNoise : settings.whiteNoise;
    // Only whole blocks count, so a partial tail of the table is never played; a block length of 0
    // gives no blocks and NextNoise returns silence.
    m_noiseBlocks = settings.noiseBlockLength > 0 ? static_cast<long>(m_noise.size()) / settings.noiseBlockLength : 0;
    m_amplitude.store(settings.amplitude, std::memory_order_relaxed);
    // Seeded so that the first sample is A sin(omega): the tone starts at phase 0.
    const double omega = 2.0 * std::numbers::pi * settings.frequency / settings.sampleRate;
    m_sineCoefficient = 2.0 * std::cos(omega);
    // With m_sine1 = 0 and m_sine2 = sin(-omega), the recurrence y = 2cos(omega) y1 - y2 starts at
    // sin(omega).
    m_sine2 = -std::sin(omega);
    m_sine1 = 0.0;
}

void SignalGenerator::AdvancePeriod() noexcept {
    m_periodPosition += 1.0;
    if (m_periodPosition >= m_samplesPerPeriod) {
        // The fraction is kept, so a period of 22.05 samples plays 22.05 on average.
        m_periodPosition -= m_samplesPerPeriod;
        // A period shorter than one sample needs more than one subtraction: with s = 0.4, p = 1.0
        // drops to 0.6 and fmod folds it to 0.2.
        if (m_periodPosition >= m_samplesPerPeriod) m_periodPosition = std::fmod(m_periodPosition, m_samplesPerPeriod);
    }
}

double SignalGenerator::NextNoise(double level) noexcept {
    if (m_noiseBlocks == 0) return 0.0;
    const long blockLength = m_settings.noiseBlockLength;
    const double value = level * m_noise[static_cast<size_t>(m_noiseBlock * blockLength + m_position)];
    if (++m_position >= blockLength) {
        m_position = 0;
        // After the last whole block, playback wraps to block 0.
        m_noiseBlock = static_cast<int>((m_noiseBlock + 1) % m_noiseBlocks);
    }
    return value;
}

double SignalGenerator::Next(double a) noexcept {
    const LevelFactors& f = m_settings.factors;
    const double s = m_samplesPerPeriod;
    const double p = m_periodPosition;
    // The position as a part of the period; 0 when the period is endless.
    const auto fraction = [s, p] { return std::isinf(s) ? 0.0 : p / s; };
    double value = 0.0;
    switch (m_settings.waveform) {
        case kSine:
            // The recurrence does not use the period position, so the sine returns before
            // AdvancePeriod; scaling only the output leaves its phase untouched by a level change.
            value = m_sineCoefficient * m_sine1 - m_sine2;
            m_sine2 = m_sine1;
            m_sine1 = value;
            return a * value;
        case kSquare:
            // High while p < s * dutyCycle: with s = 100 and duty 0.5, positions 0 to 49 are high
            // and 50 to 99 are low.
            value = s * m_settings.dutyCycle <= p ? -a * f.square : a * f.square;
            break;
        case kPinkNoise:
            return NextNoise(a * f.pink);
        case kWhiteNoise:
            return NextNoise(a * f.white);
        case kTriangle: {
            const double u = fraction();
            const double b = a * f.triangle;
            // Rises from 0 to b by u = 0.25, falls to -b by 0.75, then climbs back to 0; at u =
            // 0.5 it is b - b = 0.
            if (u <= 0.25)
                value = b * 4.0 * u;
            else if (u <= 0.75)
                value = b - b * 4.0 * (u - 0.25);
            else
                value = b * 4.0 * (u - 0.75) - b;
            break;
        }
        case kSawtooth: {
            const double u = fraction();
            // The very first sample of each period is 0 instead of -a; an endless period stays at
            // 0.
            value = u == 0.0 ? 0.0 : a * f.sawtooth * (2.0 * u - 1.0);
            break;
        }
        case kImpulse:
            // The sample that covers position 1 of the period: one pulse per
            // period even when the period keeps a fraction.
            value = p >= 1.0 && p < 2.0 ? a * f.impulse : 0.0;
            break;
        default:
            // kLogSweep is handled in Fill and never reaches Next; unknown waveform numbers play
            // silence.
            return 0.0;
    }
    AdvancePeriod();
    return value;
}

void SignalGenerator::Fill(float* output, unsigned long frames, int channels) noexcept {
    const auto put = [&](unsigned long n, double value) {
        const float sample = static_cast<float>(std::clamp(value, -1.0, 1.0));
        for (int c = 0; c < channels; ++c)
            output[n * static_cast<unsigned long>(channels) + static_cast<unsigned long>(c)] = sample;
    };
    const double amplitude = m_amplitude.load(std::memory_order_relaxed);
    if (m_settings.waveform != kLogSweep) {
        for (unsigned long n = 0; n < frames; ++n) put(n, Next(amplitude));
        return;
    }
    // Bounded by the table's size so that an index below the sweep length can never run past the
    // table.
    const long length = std::min<long>(m_settings.sweepLength, static_cast<long>(m_settings.sweepTable.size()));
    const double scale = amplitude * m_settings.factors.sweep;
    // Read once, so a whole buffer is either sweep or silence on this flag.
    const bool finished = SweepFinished();
    for (unsigned long n = 0; n < frames; ++n) {
        const long i = m_position + static_cast<long>(n);
        put(n, finished || i < 0 || i >= length ? 0.0 : scale * m_settings.sweepTable[static_cast<size_t>(i)]);
    }
    // The sweep, then a tenth of its length in silence; then once more or never.
    m_position += static_cast<long>(frames);
    // For sweepLength 16384 the limit is 18022.4; m_position resets to 0 at the end of the buffer
    // that reaches it, and the overshoot is not carried into the next pass.
    if (m_position >= 1.1 * m_settings.sweepLength) {
        m_position = 0;
        if (!m_settings.sweepRepeats) m_sweepFinished.store(true, std::memory_order_relaxed);
    }
}

}  // namespace engine
