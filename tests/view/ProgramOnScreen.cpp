/*
 * Runs a GUI program end to end for tests. SetUp starts a private JACK dummy server. Start brings
 * up Xvfb, reading its display number through a pipe, then optionally openbox, then the program,
 * whose environment points at that display, that server and the test's temporary folder. Keys and
 * text go through xdotool once the target window takes the focus, and screenshots come from the
 * import tool. A SineFeeder JACK client, made lazily by Feed or InputStreamOpen, connects to the
 * program's lowest-numbered input port and plays a sine. Launch chains Start, Alt+Space and Feed
 * with retries, and the destructor resets Parts members newest first.
 */
#include "tests/view/ProgramOnScreen.h"

#include <fcntl.h>
#include <jack/jack.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/WaitFor.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/tools/JackDummyServer.h"
#include "tests/tools/JackNames.h"

namespace viewtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

}  // namespace

// Only standard output is captured, in 256-byte chunks; when popen fails the result is empty.
// Stripping trailing whitespace turns an xdotool reply such as "12345\n" into "12345", ready to
// paste into the next command.
std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        // pclose waits for the command to finish; its exit status is dropped, so callers judge
        // success only by the output.
        pclose(pipe);
    }
    while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
    return out;
}

namespace {

// Plays a sine into whatever its output port is connected to.
class SineFeeder {
public:
    SineFeeder(double hz, float amplitude) : m_hz(hz), m_amplitude(amplitude) {
        // JackNoStartServer means it only joins a server that is already running and never starts
        // one.
        m_client = jack_client_open(tests::uniqueJackName("sine").c_str(), JackNoStartServer, nullptr);
        // A failed open leaves m_client null, so ok() is false and the destructor closes nothing.
        if (!m_client) return;
        m_port = jack_port_register(m_client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        // The rate is read from the server so that Process's phase step matches it; the 48000
        // default is used only if this line is never reached.
        m_rate = jack_get_sample_rate(m_client);
        // Callbacks must be set before jack_activate; Process runs on JACK's thread with this
        // object as its argument.
        jack_set_process_callback(m_client, &SineFeeder::Process, this);
        jack_on_shutdown(
            m_client, [](void* arg) { static_cast<SineFeeder*>(arg)->m_shutDown = true; }, this);
        // On a missing port or a failed activation the client is closed and nulled, so ok() turns
        // false and nothing is closed twice.
        if (!m_port || jack_activate(m_client) != 0) {
            jack_client_close(m_client);
            m_client = nullptr;
        }
    }
    ~SineFeeder() {
        if (m_client) jack_client_close(m_client);
    }
    bool ok() const { return m_client != nullptr; }
    // The server has closed the client (it took too long): nothing plays any more.
    bool shutDown() const { return m_shutDown; }
    std::uint64_t cycles() const { return m_cycles; }
    bool connectTo(const std::string& port) {
        // Needs ok(): it uses both m_client and m_port.
        return jack_connect(m_client, jack_port_name(m_port), port.c_str()) == 0;
    }
    // Connected now: a stream that closed (the program restarted its input) took the connection with it.
    bool connected() const { return jack_port_connected(m_port) > 0; }
    // The left input of another client's stream: the lowest of its "<program>:in_<n>" ports
    // (each new stream numbers its ports on); empty while there is none.
    std::string streamInput() const {
        std::string found;
        long lowest = -1;
        // The pattern matches input ports of any client whose short name is "in_" plus digits. For
        // "Quorvix:in_3" and "Quorvix:in_2", in_2 wins because 2 < 3.
        if (const char** ports = jack_get_ports(m_client, ":in_[0-9]+$", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput)) {
            for (const char** port = ports; *port; ++port) {
                const std::string name = *port;
                // The regex guarantees that only digits follow the last '_', so stol always has a
                // number to parse.
                const long n = std::stol(name.substr(name.rfind('_') + 1));
                if (lowest < 0 || n < lowest) {
                    lowest = n;
                    found = name;
                }
            }
            // The array that jack_get_ports returns must be released with jack_free.
            jack_free(ports);
        }
        return found;
    }

private:
    // Real-time callback: m_phase carries over between cycles, so the sine runs on without a jump
    // at buffer edges.
    static int Process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<SineFeeder*>(arg);
        ++self->m_cycles;
        auto* out = static_cast<float*>(jack_port_get_buffer(self->m_port, frames));
        // For 1000 Hz at 48000 Hz the step is 2π·1000/48000 ≈ 0.1309 rad per sample.
        const double step = 2 * M_PI * self->m_hz / self->m_rate;
        for (jack_nframes_t i = 0; i < frames; ++i) {
            out[i] = self->m_amplitude * static_cast<float>(std::sin(self->m_phase));
            // fmod keeps the phase within [0, 2π), so it never grows large enough to cost sin any
            // precision.
            self->m_phase = std::fmod(self->m_phase + step, 2 * M_PI);
        }
        return 0;
    }
    double m_hz;
    float m_amplitude;
    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    jack_nframes_t m_rate = 48000;
    double m_phase = 0;
    // Both are atomic because JACK's threads write them while the test thread reads them.
    std::atomic<bool> m_shutDown{false};
    std::atomic<std::uint64_t> m_cycles{0};
};

}  // namespace

// In the order they start; they end the other way round.
struct ProgramOnScreen::Parts {
    std::optional<tests::JackDummyServer> server;
    std::optional<tests::ScopedJackServer> useServer;
    // Declared after the server, so they are destroyed before it.
    std::vector<std::unique_ptr<tests::TiedChild>> helpers;  // on the server: they go before it
    std::optional<tests::TiedChild> xvfb;
    // The display number exactly as Xvfb printed it, without the leading colon.
    std::string display;
    std::optional<testsupport::Openbox> windowManager;
    std::optional<tests::TiedChild> program;
    // The xdotool id of the main window; SendToWindow uses it when no window is given.
    std::string window;
    std::optional<SineFeeder> feeder;
};

// Nothing starts here; the server comes from SetUp and the X display and program from Start.
ProgramOnScreen::ProgramOnScreen(int sampleRate) : m_parts(std::make_unique<Parts>()), m_sampleRate(sampleRate) {}

// Feeder, program, window manager and Xvfb end explicitly in that order. Helpers, useServer and
// server go when m_parts is destroyed, in reverse declaration order.
ProgramOnScreen::~ProgramOnScreen() {
    m_parts->feeder.reset();
    m_parts->program.reset();
    m_parts->windowManager.reset();
    m_parts->xvfb.reset();
}

void ProgramOnScreen::TearDown() {
    m_parts->feeder.reset();
    // The program ends first, so its log is complete before it is read.
    m_parts->program.reset();
    // Its report may come as it ends (leaks, a race in the shut-down); the program's
    // own messages (ALSA's complaints about missing cards) come before it.
    const std::string log = testsupport::readFile(m_dir / "program.log");
    if (const size_t report = log.find("Sanitizer"); report != std::string::npos)
        ADD_FAILURE() << "the program's sanitizer report:\n" << log.substr(log.rfind('\n', report) + 1);
}

void ProgramOnScreen::SetUp() {
    if (!tests::jackTestServer()) AUDIO_SET_UP_MISSING("no JACK dummy server");
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        if (!tests::onPath(tool)) AUDIO_SET_UP_MISSING(tool << " is missing");
    // A server of its own: no other test's streams on it.
    m_parts->server.emplace(tests::uniqueJackName("view-e2e"), m_sampleRate);
    // A busy machine is reported through AUDIO_SET_UP_MISSING before the running() assertion can
    // fail the test.
    if (m_parts->server->slotsBusy()) AUDIO_SET_UP_MISSING("every JACK server slot of this machine is in use");
    ASSERT_TRUE(m_parts->server->running());
    m_parts->useServer.emplace(m_parts->server->name());
}

void ProgramOnScreen::UseOpenbox(testsupport::OpenboxRules rules) {
    for (const char* tool : {"openbox", "xprop"})
        if (!tests::onPath(tool)) AUDIO_SET_UP_MISSING(tool << " is missing");
    // Only records the rules; Start reads m_openbox, so this must come before Start.
    m_openbox = rules;
}

int ProgramOnScreen::SampleRate() const { return m_sampleRate; }

// Needs SetUp to have made the server.
const std::string& ProgramOnScreen::ServerName() const { return m_parts->server->name(); }

void ProgramOnScreen::StartHelper(const std::vector<std::string>& argv) {
    m_parts->helpers.push_back(std::make_unique<tests::TiedChild>(argv, std::vector<std::string>{}));
    // argv must not be empty: its first entry names the helper in the message.
    ASSERT_TRUE(m_parts->helpers.back()->started()) << argv.front() << " did not start";
}

const std::filesystem::path& ProgramOnScreen::Home() const { return m_dir.path(); }

void ProgramOnScreen::Start(const Program& program, const std::string& settings,
                            const std::vector<std::string>& arguments, bool splash) {
    const std::string name = program.name;
    // For "Quorvix" the settings go to config/Quorvix/Quorvix.INI, under the folder that
    // XDG_CONFIG_HOME points the program at.
    std::filesystem::create_directories(m_dir / "config" / name);
    std::filesystem::create_directories(m_dir / "data");
    std::ofstream(m_dir / "config" / name / (name + ".INI")) << settings;
    // Under X11 the system's D-Bus library leaves an allocation behind; none of it is ours.
    std::ofstream(m_dir / "lsan.supp") << "leak:libdbus-1.so\n";

    int pipeFds[2];
    // With -displayfd 1, Xvfb writes the display number it picked to its descriptor 1, which is
    // this pipe's write end.
    ASSERT_EQ(pipe(pipeFds), 0);
    m_parts->xvfb.emplace(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, tests::ChildStreams{-1, pipeFds[1], -1});
    // The parent's copy of the write end is closed, so the read loop sees end of file if Xvfb
    // exits without printing.
    close(pipeFds[1]);
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') m_parts->display += c;
    close(pipeFds[0]);
    ASSERT_FALSE(m_parts->display.empty()) << "Xvfb did not start";
    const std::string display = "DISPLAY=:" + m_parts->display;
    // Set in this process too, so xdotool and import, run later through the shell, reach the same
    // display.
    setenv("DISPLAY", (":" + m_parts->display).c_str(), 1);
    if (m_openbox) {
        m_parts->windowManager.emplace(":" + m_parts->display, *m_openbox);
        ASSERT_TRUE(m_parts->windowManager->running()) << "openbox did not start";
    }

    std::vector<std::string> argv{program.path};
    if (!splash) argv.emplace_back("--no-splash");
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // O_APPEND lets a program restarted within one test add to the same log, which TearDown reads
    // as a whole.
    const int log = open((m_dir / "program.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    m_parts->program.emplace(
        argv,
        std::vector<std::string>{display, "QT_QPA_PLATFORM=xcb", "JACK_DEFAULT_SERVER=" + m_parts->server->name(),
                                 "LSAN_OPTIONS=suppressions=" + (m_dir / "lsan.supp").string(),
                                 "HOME=" + m_dir.path().string(), "XDG_CONFIG_HOME=" + (m_dir / "config").string(),
                                 "XDG_DATA_HOME=" + (m_dir / "data").string()},
        tests::ChildStreams{-1, -1, log});
    // The child holds its own copy of the descriptor; the parent's copy is no longer needed.
    close(log);
    ASSERT_TRUE(m_parts->program->started());
    // Main windows have titles ending in " - <name>", for example " - Quorvix$".
    m_parts->window = WaitForWindow(" - " + name + "$");
    ASSERT_FALSE(m_parts->window.empty()) << "the main window did not appear";
}

void ProgramOnScreen::SendToWindow(const std::string& window, const std::string& action) {
    const std::string target = window.empty() ? m_parts->window : window;
    // xdotool ends with an X error, before it sends anything, when the window
    // cannot take the focus (it is not viewable): again while the window is
    // still there and has not taken it.
    testsupport::waitFor(
        [&] {
            // Short-circuit: getwindowname runs only when the action failed. A failing
            // getwindowname means the window is gone, which also ends the wait.
            return std::system(("xdotool windowfocus --sync " + target + " " + action + " 2>/dev/null").c_str()) == 0 ||
                   std::system(("xdotool getwindowname " + target + " >/dev/null 2>&1").c_str()) != 0;
        },
        10s, testsupport::sleeping(50ms));
}

void ProgramOnScreen::PressKeys(const std::string& keys, const std::string& window) {
    // Waits 50 ms between keys.
    SendToWindow(window, "key --delay 50 " + keys);
}

void ProgramOnScreen::Type(const std::string& text, const std::string& window) {
    // Single quotes keep text with spaces as one shell argument; 10 ms between characters.
    SendToWindow(window, "type --delay 10 '" + text + "'");
}

// Each attempt presses the keys and then waits up to 5 s for the window. The 30 s limit allows
// about six attempts, with no pause between them.
std::string ProgramOnScreen::PressForWindow(const std::string& keys, const std::string& pattern) {
    std::string shown;
    testsupport::waitFor(
        [&] {
            PressKeys(keys);
            shown = WaitForWindow(pattern, 5);
            return !shown.empty();
        },
        30s, nullptr);
    return shown;
}

void ProgramOnScreen::ClickAt(int x, int y) {
    // --sync waits until the pointer has arrived before clicking; the output is discarded.
    RunCommand("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

bool ProgramOnScreen::InputStreamOpen() {
    // The feeder is made only to list ports; Feed reuses it later.
    if (!m_parts->feeder) m_parts->feeder.emplace(m_hz, m_amplitude);
    return !m_parts->feeder->streamInput().empty();
}

std::string ProgramOnScreen::EndProgram(const Program& program) {
    // Resetting the child ends the program; the file is read afterwards, so it holds what the
    // program wrote on exit. A missing file yields an empty string.
    m_parts->program.reset();
    const std::string name = program.name;
    std::ifstream file(m_dir / "config" / name / (name + ".INI"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

int ProgramOnScreen::EndProgramStatus() {
    const int status = m_parts->program ? m_parts->program->end() : -1;
    // Reset afterwards, so a second call returns -1.
    m_parts->program.reset();
    return status;
}

void ProgramOnScreen::EndServer() { m_parts->server->end(); }
void ProgramOnScreen::FreezeServer() { m_parts->server->freeze(); }
void ProgramOnScreen::ThawServer() { m_parts->server->thaw(); }

// The name is kept, so the JACK_DEFAULT_SERVER that the program was given still names the new
// server. The old server is reset before the new one is emplaced.
void ProgramOnScreen::StartServerAgain() {
    const std::string name = m_parts->server->name();
    m_parts->server.reset();
    m_parts->server.emplace(name, m_sampleRate);
    ASSERT_TRUE(m_parts->server->running());
}

std::string ProgramOnScreen::ProgramPorts(const Program& program) {
    // grep keeps only lines that start with "<name>:". "|| true" keeps the pipeline's status at
    // zero when none match, giving empty output.
    return RunCommand("jack_lsp -s '" + m_parts->server->name() + "' 2>/dev/null | grep '^" + program.name +
                      ":' || true");
}

std::string ProgramOnScreen::WaitForWindow(const std::string& pattern, int seconds) {
    // Only a viewable window can take the focus, and so keys.
    return RunCommand("timeout " + std::to_string(seconds) + " xdotool search --sync --onlyvisible --name '" + pattern +
                      "' | head -n1");
}

bool ProgramOnScreen::HasWindow(const std::string& pattern) {
    // Without --sync it answers at once.
    return !RunCommand("xdotool search --onlyvisible --name '" + pattern + "'").empty();
}

void ProgramOnScreen::Launch(const std::function<std::string(int rate)>& settings, double hz, float amplitude) {
    // Stored before any feeder exists, because each feeder takes them when it is constructed.
    m_hz = hz;
    m_amplitude = amplitude;
    Start(kQuorvix, settings(SampleRate()));
    // Stops here after an ASSERT in Start failed.
    if (HasFatalFailure()) return;
    PressKeys("alt+space");

    // Alt+Space opened the input stream: feed it. On a loaded machine the key can come
    // before the window takes keys: it is pressed again, but only while no input stream
    // is open (a second press would stop one).
    auto retry = Clock::now() + 5s;
    testsupport::waitFor(
        [&] {
            // Feed succeeds only once the program's input port exists and the feeder is connected
            // to it.
            if (Feed()) return true;
            if (Clock::now() > retry && !InputStreamOpen()) {
                PressKeys("alt+space");
                retry = Clock::now() + 5s;
            }
            return false;
        },
        30s, testsupport::sleeping(20ms));
    // On failure a screenshot is kept before the assertion ends the test.
    if (!(m_parts->feeder && m_parts->feeder->connected())) Keep(Shot(), "alt-space-started-nothing");
    ASSERT_TRUE(m_parts->feeder && m_parts->feeder->connected()) << "Alt+Space did not start the input";
}

bool ProgramOnScreen::Feed() {
    // A loaded machine can make the server close a client that took too long: start another.
    if (m_parts->feeder && m_parts->feeder->shutDown()) {
        // Counted for FeederState's message.
        ++m_feederRestarts;
        m_parts->feeder.reset();
    }
    if (!m_parts->feeder) m_parts->feeder.emplace(m_hz, m_amplitude);
    if (!m_parts->feeder->ok()) return false;
    if (m_parts->feeder->connected()) return true;
    const std::string input = m_parts->feeder->streamInput();
    // No input port yet means false; the caller polls again.
    return !input.empty() && m_parts->feeder->connectTo(input);
}

std::string ProgramOnScreen::FeederState() const {
    if (!m_parts->feeder) return "no feeder";
    // Reads for example "running after 1200 cycles, restarted 0 times".
    return std::string(m_parts->feeder->shutDown() ? "shut down" : "running") + " after " +
           std::to_string(m_parts->feeder->cycles()) + " cycles, restarted " + std::to_string(m_feederRestarts) +
           " times";
}

QImage ProgramOnScreen::Shot() {
    const std::string path = (m_dir / "shot.png").string();
    // Each shot overwrites shot.png; if loading fails, the QImage stays null.
    RunCommand("import -window root " + path);
    QImage shot;
    shot.load(QString::fromStdString(path));
    return shot;
}

void ProgramOnScreen::Keep(const QImage& shot, const std::string& name) {
    // Nothing is saved when QUORVIX_ARTIFACTS is unset or the shot is null.
    if (const char* artifacts = std::getenv("QUORVIX_ARTIFACTS"); artifacts && !shot.isNull())
        shot.save(QString::fromStdString(std::string(artifacts) + "/" + name + ".png"));
}

std::optional<ViewOnScreen> FindView(const QImage& shot, platform::Rgb background) {
    const QRgb bg = qRgb(background.r, background.g, background.b);
    // The bounds start inverted, so when no pixel matches, x1 stays -1.
    int x0 = shot.width(), y0 = shot.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) == (bg & 0xFFFFFF)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // Needs spans of at least 300 by 200. Matches across x 10..410 and y 20..320 give {10, 20,
    // 401, 301}.
    if (x1 < 0 || x1 - x0 < 300 || y1 - y0 < 200) return std::nullopt;
    return ViewOnScreen{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace viewtest
