// NaN and the infinities in the numbers the program draws, exports and
// computes with make a file damaged; reserved values and the sentinels of
// empty slots load as before.

#include "Bytes.h"
#include "DocFixture.h"

#include "FileKinds.h"

#include <algorithm>
#include <limits>

using memtest::DocWorld;
using memtest::kDriverFile;
using memtest::kProjectFile;
using memtest::kSingleMemoryFile;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Case {
    const char* what;
    const appstate::EditionBuild* build;
    const memtest::FileKind* file;
    void (*put)(CAppDoc&, double);
    bool refused;
};

const Case kCases[] = {
    // Levels and the measurement values of an RTA record.
    {"workbench level", &appstate::kQuorvixBuild, &kProjectFile,
     [](CAppDoc& d, double v) { d.m_rta[0].m_level[5] = v; }, true},
    {"memory live level", &appstate::kQuorvixBuild, &kProjectFile,
     [](CAppDoc& d, double v) { d.m_rta[3].m_liveLevel[1029] = v; }, true},
    {"SPL calibration", &appstate::kQuorvixBuild, &kProjectFile, [](CAppDoc& d, double v) { d.m_rta[3].m_splCal = v; },
     true},
    {"rms level", &appstate::kQuorvixBuild, &kSingleMemoryFile,
     [](CAppDoc& d, double v) { d.m_rta[0].m_rmsLevelMv = v; }, true},
    {"single-memory level", &appstate::kQuorvixBuild, &kSingleMemoryFile,
     [](CAppDoc& d, double v) { d.m_rta[0].m_level[600] = v; }, true},
    {"reserved level array", &appstate::kQuorvixBuild, &kProjectFile,
     [](CAppDoc& d, double v) { d.m_rta[3].m_levelSpareA[7] = v; }, false},
    {"reserved RTA value", &appstate::kQuorvixBuild, &kSingleMemoryFile,
     [](CAppDoc& d, double v) { d.m_rta[0].m_spareValueD = v; }, false},
    // Curves and parameters of an impedance record.
    {"impedance", &appstate::kKelbBuild, &kProjectFile, [](CAppDoc& d, double v) { d.m_z[3].m_magnitude[10] = v; },
     true},
    {"phase", &appstate::kKelbBuild, &kProjectFile, [](CAppDoc& d, double v) { d.m_z[0].m_phase[31] = v; }, true},
    {"bin at half the FFT size", &appstate::kKelbBuild, &kProjectFile,
     [](CAppDoc& d, double v) { d.m_z[3].m_magnitude[32] = v; }, false},
    {"f(s)", &appstate::kKelbBuild, &kProjectFile, [](CAppDoc& d, double v) { d.m_z[3].m_fs = v; }, true},
    {"box volume", &appstate::kKelbBuild, &kProjectFile, [](CAppDoc& d, double v) { d.m_z[0].m_boxVolumeLiters = v; },
     true},
    {"M(md)", &appstate::kKelbBuild, &kProjectFile, [](CAppDoc& d, double v) { d.m_z[0].m_mmdGrams = v; }, true},
    {"reserved driver value", &appstate::kKelbBuild, &kProjectFile,
     [](CAppDoc& d, double v) { d.m_z[3].m_spareParamA = v; }, false},
    {"reserved record value", &appstate::kKelbBuild, &kProjectFile,
     [](CAppDoc& d, double v) { d.m_z[3].m_extraValues[6] = v; }, false},
    // Parameters of a driver file.
    {"driver Q(ts)", &appstate::kKelbBuild, &kDriverFile, [](CAppDoc& d, double v) { d.m_z[0].m_qts = v; }, true},
    {"driver bolt circle", &appstate::kKelbBuild, &kDriverFile,
     [](CAppDoc& d, double v) { d.m_z[0].m_boltCircleIn = v; }, true},
    {"driver reserved value", &appstate::kKelbBuild, &kDriverFile,
     [](CAppDoc& d, double v) { d.m_z[0].m_spareParamB = v; }, false},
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

class NonFiniteNumbersTest : public memtest::MemoriesTest {};

TEST_F(NonFiniteNumbersTest, AreRefusedAsDamageWhereTheProgramComputesWithThem) {
    const std::string good = (dir / "good").string(), bad = (dir / "bad").string();
    const std::string before = (dir / "before").string(), after = (dir / "after").string();
    for (const Case& c : kCases) {
        for (double v : {kNaN, kInfinity, -kInfinity}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(v));
            DocWorld world(*c.build);
            CAppDoc& doc = *world.doc;
            FillProject(doc);
            ASSERT_TRUE(c.file->save(doc, good));
            c.put(doc, v);
            ASSERT_TRUE(c.file->save(doc, bad));
            ASSERT_TRUE(c.file->open(doc, good));
            ASSERT_TRUE(doc.OnSaveDocument(before));

            messages.clear();
            EXPECT_EQ(c.file->open(doc, bad), !c.refused);
            if (!c.refused) continue;
            ASSERT_EQ(messages.messages().size(), 1u);
            EXPECT_EQ(messages.lastText(), platform::DocumentBase::openFailedMessage(bad));
            ASSERT_TRUE(doc.OnSaveDocument(after));
            EXPECT_EQ(memtest::readFile(after), memtest::readFile(before));  // nothing in memory changed
        }
    }
}

}  // namespace
