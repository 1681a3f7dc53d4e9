/*
 * Tests how mic calibration and house curve text files become a CorrectionCurve and change the app
 * and the Workbench display. The fixture builds a DocWorld for the Quorvix build and sets its
 * rate, resolution and dB limits. Open queues a path as the answer to the file dialog and calls
 * OpenCorrectionCurveFile; the tests then check the app's path, name, loaded and used fields, the
 * dB limits, doc.m_rta[0], the recorded messages, and the curve's spline, which is built from
 * log10 frequencies with two zero-decibel guard points at each end. At start-up the stored path is
 * read with no dialog and no display change. A chosen file that fails keeps the curve in force,
 * while a stored file that fails switches its correction off.
 */
#include "CurveDialects.h"
#include "DocFixture.h"

#include "memories/CorrectionCurve.h"
#include "memories/CurveImport.h"
#include "platform/core/Paths.h"

#include <cmath>
#include <fstream>

using memories::CorrectionCurve;
using memories::CurveFile;
using memtest::DocWorld;

namespace {

// The spline's X values are compared exactly, so the expected values are computed the same way:
// log10 in double, then rounded to float.
std::vector<float> Log10s(std::initializer_list<double> frequencies) {
    std::vector<float> x;
    for (double f : frequencies) x.push_back(static_cast<float>(std::log10(f)));
    return x;
}

// EXPECT_TRUE reports a failed build together with the text but still returns the spline, which
// the test's own checks then catch.
memories::CubicSpline SplineOf(const std::string& text) {
    memories::CubicSpline spline;
    EXPECT_TRUE(memories::BuildCorrectionSpline(memories::ReadTextCurve(text, memories::CurveValues::Decibels), spline))
        << text;
    return spline;
}

class CorrectionCurveTest : public memtest::MemoriesTest {
protected:
    // These settings are in place before every test body. The dB limits start at 0 and -100, so
    // the ±10 and ±20 set by an open can be seen.
    CorrectionCurveTest() {
        app.m_inputSampleRate = 96000;
        app.m_barsPerOctave = 3;
        app.m_rtaMaxDb = 0;
        app.m_rtaMinDb = -100;
    }

    // Binary mode writes "\r\n" and embedded bytes exactly as given.
    std::string WriteCurve(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void Open(CurveFile which, const std::string& path) {
        // Outside start-up the open asks through a file dialog, and the queued path is its answer.
        messages.queueFile(path);
        memories::OpenCorrectionCurveFile(doc, which, curve);
    }

    // world is declared before app and doc, so those references bind to objects that already
    // exist.
    DocWorld world{appstate::kQuorvixBuild};
    CAppState& app = *world.app;
    CAppDoc& doc = *world.doc;
    CorrectionCurve curve;
};

}  // namespace

TEST(CorrectionSpline, GuardPointsOfZeroDecibelsAtBothEnds) {
    // With one point at 1000 Hz the guard points sit at 2 and 5 Hz and at 200000 and 400000 Hz,
    // each at 0 dB.
    const memories::CubicSpline single = SplineOf("1000 -2.5\n");
    EXPECT_EQ(single.X(), Log10s({2, 5, 1000, 200000, 400000}));
    EXPECT_EQ(single.Y(), (std::vector<float>{0, 0, -2.5f, 0, 0}));

    const memories::CubicSpline wide = SplineOf("10 1\n25000 2\n");
    // With points at 10 and 25000 Hz the guard points move to 1.25 and 2.5 Hz and to 250000 and
    // 500000 Hz.
    EXPECT_EQ(wide.X(), Log10s({1.25, 2.5, 10, 25000, 250000, 500000}));

    memories::CubicSpline none;
    // A header with no data lines gives no points, and the build fails.
    EXPECT_FALSE(memories::BuildCorrectionSpline(
        memories::ReadTextCurve("Frequency dB\n", memories::CurveValues::Decibels), none));
}

TEST_F(CorrectionCurveTest, OpeningAMicFileSwitchesTheCorrectionOnAndShowsTheCurve) {
    // The file has a quoted header line and CRLF line ends, and still loads its single point.
    const std::string path = WriteCurve("flat mic.txt", "\"Sens Factor =-1.37dB, SERNO: 7000000\"\r\n1000\t0\r\n");
    doc.m_rta[0].m_visible = 0;
    Open(CurveFile::MicCalibration, path);

    ASSERT_EQ(messages.fileDialogs().size(), 1u);
    EXPECT_EQ(messages.fileDialogs()[0].request.filter, "Microphone Cal Files (*.txt)|*.txt||");
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(app.m_micCalPath, path);
    EXPECT_EQ(app.m_micCalName, "flat mic.txt");
    EXPECT_EQ(app.m_micCalUsed, 1);
    EXPECT_EQ(app.m_micCalLoaded, 1);
    // A mic file sets the limits to +10 and -10 dB; a house curve sets them to ±20.
    EXPECT_EQ(app.m_rtaMaxDb, 10);
    EXPECT_EQ(app.m_rtaMinDb, -10);
    // The display is synced once, for the dB limits only.
    EXPECT_EQ(world.context->barSyncs, std::vector{memories::BarSync::DbLimitsOnly});

    // A flat curve reads 0 dB in every band of the current resolution below Nyquist.
    const CDocRTA& wb = doc.m_rta[0];
    // The Workbench, hidden before the open, is shown with a 65536-point FFT at the app's 96000 Hz
    // rate.
    EXPECT_EQ(wb.m_visible, 1);
    EXPECT_EQ(wb.m_fftSize, 65536);
    EXPECT_EQ(wb.m_sampleRate, 96000);
    for (int j = 0; j < 36; ++j) EXPECT_NEAR(wb.m_level[50 + j], 0.0, 1e-4) << "band " << j;
    EXPECT_EQ(world.context->averagedSpectrum.size(), 65536u);
    EXPECT_TRUE(world.context->warmupSkipped);

    const engine::DbCurveInput input = curve.Input(true, true);
    ASSERT_TRUE(input.loaded && input.used);
    // 3.0 is log10 of 1000 Hz, where the flat file's only point is 0 dB.
    EXPECT_FLOAT_EQ(input.evaluate(input.context, 3.0f), 0.0f);
}

TEST_F(CorrectionCurveTest, HouseCurveIsShownWithWiderLimitsAndReloadsChangeTheRevision) {
    Open(CurveFile::HouseCurve, WriteCurve("house.txt", "20 3\n20000 -3\n"));
    EXPECT_EQ(app.m_houseCurveLoaded, 1);
    EXPECT_EQ(app.m_houseCurveUsed, 1);
    EXPECT_EQ(app.m_rtaMaxDb, 20);
    EXPECT_EQ(app.m_rtaMinDb, -20);
    const std::uint64_t first = curve.Input(true, true).revision;
    Open(CurveFile::HouseCurve, WriteCurve("house2.txt", "20 1\n20000 -1\n"));
    // Opening a second file must give a new revision, not the one from the first load.
    EXPECT_NE(curve.Input(true, true).revision, first);
    // The spline is evaluated at log10(20 Hz) and gives the second file's 1 dB.
    EXPECT_FLOAT_EQ(curve.Spline().Evaluate(std::log10(20.0f)), 1.0f);
}

TEST_F(CorrectionCurveTest, StartUpRereadsTheNamedFileWithoutDialogOrDisplay) {
    app.m_startingUp = 1;
    app.m_micCalPath = WriteCurve("mic.txt", "100 1\n");
    app.m_micCalUsed = 0;  // as the settings left it
    doc.m_rta[0].m_level.fill(-50);
    memories::OpenCorrectionCurveFile(doc, CurveFile::MicCalibration, curve);
    EXPECT_TRUE(messages.fileDialogs().empty());
    EXPECT_EQ(app.m_micCalLoaded, 1);
    // At start-up the used switch is left as the settings had it, and the bars keep -50. Count 5
    // is the single point plus four guard points.
    EXPECT_EQ(app.m_micCalUsed, 0);
    EXPECT_EQ(doc.m_rta[0].m_level[60], -50);
    EXPECT_EQ(curve.Spline().Count(), 5);
}

// A chosen file that does not load is told and changes nothing: the curve in
// force, its switch and the stored path stay.
TEST_F(CorrectionCurveTest, AChosenFileThatDoesNotLoadChangesNothing) {
    struct Case {
        CurveFile which;
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {CurveFile::MicCalibration, (dir / "gone.txt").string(), "The Microphone Calibration file was not found."},
        {CurveFile::MicCalibration, WriteCurve("empty.txt", "Frequency dB\r\n* nothing\r\n"),
         "No data was found in the Microphone Calibration file."},
        {CurveFile::MicCalibration, WriteCurve("zero.txt", "0 1\n-5 2\n"),
         "No data was found in the Microphone Calibration file."},
        {CurveFile::MicCalibration,
         WriteCurve("binary.txt", std::string("\x7f"
                                              "ELF\x02\x01\0\0\xff\xfe",
                                              10)),
         "No data was found in the Microphone Calibration file."},
        {CurveFile::HouseCurve, (dir / "gone.txt").string(), "The House Curve file was not found."},
        // A house curve refused for a line says which and why.
        {CurveFile::HouseCurve, WriteCurve("loud house.txt", "20 3\n1000 400\n"),
         "The House Curve file was not loaded: line 2 holds a level of 400 dB, which no microphone or measurement "
         "gives."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const bool mic = c.which == CurveFile::MicCalibration;
        const std::string good = WriteCurve(mic ? "good mic.txt" : "good house.txt", "100 1\n");
        // A good file is loaded first, so the check can show that everything from that load
        // survives the failed open.
        Open(c.which, good);
        const memories::CubicSpline loaded = curve.Spline();
        messages.clear();
        Open(c.which, c.path);
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(mic ? app.m_micCalLoaded : app.m_houseCurveLoaded, 1);
        EXPECT_EQ(mic ? app.m_micCalUsed : app.m_houseCurveUsed, 1);
        EXPECT_EQ(mic ? app.m_micCalPath : app.m_houseCurvePath, good);
        EXPECT_EQ(mic ? app.m_micCalName : app.m_houseCurveName, platform::fileName(good));
        EXPECT_EQ(curve.Spline().X(), loaded.X());
    }
}

// A file named by the settings or a project that no longer loads is told and
// switches its correction off, so that it is not read again.
TEST_F(CorrectionCurveTest, AStoredFileThatNoLongerLoadsSwitchesItsCorrectionOff) {
    Open(CurveFile::MicCalibration, WriteCurve("good.txt", "100 1\n"));
    app.m_startingUp = 1;
    // The second line uses a decimal comma in blank-separated fields, which is refused.
    app.m_micCalPath = WriteCurve("comma.txt", "100 1.5\n200 2,5\n");
    memories::OpenCorrectionCurveFile(doc, CurveFile::MicCalibration, curve);
    EXPECT_EQ(messages.lastText(),
              "The Microphone Calibration file was not loaded: line 2 writes decimal commas in fields that blanks "
              "separate, so its numbers read more than one way.");
    EXPECT_EQ(app.m_micCalLoaded, 0);
    EXPECT_EQ(app.m_micCalUsed, 0);
    // Count 5 is the earlier one-point spline plus its guard points.
    EXPECT_EQ(curve.Spline().Count(), 5);  // kept, unused
}

TEST_F(CorrectionCurveTest, TooManyPointsAreReportedOnceAndTheFirstFiveThousandLoad) {
    std::string text;
    // This writes 6000 lines at 11, 12, ... Hz, each at 0.5 dB.
    for (int i = 1; i <= 6000; ++i) text += std::to_string(10 + i) + "\t0.5\r\n";
    Open(CurveFile::MicCalibration, WriteCurve("big.txt", text));
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.lastText(),
              "The Mic Cal File Has Too Many Data Points. \n\n Please reduce the number of points to less than 5000.");
    EXPECT_EQ(app.m_micCalLoaded, 1);
    // 5004 is the first 5000 points plus four guard points.
    EXPECT_EQ(curve.Spline().Count(), 5004);
}

TEST_F(CorrectionCurveTest, CancelChangesNothing) {
    app.m_micCalPath = "/old/mic.txt";
    // A nullopt answer stands for cancelling the dialog. The dialog still opened with the stored
    // path as its initial name, and nothing changed.
    messages.queueFile(std::nullopt);
    memories::OpenCorrectionCurveFile(doc, CurveFile::MicCalibration, curve);
    EXPECT_EQ(app.m_micCalPath, "/old/mic.txt");
    EXPECT_EQ(messages.fileDialogs()[0].request.initialFileName, "/old/mic.txt");
    EXPECT_EQ(app.m_micCalUsed, 0);
    EXPECT_TRUE(curve.Spline().Empty());
}

TEST_F(CorrectionCurveTest, EveryDialectFileLoadsItsPointsOrIsRefusedWithAMessage) {
    int file = 0;
    for (const memtest::CurveDialect& d : memtest::CurveDialects()) {
        const std::string path = WriteCurve("dialect" + std::to_string(++file) + ".txt", d.text);
        // Both switches start at 1, so a refused load can be seen keeping them (the sum stays 2).
        app.m_micCalLoaded = app.m_micCalUsed = 1;
        messages.clear();
        Open(CurveFile::MicCalibration, path);
        if (d.expected.empty()) {
            EXPECT_EQ(messages.lastText(),
                      d.refusal ? "The Microphone Calibration file was not loaded: " + std::string(d.refusal) + "."
                                : "No data was found in the Microphone Calibration file.")
                << d.name;
            EXPECT_EQ(app.m_micCalLoaded + app.m_micCalUsed, 2) << d.name;  // the curve in force stays
        } else {
            EXPECT_TRUE(messages.messages().empty()) << d.name;
            EXPECT_EQ(app.m_micCalLoaded, 1) << d.name;
            // The file's points between the two guard points at each end.
            const memories::CubicSpline& spline = curve.Spline();
            // The file's points sit between the two guard points at each end, so they start at
            // index 2.
            ASSERT_EQ(spline.Count(), static_cast<int>(d.expected.size()) + 4) << d.name;
            for (std::size_t i = 0; i < d.expected.size(); ++i) {
                EXPECT_EQ(spline.X()[i + 2], static_cast<float>(std::log10(d.expected[i].frequency))) << d.name;
                EXPECT_EQ(spline.Y()[i + 2], static_cast<float>(d.expected[i].value)) << d.name;
            }
        }

        // The imports need two points; with fewer they say so and keep the
        // Workbench. A file refused as impedances (negative levels are no
        // impedance) says why, as the reader gives it.
        struct Import {
            bool (*run)(CAppDoc&);
            std::string refusal;
        };
        const Import imports[] = {
            {memories::ImportRtaData, d.refusal ? d.refusal : ""},
            {memories::ImportImpedanceData, memories::ReadTextCurve(d.text, memories::CurveValues::Ohms).refusal},
        };
        for (const Import& import : imports) {
            messages.clear();
            messages.queueFile(path);
            // An import succeeds only with at least two points and no refusal. A refusal message
            // takes precedence; otherwise a failed import says no data was found.
            const bool importable = d.expected.size() >= 2 && import.refusal.empty();
            EXPECT_EQ(import.run(doc), importable) << d.name;
            if (!import.refusal.empty()) {
                EXPECT_EQ(messages.lastText(), "The file was not imported: " + import.refusal + ".") << d.name;
            } else if (!importable) {
                EXPECT_EQ(messages.lastText(), "No data was found in the imported file") << d.name;
            }
        }
    }
}
