#include "tests/shell/support/FrameFixture.h"

#include "platform/core/NumberText.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/QtUser.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

using resources::Bar;
using resources::Ctl;
using resources::Edition;

namespace {

void DoubleClick(QWidget* label) {
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &event);
}

struct ParametersBar {
    explicit ParametersBar(Edition edition) : f(edition) {}
    platform::DialogBar& bar() { return f.frame->BarOf(Bar::Parameters); }
    std::string text(Ctl control) { return bar().text(f.ctl(control)); }
    void type(Ctl edit, const char* typed) { testsupport::typeInto(bar().qtControl(f.ctl(edit)), typed); }
    void doubleClick(Ctl label) { DoubleClick(bar().qtControl(f.ctl(label))); }
    FrameFixture f;
};

TEST(ParametersBar, TheSplSwitchFillsTheEmptySplAndTheBarShowsIt) {
    ParametersBar p(Edition::Kelb);
    CDocZ& wb = p.f.doc->m_z[0];
    wb.m_re = 4;
    wb.m_spl1W = 87;
    wb.m_spl283V = 0;
    p.f.app->m_spl283VMode = 0;
    p.f.frame->ShowParameters();
    EXPECT_EQ(p.text(Ctl::ProcedureSpl), "87");
    p.doubleClick(Ctl::SplUnit);
    EXPECT_EQ(p.f.app->m_spl283VMode, 1);
    EXPECT_DOUBLE_EQ(wb.m_spl283V, 90.01);
    EXPECT_EQ(p.text(Ctl::ProcedureSpl), "90.01");
    EXPECT_EQ(p.text(Ctl::SplUnit), "2.83V");
}

TEST(ParametersBar, UnitSwitchesRefreshTheBarAndInputsStoreInTheShownUnit) {
    ParametersBar p(Edition::Quorvix);
    CDocZ& wb = p.f.doc->m_z[0];
    wb.m_pistonDiameterMm = 100;
    p.f.app->m_metricUnits = 0;
    p.f.app->m_useMetricVolumes = 0;
    p.f.frame->ShowParameters();
    EXPECT_EQ(p.text(Ctl::PistonDiameter), "3.937");
    EXPECT_EQ(p.text(Ctl::DiameterUnit), "inches");
    p.type(Ctl::PistonDiameter, "4");
    EXPECT_EQ(wb.m_pistonDiameterMm, 101.6);
    EXPECT_EQ(p.f.app->m_pistonDiameterMm, 101.6);
    p.type(Ctl::PistonDiameter, "x");  // refused: the diameter held comes back in the unit shown
    EXPECT_EQ(p.text(Ctl::PistonDiameter), "4");
    EXPECT_EQ(p.f.messages.lastText(), "Please enter a number.");
    p.f.messages.clear();
    p.doubleClick(Ctl::DiameterUnit);
    EXPECT_EQ(p.text(Ctl::PistonDiameter), "101.6");
    EXPECT_EQ(p.text(Ctl::DiameterUnit), "mm");

    p.doubleClick(Ctl::VasUnit);
    EXPECT_EQ(p.f.app->m_useMetricVolumes, 1);
    EXPECT_EQ(p.text(Ctl::BoxVolumeUnit), "liters");
    p.type(Ctl::BoxVolume, "28.317");
    EXPECT_EQ(wb.m_boxVolumeCuFt, 1);
    EXPECT_EQ(p.f.app->m_boxVolumeLiters, 28.317);
    EXPECT_EQ(p.f.app->m_parametersTestMethod, 1);  // typing V(B) chooses the test box method
    EXPECT_TRUE(p.bar().isChecked(p.f.ctl(Ctl::TestBoxMethod)));
    // Unfinished text is left alone.
    p.type(Ctl::BoxVolume, ".");
    EXPECT_EQ(wb.m_boxVolumeLiters, 28.317);
    EXPECT_TRUE(p.f.messages.messages().empty());

    p.doubleClick(Ctl::VasUnit);
    EXPECT_EQ(p.text(Ctl::BoxVolume), "1");
    p.type(Ctl::BoxVolume, "x");  // refused: the volume held comes back in cubic feet
    EXPECT_EQ(p.text(Ctl::BoxVolume), "1");
    EXPECT_EQ(p.f.messages.lastText(), "Please enter a number.");
}

TEST(ParametersBar, AShownMemoryIsOnlyShownTypingGoesIntoTheWorkbench) {
    ParametersBar p(Edition::Kelb);
    CDocZ& wb = p.f.doc->m_z[0];
    CDocZ& memory = p.f.doc->m_z[3];
    wb.m_re = 6.1;
    wb.m_testLeadResistance = 0.3;
    wb.m_vasMethod = 1;
    wb.m_pistonDiameterMm = 150;
    p.f.app->m_parametersTestMethod = 1;
    p.f.app->m_leadResistance = 0.3;
    memory.m_re = 3.2;
    memory.m_testLeadResistance = 0.9;
    memory.m_addedMassGrams = 11;
    memory.m_vasMethod = 2;
    memory.m_pistonDiameterMm = 260;
    p.f.currentZSlot = 3;
    p.f.frame->ShowParameters();
    EXPECT_EQ(p.text(Ctl::Re), "3.2");
    EXPECT_TRUE(p.bar().isChecked(p.f.ctl(Ctl::AddedMassMethod)));
    EXPECT_EQ(p.f.app->m_parametersTestMethod, 1);  // showing changes no method
    EXPECT_EQ(wb.m_vasMethod, 1);

    p.type(Ctl::Mmd, "20");
    EXPECT_EQ(wb.m_mmdGrams, 20);
    EXPECT_EQ(wb.m_vasMethod, 4);
    EXPECT_EQ(wb.m_re, 6.1);
    EXPECT_EQ(wb.m_testLeadResistance, 0.3);
    EXPECT_EQ(wb.m_addedMassGrams, 0);
    EXPECT_EQ(wb.m_pistonDiameterMm, 150);  // shown as the memory's, stored only when its own edit changes
    EXPECT_EQ(p.f.app->m_leadResistance, 0.3);
    EXPECT_EQ(memory.m_mmdGrams, 0);
}

// Every input takes what the user types key by key: a number is stored at
// once, a number still being typed waits without a word, and a text that is
// no number gets the number-entry message and gives way to the value the
// Workbench holds, selected, so that the next key replaces it. Under a
// German desktop's locale, where the C library would take "1,5" for a number.
TEST(ParametersBar, EveryInputTakesNumbersKeyByKeyAndRefusesTheRest) {
    testsupport::ScopedCommaLocale comma;
    ASSERT_TRUE(comma.active()) << "no locale with a decimal comma could be had";
    ParametersBar p(Edition::Kelb);
    CDocZ& wb = p.f.doc->m_z[0];
    p.f.app->m_useMetricVolumes = 1;
    p.f.app->m_metricUnits = 1;
    p.f.app->m_spl283VMode = 0;
    wb.m_testLeadResistance = 0.25;
    p.f.frame->ShowParameters();
    EXPECT_EQ(p.text(Ctl::TestLeadResistance), "0.25");

    // Each input with the Workbench value it stores into, in the units set above.
    const std::pair<Ctl, double CDocZ::*> inputs[] = {{Ctl::AddedMass, &CDocZ::m_addedMassGrams},
                                                      {Ctl::Mmd, &CDocZ::m_mmdGrams},
                                                      {Ctl::BoxVolume, &CDocZ::m_boxVolumeLiters},
                                                      {Ctl::PistonDiameter, &CDocZ::m_pistonDiameterMm},
                                                      {Ctl::ProcedureSpl, &CDocZ::m_spl1W}};
    constexpr double kHeld = 7;  // what each input holds before its keys
    constexpr bool kRefused = true;
    struct Key {
        double stored;  // the value held once the key is in
        bool refused;   // the key brought the number-entry message
    };
    const struct {
        const char* keys;
        std::vector<Key> after;  // one per key
    } sequences[] = {
        {"-2", {{kHeld, false}, {-2, false}}},
        {"+.5", {{kHeld, false}, {kHeld, false}, {0.5, false}}},
        {"-.", {{kHeld, false}, {kHeld, false}}},
        {".5", {{kHeld, false}, {0.5, false}}},
        {" 5 ", {{kHeld, false}, {5, false}, {5, false}}},
        {"1e-3", {{1, false}, {1, false}, {1, false}, {0.001, false}}},
        {"1e309", {{1, false}, {1, false}, {1e3, false}, {1e30, false}, {1e30, kRefused}}},
        {"abc", {{kHeld, kRefused}, {kHeld, kRefused}, {kHeld, kRefused}}},
        {",", {{kHeld, kRefused}}},
        {"1,5", {{1, false}, {1, kRefused}, {5, false}}},
    };
    for (const auto& [edit, field] : inputs) {
        for (const auto& sequence : sequences) {
            SCOPED_TRACE(testing::Message() << "input " << p.f.ctl(edit) << " typed \"" << sequence.keys << "\"");
            wb.*field = kHeld;
            p.f.frame->ShowParameters();
            QWidget* widget = p.bar().qtControl(p.f.ctl(edit));
            qobject_cast<QLineEdit*>(widget)->selectAll();  // the first key replaces the value shown
            for (std::size_t k = 0; k < sequence.after.size(); ++k) {
                SCOPED_TRACE(testing::Message() << "after key " << k + 1);
                const std::size_t messages = p.f.messages.messages().size();
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(sequence.keys[k])));
                QApplication::sendEvent(widget, &key);
                const Key& expected = sequence.after[k];
                // The diameter is kept to 5 significant digits, within a millionth of these.
                EXPECT_NEAR(wb.*field, expected.stored, 1e-6 * std::max(1.0, std::abs(expected.stored)));
                ASSERT_EQ(p.f.messages.messages().size(), messages + (expected.refused ? 1 : 0));
                if (!expected.refused) continue;
                EXPECT_EQ(p.f.messages.lastText(), "Please enter a number.");
                EXPECT_EQ(p.text(edit), platform::formatNumber("%.15g", wb.*field)) << "the field shows the value held";
            }
        }
    }
}

TEST(NotesBar, TypingGoesIntoTheRecordWhoseNotesAreShown) {
    FrameFixture f(Edition::Quorvix);
    f.doc->m_rta[0].m_notes = "workbench";
    f.doc->m_rta[3].m_notes = "memory 3";
    f.frame->ShowRecordNotes(&f.doc->m_rta[3].m_notes, f.doc->m_rta[3].m_notes);
    auto* edit = qobject_cast<QPlainTextEdit*>(f.frame->BarOf(Bar::Notes).qtControl(f.ctl(Ctl::Notes)));
    edit->moveCursor(QTextCursor::End);
    testsupport::typeInto(edit, "!");
    EXPECT_EQ(f.doc->m_rta[3].m_notes, "memory 3!");
    EXPECT_EQ(f.doc->m_rta[0].m_notes, "workbench");
    // With no record drawn the bar edits the Workbench's note again.
    f.frame->ShowRecordNotes(nullptr, "");
    EXPECT_EQ(f.frame->BarOf(Bar::Notes).text(f.ctl(Ctl::Notes)), "workbench");
    edit->moveCursor(QTextCursor::End);
    testsupport::typeInto(edit, "?");
    EXPECT_EQ(f.doc->m_rta[0].m_notes, "workbench?");
    EXPECT_EQ(f.doc->m_rta[3].m_notes, "memory 3!");

    // A paste stops at the edit's 5000 characters as typing does.
    QApplication::clipboard()->setText(QString(6000, QChar('x')));
    edit->moveCursor(QTextCursor::End);
    f.frame->BarOf(Bar::Notes).editAction(f.ctl(Ctl::Notes), platform::EditAction::Paste);
    EXPECT_EQ(f.doc->m_rta[0].m_notes.size(), 5000u);
    EXPECT_EQ(f.doc->m_rta[0].m_notes.substr(0, 11), "workbench?x");
}

}  // namespace
