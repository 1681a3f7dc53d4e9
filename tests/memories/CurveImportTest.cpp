/*
 * Tests importing impedance and RTA curves from text files written into a temporary folder. It
 * checks how the points become the Workbench's bins and bands and that the end values are held
 * outside the points. It also checks that every failure, refusal or cancel leaves the seeded
 * measurement and the last import name as they were, and which message each case shows.
 */
#include "DocFixture.h"

#include "memories/CurveImport.h"

#include <cmath>
#include <fstream>

using memtest::DocWorld;

namespace {

class CurveImportTest : public memtest::MemoriesTest {
protected:
    // 44.1 kHz and 1/3 octave set the bin width and the bands that the imports fill.
    CurveImportTest() {
        app.m_inputSampleRate = 44100;
        app.m_barsPerOctave = 3;
        // A measurement in both Workbench records that a failed import must keep.
        doc.m_rta[0].m_level.fill(55);
        doc.m_z[0].m_magnitude.fill(4.0);
        doc.m_z[0].m_fs = 33;
        doc.m_z[0].m_notes = "measured";
        app.m_importPath = "/data/measured.zma";  // the last file imported
        app.m_importName = "measured.zma";
    }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        // Binary mode writes the text's bytes exactly, so CR LF and other line ends reach the
        // reader unchanged.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    bool ImportImpedance(const std::string& text) {
        messages.queueFile(Write("z.zma", text));
        return memories::ImportImpedanceData(doc);
    }
    bool ImportRta(const std::string& text) {
        messages.queueFile(Write("rta.txt", text));
        return memories::ImportRtaData(doc);
    }
    // The impedance record's magnitude at the bin nearest `hz`.
    double MagnitudeAt(double hz) const {
        // For example, 1000 Hz at 44100 / 65536 ≈ 0.673 Hz per bin rounds to bin 1486.
        return doc.m_z[0].m_magnitude[static_cast<std::size_t>(std::lround(hz / doc.m_z[0].m_binWidth))];
    }
    // A failed import keeps the Workbench and the name of the last file imported.
    bool MeasurementKept() const {
        // Checks one sample from each seeded field rather than every bin.
        return doc.m_rta[0].m_level[60] == 55 && doc.m_z[0].m_magnitude[100] == 4.0 && doc.m_z[0].m_fs == 33 &&
               doc.m_z[0].m_notes == "measured" && app.m_importPath == "/data/measured.zma" &&
               app.m_importName == "measured.zma";
    }

    DocWorld world{appstate::kKelbBuild};
    CAppState& app = *world.app;
    CAppDoc& doc = *world.doc;
};

}  // namespace

TEST_F(CurveImportTest, ImpedanceTableBecomesTheWorkbenchCurve) {
    ASSERT_TRUE(ImportImpedance("Freq Impedance Phase\n10.7\t6\t-30\n100\t20\t45\n1000\t12\t0\n20000\t30\t60\n"));
    EXPECT_EQ(messages.fileDialogs()[0].request.filter,
              "Impedance Data Files (*.txt, *.zma)|*.txt;*.zma|All Files (*.*)|*.*||");
    const CDocZ& z = doc.m_z[0];
    EXPECT_EQ(z.m_sampleRate, 44100);
    EXPECT_EQ(z.m_fftSize, 65536);
    EXPECT_DOUBLE_EQ(z.m_binWidth, 44100.0 / 65536);
    EXPECT_EQ(z.m_notes, "This data was imported from the file named:  z.zma");
    EXPECT_EQ(z.m_fs, 0);  // the old driver record went with the old curve
    EXPECT_EQ(z.m_visible, 1);
    EXPECT_TRUE(world.context->warmupSkipped);
    EXPECT_EQ(world.context->parameterRefreshes, 1);
    EXPECT_EQ(app.m_importPath, (dir / "z.zma").string());

    EXPECT_NEAR(MagnitudeAt(100), 20, 0.05);
    EXPECT_NEAR(MagnitudeAt(1000), 12, 0.05);
    EXPECT_NEAR(MagnitudeAt(20000), 30, 0.01);
    // The 60 degree phase is stored in radians, as π/3.
    EXPECT_NEAR(z.m_phase[static_cast<std::size_t>(std::lround(20000 / z.m_binWidth))], M_PI / 3, 1e-3);
    // Below the first point the first values go on.
    EXPECT_NEAR(MagnitudeAt(2), 6, 0.01);
    EXPECT_EQ(z.m_magnitude[0], z.m_magnitude[1]);
}

TEST_F(CurveImportTest, EndValuesAreHeldHoweverFarThePointsLie) {
    // A first point far above the bins: every bin takes its values.
    ASSERT_TRUE(ImportImpedance("2e9 7 10\n4e9 9 20\n"));
    // Both 5 Hz and 20 kHz lie below 2 GHz, so both take the first point's 7 ohms.
    EXPECT_NEAR(MagnitudeAt(5), 7, 1e-4);
    EXPECT_NEAR(MagnitudeAt(20000), 7, 1e-4);
    // Points below 1 Hz are not read.
    ASSERT_TRUE(ImportImpedance("0.5 100 0\n5 7 0\n50 9 0\n"));
    // With the 0.5 Hz point skipped, the 5 Hz point comes first, and bin 1, near 1 Hz, takes its 7
    // ohms rather than 100.
    EXPECT_NEAR(MagnitudeAt(1), 7, 0.01);
}

TEST_F(CurveImportTest, ImportsThatFailKeepTheMeasurement) {
    struct Case {
        std::string text;
        bool rtaToo;  // also too little for the RTA import
    };
    const Case cases[] = {
        {"Freq Impedance\n100 8 0\n", true},
        {"only words\n", true},
        {"0.1 8 0\n0.5 9 0\n", false},  // below 1 Hz: nothing for the impedance import
    };
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_FALSE(ImportImpedance(c.text)) << c.text;
        EXPECT_EQ(messages.lastText(), "No data was found in the imported file") << c.text;
        EXPECT_TRUE(MeasurementKept()) << c.text;
        // The third case is tested with the impedance import only.
        if (!c.rtaToo) continue;
        messages.clear();
        EXPECT_FALSE(ImportRta(c.text)) << c.text;
        EXPECT_EQ(messages.lastText(), "No data was found in the imported file") << c.text;
        EXPECT_TRUE(MeasurementKept()) << c.text;
    }

    messages.clear();
    // This path names a file that was never written.
    messages.queueFile((dir / "gone.txt").string());
    EXPECT_FALSE(memories::ImportImpedanceData(doc));
    EXPECT_EQ(messages.lastText(), "The Imported Data file was not found.");
    messages.queueFile(std::nullopt);
    EXPECT_FALSE(memories::ImportRtaData(doc));
    // The cancelled RTA import adds no message to the one already shown.
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_TRUE(MeasurementKept());
}

TEST_F(CurveImportTest, RtaLevelsNoMeasurementGivesAreRefusedWhileOhmsAreNot) {
    const std::string text = "100 8\n1000 400\n";
    // 400 dB is beyond what the RTA import accepts as a level, while the impedance import reads
    // the same line as 400 ohms.
    EXPECT_FALSE(ImportRta(text));
    EXPECT_EQ(messages.lastText(),
              "The file was not imported: line 2 holds a level of 400 dB, which no microphone or measurement gives.");
    EXPECT_TRUE(MeasurementKept());
    ASSERT_TRUE(ImportImpedance(text));
    EXPECT_NEAR(MagnitudeAt(1000), 400, 0.01);
}

// A file refused for one line says which and why, not that it holds no data,
// and the measurement stays.
TEST_F(CurveImportTest, ARefusedFileNamesItsLineAndKeepsTheMeasurement) {
    struct Case {
        const char* text;
        bool impedance;
        const char* message;
    };
    const Case cases[] = {
        {"Freq dB\n20 1.5\n100 2,5\n1000 3.5\n", false,
         "The file was not imported: line 3 writes decimal commas in fields that blanks separate, so its numbers "
         "read more than one way."},
        {"10 6 0\n100 20,5 45\n1000 12 0\n", true,
         "The file was not imported: line 2 writes decimal commas in fields that blanks separate, so its numbers "
         "read more than one way."},
        {"10 6 0\n100 -2 45\n", true, "The file was not imported: line 2 holds an impedance of -2 ohms, below 0 ohms."},
        {"0 6 0\n100 8 45\n1000 12 0\n", true,
         "The file was not imported: line 1 holds a frequency of 0 Hz, not above 0 Hz."},
        {"10 6 0\n100 8 45\n1000 12 270\n", true,
         "The file was not imported: line 3 holds a phase of 270 degrees, outside -180 to 180 degrees."},
    };
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_FALSE(c.impedance ? ImportImpedance(c.text) : ImportRta(c.text)) << c.text;
        // Exactly one message is shown: the refusal, without the no-data message as well.
        ASSERT_EQ(messages.messages().size(), 1u) << c.text;
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_TRUE(MeasurementKept()) << c.text;
    }
}

TEST_F(CurveImportTest, TooManyPointsAreSaidOnceAndTheFirstFiveThousandImport) {
    std::string text;
    // 6000 points run from 11 to 6010 Hz; the first 5000 reach 5010 Hz, so 3000 Hz lies within the
    // imported part.
    for (int i = 1; i <= 6000; ++i) text += std::to_string(10 + i) + " 8 0\n";
    ASSERT_TRUE(ImportImpedance(text));
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.lastText(),
              "The Imported File Has Too Many Data Points. \n\n Please reduce the number of points to less than 5000.");
    EXPECT_NEAR(MagnitudeAt(3000), 8, 1e-4);
}

TEST_F(CurveImportTest, RtaImportHoldsTheEndLevelsOutsideTheData) {
    // Two points make a straight line in log f: outside them it would run on
    // to -7 dB at 20 Hz and +20 dB at 10 kHz.
    ASSERT_TRUE(ImportRta("100 0\n1000 10\n"));
    const CDocRTA& wb = doc.m_rta[0];
    EXPECT_EQ(wb.m_visible, 1);
    EXPECT_EQ(wb.m_fftSize, 65536);
    EXPECT_EQ(wb.m_notes, " ");
    const auto level = [&](double hz) {
        // For example, at 316 Hz: 3·log2(31.6) ≈ 14.95 rounds to 15, and minus 1 gives band 14,
        // stored at index 64.
        const int j = static_cast<int>(std::lround(3 * std::log2(hz / 10.0))) - 1;  // 1/3-octave band value
        return wb.m_level[static_cast<std::size_t>(50 + j)];
    };
    EXPECT_NEAR(level(20), 0, 1e-4);
    EXPECT_NEAR(level(10000), 10, 1e-4);
    // 316 Hz is the log-frequency midpoint of 100 and 1000 Hz, so the line gives about 5 dB there.
    EXPECT_NEAR(level(316), 5, 0.1);
}
