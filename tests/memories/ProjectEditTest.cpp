// The modified flag's bookkeeping: an edit that names the parts of the project
// it may change is compared over those parts only, yet a change it did not
// name is never missed while the check is on.

#include "DocFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using memories::ProjectParts;
using memtest::DocWorld;

namespace {

// The notes of the edition's record in `slot`, written through the document.
std::string& NotesOf(CAppDoc& doc, int slot) {
    return doc.IsTestSystem() ? doc.m_z[slot].m_notes : doc.m_rta[slot].m_notes;
}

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
        const auto notesOf = [&](int slot) -> std::string& { return NotesOf(doc, slot); };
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

// Under the check a record the edit did not name is compared whole, however it was written.
TEST_F(ProjectEditTest, AChangeTheEditDidNotNameIsReportedAndMarksTheProject) {
    DocWorld world(appstate::kKelbBuild);
    CAppDoc& doc = *world.doc;
    const struct {
        const char* what;
        std::function<void(CDocZ& kept)> edit;
        const char* report;
    } cases[] = {
        {"written through the document", [&](CDocZ&) { doc.m_z[7].m_notes = "not named"; }, "did not name it"},
        // What a build without the check cannot see, the check names.
        {"written through a reference kept from before", [](CDocZ& kept) { kept.m_notes = "not named"; },
         "reference kept from before the edit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        doc.OnNewDocument();
        CDocZ& kept = doc.m_z[7];
        kept.m_hasData = 1;
        doc.RunEdit(ProjectParts::Records({0, 5}), [&] { c.edit(kept); });
        EXPECT_TRUE(doc.IsModified());
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find("record 7"), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find(c.report), std::string::npos) << reports[0];
    }
}

// As in a build with NDEBUG: no check, so the records not named are kept only
// once written, and compared by their fingerprints.
TEST_F(ProjectEditTest, WithNoCheckAChangeTheEditDidNotNameStillMarksTheProject) {
    memories::SetUndeclaredEditCheck({});
    for (const appstate::EditionBuild* build : {&appstate::kQuorvixBuild, &appstate::kKelbBuild}) {
        DocWorld world(*build);
        CAppDoc& doc = *world.doc;
        const bool testSystem = doc.IsTestSystem();
        const auto notesOf = [&](int slot) -> std::string& { return NotesOf(doc, slot); };
        // Every record of the project, as a loop over the document's array reaches them.
        const auto forEachRecord = [&](const std::function<void(int slot, std::string& notes)>& write) {
            int slot = 0;
            if (testSystem)
                for (CDocZ& record : doc.m_z) write(slot++, record.m_notes);
            else
                for (CDocRTA& record : doc.m_rta) write(slot++, record.m_notes);
        };
        const struct {
            const char* what;
            std::function<void()> edit;
            bool modified;
        } cases[] = {
            {"a memory with data written", [&] { notesOf(7) = "not named"; }, true},
            {"every record written in a loop", [&] { forEachRecord([](int, std::string& n) { n = "all"; }); }, true},
            {"a memory with data written in a loop, the others left",
             [&] {
                 forEachRecord([](int slot, std::string& n) {
                     if (slot == 7) n = "in a loop";
                 });
             },
             true},
            {"a memory with data written back as it was", [&] { notesOf(7) = std::string(notesOf(7)); }, false},
            {"an empty memory's notes, which the file does not hold", [&] { notesOf(9) = "not named"; }, false},
            {"the other edition's record",
             [&] { (testSystem ? doc.m_rta[7].m_notes : doc.m_z[7].m_notes) = "elsewhere"; }, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(build->programName) + ": " + c.what);
            doc.OnNewDocument();
            (testSystem ? doc.m_z[7].m_hasData : doc.m_rta[7].m_hasData) = 1;
            doc.SetModifiedFlag(false);
            doc.RunEdit(ProjectParts::Records({5}), c.edit);
            EXPECT_EQ(doc.IsModified(), c.modified);
        }
    }
}

// The notes bar stores a memory's notes while a measurement holds a snapshot
// of the Workbench: the measurement's end sees a change already declared.
TEST_F(ProjectEditTest, AChangeDeclaredWhileAnotherEditIsOpenIsNotReported) {
    DocWorld world(appstate::kKelbBuild);
    CAppDoc& doc = *world.doc;
    doc.OnNewDocument();
    doc.m_z[3].m_hasData = 1;
    const memories::ProjectSnapshot measurement = doc.Snapshot(ProjectParts::Workbench().WithCapture());
    const std::string& notes = std::as_const(doc.m_z)[3].m_notes;
    doc.EditNote(&notes, "typed meanwhile");
    EXPECT_EQ(notes, "typed meanwhile");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.MarkIfChanged(measurement));
    EXPECT_TRUE(reports.empty()) << reports[0];
    // Another record changed meanwhile is still reported.
    const memories::ProjectSnapshot next = doc.Snapshot(ProjectParts::Workbench());
    doc.EditNote(&notes, "typed again");
    doc.m_z[4].m_hasData = 1;
    doc.MarkIfChanged(next);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("record 4"), std::string::npos) << reports[0];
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
