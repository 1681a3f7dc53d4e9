// Kelb from end to end under Xvfb: the program with its real window on a
// private JACK dummy server at the edition's 44100 Hz, the simulated speaker
// jig (the speaker-jig tool) wired between its output and its inputs whenever
// it opens a stream. "Measure Free Air Parameters" from the Impedance
// Analyzer menu measures the test driver (Re 6 ohm, Le 0.5 mH, fs 40 Hz,
// Qms 4, Qes 0.5); Ctrl+S saves the project, and the Workbench read back from
// the saved file holds the driver's parameters. Then the resistor meter's
// dialog measures the driver as a resistor: its sweep ends while the modal
// dialog is open, and the reading reaches the Workbench notes. The
// screenshots are kept.

#include "memories/AppDoc.h"
#include "memories/DocContext.h"
#include "state/AppState.h"
#include "tests/support/ScriptedMessageService.h"
#include "tests/view/ProgramOnScreen.h"
#include "view/ColorSchemes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 44100;  // the test-system edition measures at this rate only
constexpr double kRe = 6, kFs = 40, kQms = 4, kQes = 0.5;
constexpr int kScheme = 3;  // Green: its background colour appears nowhere else on screen

std::string Settings() {
    return "[Application Setup]\n3_Audio_Input_Device_Name=system\n3_Audio_Output_Device_Name=system\n"
           "3_Background Color=" +
           std::to_string(kScheme) +
           "\n[ImpedanceSetup]\nSkip_Initial_Connect_Dialog=1\n"
           "[WndProperties]\n3_x=0\n3_y=0\n3_width=1200\n3_height=1000\n";
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Waits for `done` up to `limit`.
bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class LoudspeakerEndToEnd : public viewtest::ProgramOnScreen {
protected:
    LoudspeakerEndToEnd() : ProgramOnScreen(kRate) {}

    // The Workbench of the project saved at `path`.
    static std::unique_ptr<CDocZ> SavedWorkbench(const std::filesystem::path& path) {
        platform::ScriptedMessageService messages;
        platform::ScopedMessageService scripted(messages);
        auto state = std::make_unique<CAppState>(appstate::kKelbBuild, 1u);
        memories::DocContext context(*state);
        auto doc = std::make_unique<CAppDoc>(context);
        EXPECT_TRUE(doc->OnOpenDocument(path.string())) << messages.lastText();
        auto workbench = std::make_unique<CDocZ>();
        workbench->CopyContentFrom(doc->m_z[0]);
        return workbench;
    }

    // Presses `keys` until the program's stream opens (keys pressed before the
    // window took them are lost); false when it never did.
    bool StartMeasurement(const std::string& keys) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            PressKeys(keys);
            if (WaitFor([this] { return InputStreamOpen(); }, 5s)) return true;
            PressKeys("Escape Escape");
        }
        return false;
    }
};

TEST_F(LoudspeakerEndToEnd, FreeAirParametersAndTheResistorMeterFromTheMenu) {
    StartHelper({SPEAKER_JIG_PROGRAM, "--server", ServerName(), "--connect", "Kelb", "speaker", "6", "0.0005", "40",
                 "4", "0.5"});
    if (HasFatalFailure()) return;
    Start(viewtest::kKelb, Settings());
    if (HasFatalFailure()) return;

    // The third item of the menu, after "Impedance Analyzer Mode" and "Impedance Sweep".
    ASSERT_TRUE(StartMeasurement("alt+i Down Down Return")) << "the free-air measurement did not start";
    ASSERT_TRUE(WaitFor([this] { return !InputStreamOpen(); }, 30s)) << "the sweep did not end";
    QImage shot = Shot();
    Keep(shot, "kelb-free-air");
    EXPECT_TRUE(viewtest::FindView(shot, view::kScreenColours[kScheme - 1].background).has_value())
        << "no view on screen";

    const std::filesystem::path project = Home() / "driver.tzz";
    std::string dialog;
    for (int attempt = 0; attempt < 3 && dialog.empty(); ++attempt) {
        PressKeys("ctrl+s");
        dialog = WaitForWindow("^Save As$", 5);
    }
    ASSERT_FALSE(dialog.empty()) << "Ctrl+S showed no file dialog";
    PressKeys("ctrl+a", dialog);
    viewtest::RunCommand("xdotool windowfocus --sync " + dialog + " type --delay 10 '" + project.string() + "'");
    PressKeys("Return", dialog);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(project); }, 10s)) << "the project was not saved";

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
    PressKeys("Return", meter);
    ASSERT_TRUE(WaitFor([this] { return InputStreamOpen(); }, 5s)) << "Test did not start the sweep";
    // Only the render tick ends a sweep: it runs inside the dialog's modal loop.
    ASSERT_TRUE(WaitFor([this] { return !InputStreamOpen(); }, 30s)) << "the sweep did not end";
    Keep(Shot(), "kelb-resistor-meter");
    PressKeys("Escape", meter);
    EXPECT_TRUE(WaitFor([this] { return !HasWindow("^Measure a Resistor$"); }, 5s)) << "the meter did not close";

    const std::string saved = FileText(project);
    PressKeys("ctrl+s");
    ASSERT_TRUE(WaitFor([&] { return FileText(project) != saved; }, 10s)) << "the project was not saved again";
    EndProgram(viewtest::kKelb);
    const std::string notes = SavedWorkbench(project)->m_notes;
    EXPECT_EQ(notes.rfind("\nThe resistor's value is:   R = 6.0", 0), 0u) << notes;
}

}  // namespace
