/*
 * Builds and removes the block of measurement notes placed in the Workbench notes. The block
 * starts at kNotesBlockMarker with the document title and date, followed by mode-specific lines
 * numbered ".2." to ".5.". BuildMeasurementNotes keeps the user's text before the block and, in
 * the analyzer and impedance modes, after it. LineEnd, NextLine, IsBlockLine and BlockEnd find
 * where an old block stops, so a rebuilt block replaces the old one in place rather than adding to
 * it. RemoveMeasurementNotes uses the same end to cut the block out, along with the line end
 * before it.
 */
#include "memories/MeasurementNotes.h"

#include "memories/AppDoc.h"
#include "platform/core/NumberText.h"
#include "state/AppState.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <string_view>
#include <utility>

namespace memories {
namespace {

// Indexed by month minus one.
constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Returns an empty string when the key is absent: an input rate of 192000 adds no text at all.
template <class Key>
const char* Lookup(std::initializer_list<std::pair<Key, const char*>> table, Key key) {
    for (const auto& [k, text] : table)
        if (k == key) return text;
    return "";
}

// For 1.5 this gives "1.5000 m".
std::string Metres(double value) { return platform::formatNumber("%1.4f", value) + " m"; }

// Each numbered line begins with "\r\n", and the items on a line are separated by tabs.
std::string RtaBlock(const CAppDoc& doc, Acquisition acquisition) {
    const CAppState& app = *doc.m_pApp;
    std::string text;
    text += app.m_micCalLoaded && app.m_micCalUsed ? "\r\n.2. Mic Cal File: " + app.m_micCalName
                                                   : "\r\n.2. Mic Cal File: Mic Correction was OFF\t";
    text += Lookup<int>({{8000, "\tInput f(s) = 8 kHz"},
                         {11025, "\tInput f(s) = 11.025 kHz"},
                         {16000, "\tInput f(s) = 16 kHz"},
                         {22050, "\tInput f(s) = 22.05 kHz"},
                         {24000, "\tInput f(s) = 24 kHz"},
                         {32000, "\tInput f(s) = 32 kHz"},
                         {44100, "\tInput f(s) = 44.1 kHz"},
                         {48000, "\tInput f(s) = 48 kHz"},
                         {96000, "\tInput f(s) = 96 kHz"}},
                        app.m_inputSampleRate);
    text += Lookup<int>(
        {{44100, "\tOutput f(s) = 44.1 kHz"}, {48000, "\tOutput f(s) = 48 kHz"}, {96000, "\tOutput f(s) = 96 kHz"}},
        app.m_outputSampleRate);
    text += app.m_houseCurveLoaded && app.m_houseCurveUsed ? "\r\n.3. House Curve File: " + app.m_houseCurveName
                                                           : "\r\n.3. House Curve File: House Curve was OFF\t";
    text += "\tFFT Size = ";
    text += Lookup<int>(
        {{131072, "128 k"}, {65536, "64 k"}, {32768, "32 k"}, {16384, "16 k"}, {8192, "8 k "}, {4096, "4 k "}},
        doc.m_rta[0].m_fftSize);
    text += acquisition == Acquisition::QuickSweep ? "\r\n.4. Data acquired by Quick Sweep"
                                                   : "\r\n.4. Data was acquired manually  ";
    text += Lookup<int>({{1, "\t\tInput Selection: L  "},
                         {2, "\t\tInput Selection: R  "},
                         {4, "\t\tInput Selection: L-R"},
                         {5, "\t\tInput Selection: L+R"}},
                        app.m_analyzerInput);
    text += "    \tNo. of Averages = " + platform::formatNumber("%1.0d", app.m_averages);
    text += app.m_sysCalUsed ? "\r\n.5. Sound System Correction: ON " : "\r\n.5. Sound System Correction: OFF";
    text += app.m_relativeMode ? "\t\tRelative Mode: ON " : "\t\tRelative Mode:  OFF";
    text += app.m_peakHold ? "\tPeak Hold: ON " : "\tPeak Hold: OFF";
    return text;
}

std::string ArraySimulationBlock(const ArraySimulationInputs& in) {
    std::string text;
    text += "\r\n.2. Driver 1W/1m SPL = " + platform::formatNumber("%1.1f", in.driverSpl);
    text += "\t\tDriver radius = " + platform::formatNumber("%1.4f", in.driverRadius) + " meters";
    text += "\r\n.3. Number of drivers = " + platform::formatNumber("%1.0d", in.driverCount);
    text += "\t\tDriver spacing = " + platform::formatNumber("%1.4f", in.driverSpacing) + " meters";
    text += "\r\n.4. Array Location:\t\tX = " + Metres(in.xOffset) + "\tY = " + Metres(in.yOffset) +
            "\tZ = " + Metres(in.zOffset);
    text += "\r\n.5.Listener Location:           \tX = " + Metres(in.horizontalShift) + "\tY = " + Metres(in.height) +
            "\tZ = " + Metres(in.distance);
    return text;
}

// The end of the line that starts at `start`, before its line end.
std::size_t LineEnd(std::string_view notes, std::size_t start) {
    // find_first_of gives npos when there is no line end, and min turns that into the end of the
    // text.
    return std::min(notes.find_first_of("\r\n", start), notes.size());
}

// The start of the line after the one ending at `end` ("\r\n", "\n" or "\r").
std::size_t NextLine(std::string_view notes, std::size_t end) {
    // When there is no line end at `end`, `end` comes back unchanged, which is how BlockEnd
    // detects the last line.
    if (end < notes.size() && notes[end] == '\r') ++end;
    if (end < notes.size() && notes[end] == '\n') ++end;
    return end;
}

// Whether a line is one of the block's own: ".2." to ".5." at its start.
bool IsBlockLine(std::string_view line) {
    // ".3. House" qualifies; ".6." and "3." do not.
    return line.size() >= 3 && line[0] == '.' && line[1] >= '2' && line[1] <= '5' && line[2] == '.';
}

// Where the old block of `notes` (starting at `start`) ends. Its lines are
// the marker's line and the lines right after it that start ".2." to ".5.",
// whichever of them the user left; the first other line is the user's. An
// RTA block ends after "Peak Hold: ON " or "Peak Hold: OFF" on its lines
// (text typed after it on that line is the user's), else with its last line.
std::size_t BlockEnd(std::string_view notes, std::size_t start, bool rta) {
    std::size_t end = LineEnd(notes, start);
    for (;;) {
        const std::size_t next = NextLine(notes, end);
        const std::size_t nextEnd = LineEnd(notes, next);
        // Stops at the end of the text or at the first line that does not start with ".2." to
        // ".5.".
        if (next == end || !IsBlockLine(notes.substr(next, nextEnd - next))) break;
        end = nextEnd;
    }
    if (rta) {
        // "Peak Hold: ON " and "Peak Hold: OFF" are both this long.
        constexpr std::string_view kPeakHold = "Peak Hold: O";
        constexpr std::size_t kPeakHoldText = 14;
        // The search is limited to the block's own lines, so "Peak Hold" typed on a later line is
        // not matched.
        const std::size_t at = notes.substr(0, end).find(kPeakHold, start);
        // For "...Peak Hold: OFF typed" the block ends right after "OFF", and " typed" stays as
        // user text.
        if (at != std::string_view::npos) return std::min(at + kPeakHoldText, end);
    }
    return end;
}

}  // namespace

LocalTime CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so both are shifted here.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

std::string FormatNotesDate(const LocalTime& time) {
    // Hour 0 becomes 12 AM, 12 becomes 12 PM and 13 becomes 1 PM.
    const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
    // The clamp keeps the index within 0 to 11 even for an out-of-range month.
    const std::size_t month = static_cast<std::size_t>(std::clamp(time.month, 1, 12) - 1);
    // Day, month name and year are joined without spaces; "%1.2d" pads the minutes, so 7 becomes
    // "07".
    return platform::formatNumber("%1.0d", time.day) + kMonths[month] + platform::formatNumber("%1.0d", time.year) +
           ", " + platform::formatNumber("%1.0d", hour12) + ":" + platform::formatNumber("%1.2d", time.minute) +
           (time.hour < 12 ? " AM" : " PM");
}

void RemoveMeasurementNotes(std::string& notes, bool rta) {
    std::size_t start = notes.find(kNotesBlockMarker);
    // Notes without a marker are left unchanged.
    if (start == std::string::npos) return;
    const std::size_t end = BlockEnd(notes, start, rta);
    // The line end before the block goes with it (a "\n" alone in notes stored without "\r").
    if (start >= 2 && notes.compare(start - 2, 2, "\r\n") == 0)
        start -= 2;
    else if (start >= 1 && notes[start - 1] == '\n')
        start -= 1;
    notes.erase(start, end - start);
    // Empty notes become a single blank, like the records' default text.
    if (notes.empty()) notes.assign(1, ' ');
}

void BuildMeasurementNotes(CAppDoc& doc, const NotesClock& clock, Acquisition acquisition,
                           const ArraySimulationInputs& arraySimulation) {
    const CAppState& app = *doc.m_pApp;
    const DisplayMode mode = app.m_displayMode;
    // Does nothing unless automatic notes are on and the display is the analyzer, impedance or
    // array-simulation one.
    if (!app.m_autoNotes || (mode != kRtaDisplay && mode != kImpedanceDisplay && mode != kArraySimDisplay)) return;
    // The notes bar's text is taken before the notes are read, and it is shown again only after
    // the notes have been replaced.
    doc.Context().TakeNotesBarText();
    // The impedance display writes into the Workbench impedance notes; the other two modes write
    // into the Workbench analyzer notes.
    std::string& notes = mode == kImpedanceDisplay ? doc.m_z[0].m_notes : doc.m_rta[0].m_notes;

    const std::string old = notes;
    const std::size_t start = old.find(kNotesBlockMarker);
    std::string text;
    // With an old block, the text before its marker is kept, and the new block takes its place.
    if (start != std::string::npos)
        text = old.substr(0, start);
    else
        text = old.empty() || mode == kArraySimDisplay ? old : old + "\r\n";

    text += std::string(kNotesBlockMarker) + " " + doc.GetTitle();
    const std::string date = FormatNotesDate(clock());
    if (mode == kArraySimDisplay) {
        text += "\tSimulation Date: " + date + ArraySimulationBlock(arraySimulation);
    } else {
        text += "\tData acquired: " + date;
        if (mode == kRtaDisplay) text += RtaBlock(doc, acquisition);
        // The user's text after the old block's end is carried over after the new block.
        if (start != std::string::npos) text += old.substr(BlockEnd(old, start, mode == kRtaDisplay));
    }
    notes = text;
    doc.Context().ShowNotesBarText();
}

}  // namespace memories
