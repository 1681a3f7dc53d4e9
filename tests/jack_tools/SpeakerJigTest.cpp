// The simulated speaker jig on the shared JACK server, between a stand-in
// program that plays and records: what comes back must be the jig's digital
// model, with channel B one frame behind channel A, and the program
// speaker-jig loses the contact as its options say.

#include "JackProgramDouble.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/JigModel.h"
#include "tests/support/WaitFor.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/tools/JackSpeakerJig.h"
#include "tests/tools/JackTestClient.h"
#include "tests/tools/JackXrunWatch.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <string>

namespace tests {
namespace {

using Complex = std::complex<double>;
using testsupport::JigDevice;
using testsupport::JigOptions;
constexpr double kPi = std::numbers::pi;

class SpeakerJigOnJack : public testing::Test {
protected:
    void SetUp() override {
        const char* server = tests::jackTestServer();
        if (!server) AUDIO_SET_UP_MISSING("no JACK dummy server (JACK_DEFAULT_SERVER unset)");
        m_server = server;
        m_rate = JackTestClient(m_server).sampleRate();
        ASSERT_GT(m_rate, 0) << "the JACK server does not answer";
    }

    // A jig and the program double that played through it.
    struct Run {
        std::unique_ptr<JackSpeakerJig> jig;
        std::unique_ptr<JackProgramDouble> program;
    };

    // Plays `signal` through a jig of `device` into a program double that records `frames` frames.
    // The comparisons are exact to a few parts in a million, so a run that saw an xrun (a client
    // late on a loaded machine passes a glitch on) plays again.
    Run playThrough(const JigDevice& device, const JigOptions& options, const std::vector<float>& signal,
                    size_t frames) {
        Run run;
        JackXrunWatch(m_server).RunWithoutXrun([&] {
            run = {};
            run.jig = std::make_unique<JackSpeakerJig>(m_server, device, options);
            run.program = std::make_unique<JackProgramDouble>(m_server, signal, frames);
            ASSERT_TRUE(run.jig->ready() && run.program->ready() && run.jig->connectProgram(run.program->clientName()));
            ASSERT_TRUE(run.program->start());
            ASSERT_TRUE(testsupport::waitFor([&] { return run.program->recorded(); }, std::chrono::seconds(30)));
        });
        return run;
    }

    std::string m_server;
    int m_rate = 0;
};

// The first frame of `x` that is not silent.
size_t firstSound(const std::vector<float>& x) {
    return size_t(std::find_if(x.begin(), x.end(), [](float v) { return v != 0.0f; }) - x.begin());
}

// Noise for half a second, its first sample marking where the signal comes back.
std::vector<float> markedNoise(int rate, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> noise(rate / 2);
    for (float& sample : noise) sample = uniform(random);
    noise[0] = 0.5f;
    return noise;
}

// The complex amplitude at `frequency` over samples [from, from + count).
Complex amplitudeAt(const std::vector<float>& signal, double frequency, double rate, size_t from, size_t count) {
    Complex sum = 0.0;
    for (size_t n = from; n < from + count; ++n)
        sum += double(signal[n]) * std::polar(1.0, -2 * kPi * frequency * n / rate);
    return 2.0 * sum / static_cast<double>(count);
}

TEST_F(SpeakerJigOnJack, SineComesBackAsTheDigitalDividerSaysWithBOneFrameLate) {
    struct Case {
        const char* name;
        JigDevice device;
        double frequency, gainA;
    };
    const Case cases[] = {
        {"resistor 8 ohm", JigDevice::resistor(8.0), 1000.0, 1.0},
        {"R+L with channel A at 0.98", JigDevice::seriesRL(6.0, 1e-3), 10000.0, 0.98},
        {"capacitor 10 uF", JigDevice::capacitor(10e-6), 1000.0, 1.0},
        {"loudspeaker at resonance", JigDevice::loudspeaker(6.0, 0.5e-3, 40.0, 4.0, 0.5), 40.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JigOptions options;
        options.gainA = c.gainA;
        std::vector<float> sine(m_rate);
        for (size_t n = 0; n < sine.size(); ++n) sine[n] = float(0.5 * std::sin(2 * kPi * c.frequency * n / m_rate));
        const Run run = playThrough(c.device, options, sine, sine.size());
        if (HasFatalFailure()) return;
        const JackProgramDouble& program = *run.program;

        // The second half second: whole periods, long after the start has died away.
        const size_t half = m_rate / 2;
        const Complex measured = amplitudeAt(program.left(), c.frequency, m_rate, half, half) /
                                 amplitudeAt(program.right(), c.frequency, m_rate, half, half);
        const Complex divider = run.jig->divider().response(c.frequency);
        EXPECT_NEAR(std::abs(measured), c.gainA * std::abs(divider), 1e-5 * std::abs(divider));
        // B one frame late puts A ahead of B by one frame's phase.
        EXPECT_NEAR(std::arg(measured / divider), 2 * kPi * c.frequency / m_rate, 1e-5);
    }
}

TEST_F(SpeakerJigOnJack, ChannelsAreTheModelFrameForFrame) {
    const JigDevice device = JigDevice::loudspeaker(6.0, 0.5e-3, 40.0, 4.0, 0.5);
    JigOptions options;
    options.gainA = 0.98;
    const std::vector<float> noise = markedNoise(m_rate, 11);
    const Run run = playThrough(device, options, noise, m_rate);
    if (HasFatalFailure()) return;
    const JackProgramDouble& program = *run.program;

    const size_t lag = firstSound(program.left());
    ASSERT_LE(lag + noise.size(), program.left().size()) << "the signal came back too late";
    EXPECT_EQ(firstSound(program.right()), lag + 1) << "channel B is not one frame behind A";

    std::vector<double> played(noise.begin(), noise.end());
    played.resize(program.left().size() - lag, 0.0);
    const testsupport::JigCapture model = testsupport::captureThroughJig(device, m_rate, played, options);
    for (size_t n = 0; n < played.size(); ++n) {
        ASSERT_NEAR(program.left()[lag + n], model.a[n], 1e-6) << "frame " << n;
        ASSERT_NEAR(program.right()[lag + n], model.b[n], 1e-6) << "frame " << n;
    }
}

// The program speaker-jig loses the contact as its options say: --lose-contact
// S seconds after the generator first sounds, for --lose-contact-for seconds
// (0.2 unless given). What comes back is the model's, frame for frame.
TEST_F(SpeakerJigOnJack, TheProgramLosesTheContactAsItsOptionsSay) {
    const std::vector<float> noise = markedNoise(m_rate, 12);
    const struct {
        std::vector<std::string> options;
        double after, seconds;
    } cases[] = {
        {{"--lose-contact", "0.1"}, 0.1, 0.2},
        {{"--lose-contact-for", "0.05", "--lose-contact", "0.2"}, 0.2, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lost after " << c.after << " s for " << c.seconds << " s");
        std::vector<float> left, right;
        JackXrunWatch(m_server).RunWithoutXrun([&] {
            JackProgramDouble program(m_server, noise, m_rate);
            ASSERT_TRUE(program.ready());
            std::vector<std::string> argv = {SPEAKER_JIG_PROGRAM, "--server", m_server, "--connect",
                                             program.clientName()};
            argv.insert(argv.end(), c.options.begin(), c.options.end());
            argv.insert(argv.end(), {"resistor", "8"});
            Pipe output;
            TiedChild jig(argv, {}, {.out = output.write, .err = STDERR_FILENO});
            ASSERT_TRUE(jig.started());
            output.closeWrite();
            for (std::string line; !line.starts_with("wired");) {
                line = readLine(output.read, 30.0);
                ASSERT_FALSE(line.empty()) << "speaker-jig did not wire the program";
            }
            ASSERT_TRUE(program.start());
            ASSERT_TRUE(testsupport::waitFor([&] { return program.recorded(); }, std::chrono::seconds(30)));
            left = program.left();
            right = program.right();
        });
        if (HasFatalFailure()) return;

        const size_t lag = firstSound(left);
        ASSERT_LE(lag + noise.size(), left.size()) << "the signal came back too late";
        std::vector<double> played(noise.begin(), noise.end());
        played.resize(left.size() - lag, 0.0);
        JigOptions options;
        options.contactLostAfter = c.after;
        options.contactLostFor = c.seconds;
        const testsupport::JigCapture model =
            testsupport::captureThroughJig(JigDevice::resistor(8), m_rate, played, options);
        for (size_t n = 0; n < played.size(); ++n) {
            ASSERT_NEAR(left[lag + n], model.a[n], 1e-6) << "frame " << n;
            ASSERT_NEAR(right[lag + n], model.b[n], 1e-6) << "frame " << n;
        }
    }
}

}  // namespace
}  // namespace tests
