// The free-air and V(as) procedures through the application, the sound card
// faked and wired through the simulated jig: the driver's parameters reach the
// Workbench driver record and the parameters bar, Cancel at a prompt changes
// nothing, and the second sweep of a V(as) method leaves the free-air record
// on the Workbench with V(as) added.

#include "engine/loudspeaker/FreeAirParameters.h"
#include "engine/loudspeaker/VasMethods.h"
#include "platform/core/NumberText.h"
#include "shell/procedures/LoudspeakerProcedures.h"
#include "tests/shell/support/LoudspeakerSession.h"
#include "tests/support/QtUser.h"

#include <gtest/gtest.h>

#include <complex>
#include <fstream>
#include <string_view>

namespace {

using namespace loudspeakertest;
using resources::Bar;
using resources::Cmd;
using resources::Ctl;

class FreeAirAndVasTest : public LoudspeakerSession {
public:
    // A free-air run of the test driver, its prompt answered OK.
    void MeasureFreeAir(CApp& app) {
        Workbench(app).m_pistonDiameterMm = kDiameterMm;
        app.m_skipInitialConnectDialog = 0;
        ConnectAt48k(app, Driver());
        session.messages().queueAnswer(platform::MsgAnswer::Ok);
        app.handleCommand(app.Id(Cmd::MeasureFreeAirParameters));
        ASSERT_TRUE(Sequences(app).Runner().Running());
        DeliverToTheEnd(app);
        ASSERT_FALSE(Sequences(app).Runner().Running());
    }

    static std::string BarText(CApp& app, Ctl control) {
        CMainFrame& frame = Frame(app);
        return frame.BarOf(Bar::Parameters).text(frame.ControlId(control));
    }
};

TEST_F(FreeAirAndVasTest, TheDriversParametersReachTheRecordAndTheBar) {
    Session([&](CApp& app) {
        app.m_autoRanging = 1;
        app.m_zMinFreq = 50;
        CMainFrame& frame = Frame(app);
        frame.BarOf(Bar::Impedance).select(frame.ControlId(Ctl::ZLowFreq), 7);  // "50 Hz"
        MeasureFreeAir(app);
        ASSERT_EQ(session.messages().messages().size(), 1u) << session.messages().lastText();
        EXPECT_EQ(session.messages().messages().front().text, "Connect the driver and click OK.");

        const CDocZ& wb = Workbench(app);
        // Against the driver's own values.
        const double qts = kQms * kQes / (kQms + kQes);
        EXPECT_NEAR(wb.m_fs, kFs, 2 * wb.m_binWidth);
        EXPECT_TRUE(wb.m_re >= kRe - 0.006 && wb.m_re <= kRe + 0.025) << wb.m_re;
        EXPECT_EQ(wb.m_zmin, wb.m_re);
        EXPECT_NEAR(wb.m_qes, kQes, 0.03 * kQes);
        EXPECT_NEAR(wb.m_qts, qts, 0.03 * qts);
        EXPECT_TRUE(wb.m_qms >= 0.94 * kQms && wb.m_qms <= 1.01 * kQms) << wb.m_qms;
        EXPECT_GT(wb.m_le1k, 0);
        EXPECT_DOUBLE_EQ(wb.m_sd, 0.01327);
        EXPECT_EQ(BarText(app, Ctl::Fs), platform::formatNumber("%.15g", wb.m_fs));
        EXPECT_EQ(BarText(app, Ctl::Qts), platform::formatNumber("%.15g", wb.m_qts));
        // The resonance below the 50 Hz low limit brings the limit down to 20 Hz.
        EXPECT_EQ(app.m_zMinFreq, 20);
        EXPECT_EQ(frame.BarOf(Bar::Impedance).selection(frame.ControlId(Ctl::ZLowFreq)), 8);
        EXPECT_EQ(StatusText(app), "Ready");
    });
}

TEST_F(FreeAirAndVasTest, CancelAtAPromptChangesNothing) {
    Session([&](CApp& app) {
        app.m_skipInitialConnectDialog = 0;
        const int mode = app.m_displayMode;
        const std::string status = StatusText(app);
        CDocZ& wb = Workbench(app);
        wb.m_fs = kFs;
        wb.m_qes = kQes;
        wb.m_pistonDiameterMm = kDiameterMm;
        wb.m_boxVolumeCuFt = 1;
        wb.m_vasMethod = 2;
        app.m_parametersTestMethod = 1;
        app.handleCommand(app.Id(Cmd::MeasureFreeAirParameters));  // answered Cancel
        EXPECT_EQ(session.messages().lastText(), "Connect the driver and click OK.");
        app.handleCommand(app.Id(Cmd::MeasureVas));  // answered Cancel
        EXPECT_EQ(session.messages().lastText(), "Place the driver on the test box and click OK");
        EXPECT_EQ(wb.m_sd, 0);
        EXPECT_EQ(wb.m_vasMethod, 2);
        EXPECT_EQ(wb.m_fs, kFs);

        EXPECT_FALSE(Sequences(app).Runner().Running());
        EXPECT_EQ(fake->streams().size(), 0u);
        EXPECT_EQ(app.m_displayMode, mode);
        EXPECT_EQ(StatusText(app), status);
    });
}

TEST_F(FreeAirAndVasTest, AResistorHasNoResonance) {
    Session([&](CApp& app) {
        app.m_skipInitialConnectDialog = 1;
        ConnectAt48k(app, JigDevice::resistor(8));
        app.handleCommand(app.Id(Cmd::MeasureFreeAirParameters));
        DeliverToTheEnd(app);
        EXPECT_EQ(session.messages().lastText(), engine::kResonanceNotFound);
        EXPECT_EQ(session.messages().messages().size(), 1u) << "no prompt with the skip option";
        const CDocZ& wb = Workbench(app);
        EXPECT_EQ(wb.m_fs, 0);
        EXPECT_EQ(wb.m_zmax, 0);
        EXPECT_EQ(wb.m_qms, 0);
        EXPECT_EQ(wb.m_qes, 0);
        EXPECT_EQ(wb.m_qts, 0);
        EXPECT_DOUBLE_EQ(wb.m_re, 7.9957);
    });
}

// A noisy jig: the curve's highest peak is noise, and its width gives no Q.
// The run says the curve has no resonance that can be fitted and keeps none:
// f(s), Z(max) and the Q values stay 0, as without a peak. A V(as) second
// sweep as noisy leaves the free-air record and its V(as) as they were.
TEST_F(FreeAirAndVasTest, ANoisyCurveHasNoResonanceThatCanBeFitted) {
    testsupport::JigOptions noisy;
    noisy.noiseRms = 0.1;
    Session([&](CApp& app) {
        app.m_skipInitialConnectDialog = 1;
        Connect(Driver(), noisy);
        app.handleCommand(app.Id(Cmd::MeasureFreeAirParameters));
        DeliverToTheEnd(app);
        EXPECT_EQ(Sequences(app).Runner().LastEnd(), engine::procedures::SequenceEnd::Completed);
        EXPECT_EQ(session.messages().lastText(), engine::kResonanceNotFitted);
        const CDocZ& wb = Workbench(app);
        for (double zero : {wb.m_fs, wb.m_zmax, wb.m_qms, wb.m_qes, wb.m_qts}) EXPECT_EQ(zero, 0);
        EXPECT_EQ(BarText(app, Ctl::Fs), "0");
    });
    Session([&](CApp& app) {
        MeasureFreeAir(app);
        CDocZ& wb = Workbench(app);
        const double freeAirFs = wb.m_fs;
        wb.m_boxVolumeLiters = 15;
        wb.m_boxVolumeCuFt = 15 / 28.317;
        app.m_parametersTestMethod = 1;
        wire.emplace(DriverOnBox(15), kRate, noisy);
        session.messages().queueAnswer(platform::MsgAnswer::Ok);
        app.handleCommand(app.Id(Cmd::MeasureVas));
        DeliverToTheEnd(app);
        const auto& told = session.messages().messages();
        ASSERT_GE(told.size(), 2u);
        EXPECT_EQ(told[told.size() - 2].text, engine::kResonanceNotFitted);
        EXPECT_EQ(told.back().text, engine::VasMessage(engine::VasOutcome::TestBoxTooLarge));
        EXPECT_EQ(wb.m_fs, freeAirFs);
        EXPECT_EQ(wb.m_vasLiters, 0);
    });
}

TEST_F(FreeAirAndVasTest, AnImportedCurveGivesTheFreeAirParameters) {
    // The test driver's impedance in 1/24-octave rows from 1 Hz, as a sweep's .zma file holds it.
    const std::string path = (session.folder().path() / "driver.zma").string();
    {
        std::string rows;
        for (double f = 1; f < 20000; f *= std::pow(2.0, 1.0 / 24)) {
            const std::complex<double> z = Driver().impedance(f);
            rows += platform::formatNumber("%5.3f\t", f) + platform::formatNumber("%5.3f\t", std::abs(z)) +
                    platform::formatNumber("%5.3f\r\n", std::arg(z) * 180 / M_PI);
        }
        std::ofstream(path, std::ios::binary) << rows;
    }
    Session([&](CApp& app) {
        // No import while a sweep runs: its end would take the imported curve for its own.
        const int importCommand = app.Id(Cmd::ImportImpedanceData);
        app.m_skipInitialConnectDialog = 1;
        ConnectAt48k(app, Driver(80));
        app.handleCommand(app.Id(Cmd::MeasureFreeAirParameters));
        ASSERT_TRUE(Sequences(app).Runner().Running());
        EXPECT_FALSE(app.Commands().status(importCommand).enabled());
        DeliverToTheEnd(app);
        ASSERT_TRUE(app.Commands().status(importCommand).enabled());

        const auto import = [&](const std::string& file) {
            session.messages().queueFile(file);
            EXPECT_TRUE(app.Commands().executeIfEnabled(importCommand));
        };
        import(path);
        const CDocZ& wb = Workbench(app);
        EXPECT_EQ(wb.m_notes, "This data was imported from the file named:  driver.zma");
        EXPECT_NEAR(wb.m_fs, kFs, 2 * wb.m_binWidth);
        EXPECT_NEAR(wb.m_re, kRe, 0.05);
        EXPECT_NEAR(wb.m_qes, kQes, 0.03 * kQes);
        EXPECT_EQ(BarText(app, Ctl::Fs), platform::formatNumber("%.15g", wb.m_fs));
        EXPECT_EQ(StatusText(app), "Ready");

        // A file that does not read leaves the record and its parameters alone.
        const double fs = wb.m_fs;
        import((session.folder().path() / "gone.zma").string());
        EXPECT_EQ(session.messages().lastText(), "The Imported Data file was not found.");
        EXPECT_EQ(wb.m_fs, fs);
        EXPECT_EQ(wb.m_notes, "This data was imported from the file named:  driver.zma");
    });
}

TEST_F(FreeAirAndVasTest, SecondSweepMethodsAddVasToTheFreeAirRecord) {
    const struct {
        const char* what;
        int method;
        JigDevice second;
        const char* prompt;
    } methods[] = {
        {"15 litre test box", 1, DriverOnBox(15), "Place the driver on the test box and click OK"},
        {"15 g added mass", 2, DriverWithMass(15), "Add the mass to the driver and click OK"},
    };
    for (const auto& m : methods) {
        Session([&](CApp& app) {
            MeasureFreeAir(app);
            CDocZ& wb = Workbench(app);
            const double freeAirFs = wb.m_fs, freeAirQes = wb.m_qes;
            wb.m_boxVolumeLiters = 15;
            wb.m_boxVolumeCuFt = 15 / 28.317;
            wb.m_addedMassGrams = 15;
            app.m_parametersTestMethod = m.method;
            EXPECT_TRUE(app.Commands().status(app.Id(Cmd::MeasureVas)).enabled()) << m.what;

            ConnectAt48k(app, m.second);
            session.messages().queueAnswer(platform::MsgAnswer::Ok);
            app.handleCommand(app.Id(Cmd::MeasureVas));
            EXPECT_EQ(session.messages().lastText(), m.prompt);
            ASSERT_TRUE(Sequences(app).Runner().Running()) << m.what;
            DeliverToTheEnd(app);

            EXPECT_EQ(session.messages().lastText(), m.prompt) << "no warning";
            EXPECT_NEAR(wb.m_vasLiters, kVasLitres, 0.1 * kVasLitres) << m.what;
            EXPECT_NEAR(wb.m_mmsGrams, kMmsGrams, 0.1 * kMmsGrams) << m.what;
            EXPECT_GT(wb.m_bl, 0);
            EXPECT_GT(wb.m_spl1W, 0);
            EXPECT_EQ(wb.m_vasMethod, m.method);
            // The Workbench shows the free-air measurement; the second sweep's record waits in the second work record.
            EXPECT_EQ(wb.m_fs, freeAirFs) << m.what;
            EXPECT_EQ(wb.m_qes, freeAirQes) << m.what;
            const double secondFs = app.m_pDoc->m_z[CAppDoc::kProjectRecords + 1].m_fs;
            EXPECT_NE(secondFs, freeAirFs);
            EXPECT_EQ(BarText(app, Ctl::Mms), platform::formatNumber("%.15g", wb.m_mmsGrams));
        });
    }
}

TEST_F(FreeAirAndVasTest, UnsuitableSecondSweepsWarnAndKeepTheVasResults) {
    Session([&](CApp& app) {
        MeasureFreeAir(app);
        CDocZ& wb = Workbench(app);
        wb.m_boxVolumeCuFt = 10;  // 283 litres: f(s) barely rises
        wb.m_vasLiters = 1.5;
        app.m_parametersTestMethod = 1;
        ConnectAt48k(app, DriverOnBox(283.17));
        session.messages().queueAnswer(platform::MsgAnswer::Ok);
        app.handleCommand(app.Id(Cmd::MeasureVas));
        DeliverToTheEnd(app);
        EXPECT_EQ(session.messages().lastText(), engine::VasMessage(engine::VasOutcome::TestBoxTooLarge));
        EXPECT_EQ(wb.m_vasLiters, 1.5);
        EXPECT_NEAR(wb.m_fs, kFs, 2 * wb.m_binWidth);
    });
}

TEST_F(FreeAirAndVasTest, MethodsWithoutASweepComputeAtOnceAndRefuseMissingEntries) {
    Session([&](CApp& app) {
        MeasureFreeAir(app);
        CDocZ& wb = Workbench(app);
        const size_t streams = fake->streams().size();

        app.m_parametersTestMethod = 4;
        wb.m_mmdGrams = 0;
        app.handleCommand(app.Id(Cmd::MeasureVas));
        EXPECT_EQ(session.messages().lastText(), engine::VasMessage(engine::VasOutcome::MmdZero));
        EXPECT_EQ(wb.m_vasLiters, 0);

        wb.m_mmdGrams = 13.924;
        app.handleCommand(app.Id(Cmd::MeasureVas));
        EXPECT_NEAR(wb.m_mmsGrams, kMmsGrams, 0.1 * kMmsGrams);
        EXPECT_NEAR(wb.m_vasLiters, kVasLitres, 0.1 * kVasLitres);

        app.m_parametersTestMethod = 3;
        app.m_spl283VMode = 0;
        wb.m_spl1W = 85.68;
        wb.m_spl283V = 0;
        app.handleCommand(app.Id(Cmd::MeasureVas));
        EXPECT_EQ(wb.m_vasMethod, 3);
        EXPECT_NEAR(wb.m_spl283V, 85.68 + 10 * std::log10(8 / wb.m_re), 0.001);
        EXPECT_GT(wb.m_vasLiters, 0);
        EXPECT_EQ(fake->streams().size(), streams) << "no sweep";
    });
}

TEST_F(FreeAirAndVasTest, VasWaitsForTheFreeAirFsAndQes) {
    Session([&](CApp& app) {
        CDocZ& wb = Workbench(app);
        const struct {
            double fs, qes;
            bool enabled;
        } cases[] = {{40, 0.5, true}, {0, 0.5, false}, {40, 0, false}, {-40, 0.5, false}};
        for (const auto& c : cases) {
            wb.m_fs = c.fs;
            wb.m_qes = c.qes;
            EXPECT_EQ(app.Commands().status(app.Id(Cmd::MeasureVas)).enabled(), c.enabled) << c.fs << " " << c.qes;
        }
        // The command itself refuses too: nothing divides by a Q(es) of 0.
        wb.m_fs = 40;
        wb.m_qes = 0;
        wb.m_pistonDiameterMm = kDiameterMm;
        wb.m_mmdGrams = 13.924;
        app.m_parametersTestMethod = 4;
        app.handleCommand(app.Id(Cmd::MeasureVas));
        EXPECT_EQ(session.messages().lastText(), engine::VasMessage(engine::VasOutcome::NoFreeAirParameters));
        EXPECT_EQ(wb.m_vasLiters, 0);
    });
}

// What V(as) computes from is what the parameters bar shows. Typing a text
// that is not a number ("0," is not one here) brings the number-entry message
// at the key that spoils it and the bar goes back to the value held; a sign
// still being typed waits without a word, and V(as) refuses it then; a
// negative entry has its own message.
TEST_F(FreeAirAndVasTest, VasComputesOnlyFromNumbersTheUserTyped) {
    using engine::VasMessage;
    using engine::VasOutcome;
    constexpr const char* kNotANumber = "Please enter a number.";
    // By hand, with the known-SPL method from the figures set below: n(0) = 10^((85.68 - 112.1) / 10)
    // = 0.0022803 -> 0.002280 (4 digits) = 0.228 %; V(as) = 0.228 x 0.01 x 0.5 / (2.7e-8 x 40^3)
    // = 0.65972 -> 0.6597 cu ft; x 28.317 = 18.681 -> 18.68 litres.
    constexpr double kN0BySpl = 0.228, kVasCuFtBySpl = 0.6597, kVasBySpl = 18.68;
    const struct {
        Ctl input;  // typing into it chooses its method
        const char* keys;
        size_t refusedKeys;   // keys that brought the number-entry message
        const char* message;  // from V(as); none: V(as) computed
    } cases[] = {
        {Ctl::BoxVolume, "0,", 1, VasMessage(VasOutcome::BoxVolumeZero)},
        {Ctl::Mmd, "abc", 3, VasMessage(VasOutcome::MmdZero)},
        {Ctl::ProcedureSpl, "85.68,", 1, nullptr},
        {Ctl::BoxVolume, "-", 0, kNotANumber},
        {Ctl::ProcedureSpl, "+.", 0, kNotANumber},
        {Ctl::BoxVolume, "-2", 0, VasMessage(VasOutcome::BoxVolumeNegative)},
        {Ctl::AddedMass, "-15", 0, VasMessage(VasOutcome::AddedMassNegative)},
        {Ctl::ProcedureSpl, "-3", 0, VasMessage(VasOutcome::SplNegative)},
        {Ctl::Mmd, "-13", 0, VasMessage(VasOutcome::MmdNegative)},
        {Ctl::ProcedureSpl, "85.68", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        Session([&](CApp& app) {
            // A free-air measurement's figures: the driver's own.
            CDocZ& wb = Workbench(app);
            wb.m_fs = kFs;
            wb.m_qes = kQes;
            wb.m_re = kRe;
            wb.m_pistonDiameterMm = kDiameterMm;
            app.m_spl283VMode = 0;
            CMainFrame& frame = Frame(app);
            frame.ShowParameters();
            const size_t streams = fake->streams().size();
            auto* edit = qobject_cast<QLineEdit*>(frame.BarOf(Bar::Parameters).qtControl(frame.ControlId(c.input)));
            edit->clear();
            session.messages().clear();
            testsupport::typeAtEnd(edit, c.keys);
            ASSERT_EQ(session.messages().messages().size(), c.refusedKeys) << session.messages().lastText();
            for (const auto& message : session.messages().messages()) EXPECT_EQ(message.text, kNotANumber);
            session.messages().clear();

            app.handleCommand(app.Id(Cmd::MeasureVas));
            EXPECT_EQ(fake->streams().size(), streams) << "no sweep";
            if (c.message) {
                EXPECT_EQ(session.messages().lastText(), c.message);
                EXPECT_EQ(wb.m_vasLiters, 0);
                if (std::string_view(c.message) == kNotANumber) {
                    EXPECT_EQ(BarText(app, c.input), "0") << "the value held";
                }
            } else {
                EXPECT_TRUE(session.messages().messages().empty()) << session.messages().lastText();
                EXPECT_EQ(BarText(app, Ctl::ProcedureSpl), "85.68");
                EXPECT_DOUBLE_EQ(wb.m_n0, kN0BySpl);
                EXPECT_DOUBLE_EQ(wb.m_vasCuFt, kVasCuFtBySpl);
                EXPECT_DOUBLE_EQ(wb.m_vasLiters, kVasBySpl);
            }
        });
    }
}

}  // namespace
