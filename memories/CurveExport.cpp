/*
 * Produces export text for the Workbench RTA and impedance records and writes it to a chosen file.
 * RtaExportText and ImpedanceExportText build text with "\n" line ends. The command functions ask
 * for a path with a save dialog, then WriteExportFile turns each "\n" into "\r\n" and writes
 * atomically. Impedance rows come from ComputeImpedanceBandValues over the Workbench FFT bins. The
 * driver headers are tables pairing a one-number format with a CDocZ member pointer, expanded by
 * DriverHeader.
 */
#include "memories/CurveExport.h"

#include "engine/dsp/BandTables.h"
#include "engine/impedance/ImpedanceBands.h"
#include "memories/AppDoc.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/MessageService.h"
#include "platform/core/NumberText.h"
#include "state/AppState.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>
#include <string_view>

namespace memories {
namespace {

// The phase is held in radians; rows are written in degrees.
constexpr double kDegreesPerRadian = 57.29577951471995;

// One printf-style line with a single number, as the file layouts give them.
std::string Line(std::string_view format, double value) { return platform::formatNumber(format, value); }

std::string ImpedanceRows(const CAppDoc& doc) {
    const CDocZ& wb = doc.m_z[0];
    // Half the FFT size, capped at the stored magnitude count, keeps the span inside the vector.
    const std::size_t bins = std::clamp<std::size_t>(wb.m_fftSize / 2, 0, wb.m_magnitude.size());
    std::array<double, engine::kImpedanceBands> frequency{}, magnitude{}, phase{};
    const engine::ImpedanceBandRange range = engine::ComputeImpedanceBandValues(
        wb.m_fftSize, wb.m_binWidth, doc.m_pApp->m_inputSampleRate, std::span(wb.m_magnitude).first(bins),
        std::span(wb.m_phase).first(bins), {frequency, magnitude, phase});
    std::string rows;
    // Rows cover bands range.first through range.last inclusive; if first exceeds last, no rows
    // are written.
    for (int i = range.first; i <= range.last; ++i) {
        const auto band = static_cast<std::size_t>(i);
        rows += Line("%5.3f    \t", frequency[band]) + Line("%5.3f    \t", magnitude[band]) +
                Line("%5.3f    \n", phase[band] * kDegreesPerRadian);
    }
    return rows;
}

// A header line of one driver parameter.
struct ParameterLine {
    const char* format;
    // The member whose value the format prints; each format takes exactly one number.
    double CDocZ::*value;
};

// The table order is the header order. The V(as) line has no newline, so the cubic-feet value
// continues the same line.
const ParameterLine kParameterLines[] = {
    {"* Piston Diameter = %1.1f mm\n", &CDocZ::m_pistonDiameterMm},
    {"* f(s)= %1.2f Hz\n", &CDocZ::m_fs},
    {"* R(e)= %1.2f Ohms\n", &CDocZ::m_re},
    {"* Z(max)= %1.2f Ohms\n", &CDocZ::m_zmax},
    {"* Q(ms)= %1.3f\n", &CDocZ::m_qms},
    {"* Q(es)= %1.3f\n", &CDocZ::m_qes},
    {"* Q(ts)= %1.3f\n", &CDocZ::m_qts},
    {"* V(as)= %1.3f liters     ", &CDocZ::m_vasLiters},
    {"(%1.3f cubic feet)\n", &CDocZ::m_vasCuFt},
    {"* L(e)= %1.2f mH\n", &CDocZ::m_le1k},
    {"* n(0)= %1.2f %%\n", &CDocZ::m_n0},
    {"* SPL= %1.2f 1W/1m\n", &CDocZ::m_spl1W},
    {"* M(ms)= %1.2f grams\n", &CDocZ::m_mmsGrams},
    {"* C(ms)= %1.2f mm/N\n", &CDocZ::m_cms},
    {"* BL= %1.2f \n", &CDocZ::m_bl},
};

// This layout orders Fs after Re, drops Q(ts)'s asterisk style and prints L10k from m_le10k
// instead of m_le1k.
const ParameterLine kClioLines[] = {
    {"D    \t%1.1f\t[mm]\n", &CDocZ::m_pistonDiameterMm},
    {"Re   \t%1.2f\t[Ohms]\n", &CDocZ::m_re},
    {"Fs   \t%1.2f\t[Hz]\n", &CDocZ::m_fs},
    {"Zm   \t%1.2f\t[Ohms]\n", &CDocZ::m_zmax},
    {"BL   \t%1.2f\t[N/A]\n", &CDocZ::m_bl},
    {"Qms  \t%1.3f\n", &CDocZ::m_qms},
    {"Qes  \t%1.3f\n", &CDocZ::m_qes},
    {"Qts  \t%1.3f\n", &CDocZ::m_qts},
    {"Vas  \t%1.3f \t[liters]\n", &CDocZ::m_vasLiters},
    {"L10k \t%1.2f\t[mH]\n", &CDocZ::m_le10k},
    {"n0   \t%1.2f\t[%%]\n", &CDocZ::m_n0},
    {"dBSPL  \t%1.2f\t[1W/1m]\n", &CDocZ::m_spl1W},
    {"Ms   \t%1.2f\t[grams]\n", &CDocZ::m_mmsGrams},
    {"Cms  \t%1.2f\t[mm/N]\n", &CDocZ::m_cms},
};

// The edition's first line, the driver's names and its parameters.
template <std::size_t lines>
std::string DriverHeader(const CDocZ& wb, const char* firstLine, const ParameterLine (&parameters)[lines]) {
    // Manufacturer and model are inserted as they are, with no escaping.
    std::string text =
        std::string(firstLine) + "* Manufacturer: " + wb.m_manufacturer + "\n* Model: " + wb.m_model + "\n";
    for (const ParameterLine& line : parameters) text += Line(line.format, wb.*line.value);
    return text;
}

std::optional<std::string> AskForExportFile(const char* initialName, const char* filter) {
    platform::FileDialogRequest request;
    request.defaultExtension = "txt";
    request.initialFileName = initialName;
    request.filter = filter;
    // Empty when the dialog gives no path, and the caller then writes nothing.
    return platform::messageService().saveFileDialog(request);
}

// Writes `text` with "\r\n" line ends, or says that the file could not be created.
void WriteExportFile(const std::string& path, std::string_view text) {
    std::string bytes;
    // The reserve guesses one '\r' per 16 characters; the string grows if more are needed.
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    try {
        platform::writeFileAtomically(path, bytes);
    } catch (const platform::FileError&) {
        // The failure is only reported, not rethrown, so the command simply ends.
        platform::showMessage("The file could not be created.");
    }
}

bool HasTxtExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // The dot must come after the last '/', so "dir.txt/data" is not a txt file; the case is
    // folded, so "DATA.TXT" is.
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return false;
    std::string extension(path.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "txt";
}

}  // namespace

std::string RtaExportText(const CAppDoc& doc) {
    const CAppState& app = *doc.m_pApp;
    const CDocRTA& wb = doc.m_rta[0];
    // Outside the test system a two-line banner opens the file.
    std::string text = app.IsTestSystem() ? "" : "* This RTA data was exported from Quorvix \n*\n";
    text += "*\n*\nFrequency        dB\n";
    const engine::BandBlock* block = engine::BandBlockFor(app.m_barsPerOctave);
    if (!block) return text;
    // In SPL mode each level gets the record's calibration added; ImportRtaPoints subtracts it
    // again on import.
    const double offset = app.m_splMode ? wb.m_splCal : 0.0;
    // Band value j lies between upper edges j and j + 1: its centre is centre j + 1.
    for (int j = 0; j < block->valueCount - 2; ++j) {
        // For block->first = 10 and j = 0, the level at slot 10 is written with centre 11. The
        // count valueCount - 2 leaves out the last two values.
        const auto slot = static_cast<std::size_t>(block->first + j);
        text += Line("%1.3f  \t", doc.m_bandCentreHz[slot + 1]) + Line("%1.3f\n", wb.m_level[slot] + offset);
    }
    return text;
}

std::string ImpedanceExportText(const CAppDoc& doc, ImpedanceLayout layout) {
    const CDocZ& wb = doc.m_z[0];
    const bool testSystem = doc.IsTestSystem();
    std::string text;
    // WithHeader and Clio use different parameter tables and first lines; RowsOnly gets neither.
    if (layout == ImpedanceLayout::WithHeader)
        text = DriverHeader(wb,
                            testSystem ? "* This data was exported from Kelb the Marrick Test System\n*\n"
                                       : "* This data was exported from Quorvix\n*\n",
                            kParameterLines);
    if (layout == ImpedanceLayout::Clio)
        text = DriverHeader(wb,
                            testSystem ? "* This data was exported from the Marrick Test System: Kelb\n*\n"
                                       : "* This data was exported from the Marrick ZK4 Woofer Tester\n*\n",
                            kClioLines);
    // Only RowsOnly leaves out the column title line, which leaves the bare table a ".zma" file
    // holds.
    if (layout != ImpedanceLayout::RowsOnly) text += "*\n*\nFreq            Impedance       Phase\n";
    return text + ImpedanceRows(doc);
}

void ExportRtaData(CAppDoc& doc) {
    if (const auto path = AskForExportFile("Exported RTA Data", "Exported RTA Data (*.txt)|*.txt||"))
        WriteExportFile(*path, RtaExportText(doc));
}

void ExportImpedanceData(CAppDoc& doc) {
    const auto path =
        AskForExportFile("Exported Impedance Data", "Text File (*.txt)|*.txt|Impedance Data File (*.zma)|*.zma||");
    if (!path) return;
    // Every extension other than txt, including .zma or none, gives the bare rows.
    const ImpedanceLayout layout = HasTxtExtension(*path) ? ImpedanceLayout::WithHeader : ImpedanceLayout::RowsOnly;
    WriteExportFile(*path, ImpedanceExportText(doc, layout));
}

void ExportImpedanceDataClio(CAppDoc& doc) {
    // This layout is written whatever extension the path has.
    if (const auto path = AskForExportFile("Exported Impedance Data", "Text File (*.txt)|*.txt|"))
        WriteExportFile(*path, ImpedanceExportText(doc, ImpedanceLayout::Clio));
}

}  // namespace memories
