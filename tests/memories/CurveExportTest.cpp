/*
 * Tests the RTA and impedance exports by answering the file dialog with a path in a temporary
 * folder and reading back the bytes the command writes. The RTA tests check the header, the CR LF
 * line ends, the band count at each bars-per-octave setting, the SPL calibration offset and
 * locale-free numbers. They also check that an export imports back to the same levels, including
 * measured spectra passed through the band computation. The impedance tests check the text, Clio
 * and .zma layouts and that each one imports back.
 */
#include "DocFixture.h"

#include "engine/dsp/BandLevels.h"
#include "engine/dsp/FftWindow.h"
#include "engine/dsp/RealFft.h"
#include "memories/CurveExport.h"
#include "memories/CurveImport.h"
#include "platform/core/NumberText.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/Files.h"

#include <algorithm>
#include <cmath>
#include <vector>

using memories::ImpedanceLayout;
using memtest::DocWorld;

namespace {

// Five header lines, each ended by CR LF, that begin every RTA export file; the row counts below
// are taken after them.
constexpr const char* kRtaHeader =
    "* This RTA data was exported from Quorvix \r\n*\r\n*\r\n*\r\nFrequency        dB\r\n";

// Restarts the search one character after each hit, so overlapping matches are counted too.
std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Turns each LF into CR LF, so expected headers can be written with plain line breaks and compared
// with the file's bytes.
std::string WithCrLf(std::string text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

constexpr int kMeasuredFftSize = 65536;

// The bins of a 250 Hz tone as the analyzer measures it (its default window)
// over a faint noise floor: a peak a few bins wide with steep skirts.
std::vector<double> ToneSpectrum(double rate) {
    std::vector<double> x(kMeasuredFftSize);
    for (int i = 0; i < kMeasuredFftSize; ++i)
        x[i] = std::sin(2 * M_PI * 250.0 * i / rate) *
               engine::WindowValue(engine::kWindowBlackHarris2, i, kMeasuredFftSize);
    engine::RealFft(x.data(), kMeasuredFftSize);
    std::vector<double> bins(kMeasuredFftSize / 2);
    // Takes each bin's magnitude from x[k] and x[N − k]; the added 1e-7 keeps every bin above
    // zero, while bin 0 stays 0.
    for (int k = 1; k < kMeasuredFftSize / 2; ++k) bins[k] = std::hypot(x[k], x[kMeasuredFftSize - k]) + 1e-7;
    return bins;
}

// A loudspeaker's response: a fourth-order roll-off below 60 Hz and a broad
// presence hump at 2.5 kHz.
std::vector<double> SmoothSpectrum(double rate) {
    std::vector<double> bins(kMeasuredFftSize / 2);
    for (int k = 1; k < kMeasuredFftSize / 2; ++k) {
        const double f = k * rate / kMeasuredFftSize;
        const double rolloff = std::pow(f / 60, 4);
        // At 60 Hz the roll-off term is 10·log10(1/2) ≈ −3 dB; the hump adds 4 dB at 2.5 kHz and
        // 4/e ≈ 1.47 dB one octave to either side.
        const double db = 10 * std::log10(rolloff / (1 + rolloff)) + 4 * std::exp(-std::pow(std::log2(f / 2500), 2));
        // Turns the dB curve into amplitudes, with 0 dB giving 0.01.
        bins[k] = 0.01 * std::pow(10.0, db / 20);
    }
    return bins;
}

// A band of noise from 300 Hz to 3 kHz measured with N bins, nothing
// outside it: the bands there read the power floor, whose level depends on N.
std::vector<double> BandOfNoise(double rate, int fftSize) {
    std::vector<double> bins(fftSize / 2);
    for (int k = 1; k < fftSize / 2; ++k) {
        const double f = k * rate / fftSize;
        // Bins inside the band vary between 0.007 and 0.013 with sin(k); all other bins stay 0.
        if (f >= 300 && f <= 3000) bins[k] = 0.01 * (1 + 0.3 * std::sin(k));
    }
    return bins;
}

class CurveExportTest : public memtest::MemoriesTest {
protected:
    // Tests run at 96 kHz and 1/3 octave with every band at −40 dB unless a test changes them; the
    // build decides which edition's export text is checked.
    explicit CurveExportTest(const appstate::EditionBuild& build = appstate::kQuorvixBuild) : world(build) {
        app.m_inputSampleRate = 96000;
        app.m_barsPerOctave = 3;
        doc.m_rta[0].m_level.fill(-40);
    }

    // Runs an export command into `name` and gives the file's bytes.
    template <class Command>
    std::string Export(Command command, const std::string& name) {
        const std::string path = (dir / name).string();
        // The faked dialog answers the next file request with this path, so the command writes
        // there without asking.
        messages.queueFile(path);
        command(doc);
        return testsupport::readFile(path);
    }

    // The Workbench as the analyzer leaves it after measuring `bins` (N / 2 of them).
    void Measure(const std::vector<double>& bins) {
        CDocRTA& wb = doc.m_rta[0];
        // N is twice the number of bins given: 32768 bins make N = 65536 and a bin width of 96000
        // / 65536 ≈ 1.465 Hz.
        wb.m_fftSize = static_cast<int>(2 * bins.size());
        wb.m_sampleRate = app.m_inputSampleRate;
        wb.m_binWidth = double(wb.m_sampleRate) / wb.m_fftSize;
        engine::BandLevelInput input;
        input.fftSize = wb.m_fftSize;
        input.sampleRate = wb.m_sampleRate;
        input.binWidth = wb.m_binWidth;
        // Both spectra point at the same bins, so Update fills the averaged and the live levels
        // alike.
        input.averagedSpectrum = input.latestSpectrum = bins.data();
        ASSERT_TRUE(engine::BandLevels().Update(input, wb.m_level.data(), wb.m_liveLevel.data()));
    }

    DocWorld world;
    CAppState& app = *world.app;
    CAppDoc& doc = *world.doc;
};

class ImpedanceExportTest : public CurveExportTest {
protected:
    // Sets the Kelb build, a flat 8 ohm, 0.1 rad curve over the first 32768 bins at a 44.1 kHz bin
    // width, and a full driver record for the export headers.
    ImpedanceExportTest() : CurveExportTest(appstate::kKelbBuild) {
        CDocZ& z = doc.m_z[0];
        z.m_fftSize = 65536;
        z.m_binWidth = 44100.0 / 65536;
        std::fill_n(z.m_magnitude.begin(), 32768, 8.0);
        std::fill_n(z.m_phase.begin(), 32768, 0.1);
        z.m_manufacturer = "Acme";
        z.m_model = "W8";
        z.m_pistonDiameterMm = 165;
        z.m_fs = 35.123;
        z.m_re = 6.1;
        z.m_zmax = 42;
        z.m_qms = 3.21;
        z.m_qes = 0.456;
        z.m_qts = 0.4;
        z.m_vasLiters = 28.3;
        z.m_vasCuFt = 0.9994;
        z.m_le1k = 0.55;
        z.m_le10k = 0.12;
        z.m_n0 = 0.35;
        z.m_spl1W = 88.1;
        z.m_mmsGrams = 20.5;
        z.m_cms = 1.01;
        z.m_bl = 7.2;
    }
};

// A phase of 0.1 rad prints as 0.1·180/π ≈ 5.730 degrees; all three layouts begin their rows with
// this line.
constexpr const char* kFirstImpedanceRow = "1.029    \t8.000    \t5.730    \r\n";

}  // namespace

TEST_F(CurveExportTest, RtaExportWritesTheCurrentResolutionsBands) {
    // Index 50 + 35 is the last of the 36 one-third-octave bands; it becomes the last row,
    // −12.3456 rounded to −12.346 at 40960 Hz.
    doc.m_rta[0].m_level[50 + 35] = -12.3456;
    const std::string text = Export(memories::ExportRtaData, "rta.txt");
    ASSERT_EQ(messages.fileDialogs().size(), 1u);
    EXPECT_EQ(messages.fileDialogs()[0].request.initialFileName, "Exported RTA Data");
    EXPECT_EQ(messages.fileDialogs()[0].request.filter, "Exported RTA Data (*.txt)|*.txt||");
    ASSERT_TRUE(text.starts_with(kRtaHeader)) << text;
    const std::string rows = text.substr(std::string(kRtaHeader).size());
    EXPECT_EQ(CountOf(rows, "\r\n"), 36u);
    // Equal counts mean every LF in the rows has a CR before it.
    EXPECT_EQ(CountOf(rows, "\n"), 36u);  // no bare line ends
    EXPECT_TRUE(rows.starts_with("12.599  \t-40.000\r\n")) << rows;
    EXPECT_TRUE(rows.ends_with("\r\n40960.000  \t-12.346\r\n")) << rows;

    // Other resolutions: 12 bands of 1/1 octave, 293 of 1/24.
    for (const auto& [bands, lines] : {std::pair{1, 12}, std::pair{24, 293}}) {
        app.m_barsPerOctave = bands;
        // RtaExportText gives the same rows with plain LF; the 5 counts the header lines.
        EXPECT_EQ(CountOf(memories::RtaExportText(doc), "\n"), 5u + lines) << bands;
    }
    app.m_barsPerOctave = 1;
    // At 1/1 octave the last band is at 32000 Hz.
    EXPECT_TRUE(memories::RtaExportText(doc).ends_with("\n32000.000  \t-40.000\n"));
}

TEST_F(CurveExportTest, SplModeAddsTheCalibrationAndNumbersIgnoreTheLocale) {
    app.m_splMode = 1;
    doc.m_rta[0].m_splCal = 90;
    testsupport::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.active()) << "no locale with a decimal comma could be had";
    const std::string text = Export(memories::ExportRtaData, "spl.txt");
    // The first band reads −40 + 90 = 50 dB and is written with a decimal point, although the
    // locale uses a comma.
    EXPECT_NE(text.find("\r\n12.599  \t50.000\r\n"), std::string::npos) << text;
}

TEST_F(CurveExportTest, ExportedRtaDataImportsBackToTheSameLevels) {
    Export(memories::ExportRtaData, "flat.txt");
    doc.m_rta[0].m_level.fill(0);
    messages.queueFile((dir / "flat.txt").string());
    ASSERT_TRUE(memories::ImportRtaData(doc));
    // Because the levels were zeroed first, the −40 dB values must come from the file.
    for (int j = 0; j < 36; ++j) EXPECT_NEAR(doc.m_rta[0].m_level[50 + j], -40.0, 1e-4) << "band " << j;
}

// The import fills the bins so that the band computation gives back the
// file's levels, however steep the curve between two band centres, and in dB
// SPL as in dB; silent bands come back at the floor they were measured with.
TEST_F(CurveExportTest, MeasurementsComeBackFromAnExportAndImportToTheLastDecimal) {
    const std::pair<const char*, std::vector<double>> measurements[] = {
        {"tone", ToneSpectrum(app.m_inputSampleRate)},
        {"smooth", SmoothSpectrum(app.m_inputSampleRate)},
        {"noise band, N = 4096", BandOfNoise(app.m_inputSampleRate, 4096)},
        {"noise band, N = 16384", BandOfNoise(app.m_inputSampleRate, 16384)},
    };
    for (const auto& [name, bins] : measurements) {
        // Each spectrum is exported at 1/1 and 1/24 octave in dB, and at 1/24 octave in dB SPL.
        for (const auto& [bands, splMode] : {std::pair{1, 0}, {24, 0}, {24, 1}}) {
            SCOPED_TRACE(std::string(name) + " at 1/" + std::to_string(bands) + " octave" +
                         (splMode ? " in dB SPL" : ""));
            app.m_barsPerOctave = bands;
            app.m_splMode = splMode;
            Measure(bins);
            const std::string exported = Export(memories::ExportRtaData, "measured.txt");
            messages.queueFile((dir / "measured.txt").string());
            ASSERT_TRUE(memories::ImportRtaData(doc));
            // Both texts are parsed the same way, so equal values mean the re-export rounds to the
            // same last decimal as the first export.
            const auto written = memories::ReadTextCurve(exported, memories::CurveValues::Decibels).points;
            const auto again =
                memories::ReadTextCurve(memories::RtaExportText(doc), memories::CurveValues::Decibels).points;
            ASSERT_EQ(again.size(), written.size());
            for (std::size_t i = 0; i < written.size(); ++i)
                EXPECT_EQ(again[i].value, written[i].value) << written[i].frequency << " Hz";
        }
    }
}

TEST_F(CurveExportTest, AFileThatCannotBeCreatedIsReportedAndCancelWritesNothing) {
    // The folder in this path does not exist, so the file cannot be created and the export reports
    // it.
    Export(memories::ExportRtaData, "no such folder/rta.txt");
    EXPECT_EQ(messages.lastText(), "The file could not be created.");
    messages.clear();
    // An empty answer stands for a cancelled dialog: neither a message nor a file follows.
    messages.queueFile(std::nullopt);
    memories::ExportRtaData(doc);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ImpedanceExportTest, TextExportCarriesTheDriversParameters) {
    const std::string text = Export(memories::ExportImpedanceData, "driver.txt");
    EXPECT_EQ(messages.fileDialogs()[0].request.filter, "Text File (*.txt)|*.txt|Impedance Data File (*.zma)|*.zma||");
    // Driver values are printed with fixed decimals, so f(s) 35.123 becomes 35.12 and 0.9994 cubic
    // feet becomes 0.999; this layout prints L(e) from the 1 kHz value.
    const std::string header = WithCrLf(
        "* This data was exported from Kelb the Marrick Test System\n*\n* Manufacturer: Acme\n* Model: W8\n"
        "* Piston Diameter = 165.0 mm\n* f(s)= 35.12 Hz\n* R(e)= 6.10 Ohms\n* Z(max)= 42.00 Ohms\n* Q(ms)= 3.210\n"
        "* Q(es)= 0.456\n* Q(ts)= 0.400\n* V(as)= 28.300 liters     (0.999 cubic feet)\n* L(e)= 0.55 mH\n"
        "* n(0)= 0.35 %\n* SPL= 88.10 1W/1m\n* M(ms)= 20.50 grams\n* C(ms)= 1.01 mm/N\n* BL= 7.20 \n*\n*\n"
        "Freq            Impedance       Phase\n");
    ASSERT_TRUE(text.starts_with(header)) << text.substr(0, 600);
    EXPECT_TRUE(text.substr(header.size()).starts_with(kFirstImpedanceRow));
}

TEST_F(ImpedanceExportTest, ClioLayout) {
    const std::string text = Export(memories::ExportImpedanceDataClio, "clio.txt");
    // The Clio layout writes names, values and units in tab-separated columns and prints L10k from
    // the 10 kHz value, 0.12 mH, instead of the 1 kHz one.
    const std::string header = WithCrLf(
        "* This data was exported from the Marrick Test System: Kelb\n*\n* Manufacturer: Acme\n* Model: W8\n"
        "D    \t165.0\t[mm]\nRe   \t6.10\t[Ohms]\nFs   \t35.12\t[Hz]\nZm   \t42.00\t[Ohms]\nBL   \t7.20\t[N/A]\n"
        "Qms  \t3.210\nQes  \t0.456\nQts  \t0.400\nVas  \t28.300 \t[liters]\nL10k \t0.12\t[mH]\nn0   \t0.35\t[%]\n"
        "dBSPL  \t88.10\t[1W/1m]\nMs   \t20.50\t[grams]\nCms  \t1.01\t[mm/N]\n*\n*\nFreq            Impedance       "
        "Phase\n");
    ASSERT_TRUE(text.starts_with(header)) << text.substr(0, 600);
    EXPECT_TRUE(text.substr(header.size()).starts_with(kFirstImpedanceRow));
    // Asking for the header layout directly gives the text layout's first line, not the Clio one.
    EXPECT_TRUE(memories::ImpedanceExportText(doc, ImpedanceLayout::WithHeader)
                    .starts_with("* This data was exported from Kelb the Marrick Test System\n"));
}

TEST_F(ImpedanceExportTest, ZmaExportIsRowsOnly) {
    const std::string text = Export(memories::ExportImpedanceData, "driver.zma");
    ASSERT_TRUE(text.starts_with(kFirstImpedanceRow)) << text.substr(0, 200);
    // With no star anywhere, the file has no header or parameter lines.
    EXPECT_EQ(CountOf(text, "*"), 0u);
    // The rows run up to the band below half the rate.
    std::string_view last = std::string_view(text).substr(text.rfind("\r\n", text.size() - 3) + 2);
    // The backward search from size − 3 skips the final CR LF, so last starts at the last row,
    // whose first number is its frequency.
    const double lastFrequency = platform::takeDouble(last).value_or(0);
    EXPECT_GT(lastFrequency, 20000);
    EXPECT_LT(lastFrequency, 22050);
}

TEST_F(ImpedanceExportTest, EveryLayoutImportsBack) {
    const std::pair<void (*)(CAppDoc&), const char*> exports[] = {
        {memories::ExportImpedanceData, "driver.zma"},
        {memories::ExportImpedanceData, "driver.txt"},
        {memories::ExportImpedanceDataClio, "clio.txt"},
    };
    for (const auto& [exportCommand, name] : exports) {
        Export(exportCommand, name);
        // Clearing first shows that the values checked below come from the file and not from the
        // fixture.
        doc.m_z[0].Clear();
        messages.queueFile((dir / name).string());
        ASSERT_TRUE(memories::ImportImpedanceData(doc)) << name;
        // Bin 40000, about 26.9 kHz, lies past the 32768 bins the fixture filled and above the
        // exported rows, so it checks what the import writes there.
        for (int bin : {3, 150, 15000, 40000}) {
            EXPECT_NEAR(doc.m_z[0].m_magnitude[bin], 8.0, 1e-3) << name << " bin " << bin;
            EXPECT_NEAR(doc.m_z[0].m_phase[bin], 0.1, 1e-4) << name << " bin " << bin;
        }
        // The next export writes the imported curve.
        doc.m_z[0].m_magnitude.fill(8.0);
        doc.m_z[0].m_phase.fill(0.1);
    }
}
