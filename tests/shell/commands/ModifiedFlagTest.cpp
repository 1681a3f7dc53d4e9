// The project's modified flag after the edits of the memories, the curve
// imports, the Driver Editor, the bars, the correction curves, the restores
// and the procedures: raised when the project differs from its file, left as
// it was by a run that was cancelled, refused, failed or changed nothing.

#include "tests/shell/support/AppFixture.h"

#include "engine/loudspeaker/VasMethods.h"
#include "platform/qt/PropertySheet.h"
#include "resources/MemoryUtilityDialogs.h"
#include "shell/sequences/MeasurementSequences.h"
#include "tests/shell/support/JigWire.h"
#include "tests/support/QtUser.h"

#include <QTabBar>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

using platform::ModalDialog;
using platform::MsgAnswer;
using platform::PropertySheet;
using resources::Cmd;

namespace {

// Short names for the platform's OK and Cancel ids, which the cases click as controls in the
// dialogs they drive.
constexpr int kOk = platform::kIdOk, kCancel = platform::kIdCancel;
// Id of the manufacturer field on the Driver Editor's first page, where EditDriver types into it.
constexpr int kManufacturerBox = 1586;

using Action = std::function<void()>;

// One scenario: `what` labels a failure, `run` acts on the freshly opened project, and `modified`
// is the flag expected after it.
struct Case {
    const char* what;
    Action run;
    bool modified;
};

// The dialog's buttons clicked in turn, after `edit` got `text` (when given).
std::function<void(ModalDialog&)> Fill(std::vector<int> clicks, int edit = 0, const char* text = "") {
    // Everything is captured by value, so the driver keeps its clicks after Fill returns. The text
    // is typed before any click, so an OK click reads it, and an `edit` of 0 skips typing.
    return [=](ModalDialog& d) {
        if (edit) testsupport::typeInto(d.qtControl(edit), text);
        for (int id : clicks) testsupport::click(d.qtControl(id));
    };
}

// The Driver Editor's General page, its manufacturer typed (when given), closed with `button`.
std::function<void(PropertySheet&)> EditDriver(const char* manufacturer, int button) {
    // The first tab is selected before typing, so the field on Page(0) is the one shown. An empty
    // manufacturer types nothing, which gives the case of the sheet closed unchanged.
    return [=](PropertySheet& s) {
        static_cast<QTabBar*>(s.qtTabBar())->setCurrentIndex(0);
        if (*manufacturer) testsupport::typeInto(s.Page(0).qtControl(kManufacturerBox), manufacturer);
        testsupport::click(s.qtButton(button));
    };
}

// Builds each case as an Action from small helpers. Every helper captures `this`, so its actions
// run only while the fixture lives.
class ModifiedFlag : public AppFixture {
protected:
    // Each case on a project just opened, in a program started for the first
    // time: memories 1 and 2 hold curves, nothing is modified.
    void Check(const appstate::EditionBuild& build, DisplayMode displayMode, const std::vector<Case>& cases) {
        // Each case gets its own program: settings are forgotten, the build is started and the
        // program is exited, so no case inherits the previous case's document, flag or settings.
        for (const Case& c : cases) {
            ForgetSettings();
            ASSERT_TRUE(Start(build));
            App().m_displayMode = displayMode;
            // Memory 1 gets a level of 61 and memory 2 a level of 62 in every entry, and both are
            // marked as holding impedance data, so the two-memory utilities have inputs that
            // differ.
            for (int m : {1, 2}) {
                Doc().m_rta[m].m_hasData = Doc().m_z[m].m_hasData = 1;
                Doc().m_rta[m].m_level.fill(60.0 + m);
            }
            // Cleared after the setup writes, so only `run` can raise the flag.
            Doc().SetModifiedFlag(false);
            c.run();
            EXPECT_EQ(Doc().IsModified(), c.modified) << c.what;
            Exit();
        }
    }

    // The modal driver lives only inside the action. It answers whatever dialog `cmd` opens with
    // `user` and goes away once Run returns.
    Action Dialog(Cmd cmd, std::function<void(ModalDialog&)> user) {
        return [this, cmd, user] {
            platform::ScopedModalDriver driver(user);
            Run(cmd);
        };
    }
    // Works like Dialog, but for the Driver Editor, which opens as a property sheet.
    Action Sheet(std::function<void(PropertySheet&)> user) {
        return [this, user] {
            platform::ScopedPropertySheetDriver driver(user);
            Run(Cmd::DriverEditor);
        };
    }
    // An answer is queued only when one is given, for commands that ask through a message box,
    // such as clearing a memory.
    Action Command(Cmd cmd, std::optional<MsgAnswer> answer = std::nullopt) {
        return [this, cmd, answer] {
            if (answer) messages.queueAnswer(*answer);
            Run(cmd);
        };
    }
    // The path is queued for the file dialog the command opens; the cases pass std::nullopt for a
    // dialog that yields no file.
    Action Import(Cmd cmd, std::optional<std::string> path) {
        return [this, cmd, path] {
            messages.queueFile(path);
            Run(cmd);
        };
    }

    // Typed into an input of the parameters bar, as the user types it.
    Action TypeParameter(resources::Ctl edit, const char* text) {
        // ControlId turns the Ctl into the bar's control id. Typing goes through the widget, so
        // whatever the bar does on each keystroke runs.
        return [this, edit, text] {
            testsupport::typeInto(BarOf(resources::Bar::Parameters).qtControl(ControlId(edit)), text);
        };
    }
    Action ClickParameter(resources::Ctl button) {
        return [this, button] { testsupport::click(BarOf(resources::Bar::Parameters).qtControl(ControlId(button))); };
    }

    // Answered OK when it asks.
    Action Confirmed(Cmd cmd) { return Command(cmd, MsgAnswer::Ok); }

    // A driver's free-air parameters on the Workbench, as a free-air run leaves them.
    void FreeAirDriverOnWorkbench() {
        // The Workbench is m_z[0]. These values give f(s) 40, Q(es) 0.5, R(e) 6 and a 130 mm
        // piston, so the V(as) cases differ only in what `entries` adds.
        CDocZ& wb = Doc().m_z[0];
        wb.m_fs = 40;
        wb.m_qes = 0.5;
        wb.m_re = 6;
        wb.m_pistonDiameterMm = 130;
    }
    // The method number is set after the entries. The cases pair 3 with an SPL entry and 4 with an
    // M(md) entry, and an empty `entries` leaves the method without its value.
    Action Vas(int method, std::function<void(CDocZ&)> entries) {
        return [this, method, entries] {
            FreeAirDriverOnWorkbench();
            entries(Doc().m_z[0]);
            App().m_parametersTestMethod = method;
            Run(Cmd::MeasureVas);
        };
    }

    shell::MeasurementSequences& Sequences() { return shell::SequencesOf(App()); }
    // The fake sound card wired to `device` until the running sequence ends (at most 11 buffers).
    void MeasureOnTheJig(const testsupport::JigDevice& device) {
        // Delivers one buffer per pass while the runner still runs. A sequence that ends early
        // stops the feeding, and one that never ends is cut off after 11 buffers, so it cannot
        // hang the test.
        JigWire wire(device, App().m_inputSampleRate);
        for (int b = 0; b < 11 && Sequences().Runner().Running(); ++b) wire.Deliver(App(), *fake, 1);
    }

    // Written in binary, so the text reaches the file byte for byte; the file sits in m_dir, which
    // outlives every case of the test.
    std::string File(const char* name, const char* text) {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    testsupport::TempDir m_dir;
};

}  // namespace

TEST_F(ModifiedFlag, AnalyzerMemoryEditsAndImports) {
    using namespace resources;
    // Three rows of two numbers that the import reads as a curve, set against a file with no
    // number at all, which the "import of no data" case expects to leave the flag down.
    const std::string response = File("response.txt", "100 80\n1000 85\n10000 70\n");
    const std::string noData = File("empty.txt", "no numbers here\n");
    // Takes the data from memory 2, which makes the difference dialog's OK a refusal.
    const Action emptySecondMemory = [this] { Doc().m_rta[2].m_hasData = 0; };
    Check(appstate::kQuorvixBuild, kRtaDisplay,
          {
              {"average", Dialog(Cmd::UtilityAverage, Fill({kAverageInputBoxes[0], kOk})), true},
              {"average cancelled", Dialog(Cmd::UtilityAverage, Fill({kAverageInputBoxes[0], kCancel})), false},
              {"average of no memory", Dialog(Cmd::UtilityAverage, Fill({kOk})), false},
              {"difference", Dialog(Cmd::UtilityDifference, Fill({kOk})), true},
              {"difference refused",
               [&] {
                   emptySecondMemory();
                   Dialog(Cmd::UtilityDifference, Fill({kOk}))();
               },
               false},
              {"sum", Dialog(Cmd::UtilitySum, Fill({kOk})), true},
              {"shift", Dialog(Cmd::UtilityShift, Fill({kOk}, kShiftEdit, "-3.5")), true},
              {"shift by nothing", Dialog(Cmd::UtilityShift, Fill({kOk}, kShiftEdit, "0")), false},
              {"shift refused", Dialog(Cmd::UtilityShift, Fill({kOk, kCancel}, kShiftEdit, "250")), false},
              {"smooth and shift", Dialog(Cmd::UtilitySmooth, Fill({1225, kOk}, kSmoothRangeEdit, "1")), true},
              {"smooth of no band", Dialog(Cmd::UtilitySmooth, Fill({kOk}, kSmoothRangeEdit, "0.03")), false},
              {"save to memory", Command(Cmd::SaveToMemory5), true},
              {"clear memory", Command(Cmd::ClearMemory1, MsgAnswer::Ok), true},
              {"clear memory cancelled", Command(Cmd::ClearMemory1, MsgAnswer::Cancel), false},
              {"clear workbench",
               [this] {
                   // The Workbench levels are set to 70 first, so the clear has data to remove.
                   Doc().m_rta[0].m_level.fill(70);
                   Run(Cmd::ClearWorkbench);
               },
               true},
              {"import", Import(Cmd::ImportRtaData, response), true},
              {"import cancelled", Import(Cmd::ImportRtaData, std::nullopt), false},
              {"import of no data", Import(Cmd::ImportRtaData, noData), false},
          });
}

TEST_F(ModifiedFlag, TestSystemImportMemoriesAndDriverEditor) {
    // Four rows of three numbers, a curve the impedance import reads.
    const std::string zma = File("driver.zma", "10 6.5 0\n100 30 40\n1000 9 20\n10000 20 60\n");
    Check(
        appstate::kKelbBuild, kImpedanceDisplay,
        {
            {"import", Import(Cmd::ImportImpedanceData, zma), true},
            {"import cancelled", Import(Cmd::ImportImpedanceData, std::nullopt), false},
            {"driver edited", Sheet(EditDriver("Acme", kOk)), true},
            {"driver editor cancelled", Sheet(EditDriver("Acme", kCancel)), false},
            {"driver editor closed unchanged", Sheet(EditDriver("", kOk)), false},
            {"save to memory", Command(Cmd::SaveToMemory5), true},
            {"box volume typed", TypeParameter(resources::Ctl::BoxVolume, "12.5"), true},
            {"added mass typed", TypeParameter(resources::Ctl::AddedMass, "20"), true},
            {"added mass method chosen by typing, no number yet", TypeParameter(resources::Ctl::AddedMass, "-"), true},
            {"no number typed", TypeParameter(resources::Ctl::BoxVolume, "-"), false},
        });
}

TEST_F(ModifiedFlag, AnalyzerNotesCorrectionCurvesAndParametersBar) {
    using resources::Ctl;
    // Three rows of two numbers, loaded both as a microphone calibration and as a house curve.
    const std::string curve = File("curve.txt", "100 -1\n1000 2.5\n10000 -3\n");
    // Clicks the automatic-notes box in Preferences, then closes the dialog with `button`.
    const auto switchAutomaticNotes = [this](int button) {
        Dialog(Cmd::Preferences, Fill({ControlId(Ctl::UseAutomaticNotes), button}))();
    };
    Check(appstate::kQuorvixBuild, kRtaDisplay,
          {
              {"automatic notes turned off",
               [&] {
                   // The notes block is built first, so turning automatic notes off has a block to
                   // take out of the notes, and that changes the project.
                   App().BuildMeasurementNotes();
                   switchAutomaticNotes(kOk);
               },
               true},
              {"automatic notes turned off, no block in the notes",
               [&] {
                   // Notes without any block: switching automatic notes off finds nothing to
                   // remove, so the flag stays down.
                   Doc().m_rta[0].m_notes = "mine";
                   switchAutomaticNotes(kOk);
               },
               false},
              {"microphone calibration loaded", Import(Cmd::OpenMicCalFile, curve), true},
              {"microphone calibration not chosen", Import(Cmd::OpenMicCalFile, std::nullopt), false},
              {"house curve loaded", Import(Cmd::OpenHouseCurveFile, curve), true},
              // The analyzer's project holds no impedance record.
              {"box volume typed", TypeParameter(Ctl::BoxVolume, "12.5"), false},
              {"V(as) method chosen", ClickParameter(Ctl::AddedMassMethod), false},
          });
}

TEST_F(ModifiedFlag, TestSystemProceduresRestoresAndMeters) {
    // A simulated loudspeaker on the jig, fed in through JigWire by the free-air, V(as) and sweep
    // cases.
    const testsupport::JigDevice driver = testsupport::JigDevice::loudspeaker(6, 0.5e-3, 40, 4, 0.5);
    Check(appstate::kKelbBuild, kImpedanceDisplay,
          {
              {"V(as) by the specified SPL", Vas(3, [](CDocZ& wb) { wb.m_spl1W = 85.68; }), true},
              {"V(as) by the specified M(md)", Vas(4, [](CDocZ& wb) { wb.m_mmdGrams = 13.9; }), true},
              {"V(as) refused: no SPL", Vas(3, [](CDocZ&) {}), false},
              {"V(as) on a test box too large for the driver",
               [&] {
                   Doc().m_z[0].m_pistonDiameterMm = 130;
                   // Skips the connect dialog, so the free-air run starts without a modal dialog
                   // waiting for an answer.
                   App().m_skipInitialConnectDialog = 1;
                   Run(Cmd::MeasureFreeAirParameters);
                   MeasureOnTheJig(driver);
                   // Stops the case unless the free-air run left an f(s) on the Workbench.
                   ASSERT_GT(Doc().m_z[0].m_fs, 0);
                   Doc().m_z[0].m_boxVolumeCuFt = 10;
                   Doc().SetModifiedFlag(false);  // the free-air measurement saved
                   // Method 1 is the test-box method this case drives, with the box volume of 10
                   // set above. The OK is queued for the message the outcome shows.
                   App().m_parametersTestMethod = 1;
                   messages.queueAnswer(MsgAnswer::Ok);
                   Run(Cmd::MeasureVas);
                   MeasureOnTheJig(driver);  // the box hardly raises f(s)
                   // The run ends with the too-large outcome message, and the flag cleared above
                   // stays down.
                   EXPECT_EQ(messages.lastText(), engine::VasMessage(engine::VasOutcome::TestBoxTooLarge));
               },
               false},
              {"impedance sweep stopped",
               [&] {
                   // The capture ring is filled with 0 to 4095 and then copied, so the check after
                   // the stopped sweep sees whether any sample moved.
                   Doc().m_captureLength = 4096;
                   for (int i = 0; i < 4096; ++i) Doc().m_captureBuffer[i] = i;
                   const std::vector<double> capture(Doc().m_captureBuffer.begin(),
                                                     Doc().m_captureBuffer.begin() + 4096);
                   Run(Cmd::ImpedanceSweep);
                   // Five buffers reach the sweep before the stop, so the stop comes after the
                   // sweep has received input.
                   JigWire(driver, App().m_inputSampleRate).Deliver(App(), *fake, 5);
                   Run(Cmd::StopAudioInput);
                   ASSERT_FALSE(Sequences().Runner().Running());
                   EXPECT_EQ(Doc().m_captureLength, 4096);
                   EXPECT_TRUE(std::equal(capture.begin(), capture.end(), Doc().m_captureBuffer.begin()))
                       << "the capture ring as the project file holds it";
               },
               false},
              {"Restore Impedance Defaults",
               [this] {
                   // 0.3 differs from the 0.25 that the restore puts back, so the restore changes
                   // the Workbench. The next case restores a Workbench already at its defaults and
                   // expects no change.
                   Doc().m_z[0].m_testLeadResistance = 0.3;
                   Confirmed(Cmd::RestoreImpedanceDefaults)();
               },
               true},
              {"Restore Impedance Defaults on a Workbench as they make it", Confirmed(Cmd::RestoreImpedanceDefaults),
               false},
              {"resistor meter opened",
               [this] {
                   // With an f(s) on the Workbench, even a meter dialog left by Cancel is expected
                   // to raise the flag.
                   Doc().m_z[0].m_fs = 40;
                   Dialog(Cmd::MeasureResistor, Fill({kCancel}))();
               },
               true},
          });
}
