// Printing from end to end: the program on a private Xvfb display prints its
// page to a PDF file through the real print dialog (with no printer
// installed the dialog offers <home>/<document name>.pdf, and Return prints),
// and the file is read back with pdftotext and pdftoppm. The page images are
// kept in $QUORVIX_ARTIFACTS.

#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/core/NumberText.h"
#include "platform/core/ProfileStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WaitFor.h"
#include "tests/tools/AudioSetUp.h"
#include "tests/view/PrintFixture.h"
#include "tests/view/ProgramOnScreen.h"
#include "tests/view/ViewFixture.h"
#include "view/ColorSchemes.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using viewtest::RunCommand;

constexpr int kScheme = 3;  // Green: its background colour appears nowhere else on screen

bool Shows(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) return true;
    return false;
}

std::string Settings(const char* company) {
    return std::string(
               "[Application Setup]\n3_Input Sample Rate=48000\n3_Output Sample Rate=48000\n"
               "3_Background Color=3\n3_Audio_Input_Device_Name=system\n3_Audio_Output_Device_Name=system\n"
               "[User Information]\n3_Name=Ada Lovelace\n3_Title=Chief Listener\n3_Company=") +
           company +
           "\n3_Address=12 Babbage Row\n[ImpedanceSetup]\nSkip_Initial_Connect_Dialog=1\n"
           "[WndProperties]\n3_x=0\n3_y=0\n3_width=1200\n3_height=900\n";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

size_t Count(const std::string& text, std::string_view part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool Dark(QRgb p) { return qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128; }

// The middle of the dark run nearest `around` (within 10 pixels) along row `fixed`
// (or along column `fixed` when `vertical`); none when there is no dark pixel there.
std::optional<int> DarkRunNear(const QImage& image, bool vertical, int fixed, int around) {
    auto dark = [&](int i) { return Dark(vertical ? image.pixel(fixed, i) : image.pixel(i, fixed)); };
    for (int d = 0; d <= 10; ++d)
        for (int i : {around - d, around + d}) {
            if (!dark(i)) continue;
            int first = i, last = i;
            while (dark(first - 1)) --first;
            while (dark(last + 1)) ++last;
            return (first + last) / 2;
        }
    return std::nullopt;
}

class PrintEndToEnd : public viewtest::ProgramOnScreen {
protected:
    void SetUp() override {
        ProgramOnScreen::SetUp();
        if (IsSkipped()) return;
        for (const char* tool : {"pdftotext", "pdftoppm"})
            if (!tests::onPath(tool)) AUDIO_SET_UP_MISSING(tool << " is missing");
    }

    // A project of the program's edition, saved in its home: `fill` sets its records.
    template <class Fill>
    std::string SaveProject(const appstate::EditionBuild& build, const std::string& settings, const char* name,
                            Fill fill) {
        viewtest::ViewWorld world(build);
        world.app->LoadSettings(platform::ProfileStore::fromText(settings));
        fill(world);
        const std::string path = (Home() / name).string();
        EXPECT_TRUE(world.doc->OnSaveDocument(path));
        return path;
    }

    // File > Print, Return in the print dialog; the PDF's path once the file is whole.
    std::filesystem::path PrintToPdf(const std::string& documentName) {
        const std::string dialog = PressForWindow("ctrl+p", "^Print$");
        if (dialog.empty()) {
            Keep(Shot(), "print-dialog-missing");
            ADD_FAILURE() << "the print dialog did not open";
            return {};
        }
        PressKeys("Return", dialog);
        const std::filesystem::path pdf = Home() / (documentName + ".pdf");
        auto retry = Clock::now() + 5s;
        const bool whole = testsupport::waitFor(
            [&] {
                // A Return that came before the dialog took keys is pressed again.
                if (Clock::now() > retry && HasWindow("^Print$")) {
                    PressKeys("Return", dialog);
                    retry = Clock::now() + 5s;
                }
                const std::string bytes = std::filesystem::exists(pdf) ? ReadFile(pdf) : "";
                return bytes.size() > 6 && Contains(bytes.substr(bytes.size() - 7), "%%EOF");
            },
            20s, testsupport::sleeping(50ms));
        if (whole) return pdf;
        ADD_FAILURE() << "no complete " << pdf;
        return {};
    }

    static std::string PdfText(const std::filesystem::path& pdf) {
        return RunCommand("pdftotext -raw '" + pdf.string() + "' -");
    }

    // The first page at 300 dpi, kept as an artifact.
    QImage PdfPage(const std::filesystem::path& pdf, const std::string& name) {
        const std::string stem = (Home() / name).string();
        RunCommand("pdftoppm -r 300 -png -singlefile '" + pdf.string() + "' '" + stem + "'");
        QImage page;
        page.load(QString::fromStdString(stem + ".png"));
        Keep(page, name);
        return page;
    }

    // The test system's impedance page of a driver on the Workbench and in
    // Memory 1 (and Memory 2 for a third curve), no company set: its PDF's text.
    std::string PrintDriverPage(bool thirdCurve) {
        const std::string settings = Settings("");
        const std::string project =
            SaveProject(appstate::kKelbBuild, settings, "driver.tzz", [&](viewtest::ViewWorld& w) {
                w.app->m_displayMode = kImpedanceDisplay;
                std::string longNotes;
                for (int i = 0; i < 30; ++i) longNotes += platform::formatNumber("note%02d ", i);
                auto curve = [&](int slot, double fs, double qts, const std::string& notes) -> CDocZ& {
                    CDocZ& z = w.doc->m_z[slot];
                    z.m_hasData = z.m_visible = 1;
                    z.m_fftSize = 65536;
                    z.m_binWidth = 48000.0 / 65536;
                    std::fill_n(z.m_magnitude.begin(), 32768, 8.0);
                    z.m_fs = fs;
                    z.m_qts = qts;
                    z.m_notes = notes;
                    return z;
                };
                CDocZ& wb = curve(0, 35.2, 0.4123, "bench notes");
                wb.m_manufacturer = "Acme";
                wb.m_model = "W8";
                wb.m_re = 6.1;
                curve(1, 41.5, 0.38, thirdCurve ? longNotes : "memory one notes");
                if (thirdCurve) curve(2, 38.0, 0.45, "memory two notes");
            });
        Start(viewtest::kKelb, settings, {project});
        if (HasFatalFailure()) return {};
        const std::filesystem::path pdf = PrintToPdf("driver");
        if (pdf.empty()) return {};
        PdfPage(pdf, thirdCurve ? "print-impedance-summaries" : "print-impedance-parameters");
        return PdfText(pdf);
    }

    // The view on screen, once it shows.
    std::optional<QImage> ViewShot() {
        const platform::Rgb background = view::kScreenColours[kScheme - 1].background;
        std::optional<QImage> view;
        testsupport::waitFor(
            [&] {
                const QImage shot = Shot();
                if (auto v = viewtest::FindView(shot, background))
                    view = shot.copy(v->left, v->top, v->width, v->height);
                return view.has_value();
            },
            10s, nullptr);
        return view;
    }
};

TEST_F(PrintEndToEnd, AnalyzerPagePrintsToPdfAsThePageImageDrawsIt) {
    const std::string settings = Settings("Analytical Engines Ltd");
    const std::string project = SaveProject(appstate::kQuorvixBuild, settings, "page.rta", [](viewtest::ViewWorld& w) {
        w.app->m_displayMode = kRtaDisplay;
        w.Workbench().m_notes = "Measured at the listening seat";
        w.Memory(3).m_level.fill(-60);
        w.Memory(3).m_notes = "Left speaker";
        w.doc->m_rta[4].m_visible = 1;  // shown, no data
    });
    Start(viewtest::kQuorvix, settings, {project});
    if (HasFatalFailure()) return;

    // Print Preview opens and closes, and the screen shows what it showed before: the
    // project as drawn once start-up is over (the picture under start-up's boxes has no
    // curves), Memory 3's bars among it.
    const QRgb memoryBars = [] {
        const platform::Rgb bars = view::kScreenColours[kScheme - 1].bars[view::CurveIndexOfSlot(3, false)];
        return qRgb(bars.r, bars.g, bars.b);
    }();
    std::optional<QImage> before;
    testsupport::waitFor([&] { return (before = ViewShot()) && Shows(*before, memoryBars); }, 30s, nullptr);
    ASSERT_TRUE(before && Shows(*before, memoryBars)) << "the project's curves were not drawn";
    // File > Print Preview; the "v" is lost when it comes before the menu shows: then again.
    std::string preview;
    for (int attempt = 0; attempt < 3 && preview.empty(); ++attempt) {
        PressKeys("alt+f");
        PressKeys("v");
        preview = WaitForWindow("Print Preview", 5);
        if (preview.empty()) PressKeys("Escape Escape");
    }
    ASSERT_FALSE(preview.empty()) << "Print Preview did not open";
    PressKeys("Escape", preview);
    std::optional<QImage> after;
    testsupport::waitFor([&] { return !HasWindow("Print Preview") && (after = ViewShot()) && *after == *before; }, 10s,
                         nullptr);
    ASSERT_TRUE(after);
    EXPECT_TRUE(*after == *before) << "the screen changed after Print Preview";
    if (*after != *before) {
        Keep(*before, "print-preview-before");
        Keep(*after, "print-preview-after");
    }

    const std::filesystem::path pdf = PrintToPdf("page");
    ASSERT_FALSE(pdf.empty());
    const std::string text = PdfText(pdf);
    for (const char* expected :
         {"Measurements by:", "Title:", "Analytical Engines Ltd", "Ada Lovelace", "Chief Listener",
          "Workbench Notes:", "Measured at the listening seat", "Memory 3 Notes:", "Left speaker"})
        EXPECT_TRUE(Contains(text, expected)) << expected << " not in:\n" << text;
    EXPECT_FALSE(Contains(text, "Memory 4 Notes:"));

    // The same page drawn into an image of the PDF's size.
    const QImage printed = PdfPage(pdf, "print-analyzer-pdf");
    ASSERT_FALSE(printed.isNull());
    viewtest::ViewWorld world;
    world.app->LoadSettings(platform::ProfileStore::fromText(settings));
    ASSERT_TRUE(world.doc->OnOpenDocument(project));
    const QImage drawn = viewtest::PrintToImage(world.view, {printed.width(), printed.height()});
    Keep(drawn, "print-analyzer-image");

    // Plot frame and title frame, where the portrait mapping puts them on this page size.
    const double h = printed.width(), v = printed.height();
    const double sx = 1.085 * h / 690, sy = v / 1088;
    const int left = static_cast<int>(0.07 * h + 41 * sx), right = static_cast<int>(0.07 * h + 558 * sx);
    const int top = static_cast<int>(0.06 * v + 2 * sy), bottom = static_cast<int>(0.06 * v + 485 * sy);
    const int titleTop = static_cast<int>(v / 2 + 0.795 * v / 2), titleBottom = static_cast<int>(v / 2 + 0.987 * v / 2);
    const int row = (top + bottom) / 2, column = (left + right) / 2, titleColumn = static_cast<int>(0.8 * h);
    struct Edge {
        const char* name;
        bool vertical;
        int fixed, around;
    };
    for (const Edge& e :
         {Edge{"plot left", false, row, left}, Edge{"plot right", false, row, right},
          Edge{"plot top", true, column, top}, Edge{"plot bottom", true, column, bottom},
          Edge{"title top", true, titleColumn, titleTop}, Edge{"title bottom", true, titleColumn, titleBottom}}) {
        SCOPED_TRACE(e.name);
        const std::optional<int> inPdf = DarkRunNear(printed, e.vertical, e.fixed, e.around);
        const std::optional<int> inImage = DarkRunNear(drawn, e.vertical, e.fixed, e.around);
        ASSERT_TRUE(inPdf && inImage);
        EXPECT_NEAR(*inPdf, *inImage, 2);
    }
}

TEST_F(PrintEndToEnd, ImpedancePageListsTheDriverParameters) {
    const std::string text = PrintDriverPage(false);
    for (const char* expected : {"Workbench Notes:", "Memory 1 Notes:", "Manufacturer: Acme", "f(s) = 35.20 Hz",
                                 "Q(ts) = 0.412", "R(e) = 6.10 Ohms", "f(s) = 41.50 Hz"})
        EXPECT_TRUE(Contains(text, expected)) << expected << " not in:\n" << text;
    EXPECT_FALSE(Contains(text, "Q(ms)"));  // 0: left out
    // Without a company the name heads the title block and stands beside "Measurements by:".
    EXPECT_EQ(Count(text, "Ada Lovelace"), 2u) << text;
}

TEST_F(PrintEndToEnd, ThirdCurveShrinksTheImpedanceEntriesToSummaries) {
    const std::string text = PrintDriverPage(true);
    for (const char* expected : {"Acme, Model: W8 : f(s) = 35.20 Hz, Q(ts) = 0.412,",
                                 "Memory 2 Notes:", "f(s) = 41.50 Hz, Q(ts) = 0.380,", "note16"})
        EXPECT_TRUE(Contains(text, expected)) << expected << " not in:\n" << text;
    EXPECT_FALSE(Contains(text, "note17"));  // the notes are cut at 120 characters
    EXPECT_FALSE(Contains(text, "R(e) ="));
}

}  // namespace
