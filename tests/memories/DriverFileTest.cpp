/*
 * Tests the driver file that the document's m_driverDoc saves and opens. It checks the file's
 * fixed length and the offsets of the two bolt-circle values, and how those bytes match the driver
 * part of a serialized impedance record. It also checks that opening replaces only the driver
 * fields, how short and empty files are handled, and the file name the save command proposes.
 */
#include "Bytes.h"
#include "DocFixture.h"

#include "memories/DriverFile.h"

using memtest::Bytes;
using memtest::DocWorld;
using memtest::f64At;

namespace {

// Length of a driver file saved with one-space texts; a longer text adds its extra characters to
// this length.
constexpr std::size_t kBlankDriverFileBytes = 594;
// Offsets of the bolt circle in inches and in millimetres within the driver file; an impedance
// record holds the two values the other way round.
constexpr std::size_t kBoltCircleInOffset = 362;
constexpr std::size_t kBoltCircleMmOffset = 370;

class DriverFileTest : public memtest::MemoriesTest {
protected:
    DocWorld world{appstate::kKelbBuild};
    CDocZ& workbench = world.doc->m_z[0];
    CDrvrDoc& driverDoc = world.doc->m_driverDoc;
    std::string path = (dir / "driver.dvr").string();
};

TEST_F(DriverFileTest, BlankDriverHasTheFixedLayoutWithInchesBeforeMillimetres) {
    workbench.m_boltCircleIn = 3.75;
    workbench.m_boltCircleMm = 95.25;
    ASSERT_TRUE(driverDoc.OnSaveDocument(path));
    const Bytes bytes = memtest::readFile(path);
    ASSERT_EQ(bytes.size(), kBlankDriverFileBytes);
    EXPECT_EQ(f64At(bytes, kBoltCircleInOffset), 3.75);
    EXPECT_EQ(f64At(bytes, kBoltCircleMmOffset), 95.25);
}

// The driver part of an impedance record is the driver file but for the bolt
// circle's order and the value after the texts.
TEST_F(DriverFileTest, ImpedanceRecordCarriesTheSameSequenceWithItsTwoDifferences) {
    workbench.m_hasData = 1;
    workbench.m_fftSize = 2;
    workbench.m_boltCircleIn = 3.75;
    workbench.m_boltCircleMm = 95.25;
    workbench.m_mmdGrams = 20.0;
    workbench.m_spareParamB = 1.0;
    ASSERT_TRUE(driverDoc.OnSaveDocument(path));
    Bytes file = memtest::readFile(path);
    platform::ArchiveWriter ar;
    workbench.Serialize(ar);
    const Bytes& record = ar.bytes();
    // The record ends with the driver part and then the two-byte trailer text, so the driver part
    // starts file.size() + 2 bytes before the record's end.
    const std::size_t start = record.size() - 2 - file.size();  // the trailer text follows
    Bytes driverPart(record.begin() + start, record.end() - 2);
    EXPECT_EQ(f64At(driverPart, kBoltCircleInOffset), 95.25);
    EXPECT_EQ(f64At(driverPart, kBoltCircleMmOffset), 3.75);
    // At 72 bytes before the end, the record holds M(md), which is 20, where the file holds the
    // spare parameter, which is 1.
    EXPECT_EQ(f64At(driverPart, file.size() - 72), 20.0);
    EXPECT_EQ(f64At(file, file.size() - 72), 1.0);
    // Zeroes the three places where the layouts differ, in both copies, so every other byte must
    // match.
    for (std::size_t offset : {kBoltCircleInOffset, kBoltCircleMmOffset, file.size() - 72})
        std::fill_n(driverPart.begin() + offset, 8, 0), std::fill_n(file.begin() + offset, 8, 0);
    EXPECT_EQ(driverPart, file);
}

TEST_F(DriverFileTest, LoadReplacesTheDriverRecordAndLeavesTheCurves) {
    workbench.m_manufacturer = "Maker";
    workbench.m_notes = "description";
    workbench.m_spareParamB = 2.5;
    workbench.m_extraTexts[9] = "x9";
    workbench.m_extraValues[6] = 7.0;
    ASSERT_TRUE(driverDoc.OnSaveDocument(path));
    // Clear wipes the record. The curve value and trailer text set after it must survive the open,
    // because the driver file does not carry them.
    workbench.Clear();
    workbench.m_magnitude[3] = 4.0;
    workbench.m_trailerText = "trailer";
    ASSERT_TRUE(driverDoc.OnOpenDocument(path));
    EXPECT_EQ(workbench.m_manufacturer, "Maker");
    EXPECT_EQ(workbench.m_notes, "description");
    EXPECT_EQ(workbench.m_spareParamB, 2.5);
    EXPECT_EQ(workbench.m_extraTexts[9], "x9");
    EXPECT_EQ(workbench.m_extraValues[6], 7.0);
    EXPECT_EQ(workbench.m_magnitude[3], 4.0);
    EXPECT_EQ(workbench.m_trailerText, "trailer");
}

TEST_F(DriverFileTest, ShortFileChangesNothingAndEmptyFileReadsAsNothing) {
    workbench.m_model = "Model";
    ASSERT_TRUE(driverDoc.OnSaveDocument(path));
    Bytes bytes = memtest::readFile(path);
    // Cut to 400 bytes, short of the 594-byte layout, so the open must fail with one message and
    // leave the model as it was.
    bytes.resize(400);
    memtest::writeFile(path, bytes);
    workbench.m_model = "current";
    EXPECT_FALSE(driverDoc.OnOpenDocument(path));
    EXPECT_EQ(workbench.m_model, "current");
    EXPECT_EQ(messages.messages().size(), 1u);

    // An empty file still opens successfully, and it also leaves the record unchanged.
    memtest::writeFile(path, {});
    EXPECT_TRUE(driverDoc.OnOpenDocument(path));
    EXPECT_EQ(workbench.m_model, "current");
}

TEST_F(DriverFileTest, SaveCommandProposesManufacturerAndModelAsALegalName) {
    EXPECT_EQ(memories::ProposedDriverFileName(workbench), "   ");
    workbench.m_manufacturer = "A/B";
    workbench.m_model = "Woofer: 8\" *pro*?";
    messages.queueFile(path);
    world.doc->OnSaveDriverFile();
    ASSERT_EQ(messages.fileDialogs().size(), 1u);
    // Each character not allowed in a file name becomes an underscore, so "A/B" gives "A_B" and
    // the two texts are joined with a space.
    EXPECT_EQ(messages.fileDialogs()[0].request.initialFileName, "A_B Woofer_ 8_ _pro__");
    EXPECT_EQ(messages.fileDialogs()[0].request.defaultExtension, "dvr");
    // The saved file is longer than the blank one by the extra characters of the texts: 2 for
    // "A/B" and 16 for the 17-character model.
    EXPECT_EQ(memtest::readFile(path).size(), kBlankDriverFileBytes + 2 + 16);
}

}  // namespace
