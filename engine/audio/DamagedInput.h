#pragma once
// An input sample that is not a number (NaN or an infinity) is no sound: a
// faulty driver or plug-in upstream made it. The capture takes it as silence
// and counts it as damaged input, so that no trace, meter, band level or
// stored reading ever holds one.

#include <cmath>
#include <cstdint>

namespace engine {

// How many of `count` samples are not numbers; one pass without branches
// (a 32-bit count keeps it in the vector lanes).
inline std::uint32_t CountDamagedSamples(const float* samples, std::uint32_t count) noexcept {
    std::uint32_t damaged = 0;
    for (std::uint32_t k = 0; k < count; ++k) damaged += std::isfinite(samples[k]) ? 0 : 1;
    return damaged;
}

// A sample as captured from a damaged buffer: 0 where it is not a number.
struct CleanedSample {
    float operator()(float sample) const noexcept { return std::isfinite(sample) ? sample : 0.0f; }
};
// A sample of a buffer without damage, nearly every one: as it came.
struct DeliveredSample {
    float operator()(float sample) const noexcept { return sample; }
};

// Runs `copy` (a generic callable) with the sample function a buffer needs,
// so that a buffer without damage is copied at no extra cost.
template <class Copy>
void CopyCaptured(bool damaged, Copy&& copy) {
    if (damaged)
        copy(CleanedSample{});
    else
        copy(DeliveredSample{});
}

}  // namespace engine
