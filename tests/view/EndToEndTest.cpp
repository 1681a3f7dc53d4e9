// The analyzer from end to end: Quorvix on a private Xvfb display with a
// private JACK dummy server as its sound card, a 1 kHz sine fed into its left input by
// a JACK client of this test, Alt+Space pressed. Within 2 s the 1/3-octave bar
// at 1015.9 Hz must stand at the row of the level the spectrum pipeline
// predicts for that sine (+-0.5 dB); the dB axis spans only 20 dB so that one
// dB is dozens of pixels. The screenshot is kept in $QUORVIX_ARTIFACTS.

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QImage>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/BufferSizing.h"
#include "engine/dsp/SpectrumPipeline.h"
#include "platform/core/ProfileStore.h"
#include "state/AppState.h"
#include "tests/support/TempDir.h"
#include "tests/tools/JackDummyServer.h"
#include "tests/tools/JackNames.h"
#include "view/ColorSchemes.h"
#include "view/SpectrumLayout.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kSineHz = 1000;
constexpr float kAmplitude = 0.1f;
constexpr int kBandsPerOctave = 3, kSpeedTradeoff = 2;
constexpr int kScheme = 3;          // Green: its background colour appears nowhere else on screen
constexpr int kBandSlot = 50 + 19;  // 905.1..1140.4 Hz

bool OnPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

// A child process, ended with SIGTERM when the object goes.
class Child {
public:
    Child(std::vector<std::string> args, const std::vector<std::string>& extraEnv, int stdoutFd = -1) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The extra variables replace those of the same name.
        std::vector<std::string> env = extraEnv;
        auto overridden = [&](const std::string& entry) {
            for (const std::string& e : extraEnv)
                if (entry.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0) return true;
            return false;
        };
        for (char** e = environ; *e; ++e)
            if (!overridden(*e)) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 3);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 500 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(10ms);
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    bool running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid = -1;
};

// Plays a sine into whatever its output port is connected to.
class SineFeeder {
public:
    SineFeeder() {
        m_client = jack_client_open(tests::uniqueJackName("sine").c_str(), JackNoStartServer, nullptr);
        if (!m_client) return;
        m_port = jack_port_register(m_client, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        m_rate = jack_get_sample_rate(m_client);
        jack_set_process_callback(m_client, &SineFeeder::Process, this);
        if (!m_port || jack_activate(m_client) != 0) {
            jack_client_close(m_client);
            m_client = nullptr;
        }
    }
    ~SineFeeder() {
        if (m_client) jack_client_close(m_client);
    }
    bool ok() const { return m_client != nullptr; }
    int rate() const { return static_cast<int>(m_rate); }
    bool connectTo(const std::string& port) {
        return jack_connect(m_client, jack_port_name(m_port), port.c_str()) == 0;
    }
    // The first input of another client's stream ("<program>:in_0"); empty while there is none.
    std::string streamInput() const {
        std::string found;
        if (const char** ports = jack_get_ports(m_client, ":in_0$", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput)) {
            found = ports[0];
            jack_free(ports);
        }
        return found;
    }

private:
    static int Process(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<SineFeeder*>(arg);
        auto* out = static_cast<float*>(jack_port_get_buffer(self->m_port, frames));
        const double step = 2 * M_PI * kSineHz / self->m_rate;
        for (jack_nframes_t i = 0; i < frames; ++i) {
            out[i] = kAmplitude * static_cast<float>(std::sin(self->m_phase));
            self->m_phase = std::fmod(self->m_phase + step, 2 * M_PI);
        }
        return 0;
    }
    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    jack_nframes_t m_rate = 48000;
    double m_phase = 0;
};

std::string Settings(int rate, std::optional<std::pair<int, int>> dbLimits) {
    std::string ini = "[Application Setup]\n3_Input Sample Rate=" + std::to_string(rate) +
                      "\n3_Output Sample Rate=" + std::to_string(rate) +
                      "\n3_Background Color=" + std::to_string(kScheme) +
                      "\n[RTASetup]\n3_Bars per Octave=3\n3_Speed Tradeoff=2\n3_Bar Mode=1\n"
                      "3_RTA_MIN_F=20\n3_RTA_MAX_F=20000\n";
    if (dbLimits)
        ini += "3_RTA_MIN_DB=" + std::to_string(dbLimits->first + 1000) +
               "\n3_RTA_MAX_DB=" + std::to_string(dbLimits->second + 1000) + "\n";
    ini +=
        "[FFTSetup]\n3_Mode=3\n3_FFTInput=1\n3_Averages=1\n3_FFTWindow=5\n"
        "[WndProperties]\n3_x=0\n3_y=0\n3_width=1200\n3_height=1000\n";
    return ini;
}

// The level the pipeline gives the band for the sine, with the calibration those settings load.
double PredictedLevel(int rate) {
    auto app = std::make_unique<CAppState>(appstate::kQuorvixBuild, 1u);
    app->LoadSettings(platform::ProfileStore::fromText(Settings(rate, std::nullopt)));
    const int n = engine::FftSizeFor(kBandsPerOctave, kSpeedTradeoff, 65536);
    std::vector<double> frame(n), work(n), averaged(n / 2), latest(n / 2);
    for (int i = 0; i < n; ++i) frame[i] = kAmplitude * std::sin(2 * M_PI * kSineHz * i / rate);
    std::vector<double> level(engine::kBandSlots, -300), live(engine::kBandSlots, -300);
    double binWidth = 0;
    engine::WindowTables windows;
    engine::SpectrumPipeline pipeline(windows);
    engine::SpectrumSettings s;
    s.inputSampleRate = rate;
    s.fftSize = n;
    s.window = app->m_window;
    s.averages = 1;
    s.inputRunning = true;
    s.voltsFactor = app->m_analyzerVoltsFactor;
    s.dvmLevelCal = app->m_dvmLevelCal;
    s.dcLevel = app->m_dcLevel;
    s.frameSequence = 1;
    engine::SpectrumCounters counters;
    pipeline.ProcessFrame(s, {frame.data(), work.data(), averaged.data(), latest.data()}, counters,
                          {level.data(), live.data(), &binWidth});
    return level[kBandSlot];
}

struct ViewOnScreen {
    int left = 0, top = 0, width = 0, height = 0;
};

// The view is the region painted in the scheme's background colour.
std::optional<ViewOnScreen> FindView(const QImage& shot, platform::Rgb background) {
    const QRgb bg = qRgb(background.r, background.g, background.b);
    int x0 = shot.width(), y0 = shot.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) == (bg & 0xFFFFFF)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0 || x1 - x0 < 300 || y1 - y0 < 200) return std::nullopt;
    return ViewOnScreen{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST(EndToEnd, SineAtTheInputShowsItsLevelInTheBandOf1kHz) {
    if (!std::getenv("JACK_DEFAULT_SERVER")) GTEST_SKIP() << "no JACK dummy server";
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is missing";
    // A server of its own: no other test's streams on it.
    tests::JackDummyServer server(tests::uniqueJackName("view-e2e"), 48000);
    if (server.slotsBusy()) GTEST_SKIP() << "every JACK server slot of this machine is in use";
    ASSERT_TRUE(server.running());
    tests::ScopedJackServer useServer(server.name());
    SineFeeder feeder;
    ASSERT_TRUE(feeder.ok());
    const int rate = feeder.rate();
    const double predicted = PredictedLevel(rate);
    ASSERT_TRUE(std::isfinite(predicted) && predicted > -150);
    const int upper = static_cast<int>(std::ceil(predicted)) + 8;
    const int lower = upper - 20;

    testsupport::TempDir dir;
    std::filesystem::create_directories(dir / "config/Quorvix");
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "config/Quorvix/Quorvix.INI") << Settings(rate, std::pair{lower, upper});
    // Under X11 the system's D-Bus library leaves an allocation behind; none of it is ours.
    std::ofstream(dir / "lsan.supp") << "leak:libdbus-1.so\n";

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    Child xvfb({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, pipeFds[1]);
    close(pipeFds[1]);
    std::string display;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') display += c;
    close(pipeFds[0]);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const std::string env = "DISPLAY=:" + display;
    setenv("DISPLAY", (":" + display).c_str(), 1);

    Child program({QUORVIX_PROGRAM, "--no-splash"},
                  {env, "QT_QPA_PLATFORM=xcb", "JACK_DEFAULT_SERVER=" + server.name(),
                   "LSAN_OPTIONS=suppressions=" + (dir / "lsan.supp").string(),
                   "XDG_CONFIG_HOME=" + (dir / "config").string(), "XDG_DATA_HOME=" + (dir / "data").string()});
    std::string window = RunCommand("timeout 20 xdotool search --sync --name ' - Quorvix$' | head -n1");
    while (!window.empty() && std::isspace(static_cast<unsigned char>(window.back()))) window.pop_back();
    ASSERT_FALSE(window.empty()) << "the main window did not appear";
    RunCommand("xdotool windowfocus --sync " + window + " key alt+space");

    // Alt+Space opened the input stream: feed it.
    const auto opened = Clock::now() + 5s;
    std::string input;
    while ((input = feeder.streamInput()).empty() && Clock::now() < opened) std::this_thread::sleep_for(20ms);
    ASSERT_FALSE(input.empty()) << "Alt+Space did not start the analyzer";
    ASSERT_TRUE(feeder.connectTo(input));
    const auto started = Clock::now();

    // Where the bar's top must be, from the plot arithmetic of this view size.
    const platform::Rgb background = view::kScreenColours[kScheme - 1].background;
    const platform::Rgb barFrame = view::kScreenColours[kScheme - 1].curves[0];
    const std::string shotPath = (dir / "shot.png").string();
    double shown = NAN;
    int expectedRow = -1, shownRow = -1;
    QImage shot;
    while (Clock::now() - started < 2s) {
        RunCommand("import -window root " + shotPath);
        if (!shot.load(QString::fromStdString(shotPath))) continue;
        std::optional<ViewOnScreen> v = FindView(shot, background);
        if (!v) continue;
        view::PlotRect plot = view::SpectrumPlotRect(v->width, v->height, false);
        view::FrequencyMapping fm = view::MapFrequencies(plot.left, plot.right, 20, 20000);
        view::LevelMapping lm = view::MapLevels(plot.top, plot.bottom, lower, upper);
        const int mid = (view::TruncPixel(fm.X(905.1) + 0.5) + view::TruncPixel(fm.X(1140.4) + 0.5)) / 2;
        expectedRow = view::TruncPixel(predicted * lm.scale + lm.offset + 0.3);
        shownRow = -1;
        for (int y = view::TruncPixel(plot.top); y < view::TruncPixel(plot.bottom); ++y) {
            QRgb p = shot.pixel(v->left + mid, v->top + y);
            if (qRed(p) == barFrame.r && qGreen(p) == barFrame.g && qBlue(p) == barFrame.b) {
                shownRow = y;
                break;
            }
        }
        if (shownRow < 0) continue;
        shown = (shownRow - lm.offset) / lm.scale;
        if (std::abs(shown - predicted) <= 0.5) break;
    }
    if (const char* artifacts = std::getenv("QUORVIX_ARTIFACTS"); artifacts && !shot.isNull())
        shot.save(QString::fromStdString(std::string(artifacts) + "/quorvix-rta-1khz.png"));
    EXPECT_NEAR(shown, predicted, 0.5) << "bar top at row " << shownRow << ", expected row " << expectedRow;
}

}  // namespace
