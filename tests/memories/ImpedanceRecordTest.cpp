/*
 * Tests the serialized layout of an impedance record (CDocZ) as written by ArchiveWriter and read
 * by ArchiveReader. It checks the size of empty and full records and the offsets of the version,
 * point count, M(md) copies and curves. It checks which M(md) copy a load keeps, and which point
 * counts, bin widths and truncated lengths make a load throw ArchiveError. It also checks copies
 * between a memory and the Workbench, Clear and ResetMeasuredParameters. Store and Load each wrap
 * one Serialize call, and PutF64 overwrites eight bytes in place to forge a field.
 */
#include "Bytes.h"
#include "DocFixture.h"

#include "memories/ImpedanceRecord.h"

#include <cmath>

using memtest::ByteBuilder;
using memtest::Bytes;
using memtest::DocWorld;
using memtest::f64At;
using memtest::i32At;

namespace {

// A record with data holds two curves of 65536 points each, which is 2 * 65536 * 8 = 1048576
// bytes, plus 814 bytes of other fields.
constexpr std::size_t kRecordWithDataBytes = 1049390;
constexpr std::size_t kBinWidthOffset = 36;  // after the version, two flags, N and the plot's mapping
constexpr std::size_t kFirstMmdOffset = 112;
// Each blank text takes two bytes, so the five texts fill 10 bytes and the curves start at byte
// 162.
constexpr std::size_t kCurvesOffset = kFirstMmdOffset + 8 * 5 + 10;  // the five values, the five texts
// From the end: the trailer text (one blank), seven values, L(e) at 10 kHz, then the second M(md).
constexpr std::size_t kSecondMmdFromEnd = 2 + 56 + 8 + 8;

Bytes Store(CDocZ& record) {
    platform::ArchiveWriter ar;
    record.Serialize(ar);
    return ar.bytes();
}

void Load(CDocZ& record, const Bytes& bytes) {
    platform::ArchiveReader ar(bytes);
    record.Serialize(ar);
}

// Writes v in ByteBuilder's encoding over the eight bytes at offset; the offset must leave room
// for all eight.
void PutF64(Bytes& b, std::size_t offset, double v) {
    const Bytes value = ByteBuilder().f64(v).bytes();
    std::copy(value.begin(), value.end(), b.begin() + offset);
}

class ImpedanceRecordTest : public memtest::MemoriesTest {
protected:
    DocWorld world{appstate::kKelbBuild};
    CDocZ& workbench = world.doc->m_z[0];
    CDocZ& memory = world.doc->m_z[4];
};

TEST_F(ImpedanceRecordTest, LayoutOfEmptyAndConstructedRecords) {
    // A record without data stores only 16 bytes.
    EXPECT_EQ(Store(memory).size(), 16u);

    memory.m_hasData = 1;
    memory.m_version = 7.0;
    memory.m_magnitude[0] = 8.5;
    memory.m_phase[65535] = -1.25;
    memory.m_mmdGrams = 12.5;
    const Bytes bytes = Store(memory);
    ASSERT_EQ(bytes.size(), kRecordWithDataBytes);
    // Byte 0 holds 1.0 even though the record was given version 7.0.
    EXPECT_EQ(f64At(bytes, 0), 1.0);
    // The point count at byte 16 is 65536 even though no FFT size was set.
    EXPECT_EQ(i32At(bytes, 16), 65536);
    EXPECT_EQ(f64At(bytes, kFirstMmdOffset), 12.5);
    EXPECT_EQ(f64At(bytes, kCurvesOffset), 8.5);
    EXPECT_EQ(f64At(bytes, kCurvesOffset + 2 * 65536 * 8 - 8), -1.25);
    // On save, both copies of M(md) hold the same value.
    EXPECT_EQ(f64At(bytes, bytes.size() - kSecondMmdFromEnd), 12.5);
}

TEST_F(ImpedanceRecordTest, TheSecondMmdCopyWinsOnLoad) {
    memory.m_hasData = 1;
    Bytes bytes = Store(memory);
    // Forges different values into the two copies; the load must keep the later one.
    PutF64(bytes, kFirstMmdOffset, 3.0);
    PutF64(bytes, bytes.size() - kSecondMmdFromEnd, 4.0);
    CDocZ loaded;
    Load(loaded, bytes);
    EXPECT_EQ(loaded.m_mmdGrams, 4.0);
}

TEST_F(ImpedanceRecordTest, StoredRecordLoadsBackWholly) {
    memory.m_hasData = 1;
    // 66000 is the largest point count a load accepts (66001 is refused below), so the last
    // magnitude exercises the far end of the curves.
    memory.m_fftSize = 66000;
    memory.m_magnitude[65999] = 6.0;
    memory.m_manufacturer = "Maker";
    memory.m_boltCircleMm = 100.0;
    memory.m_boltCircleIn = 3.9;
    memory.m_le10k = 0.3;
    memory.m_trailerText = "end";
    memory.m_spareParamB = 9.0;  // not part of this layout
    CDocZ loaded;
    Load(loaded, Store(memory));
    EXPECT_EQ(loaded.m_magnitude[65999], 6.0);
    EXPECT_EQ(loaded.m_manufacturer, "Maker");
    EXPECT_EQ(loaded.m_boltCircleMm, 100.0);
    EXPECT_EQ(loaded.m_boltCircleIn, 3.9);
    EXPECT_EQ(loaded.m_le10k, 0.3);
    EXPECT_EQ(loaded.m_trailerText, "end");
    // The spare parameter is not stored, so the fresh record keeps 0.
    EXPECT_EQ(loaded.m_spareParamB, 0.0);
}

TEST_F(ImpedanceRecordTest, CurveLengthsBeyondTheCurvesAndShortRecordsAreRefused) {
    memory.m_hasData = 1;
    memory.m_fftSize = 16;
    const Bytes small = Store(memory);
    // Writes each count into byte 16: zero, a negative count and one above 66000 must all throw.
    for (int n : {0, -16, 66001}) {
        SCOPED_TRACE(n);
        Bytes bytes = small;
        const Bytes count = ByteBuilder().i32(n).bytes();
        std::copy(count.begin(), count.end(), bytes.begin() + 16);
        CDocZ target;
        EXPECT_THROW(Load(target, bytes), platform::ArchiveError);
    }
    // A cut inside the header, a cut inside the curves, and a record one byte short all throw.
    for (std::size_t cut : {std::size_t(8), kCurvesOffset + 100, small.size() - 1}) {
        SCOPED_TRACE(cut);
        CDocZ target;
        EXPECT_THROW(Load(target, Bytes(small.begin(), small.begin() + cut)), platform::ArchiveError);
    }
}

TEST_F(ImpedanceRecordTest, BinWidthsNoMeasurementHasAreRefused) {
    memory.m_hasData = 1;
    memory.m_fftSize = 16;
    memory.m_sampleRate = 44100;
    const Bytes stored = Store(memory);
    struct Case {
        double binWidth;
        bool loads;
    };
    // Widths from 0 up to half of the 44100 rate, 22050, load; widths above that, negative, huge
    // or NaN throw. 44100/16 is the natural width for this 16-point record.
    const Case cases[] = {
        {0.0, true},   {44100.0 / 16, true}, {22050.0, true},       {22050.5, false},
        {-1.0, false}, {1e15, false},        {std::nan(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binWidth);
        Bytes bytes = stored;
        PutF64(bytes, kBinWidthOffset, c.binWidth);
        CDocZ target;
        if (c.loads) {
            EXPECT_NO_THROW(Load(target, bytes));
        } else {
            EXPECT_THROW(Load(target, bytes), platform::ArchiveError);
        }
    }
}

TEST_F(ImpedanceRecordTest, CopiesTakeTheBinsBelowHalfTheFftSize) {
    workbench.m_fftSize = 8;
    // Eight bins are set, but only the four below 8/2 are copied, so bin 4 keeps the memory's -1.
    for (int i = 0; i < 8; ++i) workbench.m_magnitude[i] = 100 + i;
    memory.m_magnitude[4] = -1.0;
    workbench.m_notes = "driver";
    memory.CopyFromWorkbench();
    EXPECT_EQ(memory.m_magnitude[3], 103.0);
    EXPECT_EQ(memory.m_magnitude[4], -1.0);
    EXPECT_EQ(memory.m_notes, "driver");
    EXPECT_EQ(memory.m_hasData, 1);
    // The copy records the memory's own index in m_z, which is 4.
    EXPECT_EQ(memory.m_slot, 4);

    world.app->m_displayMode = kImpedanceDisplay;
    workbench.m_hasData = 0;
    memory.m_magnitude[0] = 50.0;
    // In the impedance display, copying back fills the Workbench curve but leaves its data flag at
    // 0.
    memory.CopyToWorkbench();
    EXPECT_EQ(workbench.m_magnitude[0], 50.0);
    EXPECT_EQ(workbench.m_hasData, 0);
}

TEST_F(ImpedanceRecordTest, ClearKeepsLeadResistanceAndMethodAndTheWorkbenchPresent) {
    workbench.m_hasData = 0;
    workbench.m_testLeadResistance = 0.21;
    workbench.m_vasMethod = 3;
    workbench.m_fs = 40.0;
    workbench.m_model = "X";
    workbench.m_magnitude[10] = 5.0;
    workbench.Clear();
    EXPECT_EQ(workbench.m_hasData, 1);
    EXPECT_EQ(workbench.m_visible, 0);
    EXPECT_EQ(workbench.m_testLeadResistance, 0.21);
    EXPECT_EQ(workbench.m_vasMethod, 3);
    EXPECT_EQ(workbench.m_fs, 0.0);
    EXPECT_EQ(workbench.m_model, " ");
    EXPECT_EQ(workbench.m_magnitude[10], CDocZ::kNoValue);
    EXPECT_EQ(workbench.m_binWidth, 44100.0 / 65536.0);
    // A memory, unlike the Workbench, is left without data by Clear.
    memory.m_hasData = 1;
    memory.Clear();
    EXPECT_EQ(memory.m_hasData, 0);
}

TEST_F(ImpedanceRecordTest, ResetMeasuredParametersKeepsReDuringTheCalibrationRerun) {
    // With the calibration-rerun flag set, R(e) survives the reset. F(s) is zeroed and X(max) is
    // kept in both cases.
    for (int rerun : {0, 1}) {
        world.app->m_resetAfterCalRerun = rerun;
        workbench.m_re = 6.2;
        workbench.m_fs = 30.0;
        workbench.m_xmax = 4.0;
        workbench.ResetMeasuredParameters();
        EXPECT_EQ(workbench.m_re, rerun ? 6.2 : 0.0);
        EXPECT_EQ(workbench.m_fs, 0.0);
        EXPECT_EQ(workbench.m_xmax, 4.0);
    }
}

}  // namespace
