/*
 * Tests the record that holds one RTA curve, either the Workbench at index 0 or a memory slot, as
 * it is written to and read from an archive. Store and Load wrap Serialize in an archive writer or
 * reader. OldRecordHeader builds by hand the header of a record with data, so a test can append
 * either a raw spectrum (version 4, or a NaN version) or band data. The tests pin the byte layout,
 * the version each build writes, how an old spectrum becomes band levels, and which malformed
 * inputs raise ArchiveError.
 */
#include "Bytes.h"
#include "DocFixture.h"

#include "memories/RtaRecord.h"

#include <cmath>
#include <optional>

using memtest::ByteBuilder;
using memtest::Bytes;
using memtest::DocWorld;
using memtest::f64At;
using memtest::i32At;

namespace {

// Size of a stored record with data: a 157-byte header followed by 49440 bytes of band data, which
// is 1030 slots of six doubles each.
constexpr std::size_t kRecordWithDataBytes = 49597;
// 49597 - 49440 = 157, the offset where the six values of the first slot begin.
constexpr std::size_t kBandDataOffset = kRecordWithDataBytes - 49440;

Bytes Store(CDocRTA& record) {
    platform::ArchiveWriter ar;
    record.Serialize(ar);
    return ar.bytes();
}

// Without raw, the spectrum read from an old record goes into a local vector and is dropped.
void Load(CDocRTA& record, const Bytes& bytes, std::vector<double>* raw = nullptr) {
    platform::ArchiveReader ar(bytes);
    std::vector<double> spectrum;
    record.Serialize(ar, raw ? *raw : spectrum);
}

// Header of a record with data up to and including the reserved texts.
ByteBuilder OldRecordHeader(double version, int fftSize, int sampleRate, const std::string& notes,
                            std::optional<double> binWidth = {}) {
    ByteBuilder b;
    // With no binWidth given, the header carries the width that the rate and size imply, e.g.
    // 48000 / 8192 ≈ 5.86 Hz.
    b.f64(version).i32(1).i32(1).i32(fftSize).f64(10.0).f64(20.0).f64(binWidth.value_or(double(sampleRate) / fftSize));
    b.str(notes).str("scope notes").i32(1).f64(1000.0).f64(-12.0).i32(30).i32(40);
    b.f64(0.5).f64(0.25).i32(sampleRate).i32(0).i32(7).i32(8).i32(9);
    b.f64(94.0).f64(775.0).f64(1100.0).f64(0.0).f64(0.0).strs(5, "r");
    return b;
}

class RtaRecordTest : public memtest::MemoriesTest {
protected:
    // world is declared first so that it exists before the two references below bind into its
    // document; workbench is slot 0 and memory is slot 7.
    DocWorld world{appstate::kQuorvixBuild};
    CDocRTA& workbench = world.doc->m_rta[0];
    CDocRTA& memory = world.doc->m_rta[7];
};

TEST_F(RtaRecordTest, EmptyRecordIsSixteenBytesAndLoadingItKeepsEverythingElse) {
    const Bytes bytes = Store(memory);
    // A record without data is only the version double and two ints: 8 + 4 + 4 bytes.
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(f64At(bytes, 0), 5.0);
    EXPECT_EQ(i32At(bytes, 8), 0);

    workbench.m_hasData = 1;
    workbench.m_notes = "kept";
    workbench.m_level[3] = -42.0;
    // A record whose data flag is 0 ends after these three fields, so only the version, the data
    // flag and the visibility may change.
    Load(workbench, ByteBuilder().f64(4.5).i32(0).i32(1).bytes());
    EXPECT_EQ(workbench.m_version, 4.5);
    EXPECT_EQ(workbench.m_hasData, 0);
    EXPECT_EQ(workbench.m_visible, 1);
    EXPECT_EQ(workbench.m_notes, "kept");
    EXPECT_EQ(workbench.m_level[3], -42.0);
}

TEST_F(RtaRecordTest, RecordWithDataStoresTheHeaderThenTheBandSlotsSlotBySlot) {
    memory.m_hasData = 1;
    // Set to 3.0 so that the last check shows Store replaces it with 5.0.
    memory.m_version = 3.0;  // storing always writes the program's own version
    memory.m_fftSize = 16384;
    memory.m_sampleRate = 48000;
    // The offsets of 10000 per array let each stored double show both its array and its slot.
    for (int i = 0; i < CDocRTA::kBandSlots; ++i) {
        memory.m_level[i] = i;
        memory.m_levelSpareA[i] = 10000 + i;
        memory.m_liveLevel[i] = 20000 + i;
        memory.m_levelSpareB[i] = 30000 + i;
        memory.m_spareArrayA[i] = 40000 + i;
        memory.m_spareArrayB[i] = 50000 + i;
    }
    const Bytes bytes = Store(memory);
    ASSERT_EQ(bytes.size(), kRecordWithDataBytes);
    EXPECT_EQ(f64At(bytes, 0), 5.0);
    // The offsets follow the header order: version at 0, data flag at 8, visibility at 12, FFT
    // size at 16, then three doubles up to the notes at 44.
    EXPECT_EQ(i32At(bytes, 16), 16384);
    EXPECT_EQ(bytes[44], 1);  // the notes: one blank
    EXPECT_EQ(bytes[45], ' ');
    EXPECT_EQ(i32At(bytes, 44 + 4 + 44), 48000);  // after both notes and the marker block
    for (int v = 0; v < 6; ++v) {
        // Slots are interleaved: slot 0 holds its six values in array order (level, spare A, live
        // level, spare B, array A, array B), and the last 48 bytes hold slot 1029 of each array.
        EXPECT_EQ(f64At(bytes, kBandDataOffset + 8 * v), 10000.0 * v);
        EXPECT_EQ(f64At(bytes, kRecordWithDataBytes - 48 + 8 * v), 10000.0 * v + 1029);
    }
    EXPECT_EQ(memory.m_version, 5.0);
}

TEST_F(RtaRecordTest, TestSystemEditionWritesItsOwnRecordVersion) {
    // A second world built as the other edition, so the version it writes can be compared.
    DocWorld kelb(appstate::kKelbBuild);
    EXPECT_EQ(f64At(Store(kelb.doc->m_rta[0]), 0), 6.0);
}

TEST_F(RtaRecordTest, StoredRecordLoadsBackWholly) {
    memory.m_hasData = 1;
    memory.m_visible = 1;
    memory.m_fftSize = 32768;
    memory.m_notes = "Raum 3, Mikrofon Ø 12 mm";
    memory.m_scopeNotes = std::string(300, 'x');  // a two-byte length
    memory.m_markerX = -5;
    memory.m_spareTexts[4] = "r4";
    memory.m_liveLevel[1029] = -1.5;
    memory.m_splCal = 97.25;
    // A fresh record, so each field that matches must have come from the bytes.
    CDocRTA loaded;
    Load(loaded, Store(memory));
    EXPECT_EQ(loaded.m_fftSize, 32768);
    EXPECT_EQ(loaded.m_notes, memory.m_notes);
    EXPECT_EQ(loaded.m_scopeNotes, memory.m_scopeNotes);
    EXPECT_EQ(loaded.m_markerX, -5);
    EXPECT_EQ(loaded.m_spareTexts[4], "r4");
    EXPECT_EQ(loaded.m_liveLevel[1029], -1.5);
    EXPECT_EQ(loaded.m_splCal, 97.25);
    EXPECT_EQ(loaded.m_level, memory.m_level);
}

TEST_F(RtaRecordTest, OldFormatRecordIsBandedFromItsOwnSpectrumAndTheNextRecordParses) {
    const int n = 8192, rate = 48000;
    const double magnitude = 0.01;
    // Version 4 is followed by 8192 raw spectrum doubles, and Serialize must consume exactly those
    // for the 16-byte empty record after them to line up.
    ByteBuilder file = OldRecordHeader(4.0, n, rate, "old notes");
    file.f64s(n, magnitude);
    file.f64(5.0).i32(0).i32(0);  // the next record, empty
    world.context->notesBarText = "typed into the bar";

    platform::ArchiveReader ar(file.bytes());
    std::vector<double> raw;
    memory.Serialize(ar, raw);
    // The position is checked before reading on, because the first record must stop exactly where
    // the second begins.
    EXPECT_EQ(ar.position(), file.size() - 16);
    world.doc->m_rta[8].Serialize(ar, raw);
    EXPECT_TRUE(ar.atEnd());

    EXPECT_EQ(memory.m_version, 4.0);
    EXPECT_EQ(memory.m_notes, "old notes");
    EXPECT_EQ(memory.m_scopeNotes, "scope notes");
    EXPECT_EQ(memory.m_sampleRate, rate);
    EXPECT_EQ(memory.m_spareIntC, 9);
    // Loading an old record neither takes the notes bar text nor changes the Workbench notes.
    EXPECT_EQ(world.context->notesTaken, 0);
    EXPECT_EQ(workbench.m_notes, " ");
    // A flat spectrum: every wide band holds the same mean power.
    const double expected =
        20 * std::log10(std::sqrt(magnitude * magnitude * n / 65536.0 * 96000.0 / rate) * std::sqrt(2.0) * 1.4295);
    // The dB level goes through arithmetic, so it is compared within 1e-6; the live level at the
    // same slot keeps the input magnitude exactly.
    EXPECT_NEAR(memory.m_level[50 + 19], expected, 1e-6);  // 1/3 octave around 1 kHz
    EXPECT_EQ(memory.m_liveLevel[50 + 19], magnitude);
    EXPECT_EQ(memory.m_level[50 + 38], CDocRTA::kNoLevel);  // never filled
    // An old record fills none of the spare levels, so they stay at kNoLevel.
    EXPECT_EQ(memory.m_levelSpareA[0], CDocRTA::kNoLevel);
}

TEST_F(RtaRecordTest, OldFormatBinWidthNoMeasurementHasIsReplacedByTheRate) {
    // A subnormal width and a tiny positive width must both give the same levels as the implied
    // width of 64000 / 64 = 1000 Hz.
    for (double binWidth : {1e-310, 1e-9}) {
        SCOPED_TRACE(binWidth);
        ByteBuilder file = OldRecordHeader(4.0, 64, 64000, "w", binWidth);
        file.f64s(64, 1.0);
        CDocRTA record;
        Load(record, file.bytes());
        CDocRTA reference;
        ByteBuilder plain = OldRecordHeader(4.0, 64, 64000, "w");
        plain.f64s(64, 1.0);
        Load(reference, plain.bytes());
        EXPECT_EQ(record.m_level, reference.m_level);
    }
}

// Like the FFT size: a bin width must be one the record's rate can have
// (0 says it was never set).
TEST_F(RtaRecordTest, BinWidthsNoMeasurementHasAreRefused) {
    struct Case {
        double binWidth;
        bool loads;
    };
    // At 48000 Hz, 24000 is the highest width accepted here and 24000.5 is refused; 0 loads as
    // unset.
    const Case cases[] = {
        {0.0, true},   {750.0, true}, {24000.0, true},       {24000.5, false},
        {-4.0, false}, {1e15, false}, {std::nan(""), false}, {INFINITY, false},
    };
    for (const double version : {4.0, 5.0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(version) + ", bin width " + std::to_string(c.binWidth));
            ByteBuilder file = OldRecordHeader(version, 64, 48000, "w", c.binWidth);
            // Version 4 gets its 64 spectrum values. Version 5 gets 49440 doubles, well over the
            // 6180 that the band data needs.
            file.f64s(version < 5 ? 64 : kRecordWithDataBytes - kBandDataOffset, 1.0);
            CDocRTA record;
            if (c.loads) {
                EXPECT_NO_THROW(Load(record, file.bytes()));
            } else {
                EXPECT_THROW(Load(record, file.bytes()), platform::ArchiveError);
            }
        }
    }
}

TEST_F(RtaRecordTest, NotANumberVersionCountsAsOldFormat) {
    ByteBuilder file = OldRecordHeader(std::nan(""), 4, 44100, "n");
    file.f64s(4, 1.0);
    std::vector<double> raw;
    Load(memory, file.bytes(), &raw);
    // An FFT size of 4 yields 4 raw values, which shows that the spectrum path was taken.
    EXPECT_EQ(raw.size(), 4u);
}

TEST_F(RtaRecordTest, OldFormatSpectrumThatIsNotFiniteIsRefused) {
    for (double v : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
        SCOPED_TRACE(v);
        ByteBuilder file = OldRecordHeader(4.0, 8, 44100, "n");
        // Only the eighth value is not finite, so the refusal cannot come from checking the first
        // value alone.
        file.f64s(7, 0.001).f64(v);
        CDocRTA record;
        EXPECT_THROW(Load(record, file.bytes()), platform::ArchiveError);
    }
}

TEST_F(RtaRecordTest, ImpossibleSizesAndShortRecordsAreRefused) {
    for (int fftSize : {0, -1, 65537, 1 << 30}) {
        SCOPED_TRACE(fftSize);
        ByteBuilder file = OldRecordHeader(4.0, fftSize, 44100, "n");
        file.f64s(16, 1.0);
        CDocRTA record;
        EXPECT_THROW(Load(record, file.bytes()), platform::ArchiveError);
    }
    // Neither a rate nor a bin width: the record loads without band levels.
    ByteBuilder noRate = OldRecordHeader(4.0, 16, 0, "n");
    noRate.f64s(16, 1.0);
    CDocRTA record;
    // Set beforehand so the check shows that Load overwrites old levels with kNoLevel when both
    // rate and width are 0 (0 / 16).
    record.m_level[50] = 1.0;
    Load(record, noRate.bytes());
    EXPECT_EQ(record.m_level[50], CDocRTA::kNoLevel);
    EXPECT_EQ(record.m_notes, "n");

    // A notes length far beyond what the file still holds.
    Bytes hugeNotes = ByteBuilder().f64(5.0).i32(1).i32(1).i32(8).f64(0).f64(0).f64(0).bytes();
    // The header ends at offset 44 with a zero bin width, so this escaped length prefix is read as
    // the notes length while only two bytes follow it.
    hugeNotes.insert(hugeNotes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'});
    EXPECT_THROW(Load(record, hugeNotes), platform::ArchiveError);

    memory.m_hasData = 1;
    const Bytes whole = Store(memory);
    // Cuts inside the header ints (12), right after the FFT size (20), just before the band data
    // (157) and one byte short of the end must each throw.
    for (std::size_t cut : {std::size_t(12), std::size_t(20), kBandDataOffset, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        CDocRTA target;
        EXPECT_THROW(Load(target, Bytes(whole.begin(), whole.begin() + cut)), platform::ArchiveError);
    }
}

TEST_F(RtaRecordTest, CopyFromWorkbenchTakesTheNotesBarTextFirst) {
    workbench.m_level[600] = -20.0;
    workbench.m_version = 4.0;
    world.context->notesBarText = "typed, not yet taken";
    // memory is slot 7, so m_slot records that index.
    memory.CopyFromWorkbench();
    EXPECT_EQ(memory.m_notes, "typed, not yet taken");
    EXPECT_EQ(memory.m_level[600], -20.0);
    EXPECT_EQ(memory.m_hasData, 1);
    EXPECT_EQ(memory.m_visible, 1);
    EXPECT_EQ(memory.m_version, 5.0);
    EXPECT_EQ(memory.m_slot, 7);

    memory.m_level[600] = -30.0;
    workbench.m_hasData = 0;
    // CopyToWorkbench brings the levels back but leaves the Workbench data flag as it was.
    memory.CopyToWorkbench();
    EXPECT_EQ(workbench.m_level[600], -30.0);
    EXPECT_EQ(workbench.m_hasData, 0);
}

TEST_F(RtaRecordTest, ClearKeepsTheWorkbenchPresentAndEmptiesAMemory) {
    // Both records go through the same steps, so the checks after the loop isolate how Clear
    // treats the Workbench against a memory.
    for (CDocRTA* r : {&workbench, &memory}) {
        r->m_hasData = r->m_visible = 1;
        r->m_level[9] = 1.0;
        r->m_spareArrayB[9] = 1.0;
        r->Clear();
        EXPECT_EQ(r->m_level[9], CDocRTA::kNoLevel);
        EXPECT_EQ(r->m_spareArrayB[9], 0.0);
        EXPECT_EQ(r->m_spareTexts[0], " ");
    }
    EXPECT_EQ(workbench.m_hasData, 1);
    EXPECT_EQ(workbench.m_visible, 1);
    EXPECT_EQ(memory.m_hasData, 0);
    EXPECT_EQ(memory.m_visible, 0);
    // Clear sets the texts to " ", while a default-constructed record keeps them empty.
    EXPECT_EQ(CDocRTA().m_spareTexts[0], "");
}

}  // namespace
