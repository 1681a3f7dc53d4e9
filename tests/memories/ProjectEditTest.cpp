// The modified flag's bookkeeping: an edit that names the parts of the project
// it may change is compared over those parts only, yet a change it did not
// name is never missed while the check is on.

#include "DocFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using memories::ProjectParts;
using memtest::DocWorld;

namespace {

class ProjectEditTest : public testing::Test {
protected:
    // Records what the check reports instead of failing the test.
    void SetUp() override {
        memories::SetUndeclaredEditCheck([this](const std::string& what) { reports.push_back(what); });
    }
    void TearDown() override { memories::SetUndeclaredEditCheck({}); }

    std::vector<std::string> reports;
};

TEST_F(ProjectEditTest, AnEditMarksTheProjectOnlyWhenItChangedWhatTheFileHolds) {
    for (const appstate::EditionBuild* build : {&appstate::kQuorvixBuild, &appstate::kKelbBuild}) {
        DocWorld world(*build);
        CAppDoc& doc = *world.doc;
        const bool testSystem = doc.IsTestSystem();
        const auto notesOf = [&](int slot) -> std::string& {
            return testSystem ? doc.m_z[slot].m_notes : doc.m_rta[slot].m_notes;
        };
        const struct {
            const char* what;
            ProjectParts parts;
            std::function<void()> edit;
            bool modified;
        } cases[] = {
            {"a named record changed", ProjectParts::Records({0, 5}), [&] { notesOf(0) = "new"; }, true},
            // A record without data is stored without its notes.
            {"the notes of an empty memory changed", ProjectParts::Records({5}), [&] { notesOf(5) = "new"; }, false},
            {"an empty memory cleared", ProjectParts::Records({5}),
             [&] { testSystem ? doc.m_z[5].Clear() : doc.m_rta[5].Clear(); }, false},
            // The analyzer's file holds no impedance record, the test system's no RTA record.
            {"the other edition's record changed", ProjectParts::Workbench(),
             [&] { (testSystem ? doc.m_rta[0].m_notes : doc.m_z[0].m_notes) = "elsewhere"; }, false},
            {"the capture ring changed", ProjectParts::Workbench().WithCapture(), [&] { doc.m_captureBuffer[3] = 1.5; },
             true},
            {"the capture grew", ProjectParts::Workbench().WithCapture(), [&] { doc.m_captureLength = 8; }, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(build->programName) + ": " + c.what);
            doc.OnNewDocument();
            doc.m_captureLength = 4;
            doc.RunEdit(c.parts, c.edit);
            EXPECT_EQ(doc.IsModified(), c.modified);
            EXPECT_TRUE(reports.empty());
        }
    }
}

TEST_F(ProjectEditTest, AChangeTheEditDidNotNameIsReportedAndMarksTheProject) {
    DocWorld world(appstate::kKelbBuild);
    CAppDoc& doc = *world.doc;
    doc.OnNewDocument();
    doc.m_z[7].m_hasData = 1;
    doc.RunEdit(ProjectParts::Records({0, 5}), [&] { doc.m_z[7].m_notes = "not named"; });
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("record 7"), std::string::npos) << reports[0];
}

TEST_F(ProjectEditTest, TheCaptureRingComesBackAsTheSnapshotHoldsIt) {
    DocWorld world(appstate::kQuorvixBuild);
    CAppDoc& doc = *world.doc;
    doc.OnNewDocument();
    doc.m_captureLength = 3;
    doc.m_captureBuffer[0] = doc.m_captureBuffer[1] = doc.m_captureBuffer[2] = 0.25;
    const memories::ProjectSnapshot before = doc.Snapshot(ProjectParts::Workbench().WithCapture());
    doc.m_captureLength = 262144;
    std::fill_n(doc.m_captureBuffer.begin(), 262144, -1.0);
    doc.PutBackCapture(before);
    EXPECT_EQ(doc.m_captureLength, 3);
    EXPECT_EQ(doc.m_captureBuffer[2], 0.25);
    EXPECT_FALSE(doc.MarkIfChanged(before));
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
