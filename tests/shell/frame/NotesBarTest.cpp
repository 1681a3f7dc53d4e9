// The notes bar's edit under the user's keys: its 5000-character limit, the
// line ends the record keeps, and the modified flag that typing raises.

#include "tests/shell/support/FrameFixture.h"
#include "tests/support/QtUser.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

#include <string>

using resources::Bar;
using resources::Ctl;
using resources::Edition;

namespace {

struct NotesBar {
    explicit NotesBar(FrameFixture& f)
        : edit(qobject_cast<QPlainTextEdit*>(f.frame->BarOf(Bar::Notes).qtControl(f.ctl(Ctl::Notes)))) {}

    void Type(const char* text) const { testsupport::typeInto(edit, QString::fromUtf8(text)); }
    void Press(int key) const { testsupport::pressKey(edit, key); }
    void CursorTo(QTextCursor::MoveOperation where) const { edit->moveCursor(where); }
    void Paste(const char* text) const {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        edit->paste();
    }

    QPlainTextEdit* edit;
};

// A note the user wrote up to the limit, and the automatic block after it.
const std::string kLongNote = std::string(4990, 'n') + "\r\n.1. Project Filename: Lab.rta\tData acquired: 5Mar2013";

// A long note in a failure message: its length and its end.
std::string Described(const std::string& note) {
    return std::to_string(note.size()) + " characters ending \"" +
           note.substr(note.size() - std::min<std::size_t>(note.size(), 40)) + "\"";
}

}  // namespace

// Text shown beyond the limit stays whole: the edit refuses more, never cuts.
TEST(NotesBar, ALongerNoteIsNeverCutOnlyMoreInputIsRefused) {
    FrameFixture f(Edition::Quorvix);
    f.app->m_displayMode = kRtaDisplay;
    std::string& note = f.doc->m_rta[0].m_notes;
    note = kLongNote;
    f.frame->ShowNotesBarText();
    const NotesBar bar(f);

    for (const auto where : {QTextCursor::Start, QTextCursor::End}) {
        bar.CursorTo(where);
        bar.Type("x");
        bar.Press(Qt::Key_Return);
        bar.Paste("pasted");
        EXPECT_TRUE(note == kLongNote) << "input at " << where << ": " << Described(note);
    }
    bar.Press(Qt::Key_Backspace);
    EXPECT_TRUE(note == kLongNote.substr(0, kLongNote.size() - 1)) << Described(note);
    bar.Type("3y");
    EXPECT_TRUE(note == kLongNote.substr(0, kLongNote.size() - 1) + "3")
        << "the text may grow back to what it was: " << Described(note);
}

// The record keeps "\r\n" however the lines were typed, and the edit shows them as lines.
TEST(NotesBar, LineEndsStayCrLfInTheRecord) {
    FrameFixture f(Edition::Kelb);
    f.app->m_displayMode = kImpedanceDisplay;
    std::string& note = f.doc->m_z[0].m_notes;
    note = "first\r\nsecond";
    f.frame->ShowNotesBarText();
    const NotesBar bar(f);
    EXPECT_EQ(bar.edit->blockCount(), 2);
    bar.CursorTo(QTextCursor::End);
    bar.Press(Qt::Key_Return);
    bar.Type("third");
    EXPECT_EQ(note, "first\r\nsecond\r\nthird");
    bar.Paste("\nfourth\r\nfifth");
    EXPECT_EQ(note, "first\r\nsecond\r\nthird\r\nfourth\r\nfifth");
    EXPECT_EQ(f.frame->BarOf(Bar::Notes).text(f.ctl(Ctl::Notes)), note);
}

// Typing changes the project only where a project file holds the note.
TEST(NotesBar, TypingMarksTheProjectModifiedWhereItsFileHoldsTheNote) {
    const struct {
        Edition edition;
        DisplayMode mode;
        bool modified;
    } cases[] = {
        {Edition::Quorvix, kRtaDisplay, true},
        {Edition::Quorvix, kScopeDisplay, true},
        {Edition::Kelb, kImpedanceDisplay, true},
        {Edition::Kelb, kScopeDisplay, false},  // the test system's projects hold no RTA records
    };
    for (const auto& c : cases) {
        FrameFixture f(c.edition);
        f.app->m_displayMode = c.mode;
        f.frame->ShowNotesBarText();
        ASSERT_FALSE(f.doc->IsModified());
        NotesBar(f).Type("k");
        EXPECT_EQ(f.doc->IsModified(), c.modified) << c.mode;
    }
}
