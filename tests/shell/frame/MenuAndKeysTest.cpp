/*
 * Tests the main frame's menus and keyboard accelerators on a FrameFixture for each edition. The
 * checks cover the popup titles built from the tables, that commands without a handler are
 * disabled, and the memory items' texts and checks after an update. They also check that keys
 * match on the key code rather than the character, that disabled commands ignore their keys, and
 * how dialogs, floating bars and modal boxes affect key routing. Keys go straight to chosen
 * widgets by sendEvent, and update passes run through updateAll, updateUi or a popup opening.
 */
#include "tests/shell/support/FrameFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>

using resources::Cmd;
using resources::Edition;

namespace {

// Commands this frame and the document handle themselves.
bool ownedHere(Edition edition, int id) {
    // An id that maps to no command of this edition is not owned here.
    const auto cmd = resources::CommandForId(edition, id);
    if (!cmd) return false;
    const int index = static_cast<int>(*cmd);
    // Both ranges are inclusive and follow the Cmd enumerators' declaration order, so any command
    // declared between ScopeMode and ViewNotesBar counts as owned.
    auto within = [index](Cmd first, Cmd last) {
        return index >= static_cast<int>(first) && index <= static_cast<int>(last);
    };
    return within(Cmd::ScopeMode, Cmd::ViewNotesBar) || within(Cmd::SaveToMemory1, Cmd::HideAllMemories);
}

// Only a KeyPress is sent, straight to the receiver, with no regard for where the focus is.
void pressKey(QWidget* receiver, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(receiver, &press);
}

void pressKey(CMainFrame& frame, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    pressKey(frame.qtWindow(), key, modifiers, text);
}

const CDocRTA& rtaMemory(const FrameFixture& f, int n) { return f.doc->m_rta[n]; }

}  // namespace

TEST(MainFrameMenu, BuiltMenusFollowTheTablesAndDisableWhatNobodyHandles) {
    for (Edition edition : {Edition::Quorvix, Edition::Kelb}) {
        FrameFixture f(edition);
        platform::MenuBar& menu = f.frame->Menu();
        menu.updateAll();
        const auto expectedTitles =
            edition == Edition::Quorvix
                ? std::vector<std::string>{"&File",
                                           "&Edit",
                                           "&View",
                                           "&Oscilloscope",
                                           "&Spectrum Analyzer",
                                           "&Generator",
                                           "&Metering",
                                           "&Audio I/O",
                                           "&Utilities",
                                           "&Help"}
                : std::vector<std::string>{
                      "&File", "&Edit", "&View", "&Generator", "&Oscilloscope", "&Impedance Analyzer", "&Help"};
        EXPECT_EQ(menu.popupTitles(), expectedTitles);
        // Commands owned here must have a handler. Any other command without a handler must be
        // disabled, and commands handled elsewhere are not checked.
        for (int id : menu.commandIds()) {
            const auto status = f.router.status(id);
            if (ownedHere(edition, id)) {
                EXPECT_TRUE(status.hasCommandHandler) << id;
            } else if (!status.hasCommandHandler) {
                EXPECT_FALSE(menu.itemState(id).enabled) << id;
            }
        }
    }
}

TEST(MainFrameMenu, ShowMemoryTextsFollowTheUpdateAndNameTheRealKey) {
    struct Case {
        Edition edition;
        int memory;
        bool shown;
        const char* text;
    };
    const Case cases[] = {
        {Edition::Quorvix, 1, false, "Show Memory 1   Ctrl+1"},
        {Edition::Quorvix, 1, true, "Hide Memory 1   Ctrl+1"},
        {Edition::Quorvix, 10, false, "Show Memory 10   Ctrl+0"},
        {Edition::Kelb, 12, true, "Hide Memory 12   Ctrl+Shift+2"},
        {Edition::Quorvix, 20, false, "Show Memory 20   Ctrl+Shift+Z"},
        {Edition::Kelb, 20, false, "Show Memory 20   Ctrl+Shift+0"},
        {Edition::Kelb, 20, true, "Hide Memory 20   Ctrl+Shift+0"},
    };
    for (const Case& c : cases) {
        FrameFixture f(c.edition);
        // Each edition gets a display mode in which its memory items apply.
        f.app->m_displayMode = c.edition == Edition::Kelb ? kImpedanceDisplay : kRtaDisplay;
        const int id = f.id(resources::ShowMemory(c.memory));
        // Before the first update the item shows its resource text.
        EXPECT_NE(f.frame->Menu().itemState(id).text.find('\t'), std::string::npos);
        if (c.shown) {
            // Saving to the memory gives it data and shows it, so the item reads "Hide" and is
            // checked.
            f.run(resources::SaveToMemory(c.memory));
        }
        f.frame->Menu().updateAll();
        const auto state = f.frame->Menu().itemState(id);
        EXPECT_EQ(state.text, c.text);
        EXPECT_EQ(state.checked, c.shown);
        EXPECT_EQ(state.enabled, c.shown);  // only a memory with data can be shown
    }
}

TEST(MainFrameMenu, WorkbenchItemTexts) {
    FrameFixture f(Edition::Quorvix);
    f.frame->Menu().updateAll();
    // Hide and Show carry different spacing before "Ctrl+W" (two spaces against three), and both
    // are compared exactly.
    EXPECT_EQ(f.frame->Menu().itemState(f.id(Cmd::ShowWorkbench)).text, "Hide Workbench Data  Ctrl+W");
    f.run(Cmd::ShowWorkbench);
    f.frame->Menu().updateAll();
    EXPECT_EQ(f.frame->Menu().itemState(f.id(Cmd::ShowWorkbench)).text, "Show Workbench Data   Ctrl+W");
}

TEST(MainFrameKeys, ShiftedDigitsReachTheirMemoryOnTheKeyNotTheCharacter) {
    for (Edition edition : {Edition::Quorvix, Edition::Kelb}) {
        FrameFixture f(edition);
        f.app->m_displayMode = edition == Edition::Kelb ? kImpedanceDisplay : kRtaDisplay;
        // After the save, the Key_Exclam press with "!" as its text leaves memory 11's visibility
        // at 0. The Key_1 press with the same modifiers sets it to 1, so the match is on the key,
        // not the character.
        f.run(resources::SaveToMemory(11));  // shown now
        // A US layout reports Ctrl+Shift+1 as "!"; other layouts as the digit.
        pressKey(*f.frame, Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, "!");
        // The reference is read again after each key. Kelb keeps its memories in m_z, the other
        // edition in m_rta.
        const auto& memory = edition == Edition::Kelb ? f.doc->m_z[11].m_visible : f.doc->m_rta[11].m_visible;
        EXPECT_EQ(memory, 0);
        pressKey(*f.frame, Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier, "1");
        EXPECT_EQ(memory, 1);
    }
}

TEST(MainFrameKeys, Memory20KeyPerEdition) {
    struct Case {
        Edition edition;
        int key;
        bool reaches;
    };
    for (const Case& c : {Case{Edition::Quorvix, Qt::Key_Z, true}, Case{Edition::Quorvix, Qt::Key_0, false},
                          Case{Edition::Kelb, Qt::Key_0, true}, Case{Edition::Kelb, Qt::Key_Z, false}}) {
        FrameFixture f(c.edition);
        f.app->m_displayMode = kRtaDisplay;
        f.run(resources::SaveToMemory(20));
        // ShowMemory toggles the saved memory back to hidden, so only the right key turns
        // m_visible to 1; each edition's other key must not.
        f.run(resources::ShowMemory(20));  // hidden again
        pressKey(*f.frame, c.key, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(f.doc->m_rta[20].m_visible == 1, c.reaches) << c.key;
    }
}

TEST(MainFrameKeys, DisabledCommandsDoNotRunFromTheirKeys) {
    FrameFixture f(Edition::Quorvix);
    f.app->m_displayMode = kRtaDisplay;
    f.StartInput();
    // Alt+1 saves to memory 1 only while the input is stopped.
    pressKey(*f.frame, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(f.doc->m_rta[1].m_hasData, 0);
    // Ctrl+L switches to the oscilloscope only while the input is stopped.
    pressKey(*f.frame, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(f.app->m_displayMode, 3);
    // Clearing m_inputRunning is enough for both keys to be enabled: Alt+1 saves and Ctrl+L sets
    // the mode to 1.
    f.app->m_inputRunning = 0;
    pressKey(*f.frame, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(f.doc->m_rta[1].m_hasData, 1);
    pressKey(*f.frame, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(f.app->m_displayMode, 1);
}

TEST(MainFrameKeys, DialogsKeepTheirKeys) {
    FrameFixture f(Edition::Quorvix);
    f.app->m_displayMode = kRtaDisplay;
    QDialog dialog(f.frame->qtWindow());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::AltModifier);
    // The key sent to a plain dialog owned by the frame does not reach the frame's accelerators.
    QApplication::sendEvent(&dialog, &press);
    EXPECT_EQ(f.doc->m_rta[1].m_hasData, 0);
    // A key pressed in a floating bar still reaches the frame's accelerators.
    QDockWidget* notes = f.frame->BarOf(resources::Bar::Notes).qtDock();
    notes->setFloating(true);
    QApplication::sendEvent(notes, &press);
    EXPECT_EQ(f.doc->m_rta[1].m_hasData, 1);
}

TEST(MainFrameMenu, OpeningAPopupRunsItsUpdateHandlers) {
    FrameFixture f(Edition::Quorvix);
    QMenu* oscilloscope = nullptr;
    // The popup is found by its title text, ampersand included.
    for (QAction* action : f.frame->qtWindow()->menuBar()->actions())
        if (action->text() == QStringLiteral("&Oscilloscope")) oscilloscope = action->menu();
    ASSERT_NE(oscilloscope, nullptr);
    const int scopeMode = f.id(Cmd::ScopeMode);
    EXPECT_TRUE(f.frame->Menu().itemState(scopeMode).enabled);  // not updated yet
    f.StartInput();
    // Opening the popup runs its update handlers, and with the input running they disable
    // ScopeMode.
    oscilloscope->popup(QPoint(0, 0));
    EXPECT_FALSE(f.frame->Menu().itemState(scopeMode).enabled);
    oscilloscope->hide();
    // Closing the popup puts the status bar back to "Ready".
    EXPECT_EQ(f.frame->StatusBar().message(), "Ready");
}

TEST(MainFrameMenu, PointingAtAnItemOrButtonShowsItsPrompt) {
    FrameFixture f(Edition::Quorvix);
    for (QAction* action : f.frame->MainToolBar().qtToolBar()->actions())
        if (action->text() == QStringLiteral("Scope")) action->hover();
    EXPECT_EQ(f.frame->StatusBar().message(), "Switch to the oscilloscope display");
    for (QAction* action : f.frame->qtWindow()->findChildren<QAction*>())
        if (action->data().toInt() == 33157) action->hover();
    EXPECT_EQ(f.frame->StatusBar().message(), "Subtract one frequency response from another.");
}

// Keys sent by a tool arrive as plain key events at whatever widget has the focus: both
// editions take the memory keys and the start key there, wherever in the frame it is.
TEST(MainFrameKeys, BothEditionsTakeTheSameKeysWhereverTheFocusIs) {
    for (Edition edition : {Edition::Quorvix, Edition::Kelb}) {
        FrameFixture f(edition);
        f.app->m_displayMode = kRtaDisplay;
        const auto inBar = [&f](resources::Bar bar, resources::Ctl control) {
            return f.frame->BarOf(bar).qtControl(f.ctl(control));
        };
        QWidget* const places[] = {f.frame->qtWindow(), inBar(resources::Bar::Notes, resources::Ctl::Notes),
                                   inBar(resources::Bar::Generator, resources::Ctl::GeneratorFrequency),
                                   inBar(resources::Bar::Analyzer, resources::Ctl::Averages)};
        for (QWidget* place : places) {
            ASSERT_NE(place, nullptr);
            SCOPED_TRACE(place->metaObject()->className());
            // hasData is cleared before each place, so every place has to save memory 1 itself.
            f.doc->m_rta[1].m_hasData = 0;
            // Alt+1 saves memory 1 and shows it; Ctrl+1 then hides it again.
            pressKey(place, Qt::Key_1, Qt::AltModifier);
            EXPECT_EQ(rtaMemory(f, 1).m_hasData, 1);
            EXPECT_EQ(rtaMemory(f, 1).m_visible, 1);
            pressKey(place, Qt::Key_1, Qt::ControlModifier);
            EXPECT_EQ(rtaMemory(f, 1).m_visible, 0);
        }
        // F5 starts the input as Alt+Space does, which most window managers keep for themselves.
        pressKey(places[1], Qt::Key_F5, Qt::NoModifier);
        pressKey(places[2], Qt::Key_Space, Qt::AltModifier);
        EXPECT_EQ(f.input->starts, 2);
    }
}

// A box answered a moment ago may still be sent the next keys before the window system hands
// the focus back to the frame; they run there. While a box is up, the frame's keys wait.
TEST(MainFrameKeys, KeysForABoxJustAnsweredReachTheFrame) {
    FrameFixture f(Edition::Kelb);
    f.app->m_displayMode = kRtaDisplay;
    f.frame->show();
    QMessageBox box(QMessageBox::Question, "Kelb", "Permanently Delete the Contents of this Memory?",
                    QMessageBox::Ok | QMessageBox::Cancel, f.frame->qtWindow());
    // The box is application-modal and shown, so the frame's key below must not run.
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    pressKey(f.frame->qtWindow(), Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(rtaMemory(f, 1).m_hasData, 0) << "a key for the frame while the box is up";
    box.hide();
    // Once the box is hidden, a key sent to its Cancel button reaches the frame. The check follows
    // processEvents so that anything the key handling posted has run by then.
    pressKey(box.button(QMessageBox::Cancel), Qt::Key_1, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(rtaMemory(f, 1).m_hasData, 1);
}
