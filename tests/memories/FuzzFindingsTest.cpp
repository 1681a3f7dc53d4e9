// Files the fuzzers found (kept in fuzz-findings/) that opened into records no
// save could store. What a reader takes, its writer writes: each file either
// opens into records that save again, or is refused as damaged and leaves the
// program's records as they were.

#include "Bytes.h"
#include "DocFixture.h"
#include "FileKinds.h"

#include "platform/core/DocumentBase.h"

#include <filesystem>
#include <ostream>
#include <string>

using memtest::DocWorld;

namespace {

struct Finding {
    const char* name;
    const char* file;
    const appstate::EditionBuild* build;
    const memtest::FileKind* kind;
    // What the refusal names; null where the file opens.
    const char* refusal;
};

void PrintTo(const Finding& f, std::ostream* os) { *os << f.file; }

const Finding kFindings[] = {
    // An old-format record whose spectrum holds magnitudes below 0: banded, they gave levels that are not numbers.
    {"OldRecordWithNegativeSpectrum", "old-record-negative-spectrum.rt1", &appstate::kQuorvixBuild,
     &memtest::kSingleMemoryFile, "spectrum value -2.1551435200417464e+236 below 0"},
    // A Workbench with a negative rate and no bin width: the input rate's would be one no file can hold at
    // that rate, so it keeps none.
    {"WorkbenchWithNegativeRateAndNoBinWidth", "workbench-negative-rate-no-bin-width.rta", &appstate::kQuorvixBuild,
     &memtest::kProjectFile, nullptr},
};

class FuzzFindingsTest : public memtest::MemoriesTest, public ::testing::WithParamInterface<Finding> {};

TEST_P(FuzzFindingsTest, OpensIntoRecordsThatSaveAgainOrIsRefused) {
    const Finding& f = GetParam();
    const std::string before = (dir / "before").string(), after = (dir / "after").string();
    DocWorld world(*f.build);
    CAppDoc& doc = *world.doc;
    // Present and shown, as any save leaves the Workbench.
    doc.m_rta[0].m_hasData = doc.m_rta[0].m_visible = doc.m_z[0].m_hasData = doc.m_z[0].m_visible = 1;
    doc.m_rta[0].m_notes = doc.m_z[0].m_notes = "before";
    ASSERT_TRUE(doc.OnSaveDocument(before));
    messages.clear();

    const std::string path = (std::filesystem::path(MEMORIES_TEST_DIR) / "fuzz-findings" / f.file).string();
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    ASSERT_EQ(f.kind->open(doc, path), f.refusal == nullptr);
    if (!f.refusal) {
        EXPECT_TRUE(messages.messages().empty()) << messages.lastText();
        EXPECT_TRUE(f.kind->save(doc, (dir / "again").string())) << messages.lastText();
        EXPECT_TRUE(doc.OnSaveDocument(after)) << messages.lastText();
    } else {
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.lastText(), platform::DocumentBase::damagedFileMessage(path, f.refusal));
        ASSERT_TRUE(doc.OnSaveDocument(after));
        EXPECT_EQ(memtest::readFile(after), memtest::readFile(before));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzFindingsTest, ::testing::ValuesIn(kFindings),
                         [](const ::testing::TestParamInfo<Finding>& info) { return info.param.name; });

}  // namespace
