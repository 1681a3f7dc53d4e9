// Each edition started through the wiring its main() uses: every start-up step is wired and
// runs, one left empty stops the start, and what start-up loads is what the last run kept,
// down to the calibrations that correct the next run's measurements.

#include "engine/dsp/BandTables.h"
#include "memories/CalibrationFiles.h"
#include "platform/core/Paths.h"
#include "platform/qt/ModalDialog.h"
#include "shell/sequences/MeasurementSequences.h"
#include "tests/shell/support/FakeSoundCard.h"
#include "tests/shell/support/JigSession.h"
#include "tests/shell/support/ProgramWiring.h"
#include "tests/support/QtUser.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using shell::AppHooks;
using testsupport::JigDevice;

namespace {

const shell::EditionWiring* const kEditions[] = {&shell::kQuorvixWiring, &testsystem::kKelbWiring};

// The start-up steps in the order they run (the view is drawn again at the end).
const std::pair<AppHooks::Step AppHooks::*, const char*> kStartUpSteps[] = {
    {&AppHooks::prepareWorkbench, "workbench"},       {&AppHooks::loadCalibrationFiles, "calibration files"},
    {&AppHooks::reloadCurveFiles, "curve files"},     {&AppHooks::showSplash, "splash"},
    {&AppHooks::invalidateView, "invalidate"},        {&AppHooks::composeFirstFrame, "first frame"},
    {&AppHooks::initAudioHardware, "audio hardware"}, {&AppHooks::computeBufferSize, "buffer size"},
    {&AppHooks::resetViewCounters, "view counters"},  {&AppHooks::turnOnSplMode, "SPL mode"},
};

void WriteDoubles(const std::filesystem::path& path, const std::vector<double>& values) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(values.data()), std::streamsize(values.size() * sizeof(double)));
}

std::filesystem::path DataFile(const appstate::EditionBuild& build, const char* name) {
    return platform::dataFolder(build.programName) / name;
}

TEST(StartUpSteps, EachEditionsWiringRunsEveryStepAndOneLeftEmptyStopsTheStart) {
    for (const shell::EditionWiring* edition : kEditions) {
        SCOPED_TRACE(edition->build.programName);
        EXPECT_EQ(&testsupport::WiringOf(edition->build), edition) << "the tests start the program as main() does";
        AppSession session;
        session.writeSettings(edition->build, "[RTASetup]\r\n3_SPL_Mode=1\r\n");
        std::vector<std::string> ran;
        ASSERT_TRUE(session.run(edition->build, {"--no-splash"}, [&](CApp& app) {
            EXPECT_TRUE(app.Hooks().Unwired().empty());
            for (const auto& [member, name] : kStartUpSteps) {
                AppHooks::Step& step = app.Hooks().*member;
                step = [&ran, name, part = step](CApp& app) {
                    if (app.m_startingUp) ran.push_back(name);
                    part(app);
                };
            }
        }));
        // The test system keeps no SPL mode: it has none.
        const bool splMode = edition == &shell::kQuorvixWiring;
        std::vector<std::string> expected;
        for (const auto& [member, name] : kStartUpSteps)
            if (member != &AppHooks::turnOnSplMode || splMode) expected.push_back(name);
        expected.push_back("invalidate");
        EXPECT_EQ(ran, expected);

        EXPECT_THROW(session.run(edition->build, {}, [](CApp& app) { app.Hooks().loadCalibrationFiles = {}; }),
                     std::logic_error);
    }
}

// A new project's Workbench starts at the analyzer's largest FFT size; a project named on the
// command line keeps the size, rate and bin width its levels were measured with, as File > Open
// does, whatever input rate the program was left at.
TEST(StartUpSteps, TheWorkbenchStartsAtTheLargestFftSizeUnlessAProjectBringsItsOwn) {
    AppSession session;
    const auto project = session.folder() / "small fft.rta";
    ASSERT_TRUE(session.run(appstate::kQuorvixBuild, {"--no-splash"}, {}, [&](CApp& app) {
        CDocRTA& workbench = app.m_pDoc->m_rta[0];
        EXPECT_EQ(workbench.m_fftSize, 65536);
        workbench.m_fftSize = 4096;
        workbench.m_sampleRate = 48000;
        workbench.m_binWidth = 48000.0 / 4096;
        app.m_inputSampleRate = 8000;
        ASSERT_TRUE(app.m_pDoc->OnSaveDocument(project.string()));
    }));
    ASSERT_TRUE(session.run(appstate::kQuorvixBuild, {"--no-splash", project.string()}, {}, [&](CApp& app) {
        EXPECT_EQ(app.m_pDoc->GetPathName(), project.string());
        const CDocRTA& workbench = app.m_pDoc->m_rta[0];
        EXPECT_EQ(workbench.m_fftSize, 4096);
        EXPECT_EQ(workbench.m_sampleRate, 48000);
        EXPECT_EQ(workbench.m_binWidth, 48000.0 / 4096);
    }));
}

// The calibrations the settings say were kept are read at start; a start changes no switch,
// and a file that fails (gone, or holding a value no run makes) is told once and its flags go,
// so the next start does not try again and nothing of it is applied.
TEST(StartUpSteps, TheKeptCalibrationsAreReadAndAFileThatFailsIsToldAndForgotten) {
    struct Calibration {
        const appstate::EditionBuild& build;
        const char* file;
        std::size_t values;
        std::string flagKey;  // the settings' section and key
        int CAppState::*flag;
        int CAppState::*switchedOn;  // the correction's switch, when it has one
        bool (*loaded)(const CApp&);
    };
    const Calibration calibrations[] = {
        {appstate::kQuorvixBuild, CSysCalDoc::kFileName, 65536,
         "[Application Setup]\r\n3_System Calibration File Used=1\r\n3_System Calibration File Exists=",
         &CAppState::m_sysCalFileExists, &CAppState::m_sysCalUsed,
         [](const CApp& app) { return app.m_sysCalCurve[1000] == 2.0; }},
        {appstate::kKelbBuild, CDocTestLeadsCal::kFileName, 131072,
         "[ImpedanceSetup]\r\n3_Test Leads Calibration File Exists=", &CAppState::m_testLeadsCalExists, nullptr,
         [](const CApp& app) { return app.m_leadCalMagnitude[1000] == 2.0 && app.m_leadCalSampleRate == 44100; }},
    };
    enum class File { None, Whole, Damaged };
    struct Row {
        const char* what;
        bool kept;
        File file;
        bool loaded;
        std::size_t told;
        int keptAfter;
    };
    const Row rows[] = {
        {"kept and there", true, File::Whole, true, 0, 1},
        {"kept but gone", true, File::None, false, 1, 0},
        {"kept but damaged", true, File::Damaged, false, 1, 0},
        {"there but not kept", false, File::Whole, false, 0, 0},
    };
    for (const Calibration& calibration : calibrations) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(calibration.file) + ", " + row.what);
            AppSession session;
            session.writeSettings(calibration.build, calibration.flagKey + (row.kept ? "1" : "0") + "\r\n");
            std::vector<double> values(calibration.values, 2.0);
            if (row.file == File::Damaged) values[2000] = std::nan("");
            if (row.file != File::None) WriteDoubles(DataFile(calibration.build, calibration.file), values);
            const bool failed = row.kept && !row.loaded;
            ASSERT_TRUE(session.run(calibration.build, {"--no-splash"}, {}, [&](CApp& app) {
                EXPECT_EQ(calibration.loaded(app), row.loaded);
                EXPECT_EQ(app.*calibration.flag, row.keptAfter);
                if (calibration.switchedOn) {
                    EXPECT_EQ(app.*calibration.switchedOn, failed ? 0 : 1) << "the switch stays as it was left";
                }
            }));
            const auto& shown = session.messages().messages();
            EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                    [&](const auto& m) { return m.text.find(calibration.file) != std::string::npos; }),
                      row.told);
            const std::string written = session.settingsText(calibration.build);
            EXPECT_NE(written.find(calibration.flagKey.substr(calibration.flagKey.rfind('\n') + 1) +
                                   std::to_string(row.keptAfter)),
                      std::string::npos)
                << written;
            if (calibration.switchedOn) {
                EXPECT_NE(written.find(std::string("3_System Calibration File Used=") + (failed ? "0" : "1")),
                          std::string::npos)
                    << written;
            }
        }
    }
}

// A sound system that loses the treble: the output reaches both inputs through a one-pole
// low-pass at about 2 kHz, one buffer late.
class SoundSystemOnAFakeCard : public testing::Test {
public:
    static constexpr int kFrames = 8192;

    void Session(const std::function<void(CApp&)>& body) {
        testsupport::FakeSoundCard card;
        session.run(appstate::kQuorvixBuild, {"--no-splash"}, {}, [&](CApp& app) {
            ASSERT_EQ(app.m_audioReady, 1);
            fake = card.fake;
            app.m_sweepLength = 32768;
            body(app);
            app.Document()->SetModifiedFlag(false);  // no save prompt at the end
        });
    }

    // Buffers through the sound system until the running Quick Sweep ends.
    void SweepToTheEnd(CApp& app) {
        std::vector<float> frames(2 * kFrames), output(kFrames), played(kFrames, 0.0f);
        const double a = std::exp(-2 * M_PI * 2000.0 / 44100.0);
        double state = 0;
        for (int b = 0; b < 20 && shell::SequencesOf(app).Runner().Running(); ++b) {
            for (int n = 0; n < kFrames; ++n) {
                state = a * state + (1 - a) * played[n];
                frames[2 * n] = frames[2 * n + 1] = static_cast<float>(state);
            }
            ASSERT_TRUE(fake->deliverDuplex(frames.data(), output.data(), kFrames));
            played = output;
            app.Hooks().renderTick(app);
        }
        ASSERT_FALSE(shell::SequencesOf(app).Runner().Running());
    }

    // The largest departure of the Workbench's 1/24-octave levels from their mean, 50 Hz to 15 kHz.
    static double Ripple(const CApp& app) {
        const CAppDoc& doc = *app.m_pDoc;
        const engine::BandBlock& block = *engine::BandBlockFor(24);
        std::vector<double> levels;
        for (int slot = block.first; slot < block.first + block.valueCount; ++slot)
            if (const double hz = doc.m_bandCentreHz[slot]; hz >= 50 && hz <= 15000)
                levels.push_back(doc.m_rta[0].m_level[slot]);
        double mean = 0;
        for (double level : levels) mean += level / double(levels.size());
        double ripple = 0;
        for (double level : levels) ripple = std::max(ripple, std::abs(level - mean));
        return ripple;
    }

    AppSession session;
    engine::FakeAudioBackend* fake = nullptr;
};

// The dialog says where the calibration is kept, and it is kept there.
TEST_F(SoundSystemOnAFakeCard, ACalibrationKeptInOneRunCorrectsTheNextRunsMeasurement) {
    Session([&](CApp& app) {
        shell::SequencesOf(app).OnQuickSweep();
        SweepToTheEnd(app);
        EXPECT_GT(Ripple(app), 3.0) << "the sound system's own response";
        std::string told;
        platform::ScopedModalDriver ok([&told](platform::ModalDialog& dialog) {
            for (const QLabel* label : dialog.qtDialog()->findChildren<QLabel*>())
                told += label->text().toStdString() + " ";
            testsupport::click(dialog.qtControl(platform::kIdOk));
        });
        app.handleCommand(app.Id(resources::Cmd::SoundSystemCalibration));
        SweepToTheEnd(app);  // the calibration sweep, then one through the new correction
        ASSERT_EQ(app.m_sysCalFileExists, 1);
        ASSERT_EQ(app.m_sysCalUsed, 1);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Quorvix" /
                                            CSysCalDoc::kFileName));
        EXPECT_NE(told.find("\"SoundSys.cal\" in the data folder, $XDG_DATA_HOME/Quorvix (~/.local/share/Quorvix "
                            "when unset)"),
                  std::string::npos)
            << told;
    });
    Session([&](CApp& app) {
        EXPECT_EQ(app.m_sysCalUsed, 1);
        shell::SequencesOf(app).OnQuickSweep();
        SweepToTheEnd(app);
        EXPECT_LT(Ripple(app), 0.5) << "measured through the kept correction";
        EXPECT_TRUE(session.messages().messages().empty()) << session.messages().lastText();
    });
}

class TestLeadsOnTheJig : public JigSession {};

TEST_F(TestLeadsOnTheJig, LeadsCalibratedInOneRunAreTakenOffTheNextRunsMeasurement) {
    const JigDevice leads = JigDevice::seriesRL(0.2, 0.5e-6);
    Session([&](CApp& app) {
        Connect(leads);
        session.messages().queueAnswer(platform::MsgAnswer::Ok);
        app.handleCommand(app.Id(resources::Cmd::TestLeadsCalibration));
        DeliverToTheEnd(app);
        Connect(leads);
        DeliverToTheEnd(app);  // the leads once more, through the new calibration
        ASSERT_EQ(app.m_testLeadsCalExists, 1);
    });
    Session([&](CApp& app) {
        Connect(JigDevice::seriesRL(8.2, 0.5e-6));  // an 8 ohm resistor on the same leads
        ASSERT_TRUE(Sequences(app).StartImpedanceSweep());
        DeliverToTheEnd(app);
        EXPECT_NEAR(ReadingAt(app, 1000), 8.0, 0.01);
        EXPECT_EQ(session.messages().messages().size(), 1u) << "the prompt of the first run alone";
    });
}

// Shorted leads of a few micro-ohms come back at the next start as the smallest step the
// settings hold, not as the 0.25 ohm of leads never measured.
TEST_F(TestLeadsOnTheJig, LeadsBelowTheSettingsStepComeBackAsThatStep) {
    double kept = 0;
    Session([&](CApp& app) {
        Connect(JigDevice::resistor(0.00003));
        session.messages().queueAnswer(platform::MsgAnswer::Ok);
        app.handleCommand(app.Id(resources::Cmd::TestLeadsCalibration));
        DeliverToTheEnd(app);
        Connect(JigDevice::resistor(0.00003));
        DeliverToTheEnd(app);
        ASSERT_EQ(app.m_testLeadsCalExists, 1) << session.messages().lastText();
        kept = app.m_leadResistance;
        EXPECT_EQ(kept, 0.0001);
    });
    EXPECT_NE(session.settingsText(appstate::kKelbBuild).find("Lead Resistance=1\r\n"), std::string::npos);
    Session([&](CApp& app) {
        EXPECT_EQ(app.m_leadResistance, kept);
        EXPECT_EQ(Workbench(app).m_testLeadResistance, kept);
    });
}

// A rate file that holds no rate is told once at start, naming it; the curve stays kept,
// corrects no sweep and the sweep says why, and the calibration is still kept at exit.
TEST_F(TestLeadsOnTheJig, ARateFileThatHoldsNoRateKeepsTheCurveWithAnUnknownRate) {
    session.writeSettings(appstate::kKelbBuild, "[ImpedanceSetup]\r\n3_Test Leads Calibration File Exists=1\r\n");
    std::vector<double> pairs(2 * 65536, 0.0);
    for (std::size_t bin = 0; bin < 65536; ++bin) pairs[2 * bin] = 5.0;
    WriteDoubles(DataFile(appstate::kKelbBuild, CDocTestLeadsCal::kFileName), pairs);
    const std::filesystem::path rateFile = DataFile(appstate::kKelbBuild, CDocTestLeadsCal::kRateFileName);
    std::ofstream(rateFile) << "fast\n";
    Session([&](CApp& app) {
        ASSERT_EQ(session.messages().messages().size(), 1u);
        EXPECT_NE(session.messages().lastText().find(rateFile.string()), std::string::npos)
            << session.messages().lastText();
        EXPECT_EQ(app.m_testLeadsCalExists, 1);
        EXPECT_EQ(app.m_leadCalMagnitude[1000], 5.0);
        Connect(JigDevice::resistor(8));
        ASSERT_TRUE(Sequences(app).StartImpedanceSweep());
        DeliverToTheEnd(app);
        EXPECT_NEAR(ReadingAt(app, 1000), 8.0007, 1e-3) << "the leads are not subtracted";
        ASSERT_EQ(session.messages().messages().size(), 2u);
        EXPECT_EQ(session.messages().lastText(),
                  "The rate the test leads were calibrated at is not known, and this measurement ran at 44100 Hz: "
                  "their correction was not applied.\nPlease run the Test Leads Calibration again.");
    });
    EXPECT_NE(session.settingsText(appstate::kKelbBuild).find("3_Test Leads Calibration File Exists=1"),
              std::string::npos);
}

}  // namespace
