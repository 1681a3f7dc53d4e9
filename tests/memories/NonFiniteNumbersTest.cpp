// NaN and the infinities in the numbers the program draws, exports and
// computes with: a file holding one is damaged, and no save writes one (it is
// refused, naming the record and the value, and the old file stays).
// Reserved values and the sentinels of empty slots are carried as they are;
// the meters' readings and a marker are taken as none.

#include "Bytes.h"
#include "DocFixture.h"

#include "FileKinds.h"
#include "platform/core/NumberText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

using memtest::DocWorld;
using memtest::kDriverFile;
using memtest::kProjectFile;
using memtest::kSingleMemoryFile;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A finite value that no other field of the files below holds: saved in
// place of a non-finite one, then replaced in the file's bytes.
constexpr double kSentinel = 1234.56789012345;

struct Case {
    const char* what;
    const appstate::EditionBuild* build;
    const memtest::FileKind* file;
    void (*put)(CAppDoc&, double);
    // What the save refused says, before " <value>)"; null where the value is carried.
    const char* refusal;
};

const Case kCases[] = {
    // Levels and the measurement values of an RTA record.
    {"workbench level", &appstate::kQuorvixBuild, &kProjectFile,
     [](CAppDoc& d, double v) { d.m_rta[0].m_level[5] = v; }, "Workbench holds a value no file can hold (band level"},
    {"memory live level", &appstate::kQuorvixBuild, &kProjectFile,
     [](CAppDoc& d, double v) { d.m_rta[3].m_liveLevel[1029] = v; },
     "Memory 3 holds a value no file can hold (live band level"},
    {"SPL calibration", &appstate::kQuorvixBuild, &kProjectFile, [](CAppDoc& d, double v) { d.m_rta[3].m_splCal = v; },
     "Memory 3 holds a value no file can hold (SPL calibration"},
    {"single-memory level", &appstate::kQuorvixBuild, &kSingleMemoryFile,
     [](CAppDoc& d, double v) { d.m_rta[0].m_level[600] = v; }, "Workbench holds a value no file can hold (band level"},
    {"reserved level array", &appstate::kQuorvixBuild, &kProjectFile,
     [](CAppDoc& d, double v) { d.m_rta[3].m_levelSpareA[7] = v; }, nullptr},
    {"reserved RTA value", &appstate::kQuorvixBuild, &kSingleMemoryFile,
     [](CAppDoc& d, double v) { d.m_rta[0].m_spareValueD = v; }, nullptr},
    // Curves and parameters of an impedance record.
    {"impedance", &appstate::kKelbBuild, &kProjectFile, [](CAppDoc& d, double v) { d.m_z[3].m_magnitude[10] = v; },
     "Memory 3 holds a value no file can hold (impedance"},
    {"phase", &appstate::kKelbBuild, &kProjectFile, [](CAppDoc& d, double v) { d.m_z[0].m_phase[31] = v; },
     "Workbench holds a value no file can hold (phase"},
    {"bin at half the FFT size", &appstate::kKelbBuild, &kProjectFile,
     [](CAppDoc& d, double v) { d.m_z[3].m_magnitude[32] = v; }, nullptr},
    {"f(s)", &appstate::kKelbBuild, &kProjectFile, [](CAppDoc& d, double v) { d.m_z[3].m_fs = v; },
     "Memory 3 holds a value no file can hold (driver parameter"},
    {"box volume", &appstate::kKelbBuild, &kProjectFile, [](CAppDoc& d, double v) { d.m_z[0].m_boxVolumeLiters = v; },
     "Workbench holds a value no file can hold (box volume"},
    {"M(md)", &appstate::kKelbBuild, &kProjectFile, [](CAppDoc& d, double v) { d.m_z[0].m_mmdGrams = v; },
     "Workbench holds a value no file can hold (M(md)"},
    {"reserved driver value", &appstate::kKelbBuild, &kProjectFile,
     [](CAppDoc& d, double v) { d.m_z[3].m_spareParamA = v; }, nullptr},
    {"reserved record value", &appstate::kKelbBuild, &kProjectFile,
     [](CAppDoc& d, double v) { d.m_z[3].m_extraValues[6] = v; }, nullptr},
    // Parameters of a driver file.
    {"driver Q(ts)", &appstate::kKelbBuild, &kDriverFile, [](CAppDoc& d, double v) { d.m_z[0].m_qts = v; },
     "The driver record holds a value no file can hold (driver parameter"},
    {"driver bolt circle", &appstate::kKelbBuild, &kDriverFile,
     [](CAppDoc& d, double v) { d.m_z[0].m_boltCircleIn = v; },
     "The driver record holds a value no file can hold (driver parameter"},
    {"driver reserved value", &appstate::kKelbBuild, &kDriverFile,
     [](CAppDoc& d, double v) { d.m_z[0].m_spareParamB = v; }, nullptr},
};

// A Workbench and Memory 3 with data, shown (as saving a project shows the Workbench).
void FillProject(CAppDoc& doc) {
    for (CDocRTA* r : {&doc.m_rta[0], &doc.m_rta[3]}) {
        r->m_hasData = r->m_visible = 1;
        r->m_notes = "measured";
        std::fill_n(r->m_level.begin(), 530, -40.0);  // the 1/24-octave block keeps the empty sentinel
    }
    for (CDocZ* z : {&doc.m_z[0], &doc.m_z[3]}) {
        z->m_hasData = z->m_visible = 1;
        z->m_fftSize = 64;
        std::fill_n(z->m_magnitude.begin(), 32, 8.0);  // the phases keep the no-value sentinel
        z->m_fs = 40.0;
    }
}

// The file at `path` with the sentinel replaced by `v` wherever the field is
// stored (M(md) is stored twice).
void PutIntoFile(const std::string& path, double v) {
    memtest::Bytes bytes = memtest::readFile(path);
    ASSERT_GT(memtest::replaceDouble(bytes, kSentinel, v), 0);
    memtest::writeFile(path, bytes);
}

class NonFiniteNumbersTest : public memtest::MemoriesTest {};

TEST_F(NonFiniteNumbersTest, AreNeitherSavedNorOpenedWhereTheProgramComputesWithThem) {
    const std::string kept = (dir / "kept").string(), bad = (dir / "bad").string();
    const std::string before = (dir / "before").string(), after = (dir / "after").string();
    for (const Case& c : kCases) {
        for (double v : {kNaN, kInfinity, -kInfinity}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(v));
            DocWorld world(*c.build);
            CAppDoc& doc = *world.doc;
            FillProject(doc);
            ASSERT_TRUE(c.file->save(doc, kept));
            const memtest::Bytes keptBytes = memtest::readFile(kept);

            // Edits go on: the modified flag's bookkeeping takes the records as they stand.
            ASSERT_NO_THROW(doc.RunEdit(memories::ProjectParts::Records({0, 3}), [&] { c.put(doc, v); }));
            ASSERT_NO_THROW(doc.RunEdit(memories::ProjectParts::Records({1}), [] {}));

            // Saving: refused with a message that names the record and the value; the old file stays.
            messages.clear();
            EXPECT_EQ(c.file->save(doc, kept), c.refusal == nullptr);
            if (c.refusal) {
                ASSERT_EQ(messages.messages().size(), 1u);
                EXPECT_EQ(messages.lastText(),
                          platform::DocumentBase::saveFailedMessage(
                              kept, std::string(c.refusal) + " " + platform::formatShortest(v) + ")"));
                EXPECT_EQ(memtest::readFile(kept), keptBytes);
            }

            // Opening a file that holds one: refused as damaged, naming the value as the save did, nothing in
            // memory changed.
            c.put(doc, kSentinel);
            ASSERT_TRUE(c.file->save(doc, bad));
            PutIntoFile(bad, v);
            ASSERT_TRUE(c.file->open(doc, kept));
            ASSERT_TRUE(doc.OnSaveDocument(before));
            messages.clear();
            EXPECT_EQ(c.file->open(doc, bad), c.refusal == nullptr);
            if (!c.refusal) continue;
            ASSERT_EQ(messages.messages().size(), 1u);
            const std::string value = std::string(std::strchr(c.refusal, '(') + 1) + " " + platform::formatShortest(v);
            EXPECT_EQ(messages.lastText(), platform::DocumentBase::damagedFileMessage(bad, value));
            ASSERT_TRUE(doc.OnSaveDocument(after));
            EXPECT_EQ(memtest::readFile(after), memtest::readFile(before));
        }
    }
}

// The meters' rms and peak readings are shown, not measured with: a file that
// holds one that is not a number opens with no reading (0) and the rest of
// the project, and a save stores such a reading as none.
TEST_F(NonFiniteNumbersTest, AReadingThatIsNotANumberIsNoReading) {
    struct Reading {
        const char* what;
        double CDocRTA::*field;
        const memtest::FileKind* file;
        int slot;
    };
    const Reading readings[] = {
        {"workbench rms", &CDocRTA::m_rmsLevelMv, &kProjectFile, 0},
        {"memory peak", &CDocRTA::m_peakLevelMv, &kProjectFile, 3},
        {"single-memory rms", &CDocRTA::m_rmsLevelMv, &kSingleMemoryFile, 0},
    };
    const std::string path = (dir / "readings").string();
    for (const Reading& r : readings) {
        for (double v : {kNaN, kInfinity, -kInfinity}) {
            SCOPED_TRACE(std::string(r.what) + " " + std::to_string(v));
            DocWorld world(appstate::kQuorvixBuild);
            CAppDoc& doc = *world.doc;
            FillProject(doc);
            doc.m_rta[r.slot].*r.field = kSentinel;
            ASSERT_TRUE(r.file->save(doc, path));
            PutIntoFile(path, v);
            doc.m_rta[r.slot].m_notes = "before";
            EXPECT_TRUE(r.file->open(doc, path));
            EXPECT_EQ(doc.m_rta[r.slot].*r.field, 0.0);
            EXPECT_EQ(doc.m_rta[r.slot].m_notes, "measured");
            EXPECT_EQ(doc.m_rta[r.slot].m_level[5], -40.0);

            // Stored as no reading: the file is the one a reading of 0 gives.
            doc.m_rta[r.slot].*r.field = 0.0;
            ASSERT_TRUE(r.file->save(doc, path));
            const memtest::Bytes noReading = memtest::readFile(path);
            doc.m_rta[r.slot].*r.field = v;
            EXPECT_TRUE(r.file->save(doc, path));
            EXPECT_EQ(memtest::readFile(path), noReading);
            doc.m_rta[r.slot].*r.field = 7.0;
            EXPECT_TRUE(r.file->open(doc, path));
            EXPECT_EQ(doc.m_rta[r.slot].*r.field, 0.0);
            EXPECT_TRUE(messages.messages().empty()) << messages.lastText();
        }
    }
}

// A marker as the program holds it: its flag, then its position.
std::vector<double> MarkerOf(const CDocRTA& r) { return {double(r.m_markerSet), r.m_markerFreq, r.m_markerLevel}; }
std::vector<double> MarkerOf(const CDocZ& z) {
    return {double(z.m_markerSet), z.m_markerFreq, z.m_markerMagnitude, z.m_markerPhase};
}

// A marker whose frequency or level is not a number would read "nan Hz": it
// opens as no marker, its position cleared, with the rest of its record.
TEST_F(NonFiniteNumbersTest, AMarkerThatIsNotANumberOpensAsNoMarker) {
    struct Marker {
        const char* what;
        const appstate::EditionBuild* build;
        void (*place)(CAppDoc&, double freq, double value);
        std::vector<double> (*marker)(const CAppDoc&);
    };
    const Marker markers[] = {
        {"RTA frequency", &appstate::kQuorvixBuild,
         [](CAppDoc& d, double freq, double) {
             d.m_rta[3].m_markerSet = 1;
             d.m_rta[3].m_markerFreq = freq;
             d.m_rta[3].m_markerLevel = -20;
         },
         [](const CAppDoc& d) { return MarkerOf(d.m_rta[3]); }},
        {"RTA level", &appstate::kQuorvixBuild,
         [](CAppDoc& d, double, double value) {
             d.m_rta[0].m_markerSet = 1;
             d.m_rta[0].m_markerFreq = 1000;
             d.m_rta[0].m_markerLevel = value;
         },
         [](const CAppDoc& d) { return MarkerOf(d.m_rta[0]); }},
        {"impedance frequency", &appstate::kKelbBuild,
         [](CAppDoc& d, double freq, double) {
             d.m_z[3].m_markerSet = 1;
             d.m_z[3].m_markerFreq = freq;
             d.m_z[3].m_markerMagnitude = 8;
             d.m_z[3].m_markerPhase = -30;
         },
         [](const CAppDoc& d) { return MarkerOf(d.m_z[3]); }},
        {"impedance magnitude", &appstate::kKelbBuild,
         [](CAppDoc& d, double, double value) {
             d.m_z[3].m_markerSet = 1;
             d.m_z[3].m_markerFreq = 1000;
             d.m_z[3].m_markerMagnitude = value;
             d.m_z[3].m_markerPhase = -30;
         },
         [](const CAppDoc& d) { return MarkerOf(d.m_z[3]); }},
        {"impedance phase", &appstate::kKelbBuild,
         [](CAppDoc& d, double, double value) {
             d.m_z[0].m_markerSet = 1;
             d.m_z[0].m_markerFreq = 1000;
             d.m_z[0].m_markerMagnitude = 8;
             d.m_z[0].m_markerPhase = value;
         },
         [](const CAppDoc& d) { return MarkerOf(d.m_z[0]); }},
    };
    const std::string path = (dir / "marker").string();
    for (const Marker& m : markers) {
        for (double v : {kNaN, kInfinity}) {
            SCOPED_TRACE(std::string(m.what) + " " + std::to_string(v));
            DocWorld world(*m.build);
            CAppDoc& doc = *world.doc;
            FillProject(doc);
            m.place(doc, kSentinel, kSentinel);
            const std::vector<double> placed = m.marker(doc);
            ASSERT_TRUE(doc.OnSaveDocument(path));
            EXPECT_TRUE(doc.OnOpenDocument(path));
            EXPECT_EQ(m.marker(doc), placed) << "a finite marker stays";
            PutIntoFile(path, v);
            EXPECT_TRUE(doc.OnOpenDocument(path)) << messages.lastText();
            EXPECT_EQ(m.marker(doc), std::vector<double>(placed.size(), 0.0));
        }
    }
}

}  // namespace
