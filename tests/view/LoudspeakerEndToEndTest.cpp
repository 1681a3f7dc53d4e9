// Kelb from end to end under Xvfb: the program with its real window on a
// private JACK dummy server at the edition's 44100 Hz, the simulated speaker
// jig (the speaker-jig tool) wired between its output and its inputs whenever
// it opens a stream. "Impedance Sweep" from the Impedance Analyzer menu draws
// the test driver's curve, resonance peak and all, and the project saved
// with Ctrl+S holds that curve. "Measure Free Air Parameters" from the Impedance
// Analyzer menu measures the test driver (Re 6 ohm, Le 0.5 mH, fs 40 Hz,
// Qms 4, Qes 0.5); Ctrl+S saves the project, and the Workbench read back from
// the saved file holds the driver's parameters. Then the resistor meter's
// dialog measures the driver as a resistor: its sweep ends while the modal
// dialog is open, and the reading reaches the Workbench notes. The
// screenshots are kept.

#include "engine/impedance/ImpedanceComputation.h"
#include "memories/AppDoc.h"
#include "state/AppState.h"
#include "tests/support/JigModel.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/support/WaitFor.h"
#include "tests/support/memories/NullDocContext.h"
#include "tests/tools/JackXrunWatch.h"
#include "tests/view/ProgramOnScreen.h"
#include "view/ColorSchemes.h"
#include "view/SpectrumLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using testsupport::waitFor;

constexpr int kRate = 44100;  // the test-system edition measures at this rate only
constexpr double kRe = 6, kLe = 0.5e-3, kFs = 40, kQms = 4, kQes = 0.5;
constexpr int kScheme = 3;  // Green: its background colour appears nowhere else on screen

std::string Settings() {
    return "[Application Setup]\n3_Audio_Input_Device_Name=system\n3_Audio_Output_Device_Name=system\n"
           "3_Background Color=" +
           std::to_string(kScheme) +
           "\n[ImpedanceSetup]\nSkip_Initial_Connect_Dialog=1\n"
           "[WndProperties]\n3_x=0\n3_y=0\n3_width=1200\n3_height=1000\n";
}

// The highest row of `column` (in the view) that the plot shows in `colour`; -1 when none.
int TopRowIn(const QImage& shot, const viewtest::ViewOnScreen& v, const view::PlotRect& plot, int column,
             platform::Rgb colour) {
    const QRgb wanted = qRgb(colour.r, colour.g, colour.b) & 0xFFFFFF;
    for (int y = view::TruncPixel(plot.top); y <= view::TruncPixel(plot.bottom); ++y)
        if ((shot.pixel(v.left + column, v.top + y) & 0xFFFFFF) == wanted) return y;
    return -1;
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class LoudspeakerEndToEnd : public viewtest::ProgramOnScreen {
protected:
    LoudspeakerEndToEnd() : ProgramOnScreen(kRate) {}

    // The Workbench of the project saved at `path`.
    static std::unique_ptr<CDocZ> SavedWorkbench(const std::filesystem::path& path) {
        platform::ScriptedMessageService messages;
        platform::ScopedMessageService scripted(messages);
        auto state = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
        testsupport::NullDocContext context(*state);
        auto doc = std::make_unique<CAppDoc>(context);
        EXPECT_TRUE(doc->OnOpenDocument(path.string())) << messages.lastText();
        auto workbench = std::make_unique<CDocZ>();
        workbench->CopyContentFrom(doc->m_z[0]);
        return workbench;
    }

    // Saves the project with Ctrl+S into a new file at `path`; fails the test when it was not saved.
    void SaveProjectAs(const std::filesystem::path& path) {
        const std::string dialog = PressForWindow("ctrl+s", "^Save As$");
        ASSERT_FALSE(dialog.empty()) << "Ctrl+S showed no file dialog";
        PressKeys("ctrl+a", dialog);
        Type(path.string(), dialog);
        PressKeys("Return", dialog);
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(path); }, 10s)) << "the project was not saved";
    }

    // Starts Kelb with the test driver on the jig, and runs the menu item
    // `keys` choose to the end of its sweep.
    void MeasureFromTheMenu(const std::string& keys) {
        StartHelper({SPEAKER_JIG_PROGRAM, "--server", ServerName(), "--connect", "Kelb", "speaker", "6", "0.0005", "40",
                     "4", "0.5"});
        if (HasFatalFailure()) return;
        Start(viewtest::kKelb, Settings());
        if (HasFatalFailure()) return;
        m_xruns = std::make_unique<tests::JackXrunWatch>(ServerName());
        Measure([&] { ASSERT_TRUE(StartMeasurement(keys)) << keys << " started no measurement"; });
    }

    // Runs a measurement `start` begins to the end of its sweep, again when
    // the server had an xrun meanwhile (a loaded machine, not the program).
    void Measure(const std::function<void()>& start) {
        m_xruns->RunWithoutXrun([&] {
            start();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(waitFor([this] { return !InputStreamOpen(); }, 30s)) << "the sweep did not end";
        });
    }

    // Presses `keys` until the program's stream opens (keys pressed before the
    // window took them are lost); false when it never did.
    bool StartMeasurement(const std::string& keys) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            PressKeys(keys);
            if (waitFor([this] { return InputStreamOpen(); }, 5s)) return true;
            PressKeys("Escape Escape");
        }
        Keep(Shot(), "measurement-started-nothing");
        return false;
    }

    std::unique_ptr<tests::JackXrunWatch> m_xruns;
};

TEST_F(LoudspeakerEndToEnd, ImpedanceSweepDrawsTheCurveAndTheProjectKeepsIt) {
    // The second item of the menu, after "Impedance Analyzer Mode".
    MeasureFromTheMenu("alt+i Down Return");
    if (HasFatalFailure()) return;

    // The Workbench's |Z| from 1 Hz to 20 kHz: the resonance stands far above
    // the curve at 1 kHz. The frame after the end may take a moment.
    const view::ColourSet& colours = view::kScreenColours[kScheme - 1];
    QImage shot;
    int peakRow = -1, kilohertzRow = -1;
    double plotHeight = 0;
    const bool drawn = waitFor(
        [&] {
            shot = Shot();
            const std::optional<viewtest::ViewOnScreen> v =
                shot.isNull() ? std::nullopt : viewtest::FindView(shot, colours.background);
            if (!v) return false;
            const view::PlotRect plot = view::ImpedancePlotRect(v->width, v->height, false, false);
            const view::FrequencyMapping fm = view::MapFrequencies(plot.left, plot.right, 1, 20000);
            plotHeight = plot.bottom - plot.top;
            peakRow = TopRowIn(shot, *v, plot, view::TruncPixel(fm.X(kFs) + 0.5), colours.curves[0]);
            kilohertzRow = TopRowIn(shot, *v, plot, view::TruncPixel(fm.X(1000) + 0.5), colours.curves[0]);
            return peakRow >= 0 && kilohertzRow >= 0 && kilohertzRow - peakRow > plotHeight / 4;
        },
        5s);
    Keep(shot, "kelb-impedance-sweep");
    EXPECT_TRUE(drawn) << "the curve's top at 40 Hz on row " << peakRow << ", at 1 kHz on row " << kilohertzRow
                       << " of a plot " << plotHeight << " rows high";

    const std::filesystem::path project = Home() / "sweep.tzz";
    SaveProjectAs(project);
    if (HasFatalFailure()) return;
    const std::unique_ptr<CDocZ> wb = SavedWorkbench(project);
    ASSERT_EQ(wb->m_fftSize, 65536) << "no curve in the saved Workbench";
    ASSERT_GT(wb->m_binWidth, 0.0);
    const auto bin = [&](double hz) { return static_cast<std::size_t>(std::lround(hz / wb->m_binWidth)); };
    const auto first = wb->m_magnitude.begin() + bin(10), last = wb->m_magnitude.begin() + bin(200);
    const double peakHz = static_cast<double>(std::max_element(first, last) - wb->m_magnitude.begin()) * wb->m_binWidth;
    EXPECT_NEAR(peakHz, kFs, 2 * wb->m_binWidth);
    // At 1 kHz the curve is smooth: it reads the jig's own response.
    const double expected = engine::CorrectForInputLoading(
        std::abs(testsupport::JigDivider(testsupport::JigDevice::loudspeaker(kRe, kLe, kFs, kQms, kQes), kRate)
                     .impedance(static_cast<double>(bin(1000)) * wb->m_binWidth)));
    EXPECT_NEAR(wb->m_magnitude[bin(1000)], expected, 0.01 * expected);
}

TEST_F(LoudspeakerEndToEnd, FreeAirParametersAndTheResistorMeterFromTheMenu) {
    // The third item of the menu, after "Impedance Analyzer Mode" and "Impedance Sweep".
    MeasureFromTheMenu("alt+i Down Down Return");
    if (HasFatalFailure()) return;
    QImage shot = Shot();
    Keep(shot, "kelb-free-air");
    EXPECT_TRUE(viewtest::FindView(shot, view::kScreenColours[kScheme - 1].background).has_value())
        << "no view on screen";

    const std::filesystem::path project = Home() / "driver.tzz";
    SaveProjectAs(project);
    if (HasFatalFailure()) return;

    const std::unique_ptr<CDocZ> wb = SavedWorkbench(project);
    const double qts = kQms * kQes / (kQms + kQes);
    EXPECT_NEAR(wb->m_fs, kFs, 2 * wb->m_binWidth);
    EXPECT_TRUE(wb->m_re >= kRe - 0.006 && wb->m_re <= kRe + 0.025) << "R(e) " << wb->m_re;
    EXPECT_NEAR(wb->m_qes, kQes, 0.03 * kQes);
    EXPECT_NEAR(wb->m_qts, qts, 0.03 * qts);
    EXPECT_TRUE(wb->m_qms >= 0.94 * kQms && wb->m_qms <= 1.01 * kQms) << "Q(ms) " << wb->m_qms;

    // "R : Measure a Resistor...", the sixth item (V(as) is enabled by now); Return is its Test.
    PressKeys("alt+i Down Down Down Down Down Return");
    const std::string meter = WaitForWindow("^Measure a Resistor$");
    ASSERT_FALSE(meter.empty()) << "the resistor meter did not open";
    Measure([&] {
        PressKeys("Return", meter);
        // Opening the sweep's streams can take a loaded machine many seconds.
        ASSERT_TRUE(waitFor([this] { return InputStreamOpen(); }, 30s)) << "Test did not start the sweep";
    });
    if (HasFatalFailure()) return;
    // Only the render tick ends a sweep: it runs inside the dialog's modal loop.
    Keep(Shot(), "kelb-resistor-meter");
    PressKeys("Escape", meter);
    EXPECT_TRUE(waitFor([this] { return !HasWindow("^Measure a Resistor$"); }, 5s)) << "the meter did not close";

    const std::string saved = FileText(project);
    PressKeys("ctrl+s");
    ASSERT_TRUE(waitFor([&] { return FileText(project) != saved; }, 10s)) << "the project was not saved again";
    EndProgram(viewtest::kKelb);
    const std::string notes = SavedWorkbench(project)->m_notes;
    EXPECT_EQ(notes.rfind("\nThe resistor's value is:   R = 6.0", 0), 0u) << notes;
}

}  // namespace
