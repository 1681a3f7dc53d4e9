/*
 * Tests the measurement block that is written into a record's notes. It covers the date style of
 * FormatNotesDate, and how BuildMeasurementNotes appends or rebuilds the block in the RTA,
 * impedance and array-simulation displays. It also covers how RemoveMeasurementNotes takes the
 * block out. The fixture sets a known RTA state so the plain block equals kPlainRtaBlock, and
 * Build passes a fixed clock so the date in each block is known.
 */
#include "DocFixture.h"

#include "memories/MeasurementNotes.h"

using memories::LocalTime;
using memtest::DocWorld;

namespace {

// The default time for Build; it formats as 5Mar2013, 2:07 PM.
constexpr LocalTime kMarch5th{2013, 3, 5, 14, 7};

// The block of the RTA display with every correction off, 48 kHz both ways,
// 64 k points, the left input and one average.
const std::string kPlainRtaBlock =
    ".1. Project Filename: Untitled\tData acquired: 5Mar2013, 2:07 PM"
    "\r\n.2. Mic Cal File: Mic Correction was OFF\t\tInput f(s) = 48 kHz\tOutput f(s) = 48 kHz"
    "\r\n.3. House Curve File: House Curve was OFF\t\tFFT Size = 64 k"
    "\r\n.4. Data was acquired manually  \t\tInput Selection: L      \tNo. of Averages = 1"
    "\r\n.5. Sound System Correction: OFF\t\tRelative Mode:  OFF\tPeak Hold: OFF";

// The block's lines up to (not including) line `n`: ".1." up to ".<n-1>.".
std::string BlockBeforeLine(int n) {
    const std::string start = "\r\n." + std::to_string(n) + ".";
    // If the line is absent, find returns npos and substr returns the whole block.
    return kPlainRtaBlock.substr(0, kPlainRtaBlock.find(start));
}

class MeasurementNotesTest : public memtest::MemoriesTest {
protected:
    MeasurementNotesTest() {
        doc.OnNewDocument();
        // Named Untitled so the block's first line shows that name.
        doc.SetTitle("Untitled");
        app.m_autoNotes = 1;
        app.m_displayMode = kRtaDisplay;
        app.m_inputSampleRate = app.m_outputSampleRate = 48000;
        app.m_analyzerInput = engine::kInputLeft;
        app.m_averages = 1;
        doc.m_rta[0].m_fftSize = 65536;
    }

    std::string Build(const std::string& before, LocalTime time = kMarch5th,
                      memories::Acquisition acquisition = memories::Acquisition::Manual) {
        // Reads back the notes of the record the block goes to: the impedance display uses m_z[0]
        // and every other display uses m_rta[0].
        std::string& notes = app.m_displayMode == kImpedanceDisplay ? doc.m_z[0].m_notes : doc.m_rta[0].m_notes;
        notes = before;
        memories::BuildMeasurementNotes(
            doc, [time] { return time; }, acquisition);
        return notes;
    }

    DocWorld world{appstate::kQuorvixBuild};
    CAppState& app = *world.app;
    CAppDoc& doc = *world.doc;
};

}  // namespace

TEST(NotesDate, TwelveHourClockWithEnglishMonths) {
    struct Case {
        LocalTime time;
        const char* text;
    };
    // Hours 0 and 12 both show as 12, with AM before noon and PM from noon. Minutes always take
    // two digits; hours and days are not padded.
    const Case cases[] = {
        {{2013, 3, 5, 14, 7}, "5Mar2013, 2:07 PM"},    {{2013, 3, 5, 12, 30}, "5Mar2013, 12:30 PM"},
        {{2013, 3, 5, 0, 5}, "5Mar2013, 12:05 AM"},    {{2024, 12, 31, 11, 59}, "31Dec2024, 11:59 AM"},
        {{2024, 1, 15, 23, 0}, "15Jan2024, 11:00 PM"}, {{2024, 1, 15, 1, 0}, "15Jan2024, 1:00 AM"},
    };
    for (const Case& c : cases) EXPECT_EQ(memories::FormatNotesDate(c.time), c.text);
}

TEST_F(MeasurementNotesTest, RtaBlockFollowsTheUsersLineAndIsRebuiltInPlace) {
    const int shownBefore = world.context->notesShown;
    const std::string first = Build("abc");
    EXPECT_EQ(first, "abc\r\n" + kPlainRtaBlock);
    EXPECT_EQ(world.context->notesTaken, 1);
    EXPECT_EQ(world.context->notesShown, shownBefore + 1);
    // Building again on text that already holds the block gives the same text, not a second block.
    EXPECT_EQ(Build(first), first);

    // Text written around the block stays, even text that looks like the block's end.
    const std::string before = "Peak Hold: OFF was the plan\r\n";
    const std::string after = "\r\nwoofer 2 cm closer";
    app.m_peakHold = 1;
    // substr(5) drops "abc\r\n", so only the block sits between the user's texts.
    const std::string rebuilt = Build(before + first.substr(5) + after);
    // With peak hold on, the block's last "OFF" (the final three characters) becomes "ON ". The
    // look-alike user line before the block is left untouched.
    EXPECT_EQ(rebuilt, before + kPlainRtaBlock.substr(0, kPlainRtaBlock.size() - 3) + "ON " + after);
}

// The block is replaced however the user cut its end; the user's lines after it stay.
TEST_F(MeasurementNotesTest, AnRtaBlockWhoseEndWasEditedIsStillReplaced) {
    const std::string mine = "\r\nmy note\r\nPeak Hold: ON was wrong";
    // Block endings cut by 4 and by 2 characters, and blocks that stop after their fourth, third
    // or first line.
    for (const std::string& block :
         {kPlainRtaBlock.substr(0, kPlainRtaBlock.size() - 4), kPlainRtaBlock.substr(0, kPlainRtaBlock.size() - 2),
          BlockBeforeLine(5), BlockBeforeLine(4), BlockBeforeLine(2)})
        EXPECT_EQ(Build("abc\r\n" + block + mine), "abc\r\n" + kPlainRtaBlock + mine) << block;
}

TEST_F(MeasurementNotesTest, EverySettingTheBlockNames) {
    app.m_micCalLoaded = app.m_micCalUsed = 1;
    app.m_micCalName = "mic.txt";
    app.m_houseCurveLoaded = app.m_houseCurveUsed = 1;
    app.m_houseCurveName = "room.txt";
    app.m_inputSampleRate = 11025;
    app.m_outputSampleRate = 96000;
    doc.m_rta[0].m_fftSize = 8192;
    app.m_analyzerInput = engine::kInputSum;
    app.m_averages = 20;
    app.m_sysCalUsed = app.m_relativeMode = app.m_peakHold = 1;
    // Shows the quick-sweep wording, rates of 11.025 and 96 kHz, an FFT size of "8 k " with a
    // trailing space, the L+R input, and ON padded to three characters.
    EXPECT_EQ(Build(" ", kMarch5th, memories::Acquisition::QuickSweep),
              " \r\n.1. Project Filename: Untitled\tData acquired: 5Mar2013, 2:07 PM"
              "\r\n.2. Mic Cal File: mic.txt\tInput f(s) = 11.025 kHz\tOutput f(s) = 96 kHz"
              "\r\n.3. House Curve File: room.txt\tFFT Size = 8 k "
              "\r\n.4. Data acquired by Quick Sweep\t\tInput Selection: L+R    \tNo. of Averages = 20"
              "\r\n.5. Sound System Correction: ON \t\tRelative Mode: ON \tPeak Hold: ON ");
}

TEST_F(MeasurementNotesTest, ImpedanceBlockIsOneLineAndRepeatedSweepsKeepOneCopy) {
    app.m_displayMode = kImpedanceDisplay;
    const std::string first = Build("abc");
    EXPECT_EQ(first, "abc\r\n.1. Project Filename: Untitled\tData acquired: 5Mar2013, 2:07 PM");
    std::string notes = first + "\r\nsecond sweep after the break-in";
    // Three rebuilds at 12:10, 12:11 and 12:12 AM leave one block, carrying the last time, and the
    // user's line after it stays.
    for (int minute = 10; minute < 13; ++minute) notes = Build(notes, {2013, 3, 5, 0, minute});
    EXPECT_EQ(
        notes,
        "abc\r\n.1. Project Filename: Untitled\tData acquired: 5Mar2013, 12:12 AM\r\nsecond sweep after the break-in");
    // The RTA record's notes stay blank, because the impedance display writes only to the
    // impedance record.
    EXPECT_EQ(doc.m_rta[0].m_notes, " ");
}

TEST_F(MeasurementNotesTest, ArraySimulationListsItsInputs) {
    app.m_displayMode = kArraySimDisplay;
    doc.m_rta[0].m_notes = "line array";
    memories::ArraySimulationInputs inputs;
    inputs.driverSpl = 87.25;
    inputs.driverRadius = 0.0325;
    inputs.driverCount = 8;
    inputs.driverSpacing = 0.0225;
    inputs.yOffset = -0.5;
    inputs.height = 1.2;
    inputs.distance = 3;
    memories::BuildMeasurementNotes(
        doc, [] { return kMarch5th; }, memories::Acquisition::Manual, inputs);
    // The block follows "line array" with no line break. The SPL shows one decimal, lengths show
    // four places, and the array's X and Z are 0.
    EXPECT_EQ(doc.m_rta[0].m_notes,
              "line array.1. Project Filename: Untitled\tSimulation Date: 5Mar2013, 2:07 PM"
              "\r\n.2. Driver 1W/1m SPL = 87.2\t\tDriver radius = 0.0325 meters"
              "\r\n.3. Number of drivers = 8\t\tDriver spacing = 0.0225 meters"
              "\r\n.4. Array Location:\t\tX = 0.0000 m\tY = -0.5000 m\tZ = 0.0000 m"
              "\r\n.5.Listener Location:           \tX = 0.0000 m\tY = 1.2000 m\tZ = 3.0000 m");
}

TEST_F(MeasurementNotesTest, NothingIsWrittenWithAutomaticNotesOffOrInOtherDisplays) {
    app.m_autoNotes = 0;
    EXPECT_EQ(Build("abc"), "abc");
    app.m_autoNotes = 1;
    app.m_displayMode = kScopeDisplay;
    EXPECT_EQ(Build("abc"), "abc");
    // Neither case takes the bar text, and neither changes the notes.
    EXPECT_EQ(world.context->notesTaken, 0);
}

// Turning the automatic notes on or off takes the block away, and only the block.
TEST(MeasurementNotesRemoval, OnlyTheBlockGoesTheUsersTextStays) {
    const struct {
        std::string before, after;
        bool rta;
    } cases[] = {
        {"Woofer in box A\r\n" + kPlainRtaBlock, "Woofer in box A", true},
        {"Woofer in box A\r\n" + kPlainRtaBlock + "\r\nsecond take", "Woofer in box A\r\nsecond take", true},
        {"Woofer in box A\r\n" + BlockBeforeLine(5) + "\r\nsecond take", "Woofer in box A\r\nsecond take", true},
        {kPlainRtaBlock, " ", true},
        {"line ends stored as \"\\n\"\n" + kPlainRtaBlock + "\nmine", "line ends stored as \"\\n\"\nmine", true},
        {"no block here", "no block here", true},
        {"driver 3\r\n.1. Project Filename: Lab.tzz\tData acquired: 5Mar2013, 2:07 PM\r\nmine", "driver 3\r\nmine",
         false},
    };
    // Each case removes the block together with the line break before it. A block that is the
    // whole text leaves a single space, "\n" line ends work like "\r\n", and false selects the
    // one-line impedance block.
    for (const auto& c : cases) {
        std::string notes = c.before;
        memories::RemoveMeasurementNotes(notes, c.rta);
        EXPECT_EQ(notes, c.after);
    }
}
