#pragma once
// The speaker test jig as digital signal models: a 100 ohm reference resistor
// in series with the device under test, both driven by the generator.
// Channel A (the left input) measures across the device, channel B (the right
// input) at the generator side of the resistor, and the hardware delivers B
// one frame after A; the impedance computation delays A by one frame to line
// the two up again.
//
// The divider A/B = Z/(Z + 100) becomes a digital filter by the bilinear
// transform s = 2 fs (1 - 1/z) / (1 + 1/z), without prewarping: the filter's
// response at f is the analogue one at (fs/pi) tan(pi f/fs). Expected values
// in tests must therefore come from JigDivider::response() or impedance(),
// never from JigDevice::impedance() (at 48 kHz an inductor's reactance reads
// about 17 % high at 10 kHz).

#include <array>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

namespace testsupport {

inline constexpr double kJigReferenceOhms = 100.0;

// A device under test by its analogue impedance. Every value must be positive,
// except a loudspeaker's Le, which may be 0.
struct JigDevice {
    enum class Kind { Resistor, SeriesRL, Capacitor, Loudspeaker };
    Kind kind = Kind::Resistor;
    double resistance = 0.0;   // R of a resistor or of R+L, Re of a loudspeaker (ohm)
    double inductance = 0.0;   // L of R+L, Le of a loudspeaker (henry)
    double capacitance = 0.0;  // farad
    double resonance = 0.0;    // fs of a loudspeaker (Hz)
    double qms = 0.0, qes = 0.0;

    static JigDevice resistor(double ohms);
    static JigDevice seriesRL(double ohms, double henry);
    static JigDevice capacitor(double farad);
    // Z = Re + jwLe + Res / (1 + jQms (f/fs - fs/f)) with Res = Re Qms / Qes.
    static JigDevice loudspeaker(double re, double le, double fs, double qms, double qes);

    // The analogue impedance at `frequency` (Hz, above 0).
    std::complex<double> impedance(double frequency) const;
};

// Channel A over channel B as a digital filter at one sample rate. Throws
// std::invalid_argument for a device with a value out of range.
class JigDivider {
public:
    JigDivider(const JigDevice& device, double sampleRate);

    // H(e^jw) at `frequency` (Hz): what the filter does to a sine there.
    std::complex<double> response(double frequency) const;
    // 100 H / (1 - H): the impedance a faultless measurement of the filtered
    // signals shows at `frequency`.
    std::complex<double> impedance(double frequency) const;

    // One sample through the filter. Allocates nothing and takes no lock, so a
    // real-time audio callback may call it.
    double process(double input);
    void reset() { m_state.fill(0.0); }

    double sampleRate() const { return m_sampleRate; }

private:
    static constexpr int kMaxOrder = 3;
    std::array<double, kMaxOrder + 1> m_b{}, m_a{};  // in powers of 1/z, m_a[0] = 1
    std::array<double, kMaxOrder> m_state{};         // transposed direct form II
    int m_order = 0;
    double m_sampleRate;
};

struct JigOptions {
    double gainA = 1.0;           // channel A's gain against B's (a mismatched input pair)
    double noiseRms = 0.0;        // white Gaussian noise added to each channel, independently
    std::uint32_t noiseSeed = 1;  // the same seed gives the same noise
    int skewFrames = 1;           // frames by which B arrives after A, 0 .. kMaxSkewFrames
    static constexpr int kMaxSkewFrames = 7;
    // The jig loses the generator's contact `contactLostAfter` seconds after
    // the generator first sounds, for `contactLostFor` seconds: meanwhile
    // both channels carry nothing but their noise. Negative: never.
    double contactLostAfter = -1.0;
    double contactLostFor = 0.0;
};

// The whole jig, frame by frame: the two inputs' samples for each generator
// sample. process() allocates nothing and takes no lock.
class JigChannels {
public:
    struct Frame {
        double a, b;
    };
    JigChannels(const JigDevice& device, double sampleRate, const JigOptions& options = {});

    Frame process(double generator);
    const JigDivider& divider() const { return m_divider; }
    const JigOptions& options() const { return m_options; }

private:
    JigDivider m_divider;
    JigOptions m_options;
    std::mt19937 m_random;
    std::normal_distribution<double> m_noise;
    std::array<double, JigOptions::kMaxSkewFrames + 1> m_delay{};
    int m_delayIndex = 0;
    // Frames since the generator first sounded (-1: not yet), and the frames
    // of that count during which the contact is lost.
    long m_heard = -1;
    long m_lostFrom = -1, m_lostUntil = -1;
};

// Channels A and B as the jig's inputs capture `generator` from silence: the
// arrays a test injects into the impedance computation.
struct JigCapture {
    std::vector<double> a, b;
};
JigCapture captureThroughJig(const JigDevice& device, double sampleRate, const std::vector<double>& generator,
                             const JigOptions& options = {});

}  // namespace testsupport
