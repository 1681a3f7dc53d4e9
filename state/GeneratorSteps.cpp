/*
 * Applies the generator bar's spin and edit rules. Each step clamps the value before and after it,
 * so an out-of-range value is first pulled into bounds and the result never leaves them. Frequency
 * steps either multiply (an octave or a semitone) or add 1 Hz, while level steps add or subtract a
 * fixed number of dB.
 */
#include "state/GeneratorSteps.h"

#include "platform/core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace appstate {

double ClampGeneratorFrequency(double hz, int outputSampleRate) {
    // Integer halving, so 44101 gives 22050. A rate of zero or below gives 0, and the upper bound
    // then falls back to 5 Hz, so clamp's low bound never exceeds its high bound.
    const double half = std::max(outputSampleRate / 2, 0);
    if (std::isnan(hz)) return kMinGeneratorFrequency;
    return std::clamp(hz, kMinGeneratorFrequency, std::max(half, kMinGeneratorFrequency));
}

double StepGeneratorFrequency(double hz, SpinKeys keys, int outputSampleRate) {
    hz = ClampGeneratorFrequency(hz, outputSampleRate);
    if (keys.up)
        hz = keys.shift ? hz * 2 : keys.ctrl ? hz + 1 : hz * kSemitone;
    else
        hz = keys.shift ? hz / 2 : keys.ctrl ? hz - 1 : hz / kSemitone;
    return ClampGeneratorFrequency(hz, outputSampleRate);
}

double ClampLevel(double db, LevelBounds bounds) {
    if (std::isnan(db)) return bounds.minimum;
    return std::clamp(db, bounds.minimum, bounds.maximum);
}

namespace {

double LevelStep(SpinKeys keys) { return keys.shift ? 10.0 : keys.ctrl ? 0.1 : 1.0; }

}  // namespace

double StepLevel(double db, SpinKeys keys, LevelBounds bounds) {
    return ClampLevel(ClampLevel(db, bounds) + (keys.up ? LevelStep(keys) : -LevelStep(keys)), bounds);
}

double StepZSweepLevel(double db, SpinKeys keys) {
    const double stepped = keys.up ? std::min(db + LevelStep(keys), kZSweepLevelBounds.maximum)
                                   : std::max(db - LevelStep(keys), kZSweepSpinFloor);
    return ClampLevel(stepped, kZSweepLevelBounds);
}

std::optional<double> GeneratorEditValue(std::string_view text) {
    // `rest` holds what takeDouble left after the number it took, so a comma at its front means
    // the number stopped at a decimal comma.
    std::string_view rest = text.substr(0, 31);
    const std::optional<double> number = platform::takeDouble(rest);
    // "0,25" is a decimal comma, not 0 followed by a unit.
    if (!rest.empty() && rest.front() == ',') return std::nullopt;
    return number;
}

double FrequencyToStepFrom(double typed, double current) {
    return typed > current + 0.5 || typed < current - 0.5 ? typed : current;
}

}  // namespace appstate
