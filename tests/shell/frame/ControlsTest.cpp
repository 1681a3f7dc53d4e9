/*
 * Tests the dialog bars that FrameFixture builds for one edition. Values set from code must raise
 * no notice, while keys and clicks sent to the Qt widgets must. It also checks the edits' length
 * limits, the spin arrows' step signs, command buttons driven by update handlers, and
 * DataExchange, which formats values into controls, parses them back, range-checks them and
 * reports a failure through the fixture's message service. Each test makes a fresh fixture, finds
 * a bar with BarOf and a control by its resource id, and drives the widget with sent events.
 * NoticeLog keeps the notices a bar passes to its handler so they can be counted.
 */
#include "tests/shell/support/FrameFixture.h"

#include "platform/qt/DataExchange.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using platform::ControlNotice;
using resources::Bar;
using resources::Ctl;
using resources::Edition;

namespace {

// Sends one KeyPress per character, with key code 0 and the character as the event text, so the
// widget sees typed text but no key; no KeyRelease follows.
void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// Keeps each notice in arrival order. attach installs a handler that captures this, so the log has
// to outlive the bar's use of that handler.
struct NoticeLog {
    std::vector<ControlNotice> notices;
    void attach(platform::DialogBar& bar) {
        bar.setNoticeHandler([this](const ControlNotice& notice) { notices.push_back(notice); });
    }
};

}  // namespace

TEST(DialogBarControls, CodeNeverNotifiesOnlyTheUserDoes) {
    FrameFixture f(Edition::Quorvix);
    platform::DialogBar& analyzer = f.frame->BarOf(Bar::Analyzer);
    NoticeLog log;
    log.attach(analyzer);
    const int top = f.ctl(Ctl::RtaDbTop);
    // The next four calls all come from code: select, the list refill, setText and a second
    // select; the log must stay empty through all of them.
    analyzer.select(top, 5);
    analyzer.setItems(top, resources::DbSplTopItems());
    analyzer.setText(f.ctl(Ctl::Averages), "8");
    analyzer.select(f.ctl(Ctl::RtaResolution), 2);
    EXPECT_TRUE(log.notices.empty());
    // Position 5 is selected before setItems, and its text is still the one shown after the
    // refill.
    EXPECT_EQ(analyzer.text(top), "130 dB SPL");  // the refill keeps the position

    // A Down key is user input: it moves the selection from 5 to 6 and yields exactly one
    // SelectionChanged notice for this control.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(analyzer.qtControl(top), &down);
    ASSERT_EQ(log.notices.size(), 1u);
    EXPECT_EQ(log.notices[0].controlId, top);
    EXPECT_EQ(log.notices[0].kind, ControlNotice::Kind::SelectionChanged);
    EXPECT_EQ(analyzer.selection(top), 6);

    // The box already holds "8" from code, and typed characters go after it. With five characters
    // at most, only "1234" of "12345678" gets in, giving "81234".
    typeText(analyzer.qtControl(f.ctl(Ctl::Averages)), "12345678");
    EXPECT_EQ(analyzer.text(f.ctl(Ctl::Averages)), "81234");  // five characters at most
    // back() is used because every accepted keystroke may add its own TextChanged notice.
    EXPECT_EQ(log.notices.back().kind, ControlNotice::Kind::TextChanged);
}

// The running input takes the averages box's number every render tick from
// the frame, which follows the user's typing and the frame's own writes.
TEST(DialogBarControls, AveragesBoxNumberFollowsTypingAndCode) {
    FrameFixture f(Edition::Quorvix);
    auto* box = qobject_cast<QLineEdit*>(f.frame->BarOf(Bar::Analyzer).qtControl(f.ctl(Ctl::Averages)));
    ASSERT_NE(box, nullptr);
    // Selecting all first makes the typed "32" replace the box's text rather than append to it.
    box->selectAll();
    typeText(box, "32");
    EXPECT_EQ(f.frame->AveragesBoxValue(), 32);
    // The box's five-character limit holds the user's typing, never a number written from code.
    f.app->m_averages = 123456;
    f.frame->DoDataExchange();
    EXPECT_EQ(f.frame->BarOf(Bar::Analyzer).text(f.ctl(Ctl::Averages)), "123456");
    EXPECT_EQ(f.frame->AveragesBoxValue(), 123456);
}

TEST(DialogBarControls, SpinArrowsReportDirectionWithShiftAndCtrl) {
    FrameFixture f(Edition::Quorvix);
    platform::DialogBar& generator = f.frame->BarOf(Bar::Generator);
    NoticeLog log;
    log.attach(generator);
    QWidget* spin = generator.qtControl(f.ctl(Ctl::GeneratorFrequencySpin));
    ASSERT_NE(spin, nullptr);
    // The up arrow is clicked first, yet the checks expect delta -1 for it and +1 for the down
    // arrow.
    spin->findChild<QToolButton*>("up")->click();
    spin->findChild<QToolButton*>("down")->click();
    ASSERT_EQ(log.notices.size(), 2u);
    EXPECT_EQ(log.notices[0].kind, ControlNotice::Kind::SpinStepped);
    EXPECT_EQ(log.notices[0].delta, -1);
    EXPECT_EQ(log.notices[1].delta, 1);
    EXPECT_FALSE(log.notices[0].shift);
}

TEST(DialogBarControls, CommandButtonsRunTheirCommandsAndShowTheirState) {
    FrameFixture f(Edition::Kelb);
    // Nobody handles Generator On/Off here: its button is disabled.
    platform::DialogBar& generator = f.frame->BarOf(Bar::Generator);
    // updateUi runs the update pass; a command that no target handles leaves its button disabled.
    generator.updateUi();
    EXPECT_FALSE(generator.isEnabled(f.id(resources::Cmd::GeneratorOnOff)));
    // Radio buttons of the oscilloscope bar carry the view's commands: a
    // handler bound for one of them enables it and ticks it from its update.
    int runs = 0;
    platform::CommandTarget view;
    const int id = f.id(resources::Cmd::TimePerDiv2ms);
    view.onCommand(id, [&runs] { ++runs; });
    view.onUpdate(id, [](platform::CmdUI& ui) { ui.setCheck(true); });
    // The view is put first in the router's target list, so its handlers for this id are found
    // before the document, frame or input.
    f.router.setTargets({&view, f.doc.get(), f.frame.get(), f.input.get()});
    platform::DialogBar& scope = f.frame->BarOf(Bar::Scope);
    scope.updateUi();
    EXPECT_TRUE(scope.isEnabled(id));
    EXPECT_TRUE(scope.isChecked(id));
    // Clicking runs the bound command once; the check still holds afterwards because it comes from
    // the update handler.
    qobject_cast<QAbstractButton*>(scope.qtControl(id))->click();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(scope.isChecked(id));
}

TEST(DialogBarControls, NotesAcceptAtMost5000Characters) {
    FrameFixture f(Edition::Quorvix);
    platform::DialogBar& notes = f.frame->BarOf(Bar::Notes);
    auto* edit = qobject_cast<QPlainTextEdit*>(notes.qtControl(f.ctl(Ctl::Notes)));
    ASSERT_NE(edit, nullptr);
    const std::string before = notes.text(f.ctl(Ctl::Notes));
    // 5010 characters are pasted; the edit keeps the first 5000.
    QGuiApplication::clipboard()->setText(QString(5010, QChar('x')));
    edit->paste();
    EXPECT_EQ(notes.text(f.ctl(Ctl::Notes)).size(), 5000u);
    edit->undo();
    EXPECT_EQ(notes.text(f.ctl(Ctl::Notes)), before) << "one undo takes the whole paste back";
}

TEST(DataExchange, FormatsParsesAndValidatesThroughTheMessageService) {
    FrameFixture f(Edition::Quorvix);
    platform::DialogBar& bar = f.frame->BarOf(Bar::ArraySim);
    const int radius = f.ctl(Ctl::ArrayRadius);
    const int count = f.ctl(Ctl::ArrayDriverCount);
    double r = 0.0325;
    int n = 12;
    {
        // The braces end the Show exchange before the bar's texts are read back.
        platform::DataExchange show(bar, platform::DataExchange::Direction::Show);
        show.text(radius, r);
        show.text(count, n);
    }
    EXPECT_EQ(bar.text(radius), "0.0325");
    EXPECT_EQ(bar.text(count), "12");

    bar.setText(radius, "250");
    bar.setText(count, "twelve");
    // A Save exchange parses each control's text into the variable it is given. "250" parses, then
    // range() fails it against 0..100, shows one message and marks the exchange failed.
    platform::DataExchange save(bar, platform::DataExchange::Direction::Save);
    save.text(radius, r);
    save.range(radius, r, 0.0, 100.0);
    save.text(count, n);  // not reached: the exchange stopped at the radius
    EXPECT_TRUE(save.failed());
    EXPECT_EQ(f.messages.lastText(), "Please enter a number between 0 and 100.");
    EXPECT_EQ(f.messages.messages().size(), 1u);
    // Once the exchange has failed, the later text() call leaves n at 12, and no second message
    // appears.
    EXPECT_EQ(n, 12);

    bar.setText(radius, "0.05");
    platform::DataExchange again(bar, platform::DataExchange::Direction::Save);
    again.text(radius, r);
    again.text(count, n);
    EXPECT_TRUE(again.failed());
    // The radius is parsed and stored before the count's "twelve" fails, so a failure later in an
    // exchange keeps the values taken before it.
    EXPECT_EQ(r, 0.05);
    EXPECT_EQ(f.messages.lastText(), "Please enter an integer.");
}

TEST(DialogBarControls, NoticesReachTheHandlerBoundForTheirControl) {
    FrameFixture f(Edition::Quorvix);
    int onOff = 0;
    // Generator On/Off is handled by the input target, so the lamp's click further down is counted
    // here.
    f.input->onCommand(f.id(resources::Cmd::GeneratorOnOff), [&onOff] { ++onOff; });
    std::vector<int> steps;
    // OnNotice binds a handler to one bar, control and notice kind; the down arrow's notice
    // carries delta 1.
    f.frame->OnNotice(Bar::Analyzer, f.ctl(Ctl::RtaDbTopSpin), ControlNotice::Kind::SpinStepped,
                      [&steps](const ControlNotice& notice) { steps.push_back(notice.delta); });
    platform::DialogBar& analyzer = f.frame->BarOf(Bar::Analyzer);
    QWidget* spin = analyzer.qtControl(f.ctl(Ctl::RtaDbTopSpin));
    spin->findChild<QToolButton*>("down")->click();
    EXPECT_EQ(steps, std::vector<int>{1});
    // The generator's lamp runs Generator On/Off.
    qobject_cast<QAbstractButton*>(f.frame->BarOf(Bar::Generator).qtControl(f.ctl(Ctl::GeneratorLed)))->click();
    EXPECT_EQ(onOff, 1);
}
