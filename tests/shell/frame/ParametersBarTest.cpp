#include "tests/shell/support/FrameFixture.h"

#include "tests/support/CommaLocale.h"
#include "tests/support/QtUser.h"

#include <QClipboard>
#include <QLabel>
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

TEST(ParametersBar, ADecimalPointUnderACommaLocale) {
    testsupport::ScopedCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma";
    ParametersBar p(Edition::Kelb);
    CDocZ& wb = p.f.doc->m_z[0];
    wb.m_testLeadResistance = 0.25;
    p.f.frame->ShowParameters();
    EXPECT_EQ(p.text(Ctl::TestLeadResistance), "0.25");
    p.type(Ctl::AddedMass, "0.25");
    EXPECT_EQ(wb.m_addedMassGrams, 0.25);
    EXPECT_TRUE(p.f.messages.messages().empty());
    p.type(Ctl::AddedMass, ",");  // not a number here: nothing stored, and the user is told
    EXPECT_EQ(wb.m_addedMassGrams, 0.25);
    EXPECT_EQ(p.f.messages.lastText(), "Please enter a number.");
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
