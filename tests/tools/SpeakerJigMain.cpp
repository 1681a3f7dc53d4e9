// speaker-jig: the simulated speaker test jig on a JACK server, for trying the
// impedance measurements by hand. See --help.

#include "platform/core/NumberText.h"
#include "tests/tools/JackDummyServer.h"
#include "tests/tools/JackNames.h"
#include "tests/tools/JackSpeakerJig.h"
#include "tests/tools/JackTestClient.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Printed for no arguments, for --help and after every argument error.
constexpr const char* kUsage = R"(usage: speaker-jig [options] DEVICE
Puts a simulated speaker test jig (100 ohm reference resistor in series with
DEVICE) on a JACK server, until interrupted. The jig's ports: "generator" (in),
"channel_a" (across the device, to the left input) and "channel_b" (the
generator, one frame late, to the right input).
DEVICE (ohm, henry, farad, hertz):
  resistor R | rl R L | capacitor C | speaker Re Le fs Qms Qes
options:
  --server NAME          the JACK server (default: $JACK_DEFAULT_SERVER, else "default")
  --private-server RATE  start a dummy-driver server of its own at RATE and use it
  --connect CLIENT       wire CLIENT's output and two inputs through the jig whenever
                         they appear (a program's streams, as PortAudio names them)
  --gain-a G             channel A's gain against channel B's (default 1)
  --noise RMS            white noise added to each channel (default 0)
  --seed N               the noise's seed (default 1)
  --skew N               frames by which channel B follows channel A (default 1)
  --lose-contact S       the jig loses the generator's contact S seconds after the
                         generator first sounds (both channels fall silent but for
                         their noise), for the time --lose-contact-for gives
  --lose-contact-for S   how long the contact stays lost (default 0.2)
)";

// A volatile sig_atomic_t is the kind of object a signal handler may write to; the loop in run
// reads it.
volatile std::sig_atomic_t g_stop = 0;

struct Arguments {
    std::string server, connect;
    int privateServerRate = 0;
    testsupport::JigDevice device;
    testsupport::JigOptions options;
};

// parseDouble yields an empty optional for unparseable text; this turns that into the exception
// that main reports with the usage.
double number(const std::string& text) {
    if (const auto value = platform::parseDouble(text)) return *value;
    throw std::invalid_argument("not a number: " + text);
}

int integer(const std::string& text) {
    if (const auto value = platform::parseInt(text)) return *value;
    throw std::invalid_argument("not a whole number: " + text);
}

testsupport::JigDevice parseDevice(const std::vector<std::string>& words) {
    using testsupport::JigDevice;
    // Defined before the empty check but only called after it, so words[0] exists whenever the
    // error message reads it.
    const auto values = [&](size_t count) {
        if (words.size() != count + 1)
            throw std::invalid_argument(words[0] + " takes " + std::to_string(count) + " values");
        std::vector<double> result;
        for (size_t i = 1; i < words.size(); ++i) result.push_back(number(words[i]));
        return result;
    };
    if (words.empty()) throw std::invalid_argument("no device given");
    if (words[0] == "resistor") return JigDevice::resistor(values(1)[0]);
    if (words[0] == "rl") {
        const auto v = values(2);
        return JigDevice::seriesRL(v[0], v[1]);
    }
    if (words[0] == "capacitor") return JigDevice::capacitor(values(1)[0]);
    if (words[0] == "speaker") {
        const auto v = values(5);
        return JigDevice::loudspeaker(v[0], v[1], v[2], v[3], v[4]);
    }
    throw std::invalid_argument("unknown device: " + words[0]);
}

Arguments parseArguments(int argc, char** argv) {
    Arguments arguments;
    if (const char* server = std::getenv("JACK_DEFAULT_SERVER"))
        arguments.server = server;
    else
        arguments.server = "default";
    // Set before the loop so that --lose-contact-for overrides it.
    arguments.options.contactLostFor = 0.2;
    std::vector<std::string> device;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Any word not starting with -- is a device word, wherever it stands: "rl --noise 0.01 8
        // 0.001" gives device words rl, 8 and 0.001.
        if (!word.starts_with("--")) {
            device.push_back(word);
            continue;
        }
        // Every option takes a value, so a trailing option throws instead of reading past argv.
        if (i + 1 >= argc) throw std::invalid_argument(word + " needs a value");
        const std::string value = argv[++i];
        if (word == "--server")
            arguments.server = value;
        else if (word == "--private-server")
            arguments.privateServerRate = integer(value);
        else if (word == "--connect")
            arguments.connect = value;
        else if (word == "--gain-a")
            arguments.options.gainA = number(value);
        else if (word == "--noise")
            arguments.options.noiseRms = number(value);
        else if (word == "--seed")
            arguments.options.noiseSeed = static_cast<std::uint32_t>(integer(value));
        else if (word == "--skew")
            arguments.options.skewFrames = integer(value);
        else if (word == "--lose-contact")
            arguments.options.contactLostAfter = number(value);
        else if (word == "--lose-contact-for")
            arguments.options.contactLostFor = number(value);
        else
            throw std::invalid_argument("unknown option: " + word);
    }
    // Parsed after all options, so an empty device list throws "no device given".
    arguments.device = parseDevice(device);
    return arguments;
}

int run(const Arguments& arguments) {
    std::unique_ptr<tests::JackDummyServer> privateServer;
    std::string server = arguments.server;
    // A rate of 0 or less, the default, uses the named server; a positive rate starts a dummy
    // server that lives until run returns.
    if (arguments.privateServerRate > 0) {
        privateServer =
            std::make_unique<tests::JackDummyServer>(tests::uniqueJackName("jig-server"), arguments.privateServerRate);
        if (!privateServer->running()) {
            std::cerr << "speaker-jig: the private JACK server did not start"
                      << (privateServer->slotsBusy() ? ": every JACK server slot of this machine is in use" : "")
                      << "\n";
            return 1;
        }
        server = privateServer->name();
        // Flushed at once, so a user can see this name and set JACK_DEFAULT_SERVER for the
        // programs to measure.
        std::cout << "JACK_DEFAULT_SERVER=" << server << std::endl;
    }
    // Throws std::invalid_argument for a device or options out of range, which main turns into
    // exit code 2.
    tests::JackSpeakerJig jig(server, arguments.device, arguments.options);
    if (!jig.ready()) {
        std::cerr << "speaker-jig: cannot open a client on the JACK server \"" << server << "\"\n";
        return 1;
    }
    std::cout << "jig " << jig.clientName() << " on " << server << " at " << jig.sampleRate() << " Hz" << std::endl;

    std::optional<tests::ProgramPorts> wired;
    // A separate client used only to list ports; if it did not open, programPorts finds nothing
    // and nothing is wired.
    tests::JackTestClient watcher(server);
    while (!g_stop) {
        // A program opens a new stream, with new port numbers, for every
        // measurement: wire each as soon as it appears.
        if (!arguments.connect.empty()) {
            const auto ports = watcher.programPorts(arguments.connect);
            // A port set counts as new when its output or left input differs from the last wired
            // one; a failed connect leaves `wired` unchanged, so the next round tries again.
            const bool fresh = ports && (!wired || ports->output != wired->output || ports->left != wired->left);
            if (fresh && jig.connect(ports->output, ports->left, ports->right)) {
                wired = ports;
                std::cout << "wired " << ports->output << " -> jig -> " << ports->left << ", " << ports->right
                          << std::endl;
            }
        }
        // The handlers only set g_stop, so the loop ends within one 5 ms sleep after SIGINT or
        // SIGTERM.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::cout << kUsage;
        // No arguments exit with 2; --help as the first argument exits with 0.
        return argc < 2 ? 2 : 0;
    }
    // Captureless lambdas convert to plain function pointers, as std::signal needs.
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    try {
        // Only std::invalid_argument is caught: parse and range errors exit with 2 and the usage,
        // and other exceptions propagate.
        return run(parseArguments(argc, argv));
    } catch (const std::invalid_argument& error) {
        std::cerr << "speaker-jig: " << error.what() << "\n" << kUsage;
        return 2;
    }
}
