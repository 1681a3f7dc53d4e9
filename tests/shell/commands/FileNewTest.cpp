// File > New in both editions: the view, the notes bar and the parameters bar
// show the new, empty project at once, and nothing of the old one reaches it.

#include "tests/shell/support/AppFixture.h"

#include "tests/support/QtUser.h"

using resources::Bar;
using resources::Cmd;
using resources::Ctl;

namespace {

constexpr const char* kOldNote = "The Driver FAILED the rub and buzz test.";

class FileNew : public AppFixture {
protected:
    // The old project on screen: its Workbench note in the bar, its F(s) in the parameters bar, drawn.
    void ShowOldProject(std::string& workbenchNote) {
        workbenchNote = kOldNote;
        Doc().m_z[0].m_fs = 42.5;
        Frame().ShowNotesBarText();
        Frame().ShowParameters();
        View().ComposeNow();
        ASSERT_FALSE(View().RedrawPending());
        Doc().SetModifiedFlag(false);  // New asks nothing
    }
    QWidget* NotesEdit() { return BarOf(Bar::Notes).qtControl(ControlId(Ctl::Notes)); }

    // New shows the empty project at once and what is typed then goes into it
    // alone; opening the old project again shows it as much at once.
    void NewThenOpen(const appstate::EditionBuild& build) {
        ASSERT_TRUE(Start(build));
        const bool kelb = App().IsTestSystem();
        App().m_displayMode = kelb ? kImpedanceDisplay : kRtaDisplay;
        std::string& note = kelb ? Doc().m_z[0].m_notes : Doc().m_rta[0].m_notes;
        ShowOldProject(note);
        const std::string saved = (m_dir / "old project").string();
        ASSERT_TRUE(Doc().OnSaveDocument(saved));
        View().ComposeNow();

        ASSERT_TRUE(Run(Cmd::FileNew));
        EXPECT_TRUE(View().RedrawPending());
        EXPECT_EQ(BarOf(Bar::Notes).text(ControlId(Ctl::Notes)), " ");
        if (kelb) {
            EXPECT_EQ(BarOf(Bar::Parameters).text(ControlId(Ctl::Fs)), "0");
        }
        // Typed before the blank an empty note holds.
        testsupport::typeInto(NotesEdit(), "first take");
        EXPECT_EQ(note, "first take ");

        View().ComposeNow();
        messages.queueAnswer(platform::MsgAnswer::No);  // the new notes are not kept
        ASSERT_TRUE(App().OpenDocumentFile(saved));
        EXPECT_TRUE(View().RedrawPending());
        EXPECT_EQ(BarOf(Bar::Notes).text(ControlId(Ctl::Notes)), kOldNote);
        if (kelb) {
            EXPECT_EQ(BarOf(Bar::Parameters).text(ControlId(Ctl::Fs)), "42.5");
        }
    }

    testsupport::TempDir m_dir;
};

TEST_F(FileNew, TestSystemShowsTheNewProjectAtOnceAndTypedNotesGoIntoItAlone) { NewThenOpen(appstate::kKelbBuild); }

TEST_F(FileNew, AnalyzerShowsTheNewProjectAtOnceAndTypedNotesGoIntoItAlone) { NewThenOpen(appstate::kQuorvixBuild); }

}  // namespace
