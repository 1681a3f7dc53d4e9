#pragma once

namespace engine {

// The generator's waveforms. The numbers are what the settings and project files hold.
enum GeneratorWaveform : int {
    kSine = 1,
    kSquare = 2,
    kPinkNoise = 3,
    kWhiteNoise = 4,
    kLogSweep = 5,
    kTriangle = 6,
    kSawtooth = 7,
    kImpulse = 8,
};

}  // namespace engine
